/*
 * Compares where the mat and the force plate place the load in a coupled trial, and tracks how
 * often the two disagree. Mat positions are first brought into the force plate's frame and
 * averaged. applyDriftCheck() then judges the difference in Y and updates the settings it is
 * given, and its outcome tells updateDriftLog() which dates to stamp. The log is read whole,
 * changed in memory by countInDriftLog() and written back.
 */
#include "CoupledDrift.h"

#include "FileModes.h"
#include "LibraryState.h"

#include <QFile>

#include <algorithm>
#include <numeric>

namespace vt::podo {

const char *const kDriftHeader =
    "num;date;freq;videG;minG;moyG;maxG;videC;minC;moyC;maxC;videD;minD;moyD;maxD;Xpodo;Ypodo;"
    "Xpost;Ypost;deltaX;deltaY;filtre;erreurPied;erreurCalib;index;nomPat;numPat;heure;"
    "poidsFiche;poidsCalc";

namespace {

// Lines of the drift log before its trials.
constexpr int kCountLines = 5;
constexpr int kDate1Line = 5;  // index of line 6
constexpr int kDate2Line = 6;  // index of line 7
constexpr int kHeaderLine = 7; // index of line 8
constexpr int kHeadLines = 8;
constexpr int kKindOthersLine = 4; // line 5: kinds above 2
// Five drifted trials among the last eight make the mat aged.
constexpr int kDriftedToAge = 5;
constexpr int kCursorWrap = 9;

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// An empty or non-numeric line reads as 0 and so becomes 1.
void bump(QString &line)
{
    line = QString::number(line.trimmed().toLongLong() + 1);
}

} // namespace

std::array<float, 2> matPoint(const CellPoint &centre, const ImageGeometry &geometry)
{
    if (!centre.valid)
        return {0.0f, 0.0f};
    // The origin is the middle of the mat: with 5 columns at a 10 mm pitch the middle index is 2,
    // so x = 3 gives +10 mm.
    const double x = (centre.x - (geometry.columns - 1) / 2.0) * geometry.pitch1Mm;
    // Row 0 is the front edge: Y grows towards it.
    const double y = ((geometry.rows - 1) / 2.0 - centre.y) * geometry.pitch2Mm;
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Shifts the origin in three steps: half the mat's depth moves it from the centre to the back
// edge, the next constant to the base of the sensor triangle, and a third of the height to the
// triangle's centroid.
double matYInForcePlateFrame(double yMm, int32_t rows, double rowPitchMm)
{
    return yMm + rows * rowPitchMm * 0.5 + kMatBackEdgeFromBaseMm - kSensorTriangleHeightMm / 3.0;
}

CoupledMeans coupledMeans(std::span<const float> samples, int32_t rows, double rowPitchMm)
{
    CoupledMeans m;
    const size_t n = samples.size() / kCoupledFloats;
    if (n == 0)
        return m;
    for (size_t i = 0; i < n; ++i) {
        const float *s = samples.data() + i * kCoupledFloats;
        m.xPodo += s[kMatPairX];
        m.yPodo += s[kMatPairX + 1];
        m.xPost += s[kForcePlatePairX];
        m.yPost += s[kForcePlatePairX + 1];
    }
    const auto count = static_cast<double>(n);
    m.xPodo /= count;
    // Shifting the mean once equals shifting each sample, as the offset is constant.
    m.yPodo = matYInForcePlateFrame(m.yPodo / count, rows, rowPitchMm);
    m.xPost /= count;
    m.yPost /= count;
    return m;
}

// Ageing has two stages. Until flag1 is set, new trials above the first threshold are counted and
// left uncorrected; the fifth sets it. From then on a difference above the first threshold is
// corrected, and new trials are counted against the second threshold until flag2 is set. The
// difference is signed, so a negative one never exceeds a positive threshold.
DriftOutcome applyDriftCheck(DriftSettings &s, double deltaYMm, bool newTrial)
{
    DriftOutcome out;
    if (s.noCheck)
        return out;
    // Runs 1 to 8 and back to 1; a stored value below 1 also restarts at 1.
    s.cursor = s.cursor + 1 >= kCursorWrap ? 1 : std::max(s.cursor + 1, 1);
    int &key = s.drifted[static_cast<size_t>(s.cursor - 1)];
    auto drifted = [&s] { return std::accumulate(s.drifted.begin(), s.drifted.end(), 0); };
    // A good trial clears the slot it lands on, which removes an older drifted one from the count.
    // Once flag2 is set the slots no longer change.
    if (newTrial && ((!s.flag1 && deltaYMm <= s.threshold1Mm)
                     || (s.flag1 && !s.flag2 && deltaYMm <= s.threshold2Mm)))
        key = 0;
    if (deltaYMm <= s.threshold1Mm)
        return out;
    if (s.flag1) {
        out.corrected = true;
        if (newTrial && deltaYMm > s.threshold2Mm && !s.flag2) {
            key = 1;
            // Equality is enough: a trial changes one slot by at most one, so the count cannot
            // jump past five.
            if (drifted() == kDriftedToAge) {
                s.flag2 = true;
                out.agedFurther = true;
            }
        }
        return out;
    }
    if (!newTrial)
        return out;
    key = 1;
    if (drifted() == kDriftedToAge) {
        out.corrected = true;
        out.agedNow = true;
        // The slots start again from zero because the second stage counts against another
        // threshold.
        s.flag1 = true;
        s.cursor = 1;
        s.drifted.fill(0);
    }
    return out;
}

// The order is offset, lowest, mean, highest. The mean is cut to an integer: 10, 11 and 13 give 34
// / 3 = 11.
std::array<int64_t, 4> sensorSummary(int32_t offset, std::span<const uint16_t> readings)
{
    if (readings.empty())
        return {offset, 0, 0, 0};
    const auto [low, high] = std::minmax_element(readings.begin(), readings.end());
    const int64_t sum = std::accumulate(readings.begin(), readings.end(), int64_t{0});
    return {offset, *low, sum / static_cast<int64_t>(readings.size()), *high};
}

QStringList countInDriftLog(QStringList lines, int32_t kind, const DriftLine *line,
                            const DriftOutcome &outcome, const QDate &today)
{
    if (lines.isEmpty()) {
        for (int i = 0; i < kCountLines; ++i)
            lines << QStringLiteral("0");
        lines << QStringLiteral("Date1") << QStringLiteral("Date2")
              << QString::fromLatin1(kDriftHeader);
    }
    // Pads a short log so that the fixed indices below exist.
    while (lines.size() < kHeadLines)
        lines << QString();
    if (!lines[kHeaderLine].trimmed().endsWith(QLatin1String("heure")))
        lines[kHeaderLine] = QString::fromLatin1(kDriftHeader);
    bump(lines[0]);
    // Kind 1 counts on index 2; a negative kind or one above 2 counts on index 4.
    bump(lines[kind >= 0 && kind <= 2 ? 1 + kind : kKindOthersLine]);
    if (outcome.agedNow)
        lines[kDate1Line] = dateText(today);
    if (outcome.agedFurther)
        lines[kDate2Line] = dateText(today);
    // Without a trial line only the counters and dates change.
    if (line == nullptr)
        return lines;
    QStringList fields;
    // The total was raised above, so it serves as this trial's number.
    fields << lines[0] << dateText(line->date) << QString::number(line->frequencyHz);
    for (const auto &sensor : line->sensors) {
        for (int64_t value : sensor)
            fields << QString::number(value);
    }
    const CoupledMeans &m = line->means;
    for (double value : {m.xPodo, m.yPodo, m.xPost, m.yPost, m.deltaX(), m.deltaY()})
        fields << twoDecimals(value);
    fields << QString::number(line->corrected ? 1 : 0);
    lines << fields.join(QLatin1Char(';'));
    return lines;
}

bool updateDriftLog(int32_t kind, const DriftLine *line, const DriftOutcome &outcome)
{
    const QString path = state().appFile(QStringLiteral("_molta.log"));
    QStringList lines;
    {
        QFile in(path);
        if (in.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(in.readAll());
            lines = text.split(QStringLiteral("\r\n"));
            // A single piece means no CRLF was found, so plain line feeds are tried.
            if (lines.size() == 1)
                lines = text.split(QLatin1Char('\n'));
            // Trailing blank lines would otherwise separate the new row from the previous ones.
            while (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
        }
    }
    lines = countInDriftLog(lines, kind, line, outcome, QDate::currentDate());
    QFile out;
    if (!platform::openDataFile(out, path, QIODevice::WriteOnly | QIODevice::Truncate)) {
        logLine(QStringLiteral("_molta.log : cannot be written"));
        return false;
    }
    const QByteArray bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // A short write or a failed flush reports false.
    return out.write(bytes) == bytes.size() && out.flush();
}

} // namespace vt::podo
