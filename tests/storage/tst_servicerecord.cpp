// The recorder (veltra-service record) and the database: it never creates the database
// nor moves its alias; and killing it at random moments, and now and then the simulated
// force plate under it, never damages the database: after every run each trial stored
// before is byte for byte what it was, a trial the recorder reported is there, and
// equorix-db check finds the file sound.
#include "Database.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kRecordings = 50;
// Every so many runs the simulator is killed instead of the recorder.
constexpr int kSimulatorKillEvery = 10;
constexpr int kTrialMs = 400;
constexpr int kTrialHz = 40;
// Deadlines for things that normally take a second or two; they only stop a hung run.
constexpr int kProcessDeadlineMs = 60000;
constexpr unsigned kSeed = 20261214;

QString bin(const char *name)
{
    return QStringLiteral(VT_BIN_DIR "/") + QLatin1String(name);
}

// Every stored trial: its whole row as text and bytes, by ID_Acq.
using Trials = std::map<int, QByteArray>;

Trials storedTrials(const QString &folder)
{
    Trials trials;
    vt::storage::Connection c;
    QString error;
    EXPECT_TRUE(c.openReadOnly(vt::storage::databaseFile(folder), &error))
        << error.toStdString();
    if (!c.isOpen())
        return trials;
    QSqlQuery q = c.query(QStringLiteral(
        "SELECT ID_Acq, TypeAcq, CodeType, Duree, Frequence, TypePatient, Situation, "
        "Pointure, Taille, Data FROM Posturo ORDER BY ID_Acq"));
    while (q.next()) {
        QByteArray row;
        for (int i = 1; i < 9; ++i)
            row += q.value(i).toString().toUtf8() + '\x1f';
        row += q.value(9).toByteArray();
        trials[q.value(0).toInt()] = row;
    }
    return trials;
}

class Simulator
{
public:
    explicit Simulator(const QString &ini) : m_ini(ini) {}
    ~Simulator() { kill(); }

    // Starts the simulated plate and waits until it has written its port into the ini.
    bool start(unsigned seed)
    {
        m_process = std::make_unique<QProcess>();
        m_process->start(bin("forceplate-sim"),
                         {"--ini", m_ini, "--port", "1", "--type", "2", "--seed",
                          QString::number(seed)});
        QDeadlineTimer deadline(kProcessDeadlineMs);
        QByteArray output;
        while (!output.contains("COM1 is") && !deadline.hasExpired()) {
            if (!m_process->waitForReadyRead(int(deadline.remainingTime())))
                break;
            output += m_process->readAllStandardOutput();
        }
        return output.contains("COM1 is");
    }

    QProcess *process() const { return m_process.get(); }

    void kill()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(kProcessDeadlineMs);
        }
    }

private:
    QString m_ini;
    std::unique_ptr<QProcess> m_process;
};

struct RecorderRun
{
    bool finished = false; // false: killed
    int exitCode = -1;
    QString output;
};

// Records one trial, killing the recorder after killAfterMs (or the simulator instead
// when killSimulator); waits for the recorder to end either way.
RecorderRun record(Simulator &sim, int killAfterMs, bool killSimulator)
{
    QProcess recorder;
    recorder.setProcessChannelMode(QProcess::MergedChannels);
    recorder.start(bin("veltra-service"), {"record", "--duration", QString::number(kTrialMs),
                                           "--frequency", QString::number(kTrialHz)});
    RecorderRun run;
    if (!recorder.waitForStarted(kProcessDeadlineMs))
        return run;
    // The kill moment itself is the random input; it is not a wait for some event.
    const bool endedEarly = recorder.waitForFinished(killAfterMs);
    if (!endedEarly) {
        if (killSimulator)
            sim.kill();
        else
            recorder.kill();
    }
    const bool ended = recorder.waitForFinished(kProcessDeadlineMs);
    EXPECT_TRUE(endedEarly || ended) << "the recorder hung after its plate went away";
    if (!ended && !endedEarly) {
        recorder.kill();
        recorder.waitForFinished(kProcessDeadlineMs);
    }
    run.finished = recorder.exitStatus() == QProcess::NormalExit;
    run.exitCode = recorder.exitCode();
    run.output = QString::fromUtf8(recorder.readAll());
    return run;
}

