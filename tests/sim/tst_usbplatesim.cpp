// The USB pipe plate simulator over its real sockets, driven by a raw client that frames
// requests and transfers by hand, as a host following docs/usb-pipes.md would.
#include "GaitModel.h"
#include "UsbPlateSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Handed to posix_spawn, so the simulator program runs with the environment of this test.
extern char **environ;

namespace {

using namespace usbsim;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// The first word of a request block. The request table below also sends a code that is neither of
// these and expects status 0.
constexpr uint32_t kRead = 0x222018;
constexpr uint32_t kWrite = 0x222014;

// Upper bound of every wait below: far beyond what a loaded machine needs, so that only a
// fault reaches it.
constexpr auto kDeadline = std::chrono::seconds(30);

// Clamped at 0 because poll takes a negative timeout as no timeout and would block for good once
// the deadline has passed.
int msLeft(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(0, left.count()));
}

bool exists(const std::string &path)
{
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as existing. Any
    // failure of the call reads as absent.
    return ::lstat(path.c_str(), &st) == 0;
}

// One client connection to a socket of the device.
class Socket
{
public:
    explicit Socket(const std::string &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is zeroed and one byte is held back, so the path stays terminated. A longer
        // path would be cut, which is why the fixture keeps its root short.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            ::close(m_fd);
            // A failed connection leaves the object usable: connected() is false and the
            // destructor has nothing to close. The vanishing test relies on this.
            m_fd = -1;
        }
    }
    ~Socket() { close(); }
    // The object owns its descriptor; a copy would close the same number a second time, possibly
    // after it had been given to another file.
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    bool connected() const { return m_fd >= 0; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Marking the descriptor closed makes a second call harmless, so a test may close early
        // and the destructor can still run.
        m_fd = -1;
    }
    bool send(const Bytes &bytes)
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the test program. A partial write counts as failure and is not resumed.
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Exactly n bytes; nothing when the connection closes first (or the deadline passes).
    std::optional<Bytes> read(size_t n)
    {
        Bytes out(n);
        size_t got = 0;
        // One deadline covers the whole read, however many pieces the bytes arrive in. Asking for
        // 0 bytes returns an empty result at once, which is how the body of an answer without
        // bytes is read.
        const auto deadline = Clock::now() + kDeadline;
        while (got < n) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, msLeft(deadline)) <= 0)
                return std::nullopt;
            const ssize_t k = ::recv(m_fd, out.data() + got, n - got, 0);
            // Zero is the end of the stream, a negative value an error. Either way the bytes
            // gathered so far are dropped.
            if (k <= 0)
                return std::nullopt;
            got += static_cast<size_t>(k);
        }
        return out;
    }
    // True when the device closes the connection before sending anything more.
    bool closedByDevice()
    {
        // poll also reports a closed connection as readable; recv then tells the two apart, with 0
        // for the end of the stream. A waiting byte is consumed and gives false, so drain expected
        // data before calling this.
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, msLeft(Clock::now() + kDeadline)) <= 0)
            return false;
        uint8_t byte = 0;
        return ::recv(m_fd, &byte, 1, 0) == 0;
    }

private:
    int m_fd = -1;
};

uint32_t u32(const Bytes &b, size_t at = 0)
{
    // Lowest byte first: {48, 1, 0, 0} gives 48 + 256 = 304. The caller must make sure four bytes
    // exist from at onwards.
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
           uint32_t{b[at + 3]} << 24;
}

