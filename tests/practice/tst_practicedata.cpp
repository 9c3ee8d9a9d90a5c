// The practice database: schema, cascades, town list, patient rules, user filter, two
// connections, settings and the start-up order.
#include "PracticeFixture.h"

#include "Passwords.h"
#include "PatientModel.h"
#include "PatientRules.h"
#include "PracticeSettings.h"
#include "UserAccounts.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QThread>

using namespace practice;
using practice::test::PracticeFixture;

namespace {

// Runs the practice data module on a real database, in a temporary folder or on the test run's
// server. Helpers write rows with plain SQL, the tests act through TF_Data and PatientModel, and
// tables are counted again with SQL, so a stale model cannot hide a wrong table. The start-up
// tests have a fixture of their own with just an empty folder, because startDatabase must find
// settings, alias and data by itself. The current program is shared state that decides which
// tables a module leads and which rows a deletion takes, so tests set it before opening or
// deleting.
class PracticeData : public PracticeFixture
{
protected:
    // Keys of the rows written, in order of insertion. wMeasures holds two per examination:
    // indexes 0 and 1 belong to exams[0], 2 and 3 to exams[1]. otherMeasures holds one per
    // examination.
    struct EquoraPatient
    {
        int patient = 0;
        QList<int> exams;
        QList<int> wMeasures;
        QList<int> otherMeasures;
    };

    // A patient with two examinations, each with two "W" measures (each with its trial) and
    // one measure of another program ("P", with a trial too).
    EquoraPatient addEquoraPatient(const QString &nom, int firstTrial)
    {
        EquoraPatient p;
        p.patient = addPatient(nom);
        // Six consecutive trial numbers are used. From 100, the first examination gets 100 and 101
        // ("W") and 102 ("P"), the second 103, 104 and 105. Two patients in one test need ranges
        // that do not overlap, or counts by ID_Acq would mix them.
        int trial = firstTrial;
        for (int e = 0; e < 2; ++e) {
            const int exam = insert(
                "INSERT INTO Examen (FK_PAT, DATE_EXA) VALUES (?, '2024-01-02')", {p.patient});
            p.exams.append(exam);
            for (const char *type : {"W", "W", "P"}) {
                exec("INSERT INTO Posturo (ID_Acq) VALUES (?)", {trial});
                const int measure =
                    insert("INSERT INTO Mesure (FK_EXA, TYPE, FK_DAT) VALUES (?, ?, ?)",
                           {exam, QString::fromLatin1(type), trial});
                (QLatin1String(type) == QLatin1String("W") ? p.wMeasures : p.otherMeasures)
                    .append(measure);
                ++trial;
            }
        }
        return p;
    }

    // A snapshot of the row counts. The defaulted comparison covers all five members, so one
    // EXPECT_EQ shows that a failed cascade changed the size of none of these tables.
    struct Counts
    {
        int patients, exams, measures, trials, games;
        bool operator==(const Counts &) const = default;
    };
    Counts counts()
    {
        return {count("SELECT COUNT(*) FROM Patient"), count("SELECT COUNT(*) FROM Examen"),
                count("SELECT COUNT(*) FROM Mesure"), count("SELECT COUNT(*) FROM Posturo"),
                count("SELECT COUNT(*) FROM Jeu")};
    }
};

TEST_F(PracticeData, SchemaIsIdempotentWithNamedIndexesAndOneIdentityRow)
{
    QSqlDatabase db = m_data->database();
    // SetUp has already run this once, so this is the second run on a filled database. The wrapper
    // is needed because an ASSERT inside a helper returns from the helper only.
    ASSERT_NO_FATAL_FAILURE(initDataFolder());
    // One identity row, with empty texts (never NULL) for the name and the logo.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Clefs"), 1);
    // In SQL a comparison of NULL with '' is not true, so a NULL in either column would bring this
    // count to 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Clefs WHERE Nom = '' AND Logo = ''"), 1);
    for (const char *index :
         {"Patient_Existant", "Utilisateur existant", "Profession existante",
          "Prescripteur existant", "Pathologie existante", "IDDate", "FK_EXA", "Niveau_Existant"}) {
        EXPECT_EQ(indexCount(QString::fromLatin1(index)), 1) << index;
    }
    // The level names are unique per game only.
    exec("INSERT INTO ParamJeu (TYPE, NIVEAU) VALUES (1, 'Facile')");
    exec("INSERT INTO ParamJeu (TYPE, NIVEAU) VALUES (2, 'Facile')");
    // The failing insert uses its own query, as the fixture's exec() reports a refused statement
    // as a test failure.
    QSqlQuery dup(db);
    EXPECT_FALSE(
        dup.exec(QStringLiteral("INSERT INTO ParamJeu (TYPE, NIVEAU) VALUES (1, 'Facile')")));
    // Checks the reason too: a misspelt column would also make the insert fail, but not as a
    // unique violation.
    EXPECT_TRUE(vt::storage::SqlDialect::of(db).isUniqueViolation(dup.lastError()));
}

TEST_F(PracticeData, InitialRowsLoadOnceIntoEmptyTablesAndRefuseUnknownColumns)
{
    const vt::storage::Connection c = connect();
    // SetUp emptied Prof and Ville, which gives the loader tables to fill again here.
    const vt::storage::SchemaModule module = practiceSchema();
    QString error;
    const int added = vt::storage::loadInitialRows(c, module, module.initialRowsFolder, &error);
    ASSERT_GT(added, 0) << error.toStdString();
    EXPECT_GT(count("SELECT COUNT(*) FROM Prof"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Ville"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Users"), 0); // no user is shipped
    // Zero means nothing was added because the tables already hold rows; a failure would give -1.
    EXPECT_EQ(vt::storage::loadInitialRows(c, module, module.initialRowsFolder, nullptr), 0);

    // The second column name of this header closes the column list, adds values of its own and
    // comments out the rest. Pasted into an INSERT it would be valid SQL, so the loader has to
    // compare the names with the table's columns and refuse the file before any row goes in.
    m_app.write(QStringLiteral("rows/Path.csv"), "NOM;PK_PTH) VALUES (1);--\nLombalgie;1\n");
    EXPECT_EQ(vt::storage::loadInitialRows(c, module, m_app.file(QStringLiteral("rows")), &error),
              -1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Path"), 0);
}

TEST_F(PracticeData, EquoraPatientCascadeRemovesExamsWMeasuresAndTheirTrialsOnly)
{
    // The trials are 100 to 105 for the patient to delete and 200 to 205 for the one that stays.
    const EquoraPatient gone = addEquoraPatient(QStringLiteral("DURAND"), 100);
    const EquoraPatient kept = addEquoraPatient(QStringLiteral("MARTIN"), 200);

    QString error;
    ASSERT_TRUE(m_data->deletePatient(gone.patient, &error)) << error.toStdString();

    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient WHERE PK_PAT=?", {gone.patient}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Examen WHERE FK_PAT=?", {gone.patient}), 0);
    for (const int m : gone.wMeasures)
        EXPECT_EQ(count("SELECT COUNT(*) FROM Mesure WHERE PK_MES=?", {m}), 0);
    // Measures of other programs and their trials stay.
    for (const int m : gone.otherMeasures)
        EXPECT_EQ(count("SELECT COUNT(*) FROM Mesure WHERE PK_MES=?", {m}), 1);
    // Four of the six trials went with the "W" measures. The next check names the two left: 102
    // and 105, the third trial of each examination.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Posturo WHERE ID_Acq BETWEEN 100 AND 199"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Posturo WHERE ID_Acq IN (102, 105)"), 2);
    // The other patient is untouched.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Examen WHERE FK_PAT=?", {kept.patient}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Posturo WHERE ID_Acq >= 200"), 6);
}

