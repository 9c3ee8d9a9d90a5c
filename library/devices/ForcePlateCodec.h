// Force plate wire format and conversions, without any I/O.
//
// The controller sends 13-byte frames: twelve upper-case hexadecimal digits and a carriage
// return. Digits 1-4 are sensor G (left), 5-8 sensor D (right), 9-12 sensor C (front), each
// a 16-bit unsigned raw reading. A frame that starts with "OK" is an acknowledgement.
//
// Plate geometry: an equilateral triangle of side 400 mm, origin at the centroid, X to the
// right, Y to the front: G at (-200, -115.47), D at (200, -115.47), C at (0, 230.94) mm.
#pragma once

#include "veltra_results.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vt::devices {

inline constexpr int kFrameBytes = 13;
inline constexpr uint8_t kCarriageReturn = 13;

// Sensor order everywhere: G (left), D (right), C (front).
using SensorValues = std::array<int32_t, 3>;   // raw units
using SensorCalibration = std::array<float, 3>; // raw units per load unit
using RawFrame = std::array<uint16_t, 3>;

struct CopSample
{
    float xMm = 0.0f;
    float yMm = 0.0f;
    float load = 0.0f; // sum of the three sensor loads, in load units
    bool loaded = false;
};

// Centre of pressure from raw readings g, d, c, the zero-load offsets and the calibration,
// in single precision. Below a load of 1 the plate counts as unloaded and X = Y = 0.
// A sensor whose coefficient is not a positive number contributes no load (a blank
// calibration memory reads as 0 and must not turn every sample into infinities).
CopSample centreOfPressure(int32_t g, int32_t d, int32_t c, const SensorValues &offsets,
                           const SensorCalibration &calibration);

// Reads count hexadecimal digits (either case) at text into value; false when any
// character is not a hexadecimal digit.
bool parseHex(const char *text, int count, uint32_t &value);

// Reads the three 4-digit groups at the start of a frame; false when size < 12 or a
// group is not hexadecimal.
bool parseSensorGroups(const uint8_t *frame, size_t size, RawFrame &raw);

// True when needle occurs in data[0..size).
bool containsText(const uint8_t *data, size_t size, std::string_view needle);

// Settings of a finished recording for the frame decoder.
struct DecodeSettings
{
    int32_t frequencyHz = 0;
    int32_t durationMs = 0;
    // A serial plate asked for 5 Hz streams at 10 Hz: keep every second frame.
    bool skipAlternate = false;
};

struct DecodedSample
{
    RawFrame raw{};
    CopSample cop;
};

// Walks the frame buffer of a finished recording: skips the first two frames, then decodes
// frames while their 13th byte is a carriage return and at most
// round(frequency x duration / 1000) samples have been produced, passing each to sink.
// An acknowledgement frame ("OK...") after a sample is skipped. Never reads past size;
// a frame cut short by the end of the buffer ends the walk.
// Returns the number of samples plus one, or -1 when a frame holds a non-hexadecimal
// digit (the samples before it have been passed on).
int32_t decodeFrames(const uint8_t *buffer, size_t size, const DecodeSettings &settings,
                     const SensorValues &offsets, const SensorCalibration &calibration,
                     const std::function<void(const DecodedSample &)> &sink);

// Reply of one command/reply exchange. Holds at most kCapacity - 1 bytes: a chunk that
// would bring the total to kCapacity or more is refused whole.
class ReplyBuffer
{
public:
    static constexpr size_t kCapacity = 255;

    void clear() { m_size = 0; }
    // Appends a chunk; false (nothing stored) when the total would reach kCapacity.
    bool append(const uint8_t *data, size_t size);
    size_t size() const { return m_size; }
    const uint8_t *data() const { return m_bytes.data(); }
    bool contains(std::string_view needle) const { return containsText(data(), m_size, needle); }

private:
    std::array<uint8_t, kCapacity> m_bytes{};
    size_t m_size = 0;
};

// The reply checks answer VT_OK, VT_ERR_NO_REPLY or VT_ERR_BAD_REPLY (veltra_results.h):
// the force plate exports pass them on as they are.

// Reply to "ST" (35 bytes): firmware version (characters 1-4), identification text
// (14-24), status value (hexadecimal 29-31, scaled by 20 / 4095).
struct StatusInfo
{
    std::string_view firmware;
    std::string_view identification;
    double statusValue = 0.0;
};
// VT_OK, VT_ERR_NO_REPLY when fewer than 35 bytes, VT_ERR_BAD_REPLY when 29-31 are not
// hexadecimal. The views point into reply.
int32_t parseStatusReply(const uint8_t *reply, size_t size, StatusInfo &info);

// Reply to a one-byte memory read of a serial plate: must start with "OK" and carry the
// byte as two hexadecimal digits at characters 14-15. VT_OK or VT_ERR_BAD_REPLY.
int32_t parseMemoryByteReply(const uint8_t *reply, size_t size, char digits[2]);

// The 24 digits of the calibration memory: three 6-digit coefficients (x 0.002) for
// G, D and C, then the calibration date as ddmmyy.
struct CalibrationMemory
{
    SensorCalibration coefficients{};
    std::array<char, 8> date{}; // "dd/mm/yy"
};
// VT_OK, or VT_ERR_BAD_REPLY when size < 24 or a coefficient digit is not hexadecimal.
int32_t parseCalibrationMemory(const uint8_t *digits, size_t size, CalibrationMemory &memory);

// Reply to "AU": three 4-digit groups G, D, C. VT_OK or VT_ERR_BAD_REPLY.
int32_t parseZeroLoadReply(const uint8_t *reply, size_t size, SensorValues &offsets);

} // namespace vt::devices
