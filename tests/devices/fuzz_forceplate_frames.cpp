// Frame decoder over arbitrary bytes: a torn or garbage stream must never be read outside
// the buffer. The first two bytes choose the recording settings.
#include "ForcePlateCodec.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vt::devices;
    if (size < 2)
        return 0;
    static constexpr int32_t kRates[] = {5, 10, 20, 40};
    DecodeSettings settings;
    settings.frequencyHz = kRates[data[0] & 3];
    settings.skipAlternate = (data[0] & 4) != 0;
    settings.durationMs = 1000 * (1 + data[1]);
    // An exact-size copy so that a sanitizer sees any read past the end.
    const std::vector<uint8_t> stream(data + 2, data + size);
    int32_t samples = 0;
    decodeFrames(stream.data(), stream.size(), settings, {100, 200, 300}, {1.0f, 0.5f, 0.0f},
                 [&](const DecodedSample &) { ++samples; });
    return 0;
}
