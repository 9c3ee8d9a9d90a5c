/*
 * Turns the spectrum of one axis into the text cells of an energy table, and picks the largest
 * peaks out of the library's spectral record. bandTable walks the spectrum entries once from low
 * to high frequency, changes band where a bound is passed and gathers sums per band; totals and
 * texts are made from these sums afterwards. strongestPeaks does not depend on the bands and reads
 * fixed entries of the record. Nothing is kept between calls.
 */
#include "SpectralBands.h"

#include "FormSupport.h"

#include <algorithm>
#include <cmath>

namespace clinical {

namespace {

constexpr int kBands = 5;
constexpr int kPeaksPerAxis = 10;
constexpr size_t kPeakFrequencyEntry = 6; // entries 6 + 2(j - 1) (+1 for Y)
constexpr size_t kPeakAmplitudeEntry = 26;
constexpr int kRowEnergy = 1, kRowShare = 2, kRowRms = 3, kRowFpm = 4;
constexpr int kFrequency5Hz = 5, kFrequency40Hz = 40;
constexpr int kMax5Hz = 2, kMax40Hz = 16;
constexpr double kPercent = 100.0;

QString number(double v)
{
    return QString::asprintf("%.02f", v);
}

// Running sums of one band. rms is the root of the mean square; fpm is the mean frequency weighted
// by the spectrum's values. Both give 0 instead of dividing by zero.
struct Sums
{
    double energy = 0.0, sum = 0.0, squares = 0.0, moment = 0.0;
    int count = 0;
    double rms() const { return count == 0 ? 0.0 : std::sqrt(squares / count); }
    double fpm() const { return sum == 0.0 ? 0.0 : moment / sum; }
};

} // namespace

int bandMaxFrequencyHz(int frequencyHz)
{
    if (frequencyHz == kFrequency5Hz)
        return kMax5Hz;
    if (frequencyHz == kFrequency40Hz)
        return kMax40Hz;
    return frequencyHz / 2;
}

BandCells bandTable(int frequencyHz, int durationMs, std::span<const float> spectrum, double dfHz,
                    const std::array<QString, 4> &boundTexts)
{
    const int fmax = bandMaxFrequencyHz(frequencyHz);
    // A bound beyond the highest frequency is no bound.
    std::array<double, 4> bounds{};
    for (size_t k = 0; k < bounds.size(); ++k) {
        const double b = typedNumber(boundTexts[k]).value_or(0.0);
        bounds[k] = b > fmax ? 0.0 : b;
    }
    // Number of entries up to fmax. Example: 50000 ms and 16 Hz give 800; with a dfHz of 0.02,
    // entry 800 lies at 16 Hz, and the loop stops at 799.
    const auto m = static_cast<long>(std::lround(double(durationMs) * fmax / 1000.0));
    auto c = [&](long i) -> double {
        return i >= 0 && size_t(i) < spectrum.size() ? double(spectrum[size_t(i)]) : 0.0;
    };

    std::array<Sums, kBands + 1> band{}; // index 1..5
    double totalSquares = 0.0, totalMoment = 0.0;
    size_t j = 1;
    for (long i = 1; i < m; ++i) {
        for (double b : bounds) {
            // The entry on a bound still belongs to the lower band. Example: 0.5 Hz at a dfHz of
            // 0.02 is entry 25, so the next band starts at 26.
            if (b != 0.0 && dfHz > 0.0 && i == std::lround(b / dfHz) + 1 && j < size_t(kBands))
                ++j;
        }
        const double v = c(i);
        // Area under the curve by trapezoids, with one entry as the unit of width. Entry 0 enters
        // only here, as the left side of the first trapezoid.
        band[j].energy += (c(i - 1) + v) / 2.0;
        band[j].sum += v;
        band[j].squares += v * v;
        band[j].count += 1;
        band[j].moment += double(i) * dfHz * v;
        totalSquares += v * v;
        totalMoment += double(i) * dfHz * v;
    }
    Sums total;
    for (int b = 1; b <= kBands; ++b) {
        total.count += band[size_t(b)].count;
        total.sum += band[size_t(b)].sum;
        total.energy += band[size_t(b)].energy;
    }
    total.squares = totalSquares;
    total.moment = totalMoment;

    // Band labels: the bound as typed, nothing for "0", the highest frequency for a bound
    // beyond it.
    std::array<QString, 4> labels;
    for (size_t k = 0; k < labels.size(); ++k) {
        const QString text = boundTexts[k].trimmed();
        if (text.isEmpty())
            continue;
        const double v = typedNumber(text).value_or(0.0);
        if (v <= fmax)
            labels[k] = text == QLatin1String("0") ? QString() : text;
        else
            labels[k] = QString::number(fmax);
    }

    BandCells cells;
    const QString arrow = QStringLiteral(" -> ");
    for (int col = 1; col <= kBands; ++col) {
        const Sums &s = band[size_t(col)];
        // A band without energy keeps its cells empty, title included.
        if (s.energy == 0.0)
            continue;
        QString title;
        if (col == 1)
            title = QStringLiteral("0") + arrow + labels[0];
        else if (col == kBands)
            title = labels[3] + arrow + QString::number(fmax);
        else
            title = labels[size_t(col - 2)] + arrow + labels[size_t(col - 1)];
        const auto cc = size_t(col);
        cells[0][cc] = title;
        cells[kRowEnergy][cc] = number(s.energy);
        cells[kRowShare][cc] = number(kPercent * s.energy / total.energy);
        cells[kRowRms][cc] = number(s.rms());
        cells[kRowFpm][cc] = number(s.fpm());
    }
    cells[kRowEnergy][kTotalColumn] = number(total.energy);
    cells[kRowShare][kTotalColumn] = QStringLiteral("100");
    cells[kRowRms][kTotalColumn] = number(total.rms());
    cells[kRowFpm][kTotalColumn] = number(total.fpm());
    return cells;
}

std::array<Peak, kPeakRows> strongestPeaks(std::span<const float> spectral, int axis)
{
    std::array<Peak, kPeaksPerAxis> all{};
    for (size_t j = 0; j < all.size(); ++j) {
        const size_t f = kPeakFrequencyEntry + 2 * j + size_t(axis);
        const size_t a = kPeakAmplitudeEntry + 2 * j + size_t(axis);
        // The amplitude entry lies 20 above the frequency entry, so this one test covers both
        // reads. The last one used is 26 + 18 + 1 = 45; a shorter record leaves zero peaks.
        if (a < spectral.size())
            all[j] = {spectral[f], spectral[a]};
    }
    // Peaks of equal amplitude keep the order of the record.
    std::stable_sort(all.begin(), all.end(),
                     [](const Peak &l, const Peak &r) { return l.amplitude > r.amplitude; });
    std::array<Peak, kPeakRows> strongest{};
    std::copy_n(all.begin(), kPeakRows, strongest.begin());
    return strongest;
}

} // namespace clinical
