// Equora's tables as the database tool makes them: created and checked with the others,
// their initial rows loaded once and consistent with one another, their unique indexes
// refusing what the dialogs refuse.
#include "Database.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

struct ToolRun
{
    int status;
    QString output;
};

ToolRun tool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VT_BIN_DIR "/equorix-db"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

int count(const vt::storage::Connection &c, const QString &sql)
{
    return c.scalar(sql).value_or(QVariant(-1)).toInt();
}

class ClinicalTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_app.file(QStringLiteral("clinic"));
        const ToolRun r = tool({QStringLiteral("init"), m_folder});
        ASSERT_EQ(r.status, 0) << r.output.toStdString();
        ASSERT_TRUE(m_db.open(vt::storage::databaseFile(m_folder), false, nullptr));
    }

    vt::test::TempAppFolder m_app;
    QString m_folder;
    vt::storage::Connection m_db;
};

TEST_F(ClinicalTables, InitCreatesThemWithTheirInitialRowsOnce)
{
    const int protocols = count(m_db, "SELECT COUNT(*) FROM Type");
    const int lists = count(m_db, "SELECT COUNT(*) FROM BilanParam");
    EXPECT_GT(protocols, 0);
    EXPECT_EQ(count(m_db, "SELECT COUNT(*) FROM Stimulation"), 1);
    EXPECT_GT(count(m_db, "SELECT COUNT(*) FROM Norme"), 0);
    EXPECT_EQ(count(m_db, "SELECT COUNT(*) FROM Bilan"), 0);
    // One title row per parameter 1 to 11.
    EXPECT_EQ(count(m_db, "SELECT COUNT(DISTINCT TYPE) FROM BilanParam WHERE COTE = 0 "
                          "AND TYPE BETWEEN 1 AND 11"),
              11);
    EXPECT_EQ(count(m_db, "SELECT COUNT(*) FROM BilanParam WHERE COTE = 0"), 11);
    for (const char *table : {"Type", "Stimulation", "Bilan", "BilanParam", "Norme"})
        EXPECT_EQ(count(m_db, QStringLiteral("SELECT COUNT(*) FROM Version WHERE NomTable = '%1'")
                                  .arg(QLatin1String(table))),
                  1)
            << table;

    const ToolRun again = tool({QStringLiteral("init"), m_folder});
    ASSERT_EQ(again.status, 0) << again.output.toStdString();
    EXPECT_EQ(count(m_db, "SELECT COUNT(*) FROM Type"), protocols);
    EXPECT_EQ(count(m_db, "SELECT COUNT(*) FROM BilanParam"), lists);
    EXPECT_EQ(tool({QStringLiteral("check"), m_folder}).status, 0);
}

// Every shipped protocol can be recorded as it stands: 1 to 4 measures, a duration and a
// frequency the protocol dialog offers, four seven-character situation codes, and norms
// that exist.
TEST_F(ClinicalTables, ShippedProtocolsAreConsistent)
{
    const QStringList durations{"25.6", "31.6", "51.2", "102.4", "204.8", "409.6"};
    QSqlQuery q = m_db.query(QStringLiteral(
        "SELECT Code, Duree, Freq, Nb_Mesures, MES_1, MES_2, MES_3, MES_4, FK_NORM_1, "
        "FK_NORM_2, FK_NORM_3, FK_NORM_4 FROM Type"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        const std::string code = q.value(0).toString().toStdString();
        EXPECT_TRUE(durations.contains(q.value(1).toString())) << code;
        EXPECT_TRUE(q.value(2).toInt() == 5 || q.value(2).toInt() == 40) << code;
        const int measures = q.value(3).toInt();
        EXPECT_TRUE(measures >= 1 && measures <= 4) << code;
        for (int k = 0; k < 4; ++k) {
            const QString situation = q.value(4 + k).toString();
            EXPECT_EQ(situation.size(), 7) << code;
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[01]{7}$")).match(situation).hasMatch())
                << code;
            const int norm = q.value(8 + k).toInt();
            if (k < measures) {
                EXPECT_EQ(count(m_db, QStringLiteral("SELECT COUNT(*) FROM Norme WHERE "
                                                     "PK_NORME = %1")
                                          .arg(norm)),
                          1)
                    << code << " measure " << k + 1;
            }
        }
    }
    EXPECT_GT(rows, 0);
}

// The unique indexes refuse a second protocol of the same code, a second norm of the same
// name and a second choice of the same text on the same side of the same parameter.
TEST_F(ClinicalTables, UniqueIndexesRefuseDuplicates)
{
    struct Case
    {
        const char *insert;
        bool refused;
    };
    const Case cases[] = {
        {"INSERT INTO Type (Code, Duree, Freq, Nb_Mesures) SELECT Code, '51.2', 40, 1 "
         "FROM Type LIMIT 1",
         true},
        {"INSERT INTO Type (Code, Duree, Freq, Nb_Mesures) VALUES ('Nouveau', '51.2', 40, 1)",
         false},
        {"INSERT INTO Norme (NOM) SELECT NOM FROM Norme LIMIT 1", true},
        {"INSERT INTO BilanParam (TYPE, COTE, NOM) SELECT TYPE, COTE, NOM FROM BilanParam "
         "WHERE COTE = 1 LIMIT 1",
         true},
        // The same text on the other side, or as another parameter's choice, is allowed.
        {"INSERT INTO BilanParam (TYPE, COTE, NOM) SELECT TYPE, 2, 'Ailleurs' FROM BilanParam "
         "WHERE COTE = 1 LIMIT 1",
         false},
    };
    for (const Case &c : cases) {
        bool refused = false;
        try {
            m_db.exec(QString::fromLatin1(c.insert));
        } catch (const vt::storage::StorageError &) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.insert;
    }
}

TEST_F(ClinicalTables, CheckFindsAMissingClinicalTableOrColumn)
{
    const char *changes[][2] = {
        {"DROP TABLE Bilan", "table Bilan missing"},
        {"ALTER TABLE Type DROP COLUMN MES_4", "table Type: column MES_4 missing"},
    };
    for (const auto &change : changes) {
        vt::test::TempAppFolder app;
        const QString folder = app.file(QStringLiteral("clinic"));
        ASSERT_EQ(tool({QStringLiteral("init"), folder}).status, 0);
        {
            vt::storage::Connection c;
            ASSERT_TRUE(c.open(vt::storage::databaseFile(folder), false, nullptr));
            c.exec(QString::fromLatin1(change[0]));
        }
        const ToolRun r = tool({QStringLiteral("check"), folder});
        EXPECT_EQ(r.status, 1) << change[0];
        EXPECT_TRUE(r.output.contains(QString::fromLatin1(change[1]))) << r.output.toStdString();
    }
}

} // namespace
