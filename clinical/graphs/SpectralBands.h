// The spectrum of one axis reduced to numbers: energy, share, RMS value and mean frequency
// in up to five frequency bands bounded by the user's band bounds, and the strongest peaks
// of the library's spectral record. Pure computation, no widget.
#pragma once

#include <QString>

#include <array>
#include <span>

namespace clinical {

inline constexpr int kBandColumns = 7; // row titles, bands 1 to 5, total
inline constexpr int kBandRows = 5;    // column titles, energy, share, RMS, FPM
inline constexpr int kTotalColumn = 6;
inline constexpr int kPeakRows = 5;

// The cells of one energy table, [row][column]; row 0 holds the band titles and column 0
// the row titles (filled by the table's owner).
using BandCells = std::array<std::array<QString, kBandColumns>, kBandRows>;

// Highest frequency of the bands, whole hertz: 2 Hz at 5 Hz, 16 Hz at 40 Hz, otherwise
// half the sampling frequency.
int bandMaxFrequencyHz(int frequencyHz);

// The value cells (rows 0 to 4, columns 1 to 6) of one energy table.
//   frequencyHz, durationMs  of the measure (the duration as the measure set keeps it)
//   spectrum                 the library's spectrum of one axis (graph kind 3)
//   dfHz                     its resolution, frequency / samples
//   boundTexts               the four band bounds of the options, hertz as typed text
BandCells bandTable(int frequencyHz, int durationMs, std::span<const float> spectrum, double dfHz,
                    const std::array<QString, 4> &boundTexts);

struct Peak
{
    float frequencyHz = 0.0f;
    float amplitude = 0.0f;
};

// The five largest of the ten peaks of one axis (0 lateral, 1 antero-posterior) of the
// library's spectral record (46 singles), largest amplitude first.
std::array<Peak, kPeakRows> strongestPeaks(std::span<const float> spectral, int axis);

} // namespace clinical
