/*
 * Works out the state of a walkway recording from the time passed into each call, with no thread
 * or timer of its own. start() builds a gait model and notes the start time, status() reports
 * progress and ends a finished recording, and counters() renders the images so far into an
 * information block and a data block. readInfo() and readData() then hand those blocks out piece
 * by piece, so they have nothing to give before counters() has run. No lock is taken here, so
 * callers on several threads must serialize their calls.
 */
#include "Stridex.h"

#include <algorithm>

namespace usbsim {

namespace {

constexpr int kRows = pressure::GaitModel::kModuleCells;
// Recording rate when the host never configured one, images per second.
constexpr int kDefaultRateHz = 100;
// A box pushed this many rows beyond the mat (BoxOutside).
constexpr int kOutsideRows = 2;

// Low byte first; bits above the lower 16 are dropped. 300 goes out as 44, 1.
void putU16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(uint8_t *out, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<uint8_t>(v >> (8 * k));
}

// Rounds the size up to whole units: 300 bytes become 512, while 256 stay 256 and an empty block
// stays empty.
void padToUnit(std::vector<uint8_t> &block)
{
    const size_t units = (block.size() + kBlockUnitBytes - 1) / kBlockUnitBytes;
    block.resize(units * kBlockUnitBytes, 0);
}

// Both the position and the length are clamped to the block. With 600 bytes and the position at
// 512, a request for 256 gives the last 88, and the next one gives an empty piece.
std::vector<uint8_t> piece(const std::vector<uint8_t> &block, size_t *read, size_t wanted)
{
    const size_t from = std::min(*read, block.size());
    const size_t n = std::min(wanted, block.size() - from);
    *read = from + n;
    return {block.begin() + static_cast<long>(from), block.begin() + static_cast<long>(from + n)};
}

} // namespace

bool parseWalkScene(const std::string &name, pressure::GaitScene *scene)
{
    static const std::pair<const char *, pressure::GaitScene> kNames[] = {
        {"walk", pressure::GaitScene::Walk},
        {"stop", pressure::GaitScene::StopMidMat},
        {"shuffle", pressure::GaitScene::Shuffle},
        {"one-foot-off", pressure::GaitScene::OneFootOff},
    };
    for (const auto &[text, value] : kNames) {
        if (name == text) {
            *scene = value;
            return true;
        }
    }
    return false;
}

bool parseWalkFault(const std::string &name, WalkFault *fault)
{
    static const std::pair<const char *, WalkFault> kNames[] = {
        {"none", WalkFault::None},
        {"stop-transfer", WalkFault::StopTransfer},
        {"box-outside", WalkFault::BoxOutside},
        {"short-block", WalkFault::ShortBlock},
        {"no-recording", WalkFault::NoRecording},
    };
    for (const auto &[text, value] : kNames) {
        if (name == text) {
            *fault = value;
            return true;
        }
    }
    return false;
}

Stridex::Stridex(WalkwayOptions options)
    : m_options(std::move(options))
    , m_modules(std::clamp(m_options.modules, 1, 4))
{
}

void Stridex::configure(int32_t word1, int32_t word2)
{
    // Byte 1 has just two bits, so byte 2 starts at bit 10. Word 1 = 5680 (5 × 1024 + 2 × 256 +
    // 48) gives c0 = 48, c1 = 2, c2 = 5.
    m_config[0] = static_cast<uint8_t>(word1 & 0xFF);
    m_config[1] = static_cast<uint8_t>((word1 >> 8) & 0x3);
    m_config[2] = static_cast<uint8_t>((word1 >> 10) & 0xFF);
    m_config[3] = static_cast<uint8_t>(word2 & 0xFF);
    m_config[4] = static_cast<uint8_t>((word2 >> 8) & 0xFF);
}

int Stridex::recordingRateHz() const
{
    return m_config[4] > 0 ? m_config[4] : kDefaultRateHz;
}

void Stridex::start(int32_t count, int32_t mode, SimClock::time_point now)
{
    constexpr int32_t kModeWalk = 1;
    constexpr int32_t kModeLive = 2;
    if (mode != kModeWalk && mode != kModeLive) {
        // Stop: what was recorded so far stays; live mode keeps its image of the moment.
        if (m_state == kWalkRecording)
            m_stoppedAt = recorded(now);
        // The image must be picked while the clock still counts from this start. The stopped count
        // of 1 makes recorded() go on reporting one image once the state is idle.
        if (m_state == kWalkLive) {
            m_liveFrame = liveFrame(now);
            m_stoppedAt = 1;
        }
        m_state = kWalkIdle;
        return;
    }
    pressure::GaitOptions gait = m_options.gait;
    gait.modules = m_modules;
    gait.frameRateHz = recordingRateHz();
    gait.imageCount = mode == kModeWalk ? std::max(count, 0) : 0;
    m_walk = std::make_unique<pressure::GaitModel>(gait);
    m_count = std::max(count, 0);
    m_started = now;
    // Clears what an earlier stop left behind; otherwise recorded() would return the old count and
    // buildBlocks() would send the old live image.
    m_stoppedAt = -1;
    m_liveFrame = -1;
    m_state = mode == kModeWalk ? kWalkRecording : kWalkLive;
}

int Stridex::recorded(SimClock::time_point now) const
{
    if (m_state == kWalkLive)
        return 1;
    if (!m_walk || m_options.fault == WalkFault::NoRecording)
        return 0;
    if (m_stoppedAt >= 0)
        return m_stoppedAt;
    if (!m_options.paced)
        return m_count;
    const double elapsedS = std::chrono::duration<double>(now - m_started).count();
    // With 200 images asked for at 100 Hz, 0.5 s gives 50 and anything from 2 s on gives 200.
    return std::min(m_count, static_cast<int>(elapsedS * recordingRateHz()));
}

int Stridex::liveFrame(SimClock::time_point now) const
{
    // The walk played over and over.
    const double elapsedS = std::chrono::duration<double>(now - m_started).count();
    // At least 1, so that the remainder below never divides by zero. At 100 Hz, 3.2 s into a walk
    // of 250 images shows image 320 % 250 = 70.
    const int length = std::max(m_walk->imageCount(), 1);
    return static_cast<int>(elapsedS * recordingRateHz()) % length;
}

std::array<uint8_t, 4> Stridex::status(SimClock::time_point now)
{
    const int count = recorded(now);
    // A recording turns idle here, when the host asks, and the same answer already says idle with
    // the full count. Under NoRecording the count stays 0, so a recording of one or more images
    // keeps reporting as running.
    if (m_state == kWalkRecording && count >= m_count)
        m_state = kWalkIdle;
    std::array<uint8_t, 4> out{};
    out[0] = static_cast<uint8_t>(m_state);
    out[1] = static_cast<uint8_t>(m_state >> 8);
    out[2] = static_cast<uint8_t>(count);
    out[3] = static_cast<uint8_t>(count >> 8);
    return out;
}

std::array<uint8_t, 8> Stridex::counters(SimClock::time_point now)
{
    buildBlocks(recorded(now), now);
    std::array<uint8_t, 8> out{};
    putU32(out.data(), static_cast<uint32_t>(m_infoSize));
    putU32(out.data() + 4, static_cast<uint32_t>(m_dataSize));
    return out;
}

void Stridex::buildBlocks(int images, SimClock::time_point now)
{
    m_info.clear();
    m_data.clear();
    m_infoRead = 0;
    m_dataRead = 0;
    if (!m_walk || images <= 0) {
        m_infoSize = 0;
        m_dataSize = 0;
        return;
    }
    putU16(m_info, static_cast<uint32_t>(images));
    // A live image kept at the stop takes this branch too, although the state is idle by then;
    // images is 1 in both cases.
    if (m_state == kWalkLive || m_liveFrame >= 0) {
        appendImage(m_walk->image(m_state == kWalkLive ? liveFrame(now) : m_liveFrame));
    } else {
        for (int i = 0; i < images; ++i)
            appendImage(m_walk->image(i));
    }
    if (m_options.fault == WalkFault::BoxOutside) {
        // Byte 3 of a record is the last row of its box. With 5 images the record of image 2
        // starts at 2 + 6 × 2 = 14. The record's byte count is left alone, so it no longer fits
        // the box.
        uint8_t *record = m_info.data() + kInfoHeadingBytes + kInfoRecordBytes * (images / 2);
        record[3] = static_cast<uint8_t>(kRows - 1 + kOutsideRows);
    }
    // Taken before padding and before the cut for ShortBlock, so the counters announce the true
    // sizes whatever the blocks then hold.
    m_infoSize = m_info.size();
    m_dataSize = m_data.size();
    padToUnit(m_info);
    if (m_options.fault == WalkFault::ShortBlock)
        m_data.resize(m_data.size() / 2);
    else
        padToUnit(m_data);
}

void Stridex::appendImage(const std::vector<uint8_t> &image)
{
    // The bounding box of the loaded cells; an empty image sends one empty cell.
    const int columns = this->columns();
    // The limits start inside out, so the first loaded cell sets all four, and lastColumn stays -1
    // when no cell is loaded.
    int firstColumn = columns, lastColumn = -1, firstRow = kRows, lastRow = -1;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < columns; ++c)
            if (image[static_cast<size_t>(r * columns + c)] > 0) {
                firstColumn = std::min(firstColumn, c);
                lastColumn = std::max(lastColumn, c);
                firstRow = std::min(firstRow, r);
                lastRow = std::max(lastRow, r);
            }
    if (lastColumn < 0)
        firstColumn = lastColumn = firstRow = lastRow = 0;
    const size_t before = m_data.size();
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            m_data.push_back(image[static_cast<size_t>(r * columns + c)]);
    // The record is the box, then the number of data bytes: columns 3 to 7 and rows 10 to 12 give
    // 3, 7, 10, 12 and 15.
    m_info.push_back(static_cast<uint8_t>(firstColumn));
    m_info.push_back(static_cast<uint8_t>(lastColumn));
    m_info.push_back(static_cast<uint8_t>(firstRow));
    m_info.push_back(static_cast<uint8_t>(lastRow));
    putU16(m_info, static_cast<uint32_t>(m_data.size() - before));
}

std::vector<uint8_t> Stridex::readInfo(size_t wanted)
{
    return piece(m_info, &m_infoRead, wanted);
}

std::vector<uint8_t> Stridex::readData(size_t wanted, bool *reset)
{
    *reset = false;
    // Tested before anything is taken, so the piece that would cross the limit is withheld whole.
    // With a limit of 1000 and pieces of 512, the first is served and the second resets.
    if (m_options.fault == WalkFault::StopTransfer &&
        m_dataRead + wanted > static_cast<size_t>(std::max(m_options.faultAfterBytes, 0L))) {
        *reset = true;
        return {};
    }
    return piece(m_data, &m_dataRead, wanted);
}

} // namespace usbsim