TEST_F(PracticeData, ExaminationAndMeasureCascades)
{
    const EquoraPatient p = addEquoraPatient(QStringLiteral("DURAND"), 100);
    // The first "W" measure owns trial 100, so one trial of six goes and five stay.
    ASSERT_TRUE(m_data->deleteMeasure(p.wMeasures.first()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Posturo WHERE ID_Acq=100"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Posturo"), 5);

    ASSERT_TRUE(m_data->deleteExamination(p.exams.at(1)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Examen"), 1);
    // The "P" measure stays and still carries the key of the deleted examination. Trials 103 and
    // 104 went with the two "W" measures, which leaves 101, 102 and 105.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mesure WHERE FK_EXA=?", {p.exams.at(1)}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Posturo"), 3);
}

// On the server: the workstation's connection lost in the middle of a cascade (here the
// server ends it when the examination row is reached) keeps every row and tells the
// operator why; the next writes open the connection again and go through.
TEST_F(PracticeData, ServerConnectionLostInACascadeKeepsEveryRowAndIsOpenedAgain)
{
    // The local database runs inside the process and has no session that a server could end.
    if (!m_server)
        GTEST_SKIP() << "a lost connection is the server's case (the _pg run)";
    const EquoraPatient p = addEquoraPatient(QStringLiteral("DURAND"), 100);
    // A separate connection is needed: it outlives the cut and can still count the rows while the
    // module's own connection is gone.
    vt::storage::Connection admin = connect();
    // pg_backend_pid() is the session that runs the DELETE, so the trigger ends the workstation's
    // session and leaves the admin one alone.
    admin.exec(QStringLiteral(
        "CREATE FUNCTION cut_fn() RETURNS trigger AS $$ BEGIN "
        "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN OLD; END $$ LANGUAGE plpgsql"));
    admin.exec(QStringLiteral("CREATE TRIGGER cut BEFORE DELETE ON Examen FOR EACH ROW "
                              "EXECUTE FUNCTION cut_fn()"));
    auto rows = [&](const char *table) {
        return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            ->toInt();
    };

    QString error;
    EXPECT_FALSE(m_data->deleteExamination(p.exams.at(1), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("La connexion au serveur de la base de données "
                                                "a été perdue")))
        << error.toStdString();
    // The server rolls back an open transaction when its session ends, so the deletions made
    // before the cut come back: two examinations, six measures, six trials.
    EXPECT_EQ(rows("Examen"), 2);
    EXPECT_EQ(rows("Mesure"), 6);
    EXPECT_EQ(rows("Posturo"), 6);

    // The trigger has to go first, or the second attempt would be cut in the same way.
    admin.exec(QStringLiteral("DROP TRIGGER cut ON Examen"));
    EXPECT_TRUE(m_data->deleteExamination(p.exams.at(1), &error)) << error.toStdString();
    EXPECT_EQ(rows("Examen"), 1);

    // A patient posted through the patient page after a lost connection is stored.
    const int pid = count("SELECT pg_backend_pid()");
    // The number was read through the module's connection after it was opened again, so this ends
    // the new session.
    admin.exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    // pg_terminate_backend only sends the signal. Without waiting for the session to leave
    // pg_stat_activity, the post below could still run on the old one. The deadline of 30 seconds
    // keeps a session that never ends from hanging the test.
    const QDeadlineTimer deadline(30000);
    while (admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                        {pid})
                   ->toInt()
               > 0
           && !deadline.hasExpired())
        QThread::msleep(10);
    PatientModel *model = m_data->patients();
    const int row = model->newPatient();
    model->setField(row, QStringLiteral("NOM"), QStringLiteral("MARTIN"));
    model->setField(row, QStringLiteral("PRENOM"), QStringLiteral("Paul"));
    model->setField(row, QStringLiteral("BIRTHDT"), QDate(1950, 2, 3));
    model->setField(row, QStringLiteral("POINTURE"), QStringLiteral("42,0"));
    model->setField(row, QStringLiteral("TAILLE"), QStringLiteral("175"));
    const auto result = model->post(row);
    EXPECT_EQ(result.status, PatientModel::PostStatus::Posted) << result.message.toStdString();
    // DURAND from the start of the test and MARTIN, posted after the second loss.
    EXPECT_EQ(rows("Patient"), 2);
}

TEST_F(PracticeData, LudoraPatientCascadeRemovesTheRecordsOfEveryGame)
{
    // The module was opened for Equora in SetUp. deletePatient goes by the program set at the time
    // of the call, so this switch is enough to make it remove game records.
    setProgram(Program::Ludora);
    const int gone = addPatient(QStringLiteral("DURAND"));
    const int kept = addPatient(QStringLiteral("MARTIN"));
    // The types have gaps on purpose: a cascade that walked a short run of game numbers would miss
    // 31. Each patient gets five records.
    for (const int type : {0, 3, 5, 7, 31}) {
        exec("INSERT INTO Jeu (FK_PAT, TYPE, SCORE) VALUES (?, ?, '10')", {gone, type});
        exec("INSERT INTO Jeu (FK_PAT, TYPE, SCORE) VALUES (?, ?, '12')", {kept, type});
    }
    ASSERT_TRUE(m_data->deletePatient(gone));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Jeu WHERE FK_PAT=?", {gone}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Jeu WHERE FK_PAT=?", {kept}), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient"), 1);
}

