/*
 * Turns the score texts of one level into points and draws them in a Qt chart, in three steps: the
 * settings come from the INI file, historyPlan computes points and axis limits without touching a
 * widget, and drawHistory applies them. The settings serve twice, for the axis limits in the plan
 * and for the pen in the drawing, so both calls should get the same ones. The functions keep
 * nothing between calls; the series and axes live in the chart and are found again by object name.
 */
#include "ProgressHistory.h"

#include "GameCatalogue.h"
#include "LevelText.h"
#include "PracticeSettings.h"

#include <QChart>
#include <QCoreApplication>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace training {

namespace {

const QString kGraphs = QStringLiteral("Graphes");
const QString kColours = QStringLiteral("Couleurs");
// The one-record axis: the score plus and minus this.
constexpr double kSingleRecordSpan = 1.0;
constexpr int kMinPenWidth = 1;
constexpr int kMaxPenWidth = 10;
// More ticks than this on an axis is a step typed too small: the axis chooses its own.
constexpr double kMaxTicks = 100.0;

QString text(const char *source)
{
    return QCoreApplication::translate("training::ProgressHistory", source);
}

// A number typed in the options: comma or point, an empty text is 0.
std::optional<double> number(const QString &typed)
{
    const QString t = typed.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

HistorySettings readHistorySettings(const QString &appFolder)
{
    HistorySettings s;
    const QString ini = practice::equorixIniPath(appFolder);
    const auto read = [&](const QString &section, const char *key) {
        return practice::readIniValue(ini, section, QLatin1String(key));
    };
    const QString autoAxis = read(kGraphs, "Ludorix_Auto").trimmed();
    // Only "0" and "false" in any case switch the automatic axis off; other non-empty text
    // switches it on.
    if (!autoAxis.isEmpty())
        s.autoAxis = autoAxis != QLatin1String("0") &&
                     autoAxis.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    for (const auto &[key, target] :
         {std::pair{"Ludorix_Min", &s.minimum}, std::pair{"Ludorix_Max", &s.maximum},
          std::pair{"Ludorix_Pas", &s.step}}) {
        const QString typed = read(kGraphs, key);
        // Null means the key is missing and keeps the default; a key present but empty goes on to
        // number() and becomes 0.
        if (typed.isNull())
            continue;
        if (const std::optional<double> v = number(typed))
            *target = *v;
    }
    bool ok = false;
    const int pen = read(kGraphs, "PenWidth").toInt(&ok);
    if (ok)
        s.penWidth = std::clamp(pen, kMinPenWidth, kMaxPenWidth);
    const int colour = read(kColours, "shHistorique").toInt(&ok);
    if (ok)
        s.colour = games::colourFromValue(colour);
    return s;
}

std::optional<int> scoreValue(const QString &score)
{
    const QString t = score.trimmed();
    bool ok = false;
    const int whole = t.toInt(&ok);
    if (ok)
        return whole;
    // The empty text is caught first because number() would make it a score of 0. Example: "12,6"
    // is no integer, reads as 12.6 and gives 13.
    const std::optional<double> v = t.isEmpty() ? std::nullopt : number(t);
    if (!v || std::abs(*v) > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(std::lround(*v));
}

HistoryPlan historyPlan(const std::vector<games::GameRecord> &records, int type,
                        const std::optional<QString> &level, const HistorySettings &settings)
{
    HistoryPlan plan;
    plan.leftTitle = games::scoreIsSeconds(type) ? text("Temps (s)") : text("Score");
    plan.autoAxis = settings.autoAxis;
    if (!settings.autoAxis) {
        // Limits typed in reverse are put in order: minimum 100 and maximum 0 give an axis from 0
        // to 100.
        plan.minimum = std::min(settings.minimum, settings.maximum);
        plan.maximum = std::max(settings.minimum, settings.maximum);
        plan.step = settings.step > 0.0 ? settings.step : 0.0;
    }
    if (!level)
        return plan;
    plan.title = *level;
    int k = 0;
    int lastScore = 0;
    for (const games::GameRecord &record : records) {
        if (record.type != type || record.level != *level)
            continue;
        // Counts each record of the level, readable or not: scores "12", "abc", "15" give the
        // points (1, 12) and (3, 15).
        ++k;
        // A score that is not a number keeps its place in the sequence without a point.
        if (const std::optional<int> y = scoreValue(record.score)) {
            plan.points.emplace_back(k, *y);
            lastScore = *y;
        }
    }
    // k is tested as well as the points, so two records with one readable score keep the
    // configured axis. A lone score of 12 gives 11 to 13 in steps of 1, even over a fixed axis.
    if (k == 1 && plan.points.size() == 1) {
        plan.autoAxis = false;
        plan.minimum = lastScore - kSingleRecordSpan;
        plan.maximum = lastScore + kSingleRecordSpan;
        plan.step = kSingleRecordSpan;
    }
    return plan;
}

void drawHistory(QChart *chart, const HistoryPlan &plan, const HistorySettings &settings)
{
    // The series and the axes are made once and then updated: a chart whose axes are
    // replaced while it is laid out keeps drawing the old ones.
    QLineSeries *series = chart->findChild<QLineSeries *>(QStringLiteral("SerieHistorique"));
    QValueAxis *bottom = chart->findChild<QValueAxis *>(QStringLiteral("AxeSequence"));
    QValueAxis *left = chart->findChild<QValueAxis *>(QStringLiteral("AxeScore"));
    if (!series || !bottom || !left) {
        chart->legend()->hide();
        series = new QLineSeries(chart);
        series->setObjectName(QStringLiteral("SerieHistorique"));
        series->setPointsVisible(true);
        chart->addSeries(series);
        bottom = new QValueAxis(chart);
        bottom->setObjectName(QStringLiteral("AxeSequence"));
        bottom->setLabelFormat(QStringLiteral("%d"));
        bottom->setTickType(QValueAxis::TicksDynamic);
        bottom->setTickAnchor(1.0);
        // An axis must belong to the chart before the series can be attached to it.
        chart->addAxis(bottom, Qt::AlignBottom);
        series->attachAxis(bottom);
        left = new QValueAxis(chart);
        left->setObjectName(QStringLiteral("AxeScore"));
        left->setLabelFormat(QStringLiteral("%g"));
        chart->addAxis(left, Qt::AlignLeft);
        series->attachAxis(left);
    }
    chart->setTitle(plan.title);
    QList<QPointF> points(plan.points.begin(), plan.points.end());
    series->replace(points);
    QPen pen(settings.colour);
    pen.setWidth(settings.penWidth);
    series->setPen(pen);

    bottom->setTitleText(text("Numéro de séquence"));
    // The x of the last point, not the number of points, since unreadable scores leave gaps.
    const int count = plan.points.empty() ? 1 : int(plan.points.back().x());
    // Whole sequence numbers, half a step of margin on each side.
    bottom->setRange(0.5, count + 0.5);
    // Integer division thins the labels of long histories: 35 records give a tick every 3, fewer
    // than 20 one at each record.
    bottom->setTickInterval(std::max(1, count / 10));

    left->setTitleText(plan.leftTitle);
    // The axis is reused, so dynamic ticks from an earlier drawing must be cleared here.
    left->setTickType(QValueAxis::TicksFixed);
    if (plan.autoAxis) {
        double low = 0.0;
        double high = 1.0;
        if (!plan.points.empty()) {
            const auto [lo, hi] = std::minmax_element(
                plan.points.begin(), plan.points.end(),
                [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
            low = lo->y();
            // Equal scores would give an empty range: all at 12 gives 12 to 13.
            high = hi->y() > low ? hi->y() : low + 1.0;
        }
        left->setRange(low, high);
        left->applyNiceNumbers();
    } else {
        left->setRange(plan.minimum,
                       plan.maximum > plan.minimum ? plan.maximum : plan.minimum + 1.0);
        // From 0 to 100, a step of 10 makes 10 intervals and is used; a step of 0.5 makes 200 and
        // leaves the fixed ticks.
        if (plan.step > 0.0 && (left->max() - left->min()) / plan.step <= kMaxTicks) {
            left->setTickType(QValueAxis::TicksDynamic);
            left->setTickAnchor(plan.minimum);
            left->setTickInterval(plan.step);
        }
    }
}

} // namespace training
