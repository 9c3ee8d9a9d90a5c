// Decompression of a stored image stream over arbitrary bytes: a corrupt, truncated or
// oversized blob must be refused or capped, never read or written out of bounds. The first
// two bytes choose the declared raw size.
#include "ImageStream.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int64_t declared = int64_t(data[0]) * 2304 + data[1];
    const QByteArray blob(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const auto raw = vt::decompressStream(blob, declared);
    if (raw && raw->size() > declared)
        __builtin_trap();
    return 0;
}