void put(Bytes &out, uint32_t v)
{
    // The inverse of u32(): 304 is appended as 48, 1, 0, 0.
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

Bytes request(uint32_t code, uint32_t answerSize, int32_t command, int32_t arg1 = 0,
              int32_t arg2 = 0)
{
    // A block is five 32-bit words, 20 bytes. Negative arguments travel as two's complement, so
    // the address -1 goes out as four bytes of 255.
    Bytes b;
    for (uint32_t v : {code, answerSize, static_cast<uint32_t>(command),
                       static_cast<uint32_t>(arg1), static_cast<uint32_t>(arg2)})
        put(b, v);
    return b;
}

struct Answer
{
    // The tests expect 1 for success and 0 for failure; -1 is neither, so an answer that was not
    // filled in cannot pass for one.
    int32_t status = -1;
    Bytes bytes;
};

std::optional<Answer> readAnswer(Socket &s)
{
    // Eight bytes come first, the status and then the number of bytes that follow. A connection
    // that ends within either part gives no answer at all.
    const auto head = s.read(8);
    if (!head)
        return std::nullopt;
    Answer a;
    a.status = static_cast<int32_t>(u32(*head));
    const auto body = s.read(u32(*head, 4));
    if (!body)
        return std::nullopt;
    a.bytes = *body;
    return a;
}

std::optional<Answer> ask(Socket &s, const Bytes &block)
{
    // The first answer to arrive is taken as the one to this block, so no earlier request on the
    // connection may still be waiting for its answer.
    if (!s.send(block))
        return std::nullopt;
    return readAnswer(s);
}

// A transfer's announced length and, when it is a sane one, its bytes.
struct Transfer
{
    uint32_t length = 0;
    Bytes bytes;
};

std::optional<Transfer> readTransfer(Socket &s)
{
    const auto head = s.read(4);
    if (!head)
        return std::nullopt;
    Transfer t;
    t.length = u32(*head);
    // The announced bytes are neither awaited nor allocated, as a header may claim up to 4 GB. The
    // caller gets the length to check, but the connection can no longer be split into transfers
    // after this.
    if (t.length > 65536)
        return t;
    const auto body = s.read(t.length);
    if (!body)
        return std::nullopt;
    t.bytes = *body;
    return t;
}

// Command 132 with both arguments 0 starts one scan of a plate. The walkway tests pass arguments
// to the same command to choose a recording.
const Bytes kScan = request(kWrite, 0, 132);

template <typename Condition> bool waitFor(Condition condition)
{
    const auto deadline = Clock::now() + kDeadline;
    // The condition is tried before the first sleep and again about every millisecond, so it must
    // bear being called many times; one caller sends a status request each time.
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class UsbPlateSimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A short root: socket paths are limited to 107 bytes.
        char pattern[] = "/tmp/usbplatesim-XXXXXX";
        // mkdtemp writes the chosen name over the Xs, so the pattern is a writable array and is
        // copied only afterwards. A full path such as the one of PIPE0 then takes 31 characters.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        // The device is destroyed before the folder is looked for, since its end is what must
        // remove the folder. rmdir takes only an empty directory, and a test that has already
        // reset the device loses nothing here.
        m_sim.reset();
        EXPECT_FALSE(exists(m_root + "/0")) << "the device folder outlived the device";
        ::rmdir(m_root.c_str());
    }
    // Starts a device in the test's own root. The reference is good until m_sim is reset or
    // start() is called again. EXPECT is used because ASSERT cannot return from a function that
    // yields a value.
    UsbPlateSim &start(PlateOptions options = {})
    {
        options.deviceRoot = m_root;
        m_sim = std::make_unique<UsbPlateSim>(options);
        std::string error;
        EXPECT_TRUE(m_sim->start(&error)) << error;
        return *m_sim;
    }
    // The folder 0 belongs to the index these devices use; the program test, which picks index 3,
    // builds its paths itself.
    std::string path(const char *socket) const { return m_root + "/0/" + socket; }

    std::string m_root;
    std::unique_ptr<UsbPlateSim> m_sim;
};

TEST_F(UsbPlateSimTest, RequestsAreAnsweredAsDocumented)
{
    PlateOptions options;
    // Five values, read back below from memory address 16 onwards.
    options.corrections = {31, 32, 33, 34, 255};
    start(options);
    struct Case
    {
        const char *name;
        Bytes block;
        int32_t status;
        Bytes answer;
    };
    // For memory commands the first argument is the address and, for a write, the second is the
    // value. Memory has 256 bytes: reading 1 byte at 255 works, while 8 bytes at 250 would reach
    // 257 and fail as a whole. A short buffer, by contrast, succeeds and gets the first bytes.
    const Case cases[] = {
        {"version", request(kRead, 8, 1), 1, {2, 0, 1, 3, 5, 1, 0, 0}},
        {"status", request(kRead, 4, 3), 1, {0, 0, 0, 0}},
        {"walkway counters", request(kRead, 8, 5), 1, Bytes(8, 0)},
        {"configuration", request(kRead, 8, 4, 0), 1, {48, 128, 64, 2, 0, 0, 0, 0}},
        {"correction bytes", request(kRead, 5, 4, 16), 1, {31, 32, 33, 34, 255}},
        {"last memory byte", request(kRead, 1, 4, 255), 1, {0}},
        {"memory read past the end", request(kRead, 8, 4, 250), 0, {}},
        {"memory read at a negative address", request(kRead, 1, 4, -1), 0, {}},
        {"unknown read command", request(kRead, 8, 2), 0, {}},
        {"write command as a read", request(kRead, 8, 130, 5, 1), 0, {}},
        {"unknown request code", request(0x222010, 8, 1), 0, {}},
        {"electrode voltage", request(kWrite, 0, 128, 200 * 256 + 3), 1, {}},
        {"offset voltage", request(kWrite, 0, 129, 90 * 256 + 1), 1, {}},
        {"configuration write", request(kWrite, 0, 131, 0x1234, 0x5678), 1, {}},
        {"memory write past the end", request(kWrite, 0, 130, 256, 1), 0, {}},
        {"memory write of more than a byte", request(kWrite, 0, 130, 5, 256), 0, {}},
        {"unknown write command", request(kWrite, 0, 133), 0, {}},
        {"version into a smaller buffer", request(kRead, 2, 1), 1, {2, 0}},
    };
    // One connection serves the whole table, so each case also shows that the request before it,
    // failed or not, left the stream in step.
    Socket ioctl(path("ioctl"));
    ASSERT_TRUE(ioctl.connected());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = ask(ioctl, c.block);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->bytes, c.answer);
    }
    // Every write block is kept, failed ones too, in the order received.
    const std::vector<std::array<int32_t, 3>> writes{
        {128, 200 * 256 + 3, 0}, {129, 90 * 256 + 1, 0}, {131, 0x1234, 0x5678},
        {130, 256, 1},           {130, 5, 256},          {133, 0, 0}};
    EXPECT_EQ(m_sim->writeRequests(), writes);
}

