// Decompression of a stored image stream over arbitrary bytes: a corrupt, truncated or
// oversized blob must be refused or capped, never read or written out of bounds, and a
// sound stream must give back exactly its images.
//
// Random bytes are almost never a zlib stream (a header whose first two bytes are a
// multiple of 31, an Adler-32 of the inflated bytes at the end), so most inputs are
// wrapped into one. The first byte chooses how the rest is used:
//   mode 0: the rest is the blob as stored, bytes 1-2 the declared raw size;
//   mode 1: the rest is a deflate body; the target adds the zlib header and the checksum
//           of what the body inflates to, and declares that size plus or minus byte 1;
//   mode 2: the rest is raw images; compressed at a level chosen by byte 1, then
//           decompressed with the exact size and with a smaller declared size.
#include "ImageStream.h"

#include <QByteArray>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// Raw image bytes a body may inflate to here; keeps every input fast.
constexpr qsizetype kMaxInflatedBytes = 1 << 20;
// zlib header: deflate with a 32 KiB window, default level, check bits set.
constexpr char kZlibHeader[] = {'\x78', '\x9c'};

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Inflated
{
    QByteArray bytes;
    size_t bodyBytes = 0; // bytes of input up to the end of the deflate body
};

// What a raw deflate body inflates to; nothing when the body is unsound, does not end, or
// would inflate beyond the limit.
std::optional<Inflated> inflateBody(const uint8_t *data, size_t size)
{
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = const_cast<Bytef *>(data);
    z.avail_in = static_cast<uInt>(size);
    // Grown as needed: most bodies inflate to little, and a large buffer per input would
    // cost more than the decompression under test.
    QByteArray out(4096, Qt::Uninitialized);
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = Z_OK;
    for (;;) {
        rc = inflate(&z, Z_NO_FLUSH);
        // Ended, failed, or the input ran out before the end of the body.
        if (rc != Z_OK || z.avail_out > 0 || out.size() >= kMaxInflatedBytes)
            break;
        const qsizetype done = out.size();
        out.resize(std::min(kMaxInflatedBytes, 2 * done));
        z.next_out = reinterpret_cast<Bytef *>(out.data() + done);
        z.avail_out = static_cast<uInt>(out.size() - done);
    }
    const auto produced = static_cast<qsizetype>(z.total_out);
    const auto consumed = static_cast<size_t>(z.total_in);
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    out.resize(produced);
    return Inflated{out, consumed};
}

QByteArray bigEndian32(uLong value)
{
    QByteArray b(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
    return b;
}

// Any blob, any declared size: never more than declared.
void arbitraryBlob(const uint8_t *data, size_t size)
{
    if (size < 3)
        return;
    const int64_t declared = int64_t(data[1]) * 2304 + data[2];
    const QByteArray blob(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    QString reason;
    const auto raw = vt::decompressStream(blob, declared, &reason);
    check(raw ? raw->size() <= declared && !raw->isEmpty() : !reason.isEmpty());
}

// A well-formed zlib stream around the body: the images come back, capped at the
// declared size, and a shorter stream is not refused for it.
void wrappedBody(const uint8_t *data, size_t size)
{
    if (size < 2)
        return;
    const auto delta = static_cast<int8_t>(data[1]);
    const uint8_t *body = data + 2;
    const auto result = inflateBody(body, size - 2);
    if (!result)
        return;
    const QByteArray *inflated = &result->bytes;
    // Bytes after the end of the body would stand where zlib looks for the checksum.
    const size_t bodySize = result->bodyBytes;
    const uLong adler = adler32(adler32(0, nullptr, 0),
                                reinterpret_cast<const Bytef *>(inflated->constData()),
                                static_cast<uInt>(inflated->size()));
    const QByteArray zipped = QByteArray(kZlibHeader, sizeof kZlibHeader)
                              + QByteArray(reinterpret_cast<const char *>(body),
                                           static_cast<qsizetype>(bodySize))
                              + bigEndian32(adler);
    const int64_t declared = std::max<int64_t>(0, inflated->size() + delta);
    QString reason;
    QString note;
    const auto raw = vt::decompressStream(zipped, declared, &reason, &note);
    const int64_t kept = std::min<int64_t>(declared, inflated->size());
    if (kept == 0) {
        check(!raw && !reason.isEmpty());
        return;
    }
    check(raw.has_value());
    check(*raw == inflated->left(kept));
    check(note.isEmpty() == (declared >= inflated->size()));
}

// Raw images compressed by the library decompress to themselves, and to their first
// bytes when the row declares fewer.
void roundTrip(const uint8_t *data, size_t size)
{
    if (size < 3)
        return;
    static constexpr int kLevels[] = {Z_DEFAULT_COMPRESSION, 1, 6, 9};
    const int level = kLevels[data[1] & 3];
    const QByteArray images(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QByteArray zipped = vt::compressStream(images, level);
    const auto whole = vt::decompressStream(zipped, images.size());
    check(whole.has_value() && *whole == images);
    const qsizetype fewer = images.size() / 2;
    if (fewer > 0) {
        QString note;
        const auto part = vt::decompressStream(zipped, fewer, nullptr, &note);
        check(part.has_value() && *part == images.left(fewer) && !note.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    switch (data[0] % 3) {
    case 0:
        arbitraryBlob(data, size);
        break;
    case 1:
        wrappedBody(data, size);
        break;
    default:
        roundTrip(data, size);
        break;
    }
    return 0;
}
