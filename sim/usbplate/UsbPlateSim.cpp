/*
 * Plays a USB plate or walkway through three Unix sockets in a device folder, served by one
 * thread. Fixed-size requests arrive on the ioctl socket and are answered in order; a plate's scan
 * request sends an image down PIPE0, while a walkway answers piece requests on both pipes. The
 * serving thread works on the connections without a lock, whereas the memory, the model and the
 * request log are shared with other threads under m_mutex. start() must succeed before anything is
 * served, and stop() joins the thread before it closes the sockets.
 */
#include "UsbPlateSim.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace usbsim {

namespace {

constexpr uint32_t kReadRequest = 0x222018;
constexpr uint32_t kWriteRequest = 0x222014;
// Five 32-bit words, low byte first: request code, answer size wanted, command, and two arguments.
constexpr size_t kRequestBytes = 20;
constexpr uint32_t kMaxAnswerBytes = 4096;
// Limits the transfers accepted from a host and the pieces handed to it; a garbage scan announces
// a length above it on purpose.
constexpr uint32_t kMaxTransferBytes = 65536;
constexpr size_t kMemoryBytes = 256;
// Bytes a PIPE0 connection may hold unread before the device drops new images, as a full
// endpoint buffer would.
constexpr size_t kMaxPendingPipeBytes = 1u << 20;

// One numbering for both directions, but handleRequest() takes the first four under the read code
// and the others under the write code.
enum Command : int32_t {
    kVersion = 1,
    kStatus = 3,
    kMemoryRead = 4,
    kCounters = 5,
    kElectrode = 128,
    kOffset = 129,
    kMemoryWrite = 130,
    kConfiguration = 131,
    kStartAcquisition = 132,
};

// The position in this table is also the index into m_listeners and, through the cast in serve(),
// the Kind of the connections accepted there.
const char *const kSocketNames[3] = {"ioctl", "PIPE0", "PIPE1"};

uint32_t getU32(const uint8_t *p)
{
    // Each byte is widened to unsigned before the shift, because a byte of 128 or more shifted by
    // 24 would overflow a signed int.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void putU32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// Cells a side of the image for configuration byte 0.
int sideFor(uint8_t configSize)
{
    // Any other value, 0 included, means 48 cells.
    return configSize == 64 || configSize == 40 || configSize == 32 ? configSize : 48;
}

// SplitMix64: the state moves on by a fixed step and the result is mixed from a copy of it, so the
// same seed gives the same garbage bytes.
uint64_t splitMix(uint64_t &state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The side comes separately because the host can change it through memory byte 0 after the options
// were set. Fields not copied here keep the model's defaults.
pressure::ModelOptions modelOptions(const PlateOptions &o, int side)
{
    pressure::ModelOptions m;
    m.size = side;
    m.scene = o.scene;
    m.seed = o.seed;
    m.noise = o.noise;
    m.ghostCells = o.ghostCells;
    m.deadColumn = o.deadColumn;
    return m;
}

std::string errnoText(const std::string &what)
{
    // Reads errno as the failed call left it, so the text has to be built before any cleanup;
    // start() does so by passing it to fail() as an argument.
    return what + ": " + std::strerror(errno);
}

} // namespace

// One accepted host connection. Received bytes wait in `in` until a whole request or transfer is
// there; `out` from outPos on is still to be sent. A closed connection stays in the list with fd
// -1 until serve() ends its round, so that references and indexes in use there stay valid.
struct UsbPlateSim::Connection
{
    int fd = -1;
    Kind kind = Kind::Ioctl;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    size_t outPos = 0;
    bool closed() const { return fd < 0; }
    bool pending() const { return outPos < out.size(); }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        in.clear();
        out.clear();
        outPos = 0;
    }
};

bool parseFault(const std::string &name, Fault *fault)
{
    static const std::pair<const char *, Fault> kNames[] = {
        {"none", Fault::None},       {"silent", Fault::Silent},        {"short", Fault::ShortImage},
        {"garbage", Fault::Garbage}, {"no-version", Fault::NoVersion}, {"vanish", Fault::Vanish},
        {"long", Fault::LongImage},
    };
    for (const auto &[text, value] : kNames) {
        if (name == text) {
            *fault = value;
            return true;
        }
    }
    return false;
}

UsbPlateSim::UsbPlateSim(PlateOptions options)
    : m_options(std::move(options))
    , m_fault(m_options.fault)
    , m_model(modelOptions(m_options, sideFor(static_cast<uint8_t>(m_options.size))))
    , m_garbageState(m_options.seed * 0x9E3779B97F4A7C15ull + 0xBAD)
{
    // The size is stored as given, even where sideFor() replaces it with 48; scan() translates the
    // byte afresh each time.
    m_memory[0] = static_cast<uint8_t>(m_options.size);
    m_memory[1] = m_options.electrode;
    m_memory[2] = m_options.offset;
    m_memory[3] = m_options.threshold;
    std::copy(m_options.corrections.begin(), m_options.corrections.end(), m_memory.begin() + 16);
    if (m_options.walkway.modules > 0) {
        constexpr uint8_t kLargeMemory = 2;
        constexpr uint8_t kSmallMemory = 1;
        constexpr size_t kVoltageAddress = 16;
        m_stridex = std::make_unique<Stridex>(m_options.walkway);
        // On a walkway these bytes mean the module count and the memory type, and the voltage
        // table takes the place of the corrections at 16 to 31. This must therefore follow the
        // plate's own values.
        m_memory[1] = static_cast<uint8_t>(m_options.walkway.modules);
        m_memory[2] = m_options.walkway.largeMemory ? kLargeMemory : kSmallMemory;
        std::copy(m_options.walkway.voltages.begin(), m_options.walkway.voltages.end(),
                  m_memory.begin() + kVoltageAddress);
    }
}

UsbPlateSim::~UsbPlateSim()
{
    stop();
}

std::string UsbPlateSim::devicePath() const
{
    return m_options.deviceRoot + "/" + std::to_string(m_options.index);
}

bool UsbPlateSim::start(std::string *error)
{
    // Undoes a start that got partway: stop() checks each descriptor and the folder flag, so it
    // can run after any number of the steps below.
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why;
        stop();
        return false;
    };
    if (m_running)
        return fail("the device is already started");
    if (m_options.deviceRoot.empty() || m_options.index < 0)
        return fail("no device root folder or a negative index");