TEST_F(UsbPlateSimTest, MemoryWritesAreReadBackByBothSides)
{
    UsbPlateSim &sim = start();
    Socket ioctl(path("ioctl"));
    // The first write lands on the last byte of the range read back below, the second lies outside
    // it.
    ASSERT_EQ(ask(ioctl, request(kWrite, 0, 130, 20, 0x5A))->status, 1);
    ASSERT_EQ(ask(ioctl, request(kWrite, 0, 130, 3, 9))->status, 1);
    EXPECT_EQ(sim.memory()[20], 0x5A);
    EXPECT_EQ(sim.memory()[3], 9);
    sim.setMemory(16, 35);
    // Addresses 16 to 20: 35 set on the device side, three untouched bytes of 255, and 0x5A
    // written by the client.
    const auto answer = ask(ioctl, request(kRead, 5, 4, 16));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->bytes, (Bytes{35, 255, 255, 255, 0x5A}));
}

// One scan start gives one transfer on PIPE0 of size × size bytes, the size being what
// configuration byte 0 says at the time of the scan.
TEST_F(UsbPlateSimTest, EachScanSendsOneImageOfTheConfiguredSize)
{
    for (int size : {40, 48, 64}) {
        SCOPED_TRACE(size);
        PlateOptions options;
        options.size = size;
        UsbPlateSim &sim = start(options);
        // The pipe is opened before the first scan so that every image has a reader.
        Socket pipe(path("PIPE0"));
        Socket ioctl(path("ioctl"));
        for (int scan = 1; scan <= 3; ++scan) {
            // The scan's answer comes over ioctl and its image over the pipe, so the two are read
            // separately. Reading the transfer before the next scan keeps lastImage() the image
            // just received.
            const auto answer = ask(ioctl, kScan);
            ASSERT_TRUE(answer);
            ASSERT_EQ(answer->status, 1);
            const auto transfer = readTransfer(pipe);
            ASSERT_TRUE(transfer);
            ASSERT_EQ(transfer->length, static_cast<uint32_t>(size * size));
            EXPECT_EQ(transfer->bytes, sim.lastImage());
            EXPECT_EQ(sim.scansServed(), scan);
        }
        // The folder must be free before the next size starts a device at the same path.
        m_sim.reset();
    }
    UsbPlateSim &sim = start();
    Socket pipe(path("PIPE0"));
    Socket ioctl(path("ioctl"));
    struct Step
    {
        int configSize; // written to memory byte 0 before the scan
        uint32_t expectedBytes;
    };
    // The sizes change without a restart. 50 is no mat size and yields 48 × 48 = 2304 bytes, not
    // the 32 × 32 of the scan before it.
    for (const Step step :
         {Step{64, 64 * 64}, Step{32, 32 * 32}, Step{50, 48 * 48}, Step{40, 40 * 40}}) {
        ASSERT_EQ(ask(ioctl, request(kWrite, 0, 130, 0, step.configSize))->status, 1);
        ASSERT_EQ(ask(ioctl, kScan)->status, 1);
        EXPECT_EQ(readTransfer(pipe)->length, step.expectedBytes) << step.configSize;
    }
    // An override is sent exactly, whatever its length.
    sim.setImageOverride({1, 2, 3});
    ASSERT_EQ(ask(ioctl, kScan)->status, 1);
    EXPECT_EQ(readTransfer(pipe)->bytes, (Bytes{1, 2, 3}));
    // An empty override returns to the model's images, still at the 40 × 40 of the last step.
    sim.setImageOverride({});
    ASSERT_EQ(ask(ioctl, kScan)->status, 1);
    EXPECT_EQ(readTransfer(pipe)->length, 40u * 40u);
}

// A paced plate answers scan starts at once, even faster than its rate, and still sends
// one image per scan, in order: none is lost.
TEST_F(UsbPlateSimTest, PacedPlateSendsEveryImageItWasAskedFor)
{
    PlateOptions options;
    // 20 ms per image is 50 images per second, so five images fill about 100 ms while the scan
    // starts go out back to back.
    options.scanPeriodUs = 20000;
    UsbPlateSim &sim = start(options);
    Socket pipe(path("PIPE0"));
    Socket ioctl(path("ioctl"));
    constexpr int kScans = 5;
    // No transfer is read until all five scans are answered, so an answer must not wait for its
    // image.
    for (int scan = 0; scan < kScans; ++scan) {
        const auto answer = ask(ioctl, kScan);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 1);
    }
    for (int scan = 0; scan < kScans; ++scan) {
        const auto transfer = readTransfer(pipe);
        ASSERT_TRUE(transfer) << scan;
        EXPECT_EQ(transfer->length, 48u * 48u);
    }
    EXPECT_EQ(sim.scansServed(), kScans);
}

