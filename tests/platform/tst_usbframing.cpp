// The framing readers of the USB pipe devices over captured bytes: whole answers, answers
// split anywhere, and lengths that break the framing.
#include "UsbFraming.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vt::platform;

// Lowest byte first: 2304 is 0x900 and gives 0, 9, 0, 0. Each cast keeps the low eight bits of the
// shifted value, so no mask is needed.
std::vector<uint8_t> le32(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// An answer is an eight-byte header, status then length, followed by the body. The length is
// written as given and is not compared with the body, which lets a case declare 4 bytes and carry
// only 2, or declare 0xffffffff and carry none.
std::vector<uint8_t> ioctlAnswer(int32_t status, uint32_t length, std::vector<uint8_t> body)
{
    std::vector<uint8_t> out = le32(static_cast<uint32_t>(status));
    const auto len = le32(length);
    out.insert(out.end(), len.begin(), len.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Feeds bytes in pieces of chunk bytes while the reader wants more; returns the count taken.
template <typename Reader>
size_t feedInChunks(Reader &reader, const std::vector<uint8_t> &bytes, size_t chunk)
{
    size_t pos = 0;
    while (pos < bytes.size() && reader.wanted() > 0) {
        // Capped by wanted(), so a piece can be shorter than chunk and no more is offered than the
        // reader asks for. The loop condition keeps both other bounds above zero, so n is at least
        // 1.
        const size_t n = std::min({chunk, bytes.size() - pos, reader.wanted()});
        // Advances by what feed() reports, not by n; the loop ends only if feed() takes something
        // of each piece it asked for.
        pos += reader.feed(bytes.data() + pos, n);
    }
    return pos;
}

TEST(UsbFraming, RequestIsLittleEndianCodeSizeAndBlock)
{
    // Twenty bytes are expected: 0x222018 as 18 20 22 00, the size 8, then the three words of the
    // block. The -1 is there for the sign, since it must come out as four 0xff bytes.
    const auto r = encodeIoctlRequest(0x222018, 8, IoctlBlock{4, 16, -1});
    const std::vector<uint8_t> expected{0x18, 0x20, 0x22, 0, 8, 0, 0, 0, 4, 0,
                                        0, 0, 16, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
    EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.end()), expected);
    const auto h = encodeTransferHeader(2304);
    EXPECT_EQ(std::vector<uint8_t>(h.begin(), h.end()), (std::vector<uint8_t>{0, 9, 0, 0}));
}

// One byte stream and where the reader must stand once feeding stops, either because the bytes ran
// out or because it wants no more.
struct AnswerCase
{
    const char *name;
    std::vector<uint8_t> bytes;
    size_t asked;
    IoctlAnswerReader::State state;
    bool succeeded;
    size_t taken; // bytes the reader takes: never any of a following answer
};

TEST(UsbFraming, IoctlAnswersInAnyPieces)
{
    // The declared length is 2, so the answer ends after 8 + 2 = 10 bytes and the eleventh has to
    // be left alone.
    auto trailing = ioctlAnswer(1, 2, {7, 9});
    trailing.push_back(0xAA); // first byte of the next answer
    // taken is the header's 8 bytes plus the body that was accepted: 8 + 3 = 11 for the first
    // case. A length above the room breaks the reader at the header, so 8 are taken although nine
    // body bytes follow. Status 2 is still read to its end, 8 + 1 = 9, but does not count as
    // success.
    const std::vector<AnswerCase> cases{
        {"whole", ioctlAnswer(1, 3, {1, 2, 3}), 3, IoctlAnswerReader::State::Done, true, 11},
        {"shorter than asked", ioctlAnswer(1, 2, {7, 9}), 8, IoctlAnswerReader::State::Done, true,
         10},
        {"stops at its end", trailing, 8, IoctlAnswerReader::State::Done, true, 10},
        {"failed status", ioctlAnswer(0, 0, {}), 8, IoctlAnswerReader::State::Done, false, 8},
        {"odd status", ioctlAnswer(2, 1, {5}), 8, IoctlAnswerReader::State::Done, false, 9},
        {"longer than asked", ioctlAnswer(1, 9, std::vector<uint8_t>(9, 1)), 8,
         IoctlAnswerReader::State::Broken, false, 8},
        {"huge length", ioctlAnswer(1, 0xffffffff, {}), 4096, IoctlAnswerReader::State::Broken,
         false, 8},
        {"header cut", {1, 0, 0, 0, 3}, 8, IoctlAnswerReader::State::Header, false, 5},
        {"body cut", ioctlAnswer(1, 4, {1, 2}), 8, IoctlAnswerReader::State::Body, false, 10},
    };
    for (const AnswerCase &c : cases) {
        // Pieces of 1 split every field, pieces of 3 run across the border between status and
        // length, and 64 is more than any case holds.
        for (size_t chunk : {size_t(1), size_t(3), size_t(64)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(chunk));
            // Guard bytes after the answer's room show any write past it.
            std::vector<uint8_t> room(c.asked + 4, 0xEE);
            // The reader is told of asked bytes only, while the vector is four longer; those four
            // must still hold 0xEE afterwards.
            IoctlAnswerReader reader(room.data(), c.asked);
            EXPECT_EQ(feedInChunks(reader, c.bytes, chunk), c.taken);
            EXPECT_EQ(reader.state(), c.state);
            // Checked beside the state because Done only means that the answer was read to its
            // end: a failed status ends there too.
            EXPECT_EQ(reader.succeeded(), c.succeeded);
            for (size_t i = c.asked; i < room.size(); ++i)
                EXPECT_EQ(room[i], 0xEE);
        }
    }
}

TEST(UsbFraming, IoctlAnswerBodyLandsInTheBuffer)
{
    uint8_t room[8] = {};
    IoctlAnswerReader reader(room, sizeof(room));
    const auto bytes = ioctlAnswer(1, 8, {2, 0, 1, 3, 5, 1, 0, 0});
    // With pieces of at most 5 bytes the eight-byte body cannot arrive at once, so a later piece
    // has to continue where the one before it stopped.
    feedInChunks(reader, bytes, 5);
    ASSERT_TRUE(reader.succeeded());
    EXPECT_EQ(reader.length(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(room, room + 8), (std::vector<uint8_t>{2, 0, 1, 3, 5, 1, 0, 0}));
}

// The declared length, the bytes that really arrive and the caller's room vary independently, so a
// transfer can be cut short or too long for its room.
struct TransferCase
{
    const char *name;
    uint32_t length;
    size_t sent; // body bytes that arrive
    size_t capacity;
    TransferReader::State state;
    bool complete;
};

TEST(UsbFraming, TransfersKeepToTheCallersRoom)
{
    const std::vector<TransferCase> cases{
        {"exact", 16, 16, 16, TransferReader::State::Done, true},
        {"shorter", 9, 9, 16, TransferReader::State::Done, true},
        {"empty", 0, 0, 16, TransferReader::State::Done, true},
        // Consumed whole so that the pipe stays usable, but not handed over.
        {"longer than the room", 40, 40, 16, TransferReader::State::Done, false},
        {"cut", 16, 10, 16, TransferReader::State::Body, false},
        {"largest allowed", 65536, 65536, 65536, TransferReader::State::Done, true},
        {"above the limit", 65537, 0, 65536, TransferReader::State::Broken, false},
    };
    for (const TransferCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = le32(c.length);
        // Body byte i holds i + 1 cut to eight bits, so the last byte of a body equals its length
        // modulo 256: 16 for the exact case, 0 for 65536.
        for (size_t i = 0; i < c.sent; ++i)
            bytes.push_back(static_cast<uint8_t>(i + 1));
        bytes.push_back(0x55); // next transfer
        std::vector<uint8_t> room(c.capacity + 4, 0xEE);
        TransferReader reader(room.data(), c.capacity);
        const size_t taken = feedInChunks(reader, bytes, 7);
        EXPECT_EQ(reader.state(), c.state);
        EXPECT_EQ(reader.complete(), c.complete);
        // Only a finished transfer has a fixed count. In the cut case the extra 0x55 is taken as
        // the eleventh of the 16 body bytes, and above the limit no body is read.
        if (c.state == TransferReader::State::Done) {
            EXPECT_EQ(taken, 4 + c.length);
        }
        for (size_t i = c.capacity; i < room.size(); ++i)
            EXPECT_EQ(room[i], 0xEE);
        // An empty transfer has no last byte, and c.length - 1 would wrap round to the largest
        // unsigned value.
        if (c.complete && c.length > 0) {
            EXPECT_EQ(room[c.length - 1], static_cast<uint8_t>(c.length));
        }
    }
}

} // namespace