    const std::string folder = devicePath();
    // The addresses are built before anything is created, so a path that is too long leaves no
    // folder behind. The size test keeps room for the closing null.
    sockaddr_un addresses[3]{};
    for (int k = 0; k < 3; ++k) {
        const std::string path = folder + "/" + kSocketNames[k];
        if (path.size() >= sizeof addresses[k].sun_path)
            return fail("socket path too long for a Unix socket: " + path);
        addresses[k].sun_family = AF_UNIX;
        std::memcpy(addresses[k].sun_path, path.c_str(), path.size() + 1);
    }

    // The root and the device folder; any missing parent of the root too.
    for (size_t pos = 1; pos != std::string::npos;) {
        // Creates one level per pass: "/tmp/usb/0" gives "/tmp", then "/tmp/usb", then the whole
        // path once no further slash is found. Folders that exist already are accepted.
        pos = folder.find('/', pos + 1);
        const std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return fail(errnoText("cannot create " + part));
    }
    // From here on a failure removes the sockets and the folder.
    m_folderOwned = true;

    // A socket left by a device that died is stale: remove it. One that answers belongs to
    // a device still plugged in at this index.
    for (int k = 0; k < 3; ++k) {
        // Connecting tells the two cases apart: a socket file with no listener behind it refuses
        // the connection.
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool live =
            probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr *>(&addresses[k]),
                                    sizeof addresses[k]) == 0;
        if (probe >= 0)
            ::close(probe);
        if (live) {
            // Given up before fail(), whose cleanup would otherwise delete the sockets of the
            // other device.
            m_folderOwned = false;
            return fail("another device already answers at " + folder);
        }
        ::unlink(addresses[k].sun_path);
    }

    // Non-blocking at both ends: the loop in serve() that empties it must stop when nothing is
    // left, and the write in stop() must not hang.
    if (::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0)
        return fail(errnoText("pipe"));
    // The pipes first, the ioctl socket last: a host that finds the ioctl socket finds the
    // pipes too.
    for (int k : {1, 2, 0}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return fail(errnoText("socket"));
        // Stored before bind(), so that fail() closes it if bind() or listen() goes wrong.
        m_listeners[k] = fd;
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&addresses[k]), sizeof addresses[k]) != 0)
            return fail(errnoText(std::string("cannot bind ") + addresses[k].sun_path));
        if (::listen(fd, 16) != 0)
            return fail(errnoText(std::string("cannot listen on ") + addresses[k].sun_path));
    }
    m_present = true;
    // Set before the thread starts, because serve() leaves its loop as soon as it reads false.
    m_running = true;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void UsbPlateSim::stop()
{
    // The flag comes first, then the wake byte: serve() may be waiting without a time limit, and
    // once woken it reads the flag again. After the join no other code here uses the connections,
    // so they can be cleared.
    m_running = false;
    if (m_wake[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    m_present = false;
    removeFolder();
    closeAll();
    m_connections.clear();
    // Setting -1 lets a second stop(), such as the one in the destructor, find nothing left to
    // close.
    for (int &fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

// The connection objects stay in the list, since vanish() gets here from inside a request while
// serve() still holds references to them.
void UsbPlateSim::closeAll()
{
    for (auto &c : m_connections)
        c->close();
    for (int &fd : m_listeners) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void UsbPlateSim::removeFolder()
{
    if (!m_folderOwned)
        return;
    // The flag ensures that a later stop() does not remove the folder of another device started at
    // the same index after this one vanished. The root folder and its parents are left in place.
    m_folderOwned = false;
    const std::string folder = devicePath();
    for (const char *name : kSocketNames)
        ::unlink((folder + "/" + name).c_str());
    ::rmdir(folder.c_str());
}

void UsbPlateSim::vanish()
{
    // Gone from the folder before any host sees its connection closed.
    m_present = false;
    removeFolder();
    // The thread goes on running with nothing but closed listeners, which poll skips, until stop()
    // wakes it.
    closeAll();
}

void UsbPlateSim::setScene(Scene scene)
{
    std::lock_guard lock(m_mutex);
    // Kept in the options as well, because scan() rebuilds the model from them when the image size
    // changes and would otherwise bring back the old scene.
    m_options.scene = scene;
    m_model.setScene(scene);
}

// The image is used for every scan until it is replaced; an empty one hands over to the image
// source or the model again.
void UsbPlateSim::setImageOverride(std::vector<uint8_t> image)
{
    std::lock_guard lock(m_mutex);
    m_override = std::move(image);
}

std::array<uint8_t, 256> UsbPlateSim::memory() const
{
    std::lock_guard lock(m_mutex);
    return m_memory;
}

// An address outside the memory is ignored.
void UsbPlateSim::setMemory(int address, uint8_t value)
{
    std::lock_guard lock(m_mutex);
    if (address >= 0 && static_cast<size_t>(address) < kMemoryBytes)
        m_memory[static_cast<size_t>(address)] = value;
}

std::vector<uint8_t> UsbPlateSim::lastImage() const
{
    std::lock_guard lock(m_mutex);
    return m_lastImage;
}

int UsbPlateSim::scansServed() const
{
    std::lock_guard lock(m_mutex);
    return m_scans;
}

std::vector<std::array<int32_t, 3>> UsbPlateSim::writeRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

std::array<uint8_t, 5> UsbPlateSim::walkwayConfiguration() const
{
    std::lock_guard lock(m_mutex);
    return m_stridex ? m_stridex->configuration() : std::array<uint8_t, 5>{};
}

void UsbPlateSim::serve()
{
    std::vector<pollfd> fds;
    while (m_running) {
        // Overdue scans run before the wait, and the time to the next one limits it.
        const std::chrono::nanoseconds untilScan = serveDueScans();
        fds.clear();
        // The order matters below: entry 0 is the wake pipe, 1 to 3 are the listeners and the
        // connections start at 4.
        fds.push_back({m_wake[0], POLLIN, 0});
        for (int fd : m_listeners)
            fds.push_back({fd, POLLIN, 0}); // a closed listener (-1) is skipped by poll
        // Connections accepted later in this round have no entry in fds, so the loop over the
        // results must stop at this count.
        const size_t polled = m_connections.size();
        for (const auto &c : m_connections) {
            short events = c->pending() ? POLLOUT : 0;
            // An ioctl connection gets its next request read only once the answer to the
            // previous one is out.
            if (c->kind != Kind::Ioctl || !c->pending())
                events |= POLLIN;
            fds.push_back({c->fd, events, 0});
        }
        timespec wait{};
        wait.tv_sec = static_cast<time_t>(untilScan.count() / 1000000000);
        wait.tv_nsec = static_cast<long>(untilScan.count() % 1000000000);
        // A negative time means that no scan is waiting, so poll waits until a descriptor has
        // something. Otherwise 1.5 s becomes 1 s and 500000000 ns.
        const timespec *timeout = untilScan.count() < 0 ? nullptr : &wait;
        if (::ppoll(fds.data(), fds.size(), timeout, nullptr) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents != 0) {
            char drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        if (!m_running)
            break;
        // New connections first, so that a scan request finds the PIPE0 connection that
        // the host opened before sending it.
        for (int k = 0; k < 3; ++k) {
            if (fds[1 + static_cast<size_t>(k)].revents & POLLIN)
                acceptOn(m_listeners[k], static_cast<Kind>(k));
        }
        for (size_t i = 0; i < polled; ++i) {
            Connection &c = *m_connections[i];
            const short revents = fds[4 + i].revents;
            // A connection may have been closed earlier in this same round, by acceptOn(), a scan
            // or a vanishing device.
            if (c.closed() || revents == 0)
                continue;
            if (revents & POLLOUT)
                flush(c);
            // A hang-up is handled by reading too: recv() first returns what is still queued, then
            // the end of the stream, which closes the connection.
            if (!c.closed() && (revents & (POLLIN | POLLHUP | POLLERR)))
                readFrom(c);
            // Runs after a mere POLLOUT as well, since requests already received may have been
            // waiting for the previous answer to leave.
            if (!c.closed() && c.kind == Kind::Ioctl)
                serveIoctl(c);
        }
        std::erase_if(m_connections, [](const auto &c) { return c->closed(); });
    }
}

void UsbPlateSim::acceptOn(int listener, Kind kind)
{
    // Accepts until the non-blocking listener has no connection left to give.
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        // A pipe serves one connection at a time: a second one is closed at once. A host
        // that closed the pipe and opens it again must find it free, even when both reach
        // the device in one round.
        if (kind != Kind::Ioctl) {
            bool busy = false;
            for (auto &c : m_connections) {
                if (c->closed() || c->kind != kind)
                    continue;
                pollfd p{c->fd, POLLRDHUP, 0};
                // POLLRDHUP reports that the host has closed its end even while bytes it sent are
                // still unread, so the old connection gives way to the new one.
                if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
                    c->close();
                else
                    busy = true;
            }
            if (busy) {
                ::close(fd);
                continue;
            }
        }
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->kind = kind;
        m_connections.push_back(std::move(c));
    }
}

void UsbPlateSim::readFrom(Connection &c)
{
    // One read per round is enough: whatever does not fit in the buffer makes poll report the
    // connection again.
    uint8_t buffer[8192];
    const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        c.close();
        return;
    }
    if (n < 0)
        return;
    c.in.insert(c.in.end(), buffer, buffer + n);
    // Ioctl input just collects here; serve() calls serveIoctl() for it afterwards.
    if (c.kind != Kind::Ioctl)
        servePipeInput(c);
}

void UsbPlateSim::servePipeInput(Connection &c)
{
    // Transfers from the host are taken off the pipe: a plate ignores them, a walkway
    // answers the piece requests among them. An announced length above the limit means
    // the framing is lost.
    while (c.in.size() >= 4) {
        const uint32_t length = getU32(c.in.data());
        if (length > kMaxTransferBytes) {
            c.close();
            return;
        }
        // The transfer is not complete yet; its bytes stay until more arrive.
        if (c.in.size() < 4 + size_t{length})
            return;
        // A transfer with exactly four bytes of content is a piece request, and the content is the
        // number of bytes wanted: 4, 0, 0, 0, 0, 2, 0, 0 asks for 512. It has to be read before
        // the erase below.
        const uint32_t wanted = length == 4 ? getU32(c.in.data() + 4) : 0;
        c.in.erase(c.in.begin(), c.in.begin() + 4 + length);
        if (m_stridex && length == 4 && !serveWalkwayPiece(c, wanted)) {
            c.close();
            return;
        }
    }
}

bool UsbPlateSim::serveWalkwayPiece(Connection &c, uint32_t wanted)
{
    // The request is swallowed and the connection stays open, so the host waits. activeFault()
    // locks m_mutex itself and so is called before the lock below.
    if (activeFault() == Fault::Silent)
        return true;
    std::vector<uint8_t> piece;
    {
        std::lock_guard lock(m_mutex);
        const size_t n = std::min<size_t>(wanted, kMaxTransferBytes);
        if (c.kind == Kind::Pipe1) {
            piece = m_stridex->readInfo(n);
        } else {
            bool reset = false;
            piece = m_stridex->readData(n, &reset);
            if (reset)
                return false;
        }
    }
    // The piece follows its own length, so an exhausted block is answered with a length of 0.
    putU32(c.out, static_cast<uint32_t>(piece.size()));
    c.out.insert(c.out.end(), piece.begin(), piece.end());
    // If sending fails, the connection is closed and its input emptied, which also ends the loop
    // in servePipeInput().
    flush(c);
    return true;
}

void UsbPlateSim::serveIoctl(Connection &c)
{
    size_t used = 0;
    // Stops at the first answer that cannot be sent completely; the remaining requests wait in the
    // input until it is out.
    while (!c.closed() && !c.pending() && c.in.size() - used >= kRequestBytes) {
        uint8_t request[kRequestBytes];
        std::memcpy(request, c.in.data() + used, kRequestBytes);
        used += kRequestBytes;
        if (!handleRequest(c, request)) {
            c.close();
            return;
        }
        if (!c.closed())
            flush(c);
    }
    // Closing has already emptied the input, so erasing the used bytes then would reach past its
    // end.
    if (!c.closed())
        c.in.erase(c.in.begin(), c.in.begin() + static_cast<long>(used));
}

bool UsbPlateSim::handleRequest(Connection &c, const uint8_t *request)
{
    const uint32_t code = getU32(request);
    const uint32_t answerSize = getU32(request + 4);
    const int32_t command = static_cast<int32_t>(getU32(request + 8));
    const int32_t arg1 = static_cast<int32_t>(getU32(request + 12));
    const int32_t arg2 = static_cast<int32_t>(getU32(request + 16));
    if (answerSize > kMaxAnswerBytes)
        return false;
    // Logged before the fault is looked at, so writes that get no answer or are refused are
    // recorded too.
    if (code == kWriteRequest) {
        std::lock_guard lock(m_mutex);
        m_writes.push_back({command, arg1, arg2});
    }
    const Fault fault = activeFault();
    if (fault == Fault::Silent)
        return true;

    bool done = false;
    std::vector<uint8_t> answer;
    if (code == kReadRequest) {
        switch (command) {
        case kVersion:
            // Without a version the request still gets an answer: result 0 and no bytes.
            if (fault != Fault::NoVersion) {
                answer.assign(m_options.version.begin(), m_options.version.end());
                done = true;
            }
            break;
        case kStatus:
            if (m_stridex) {
                std::lock_guard lock(m_mutex);
                const auto status = m_stridex->status(std::chrono::steady_clock::now());
                answer.assign(status.begin(), status.end());
            } else {
                putU32(answer, m_options.status);
            }
            done = true;
            break;
        case kMemoryRead:
            // n bytes from the address, n being the answer size asked; nothing past the end.
            if (arg1 >= 0 && static_cast<size_t>(arg1) + answerSize <= kMemoryBytes) {
                std::lock_guard lock(m_mutex);
                answer.assign(m_memory.begin() + arg1, m_memory.begin() + arg1 + answerSize);
                done = true;
            }
            break;
        case kCounters:
            if (m_stridex) {
                std::lock_guard lock(m_mutex);
                const auto counters = m_stridex->counters(std::chrono::steady_clock::now());
                answer.assign(counters.begin(), counters.end());
            } else {
                // The same layout as a walkway's counters, with both block sizes 0.
                answer.assign(8, 0);
            }
            done = true;
            break;
        default:
            break;
        }
    } else if (code == kWriteRequest) {
        switch (command) {
        case kElectrode:
        case kOffset:
            // Accepted without any effect beyond the entry in the log.
            done = true;
            break;
        case kConfiguration:
            if (m_stridex) {
                std::lock_guard lock(m_mutex);
                m_stridex->configure(arg1, arg2);
            }
            done = true;
            break;
        case kMemoryWrite:
            if (arg1 >= 0 && static_cast<size_t>(arg1) < kMemoryBytes && arg2 >= 0 && arg2 <= 255) {
                std::lock_guard lock(m_mutex);
                m_memory[static_cast<size_t>(arg1)] = static_cast<uint8_t>(arg2);
                done = true;
            }
            break;
        case kStartAcquisition:
            if (m_stridex) {
                // A walkway records by itself: count, then the mode in argument 2.
                std::lock_guard lock(m_mutex);
                m_stridex->start(arg1, arg2, std::chrono::steady_clock::now());
            } else if (arg1 == 0 && arg2 == 0) {
                if (fault == Fault::Vanish) {
                    // This closes the connection of the request as well, so no answer may be
                    // queued after it.
                    vanish();
                    return true;
                }
                // An image that is not deferred goes to PIPE0 before the answer to this request is
                // queued.
                requestScan();
            }
            // Counted acquisitions and their modes belong to the walkway: accepted here.
            done = true;
            break;
        default:
            break;
        }
    }
    if (!done)
        answer.clear();
    // Cut to the size asked for but never filled up: a status of 4 bytes read with size 2 gives 2,
    // and with size 8 gives 4.
    answer.resize(std::min<size_t>(answer.size(), answerSize));
    // An answer is the result (1 or 0), the number of bytes, then the bytes.
    putU32(c.out, done ? 1 : 0);
    putU32(c.out, static_cast<uint32_t>(answer.size()));
    c.out.insert(c.out.end(), answer.begin(), answer.end());
    return true;
}

Fault UsbPlateSim::activeFault() const
{
    std::lock_guard lock(m_mutex);
    // With faultAfterScans at 3 the first three scans are normal and the fourth is the first to
    // show the fault.
    return m_scans >= m_options.faultAfterScans ? m_fault.load() : Fault::None;
}

void UsbPlateSim::requestScan()
{
    const auto now = std::chrono::steady_clock::now();
    if (m_options.scanPeriodUs <= 0) {
        scan();
        return;
    }
    // A scan runs at once only if none is waiting; otherwise this request would overtake the
    // earlier ones. Counting the waiting ones is enough, as scan requests carry no data of their
    // own.
    if (m_deferredScans == 0 && now >= m_nextScanDue) {
        scan();
        m_nextScanDue = now + std::chrono::microseconds(m_options.scanPeriodUs);
        return;
    }
    ++m_deferredScans;
}

std::chrono::nanoseconds UsbPlateSim::serveDueScans()
{
    const std::chrono::microseconds period(m_options.scanPeriodUs);
    while (m_deferredScans > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now < m_nextScanDue)
            return m_nextScanDue - now;
        --m_deferredScans;
        scan();
        // Adding the period to the due time keeps the rhythm when the thread wakes a little late:
        // three requests at once with a period of 10 ms are served at about 0, 10 and 20 ms.
        // Taking at least the present time keeps a long delay from turning into a burst of overdue
        // scans.
        m_nextScanDue = std::max(m_nextScanDue + period, now);
    }
    return std::chrono::nanoseconds(-1);
}

// The source is called during a scan with m_mutex held, so it must not call methods of this object
// that lock it.
void UsbPlateSim::setImageSource(std::function<std::vector<uint8_t>(int side)> source)
{
    std::lock_guard lock(m_mutex);
    m_imageSource = std::move(source);
}

void UsbPlateSim::scan()
{
    const Fault fault = activeFault();
    std::vector<uint8_t> transfer;
    {
        std::lock_guard lock(m_mutex);
        const int side = sideFor(m_memory[0]);
        // The override comes first, then the image source, then the model. The model moves on just
        // when its own image is used, and an override or source image is taken at whatever size it
        // has.
        std::vector<uint8_t> payload = m_override;
        if (payload.empty() && m_imageSource)
            payload = m_imageSource(side);
        if (payload.empty()) {
            if (m_model.options().size != side) {
                // The configuration changed the size: same scene and time on a new mat.
                pressure::PressureModel resized(modelOptions(m_options, side));
                // Carries the image index over, so that the sway or step goes on where it was.
                resized.setNextIndex(m_model.nextIndex());
                m_model = std::move(resized);
            }
            payload = m_model.next();
        }
        const size_t row = static_cast<size_t>(side);
        switch (fault) {
        case Fault::ShortImage:
            // One row is missing: 48 × 48 cells give 2256 bytes instead of 2304. An image no
            // longer than a row is halved instead.
            payload.resize(payload.size() > row ? payload.size() - row : payload.size() / 2);
            break;
        case Fault::LongImage:
            for (size_t k = 0; k < row; ++k)
                payload.push_back(static_cast<uint8_t>(splitMix(m_garbageState)));
            break;
        case Fault::Garbage:
            payload.resize(512);
            for (auto &b : payload)
                b = static_cast<uint8_t>(splitMix(m_garbageState));
            break;
        default:
            break;
        }
        // For garbage the length is at least one above the limit; the shift leaves 24 random bits,
        // so the sum cannot wrap around.
        const uint32_t announced =
            fault == Fault::Garbage
                ? kMaxTransferBytes + 1 + static_cast<uint32_t>(splitMix(m_garbageState) >> 40)
                : static_cast<uint32_t>(payload.size());
        putU32(transfer, announced);
        transfer.insert(transfer.end(), payload.begin(), payload.end());
        // What is kept is the image after the fault was applied, without the length in front.
        m_lastImage = std::move(payload);
        // Counts scans made, whether or not a host has PIPE0 open to receive them.
        ++m_scans;
    }
    for (auto &c : m_connections) {
        if (c->closed() || c->kind != Kind::Pipe0)
            continue;
        // An image is queued whole or dropped whole, so the lengths in the stream stay in step
        // with the data.
        if (c->out.size() - c->outPos + transfer.size() <= kMaxPendingPipeBytes) {
            c->out.insert(c->out.end(), transfer.begin(), transfer.end());
            flush(*c);
        }
        // acceptOn() allows one open connection per pipe, so the first one found is the one.
        break;
    }
}

void UsbPlateSim::flush(Connection &c)
{
    while (c.pending()) {
        // MSG_NOSIGNAL turns a host that has gone into an error code instead of a SIGPIPE that
        // would end the process.
        const ssize_t n = ::send(c.fd, c.out.data() + c.outPos, c.out.size() - c.outPos,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c.outPos += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            // The rest stays in the buffer, and serve() asks poll to report when the socket can
            // take more.
            return;
        } else {
            c.close();
            return;
        }
    }
    c.out.clear();
    c.outPos = 0;
}

} // namespace usbsim
