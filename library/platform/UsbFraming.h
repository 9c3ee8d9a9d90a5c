// Framing of the USB pipe devices (docs/usb-pipes.md), without any I/O.
//
// Device I/O control, on a device's `ioctl` socket (integers little-endian):
//   request, 20 bytes in one write: request code (u32), answer size the caller expects
//     (u32, at most 4096, 0 for write requests), then the request block: command,
//     argument 1, argument 2 (three i32).
//   answer: status (i32, 1 done, anything else failed), answer length n (u32, at most the
//     size asked), then n bytes.
// Pipe transfer, on `PIPE0` / `PIPE1`, both directions: a length n (u32, at most 65536),
//   then n bytes.
//
// The readers below take the bytes of one answer or one transfer as they arrive and say
// how many more they may be given (wanted()), so that a socket reader never takes a byte
// of the next answer, and never writes past the caller's buffer, whatever the device sends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vt::platform {

inline constexpr size_t kIoctlRequestBytes = 20;
inline constexpr size_t kIoctlAnswerHeaderBytes = 8;
inline constexpr size_t kIoctlMaxAnswerBytes = 4096;
inline constexpr size_t kTransferHeaderBytes = 4;
inline constexpr size_t kMaxTransferBytes = 65536;
// Status of an I/O control answer for a request that was done.
inline constexpr int32_t kIoctlDone = 1;

// The request block of an I/O control request.
struct IoctlBlock
{
    int32_t command = 0;
    int32_t argument1 = 0;
    int32_t argument2 = 0;
};

// The 20 bytes of one I/O control request.
std::array<uint8_t, kIoctlRequestBytes> encodeIoctlRequest(uint32_t requestCode,
                                                           uint32_t answerSize,
                                                           const IoctlBlock &block);

// The 4-byte header of a pipe transfer of size bytes.
std::array<uint8_t, kTransferHeaderBytes> encodeTransferHeader(uint32_t size);

// Reads little-endian integers from 4 bytes.
uint32_t readU32(const uint8_t *bytes);
int32_t readI32(const uint8_t *bytes);

// One I/O control answer, fed as its bytes arrive.
class IoctlAnswerReader
{
public:
    enum class State {
        Header, // the 8-byte header is not complete
        Body,   // the header is read, answer bytes are missing
        Done,   // the whole answer arrived
        Broken, // the announced length is above the size asked: the framing is lost
    };

    // answer receives at most asked bytes (asked at most kIoctlMaxAnswerBytes); it may be
    // null when asked is 0.
    IoctlAnswerReader(uint8_t *answer, size_t asked);

    // Takes at most wanted() bytes from data; returns the count taken.
    size_t feed(const uint8_t *data, size_t size);
    // Bytes still needed to end the answer; 0 once Done or Broken.
    size_t wanted() const;

    State state() const { return m_state; }
    // The status and length from the header (valid from Body on).
    int32_t status() const { return m_status; }
    uint32_t length() const { return m_length; }
    // Done with status 1.
    bool succeeded() const { return m_state == State::Done && m_status == kIoctlDone; }

private:
    uint8_t *m_answer;
    size_t m_asked;
    std::array<uint8_t, kIoctlAnswerHeaderBytes> m_header{};
    size_t m_headerGot = 0;
    size_t m_bodyGot = 0;
    int32_t m_status = 0;
    uint32_t m_length = 0;
    State m_state = State::Header;
};

// One pipe transfer, fed as its bytes arrive. Bytes beyond the caller's capacity are
// consumed and dropped, so a transfer of an unexpected length leaves the pipe usable.
class TransferReader
{
public:
    enum class State {
        Header, // the 4-byte length is not complete
        Body,   // bytes of the transfer are missing
        Done,   // the whole transfer arrived
        Broken, // the announced length is above kMaxTransferBytes: the framing is lost
    };

    // destination receives at most capacity bytes; it may be null when capacity is 0.
    TransferReader(uint8_t *destination, size_t capacity);

    size_t feed(const uint8_t *data, size_t size);
    size_t wanted() const;

    State state() const { return m_state; }
    // The announced length (valid from Body on).
    uint32_t length() const { return m_length; }
    // Done and the transfer fitted the capacity: destination holds length() bytes.
    bool complete() const { return m_state == State::Done && m_length <= m_capacity; }

private:
    uint8_t *m_destination;
    size_t m_capacity;
    std::array<uint8_t, kTransferHeaderBytes> m_header{};
    size_t m_headerGot = 0;
    size_t m_bodyGot = 0;
    uint32_t m_length = 0;
    State m_state = State::Header;
};

} // namespace vt::platform
