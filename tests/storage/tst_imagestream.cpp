// The image stream rules: which rows are compressed, how many images a kind stores, and
// decompression that never trusts the blob.
#include "ImageStream.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// Feeds computed, damaged and cut buffers to the stream functions and compares the results with
// values worked out by hand. pattern() makes repeatable bytes that are regular enough to compress
// well but shift every 48 bytes, so a lost or moved part shows. The decompressor takes the
// expected size as a separate argument: a bad stream gives no value and a reason, while one that
// is too long gives the first part and a note.
QByteArray pattern(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    // Neighbours differ by 7, and by 8 where a new group of 48 starts: byte 47 is 329 - 256 = 73,
    // byte 48 is 337 - 256 = 81.
    for (qsizetype i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 7 + i / 48) % 256);
    return b;
}

TEST(ImageStream, CompressedOnlyAboveTwoHundredThousandRecordedBytes)
{
    struct Case { int64_t n, size; bool compressed; };
    // The limit applies to the product and is exclusive: 489 x 409 is 200001 and is compressed,
    // exactly 200000 is not.
    for (const Case &c : {Case{100, 2000, false}, Case{489, 409, true}, Case{1, 200000, false},
                          Case{1, 200001, true}, Case{0, 48 * 48, false}}) {
        EXPECT_EQ(vt::storesCompressed(c.n, c.size), c.compressed) << c.n << " x " << c.size;
    }
}

TEST(ImageStream, ImagesPerKind)
{
    EXPECT_EQ(vt::imagesInStream(vt::kKindStatic, 1), 1);
    // For the same 40, the dynamic kind stores two images more and the three kinds below one more.
    EXPECT_EQ(vt::imagesInStream(vt::kKindDynamic, 40), 42);
    EXPECT_EQ(vt::imagesInStream(vt::kKindPositional, 40), 41);
    EXPECT_EQ(vt::imagesInStream(vt::kKindCoupled, 40), 41);
    EXPECT_EQ(vt::imagesInStream(vt::kKindSteps, 40), 41);
}

TEST(ImageStream, RoundTripIsAZlibStreamAtEveryLevel)
{
    const QByteArray raw = pattern(48 * 48 * 20);
    // -1 is zlib's own default level, 1 the fastest and 9 the smallest result.
    for (int level : {-1, 1, 9}) {
        const QByteArray z = vt::compressStream(raw, level);
        ASSERT_GE(z.size(), 2);
        // RFC 1950 header: deflate method, a check value that makes the first two bytes a
        // multiple of 31.
        EXPECT_EQ(static_cast<uint8_t>(z[0]) & 0x0f, 8);
        // For example, the usual header bytes 78 9C read as 0x789C = 30876, which is 31 * 996.
        EXPECT_EQ(((static_cast<uint8_t>(z[0]) << 8) | static_cast<uint8_t>(z[1])) % 31, 0);
        const auto back = vt::decompressStream(z, raw.size());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, raw);
    }
}

TEST(ImageStream, BrokenStreamsAreRefusedWithAReason)
{
    const QByteArray raw = pattern(100000);
    const QByteArray z = vt::compressStream(raw);
    QByteArray flipped = z;
    // XOR with a value other than zero is sure to change the byte. It sits in the middle, so the
    // header is still good and the error appears only while inflating.
    flipped[z.size() / 2] = static_cast<char>(flipped[z.size() / 2] ^ 0x55);
    QByteArray badHeader = z;
    // The low four bits are now 0 instead of 8, so the header no longer names the deflate method.
    badHeader[0] = 0;

    struct Case { const char *name; QByteArray blob; int64_t expected; };
    const Case cases[] = {
        {"empty", QByteArray(), raw.size()},
        {"truncated", z.left(z.size() / 2), raw.size()},
        {"corrupt body", flipped, raw.size()},
        {"not zlib", badHeader, raw.size()},
        {"raw bytes", raw.left(5000), raw.size()},
        {"nothing declared", z, 0},
        // 100 bytes can never inflate to a gigabyte: refused before any allocation.
        {"impossible ratio", z.left(100), int64_t(1) << 30},
    };
    for (const Case &c : cases) {
        // A new string for each case, so a reason left by the previous one cannot satisfy the
        // check.
        QString reason;
        EXPECT_FALSE(vt::decompressStream(c.blob, c.expected, &reason).has_value()) << c.name;
        EXPECT_FALSE(reason.isEmpty()) << c.name;
    }
}

TEST(ImageStream, OutputIsCappedAtTheDeclaredSize)
{
    const QByteArray raw = pattern(10000);
    const QByteArray z = vt::compressStream(raw);

    QString note;
    // Too much data is not an error: the first 4000 of 10000 bytes are returned, and only the note
    // tells that the rest was dropped.
    const auto capped = vt::decompressStream(z, 4000, nullptr, &note);
    ASSERT_TRUE(capped.has_value());
    EXPECT_EQ(*capped, raw.left(4000));
    EXPECT_FALSE(note.isEmpty());

    // A shorter stream comes back short; the caller compares with what it needs.
    const auto shorter = vt::decompressStream(z, 20000);
    ASSERT_TRUE(shorter.has_value());
    EXPECT_EQ(shorter->size(), raw.size());
}

TEST(ImageStream, SquareRootCorrectionSparesNoise)
{
    uint8_t cells[] = {0, 3, 4, 5, 16, 17, 255};
    // Values up to the limit of 4 stay, larger ones become their rounded square root: 4 stays 4, 5
    // becomes 2 (2.24), 17 becomes 4 (4.12) and 255 becomes 16 (15.97).
    vt::applySquareRootCorrection(cells, 7, 4);
    const uint8_t expected[] = {0, 3, 4, 2, 4, 4, 16};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cells[i], expected[i]) << i;
}

} // namespace
