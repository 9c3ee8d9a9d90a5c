/*
 * Drives a walkway over its USB link: set-up reads the voltage table and the memory bytes, small
 * requests pass straight to the link, and a recording is fetched in pieces. setUp() comes before
 * readBlocks() and the voltage setters, because the memory size it stores picks the transfer
 * limits and the setters send from the table it read. The information block arrives on the control
 * pipe and the data block on the data pipe, both through readPiece(). When a block is refused,
 * drain() reads off what the walkway still has to send.
 */
#include "Walkway.h"

#include "UsbFraming.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vt::devices {

namespace {

Q_LOGGING_CATEGORY(lcWalkway, "veltra.walkway")

constexpr uint8_t kLargeMemoryByte = 2;
// Bytes of a piece request: the number of bytes wanted.
constexpr size_t kPieceRequestBytes = 4;

void debugOut(const QString &text)
{
    qCDebug(lcWalkway).noquote() << text;
}

} // namespace

size_t roundedBlockSize(size_t size)
{
    // Adding 255 before the integer division rounds up: 0 stays 0, 1 gives 256, 256 stays 256 and
    // 257 gives 512.
    return (size + kBlockUnitBytes - 1) / kBlockUnitBytes * kBlockUnitBytes;
}

Walkway::Walkway(hvlink::LinkSettings settings)
    : m_link(std::move(settings))
{
}

int32_t Walkway::open()
{
    return m_link.openWalkway();
}

void Walkway::close()
{
    m_link.close();
}

