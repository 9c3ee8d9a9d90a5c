// The progression chart of the exercise page ("Historique de progression"): the scores of
// one level of one game, record after record, for the current patient.
//
// The plan is pure (no widget): point k (from 1) is the k-th record of the level in the
// order the page lists them, its y the score read as a whole number. With one record the
// left axis spans that score minus and plus 1; with more it follows the chart settings:
// automatic, or from a minimum to a maximum with a step.
#pragma once

#include "GameRecords.h"

#include <QColor>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace training {

// Chart settings of "Equorix.INI": [Graphes] Ludorix_Auto, Ludorix_Min, Ludorix_Max,
// Ludorix_Pas and PenWidth, [Couleurs] shHistorique (the screen colour of the series).
struct HistorySettings
{
    bool autoAxis = true;
    double minimum = 0.0;
    double maximum = 100.0;
    double step = 10.0;
    int penWidth = 2;          // pixels
    QColor colour = Qt::black; // 24-bit colour value 0
};

// Reads the settings of an application folder; missing keys keep the defaults. Numbers
// accept the comma as decimal separator, an empty text reads as 0.
HistorySettings readHistorySettings(const QString &appFolder);

// A score as the chart reads it: a whole number (a decimal one to the nearest); nothing
// for a text that is not a number.
std::optional<int> scoreValue(const QString &score);

struct HistoryPlan
{
    QString title;     // the level's name
    QString leftTitle; // "Temps (s)" for a score in seconds, "Score" otherwise
    std::vector<QPointF> points;
    bool autoAxis = true; // the left axis follows the points
    double minimum = 0.0; // the left axis otherwise
    double maximum = 0.0;
    double step = 0.0; // 0: the axis chooses
};

// The plan for records (in the page's order, of one game) and the level of the selected
// record; an empty level gives an empty plan with the axis titles.
HistoryPlan historyPlan(const std::vector<games::GameRecord> &records, int type,
                        const std::optional<QString> &level, const HistorySettings &settings);

// Draws plan into chart: one line series with its points marked, the two value axes.
void drawHistory(QChart *chart, const HistoryPlan &plan, const HistorySettings &settings);

} // namespace training