TEST_F(UsbPlateSimTest, APipeServesOneConnectionAtATime)
{
    UsbPlateSim &sim = start();
    Socket ioctl(path("ioctl"));
    for (const char *name : {"PIPE0", "PIPE1"}) {
        SCOPED_TRACE(name);
        Socket first(path(name));
        ASSERT_TRUE(ask(ioctl, request(kRead, 8, 1))); // the device has taken the first
        Socket second(path(name));
        // The refusal shows as a connection that opens and is then closed, not as a failed
        // connect.
        ASSERT_TRUE(second.connected());
        EXPECT_TRUE(second.closedByDevice());
        // Closing the pipe frees it for the next connection at once.
        first.close();
        Socket again(path(name));
        if (std::string(name) == "PIPE0") {
            // A scan proves that the new connection is the one being served; images travel on
            // PIPE0.
            ASSERT_EQ(ask(ioctl, kScan)->status, 1);
            const auto transfer = readTransfer(again);
            ASSERT_TRUE(transfer);
            EXPECT_EQ(transfer->bytes, sim.lastImage());
        }
    }
}

// Image faults: the transfer of a scan is framed right but of the wrong length, or its
// header announces more than a transfer may hold.
TEST_F(UsbPlateSimTest, ImageFaultsSendWrongTransfers)
{
    struct Case
    {
        Fault fault;
        // The bounds are inclusive. The first two faults are off by exactly one row of 48 cells,
        // 2256 and 2352 bytes instead of 2304; garbage may announce anything above the 65536 that
        // readTransfer() accepts.
        uint32_t minLength;
        uint32_t maxLength;
    };
    const Case cases[] = {
        {Fault::ShortImage, 48 * 47, 48 * 47},
        {Fault::LongImage, 48 * 49, 48 * 49},
        {Fault::Garbage, 65537, UINT32_MAX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        UsbPlateSim &sim = start();
        Socket pipe(path("PIPE0"));
        Socket ioctl(path("ioctl"));
        sim.setFault(c.fault);
        ASSERT_EQ(ask(ioctl, kScan)->status, 1);
        const auto transfer = readTransfer(pipe);
        ASSERT_TRUE(transfer);
        EXPECT_GE(transfer->length, c.minLength);
        EXPECT_LE(transfer->length, c.maxLength);
        // Healthy again: the next image is whole.
        if (c.fault != Fault::Garbage) {
            // Reached only for the faults with correct framing. After a garbage header the start
            // of the next transfer could not be found on this connection.
            sim.setFault(Fault::None);
            ASSERT_EQ(ask(ioctl, kScan)->status, 1);
            EXPECT_EQ(readTransfer(pipe)->length, 48u * 48u);
        }
        m_sim.reset();
    }
}

TEST_F(UsbPlateSimTest, NoVersionFailsOnlyTheVersionRequest)
{
    PlateOptions options;
    // The fault is set before the start here, whereas other tests switch it on a running device
    // with setFault().
    options.fault = Fault::NoVersion;
    start(options);
    Socket ioctl(path("ioctl"));
    const auto version = ask(ioctl, request(kRead, 8, 1));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 0);
    EXPECT_TRUE(version->bytes.empty());
    // Memory byte 0, the plate size, can still be read, so only the version request is affected.
    EXPECT_EQ(ask(ioctl, request(kRead, 1, 4, 0))->bytes, Bytes{48});
}

// A silent device reads its requests and answers none: after the silence the first answer
// on the connection is the one to the first request sent after it.
TEST_F(UsbPlateSimTest, SilentDeviceAnswersNothing)
{
    UsbPlateSim &sim = start();
    Socket pipe(path("PIPE0"));
    Socket ioctl(path("ioctl"));
    sim.setFault(Fault::Silent);
    // Sent without ask(), which would wait for an answer until the deadline.
    ASSERT_TRUE(ioctl.send(request(kWrite, 0, 130, 5, 7)));
    ASSERT_TRUE(ioctl.send(kScan));
    // Both blocks must have been received before the fault is lifted; a block handled later would
    // be answered and carried out.
    ASSERT_TRUE(waitFor([&] { return sim.writeRequests().size() == 2; }));
    sim.setFault(Fault::None);
    const auto version = ask(ioctl, request(kRead, 8, 1));
    ASSERT_TRUE(version);
    // Eight bytes identify the version answer. A late answer to either write would arrive first
    // and be empty.
    EXPECT_EQ(version->bytes.size(), 8u);
    EXPECT_EQ(sim.memory()[5], 0) << "a silent device wrote its memory";
    // The scan requested during the silence was dropped, not postponed: the count is still 0 and
    // reaches 1 with the scan below.
    EXPECT_EQ(sim.scansServed(), 0);
    ASSERT_EQ(ask(ioctl, kScan)->status, 1);
    const auto transfer = readTransfer(pipe);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(sim.scansServed(), 1);
}