void Walkway::wait(int ms) const
{
    if (ms <= 0)
        return;
    if (m_link.settings().sleep)
        m_link.settings().sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool Walkway::setUp()
{
    if (open() != hvlink::kWalkwayOpen) {
        close();
        return false;
    }
    const int waitMs = m_link.settings().waitMs;
    wait(waitMs);
    // The result is not checked: on failure readVoltages() leaves the default table in place, so
    // the set-up can go on.
    readVoltages();
    wait(waitMs);
    std::array<uint8_t, kWalkwayMemoryBytes> bytes{};
    if (!m_link.readMemory(kWalkwayMemoryAddress, bytes.data(), kWalkwayMemoryBytes)) {
        debugOut(QStringLiteral("walkway memory not read"));
        close();
        return false;
    }
    // Bytes 0, 3, 2, 12 mean 3 modules, large memory and threshold 12; a size byte other than 2
    // means small memory.
    m_memory.modules = bytes[1];
    m_memory.largeMemory = bytes[2] == kLargeMemoryByte;
    m_memory.threshold = bytes[3];
    // A walkway of no module, or of more than it can have, cannot record anything.
    if (m_memory.modules < 1 || m_memory.modules > kWalkwayMaxModules) {
        debugOut(QStringLiteral("walkway of %1 modules").arg(m_memory.modules));
        close();
        return false;
    }
    return true;
}

bool Walkway::readVoltages()
{
    // Read into a local table, so a read that fails halfway cannot leave m_voltages partly
    // overwritten.
    WalkwayVoltages read{};
    const bool answered = m_link.readMemory(kWalkwayVoltageAddress, read.data(), int(read.size()));
    m_voltages = answered ? read : kDefaultWalkwayVoltages;
    return answered;
}

bool Walkway::setChannels(size_t group, bool electrodes)
{
    // Three of the group's four bytes are sent: group 4 covers table bytes 4 to 6. The group is
    // not checked and must be at most 13 to stay inside the table.
    const std::span<const uint8_t> values(m_voltages.data() + group, kVoltageChannels);
    return electrodes ? m_link.setElectrode(values) : m_link.setOffset(values);
}

bool Walkway::setElectrodes(size_t group)
{
    return setChannels(group, true);
}

bool Walkway::setOffsets(size_t group)
{
    return setChannels(group, false);
}

bool Walkway::writeConfiguration(int32_t word1, int32_t word2)
{
    return m_link.writeConfiguration(word1, word2);
}

bool Walkway::start(int32_t count, int32_t mode)
{
    // The walkway takes the mode itself as argument 2.
    return m_link.startAcquisition(count, 0, mode);
}

bool Walkway::stop()
{
    return start(1, kWalkwayStop);
}

bool Walkway::readStatus(WalkwayStatus *status)
{
    std::array<uint8_t, 4> answer{};
    if (!m_link.readStatus(answer))
        return false;
    // Two 16-bit values, low byte first: the answer 1, 0, 44, 1 gives state 1 and 300 images.
    status->state = answer[0] | answer[1] << 8;
    status->images = answer[2] | answer[3] << 8;
    return true;
}

bool Walkway::readCounters(int32_t *infoSize, int32_t *dataSize)
{
    return m_link.readCounters(*infoSize, *dataSize);
}

bool Walkway::firmwareVersion(int32_t *firmware)
{
    int32_t fpga = 0;
    return m_link.versionNumbers(&fpga, firmware);
}

bool Walkway::versionNumbers(int32_t *fpga, int32_t *firmware)
{
    return m_link.versionNumbers(fpga, firmware);
}

bool Walkway::stillAnswers()
{
    return m_link.isOpen() && m_link.stillAnswers();
}

int64_t Walkway::readPiece(platform::UsbPipeDevice &pipe, uint8_t *buffer, size_t wanted)
{
    // The length goes out low byte first: 8192 (0x2000) is sent as 0, 32, 0, 0.
    std::array<uint8_t, kPieceRequestBytes> request{};
    for (size_t k = 0; k < kPieceRequestBytes; ++k)
        request[k] = static_cast<uint8_t>(wanted >> (8 * k));
    if (!pipe.writeTransfer(request.data(), request.size()))
        return -1;
    return pipe.readTransfer(buffer, wanted, pieceTimeoutMs);
}

void Walkway::drain(platform::UsbPipeDevice &pipe, size_t pieces, size_t pieceBytes)
{
    std::vector<uint8_t> scratch(pieceBytes);
    // A short or empty answer still counts as a piece; only a negative result ends the loop early.
    for (size_t k = 0; k < pieces; ++k)
        if (readPiece(pipe, scratch.data(), pieceBytes) < 0)
            return; // nothing more will come
}

BlockRead Walkway::readBlocks(size_t infoSize, size_t dataSize, std::vector<uint8_t> &info,
                              std::vector<uint8_t> &data, std::vector<std::string> &diagnostics)
{
    platform::UsbPipeDevice &control = m_link.controlPipe();
    platform::UsbPipeDevice &pipe = m_link.dataPipe();
    // The limits apply to the rounded size: with small memory 24576 bytes pass, while 24577 round
    // up to 24832 and exceed 24752.
    const size_t infoLimit = m_memory.largeMemory ? kLargeInfoLimit : kSmallInfoLimit;
    const size_t dataLimit = m_memory.largeMemory ? kLargeDataLimit : kSmallDataLimit;

    // 1-3. The information block, drained with the data block when it is too large.
    const size_t infoRounded = roundedBlockSize(infoSize);
    if (infoRounded > infoLimit) {
        diagnostics.push_back("strdx_Read_Data : buffer info trop petit " +
                              std::to_string(infoSize));
        // The extra piece covers the remainder of the division: 50000 bytes take 50000 / 16384 + 1
        // = 4 pieces.
        drain(control, infoSize / kInfoPieceBytes + 1, kInfoPieceBytes);
        drain(pipe, dataSize / kDataPieceBytes + 1, kDataPieceBytes);
        return BlockRead::InfoTooLarge;
    }
    info.assign(infoRounded, 0);
    size_t offset = 0;
    int empty = 0;
    int64_t last = 0;
    while (offset < infoRounded) {
        // A block of 20000 bytes rounds to 20224 and is asked for as 16384, then 3840. A short
        // answer only moves offset, and the next request asks for the rest.
        last = readPiece(control, info.data() + offset,
                         std::min(kInfoPieceBytes, infoRounded - offset));
        if (last > 0) {
            offset += static_cast<size_t>(last);
            continue;
        }
        // Zero and negative results both count, and a successful piece does not reset the count;
        // the tenth ends the read.
        if (++empty >= kMaxEmptyInfoReads) {
            diagnostics.push_back("strdx_Read_Data error:Read Info. iRecept " +
                                  std::to_string(last) + ". index " + std::to_string(offset));
            drain(pipe, 1, kDataPieceBytes);
            return BlockRead::InfoFailed;
        }
    }
    // Cuts off the rounding. After a failed read this is not reached, and info keeps its rounded
    // size.
    info.resize(infoSize);

    // 4-5. The data block.
    const size_t dataRounded = roundedBlockSize(dataSize);
    if (dataRounded > dataLimit) {
        diagnostics.emplace_back("strdx_Read_Data : buffer trop petit");
        drain(pipe, dataSize / kDataPieceBytes + 1, kDataPieceBytes);
        return BlockRead::DataTooLarge;
    }
    data.assign(dataRounded, 0);
    offset = 0;
    empty = 0;
    while (offset < dataRounded) {
        last =
            readPiece(pipe, data.data() + offset, std::min(kDataPieceBytes, dataRounded - offset));
        if (last > 0) {
            offset += static_cast<size_t>(last);
            continue;
        }
        // The limit is 9 but the test is greater-than, so this loop also gives up on the tenth
        // empty read.
        if (++empty > kMaxEmptyDataReads) {
            diagnostics.emplace_back("strdx_Read_Data : error read block data");
            return BlockRead::DataFailed;
        }
    }
    data.resize(dataSize);
    constexpr size_t kInfoWorthTelling = 50;
    if (infoSize > kInfoWorthTelling)
        diagnostics.push_back("Strdx_Read_Data : Info " + std::to_string(infoSize) + " Data " +
                              std::to_string(dataSize));
    return BlockRead::Done;
}

} // namespace vt::devices
