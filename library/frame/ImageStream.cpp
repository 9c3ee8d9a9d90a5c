/*
 * Decides when an image stream is stored compressed, counts its images, and converts between the
 * raw and zlib forms. The count times the image size gives the raw length, which decompressStream
 * needs as expectedBytes because it sizes its output from it. Compression failures throw, while
 * unusable stored data comes back as an empty optional with a reason.
 */
#include "ImageStream.h"

#include <zlib.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vt {

namespace {

// zlib cannot expand a stream by more than about 1032:1; a row that declares more raw
// bytes than that cannot be satisfied by its blob, whatever the blob holds.
constexpr int64_t kMaxInflateRatio = 1032;

} // namespace

bool storesCompressed(int64_t recordedImages, int64_t imageSize)
{
    // Exactly 200000 bytes stay raw: 100 images of 2000 cells are stored as they are, 101 are
    // compressed.
    return recordedImages * imageSize > kCompressAboveBytes;
}

int64_t imagesInStream(int kind, int64_t recordedImages)
{
    switch (kind) {
    case kKindStatic:
        return 1;
    case kKindDynamic:
        return recordedImages + 2;
    case kKindPositional:
    case kKindCoupled:
    case kKindSteps:
        return recordedImages + 1;
    // Kinds without a case, such as kKindPosturo, have no maximum images after the recorded ones.
    default:
        return recordedImages;
    }
}

QByteArray compressStream(const QByteArray &raw, int level)
{
    // bound is the buffer capacity going into compress2 and the length written coming out, hence
    // the resize afterwards.
    uLongf bound = compressBound(static_cast<uLong>(raw.size()));
    QByteArray out(static_cast<qsizetype>(bound), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef *>(out.data()), &bound,
                             reinterpret_cast<const Bytef *>(raw.constData()),
                             static_cast<uLong>(raw.size()), level);
    if (rc != Z_OK)
        throw std::runtime_error("zlib compress2 failed: " + std::to_string(rc));
    out.resize(static_cast<qsizetype>(bound));
    return out;
}

std::optional<QByteArray> decompressStream(const QByteArray &zipped, int64_t expectedBytes,
                                           QString *reason, QString *note)
{
    auto refuse = [&](const QString &why) -> std::optional<QByteArray> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (zipped.isEmpty())
        return refuse(QStringLiteral("empty compressed stream"));
    if (expectedBytes <= 0)
        return refuse(QStringLiteral("no image bytes declared"));
    // Runs before the allocation, so an absurd declared size costs no memory. For 2000000 declared
    // bytes the division gives 1937, and a blob of 1936 bytes is refused.
    if (expectedBytes / kMaxInflateRatio > zipped.size())
        return refuse(QStringLiteral("compressed stream of %1 bytes cannot hold %2 bytes")
                          .arg(zipped.size())
                          .arg(expectedBytes));
    if (static_cast<uint64_t>(expectedBytes) > std::numeric_limits<uLong>::max()
        || static_cast<uint64_t>(zipped.size()) > std::numeric_limits<uLong>::max())
        return refuse(QStringLiteral("stream too large"));

    QByteArray out(static_cast<qsizetype>(expectedBytes), Qt::Uninitialized);
    uLongf outLen = static_cast<uLongf>(expectedBytes);
    uLong inLen = static_cast<uLong>(zipped.size());
    const int rc = uncompress2(reinterpret_cast<Bytef *>(out.data()), &outLen,
                               reinterpret_cast<const Bytef *>(zipped.constData()), &inLen);
    if (rc == Z_BUF_ERROR && outLen == static_cast<uLongf>(expectedBytes)) {
        // More raw bytes than the row declares: the declared images are all there.
        if (note)
            *note = QStringLiteral("compressed stream longer than the declared images");
    } else if (rc != Z_OK) {
        return refuse(QStringLiteral("corrupt compressed stream (zlib %1)").arg(rc));
    }
    // A valid stream may end early; this cuts off the tail that was never written, and the caller
    // has to compare the size with what it expected.
    out.resize(static_cast<qsizetype>(outLen));
    if (out.isEmpty())
        return refuse(QStringLiteral("compressed stream holds no bytes"));
    return out;
}

// Works in place and must run once per buffer: with a threshold of 10, a cell of 200 becomes 14,
// and a second pass would make it 4. A cell equal to the threshold is kept.
void applySquareRootCorrection(uint8_t *cells, int64_t count, uint8_t noiseThreshold)
{
    for (int64_t i = 0; i < count; ++i) {
        if (cells[i] > noiseThreshold)
            cells[i] = static_cast<uint8_t>(std::lround(std::sqrt(double(cells[i]))));
    }
}

} // namespace vt