// Unplugged while the host asks for an image: no answer, every connection closed, the
// device folder gone.
TEST_F(UsbPlateSimTest, VanishingDeviceClosesEverythingAtTheNextScan)
{
    UsbPlateSim &sim = start();
    Socket pipe(path("PIPE0"));
    Socket ioctl(path("ioctl"));
    Socket other(path("ioctl"));
    ASSERT_EQ(ask(ioctl, kScan)->status, 1);
    // The image is read out so that nothing is waiting in the pipe, otherwise closedByDevice()
    // would find data instead of the end.
    ASSERT_TRUE(readTransfer(pipe));
    // The device stays up after this call; the next scan start triggers the fault. That is sent
    // without ask() because no answer will come.
    sim.setFault(Fault::Vanish);
    ASSERT_TRUE(ioctl.send(kScan));
    EXPECT_TRUE(ioctl.closedByDevice());
    EXPECT_TRUE(pipe.closedByDevice());
    EXPECT_TRUE(other.closedByDevice());
    EXPECT_FALSE(exists(m_root + "/0"));
    EXPECT_FALSE(sim.present());
    EXPECT_FALSE(Socket(path("ioctl")).connected());
}

// Whatever a client sends, the device goes on serving the next one.
TEST_F(UsbPlateSimTest, GarbageNeverStopsTheDevice)
{
    UsbPlateSim &sim = start();
    {
        // An answer size above 4096 closes the connection.
        Socket ioctl(path("ioctl"));
        ASSERT_TRUE(ioctl.send(request(kRead, 4097, 1)));
        EXPECT_TRUE(ioctl.closedByDevice());
    }
    {
        // Random bytes, then a client that goes away in the middle of a request.
        Socket ioctl(path("ioctl"));
        Bytes junk;
        uint32_t state = 12345;
        // Fifty blocks of 20 bytes and a tail of 7, so the stream ends inside a block. The
        // generator starts from a fixed state and gives the same bytes on each run.
        for (int k = 0; k < 20 * 50 + 7; ++k)
            junk.push_back(static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 16));
        // The result is ignored because the device may close the connection while the bytes are
        // still being sent. The end of the scope closes the client's side.
        ioctl.send(junk);
    }
    {
        // A transfer announced longer than a pipe carries closes the pipe; well-framed
        // transfers from the host are taken and ignored.
        Socket pipe1(path("PIPE1"));
        Bytes transfers;
        // A correct transfer of three bytes comes first, then a header of 70000, above the limit
        // of 65536. The device has to step over the first to find the second.
        put(transfers, 3);
        transfers.insert(transfers.end(), {1, 2, 3});
        put(transfers, 70000);
        pipe1.send(transfers);
        EXPECT_TRUE(pipe1.closedByDevice());
    }
    {
        // Requests sent in pieces are served whole.
        Socket ioctl(path("ioctl"));
        const Bytes version = request(kRead, 8, 1);
        // Twenty separate sends for one block; the device has to collect them before it answers.
        for (uint8_t byte : version)
            ASSERT_TRUE(ioctl.send({byte}));
        const auto answer = readAnswer(ioctl);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 1);
    }
    // Many requests in one write: one answer each, in order.
    Socket pipe(path("PIPE0"));
    Socket ioctl(path("ioctl"));
    Bytes batch;
    for (int k = 0; k < 50; ++k) {
        // Even steps read one byte at address k, odd steps start a scan. The differing answer
        // lengths, 1 and 0, show that the order is kept.
        const Bytes block = k % 2 ? kScan : request(kRead, 1, 4, k);
        batch.insert(batch.end(), block.begin(), block.end());
    }
    ASSERT_TRUE(ioctl.send(batch));
    for (int k = 0; k < 50; ++k) {
        const auto answer = readAnswer(ioctl);
        ASSERT_TRUE(answer) << k;
        EXPECT_EQ(answer->status, 1);
        EXPECT_EQ(answer->bytes.size(), k % 2 ? 0u : 1u);
    }
    // The 25 images, 57600 bytes, stay unread until all fifty answers are in.
    for (int k = 0; k < 25; ++k)
        ASSERT_EQ(readTransfer(pipe)->length, 48u * 48u);
    // The count covers the device's whole life, so the random blocks above started no scan.
    EXPECT_EQ(sim.scansServed(), 25);
}

// The program: ready line, the device served, a clean end on SIGTERM; a clear failure when
// the index is taken or the command line is wrong.
// --- the walkway --------------------------------------------------------------------------

// Asks the walkway for the next piece of the block on this pipe.
std::optional<Transfer> piece(Socket &pipe, uint32_t wanted)
{
    Bytes ask;
    // The request is itself a transfer: the length 4, then the wanted number of bytes as one
    // 32-bit word.
    put(ask, 4);
    put(ask, wanted);
    if (!pipe.send(ask))
        return std::nullopt;
    return readTransfer(pipe);
}