// A failure half-way through a cascade (here: the fourth row to delete refuses) leaves
// every row in place, whether the deletion comes from the data module or the patient page.
TEST_F(PracticeData, FailureInTheMiddleOfACascadeLeavesEveryRow)
{
    const EquoraPatient p = addEquoraPatient(QStringLiteral("DURAND"), 100);
    // Index 2 is the first "W" measure of the second examination, so the cascade has already
    // deleted rows when the trigger refuses, and these have to come back.
    addTrigger("refuse", "BEFORE DELETE", "Mesure",
               QStringLiteral("OLD.PK_MES=%1").arg(p.wMeasures.at(2)), "disk full");
    // Taken after the set-up and before the first attempt; both attempts are compared with it, so
    // the first must leave nothing for the second to inherit.
    const Counts before = counts();

    QString error;
    EXPECT_FALSE(m_data->deletePatient(p.patient, &error));
    EXPECT_TRUE(error.contains(QLatin1String("disk full"))) << error.toStdString();
    EXPECT_EQ(counts(), before);

    PatientModel *model = m_data->patients();
    // The rows were written with SQL behind the model's back, so it must be read again before a
    // row can be looked up by key.
    model->select();
    const int row = model->rowOfKey(p.patient);
    ASSERT_GE(row, 0);
    EXPECT_FALSE(model->removePatient(row, &error));
    EXPECT_EQ(counts(), before);
    // The model has to keep the row too: a patient missing from the page but present in the table
    // would look deleted.
    EXPECT_GE(model->rowOfKey(p.patient), 0);

    setProgram(Program::Ludora);
    exec("INSERT INTO Jeu (FK_PAT, TYPE) VALUES (?, 0)", {p.patient});
    // With no condition the trigger refuses any patient row. The patient's game record must still
    // be there afterwards, so it may not be deleted in a transaction of its own.
    addTrigger("refusePatient", "BEFORE DELETE", "Patient", QString(), "locked");
    const Counts ludoraBefore = counts();
    EXPECT_FALSE(m_data->deletePatient(p.patient));
    EXPECT_EQ(counts(), ludoraBefore);
}

// Reads one key column in the model's row order, so comparing the lists checks the sorting as well
// as the content. A column the model lacks reads as 0. rowCount() counts the rows fetched so far,
// which is enough for the few rows used here.
QList<int> keysOf(const QSqlTableModel *model, const char *key)
{
    QList<int> keys;
    for (int row = 0; row < model->rowCount(); ++row)
        keys << model->record(row).value(QLatin1String(key)).toInt();
    return keys;
}

// The patient leads its examinations in date order (a day's by key), whatever order they
// were written in; the current examination leads its Equora measures only.
TEST_F(PracticeData, PatientLeadsExaminationsInDateOrderAndTheirEquoraMeasures)
{
    const EquoraPatient p = addEquoraPatient(QStringLiteral("DURAND"), 100);
    const int other = addPatient(QStringLiteral("MARTIN"));
    // exams[0] moves behind exams[1], which stays on 2 January. The new examination shares its day
    // and has a higher key, so the order must be exams[1], exams[0], sameDay.
    exec("UPDATE Examen SET DATE_EXA = '2024-05-01' WHERE PK_EXA = ?", {p.exams.at(0)});
    const int sameDay =
        insert("INSERT INTO Examen (FK_PAT, DATE_EXA) VALUES (?, '2024-05-01')", {p.patient});
    // The oldest date of all: if the patient filter let it through, it would come first in the
    // list.
    insert("INSERT INTO Examen (FK_PAT, DATE_EXA) VALUES (?, '2020-01-01')", {other});

    m_data->setCurrentPatient(p.patient);
    EXPECT_EQ(keysOf(m_data->examinations(), "PK_EXA"),
              QList<int>({p.exams.at(1), p.exams.at(0), sameDay}));
    // Choosing a patient also makes the first examination of the sorted list current, and the
    // measures follow it: mid(2, 2) is the pair belonging to exams[1], without its "P" measure.
    EXPECT_EQ(m_data->currentExamination(), p.exams.at(1));
    EXPECT_EQ(keysOf(m_data->measures(), "PK_MES"), p.wMeasures.mid(2, 2));

    m_data->setCurrentExamination(p.exams.at(0));
    EXPECT_EQ(keysOf(m_data->measures(), "PK_MES"), p.wMeasures.mid(0, 2));
    m_data->setCurrentExamination(sameDay);
    EXPECT_EQ(m_data->measures()->rowCount(), 0);

    // Another patient: its own examinations, and no measure of the first patient's.
    m_data->setCurrentPatient(other);
    // The measure list has to be renewed together with the patient, or the previous patient's
    // measures would stay on view beside the new examinations.
    EXPECT_EQ(m_data->examinations()->rowCount(), 1);
    EXPECT_EQ(m_data->measures()->rowCount(), 0);
    EXPECT_EQ(m_data->games(), nullptr);
}

