// Exchange replies over arbitrary bytes: the input is cut into chunks as the port would
// deliver them (first byte: chunk size), gathered in the reply buffer, then every reply
// check runs on the result.
#include "ForcePlateCodec.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vt::devices;
    if (size < 1)
        return 0;
    const size_t chunk = 1 + data[0] % 81;
    ReplyBuffer reply;
    for (size_t pos = 1; pos < size; pos += chunk) {
        const size_t n = std::min(chunk, size - pos);
        const std::vector<uint8_t> piece(data + pos, data + pos + n);
        reply.append(piece.data(), piece.size());
    }
    const std::vector<uint8_t> bytes(reply.data(), reply.data() + reply.size());
    StatusInfo status;
    parseStatusReply(bytes.data(), bytes.size(), status);
    char digits[2];
    parseMemoryByteReply(bytes.data(), bytes.size(), digits);
    CalibrationMemory memory;
    parseCalibrationMemory(bytes.data(), bytes.size(), memory);
    SensorValues offsets{};
    parseZeroLoadReply(bytes.data(), bytes.size(), offsets);
    reply.contains("BADCOM");
    return 0;
}
