// The progression chart's plan and settings: which records make points, how scores read,
// the left axis for one record and for several, and the settings as "Equorix.INI" spells
// them.
#include "ProgressHistory.h"

#include "GameCatalogue.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace training;

namespace {

games::GameRecord record(int type, const char *level, const char *score)
{
    games::GameRecord r;
    r.type = type;
    r.level = QString::fromUtf8(level);
    r.score = QString::fromUtf8(score);
    return r;
}

TEST(ProgressHistory, ScoresAsTheChartReadsThem)
{
    const struct
    {
        const char *text;
        std::optional<int> value;
    } kCases[] = {
        {"42", 42},
        {" 7 ", 7},
        {"-3", -3},
        {"12,6", 13},
        {"12.4", 12},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1e99", std::nullopt},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scoreValue(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(ProgressHistory, PointsOfTheSelectedLevelAndTheLeftAxis)
{
    HistorySettings fixed;
    fixed.autoAxis = false;
    fixed.minimum = 100;
    fixed.maximum = 0; // typed the wrong way round
    fixed.step = 20;
    const std::vector<games::GameRecord> records = {
        record(1, "Facile", "40"), record(1, "Lent", "90"),   record(1, "Facile", "abandon"),
        record(1, "Facile", "31"), record(2, "Facile", "12"),
    };
    // A score that is not a number keeps its place in the sequence without a point.
    HistoryPlan plan = historyPlan(records, 1, QStringLiteral("Facile"), fixed);
    EXPECT_EQ(plan.title, QStringLiteral("Facile"));
    EXPECT_EQ(plan.leftTitle, QStringLiteral("Temps (s)"));
    EXPECT_EQ(plan.points, (std::vector<QPointF>{{1, 40}, {3, 31}}));
    EXPECT_FALSE(plan.autoAxis);
    EXPECT_EQ(plan.minimum, 0.0);
    EXPECT_EQ(plan.maximum, 100.0);
    EXPECT_EQ(plan.step, 20.0);

    // One record: its score plus and minus 1, whatever the settings.
    plan = historyPlan(records, 1, QStringLiteral("Lent"), HistorySettings());
    EXPECT_EQ(plan.points, (std::vector<QPointF>{{1, 90}}));
    EXPECT_FALSE(plan.autoAxis);
    EXPECT_EQ(plan.minimum, 89.0);
    EXPECT_EQ(plan.maximum, 91.0);

    // Another game: "Score"; no record selected: no point.
    plan = historyPlan(records, 0, std::nullopt, HistorySettings());
    EXPECT_EQ(plan.leftTitle, QStringLiteral("Score"));
    EXPECT_TRUE(plan.points.empty());
    EXPECT_TRUE(plan.title.isEmpty());
}

TEST(ProgressHistory, SettingsOfEquorixIni)
{
    const QString app = qEnvironmentVariable("EQUORIX_HOME");
    ASSERT_FALSE(app.isEmpty());
    QFile ini(app + QStringLiteral("/Equorix.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Graphes]\r\nLudorix_Auto=0\r\nLudorix_Min=2,5\r\nLudorix_Max=\r\n"
              "Ludorix_Pas=x\r\nPenWidth=40\r\n[Couleurs]\r\nshHistorique=16711680\r\n");
    ini.close();
    const HistorySettings s = readHistorySettings(app);
    EXPECT_FALSE(s.autoAxis);
    EXPECT_EQ(s.minimum, 2.5);
    EXPECT_EQ(s.maximum, 0.0); // an empty text reads as 0
    EXPECT_EQ(s.step, 10.0);   // not a number: the default stays
    EXPECT_EQ(s.penWidth, 10);
    EXPECT_EQ(s.colour, QColor(Qt::blue));
    QFile::remove(ini.fileName());
    const HistorySettings defaults = readHistorySettings(app);
    EXPECT_TRUE(defaults.autoAxis);
    EXPECT_EQ(defaults.maximum, 100.0);
    EXPECT_EQ(defaults.colour, QColor(Qt::black));
}

} // namespace