// A whole block read in pieces, as long as pieces arrive (size bytes at most).
Bytes wholeBlock(Socket &pipe, size_t size, uint32_t pieceBytes)
{
    Bytes block;
    // The size is checked before each request and pieces are added whole, so the last one can
    // carry the block past size. A caller that passes a size far above the real one reads until
    // the device sends an empty piece.
    while (block.size() < size) {
        const auto t = piece(pipe, pieceBytes);
        if (!t || t->bytes.empty())
            break;
        block.insert(block.end(), t->bytes.begin(), t->bytes.end());
    }
    return block;
}

// The full images rebuilt from the blocks as docs/usb-pipes.md lays them out.
std::vector<Bytes> rebuild(const Bytes &info, const Bytes &data, int images, int columns)
{
    std::vector<Bytes> out;
    size_t at = 0;
    for (int k = 0; k < images; ++k) {
        // After a 2-byte head each image has a 6-byte record: first and last column, first and
        // last row, and a 16-bit cell count, low byte first. The record of image 100 starts at 2 +
        // 600 = 602.
        const uint8_t *r = info.data() + 2 + 6 * k;
        const size_t count = size_t{r[4]} | size_t{r[5]} << 8;
        Bytes image(static_cast<size_t>(columns) * 64, 0);
        // Cells are placed row by row within the box and stop at count. Columns 3 to 5 on rows 10
        // and 11 take six values, the fourth landing on row 11, column 3; the rest of the image
        // stays 0.
        size_t n = 0;
        for (int row = r[2]; row <= r[3]; ++row)
            for (int c = r[0]; c <= r[1] && n < count; ++c)
                image[static_cast<size_t>(row * columns + c)] = data[at + n++];
        // The next image starts where the announced count ends, whatever the size of the box.
        at += count;
        out.push_back(image);
    }
    return out;
}

PlateOptions walkwayOptions(int modules)
{
    PlateOptions o;
    // Each module adds 64 columns, so four modules make images 256 columns wide, whose last index
    // 255 still fits the one-byte column fields of a record.
    o.walkway.modules = modules;
    o.threshold = 5;
    return o;
}

TEST_F(UsbPlateSimTest, WalkwayRecordsTheGaitModelsWalkAndHandsItOverInBoxes)
{
    for (const int modules : {1, 4}) {
        SCOPED_TRACE(modules);
        UsbPlateSim &sim = start(walkwayOptions(modules));
        Socket ioctl(path("ioctl"));
        Socket control(path("PIPE1"));
        Socket data(path("PIPE0"));
        ASSERT_TRUE(ioctl.connected() && control.connected() && data.connected());
        EXPECT_EQ(ask(ioctl, request(kRead, 4, 4, 0))->bytes,
                  (Bytes{48, Bytes::value_type(modules), 1, 5}));
        EXPECT_EQ(ask(ioctl, request(kRead, 16, 4, 16))->bytes,
                  (Bytes{21, 22, 23, 0, 181, 182, 183, 0, 31, 32, 33, 0, 191, 192, 193, 0}));

        // Configured for 100 images per second, then 300 images of a walk.
        const int32_t word1 = 4 * 1024 + (modules - 1) * 256 + 5;
        // For four modules the first word is 4096 + 768 + 5 = 4869, which unpacks to 5, 3 and 4;
        // the second is 25640, which gives 40 and 100. The configuration read back lists the
        // fields in that order.
        ASSERT_EQ(ask(ioctl, request(kWrite, 0, 131, word1, 100 * 256 + 40))->status, 1);
        EXPECT_EQ(sim.walkwayConfiguration(),
                  (std::array<uint8_t, 5>{5, uint8_t(modules - 1), 4, 40, 100}));
        ASSERT_EQ(ask(ioctl, request(kWrite, 0, 132, 300, 1))->status, 1);
        // The recording is not paced, so it is already complete here: state 0 and 300 images, sent
        // as 44 and 1 (44 + 256).
        EXPECT_EQ(ask(ioctl, request(kRead, 4, 3))->bytes, (Bytes{0, 0, 300 % 256, 300 / 256}));

        const auto counters = ask(ioctl, request(kRead, 8, 5));
        ASSERT_TRUE(counters);
        const uint32_t infoSize = u32(counters->bytes);
        const uint32_t dataSize = u32(counters->bytes, 4);
        EXPECT_EQ(infoSize, 2u + 6u * 300u);
        // The sizes asked for are far above the real ones, so reading goes on until the device has
        // nothing left. The 1802 bytes of records arrive as 8 units, 2048 bytes.
        const Bytes info = wholeBlock(control, 100000, 16384);
        const Bytes cells = wholeBlock(data, 100000000, 8192);
        // Whole units of 256 bytes, zeros after the block.
        EXPECT_EQ(info.size(), (infoSize + 255) / 256 * 256);
        EXPECT_EQ(cells.size(), (dataSize + 255) / 256 * 256);
        EXPECT_TRUE(
            std::all_of(cells.begin() + dataSize, cells.end(), [](uint8_t b) { return b == 0; }));

        // The same walk is computed here independently, with the module count, rate and length the
        // device was given. The images must match exactly, so a load left outside its box would
        // show.
        pressure::GaitOptions gait;
        gait.modules = modules;
        gait.frameRateHz = 100;
        gait.imageCount = 300;
        const pressure::GaitModel model(gait);
        const std::vector<Bytes> images = rebuild(info, cells, 300, modules * 64);
        size_t counted = 0;
        for (int k = 0; k < 300; ++k) {
            ASSERT_EQ(images[static_cast<size_t>(k)], model.image(k)) << "image " << k;
            counted += size_t{info[2 + 6 * k + 4]} | size_t{info[2 + 6 * k + 5]} << 8;
        }
        // The counts of all records add up to the announced size, so the data block has no gaps or
        // extra cells.
        EXPECT_EQ(counted, dataSize);
        m_sim.reset();
    }
}