TEST_F(PracticeData, LudoraPatientLeadsItsGameRecordsOfOneGameOrAll)
{
    // Must come before openData(): a module opened for Ludora has no examination or prescriber
    // model, and the one SetUp opened for Equora has no games.
    setProgram(Program::Ludora);
    // Qt knows a connection by its name, and adding one under a name in use replaces it. A second
    // module therefore needs a name of its own.
    const std::unique_ptr<TF_Data> ludora = openData(QStringLiteral("ludora"));
    const int patient = addPatient(QStringLiteral("DURAND"));
    const int other = addPatient(QStringLiteral("MARTIN"));
    for (const int type : {0, 3, 3, 7})
        exec("INSERT INTO Jeu (FK_PAT, TYPE) VALUES (?, ?)", {patient, type});
    exec("INSERT INTO Jeu (FK_PAT, TYPE) VALUES (?, 3)", {other});
    EXPECT_EQ(ludora->examinations(), nullptr);
    EXPECT_EQ(ludora->prescribers(), nullptr);

    ludora->setCurrentPatient(patient);
    EXPECT_EQ(ludora->games()->rowCount(), 4);
    // Two of the four records are of type 3. The choice stays in force when the patient changes,
    // and the other patient's single record is of that type too.
    ludora->setGameType(3);
    EXPECT_EQ(ludora->games()->rowCount(), 2);
    ludora->setCurrentPatient(other);
    EXPECT_EQ(ludora->games()->rowCount(), 1);
    // "All games" needs an empty optional, because 0 is itself a type that records use.
    ludora->setGameType(std::nullopt);
    ludora->setCurrentPatient(patient);
    EXPECT_EQ(ludora->games()->rowCount(), 4);
}

TEST_F(PracticeData, ReferenceSourcesAndTheSharedQueryReadTheTables)
{
    exec("INSERT INTO Users (NOM) VALUES ('ADMIN')");
    exec("INSERT INTO Pres (NOM, PRENOM) VALUES ('Martin', 'Paul')");
    exec("INSERT INTO Path (NOM) VALUES ('Vertiges')");
    // Opened after the inserts, so its models must show these rows without a select() from the
    // test.
    const std::unique_ptr<TF_Data> data = openData(QStringLiteral("sources"));
    EXPECT_EQ(data->users()->rowCount(), 1);
    EXPECT_EQ(data->prescribers()->rowCount(), 1);
    EXPECT_EQ(data->pathologies()->rowCount(), 1);
    EXPECT_EQ(data->practiceIdentity()->rowCount(), 1);
    // SetUp emptied the town and profession lists, so 0 is the right count here and not a sign of
    // an unread model.
    EXPECT_EQ(data->towns()->rowCount(), 0);
    EXPECT_EQ(data->professions()->rowCount(), 0);
    QSqlQuery &query = data->query();
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM Examen WHERE FK_PTH=1")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);
}

TEST(DateFormat, EnglishShowsTheMonthFirstEveryOtherLanguageTheDay)
{
    // Day and month differ and are both at most 12, so a swapped format still gives a valid date
    // and only the comparison of texts reveals it.
    const QDate date(2026, 3, 4);
    for (const int language : {9, 10, 12, 16, 7, 0}) {
        const QString expected = language == 9 ? "03/04/2026" : "04/03/2026";
        EXPECT_EQ(date.toString(dateFormatFor(language)), expected) << language;
    }
}

