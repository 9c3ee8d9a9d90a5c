// The 3D exercises: the dialog "Paramètres 3D" runs the stand-in 3D program of sim/solvane
// with the exercise's command line, waits for it, reads and deletes its score file and
// keeps the score or not. The run time is measured on a test clock, so that a run "of the
// full duration" takes a moment; the program itself really runs.
#include "TfmParam3D.h"

#include "MessageBoxes.h"
#include "PracticeSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <optional>

using namespace training;
namespace messages = practice::messages;

namespace {

// Adjacent literals join at compile time, so the path is fixed by the build's VT_BIN_DIR. It
// serves both as the configured program and as the target of a link.
const QString kStandIn = QStringLiteral(VT_BIN_DIR "/solvane-sim");

// One call of the dialog's score writer, kept with the arguments as they came, so that a test can
// tell a dropped score (no row) from a kept one.
struct Row
{
    int type = 0;
    QString level;
    QString score;
};

// Pending events are handled first, so that the grab shows the widget with its latest changes. A
// failed save fails the test but lets it go on.
void screenshot(QWidget &widget, const QString &name)
{
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

class Param3D : public ::testing::Test
{
protected:
    void SetUp() override
    {
        messages::reset();
        m_app = qEnvironmentVariable("EQUORIX_HOME");
        // This must come before the removals: with an empty m_app the next line would delete
        // "/Temp" at the root of the disk. A fatal failure here also skips the test body.
        ASSERT_FALSE(m_app.isEmpty());
        QDir(m_app + QStringLiteral("/Temp")).removeRecursively();
        // QFile::link does not overwrite, so a link left by an earlier run would make the test of
        // the default program fail.
        QFile::remove(m_app + QStringLiteral("/SOLVANE"));
        // The program inherits this process's environment, and what one test sets would otherwise
        // still hold in the next.
        for (const char *name : {"SOLVANE_RUN_MS", "SOLVANE_SCORE", "SOLVANE_NO_SCORE",
                                 "SOLVANE_EXIT", "SOLVANE_ARGS_FILE"})
            qunsetenv(name);
        // Comes after the loop, which has just unset this same variable.
        qputenv("SOLVANE_RUN_MS", "0");
        setProgram(kStandIn);
    }
    void TearDown() override
    {
        // The runner is static and outlives the dialog, so it has to be taken back here.
        TfmParam3D::setRunner(nullptr);
        messages::reset();
    }

    // Rewrites the whole file, so a second call replaces the program set by SetUp. An empty path
    // leaves out the [Options] group altogether, which is how a test asks for the default program.
    // The file is flushed and closed when ini goes out of scope.
    void setProgram(const QString &path)
    {
        QFile ini(m_app + QStringLiteral("/Equorix.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Main]\r\nLanguage=12\r\n");
        if (!path.isEmpty())
            ini.write("[Options]\r\nProgramme3D=" + path.toUtf8() + "\r\n");
    }

    // A dialog whose writer keeps the rows, and whose clock says the run took runS.
    std::unique_ptr<TfmParam3D> dialog(double runS)
    {
        // The writer holds the fixture's this pointer, so the dialog must not outlive the fixture;
        // the tests keep it in a local variable.
        auto d = std::make_unique<TfmParam3D>(
            m_app, [this](int type, const QString &level, const QString &score) {
                m_rows.push_back({type, level, score});
                return true;
            });
        // The count is shared because copying the clock function would otherwise copy the counter.
        // The first reading gives t0 and later ones t0 + runS, so a dialog is good for one
        // measured run: a second would start and end at the same instant and measure 0.
        auto calls = std::make_shared<int>(0);
        const auto t0 = std::chrono::steady_clock::now();
        d->setClock([calls, t0, runS] {
            return (*calls)++ == 0
                       ? t0
                       : t0 + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(runS));
        });
        return d;
    }

    QString m_app;
    std::vector<Row> m_rows;
};

TEST(Score3DRules, KeptAndDiscardedScores)
{
    const struct
    {
        const char *name;
        // nullopt stands for no file at all, an empty string for a file whose line is empty; the
        // two get different verdicts.
        std::optional<QString> line;
        double runS;
        Score3D verdict;
    } kCases[] = {
        {"a score at the full duration", QStringLiteral("42"), 180.0, Score3D::Kept},
        {"a score after a quarter", QStringLiteral("42"), 45.0, Score3D::Kept},
        {"0 at the full duration", QStringLiteral("0"), 180.0, Score3D::Kept},
        {"0 thirty seconds short", QStringLiteral("0"), 150.0, Score3D::Kept},
        {"0 just over thirty seconds short", QStringLiteral("0"), 149.9, Score3D::StoppedEarly},
        {"0 long after the duration", QStringLiteral("0"), 211.0, Score3D::StoppedEarly},
        {"0 after a quarter", QStringLiteral("0"), 45.0, Score3D::StoppedEarly},
        {"an empty line", QString(), 180.0, Score3D::Empty},
        {"no file", std::nullopt, 180.0, Score3D::Missing},
    };
    // The duration asked for is 180 s throughout. A score of 0 is kept at 150.0 s but not at 149.9
    // s or 211 s, while 42 is kept even at 45 s: the run time matters for a 0 alone.
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(judgeScore3D(c.line, c.runS, 180), c.verdict);
    }
}

TEST(Score3DRules, TheCommandLineOfTheProgram)
{
    // Forward 5, backward -2, left 4, right 3: forward twice, right twice, backward, left
    // twice, forward.
    EXPECT_EQ(arguments3D(12, 0, 240, {5, -2, 4, 3}).join(QLatin1Char(' ')),
              QStringLiteral("6 0 240 5 5 3 3 -2 4 4 5"));
    // The first argument is the type less 6: 31 gives 25, as 12 gave 6. Zero movements still fill
    // their eight places, so the positions on the command line do not shift.
    EXPECT_EQ(arguments3D(31, 4, 5000, {0, 0, 0, 0}).join(QLatin1Char(' ')),
              QStringLiteral("25 4 5000 0 0 0 0 0 0 0 0"));
}

TEST_F(Param3D, TheDialogRunsTheProgramAndKeepsOrDropsItsScore)
{
    const struct
    {
        const char *name;
        const char *score; // nullptr: the program writes no score file
        double runS;       // on the test clock
        bool kept;
    } kCases[] = {
        {"a score at the full duration", "37", 180.0, true},
        {"0 at the full duration", "0", 180.0, true},
        {"0 after a quarter", "0", 45.0, false},
        {"an empty score", "", 180.0, false},
        {"no score file", nullptr, 180.0, false},
    };
    const QString scoreFile = m_app + QStringLiteral("/Temp/Score.txt");
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        m_rows.clear();
        // The environment outlasts an iteration, so a case with a score has to clear the variable
        // that suppresses the file.
        if (c.score) {
            qunsetenv("SOLVANE_NO_SCORE");
            qputenv("SOLVANE_SCORE", c.score);
        } else {
            qputenv("SOLVANE_NO_SCORE", "1");
        }
        // A new dialog for each case, since its clock measures one run.
        auto d = dialog(c.runS);
        d->prepare(9, {6, 2, 3, 4});
        TfmParam3D::setRunner([](TfmParam3D &shown) { shown.B_OkClick(); });
        // A dropped score is still an accepted dialog: the program ran, and no message appears
        // either.
        EXPECT_EQ(d->run(), QDialog::Accepted);
        ASSERT_TRUE(d->lastRun().has_value());
        EXPECT_TRUE(d->lastRun()->started);
        // Exact equality holds because the table has whole seconds, which pass through the clock's
        // ticks unchanged.
        EXPECT_EQ(d->lastRun()->runS, c.runS);
        ASSERT_EQ(m_rows.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(m_rows[0].type, 9);
            // No level was chosen here, so this is the dialog's initial one.
            EXPECT_EQ(m_rows[0].level, QStringLiteral("Moyen"));
            EXPECT_EQ(m_rows[0].score, QString::fromUtf8(c.score));
        }
        // The score file is read once: it is gone afterwards.
        EXPECT_FALSE(QFile::exists(scoreFile));
        EXPECT_TRUE(messages::shown().isEmpty());
    }
}