TEST_F(UsbPlateSimTest, WalkwayStopsLiveAndPacedRecordings)
{
    PlateOptions options = walkwayOptions(2);
    // Images are taken at the configured rate, so the recording can be caught while it is still
    // running.
    options.walkway.paced = true;
    start(options);
    Socket ioctl(path("ioctl"));
    Socket control(path("PIPE1"));
    ASSERT_EQ(ask(ioctl, request(kWrite, 0, 131, 4 * 1024 + 256 + 5, 100 * 256 + 40))->status, 1);
    // Live: one image always ready.
    ASSERT_EQ(ask(ioctl, request(kWrite, 0, 132, 40, 2))->status, 1);
    // State 2 with one image, hence 2 + 6 = 8 bytes of records.
    EXPECT_EQ(ask(ioctl, request(kRead, 4, 3))->bytes, (Bytes{2, 0, 1, 0}));
    EXPECT_EQ(u32(ask(ioctl, request(kRead, 8, 5))->bytes), 8u);
    // A paced walk of 100 s is recording; stopped, it keeps what it took so far.
    ASSERT_EQ(ask(ioctl, request(kWrite, 0, 132, 10000, 1))->status, 1);
    // Waits for state 1 and at least two images, so that the stop below hits a recording that is
    // under way and has something to keep.
    ASSERT_TRUE(waitFor([&] {
        const Bytes s = ask(ioctl, request(kRead, 4, 3))->bytes;
        return s[0] == 1 && (s[2] | s[3] << 8) >= 2;
    }));
    ASSERT_EQ(ask(ioctl, request(kWrite, 0, 132, 1, 0))->status, 1);
    const Bytes stopped = ask(ioctl, request(kRead, 4, 3))->bytes;
    EXPECT_EQ(stopped[0], 0);
    const int kept = stopped[2] | stopped[3] << 8;
    EXPECT_GE(kept, 2);
    EXPECT_LT(kept, 10000);
    // A second look gives the same bytes: the count no longer grows after the stop.
    EXPECT_EQ(ask(ioctl, request(kRead, 4, 3))->bytes, stopped);
    EXPECT_EQ(u32(ask(ioctl, request(kRead, 8, 5))->bytes), 2u + 6u * uint32_t(kept));
}

TEST_F(UsbPlateSimTest, WalkwayFaultsBreakTheHandOver)
{
    // Sets up one module at 100 images per second, records 200 images and returns the announced
    // sizes of the record and data blocks, for the cases to hold against what arrives.
    const auto record = [&](Socket &ioctl) {
        ask(ioctl, request(kWrite, 0, 131, 4 * 1024 + 5, 100 * 256 + 40));
        ask(ioctl, request(kWrite, 0, 132, 200, 1));
        const Bytes c = ask(ioctl, request(kRead, 8, 5))->bytes;
        return std::pair<uint32_t, uint32_t>(u32(c), u32(c, 4));
    };
    {
        SCOPED_TRACE("box outside the mat");
        PlateOptions options = walkwayOptions(1);
        options.walkway.fault = WalkFault::BoxOutside;
        start(options);
        Socket ioctl(path("ioctl"));
        Socket control(path("PIPE1"));
        const auto [infoSize, dataSize] = record(ioctl);
        const Bytes info = wholeBlock(control, infoSize, 16384);
        // Byte 3 of record 100 is the last row. A mat has rows 0 to 63, so 65 lies outside it.
        EXPECT_EQ(info[2 + 6 * 100 + 3], 65) << "the middle image's last row";
        m_sim.reset();
    }
    {
        SCOPED_TRACE("short data block");
        PlateOptions options = walkwayOptions(1);
        options.walkway.fault = WalkFault::ShortBlock;
        start(options);
        Socket ioctl(path("ioctl"));
        Socket data(path("PIPE0"));
        const auto [infoSize, dataSize] = record(ioctl);
        // A complete block is padded to at least dataSize, so ending below it comes from the
        // fault.
        EXPECT_LT(wholeBlock(data, dataSize, 8192).size(), size_t{dataSize});
        m_sim.reset();
    }
    {
        SCOPED_TRACE("reset in the middle of the data block");
        PlateOptions options = walkwayOptions(1);
        options.walkway.fault = WalkFault::StopTransfer;
        // The limit lies between the first piece, which ends at 8192, and the second, which would
        // end at 16384.
        options.walkway.faultAfterBytes = 10000;
        start(options);
        Socket ioctl(path("ioctl"));
        Socket data(path("PIPE0"));
        record(ioctl);
        EXPECT_EQ(piece(data, 8192)->bytes.size(), 8192u);
        // Built by hand instead of with piece(), which would read the pipe and leave nothing for
        // closedByDevice() to see.
        Bytes ask;
        put(ask, 4);
        put(ask, 8192);
        ASSERT_TRUE(data.send(ask));
        EXPECT_TRUE(data.closedByDevice());
        m_sim.reset();
    }
    {
        SCOPED_TRACE("no recording");
        PlateOptions options = walkwayOptions(1);
        options.walkway.fault = WalkFault::NoRecording;
        start(options);
        Socket ioctl(path("ioctl"));
        EXPECT_EQ(record(ioctl), (std::pair<uint32_t, uint32_t>(0, 0)));
        // The state stays at 1, recording, with no images.
        EXPECT_EQ(ask(ioctl, request(kRead, 4, 3))->bytes, (Bytes{1, 0, 0, 0}));
        m_sim.reset();
    }
}

