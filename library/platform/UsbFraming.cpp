/*
 * Encodes requests and transfer headers, and decodes answers and transfers that may arrive in
 * pieces of any size. Both readers collect a fixed header, check the length it announces, then
 * count body bytes until that length is reached. Their position is kept between calls to feed(),
 * and wanted() tells the caller how much to fetch next. Once a reader is Done or Broken it takes
 * nothing more, so each answer or transfer needs a new reader.
 */
#include "UsbFraming.h"

#include <algorithm>
#include <cstring>

namespace vt::platform {

namespace {

// Shifting fixes the byte order whatever the host uses: 0x1234 is written as 34 12 00 00.
void putU32(uint8_t *out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
    out[2] = static_cast<uint8_t>(value >> 16);
    out[3] = static_cast<uint8_t>(value >> 24);
}

// Copies what is missing of a fixed header from data; returns the count taken.
template <size_t N>
size_t takeHeader(std::array<uint8_t, N> &header, size_t &got, const uint8_t *data,
                  size_t size)
{
    // got grows by at most N - got, so it never passes N and the unsigned subtraction cannot wrap.
    const size_t n = std::min(size, N - got);
    if (n > 0)
        std::memcpy(header.data() + got, data, n);
    got += n;
    return n;
}

} // namespace

std::array<uint8_t, kIoctlRequestBytes> encodeIoctlRequest(uint32_t requestCode,
                                                           uint32_t answerSize,
                                                           const IoctlBlock &block)
{
    // Five 4-byte fields at offsets 0, 4, 8, 12 and 16 fill the 20 bytes exactly. The signed
    // fields keep their bit pattern, so -1 travels as four FF bytes.
    std::array<uint8_t, kIoctlRequestBytes> out{};
    putU32(out.data(), requestCode);
    putU32(out.data() + 4, answerSize);
    putU32(out.data() + 8, static_cast<uint32_t>(block.command));
    putU32(out.data() + 12, static_cast<uint32_t>(block.argument1));
    putU32(out.data() + 16, static_cast<uint32_t>(block.argument2));
    return out;
}

std::array<uint8_t, kTransferHeaderBytes> encodeTransferHeader(uint32_t size)
{
    std::array<uint8_t, kTransferHeaderBytes> out{};
    putU32(out.data(), size);
    return out;
}

uint32_t readU32(const uint8_t *bytes)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8
           | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

int32_t readI32(const uint8_t *bytes)
{
    return static_cast<int32_t>(readU32(bytes));
}

// --- I/O control answer ---------------------------------------------------------------

IoctlAnswerReader::IoctlAnswerReader(uint8_t *answer, size_t asked)
    : m_answer(answer)
    , m_asked(answer ? asked : 0)
{
}

// With 3 header bytes in, this gives 5. The body size is not included until the header has been
// decoded.
size_t IoctlAnswerReader::wanted() const
{
    switch (m_state) {
    case State::Header: return kIoctlAnswerHeaderBytes - m_headerGot;
    case State::Body: return m_length - m_bodyGot;
    case State::Done:
    case State::Broken: break;
    }
    return 0;
}

// One call can finish the header and go on into the body: 12 bytes holding a header that announces
// 4 take 8, then 4, and end in Done.
size_t IoctlAnswerReader::feed(const uint8_t *data, size_t size)
{
    size_t taken = 0;
    if (m_state == State::Header) {
        taken = takeHeader(m_header, m_headerGot, data, size);
        if (m_headerGot < kIoctlAnswerHeaderBytes)
            return taken;
        m_status = readI32(m_header.data());
        m_length = readU32(m_header.data() + 4);
        // Checked before any body byte is copied. A null answer buffer counts as 0 asked, so any
        // length above 0 stops here and the copy below never sees null.
        if (m_length > m_asked) {
            m_state = State::Broken;
            return taken;
        }
        m_state = m_length == 0 ? State::Done : State::Body;
    }
    if (m_state == State::Body) {
        const size_t n = std::min(size - taken, static_cast<size_t>(m_length) - m_bodyGot);
        // m_length <= m_asked: the copy stays inside the caller's buffer.
        if (n > 0)
            std::memcpy(m_answer + m_bodyGot, data + taken, n);
        m_bodyGot += n;
        taken += n;
        if (m_bodyGot == m_length)
            m_state = State::Done;
    }
    return taken;
}

// --- Pipe transfer --------------------------------------------------------------------

TransferReader::TransferReader(uint8_t *destination, size_t capacity)
    : m_destination(destination)
    , m_capacity(destination ? capacity : 0)
{
}

size_t TransferReader::wanted() const
{
    switch (m_state) {
    case State::Header: return kTransferHeaderBytes - m_headerGot;
    case State::Body: return m_length - m_bodyGot;
    case State::Done:
    case State::Broken: break;
    }
    return 0;
}

// Works like the answer reader, except that a body larger than the buffer is still followed to its
// end.
size_t TransferReader::feed(const uint8_t *data, size_t size)
{
    size_t taken = 0;
    if (m_state == State::Header) {
        taken = takeHeader(m_header, m_headerGot, data, size);
        if (m_headerGot < kTransferHeaderBytes)
            return taken;
        m_length = readU32(m_header.data());
        // The limit is the protocol's, not the caller's capacity: 65536 passes and 65537 breaks
        // the framing.
        if (m_length > kMaxTransferBytes) {
            m_state = State::Broken;
            return taken;
        }
        m_state = m_length == 0 ? State::Done : State::Body;
    }
    if (m_state == State::Body) {
        const size_t n = std::min(size - taken, static_cast<size_t>(m_length) - m_bodyGot);
        // Only the part that fits the capacity is kept; the rest is consumed and dropped.
        if (n > 0 && m_bodyGot < m_capacity) {
            // With room for 6 and a transfer of 10 arriving as 4 then 6 bytes, this keeps 4, then
            // 2, and drops the last 4.
            const size_t keep = std::min(n, m_capacity - m_bodyGot);
            std::memcpy(m_destination + m_bodyGot, data + taken, keep);
        }
        // Counts dropped bytes too; otherwise the end of an oversized transfer would never be
        // reached.
        m_bodyGot += n;
        taken += n;
        if (m_bodyGot == m_length)
            m_state = State::Done;
    }
    return taken;
}

} // namespace vt::platform