TEST_F(Param3D, TheProgramGetsTheExercisesCommandLineInTheApplicationFolder)
{
    const QString argsFile = m_app + QStringLiteral("/args.txt");
    qputenv("SOLVANE_ARGS_FILE", argsFile.toUtf8());
    qputenv("SOLVANE_SCORE", "12");
    // The default program: "Solvane" of the application folder, whatever its case.
    setProgram(QString());
    // The link is in capitals while the default name is "Solvane", so it is found only by a search
    // that ignores case.
    ASSERT_TRUE(QFile::link(kStandIn, m_app + QStringLiteral("/SOLVANE")));
    auto d = dialog(600.0);
    d->prepare(12, {5, -2, 4, 3});
    TfmParam3D::setRunner([](TfmParam3D &shown) {
        shown.setLevelIndex(0);
        // The duration steps by a minute.
        auto *duration = shown.findChild<QSpinBox *>(QStringLiteral("seDuree"));
        // A failed ASSERT leaves this lambda only, and OK is then not pressed.
        ASSERT_NE(duration, nullptr);
        // The duration starts at 180 s: seven steps of 60 s make the 600 expected on the command
        // line, which is also the run time on the test clock.
        duration->stepBy(7);
        screenshot(shown, QStringLiteral("ludora-param3d"));
        shown.B_OkClick();
    });
    EXPECT_EQ(d->run(), QDialog::Accepted);
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll().trimmed(), QByteArray("6 0 600 5 5 3 3 -2 4 4 5"));
    ASSERT_EQ(m_rows.size(), 1u);
    // The row keeps the exercise's own type, 12, though the program was given 6.
    EXPECT_EQ(m_rows[0].type, 12);
    EXPECT_EQ(m_rows[0].level, QStringLiteral("Débutant"));
    EXPECT_EQ(m_rows[0].score, QStringLiteral("12"));
}