TEST_F(PracticeData, TownListAddsExactlyOneRowPerNewTown)
{
    const int before = count("SELECT COUNT(*) FROM Ville");
    // The result says whether a row was added: true the first time, false for the same pair again.
    EXPECT_TRUE(m_data->rememberTown(QStringLiteral("38000"), QStringLiteral("Grenoble")));
    EXPECT_FALSE(m_data->rememberTown(QStringLiteral("38000"), QStringLiteral("Grenoble")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ville"), before + 1);
    // Another town of the same postcode is one more row; an empty town is none.
    EXPECT_TRUE(m_data->rememberTown(QStringLiteral("38000"), QStringLiteral("Saint-Égrève")));
    EXPECT_FALSE(m_data->rememberTown(QStringLiteral("38000"), QString()));
    EXPECT_EQ(m_data->townsForPostcode(QStringLiteral("38000")),
              QStringList({QStringLiteral("Grenoble"), QStringLiteral("Saint-Égrève")}));
    EXPECT_TRUE(m_data->townsForPostcode(QStringLiteral("99999")).isEmpty());

    // Quotes are part of the text, never of the statement.
    const QString hostile = QStringLiteral("x\" OR \"1\"=\"1");
    // Placed between double quotes in a statement, this text would make the condition true for
    // every row and return both towns stored above. An empty result shows that it was compared as
    // a value.
    EXPECT_TRUE(m_data->townsForPostcode(hostile).isEmpty());
    EXPECT_TRUE(m_data->rememberTown(hostile, QStringLiteral("O\"Brien")));
    EXPECT_EQ(m_data->townsForPostcode(hostile), QStringList({QStringLiteral("O\"Brien")}));
}

// Writes that the database drops without an error (a trigger stands in for a damaged
// file) are failures, never reported as saved.
TEST_F(PracticeData, DroppedWritesAreNotReportedAsSaved)
{
    auto rows = [&] {
        return count("SELECT COUNT(*) FROM Ville") + count("SELECT COUNT(*) FROM Patient")
               + count("SELECT COUNT(*) FROM Users");
    };
    const int before = rows();
    // An empty message makes the trigger drop the row while the statement succeeds: RAISE(IGNORE)
    // locally, RETURN NULL on the server. No error is raised, so the code under test has to notice
    // that no row was stored.
    for (const char *table : {"Ville", "Patient", "Users"})
        addTrigger(QStringLiteral("drop_%1").arg(QLatin1String(table)), "BEFORE INSERT",
                   QLatin1String(table), QString(), QString());

    EXPECT_FALSE(m_data->rememberTown(QStringLiteral("38000"), QStringLiteral("Grenoble")));

    PatientModel *model = m_data->patients();
    const int row = model->newPatient();
    model->setField(row, QStringLiteral("NOM"), QStringLiteral("DURAND"));
    model->setField(row, QStringLiteral("PRENOM"), QStringLiteral("Paul"));
    model->setField(row, QStringLiteral("BIRTHDT"), QDate(1950, 2, 3));
    model->setField(row, QStringLiteral("POINTURE"), QStringLiteral("42,0"));
    model->setField(row, QStringLiteral("TAILLE"), QStringLiteral("175"));
    // All required fields are filled and valid, so the failure can only come from the dropped
    // insert.
    const auto result = model->post(row);
    EXPECT_EQ(result.status, PatientModel::PostStatus::Failed);
    EXPECT_EQ(result.message, QStringLiteral("La fiche du patient n'a pas été enregistrée !"));

    QSqlDatabase db = m_data->database();
    QString error;
    // The name is unknown, so a new user would have to be inserted, and the password passes the
    // rule of letters and digits. That leaves the trigger as the cause of the failure.
    EXPECT_FALSE(setUserPassword(db, QStringLiteral("NOBODY"), QStringLiteral("Premier1"),
                                 &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(rows(), before);
}

TEST_F(PracticeData, PatientRulesCheckFieldsInOrder)
{
    // The starting point for the cases: name, first name, shoe size, height, weight, birth date.
    // The weight is empty and the patient is still accepted, so weight is the optional field.
    PatientInput ok{QStringLiteral("O\"Brien"),
                    QStringLiteral("Ann"),
                    QStringLiteral("38,5"),
                    QStringLiteral("162"),
                    QString(),
                    QDate(1980, 5, 1)};
    const QString required = QStringLiteral("Les champs en couleur sont obligatoires !");
    const QString weight =
        QStringLiteral("Format incorrect pour le poids du patient ... Corrigez S.V.P. !");
    const QString size =
        QStringLiteral("Format incorrect pour la pointure du patient ... Corrigez S.V.P. !");
    const QString height =
        QStringLiteral("Format incorrect pour la taille du patient ... Corrigez S.V.P. !");
    struct Case
    {
        const char *what;
        std::function<void(PatientInput &)> change;
        QString message;
    };
    // Blank and zero are told apart. A mask with nothing typed ("  , ") counts as a missing field,
    // while "00,0" is a number that is out of range and gets the message of its own field.
    const Case cases[] = {
        {"complete", [](PatientInput &) {}, QString()},
        {"weight with comma", [](PatientInput &p) { p.poids = QStringLiteral("61,5"); }, QString()},
        {"no name", [](PatientInput &p) { p.nom = QStringLiteral(" "); }, required},
        {"empty shoe mask", [](PatientInput &p) { p.pointure = QStringLiteral("  , "); }, required},
        {"empty height mask", [](PatientInput &p) { p.taille = QStringLiteral("   "); }, required},
        {"no birth date", [](PatientInput &p) { p.birth = QDate(); }, required},
        {"weight zero", [](PatientInput &p) { p.poids = QStringLiteral("0"); }, weight},
        {"weight text", [](PatientInput &p) { p.poids = QStringLiteral("6x"); }, weight},
        {"shoe size zero", [](PatientInput &p) { p.pointure = QStringLiteral("00,0"); }, size},
        {"height zero", [](PatientInput &p) { p.taille = QStringLiteral("000"); }, height},
        {"weight checked before shoe size",
         [](PatientInput &p) {
             // Two fields are wrong at once, and the one message returned has to be the weight's.
             p.poids = QStringLiteral("-1");
             p.pointure = QStringLiteral("00,0");
         },
         weight},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case, so a change made for one does not reach the next.
        PatientInput input = ok;
        c.change(input);
        EXPECT_EQ(checkPatient(input), c.message) << c.what;
    }
    bool parsed = false;
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("42,5"), &parsed), 42.5);
    EXPECT_TRUE(parsed);
    // Empty text reads as 0 and still counts as parsed, so a caller that must tell a blank field
    // from a typed 0 has to look at the text itself.
    EXPECT_DOUBLE_EQ(readNumber(QString(), &parsed), 0.0);
    EXPECT_TRUE(parsed);
}

TEST_F(PracticeData, ClasseAtFourteenAndFifteenYearsWithAgeAdulteFourteen)
{
    // The day is passed to the functions and to post(), so the ages do not depend on when the test
    // runs.
    const QDate today(2026, 6, 15);
    struct Case
    {
        QDate birth;
        int age;
        int classe;
    };
    // Born on 16 June 2011, the year difference is 15, but the birthday is tomorrow, so the age is
    // 14. The class turns to 1 only when the age exceeds the limit: 14 with a limit of 14 is still
    // 0, 15 is 1.
    const Case cases[] = {
        {QDate(2012, 6, 15), 14, 0}, // fourteenth birthday today: a child
        {QDate(2011, 6, 16), 14, 0}, // fifteen tomorrow
        {QDate(2011, 6, 15), 15, 1}, // fifteenth birthday today: an adult
        {QDate(2011, 5, 20), 15, 1},
    };
    // post() takes the limit from the module, while patientClasse() gets it as an argument; both
    // have to give the same class.
    m_data->setAgeAdulte(14);
    PatientModel *model = m_data->patients();
    int n = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(ageInFullYears(c.birth, today), c.age) << c.birth.toString().toStdString();
        EXPECT_EQ(patientClasse(c.birth, today, 14), c.classe);
        const int row = model->newPatient();
        // A name for each case lets the query below find exactly the row just posted.
        model->setField(row, QStringLiteral("NOM"), QStringLiteral("ENFANT%1").arg(++n));
        model->setField(row, QStringLiteral("PRENOM"), QStringLiteral("Léa"));
        model->setField(row, QStringLiteral("BIRTHDT"), c.birth);
        model->setField(row, QStringLiteral("POINTURE"), QStringLiteral("35,0"));
        model->setField(row, QStringLiteral("TAILLE"), QStringLiteral("150"));
        const auto result = model->post(row, today);
        ASSERT_EQ(result.status, PatientModel::PostStatus::Posted) << result.message.toStdString();
        EXPECT_EQ(
            count("SELECT CLASSE FROM Patient WHERE NOM=?", {QStringLiteral("ENFANT%1").arg(n)}),
            c.classe);
    }
}

TEST_F(PracticeData, PostSetsFlagsAndRefusesADuplicatePatient)
{
    m_data->setCurrentUser(7);
    PatientModel *model = m_data->patients();
    // Used for both rows, so the second is the same patient in every field. The quote in the name
    // has to survive the duplicate check and the insert.
    auto fill = [&](int row) {
        model->setField(row, QStringLiteral("NOM"), QStringLiteral("O\"BRIEN"));
        model->setField(row, QStringLiteral("PRENOM"), QStringLiteral("Ann"));
        model->setField(row, QStringLiteral("BIRTHDT"), QDate(1980, 5, 1));
        model->setField(row, QStringLiteral("POINTURE"), QStringLiteral("38,5"));
        model->setField(row, QStringLiteral("TAILLE"), QStringLiteral("162"));
    };
    int row = model->newPatient();
    fill(row);
    ASSERT_EQ(model->post(row).status, PatientModel::PostStatus::Posted);
    QSqlQuery stored = exec("SELECT FLAG, FK_USE, DATE_PAT FROM Patient WHERE NOM='O\"BRIEN'");
    ASSERT_TRUE(stored.next());
    // None of these three columns was filled in above: post() adds the flag "A", the current
    // user's key and the day's date to a new row.
    EXPECT_EQ(stored.value(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(stored.value(1).toInt(), 7);
    EXPECT_EQ(stored.value(2).toDate(), QDate::currentDate());

    row = model->newPatient();
    fill(row);
    const auto result = model->post(row);
    EXPECT_EQ(result.status, PatientModel::PostStatus::Duplicate);
    EXPECT_EQ(result.message,
              QStringLiteral(
                  "Patient existant ... Annuler les modifications et rechercher le patient !"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Patient"), 1);
    // The refused row stays in the model next to the stored one, so the operator can correct it,
    // while the table holds one patient.
    EXPECT_EQ(model->rowCount(), 2); // still being edited
    // The row can be posted again after a refusal. It meets the same duplicate, and this time the
    // message is also shown.
    EXPECT_FALSE(model->postAndReport(row));
    EXPECT_EQ(messages::shown().last(), result.message);
    // Drops the refused row, so that the rest of the test works on the stored patient alone.
    model->revertAll();

    // A row of the external software ("V") becomes "M" when modified here.
    exec("UPDATE Patient SET FLAG='V'");
    // The flag was changed with SQL, so the model has to read the row again before post() can see
    // the "V".
    model->select();
    row = model->rowOfKey(count("SELECT PK_PAT FROM Patient"));
    model->setField(row, QStringLiteral("TAILLE"), QStringLiteral("163"));
    ASSERT_EQ(model->post(row).status, PatientModel::PostStatus::Posted);
    EXPECT_EQ(exec("SELECT FLAG FROM Patient").next(), true);
    QSqlQuery flag = exec("SELECT FLAG, FK_USE FROM Patient");
    ASSERT_TRUE(flag.next());
    EXPECT_EQ(flag.value(0).toString(), QStringLiteral("M"));
}

TEST_F(PracticeData, UserFilterFollowsTheCurrentUser)
{
    // The second argument is the owner, FK_USE: one patient for user 1 and two for user 2.
    addPatient(QStringLiteral("UN"), 1);
    addPatient(QStringLiteral("DEUX"), 2);
    addPatient(QStringLiteral("TROIS"), 2);
    PatientModel *model = m_data->patients();
    model->select();
    EXPECT_EQ(model->rowCount(), 3);

    // Setting a user restricts nothing by itself. The filter needs both the user and the switch on
    // the next line.
    m_data->setCurrentUser(1);
    m_data->setUserFilter(true);
    EXPECT_EQ(m_data->patientFilter(), QStringLiteral("FK_USE=1"));
    EXPECT_EQ(model->rowCount(), 1);
    // With the filter on, a change of user rewrites it and reloads the model; the test does not
    // call select() before counting.
    m_data->setCurrentUser(2);
    EXPECT_EQ(model->filter(), QStringLiteral("FK_USE=2"));
    EXPECT_EQ(model->rowCount(), 2);
    m_data->setUserFilter(false);
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(PracticeData, TwoConnectionsSeeEachOthersPostsAtOnce)
{
    auto other = openData(QStringLiteral("practice-test-other"));
    if (!m_server) {
        // In WAL mode readers do not block the writer, nor the writer the readers, which is what
        // two workstations on one local file depend on.
        QSqlQuery mode(other->database());
        ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
        EXPECT_EQ(mode.value(0).toString(), QStringLiteral("wal"));
    }

    PatientModel *mine = m_data->patients();
    const int row = mine->newPatient();
    mine->setField(row, QStringLiteral("NOM"), QStringLiteral("PARTAGE"));
    mine->setField(row, QStringLiteral("PRENOM"), QStringLiteral("Paul"));
    mine->setField(row, QStringLiteral("BIRTHDT"), QDate(1990, 1, 1));
    mine->setField(row, QStringLiteral("POINTURE"), QStringLiteral("44,0"));
    mine->setField(row, QStringLiteral("TAILLE"), QStringLiteral("180"));
    ASSERT_EQ(mine->post(row).status, PatientModel::PostStatus::Posted);

    // A model keeps the rows of its last read, so another connection's post appears after a
    // select(). townsForPostcode() below needs no such step.
    other->patients()->select();
    EXPECT_EQ(other->patients()->rowCount(), 1);
    EXPECT_TRUE(other->rememberTown(QStringLiteral("38000"), QStringLiteral("Grenoble")));
    EXPECT_EQ(m_data->townsForPostcode(QStringLiteral("38000")).size(), 1);
    QString error;
    // The patient posted by the first connection is deleted by the second, with the key taken from
    // the second one's own model.
    ASSERT_TRUE(
        other->deletePatient(other->patients()->field(0, QStringLiteral("PK_PAT")).toInt(), &error))
        << error.toStdString();
    mine->select();
    EXPECT_EQ(mine->rowCount(), 0);
}

TEST(PracticePasswords, HashesVerifyAndOldScrambledRowsAreRecognised)
{
    const QString hash = hashPassword(QStringLiteral("Secret42"));
    ASSERT_TRUE(hash.startsWith(QLatin1String("$argon2id$"))) << hash.toStdString();
    EXPECT_LE(hash.size(), kPasswordColumnSize);
    // Each hash has its own salt, so equal passwords give different texts. A stored hash can be
    // verified but not compared with a new one.
    EXPECT_NE(hashPassword(QStringLiteral("Secret42")), hash); // salted
    EXPECT_FALSE(isLegacyPassword(hash));
    EXPECT_EQ(verifyPassword(hash, QStringLiteral("Secret42")), PasswordMatch::Yes);
    EXPECT_EQ(verifyPassword(hash, QStringLiteral("secret42")), PasswordMatch::No);

    const QString old = scrambleLegacy(QStringLiteral("abc123"));
    EXPECT_NE(old, QStringLiteral("abc123"));
    EXPECT_TRUE(isLegacyPassword(old));
    EXPECT_EQ(unscrambleLegacy(old), QStringLiteral("abc123"));
    // The separate result tells a caller that the password is right but that the row is still in
    // the old form.
    EXPECT_EQ(verifyPassword(old, QStringLiteral("abc123")), PasswordMatch::YesLegacy);
    EXPECT_EQ(verifyPassword(old, QStringLiteral("abc124")), PasswordMatch::No);
    // A row without a password matches nothing, not even an empty entry.
    EXPECT_EQ(verifyPassword(QString(), QString()), PasswordMatch::No);
    // Bytes wrap modulo 256 both ways.
    const QString high = QString(QChar(0xF0)) + QChar(0xE0);
    EXPECT_EQ(unscrambleLegacy(scrambleLegacy(high)), high);
}

TEST_F(PracticeData, AdminCommandSetsOrCreatesAUserWithALoginTypablePassword)
{
    QSqlDatabase db = m_data->database();
    QString error;
    ASSERT_TRUE(setUserPassword(db, QStringLiteral("admin"), QStringLiteral("Premier1"), &error))
        << error.toStdString();
    // Same user in another case: names are stored in capitals, so this replaces the password of
    // the first row and adds no second one.
    ASSERT_TRUE(setUserPassword(db, QStringLiteral("ADMIN"), QStringLiteral("Second2")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Users"), 1);
    QSqlQuery stored = exec("SELECT PASS_WD FROM Users WHERE NOM='ADMIN'");
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(verifyPassword(stored.value(0).toString(), QStringLiteral("Second2")),
              PasswordMatch::Yes);
    // The login box takes letters and digits only: anything else could never be typed.
    for (const char *bad : {"", "avec espace", "point.", "accentué"})
        EXPECT_FALSE(setUserPassword(db, QStringLiteral("ADMIN"), QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(setUserPassword(db, QStringLiteral("o\"brien"), QStringLiteral("x1")));
    // Name to key and back again: the quote is kept, and the lower-case name given above is found
    // in capitals.
    EXPECT_EQ(m_data->userName(m_data->userKey(QStringLiteral("O\"BRIEN"))),
              QStringLiteral("O\"BRIEN"));
}

// CreateAlias moves only a name that stands for a folder back to <app>/DATA: a workstation
// whose name stands for the practice's server keeps writing there, and an unreachable
// server stops the start instead of sending the records to local files.
TEST_F(PracticeData, CreateAliasKeepsANameThatStandsForAServer)
{
    // Without a test server the address names a socket folder that does not exist, so the
    // connection fails locally and needs no network.
    const QString address =
        m_server ? m_server->address()
                 : QStringLiteral("postgresql:///equorix?host=") + m_app.file(QStringLiteral("no"));
    ASSERT_TRUE(writeAlias(m_app.path(), QStringLiteral("EQUORIX"), address));
    m_app.write(QStringLiteral("Equorix.INI"), "[Main]\nLanguage=16\nChangeLanguage=true\n");
    m_app.write(QStringLiteral("DATA/BilanParamIT/BilanParam.csv"), "italiano");
    // The callback takes the place of the version check and accepts the tables, so the outcome
    // depends on the alias and the connection alone. The settings do not mention CreateAlias, and
    // its default is true.
    const StartResult start = startDatabase(m_app.path(), [](const char *, bool createAlias, int) {
        EXPECT_TRUE(createAlias);
        return 0;
    });
    // CreateAlias is on, yet the name still stands for the server. Both runs must give this,
    // whether or not the server answers.
    EXPECT_EQ(readAlias(m_app.path(), QStringLiteral("EQUORIX")), address);
    // The assessment lists of a newly chosen language are the workstation's own files.
    EXPECT_EQ(vt::test::readFile(m_app.file(QStringLiteral("DATA/BilanParam.csv"))), "italiano");
    if (m_server) {
        ASSERT_NE(start.data, nullptr) << start.failure.toStdString();
        EXPECT_EQ(start.data->database().driverName(), QStringLiteral("QPSQL"));
    } else {
        // The start gives no module and a reason, instead of falling back to the DATA folder.
        EXPECT_EQ(start.data, nullptr);
        EXPECT_FALSE(start.failure.isEmpty());
    }
}

// Provides an empty application folder and no open database: each test writes the settings and
// alias it needs before it starts. The messages are cleared on both sides of a test, as several
// tests compare the whole list.
class PracticeStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setProgram(Program::Equora);
        messages::reset();
    }
    void TearDown() override { messages::reset(); }
    vt::test::TempAppFolder m_app;
};

TEST_F(PracticeStart, SettingsDefaultsAndValues)
{
    // With no file the result is not an error: fileFound is false and the defaults apply.
    PracticeSettings s = readPracticeSettings(m_app.path());
    EXPECT_FALSE(s.fileFound);
    EXPECT_EQ(s.language, 12);
    EXPECT_EQ(s.ageAdulte, 14);
    EXPECT_TRUE(s.createAlias);

    // The name is spelt in another case, and AgeAdulteMax comes before AgeAdulte with a value that
    // is no number. A reader that matched only the start of a key would take "x" instead of 16.
    m_app.write(QStringLiteral("EQUORIX.ini"),
                "; practice settings\r\n[Main]\r\nLanguage=9\r\nAgeAdulteMax=x\r\nAgeAdulte=16\r\n"
                "CreateAlias=false\r\n\r\n[Options]\r\nUserFilter=true\r\nSaveFreq=3\r\n");
    s = readPracticeSettings(m_app.path());
    EXPECT_TRUE(s.fileFound);
    EXPECT_EQ(s.language, 9);
    EXPECT_EQ(s.ageAdulte, 16);
    EXPECT_FALSE(s.createAlias);
    EXPECT_TRUE(s.userFilter);
    EXPECT_EQ(s.saveFreq, 3);
    // SaveIndex is missing from the file, so its default holds although the other keys were read.
    EXPECT_EQ(s.saveIndex, 1);

    ASSERT_TRUE(writePracticeSetting(m_app.path(), QStringLiteral("Main"),
                                     QStringLiteral("ChangeLanguage"), QStringLiteral("0")));
    const QByteArray text = vt::test::readFile(m_app.file(QStringLiteral("EQUORIX.ini")));
    // The writer edits the text in place. The comment stays at the top, the new key goes in after
    // the last key of its section, and the line ends remain CR LF.
    EXPECT_TRUE(text.startsWith("; practice settings")) << text.toStdString();
    EXPECT_TRUE(text.contains("CreateAlias=false\r\nChangeLanguage=0\r\n")) << text.toStdString();
    EXPECT_EQ(readPracticeSettings(m_app.path()).saveFreq, 3);
}

TEST_F(PracticeStart, VersionCheckResultsStopTheStartWithTheirMessage)
{
    // With the file present, the message about missing settings does not appear, and the list
    // below can be compared with exactly one text.
    m_app.write(QStringLiteral("Equorix.INI"), "[Main]\nLanguage=12\n");
    const QString missing =
        QStringLiteral("Tables de la base de données absentes. Le logiciel ne peut être lancé.");
    const QString version = QStringLiteral(
        "Version des tables incompatible ! Veuillez faire la mise à jour de la base de données.");
    const QString alias = QStringLiteral("Information BDE : alias EQUORIX introuvable !");
    const struct
    {
        int result;
        QString message;
    } cases[] = {{-5, missing}, {-2, missing}, {-4, version}, {-3, alias}, {-1, alias}};
    // Five results lead to three messages: -5 and -2 to missing tables, -4 to the wrong version,
    // -3 and -1 to the alias.
    for (const auto &c : cases) {
        messages::reset();
        const StartResult start =
            startDatabase(m_app.path(), [&](const char *name, bool createAlias, int expected) {
                EXPECT_STREQ(name, "EQUORIX");
                EXPECT_TRUE(createAlias);
                EXPECT_EQ(expected, 25);
                return c.result;
            });
        EXPECT_EQ(start.data, nullptr) << c.result;
        EXPECT_EQ(start.failure, c.message) << c.result;
        EXPECT_EQ(messages::shown(), QStringList{c.message}) << c.result;
    }
    // A refused check ends the start before an alias is written, so none of the five runs leaves
    // the file behind.
    EXPECT_FALSE(QFile::exists(m_app.file(QStringLiteral("aliases.ini"))));
}

TEST_F(PracticeStart, MissingSettingsFileIsReportedAndTheStartGoesOn)
{
    // Nothing is prepared here: the start has to report the missing file once and go on with the
    // default settings.
    const StartResult start =
        startDatabase(m_app.path(), [](const char *, bool, int) { return 0; });
    ASSERT_NE(start.data, nullptr) << start.failure.toStdString();
    EXPECT_EQ(messages::shown(),
              QStringList{QStringLiteral("Fichier de configuration absent Equorix.ini")});
    EXPECT_EQ(start.settings.language, 12);
    EXPECT_EQ(start.data->ageAdulte(), 14);
    // CreateAlias is true by default, so the name has been pointed at the folder's own DATA.
    EXPECT_EQ(readAlias(m_app.path(), QStringLiteral("EQUORIX")),
              m_app.file(QStringLiteral("DATA")));
    EXPECT_TRUE(start.data->isOpen());
}

TEST_F(PracticeStart, WithoutCreateAliasTheAliasMustExist)
{
    m_app.write(QStringLiteral("Equorix.INI"), "[Main]\nCreateAlias=false\n");
    StartResult start = startDatabase(m_app.path(), [](const char *, bool createAlias, int) {
        EXPECT_FALSE(createAlias);
        return 0;
    });
    // The check returned 0, so it is the missing alias that stops the start here, not the result
    // of the check.
    EXPECT_EQ(start.data, nullptr);
    EXPECT_EQ(messages::shown(),
              QStringList{QStringLiteral("Information BDE : alias EQUORIX introuvable !")});

    // The folder has to exist before the alias names it. It is not DATA, so a start that ignored
    // the alias would show up in dataFolder().
    QDir(m_app.path()).mkpath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(writeAlias(m_app.path(), QStringLiteral("EQUORIX"),
                           m_app.file(QStringLiteral("elsewhere"))));
    // A positive result lets the start go on as 0 does.
    start = startDatabase(m_app.path(), [](const char *, bool, int) { return 1; });
    ASSERT_NE(start.data, nullptr);
    // dataFolder() ends with a slash, although the alias was written without one.
    EXPECT_EQ(start.data->dataFolder(), m_app.file(QStringLiteral("elsewhere")) + QLatin1Char('/'));
}

TEST_F(PracticeStart, ChangeLanguageCopiesTheAssessmentListsOnceInEquora)
{
    m_app.write(QStringLiteral("Equorix.INI"), "[Main]\nLanguage=16\nChangeLanguage=true\n");
    m_app.write(QStringLiteral("DATA/BilanParam.csv"), "francais");
    m_app.write(QStringLiteral("DATA/BilanParamIT/BilanParam.csv"), "italiano");
    m_app.write(QStringLiteral("DATA/BilanParamIT/BilanParam.txt"), "");
    m_app.write(QStringLiteral("DATA/BilanParamEN/BilanParam.csv"), "english");

    // Ludora starts first and has to leave the lists alone. It must not clear ChangeLanguage
    // either, or the Equora start below would find nothing to do.
    setProgram(Program::Ludora);
    startDatabase(m_app.path(), [](const char *, bool, int) { return 0; });
    EXPECT_EQ(vt::test::readFile(m_app.file(QStringLiteral("DATA/BilanParam.csv"))), "francais");

    setProgram(Program::Equora);
    const StartResult start =
        startDatabase(m_app.path(), [](const char *, bool, int) { return 0; });
    ASSERT_NE(start.data, nullptr);
    // Language 16 takes the lists from BilanParamIT. The English folder is there to show that the
    // choice follows the language.
    EXPECT_EQ(vt::test::readFile(m_app.file(QStringLiteral("DATA/BilanParam.csv"))), "italiano");
    // Only the .csv list is taken over; the .txt file beside it in the same folder is not.
    EXPECT_FALSE(QFile::exists(m_app.file(QStringLiteral("DATA/BilanParam.txt"))));
    // The request is cleared once it is carried out. If it stayed, each start would overwrite the
    // lists in DATA again.
    EXPECT_FALSE(readPracticeSettings(m_app.path()).changeLanguage);
}

} // namespace
