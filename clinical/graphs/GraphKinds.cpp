/*
 * Turns the measures held by the veltra library into chart axes and point lists, with one class
 * per graph kind behind GraphKindChart. create() picks the class, plans() sets titles and axis
 * ranges from the options, and series() asks VTGraphPost for one slot and converts its buffers to
 * points. A slot whose data cannot be read comes back with drawn still false. Only the spectrum
 * overrides finish(), which needs both the plans and the finished series. The classes hold no
 * state, so everything they use arrives through the context and the slot.
 */
#include "GraphKinds.h"

#include "veltra.h"

#include <QCoreApplication>

#include <cmath>

namespace clinical {

namespace {

// Library graph kinds of VTGraphPost.
constexpr uint8_t kLibRaw = 0;
constexpr uint8_t kLibHistogram = 1;
constexpr uint8_t kLibSector = 2;
constexpr uint8_t kLibSpectrum = 3;
constexpr uint8_t kLibAutoCorrelation = 4;
constexpr uint8_t kLibInterCorrelation = 5;
constexpr uint8_t kLibMeanHistogram = 6;
// This kind and the next one supply the overlay curves added when withCG is set.
constexpr uint8_t kLibFiltered = 7;
constexpr uint8_t kLibFilteredSpectrum = 8;

constexpr int kHistogramBins = 961; // bins -480 .. 480 length units
// The bin at this index stands for position 0, which makes 480 bins on either side of it.
constexpr int kHistogramCentre = 480;
constexpr int kSectorPoints = 37;
constexpr int kOverlaySkipS = 3; // the centre-of-gravity estimate drops 3 s at each end
constexpr int kFrequency40Hz = 40;
constexpr double kSpectrumFirstHz = 0.02;
constexpr double kSpectrumLast40Hz = 16.0;
constexpr double kSpectrumLastOtherHz = 2.0;
constexpr double kFrequencyStepDivisions = 20.0;
constexpr int kPowerOutput = 1; // cbType "Puissance"

// The text reaches translate() as a variable, which lupdate cannot extract, so callers mark their
// literals with QT_TRANSLATE_NOOP under the same "TfmGraph" context.
QString tx(const char *text)
{
    return QCoreApplication::translate("TfmGraph", text);
}

QString chartTitle(const char *word, bool lateral)
{
    return tx(word) + QStringLiteral(" - ") +
           (lateral ? QCoreApplication::translate("TfmGraph", "Latéro-latéral")
                    : QCoreApplication::translate("TfmGraph", "Antéro-postérieur"));
}

// Bounds may come in either order: 50 and -50 give min -50 and max 50. The result is a whole new
// plan, so a title or logarithmic flag must be set after assigning it, or it is lost.
AxisPlan manualAxis(double a, double b, double step = 0.0)
{
    AxisPlan s;
    s.manual = true;
    s.min = std::min(a, b);
    s.max = std::max(a, b);
    s.step = step;
    return s;
}

// Both buffers get the same length, so an index checked against x is also valid for y. Entries the
// library does not write stay 0. Pass a null y for a kind that yields a single series.
bool readSeries(const SlotInput &slot, uint8_t kind, uint8_t reference, std::vector<float> &x,
                std::vector<float> *y)
{
    // The library writes at most its analysis window of the stored samples: buffers of the
    // stored count hold whatever window is set.
    const size_t size = size_t(std::max(slot.storedSamples, slot.samples));
    x.assign(size, 0.0f);
    if (y)
        y->assign(size, 0.0f);
    return VTGraphPost(slot.id, kind, reference, x.data(), y ? y->data() : nullptr) == VT_OK;
}

class Stabilogram : public GraphKindChart
{
public:
    GraphKind kind() const override { return GraphKind::Stabilogram; }
    QString caption() const override
    {
        return QCoreApplication::translate("TfmGraph", "Stabilogrammes");
    }
    void plans(const KindContext &c, ChartPlan &lat, ChartPlan &ap) const override
    {
        const GraphOptions &o = *c.options;
        lat.title = chartTitle(QT_TRANSLATE_NOOP("TfmGraph", "Stabilogramme"), true);
        ap.title = chartTitle(QT_TRANSLATE_NOOP("TfmGraph", "Stabilogramme"), false);
        AxisPlan latPos =
            o.histoXAuto ? AxisPlan{} : manualAxis(o.histoXMinMm, o.histoXMaxMm, o.histoStepMm);
        AxisPlan apPos =
            o.histoYAuto ? AxisPlan{} : manualAxis(o.histoYMinMm, o.histoYMaxMm, o.histoStepMm);
        latPos.title = apPos.title = QStringLiteral("mm");
        AxisPlan time;
        time.title = o.abscissae == 1 ? QCoreApplication::translate("TfmGraph", "Temps (s)")
                                      : QCoreApplication::translate("TfmGraph", "Images");
        // The axes chosen here must match the point order built in series(): orientation 1 puts
        // the position across and the time down the chart, any other value swaps them.
        if (o.orientation == 1) {
            lat.horizontal = latPos;
            ap.horizontal = apPos;
            lat.vertical = ap.vertical = time;
        } else {
            lat.vertical = latPos;
            ap.vertical = apPos;
            lat.horizontal = ap.horizontal = time;
        }
    }
    SlotSeries series(const KindContext &c, const SlotInput &slot) const override
    {
        SlotSeries s;
        // A zero frequency would make the division into seconds meaningless, so the slot stays
        // undrawn.
        if (slot.frequencyHz == 0)
            return s;
        std::vector<float> x, y;
        if (!readSeries(slot, kLibRaw, c.reference, x, &y))
            return s;
        const GraphOptions &o = *c.options;
        // Sample 80 at 40 Hz becomes t = 2.0 s when abscissae is 1, and t = 80 otherwise.
        auto point = [&](int i, float v) {
            const double t = o.abscissae == 1 ? double(i) / slot.frequencyHz : double(i);
            return o.orientation == 1 ? QPointF(v, t) : QPointF(t, v);
        };
        const int n = std::min<int>(slot.samples, int(x.size()));
        s.lateral.reserve(n);
        s.anteroPosterior.reserve(n);
        for (int i = 0; i < n; ++i) {
            s.lateral.append(point(i, x[size_t(i)]));
            s.anteroPosterior.append(point(i, y[size_t(i)]));
        }
        if (c.withCG) {
            // The estimate holds the edges constant: skip 3 s at each end.
            const int first = kOverlaySkipS * slot.frequencyHz;
            // With 1200 samples at 40 Hz the overlay runs from index 120 to 1079. At that rate a
            // recording needs at least 241 samples, just over 6 s, to leave one point.
            const int last = slot.samples - kOverlaySkipS * slot.frequencyHz - 1;
            // x and y can be reused because the raw curves are already copied into s. If this read
            // fails, the stabilogram is still drawn, without its overlay.
            if (last >= first && readSeries(slot, kLibFiltered, c.reference, x, &y)) {
                for (int i = first; i <= last && i < int(x.size()); ++i) {
                    s.lateralOverlay.append(point(i, x[size_t(i)]));
                    s.anteroPosteriorOverlay.append(point(i, y[size_t(i)]));
                }
            }
        }
        s.drawn = true;
        return s;
    }
};

class Histogram : public GraphKindChart
{
public:
    GraphKind kind() const override { return GraphKind::Histogram; }
    QString caption() const override
    {
        return QCoreApplication::translate("TfmGraph", "Histogrammes");
    }
    void plans(const KindContext &c, ChartPlan &lat, ChartPlan &ap) const override
    {
        const GraphOptions &o = *c.options;
        lat.title = chartTitle(QT_TRANSLATE_NOOP("TfmGraph", "Histogramme"), true);
        ap.title = chartTitle(QT_TRANSLATE_NOOP("TfmGraph", "Histogramme"), false);
        // The position limits apply to the horizontal axis here, whereas the stabilogram places
        // them according to the orientation. The vertical axis, which carries the counts, stays
        // automatic.
        if (!o.histoXAuto)
            lat.horizontal = manualAxis(o.histoXMinMm, o.histoXMaxMm, o.histoStepMm);
        if (!o.histoYAuto)
            ap.horizontal = manualAxis(o.histoYMinMm, o.histoYMaxMm, o.histoStepMm);
    }
    SlotSeries series(const KindContext &c, const SlotInput &slot) const override
    {
        SlotSeries s;
        // Histogram kinds fill 16-bit counts in a fixed number of bins, so readSeries, with its
        // float buffers sized by samples, does not fit.
        std::vector<uint16_t> x(kHistogramBins), y(kHistogramBins);
        const uint8_t kind = c.histoMean ? kLibMeanHistogram : kLibHistogram;
        if (VTGraphPost(slot.id, kind, c.reference, x.data(), y.data()) != VT_OK)
            return s;
        s.lateral.reserve(kHistogramBins);
        s.anteroPosterior.reserve(kHistogramBins);
        for (int bin = 0; bin < kHistogramBins; ++bin) {
            // Bin 0 is plotted at -480, bin 480 at 0 and bin 960 at 480.
            s.lateral.append(QPointF(bin - kHistogramCentre, x[size_t(bin)]));
            s.anteroPosterior.append(QPointF(bin - kHistogramCentre, y[size_t(bin)]));
        }
        s.drawn = true;
        return s;
    }
};

class Sector : public GraphKindChart
{
public:
    GraphKind kind() const override { return GraphKind::Sector; }
    QString caption() const override
    {
        return QCoreApplication::translate("TfmGraph", "Histo Sectoriel");
    }
    bool twoCharts() const override { return false; }
    void plans(const KindContext &, ChartPlan &lat, ChartPlan &) const override
    {
        lat.title =
            QCoreApplication::translate("TfmGraph", "Histogramme sectoriel  -  36 secteurs de 10°");
        lat.axesVisible = false;
    }
    SlotSeries series(const KindContext &c, const SlotInput &slot) const override
    {
        SlotSeries s;
        std::vector<float> x(kSectorPoints), y(kSectorPoints);
        if (VTGraphPost(slot.id, kLibSector, c.reference, x.data(), y.data()) != VT_OK)
            return s;
        // Here the two buffers are the coordinates of one figure, not two separate curves as in
        // the two-chart kinds.
        for (int i = 0; i < kSectorPoints; ++i)
            s.sector.append(QPointF(x[size_t(i)], y[size_t(i)]));
        s.drawn = true;
        return s;
    }
};

class Spectrum : public GraphKindChart
{
public:
    GraphKind kind() const override { return GraphKind::Spectrum; }
    QString caption() const override { return QCoreApplication::translate("TfmGraph", "FFT"); }
    void plans(const KindContext &c, ChartPlan &lat, ChartPlan &ap) const override
    {
        const GraphOptions &o = *c.options;
        lat.title = chartTitle(QT_TRANSLATE_NOOP("TfmGraph", "FFT"), true);
        ap.title = chartTitle(QT_TRANSLATE_NOOP("TfmGraph", "FFT"), false);
        // Despite their names, the fftX limits bound the vertical axis of the lateral chart and
        // the fftY limits that of the antero-posterior one; neither touches the frequency range.
        if (!o.fftXAuto)
            lat.vertical = manualAxis(o.fftXMin, o.fftXMax);
        if (!o.fftYAuto)
            ap.vertical = manualAxis(o.fftYMin, o.fftYMax);
        lat.vertical.title = ap.vertical.title =
            c.outputKind == kPowerOutput
                ? QCoreApplication::translate("TfmGraph", "Energie (V²/Hz)")
                : QCoreApplication::translate("TfmGraph", "Amplitude (cm)");
        // The range follows the context's active frequency, not that of the slots: exactly 40 Hz
        // shows up to 16 Hz, any other rate up to 2 Hz.
        const double last =
            c.activeFrequencyHz == kFrequency40Hz ? kSpectrumLast40Hz : kSpectrumLastOtherHz;
        // The lower bound stays above zero, which a logarithmic scale requires. The step is left
        // at 0 until finish() fills it in.
        lat.horizontal = ap.horizontal = manualAxis(kSpectrumFirstHz, last);
        lat.horizontal.logarithmic = ap.horizontal.logarithmic = o.logScale;
        lat.horizontal.title = ap.horizontal.title =
            QCoreApplication::translate("TfmGraph", "Fréquence (Hertz)");
    }
    SlotSeries series(const KindContext &c, const SlotInput &slot) const override
    {
        SlotSeries s;
        // The sample count is tested first because it divides the frequency below.
        if (slot.samples <= 0 ||
            !readSeries(slot, kLibSpectrum, c.reference, s.spectrumX, &s.spectrumY))
            return s;
        // Spacing between two spectrum lines: 40 Hz over 1200 samples gives 0.033 Hz. Half the
        // samples, 600 points, then reach just under 20 Hz, half the sampling rate.
        s.dfHz = double(slot.frequencyHz) / slot.samples;
        const int points = std::min<int>(slot.samples / 2, int(s.spectrumX.size()));
        const bool bars = c.options->lines;
        for (int h = 0; h < points; ++h) {
            const double f = h * s.dfHz;
            const float vx = s.spectrumX[size_t(h)], vy = s.spectrumY[size_t(h)];
            // Each bar takes three points and returns to zero, so a line joining them in order
            // runs along the baseline between bars instead of linking the tops. finish() relies on
            // this count of three.
            if (bars) {
                // One bar per line of the spectrum, drawn from zero up to its value.
                s.lateralBars << QPointF(f, 0.0) << QPointF(f, vx) << QPointF(f, 0.0);
                s.anteroPosteriorBars << QPointF(f, 0.0) << QPointF(f, vy) << QPointF(f, 0.0);
            } else {
                s.lateral.append(QPointF(f, vx));
                s.anteroPosterior.append(QPointF(f, vy));
            }
        }
        // The overlay exists only in curve mode. The bound computed for the first read still
        // holds, since readSeries sizes its buffers from the same slot.
        if (c.withCG && !bars) {
            std::vector<float> x, y;
            if (readSeries(slot, kLibFilteredSpectrum, c.reference, x, &y)) {
                for (int h = 0; h < points; ++h) {
                    s.lateralOverlay.append(QPointF(h * s.dfHz, x[size_t(h)]));
                    s.anteroPosteriorOverlay.append(QPointF(h * s.dfHz, y[size_t(h)]));
                }
            }
        }
        s.drawn = true;
        return s;
    }
    // Must run after plans(), which replaces the horizontal axes and would reset the step. When no
    // slot was drawn, the step keeps the value plans() gave it.
    void finish(const QList<SlotSeries> &slots, ChartPlan &lat, ChartPlan &ap) const override
    {
        // The step follows the last drawn slot's resolution and number of points.
        for (const SlotSeries &s : slots) {
            if (!s.drawn)
                continue;
            // Only one of the two lists is filled, depending on the bar option; dividing by 3
            // turns bar points back into lines. For 600 points 0.033 Hz apart the span rounds to
            // 20 Hz and the step becomes 1 Hz.
            const double points = double(std::max(s.lateral.size(), s.lateralBars.size() / 3));
            lat.horizontal.step = ap.horizontal.step =
                std::round(s.dfHz * points) / kFrequencyStepDivisions;
        }
    }
};

class AutoCorrelation : public GraphKindChart
{
public:
    GraphKind kind() const override { return GraphKind::AutoCorrelation; }
    QString caption() const override
    {
        return QCoreApplication::translate("TfmGraph", "Auto Corrélation");
    }
    void plans(const KindContext &, ChartPlan &lat, ChartPlan &ap) const override
    {
        lat.title = chartTitle(QT_TRANSLATE_NOOP("TfmGraph", "Auto corrélation"), true);
        ap.title = chartTitle(QT_TRANSLATE_NOOP("TfmGraph", "Auto corrélation"), false);
        // A correlation index lies between -1 and 1, so the scale is fixed and charts compare
        // directly; the time axis stays automatic.
        lat.vertical = ap.vertical = manualAxis(-1.0, 1.0);
        lat.vertical.title = ap.vertical.title =
            QCoreApplication::translate("TfmGraph", "Valeur de l'indice de corrélation");
        lat.horizontal.title = ap.horizontal.title =
            QCoreApplication::translate("TfmGraph", "Temps (s)");
    }
    SlotSeries series(const KindContext &c, const SlotInput &slot) const override
    {
        SlotSeries s;
        std::vector<float> x, y;
        if (slot.frequencyHz == 0 || !readSeries(slot, kLibAutoCorrelation, c.reference, x, &y))
            return s;
        // Only lags up to half the recording are plotted: 1200 samples at 40 Hz give 600 points,
        // the last at 14.975 s.
        const int points = std::min<int>(slot.samples / 2, int(x.size()));
        for (int i = 0; i < points; ++i) {
            const double t = double(i) / slot.frequencyHz;
            s.lateral.append(QPointF(t, x[size_t(i)]));
            s.anteroPosterior.append(QPointF(t, y[size_t(i)]));
        }
        s.drawn = true;
        return s;
    }
};

class InterCorrelation : public GraphKindChart
{
public:
    GraphKind kind() const override { return GraphKind::InterCorrelation; }
    QString caption() const override
    {
        return QCoreApplication::translate("TfmGraph", "Inter Corrélation");
    }
    bool twoCharts() const override { return false; }
    void plans(const KindContext &, ChartPlan &lat, ChartPlan &) const override
    {
        lat.title = QCoreApplication::translate("TfmGraph", "Inter corrélation XY");
        lat.vertical = manualAxis(-1.0, 1.0);
        lat.vertical.title =
            QCoreApplication::translate("TfmGraph", "Valeur de l'indice de corrélation");
    }
    SlotSeries series(const KindContext &c, const SlotInput &slot) const override
    {
        SlotSeries s;
        std::vector<float> x;
        // This kind yields one series for both directions together, hence the null second buffer
        // and the single chart.
        if (!readSeries(slot, kLibInterCorrelation, c.reference, x, nullptr))
            return s;
        const int n = std::min<int>(slot.samples, int(x.size()));
        // Puts lag 0 in the middle, counted in samples and not in seconds: 1200 samples run from
        // -600 to 599.
        for (int i = 0; i < n; ++i)
            s.lateral.append(QPointF(i - slot.samples / 2, x[size_t(i)]));
        s.drawn = true;
        return s;
    }
};

} // namespace

// The caller owns the returned object. A new kind needs its case here as well as its class, or it
// ends in the null return.
std::unique_ptr<GraphKindChart> GraphKindChart::create(int kind)
{
    switch (static_cast<GraphKind>(kind)) {
    case GraphKind::Stabilogram:
        return std::make_unique<Stabilogram>();
    case GraphKind::Histogram:
        return std::make_unique<Histogram>();
    case GraphKind::Sector:
        return std::make_unique<Sector>();
    case GraphKind::Spectrum:
        return std::make_unique<Spectrum>();
    case GraphKind::AutoCorrelation:
        return std::make_unique<AutoCorrelation>();
    case GraphKind::InterCorrelation:
        return std::make_unique<InterCorrelation>();
    }
    // A number matching no kind gives null, which callers must test before use.
    return nullptr;
}

// Returns two titles for a single-chart kind and four otherwise, horizontal before vertical and
// lateral first. A title that plans() leaves unset, such as the histogram's, keeps its place in
// the list, so positions stay fixed. finish() is not needed, as it changes only the step.
QStringList exportAxisTitles(const GraphKindChart &chart, const KindContext &context)
{
    ChartPlan lat, ap;
    chart.plans(context, lat, ap);
    QStringList titles{lat.horizontal.title, lat.vertical.title};
    if (chart.twoCharts())
        titles << ap.horizontal.title << ap.vertical.title;
    return titles;
}

} // namespace clinical