int storedTrialId(const QString &output)
{
    static const QRegularExpression stored(QStringLiteral("Stored trial (\\d+):"));
    const auto m = stored.match(output);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void expectCheckClean(const QString &folder, int run)
{
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(bin("equorix-db"), {"check", folder});
    ASSERT_TRUE(check.waitForFinished(kProcessDeadlineMs));
    const QString output = QString::fromUtf8(check.readAll());
    EXPECT_EQ(check.exitCode(), 0) << "after run " << run << ":\n" << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("integrity ok"))) << output.toStdString();
}

// The alias points at a folder that is gone (an unplugged share): record stops before the
// plate is touched, says what to do, exits non-zero, and leaves the alias and <app>/DATA
// alone.
TEST(ServiceRecord, MissingDatabaseIsNeitherCreatedNorMoved)
{
    vt::test::TempAppFolder app;
    const QByteArray aliases = "[Aliases]\nEQUORIX=" + app.file("share/clinic").toUtf8() + "\n";
    app.write(QStringLiteral("aliases.ini"), aliases);
    QProcess recorder;
    recorder.setProcessChannelMode(QProcess::MergedChannels);
    recorder.start(bin("veltra-service"), {"record", "--duration", "1000"});
    ASSERT_TRUE(recorder.waitForFinished(kProcessDeadlineMs));
    const QString output = QString::fromUtf8(recorder.readAll());
    EXPECT_EQ(recorder.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(recorder.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("the database EQUORIX is not usable")) << output.toStdString();
    EXPECT_TRUE(output.contains("equorix-db init")) << output.toStdString();
    EXPECT_FALSE(output.contains("Stored trial")) << output.toStdString();
    EXPECT_EQ(vt::test::readFile(app.file("aliases.ini")), aliases);
    EXPECT_FALSE(QFile::exists(app.file("DATA/equorix.sqlite")));
}

TEST(RecordSoak, KilledRecordersAndPlatesLeaveEveryStoredTrialIntact)
{
    vt::test::TempAppFolder app;
    const QString folder = app.file(QStringLiteral("clinic"));
    {
        QProcess init;
        init.setProcessChannelMode(QProcess::MergedChannels);
        init.start(bin("equorix-db"), {"init", folder, "--alias", "EQUORIX"});
        ASSERT_TRUE(init.waitForFinished(kProcessDeadlineMs));
        ASSERT_EQ(init.exitCode(), 0) << init.readAll().toStdString();
    }
    const QString ini = app.write(QStringLiteral("VELTRA.INI"),
                                  "[PlatePosturo]\r\nTypePlate=2\r\nPortComm=1\r\n");
    Simulator sim(ini);
    ASSERT_TRUE(sim.start(kSeed));

    // One whole run first: its length spreads the kill moments over start-up, recording
    // and storing alike.
    QElapsedTimer clock;
    clock.start();
    const RecorderRun reference = record(sim, kProcessDeadlineMs, false);
    const auto wholeRunMs = int(clock.elapsed());
    ASSERT_EQ(reference.exitCode, 0) << reference.output.toStdString();
    Trials known = storedTrials(folder);
    ASSERT_EQ(known.size(), 1u);

    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> killAt(0, wholeRunMs + wholeRunMs / 5);
    int reported = 0;
    for (int i = 1; i <= kRecordings; ++i) {
        const bool killSimulator = i % kSimulatorKillEvery == 0;
        const int at = killAt(random);
        const RecorderRun run = record(sim, at, killSimulator);
        SCOPED_TRACE(QStringLiteral("run %1, kill of the %2 at %3 ms")
                         .arg(i)
                         .arg(killSimulator ? "simulator" : "recorder")
                         .arg(at)
                         .toStdString());

        const Trials now = storedTrials(folder);
        for (const auto &[id, row] : known) {
            const auto it = now.find(id);
            ASSERT_NE(it, now.end()) << "trial " << id << " vanished";
            EXPECT_EQ(it->second, row) << "trial " << id << " changed";
        }
        if (run.finished && run.exitCode == 0) {
            const int id = storedTrialId(run.output);
            EXPECT_TRUE(id > 0 && now.count(id) == 1) << run.output.toStdString();
            ++reported;
        }
        known = now;
        if (killSimulator || sim.process()->state() == QProcess::NotRunning) {
            expectCheckClean(folder, i);
            sim.kill();
            ASSERT_TRUE(sim.start(kSeed + unsigned(i)));
        }
    }
    expectCheckClean(folder, kRecordings);
    // Some runs must get through, or the kills never met a store.
    EXPECT_GT(reported, 0);
    std::printf("%d of %d runs stored a trial, %zu trials in the database\n", reported,
                kRecordings, known.size());
}

} // namespace
