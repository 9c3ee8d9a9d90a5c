// Two workstations on one database: two processes record trials and create examinations
// for the same five patients at the same time, 1000 operations each, through the
// programs' storage code (workstation_helper.cpp). Every row each one reports is in the
// database as it was written, no key is handed out twice, nothing fails. The run uses a
// data folder, or the test server's PostgreSQL database when VT_TEST_POSTGRES names one.
#include "Database.h"
#include "TestSupport.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlQuery>

#include <map>
#include <memory>
#include <set>

namespace {

using vt::storage::Connection;

constexpr int kOperations = 1000;
constexpr int kWorkstations = 2;
constexpr int kPatients = 5;
// Generous: the run takes seconds; a hang must still end the test.
constexpr int kRunDeadlineMs = 240000;

QString run(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VT_BIN_DIR "/equorix-db"), args);
    p.waitForFinished(120000);
    return p.exitCode() == 0
               ? QString()
               : QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// The samples a workstation wrote for its operation (as workstation_helper makes them).
QByteArray samples(int workstation, int operation)
{
    QByteArray bytes(2048 * 8, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + operation * 7 + workstation) & 0xff);
    return bytes;
}

struct Reported
{
    std::map<int, int> examinations;             // PK_EXA -> FK_PAT
    std::map<int, QString> trials;               // ID_Acq -> CodeType
    std::map<int, std::pair<int, int>> measures; // PK_MES -> (FK_EXA, FK_DAT)
    int duplicates = 0;
    QStringList failures;
};

void collect(const QString &output, Reported *r)
{
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(' '));
        bool fresh = true;
        if (f[0] == QLatin1String("E") && f.size() == 3)
            fresh = r->examinations.emplace(f[1].toInt(), f[2].toInt()).second;
        else if (f[0] == QLatin1String("T") && f.size() == 3)
            fresh = r->trials.emplace(f[1].toInt(), f[2]).second;
        else if (f[0] == QLatin1String("M") && f.size() == 4)
            fresh = r->measures.try_emplace(f[1].toInt(), f[2].toInt(), f[3].toInt()).second;
        else if (line != QLatin1String("ready"))
            r->failures << line;
        if (!fresh)
            ++r->duplicates;
    }
}

TEST(TwoWorkstations, RecordAtTheSameTimeWithoutLossOrDuplicate)
{
    vt::test::TempAppFolder app;
    std::unique_ptr<vt::test::TempServerDatabase> server;
    QString location = app.file("clinic");
    if (!vt::test::testServer().isEmpty()) {
        server = std::make_unique<vt::test::TempServerDatabase>();
        ASSERT_FALSE(server->address().isEmpty()) << server->error().toStdString();
        location = server->address();
    }
    const QString initFailure = run({"init", location});
    ASSERT_TRUE(initFailure.isEmpty()) << initFailure.toStdString();
    {
        Connection c;
        QString error;
        ASSERT_TRUE(c.open(vt::storage::databaseFile(location), false, &error))
            << error.toStdString();
        for (int p = 1; p <= kPatients; ++p)
            c.exec("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, POINTURE, TAILLE, CLASSE) "
                   "VALUES (?, 'Jeanne', ?, '38,0', '160', 1)",
                   {QStringLiteral("PATIENT%1").arg(p), QDate(1960, 1, p)});
    }

    std::vector<std::unique_ptr<QProcess>> stations;
    for (int w = 1; w <= kWorkstations; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(VT_BIN_DIR "/workstation_helper"),
                 {location, QString::number(w), QString::number(kOperations)});
        ASSERT_TRUE(p->waitForStarted(30000));
        stations.push_back(std::move(p));
    }
    // Both open the database, then start together.
    QDeadlineTimer deadline(kRunDeadlineMs);
    for (auto &p : stations) {
        while (!p->canReadLine() && p->state() == QProcess::Running && !deadline.hasExpired())
            p->waitForReadyRead(100);
        ASSERT_TRUE(p->canReadLine()) << p->readAllStandardError().toStdString();
    }
    for (auto &p : stations) {
        p->write("go\n");
        p->closeWriteChannel();
    }
    Reported reported;
    for (auto &p : stations) {
        ASSERT_TRUE(p->waitForFinished(int(deadline.remainingTime())));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        collect(QString::fromUtf8(p->readAllStandardOutput()), &reported);
    }
    EXPECT_TRUE(reported.failures.isEmpty()) << reported.failures.join('\n').toStdString();
    EXPECT_EQ(reported.duplicates, 0);
    EXPECT_EQ(reported.examinations.size(), size_t(kOperations));
    EXPECT_EQ(reported.trials.size(), size_t(kOperations));
    EXPECT_EQ(reported.measures.size(), size_t(kOperations));

    // Every reported row is stored as it was written, and nothing else.
    Connection c;
    ASSERT_TRUE(c.open(vt::storage::databaseFile(location), false, nullptr));
    std::map<int, int> examinations;
    for (QSqlQuery q = c.query("SELECT PK_EXA, FK_PAT FROM Examen"); q.next();)
        examinations.emplace(q.value(0).toInt(), q.value(1).toInt());
    EXPECT_EQ(examinations, reported.examinations);
    int trials = 0;
    for (QSqlQuery q = c.query("SELECT ID_Acq, CodeType, Data, FK_Norm FROM Posturo"); q.next();
         ++trials) {
        const int id = q.value(0).toInt();
        const QString code = q.value(1).toString();
        ASSERT_EQ(reported.trials.count(id), 1u) << id;
        EXPECT_EQ(reported.trials.at(id), code);
        const QStringList parts = code.mid(2).split(QLatin1Char('-'));
        EXPECT_EQ(q.value(2).toByteArray(), samples(parts[0].toInt(), parts[1].toInt())) << id;
        EXPECT_EQ(q.value(3).toInt(), 1) << id;
    }
    EXPECT_EQ(trials, kOperations);
    std::map<int, std::pair<int, int>> measures;
    for (QSqlQuery q = c.query("SELECT PK_MES, FK_EXA, FK_DAT FROM Mesure"); q.next();)
        measures.emplace(q.value(0).toInt(), std::pair{q.value(1).toInt(), q.value(2).toInt()});
    EXPECT_EQ(measures, reported.measures);
}

} // namespace
