/*
 * Imitates a three-sensor force plate on a pseudo-terminal, so a client can open its path like a
 * serial port. start() opens the line and runs serve() on one worker thread, which collects
 * commands up to a CR, answers them in handleCommand() and sends due frames from streamDue().
 * Frames come from a motion source whose position and load are turned back into raw sensor
 * readings. A selectable fault spoils replies or frames on purpose. The lists of commands and sent
 * frames are shared with callers under m_mutex.
 */
#include "ForcePlateSim.h"

#include "Source.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <termios.h>
#include <unistd.h>

namespace fpsim {

namespace {

const std::string kAck = "OK          \r"; // 13-byte acknowledgement frame

// The steady clock is used because frame and reset times must not jump when the system time is
// changed.
int64_t nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Pads with zeros to a fixed width, as in hex(10, 4) = "000A". The substr() keeps the field width
// even for a value that needs more digits, so the fields after it do not shift.
std::string hex(unsigned value, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return std::string(buf).substr(0, static_cast<size_t>(digits));
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

} // namespace

// Matching is exact and case-sensitive. An unknown name returns false and leaves *fault as it was.
bool parseFault(const std::string &name, Fault *fault)
{
    static const std::pair<const char *, Fault> kNames[] = {
        {"none", Fault::None},         {"silence", Fault::Silence},
        {"badcom", Fault::BadCom},     {"garbage", Fault::Garbage},
        {"drop", Fault::DropFrames},   {"torn", Fault::TornFrames},
        {"loaded", Fault::LoadedAtZero}, {"endless", Fault::EndlessReply},
        {"disconnect", Fault::Disconnect},
    };
    for (const auto &[text, value] : kNames) {
        if (name == text) {
            *fault = value;
            return true;
        }
    }
    return false;
}

ForcePlateSim::ForcePlateSim(Options options)
    : m_options(std::move(options)), m_fault(m_options.fault),
      m_statusReplyBytes(m_options.statusReplyBytes), m_noise(m_options.seed)
{
    // A source given in the options wins, then a replay file. If the replay cannot be loaded, the
    // sway model below takes over without an error, so m_source is never null afterwards.
    m_source = m_options.source;
    if (!m_source && !m_options.replayFile.empty()) {
        auto replay = std::make_unique<Replay>();
        if (replay->load(m_options.replayFile, m_options.footCentreMm[0],
                         m_options.footCentreMm[1]))
            m_source = std::move(replay);
    }
    if (!m_source)
        m_source = std::make_unique<SwayModel>(m_options.bodyMassKg, m_options.footCentreMm[0],
                                               m_options.footCentreMm[1],
                                               m_options.eyesClosed, m_options.seed);
}

ForcePlateSim::~ForcePlateSim()
{
    stop();
}

// Call stop() before starting again: assigning to a std::thread that is still joinable ends the
// program.
bool ForcePlateSim::start(std::string *error)
{
    auto fail = [&](const char *what) {
        // errno is read before stop(), whose close() calls could overwrite it. stop() also
        // releases whatever was opened before the failure.
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        stop();
        return false;
    };
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return fail("posix_openpt");
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return fail("grantpt/unlockpt");
    const char *name = ::ptsname(m_master);
    if (!name)
        return fail("ptsname");
    m_path = name;
    // Holding the slave side open keeps the line up while no client has it open, and lets
    // the line start in raw mode (no echo, no end-of-line translation).
    m_slaveKeep = ::open(m_path.c_str(), O_RDWR | O_NOCTTY);
    if (m_slaveKeep < 0)
        return fail("open slave");
    termios tio{};
    ::tcgetattr(m_slaveKeep, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slaveKeep, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Set before the thread starts, or serve() could find it false and leave at once.
    m_running = true;
    m_thread = std::thread([this] { serve(); });
    return true;
}

// The worker is joined before the descriptors are closed, since it reads and writes them until its
// last pass. The -1 values make a second call harmless, such as the one from the destructor.
void ForcePlateSim::stop()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    m_master = -1;
    m_slaveKeep = -1;
}

// Points one COM port at the pseudo-terminal in an ini file and keeps all other lines. It needs
// the path set by start(). A missing file reads as empty and is created with just the section and
// the entry.
bool ForcePlateSim::writePortsEntry(const std::string &iniPath, int port) const
{
    std::string text;
    {
        std::ifstream in(iniPath, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // One CR LF anywhere makes the whole file come out with CR LF.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    const std::string key = "com" + std::to_string(port);
    const std::string entry = "COM" + std::to_string(port) + "=" + m_path;
    // Index of the [Ports] header while the scan is inside that section, -1 elsewhere.
    int section = -1;
    bool done = false;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        const std::string t = lower(trim(lines[i]));
        if (!t.empty() && t.front() == '[') {
            // The next header was reached without finding the key, so the entry goes directly
            // under the [Ports] line. The insertion shifts the lines, but done ends the loop
            // before another is read.
            if (section >= 0) {
                lines.insert(lines.begin() + static_cast<long>(section) + 1, entry);
                done = true;
            }
            section = t == "[ports]" ? static_cast<int>(i) : -1;
            continue;
        }
        const auto eq = t.find('=');
        // Case and blanks around the name are ignored: for port 3, "com3 = x" is replaced by
        // "COM3=" and the path. Only this section is searched, so the same key elsewhere is left
        // alone.
        if (section >= 0 && eq != std::string::npos && trim(t.substr(0, eq)) == key) {
            lines[i] = entry;
            done = true;
        }
    }
    // [Ports] was the last section, so no later header triggered the insertion above.
    if (!done && section >= 0) {
        lines.insert(lines.begin() + static_cast<long>(section) + 1, entry);
        done = true;
    }
    if (!done) {
        lines.push_back("[Ports]");
        lines.push_back(entry);
    }
    std::ofstream out(iniPath, std::ios::binary | std::ios::trunc);
    for (const auto &line : lines)
        out << line << eol;
    return static_cast<bool>(out);
}

void ForcePlateSim::inject(const std::string &bytes)
{
    // Going through reply() means injected bytes are scrambled too under the Garbage fault, and
    // dropped when the line is closed.
    reply(bytes);
}

std::vector<std::string> ForcePlateSim::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

std::vector<Frame> ForcePlateSim::sentFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

Frame ForcePlateSim::readingsFor(double xMm, double yMm, double loadN) const
{
    // Inverse of: X = (LD - LG) / W * 200, Y = LC / W * 346.41 - 115.47, W = LG + LD + LC.
    constexpr double kHalfSideMm = 200.0;
    constexpr double kHeightMm = 346.41015625;
    // Example with x = 50, y = 0 and 600 N: lc is 200, rear 400 and diff 150, giving loads of 125,
    // 275 and 200. Put back into the formula above, (275 - 125) / 600 * 200 is 50 again.
    const double lc = (yMm + kHeightMm / 3.0) / kHeightMm * loadN;
    const double rear = loadN - lc;
    const double diff = xMm / kHalfSideMm * loadN;
    const double loads[3] = {(rear - diff) / 2.0, (rear + diff) / 2.0, lc};
    Frame f{};
    for (size_t k = 0; k < 3; ++k) {
        const double raw = m_options.zeroReading[k] + loads[k] * m_options.rawPerNewton[k];
        // Clamped before the cast, because a negative or too large reading would wrap round to a
        // plausible but wrong value.
        f[k] = static_cast<uint16_t>(std::clamp(std::lround(raw), 0L, 65535L));
    }
    return f;
}

// Builds 24 digits: six for each of the three sensor factors, in steps of 0.002, then six for the
// date. A factor of 2.0 becomes 1000, written "0003E8".
std::string ForcePlateSim::memoryDigits() const
{
    std::string digits;
    for (double k : m_options.rawPerNewton)
        digits += hex(static_cast<unsigned>(std::lround(k / 0.002)), 6);
    // Padding and cutting to exactly six keeps the total at 24, which the addressed reads in
    // handleCommand() rely on.
    digits += (m_options.calibrationDate + "000000").substr(0, 6);
    return digits;
}

void ForcePlateSim::reply(const std::string &bytes)
{
    if (m_master < 0 || bytes.empty())
        return;
    std::string out = bytes;
    if (m_fault == Fault::Garbage) {
        // A linear congruential generator, so the same seed gives the same noise. The byte is
        // taken from bit 16 upwards because the low bits of such a generator repeat quickly. The
        // closing CR is scrambled as well.
        for (auto &c : out)
            c = static_cast<char>((m_noise = m_noise * 1103515245u + 12345u) >> 16);
    }
    // A full line drops bytes, as a UART overrun would; the simulator never blocks.
    [[maybe_unused]] const ssize_t n = ::write(m_master, out.data(), out.size());
}

void ForcePlateSim::handleCommand(const std::string &command)
{
    {
        // Recorded before any fault is applied, so commands() also lists those that get no answer.
        std::lock_guard lock(m_mutex);
        m_commands.push_back(command);
    }
    // One copy is used for the whole command, so a fault changed meanwhile cannot mix two
    // behaviours in one answer.
    const Fault fault = m_fault;
    if (fault == Fault::Silence)
        return;
    if (fault == Fault::BadCom) {
        reply("BADCOM\r");
        return;
    }
    const bool serial = m_options.linkType == 1;
    if (command == "ST") {
        std::string s = (m_options.firmware + "    ").substr(0, 4) + " SN000042"
                        + (m_options.identification + "           ").substr(0, 11) + " ST="
                        + "7FF" + "   ";
        // The text is 34 characters, 35 with its CR. A wanted length of 40 adds five blanks before
        // the CR; a length of 20 cuts the reply short, so no CR is sent at all.
        const size_t wanted = static_cast<size_t>(std::max(1, m_statusReplyBytes.load()));
        if (wanted > s.size() + 1)
            s += std::string(wanted - s.size() - 1, ' ');
        s += '\r';
        reply(s.substr(0, wanted));
    } else if (command == "TE") {
        reply("22\r");
    } else if (command == "RE") {
        m_rate = 0;
        reply("BUSY\r");
        // The final "OK" is left to serve(), which sends it when this time is reached; waiting
        // here would block the whole line.
        m_resetOkDueUs = nowUs() + int64_t{m_options.resetBusyMs} * 1000;
    } else if (serial && command.size() == 5 && command.rfind("LE00", 0) == 0) {
        const std::string digits = memoryDigits();
        const char d = command[4];
        // The last character is a hexadecimal address from 0 to B, each naming two of the 24
        // digits. "LE00A" gives address 10 and so the digits at positions 20 and 21.
        const int address = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                            : (d >= 'A' && d <= 'B') ? d - 'A' + 10 : -1;
        if (address < 0)
            reply("BADCOM\r");
        else
            reply(kAck + digits.substr(static_cast<size_t>(address) * 2, 2) + "\r");
    } else if (!serial && command == "LE000012") {
        reply(memoryDigits() + "\r");
    } else if (command == "AU") {
        Frame f{static_cast<uint16_t>(m_options.zeroReading[0]),
                static_cast<uint16_t>(m_options.zeroReading[1]),
                static_cast<uint16_t>(m_options.zeroReading[2])};
        // Answers as if someone already stood at the centre: 75 kg gives 735.75 N, a third of it
        // on each sensor.
        if (fault == Fault::LoadedAtZero)
            f = readingsFor(0.0, 0.0, m_options.bodyMassKg * 9.81);
        reply(hex(f[0], 4) + hex(f[1], 4) + hex(f[2], 4) + "\r");
    } else if (command == "HA") {
        // Frames are written by this same thread, so none can follow the acknowledgement until a
        // new recording starts.
        m_rate = 0;
        reply(kAck);
    } else if (command == "AC05" || command == "AC0A" || command == "AC14"
               || command == "AC28") {
        // The two characters after "AC" are the rate in hexadecimal, so "AC14" means 20 frames per
        // second.
        const int rate = command == "AC05" ? 5 : command == "AC0A" ? 10
                         : command == "AC14" ? 20 : 40;
        if (serial && rate == 5) {
            reply("BADCOM\r");
            return;
        }
        m_source->restart(rate);
        m_framesThisRecording = 0;
        // The first frame is due one full period after the command, 25000 microseconds at 40 per
        // second. There is no acknowledgement; the frames themselves are the answer.
        m_nextFrameUs = nowUs() + 1000000 / rate;
        m_rate = rate;
    } else {
        reply("BADCOM\r");
        return;
    }
    if (fault == Fault::EndlessReply)
        m_endless = true;
}

void ForcePlateSim::streamDue()
{
    const int rate = m_rate;
    if (rate <= 0 || m_fault == Fault::Silence || m_fault == Fault::BadCom)
        return;
    // Sends every frame that has fallen due, so a late pass catches up. The due time advances by
    // whole periods instead of restarting from now, which keeps delays from adding up.
    while (m_rate > 0 && m_master >= 0 && nowUs() >= m_nextFrameUs) {
        m_nextFrameUs += 1000000 / rate;
        // The source and the index advance even when the frame is then lost, so a dropped frame
        // leaves a real gap in the movement.
        const CopPoint p = m_source->next();
        const Frame f = readingsFor(p.xMm, p.yMm, p.loadN);
        const int index = m_framesThisRecording++;
        const Fault fault = m_fault;
        // With faultAfterFrames at 10, indexes 0 to 9 go out and the line closes in place of the
        // eleventh. The descriptors become -1 so that reply(), serve() and stop() leave them
        // alone.
        if (fault == Fault::Disconnect && index == m_options.faultAfterFrames) {
            ::close(m_master);
            ::close(m_slaveKeep);
            m_master = -1;
            m_slaveKeep = -1;
            return;
        }
        // Drops every fifth frame: indexes 4, 9, 14 and so on.
        if (fault == Fault::DropFrames && index % 5 == 4)
            continue;
        const std::string frame = hex(f[0], 4) + hex(f[1], 4) + hex(f[2], 4) + "\r";
        if (fault == Fault::TornFrames && index % 5 == 4) {
            // Seven of 13 bytes: the first reading and three digits of the second, without a CR,
            // so the next frame runs straight on from it.
            [[maybe_unused]] const ssize_t n = ::write(m_master, frame.data(), 7);
            continue;
        }
        if (fault == Fault::Garbage && index % 5 == 4)
            reply("#####");
        [[maybe_unused]] const ssize_t n = ::write(m_master, frame.data(), frame.size());
        std::lock_guard lock(m_mutex);
        // Dropped and torn frames never get here, so sentFrames() holds only those passed to
        // write() whole.
        m_sent.push_back(f);
    }
}

void ForcePlateSim::serve()
{
    int64_t nextJunkUs = 0;
    while (m_running) {
        // After the Disconnect fault the thread only idles here until stop() ends it.
        if (m_master < 0) {
            ::usleep(5000);
            continue;
        }
        // The 2 ms limit wakes the loop even without input, which bounds how late a frame or the
        // reset answer can be. Incoming bytes wake it sooner.
        pollfd p{m_master, POLLIN, 0};
        ::poll(&p, 1, 2);
        if (p.revents & POLLIN) {
            char buf[256];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i) {
                const char c = buf[i];
                // m_input outlives each read, so a command split over two reads is still joined.
                // Characters beyond 64 are discarded until the next CR, which keeps a client that
                // never ends its command from growing the buffer.
                if (c == '\r') {
                    handleCommand(m_input);
                    m_input.clear();
                } else if (c != '\0' && c != '\n' && m_input.size() < 64) {
                    m_input += c;
                }
            }
        }
        const int64_t now = nowUs();
        // -1 means no reset is waiting; it is restored before the reply so each reset gets one
        // "OK".
        if (m_resetOkDueUs >= 0 && now >= m_resetOkDueUs) {
            m_resetOkDueUs = -1;
            reply("OK\r");
        }
        if (m_endless && now >= nextJunkUs) {
            nextJunkUs = now + 10000;
            // Forty bytes every 10 ms without a CR, so a client that waits for the end of a reply
            // keeps receiving and never finds it.
            reply(std::string(40, 'Z'));
        }
        streamDue();
    }
}

} // namespace fpsim