TEST_F(Param3D, AScoreLeftByAnEarlierRunIsNotTakenForThisOne)
{
    QDir().mkpath(m_app + QStringLiteral("/Temp"));
    QFile stale(m_app + QStringLiteral("/Temp/Score.txt"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("77\r\n");
    stale.close();
    // With no new file written, the old 77 is the only score that could be found, and at the full
    // duration it would be kept.
    qputenv("SOLVANE_NO_SCORE", "1");
    auto d = dialog(180.0);
    d->prepare(7, {1, 1, 1, 1});
    TfmParam3D::setRunner([](TfmParam3D &shown) { shown.B_OkClick(); });
    d->run();
    EXPECT_EQ(d->lastRun()->verdict, Score3D::Missing);
    EXPECT_TRUE(m_rows.empty());
}

TEST_F(Param3D, AProgramThatCannotStartIsReportedAndNothingIsRecorded)
{
    setProgram(m_app + QStringLiteral("/no-such-folder/Solvane"));
    auto d = dialog(180.0);
    d->prepare(7, {1, 1, 1, 1});
    TfmParam3D::setRunner([](TfmParam3D &shown) { shown.B_OkClick(); });
    EXPECT_EQ(d->run(), QDialog::Rejected);
    // A failed start still leaves a lastRun, with started false.
    EXPECT_FALSE(d->lastRun()->started);
    EXPECT_TRUE(m_rows.empty());
    const QStringList shown = messages::shown();
    // Fatal, because the lines below index the list.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Le programme 3D n'a pas pu être lancé :")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("no-such-folder/Solvane")));
    // The system's own reason follows the path.
    EXPECT_GT(shown[0].split(QLatin1Char('\n')).value(2).size(), 0);
}

} // namespace
