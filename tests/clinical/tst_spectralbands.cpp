// The band table and the strongest peaks of the spectral windows, on made-up spectra.
#include "SpectralBands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using clinical::BandCells;
using clinical::bandTable;
using clinical::kTotalColumn;

const std::array<QString, 4> kBounds{QStringLiteral("0.5"), QStringLiteral("1"),
                                     QStringLiteral("2"), QStringLiteral("0")};

TEST(SpectralBands, FourBoundsSplitA40HzSpectrumIntoTheirBands)
{
    // 51.2 s at 40 Hz: 2048 samples, df = 40 / 2048 Hz, m = 819 values read.
    const double df = 40.0 / 2048.0;
    std::vector<float> spectrum(2048, 1.0f);
    const BandCells cells = bandTable(40, 51200, spectrum, df, kBounds);
    EXPECT_EQ(cells[0][1], QStringLiteral("0 -> 0.5"));
    EXPECT_EQ(cells[0][2], QStringLiteral("0.5 -> 1"));
    EXPECT_EQ(cells[0][3], QStringLiteral("1 -> 2"));
    EXPECT_EQ(cells[0][4], QStringLiteral("2 -> "));
    EXPECT_TRUE(cells[0][5].isEmpty());
    for (int r = 1; r < clinical::kBandRows; ++r)
        EXPECT_TRUE(cells[size_t(r)][5].isEmpty()) << r;
    // A flat spectrum of ones: each band's energy is its count of values. Band 1 runs up to
    // the value index round(0.5 / df) = 26 (i = 1 .. 26), band 4 from 103 to 818.
    EXPECT_EQ(cells[1][1], QStringLiteral("26.00"));
    EXPECT_EQ(cells[1][4], QStringLiteral("716.00"));
    EXPECT_EQ(cells[1][kTotalColumn], QStringLiteral("818.00"));
    EXPECT_EQ(cells[2][kTotalColumn], QStringLiteral("100"));
    EXPECT_EQ(cells[3][kTotalColumn], QStringLiteral("1.00"));
    // Mean frequency of band 1: sum of i x df over i = 1 .. 26, divided by 26.
    EXPECT_EQ(cells[4][1], QString::asprintf("%.02f", 13.5 * df));
}

TEST(SpectralBands, ABoundAboveHalfTheFrequencyIsNoBoundAndReadsAsTheHighestFrequency)
{
    const double df = 20.0 / 512.0;
    std::vector<float> spectrum(512, 2.0f);
    const std::array<QString, 4> bounds{QStringLiteral("1"), QStringLiteral("12"),
                                        QStringLiteral("0"), QStringLiteral("0")};
    const BandCells cells = bandTable(20, 25600, spectrum, df, bounds);
    EXPECT_EQ(clinical::bandMaxFrequencyHz(20), 10);
    EXPECT_EQ(cells[0][1], QStringLiteral("0 -> 1"));
    // Only one bound counts: two bands; the second is titled with the ignored bound's
    // label, the highest frequency.
    EXPECT_EQ(cells[0][2], QStringLiteral("1 -> 10"));
    EXPECT_TRUE(cells[0][3].isEmpty());
}

TEST(SpectralBands, AnEmptySpectrumShowsOnlyTheTotal)
{
    std::vector<float> spectrum(1024, 0.0f);
    const BandCells cells = bandTable(40, 25600, spectrum, 40.0 / 1024.0, kBounds);
    for (int c = 1; c < kTotalColumn; ++c)
        for (int r = 0; r < clinical::kBandRows; ++r)
            EXPECT_TRUE(cells[size_t(r)][size_t(c)].isEmpty()) << r << c;
    EXPECT_EQ(cells[1][kTotalColumn], QStringLiteral("0.00"));
    EXPECT_EQ(cells[2][kTotalColumn], QStringLiteral("100"));
    EXPECT_EQ(cells[3][kTotalColumn], QStringLiteral("0.00"));
    EXPECT_EQ(cells[4][kTotalColumn], QStringLiteral("0.00"));
}

TEST(SpectralBands, ASpectrumShorterThanTheBandsReadsZerosBeyondItsEnd)
{
    // m = 819 values asked of a 100-value spectrum.
    std::vector<float> spectrum(100, 1.0f);
    const BandCells cells = bandTable(40, 51200, spectrum, 40.0 / 2048.0, kBounds);
    EXPECT_EQ(cells[1][kTotalColumn], QStringLiteral("99.50"));
}

TEST(SpectralBands, TheFiveStrongestPeaksOfEachAxisComeLargestFirst)
{
    std::array<float, 46> spectral{};
    for (int j = 0; j < 10; ++j) {
        spectral[size_t(6 + 2 * j)] = 0.1f * float(j + 1);  // X frequency
        spectral[size_t(7 + 2 * j)] = 0.2f * float(j + 1);  // Y frequency
        spectral[size_t(26 + 2 * j)] = float((j * 7) % 10); // X amplitude
        spectral[size_t(27 + 2 * j)] = float(j);            // Y amplitude
    }
    const auto x = clinical::strongestPeaks(spectral, 0);
    const auto y = clinical::strongestPeaks(spectral, 1);
    // X amplitudes (j*7)%10: 9 at j = 7, 8 at j = 4, 7 at j = 1, 6 at j = 8, 5 at j = 5.
    const float expectedX[] = {0.8f, 0.5f, 0.2f, 0.9f, 0.6f};
    for (int r = 0; r < 5; ++r) {
        EXPECT_FLOAT_EQ(x[size_t(r)].frequencyHz, expectedX[r]) << r;
        EXPECT_FLOAT_EQ(x[size_t(r)].amplitude, float(9 - r));
        EXPECT_FLOAT_EQ(y[size_t(r)].amplitude, float(9 - r));
        EXPECT_FLOAT_EQ(y[size_t(r)].frequencyHz, 0.2f * float(10 - r));
    }
}

} // namespace