TEST_F(UsbPlateSimTest, ProgramServesUntilTerminated)
{
    const std::string program = std::string(VT_BIN_DIR) + "/usbplate-sim";
    auto spawn = [&](std::vector<std::string> args, int *outFd) {
        // The read end goes to the caller, who closes it. The child's output and error streams
        // share the write end, so one reader sees the ready line as well as an error message.
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        args.insert(args.begin(), program);
        // The pointers refer to the strings in args, which is held by value and outlives the spawn
        // call. The list must end with a null pointer.
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
        // The parent's write end is closed next; while it stayed open, readAll() would not see the
        // end of the output when the child exits.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        *outFd = fds[0];
        return pid;
    };
    auto readAll = [](int fd) {
        std::string text;
        char buffer[256];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, msLeft(Clock::now() + kDeadline)) <= 0)
                break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
            // A serving program keeps its output open, so reading stops at the first complete line
            // instead of running into the deadline.
            if (text.find('\n') != std::string::npos)
                break;
        }
        return text;
    };
    auto exitCode = [](pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // -1 stands for a program ended by a signal, which keeps it apart from every real exit
        // code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    int out = -1;
    const pid_t pid =
        spawn({"--root", m_root, "--index", "3", "--size", "64", "--scene", "nobody", "--no-noise"},
              &out);
    // The ready line is awaited before connecting, as the sockets cannot be expected to exist
    // earlier.
    EXPECT_EQ(readAll(out), "device 3 at " + m_root + "/3\n");
    {
        Socket pipe(m_root + "/3/PIPE0");
        Socket ioctl(m_root + "/3/ioctl");
        ASSERT_EQ(ask(ioctl, kScan)->status, 1);
        const auto transfer = readTransfer(pipe);
        ASSERT_TRUE(transfer);
        // Nobody on the plate and no noise leave 64 × 64 zeros, so the options demonstrably
        // reached the model.
        EXPECT_EQ(transfer->bytes, Bytes(64 * 64, 0));
    }
    // A second device at a taken index refuses to start.
    int refusedOut = -1;
    const pid_t refused = spawn({"--root", m_root, "--index", "3"}, &refusedOut);
    EXPECT_NE(readAll(refusedOut).find("already answers"), std::string::npos);
    EXPECT_EQ(exitCode(refused), 1);
    ::close(refusedOut);
    // The refused start must not remove the socket of the device that holds the index.
    EXPECT_TRUE(exists(m_root + "/3/ioctl"));

    ::kill(pid, SIGTERM);
    // Exit code 0 means that the program handled SIGTERM and ended by itself; dying from the
    // signal would give -1.
    EXPECT_EQ(exitCode(pid), 0);
    ::close(out);
    EXPECT_FALSE(exists(m_root + "/3"));

    // In turn: no root, a size that is no mat size, an unknown fault name, and a ghost list with
    // something other than a number. All end with 2, distinct from the 1 of a taken index.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--index", "1"},
          std::vector<std::string>{"--root", m_root, "--size", "50"},
          std::vector<std::string>{"--root", m_root, "--fault", "sometimes"},
          std::vector<std::string>{"--root", m_root, "--ghost", "1,x"}}) {
        int errOut = -1;
        const pid_t bad = spawn(args, &errOut);
        EXPECT_NE(readAll(errOut).find("usage:"), std::string::npos) << args.back();
        EXPECT_EQ(exitCode(bad), 2) << args.back();
        ::close(errOut);
    }
}

} // namespace
