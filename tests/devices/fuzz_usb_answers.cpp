// The framing readers of the USB pipe devices over arbitrary bytes, as a device stream:
// the first byte chooses the answer size asked, the second the transfer room, the third
// the piece size the socket delivers; the rest is read as consecutive I/O control answers
// and, again from the start, as consecutive pipe transfers, until the framing breaks or
// the bytes run out. A reader must never take more than it wants nor write past its room.
#include "UsbFraming.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace vt::platform;

constexpr uint8_t kGuard = 0xEE;
constexpr size_t kGuardBytes = 16;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

template <typename Reader>
size_t feedOne(Reader &reader, const uint8_t *data, size_t size, size_t piece)
{
    size_t pos = 0;
    while (pos < size && reader.wanted() > 0) {
        const size_t wanted = reader.wanted();
        const size_t n = std::min({piece, size - pos, wanted});
        const size_t taken = reader.feed(data + pos, n);
        check(taken <= n);
        pos += taken;
        if (taken == 0)
            break;
    }
    return pos;
}

void checkGuard(const std::vector<uint8_t> &room, size_t from)
{
    for (size_t i = from; i < room.size(); ++i)
        check(room[i] == kGuard);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const size_t asked = (data[0] * 17u) % (kIoctlMaxAnswerBytes + 1);
    const size_t room = (data[1] * 263u) % (kMaxTransferBytes + 1);
    const size_t piece = 1 + data[2] % 64;
    data += 3;
    size -= 3;

    std::vector<uint8_t> answer(asked + kGuardBytes, kGuard);
    for (size_t pos = 0; pos < size;) {
        std::fill(answer.begin(), answer.end(), kGuard);
        IoctlAnswerReader reader(answer.data(), asked);
        pos += feedOne(reader, data + pos, size - pos, piece);
        checkGuard(answer, asked);
        if (reader.state() == IoctlAnswerReader::State::Done)
            check(reader.length() <= asked);
        else
            break;
    }

    std::vector<uint8_t> transfer(room + kGuardBytes, kGuard);
    for (size_t pos = 0; pos < size;) {
        TransferReader reader(transfer.data(), room);
        pos += feedOne(reader, data + pos, size - pos, piece);
        checkGuard(transfer, room);
        if (reader.state() != TransferReader::State::Done)
            break;
        check(reader.length() <= kMaxTransferBytes);
    }
    return 0;
}
