// The image stream of a stored acquisition and its compression. Pure computation: no I/O.
//
// Raw layout: images one after the other, each imageSize bytes (one unsigned byte per
// cell, the plate's rows one after the other, first row first); after the N recorded
// images come the maximum images (cell by cell the largest value over a set of images):
//   kind 0 (static)           1 image
//   kind 1 (dynamic)          N recorded (N/2 left foot, N/2 right foot), max of each half
//   kind 2, 4 (positional,    N recorded, their maximum
//              coupled)
//   kind 5 (steps, walkway)   N recorded, one maximum
// The stored form is zlib (RFC 1950) when N × imageSize exceeds 200000 bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace vt {

// Acquisition kinds (TypeAcq).
enum AcquisitionKind : int16_t {
    kKindStatic = 0,
    kKindDynamic = 1,
    kKindPositional = 2,
    kKindCoupled = 4,
    kKindSteps = 5,
    kKindPosturo = 6,
};

// Streams of recorded images larger than this are stored compressed, in bytes.
inline constexpr int64_t kCompressAboveBytes = 200000;

// True when a new row with n recorded images of imageSize cells is stored compressed.
bool storesCompressed(int64_t recordedImages, int64_t imageSize);

// Images in the raw stream of an acquisition of this kind with n recorded images.
int64_t imagesInStream(int kind, int64_t recordedImages);

// zlib stream of raw at the given level (Z_DEFAULT_COMPRESSION = -1, 1 fastest, 9 best).
// Throws std::runtime_error when zlib fails (out of memory only).
QByteArray compressStream(const QByteArray &raw, int level = -1);

// Inflates a zlib stream. expectedBytes is the size of the raw stream the row declares:
// the output never exceeds it (extra bytes are dropped and reported in *note). Returns
// nothing, with the reason in *reason, for a corrupt or truncated stream or an empty
// result. The result may be shorter than expectedBytes when the stream ends early.
std::optional<QByteArray> decompressStream(const QByteArray &zipped, int64_t expectedBytes,
                                           QString *reason = nullptr, QString *note = nullptr);

// Square-root correction of recordings from aged plates: every cell above the noise
// threshold becomes round(sqrt(value)).
void applySquareRootCorrection(uint8_t *cells, int64_t count, uint8_t noiseThreshold);

} // namespace vt
