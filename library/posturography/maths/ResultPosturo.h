// Stabilometric parameters, spectra and graph series of one analysis window of a trial.
//
// TResultPosturo is created for one computation on the working streams (the analysis
// window of a slot's raw samples and of its centre-of-gravity estimate) and dropped right
// after. It reads the samples, never owns or changes them, and does no I/O.
#pragma once

#include "AnalysisWindow.h"
#include "GraphSeries.h"
#include "PosturoTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vt::posturo {

// Foot references (millimetres, force-plate frame) of a trial's shoe size; `plate` is
// needed by reference kind 4 only (without it that kind refers to the mat's missing
// geometry as zero columns and rows).
FootReferences footReferences(int32_t shoeSize, const PosturoSettings &settings,
                              ReferenceKind kind, const PlateOnForcePlate *plate = nullptr);

// Statistics of one parameter pass, in the length unit (speeds per second).
struct PassStats
{
    size_t count = 0;         // N
    double durationS = 0.0;   // T = N / f
    double meanX = 0.0, meanY = 0.0;
    double maxX = 0.0, maxY = 0.0, minX = 0.0, minY = 0.0;
    double varianceX = 0.0, varianceY = 0.0, covariance = 0.0;
    double stdDevX = 0.0, stdDevY = 0.0, correlation = 0.0;
    double slopeM = 0.0, slopeP = -1.0; // the ellipse's axis slopes m and p = -1/m
    double lambda1 = 0.0, lambda2 = 0.0;
    double semiAxisA = 0.0, semiAxisB = 0.0, area = 0.0, orientationRad = 0.0;
    double pathLength = 0.0, sumAbsDx = 0.0, sumAbsDy = 0.0, meanSpeed = 0.0;
    double speedStdDev = 0.0; // raw pass only
};

// Ellipse of a pass from its variances and covariance (fills slopeM .. orientationRad).
void fillEllipse(PassStats &stats);

// The statistics of the samples first .. first + count - 1 of xs, ys at f samples per
// second. `speedDispersion` adds the speed standard deviation over the whole series (the
// raw pass), in which the first sample contributes its distance from the origin. The range
// must lie inside the series; an empty range gives zero sums over count = 1.
PassStats parameterPass(std::span<const double> xs, std::span<const double> ys, size_t first,
                        size_t count, double frequencyHz, bool speedDispersion);

// Graph kinds of VTGraphPost.
enum class GraphKind : uint8_t {
    RawSeries = 0,
    PositionHistogram = 1,
    DirectionDiagram = 2,
    RawSpectrum = 3,
    AutoCorrelation = 4,
    CrossCorrelation = 5,
    MeanHistogram = 6,
    FilteredSeries = 7,
    FilteredSpectrum = 8,
};

// The two output series of a graph: `first`/`second` for the kinds of singles (n values each
// for kinds 0, 3, 4, 5, 7, 8; 37 for kind 2; kind 5 fills `first` only), `firstCounts`/
// `secondCounts` for the histograms (961 counts each).
struct GraphOutput
{
    std::vector<float> first;
    std::vector<float> second;
    std::vector<uint16_t> firstCounts;
    std::vector<uint16_t> secondCounts;
};

// The working streams of one analysis: the window of a slot's raw samples and the same
// window of its filtered samples (see analysisRange).
struct WorkingStreams
{
    SampleStream raw;
    SampleStream filtered;
};
WorkingStreams workingStreams(SampleStream slotRaw, SampleStream slotFiltered, CutWindow window,
                              int32_t frequencyHz);

class TResultPosturo
{
public:
    // `raw` and `filtered` are the working streams (same layout; n = raw sample count).
    TResultPosturo(const PosturoTrial &trial, const PosturoSettings &settings, SampleStream raw,
                   SampleStream filtered, SpectrumOptions spectrum = {});

    // Computes the three foot references for the reference kind.
    void setReferenceKind(ReferenceKind kind, const PlateOnForcePlate *plate = nullptr);
    const FootReferences &references() const { return m_references; }

    size_t sampleCount() const { return m_raw.size(); }
    // Height of the centre of gravity, mm: height (cm) x 10 x CG_Taille / 100.
    double cgHeightMm() const;

    // Raw pass: every raw entry of the record (reserved entries set to 0) and, with angles,
    // entries 33 to 35. Returns false, leaving the record untouched, when n, the frequency
    // or the height is 0.
    bool rawPass(StabiloRecord &record, bool withAngles = true) const;
    // Filtered pass: entries 36 to 40 from the filtered stream without its first and last
    // three seconds.
    bool filteredPass(StabiloRecord &record) const;
    // Raw pass with angles, then filtered pass.
    void computeStabilo(StabiloRecord &record) const;

    // Spectral pass on the raw or the filtered stream: peaks of the spectrum under the
    // spectrum options, and the band shares of the Hamming amplitude spectrum. Untouched
    // record (false) when n, the frequency or the height is 0, or when n exceeds the
    // spectrum's 4120 samples.
    bool spectralPass(SpectralRecord &record, bool filtered) const;
    // Raw pass then filtered pass.
    void computeSpectral(SpectralRecord &record) const;

    // Series in the length unit: X x unit and (Y - Yref) x unit, n values.
    std::vector<double> seriesX(bool filtered) const;
    std::vector<double> seriesY(bool filtered) const;

    // The n/2 + 1 spectrum values of one axis (0 = X, 1 = Y) under the options.
    std::vector<float> spectrum(bool filtered, int axis, SpectrumOptions options) const;

    GraphOutput graph(GraphKind kind) const;

private:
    const SampleStream &stream(bool filtered) const { return filtered ? m_filtered : m_raw; }
    bool canCompute() const;

    PosturoTrial m_trial;
    PosturoSettings m_settings;
    SampleStream m_raw;
    SampleStream m_filtered;
    SpectrumOptions m_spectrum;
    FootReferences m_references;
};

} // namespace vt::posturo
