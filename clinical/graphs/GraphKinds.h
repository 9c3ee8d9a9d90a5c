// The six graph kinds of the graph page, one class each, over the series the library's
// VTGraphPost gives for one loaded trial: what the lateral (X) and the antero-posterior
// (Y) chart of one slot show, and how their axes are titled and scaled. No widget here:
// the graph form puts the points into its charts and the spreadsheet export writes them.
#pragma once

#include "GraphOptions.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace clinical {

enum class GraphKind {
    Stabilogram = 0,
    Histogram = 1,
    Sector = 2,
    Spectrum = 3,
    AutoCorrelation = 4,
    InterCorrelation = 5,
};
inline constexpr int kGraphKindCount = 6;

// One axis as a kind wants it; a manual axis has its range (and a step when nonzero).
struct AxisPlan
{
    QString title;
    bool manual = false;
    double min = 0.0, max = 0.0;
    double step = 0.0;
    bool logarithmic = false;
};

struct ChartPlan
{
    QString title;
    AxisPlan horizontal, vertical;
    bool axesVisible = true;
};

// What a kind needs besides the trial.
struct KindContext
{
    const GraphOptions *options = nullptr;
    uint8_t reference = 3;      // reference kind of VTGraphPost
    bool withCG = false;        // "Avec CG": the centre-of-gravity overlay
    bool histoMean = false;     // "Moy": histograms around the means
    int activeFrequencyHz = 40; // of the active slot (spectrum frequency range)
    int outputKind = 1;         // cbType: 0 amplitude, 1 power, 2 real, 3 imaginary part
};

// One loaded slot to draw.
struct SlotInput
{
    int32_t id = 0;            // ID_Acq
    int32_t samples = 0;       // n: the slot's number of images (the analysis window)
    int32_t storedSamples = 0; // VTNbImg: what the library may write into a stream
    int frequencyHz = 0;
};

// The points of one slot in both charts.
struct SlotSeries
{
    QList<QPointF> lateral, anteroPosterior;               // signal series
    QList<QPointF> lateralBars, anteroPosteriorBars;       // "Raies": spectrum as bars
    QList<QPointF> lateralOverlay, anteroPosteriorOverlay; // "Avec CG"
    QList<QPointF> sector;                                 // 37 direction points (X, Y)
    std::vector<float> spectrumX, spectrumY;               // spectra (kind 3)
    double dfHz = 0.0;
    bool drawn = false;
};

class GraphKindChart
{
public:
    virtual ~GraphKindChart() = default;
    virtual GraphKind kind() const = 0;
    // The kind's caption in the choice "Graphes" (and sheet name of the export).
    virtual QString caption() const = 0;
    // Kinds 2 and 5 have the lateral chart alone.
    virtual bool twoCharts() const { return true; }
    // Titles and axes of both charts before the slots are drawn.
    virtual void plans(const KindContext &context, ChartPlan &lateral,
                       ChartPlan &anteroPosterior) const = 0;
    // The points of one slot (nothing drawn when the library has nothing for it).
    virtual SlotSeries series(const KindContext &context, const SlotInput &slot) const = 0;
    // After every slot: what depends on the drawn slots (the spectrum's frequency step).
    virtual void finish(const QList<SlotSeries> &, ChartPlan &, ChartPlan &) const {}

    // The chart class of a kind (0 to 5); null for any other value.
    static std::unique_ptr<GraphKindChart> create(int kind);
};

// The axis titles of the lateral chart (then the antero-posterior one) of a kind as the
// export writes them.
QStringList exportAxisTitles(const GraphKindChart &chart, const KindContext &context);

} // namespace clinical
