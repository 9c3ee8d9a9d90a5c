/*
 * Owns the database connection of one data folder and the table models built on it, deletes
 * patients, examinations and measures with their dependent rows, and starts the database for a
 * program. startDatabase reads the settings, checks the tables, settles the folder, then opens a
 * TF_Data. open creates the models; setCurrentPatient and setCurrentExamination narrow the detail
 * models by key. close works in the reverse order, because models and queries must be gone before
 * their connection is removed.
 */
#include "TF_Data.h"

#include "AliasRegistry.h"
#include "ServerAddress.h"
#include "Database.h"
#include "MessageBoxes.h"
#include "PatientModel.h"
#include "Program.h"
#include "SqlWrites.h"

#include <AppFolder.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace practice {

namespace {

// A table's data source in a fixed order (QSqlTableModel sorts by one column only).
class OrderedTableModel : public QSqlTableModel
{
public:
    OrderedTableModel(QObject *parent, const QSqlDatabase &db, QString orderBy)
        : QSqlTableModel(parent, db)
        , m_orderBy(std::move(orderBy))
    {
    }

protected:
    // Qt asks for this clause when it builds the select, so setSort has no effect on the order.
    // The text goes in as it stands, which allows "DATE_EXA, PK_EXA".
    QString orderByClause() const override { return QStringLiteral("ORDER BY ") + m_orderBy; }

private:
    QString m_orderBy;
};

// Only a failed statement is an error here: a delete that finds no row succeeds, whereas
// execOneRow would refuse it.
bool execBound(QSqlQuery &query, QString *error)
{
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

// Nothing is connected until open. A server address is only trimmed, since cleanPath is meant for
// file paths.
TF_Data::TF_Data(const QString &dataFolder, const QString &connectionName, QObject *parent)
    : QObject(parent)
    , m_dataFolder(vt::storage::isServerAddress(dataFolder) ? dataFolder.trimmed()
                                                            : QDir::cleanPath(dataFolder))
    , m_connectionName(connectionName)
{
}

TF_Data::~TF_Data()
{
    close();
}

bool TF_Data::open(QString *error)
{
    // Makes a repeated open possible, and leaves the models null if the connection then fails.
    // Model pointers taken before a second open are no longer valid.
    close();
    // The same journal, durability and busy-timeout settings as every other connection of
    // the workstation to this database, a file or a server's.
    if (!vt::storage::openNamedConnection(m_connectionName,
                                          vt::storage::databaseFile(m_dataFolder), error))
        return false;
    m_patients = new PatientModel(this);
    applyPatientFilter();
    createSources();
    return true;
}

void TF_Data::close()
{
    deleteSources();
    delete m_patients;
    m_patients = nullptr;
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            // The inner block ends the life of this handle before removeDatabase, which requires
            // that no copy of the connection is still in use. The argument false fetches the
            // handle without opening the connection.
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void TF_Data::createSources()
{
    const QSqlDatabase db = database();
    const auto source = [&](const char *table, const char *key) {
        auto *model = new OrderedTableModel(this, db, QString::fromLatin1(key));
        model->setTable(vt::storage::modelTableName(db, QString::fromLatin1(table)));
        // Edits stay in the model until submitAll is called; moving to another row writes nothing.
        model->setEditStrategy(QSqlTableModel::OnManualSubmit);
        return model;
    };
    m_users = source("Users", "PK_USE");
    m_professions = source("Prof", "PK_PRO");
    m_towns = source("Ville", "PK_Ville");
    m_identity = source("Clefs", "PK_CLEFS");
    // Models of the other program stay null, so code shared by both must test the pointer before
    // using it.
    if (isEquora()) {
        m_prescribers = source("Pres", "PK_PRE");
        m_pathologies = source("Path", "PK_PTH");
        // Index IDDate: a patient's examinations by date; the key orders a day's.
        m_examinations = source("Examen", "DATE_EXA, PK_EXA");
        m_measures = source("Mesure", "PK_MES");
    } else {
        m_games = source("Jeu", "PK_JEU");
    }
    // The detail models are absent here: applyDetailFilters loads them below, once their key
    // filter is set, so that whole tables are not read first.
    for (QSqlTableModel *model :
         {m_users, m_professions, m_towns, m_identity, m_prescribers, m_pathologies}) {
        if (model)
            model->select();
    }
    m_query = QSqlQuery(db);
    // Key 0 belongs to no row, so the examinations, measures and games start empty.
    m_currentPatient = 0;
    m_currentExamination = 0;
    applyDetailFilters();
}

void TF_Data::deleteSources()
{
    // An active query holds on to the connection too, so it is released along with the models.
    m_query = QSqlQuery();
    // The loop takes the addresses of the members so that each one is reset to null. Deleting a
    // null pointer does nothing, which covers the models of the other program and a second close.
    for (QSqlTableModel **model : {&m_users, &m_professions, &m_prescribers, &m_pathologies,
                                   &m_towns, &m_identity, &m_examinations, &m_measures, &m_games}) {
        delete *model;
        *model = nullptr;
    }
}

void TF_Data::setCurrentPatient(int patientKey)
{
    m_currentPatient = patientKey;
    // Clears the previous patient's examination first, so its measures do not remain when the new
    // patient has none.
    m_currentExamination = 0;
    applyDetailFilters();
    // Row 0 is the first by DATE_EXA, then PK_EXA. With examination 8 in March and 5 in May, 8
    // becomes current although its key is higher.
    if (m_examinations && m_examinations->rowCount() > 0)
        setCurrentExamination(m_examinations->record(0).value(QStringLiteral("PK_EXA")).toInt());
}

void TF_Data::setCurrentExamination(int examKey)
{
    m_currentExamination = examKey;
    applyMeasureFilter();
}

void TF_Data::setGameType(std::optional<int> type)
{
    m_gameType = type;
    applyDetailFilters();
}

void TF_Data::applyDetailFilters()
{
    // The filters hold only keys and constants.
    if (m_examinations) {
        m_examinations->setFilter(QStringLiteral("FK_PAT=%1").arg(m_currentPatient));
        m_examinations->select();
    }
    applyMeasureFilter();
    if (m_games) {
        // Patient 7 gives "FK_PAT=7"; with game type 2 set it becomes "FK_PAT=7 AND TYPE=2". No
        // type means the games of every type.
        QString filter = QStringLiteral("FK_PAT=%1").arg(m_currentPatient);
        if (m_gameType)
            filter += QStringLiteral(" AND TYPE=%1").arg(*m_gameType);
        m_games->setFilter(filter);
        m_games->select();
    }
}

void TF_Data::applyMeasureFilter()
{
    if (m_measures) {
        m_measures->setFilter(QStringLiteral("FK_EXA=%1 AND TYPE='W'").arg(m_currentExamination));
        m_measures->select();
    }
}

void TF_Data::setLanguage(int language)
{
    m_language = language;
}

QString TF_Data::dateFormat() const
{
    return dateFormatFor(m_language);
}

bool TF_Data::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

QSqlDatabase TF_Data::database() const
{
    // With false, a closed connection is returned as it is and not opened silently. All copies of
    // the handle share one connection, so a query made from here inside a transaction belongs to
    // it.
    return QSqlDatabase::database(m_connectionName, false);
}

QString TF_Data::dataFolder() const
{
    // cleanPath drops a trailing slash, so "C:/DATA/" is stored as "C:/DATA" and gets its slash
    // back here.
    return m_dataFolder + QLatin1Char('/');
}

void TF_Data::setCurrentUser(int userKey)
{
    if (userKey == m_currentUser)
        return;
    m_currentUser = userKey;
    // The patients are reloaded before the signal, so its receivers find the new user's list.
    applyPatientFilter();
    Q_EMIT currentUserChanged(userKey);
}

void TF_Data::setUserFilter(bool on)
{
    m_userFilter = on;
    applyPatientFilter();
}

QString TF_Data::patientFilter() const
{
    // User 4 gives "FK_USE=4". An empty filter removes the condition and shows the patients of all
    // users.
    return m_userFilter ? QStringLiteral("FK_USE=%1").arg(m_currentUser) : QString();
}

void TF_Data::applyPatientFilter()
{
    // Before open there is no model: the setters only store their values, and open applies them.
    if (!m_patients)
        return;
    m_patients->setFilter(patientFilter());
    m_patients->select();
}

bool TF_Data::inTransaction(const std::function<bool(QString *)> &work, QString *error)
{
    // runInTransaction takes a non-const reference, hence the named handle.
    QSqlDatabase db = database();
    return runInTransaction(db, work, error);
}

bool TF_Data::deletePatient(int patientKey, QString *error)
{
    const bool ok = inTransaction(
        [&](QString *err) {
            // Dependent rows go first and the patient last. A false from any step rolls back the
            // whole deletion.
            if (!deletePatientRows(patientKey, err))
                return false;
            QSqlQuery query(database());
            query.prepare(QStringLiteral("DELETE FROM Patient WHERE PK_PAT=:pk"));
            query.bindValue(QStringLiteral(":pk"), patientKey);
            return execBound(query, err);
        },
        error);
    // Reloaded only after the commit, when the deletion is final; the signal follows, so its
    // receivers see the shortened list.
    if (ok && m_patients)
        m_patients->select();
    if (ok)
        Q_EMIT patientsChanged();
    return ok;
}

// The methods ending in Rows begin no transaction and must be called inside one. That lets
// deletePatient run them all in a single transaction, while deleteExamination and deleteMeasure
// each wrap their own.
bool TF_Data::deletePatientRows(int patientKey, QString *error)
{
    QSqlDatabase db = database();
    if (isLudora()) {
        // Every game's records: no game type filter here.
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM Jeu WHERE FK_PAT=:pk"));
        query.bindValue(QStringLiteral(":pk"), patientKey);
        return execBound(query, error);
    }
    QSqlQuery exams(db);
    exams.prepare(QStringLiteral("SELECT PK_EXA FROM Examen WHERE FK_PAT=:pk"));
    exams.bindValue(QStringLiteral(":pk"), patientKey);
    if (!execBound(exams, error))
        return false;
    // The keys are collected before anything is deleted, so the select is not still being read
    // while rows disappear from its table.
    QList<int> keys;
    while (exams.next())
        keys.append(exams.value(0).toInt());
    for (const int key : keys) {
        if (!deleteExaminationRows(key, error))
            return false;
    }
    return true;
}

bool TF_Data::deleteExamination(int examKey, QString *error)
{
    return inTransaction([&](QString *err) { return deleteExaminationRows(examKey, err); }, error);
}

bool TF_Data::deleteExaminationRows(int examKey, QString *error)
{
    QSqlDatabase db = database();
    QSqlQuery measures(db);
    measures.prepare(QStringLiteral("SELECT PK_MES FROM Mesure WHERE FK_EXA=:pk AND TYPE='W'"));
    measures.bindValue(QStringLiteral(":pk"), examKey);
    if (!execBound(measures, error))
        return false;
    // As for the examinations, the reading ends before the deletes begin. The examination itself
    // is deleted after its measures, which are found through its key.
    QList<int> keys;
    while (measures.next())
        keys.append(measures.value(0).toInt());
    for (const int key : keys) {
        if (!deleteMeasureRows(key, error))
            return false;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM Examen WHERE PK_EXA=:pk"));
    query.bindValue(QStringLiteral(":pk"), examKey);
    return execBound(query, error);
}

bool TF_Data::deleteMeasure(int measureKey, QString *error)
{
    return inTransaction([&](QString *err) { return deleteMeasureRows(measureKey, err); }, error);
}

bool TF_Data::deleteMeasureRows(int measureKey, QString *error)
{
    QSqlDatabase db = database();
    QSqlQuery measure(db);
    // FK_DAT is the only link from a measure to its trial, so it is read before the measure is
    // deleted. Measure 12 with FK_DAT 40 removes the Posturo row whose ID_Acq is 40, then measure
    // 12. If the measure or the Posturo table does not exist, the trial step is skipped and the
    // result is still a success.
    measure.prepare(QStringLiteral("SELECT FK_DAT FROM Mesure WHERE PK_MES=:pk"));
    measure.bindValue(QStringLiteral(":pk"), measureKey);
    if (!execBound(measure, error))
        return false;
    // The library's trial table exists once the library has created its tables.
    if (measure.next() && vt::storage::tableExists(db, QStringLiteral("Posturo"))) {
        QSqlQuery trial(db);
        trial.prepare(QStringLiteral("DELETE FROM Posturo WHERE ID_Acq=:id"));
        trial.bindValue(QStringLiteral(":id"), measure.value(0).toInt());
        if (!execBound(trial, error))
            return false;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM Mesure WHERE PK_MES=:pk"));
    query.bindValue(QStringLiteral(":pk"), measureKey);
    return execBound(query, error);
}

QStringList TF_Data::townsForPostcode(const QString &postcode) const
{
    QStringList towns;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT NOM_Ville FROM Ville WHERE CP=:cp ORDER BY PK_Ville"));
    query.bindValue(QStringLiteral(":cp"), postcode);
    // A failed query gives the same empty list as an unknown postcode. Towns come in the order of
    // their keys.
    if (query.exec()) {
        while (query.next())
            towns.append(query.value(0).toString());
    }
    return towns;
}

bool TF_Data::rememberTown(const QString &postcode, const QString &town)
{
    // An empty town is not a town to remember.
    if (town.trimmed().isEmpty())
        return false;
    // Kept apart from the transaction's result: for a town already stored, work succeeds and the
    // transaction commits, but added stays false. The method thus returns true only when a new row
    // was written and committed.
    bool added = false;
    const bool committed = inTransaction(
        [&](QString *err) {
            QSqlQuery find(database());
            find.prepare(
                QStringLiteral("SELECT PK_Ville FROM Ville WHERE CP=:cp AND NOM_Ville=:town"));
            find.bindValue(QStringLiteral(":cp"), postcode);
            find.bindValue(QStringLiteral(":town"), town);
            if (!execBound(find, err))
                return false;
            if (find.next())
                return true;
            QSqlQuery insert(database());
            insert.prepare(QStringLiteral("INSERT INTO Ville (CP, NOM_Ville) VALUES (:cp, :town)"));
            insert.bindValue(QStringLiteral(":cp"), postcode);
            insert.bindValue(QStringLiteral(":town"), town);
            added = execOneRow(insert, err);
            return added;
        },
        nullptr);
    return committed && added;
}

QString TF_Data::userName(int userKey) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT NOM FROM Users WHERE PK_USE=:pk"));
    query.bindValue(QStringLiteral(":pk"), userKey);
    // An unknown key and a failed query both give an empty name.
    if (query.exec() && query.next())
        return query.value(0).toString();
    return QString();
}

int TF_Data::userKey(const QString &name) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT PK_USE FROM Users WHERE NOM=:nom"));
    // The name is searched in capitals: "dupont" looks for "DUPONT". A row stored in small letters
    // is found only if the database compares without case. 0 means no user was found.
    query.bindValue(QStringLiteral(":nom"), name.toUpper());
    if (query.exec() && query.next())
        return query.value(0).toInt();
    return 0;
}

// ---- Start-up -----------------------------------------------------------------------------

QString aliasesIniPath(const QString &appFolder)
{
    return vt::storage::AliasRegistry(appFolder).filePath();
}

QString readAlias(const QString &appFolder, const QString &alias)
{
    // An unknown alias becomes an empty string, which startDatabase tests for.
    return vt::storage::AliasRegistry(appFolder).folder(alias).value_or(QString());
}

bool writeAlias(const QString &appFolder, const QString &alias, const QString &folder)
{
    return vt::storage::AliasRegistry(appFolder).setFolder(alias, folder);
}

QString versionCheckMessage(int result)
{
    // An empty text means that the start may go on; startDatabase decides by that and not by the
    // number.
    if (result >= 0)
        return QString();
    if (result == -5 || result == -2) {
        return QCoreApplication::translate(
            "TF_Data", "Tables de la base de données absentes. Le logiciel ne peut être lancé.");
    }
    if (result == -4) {
        return QCoreApplication::translate(
            "TF_Data",
            "Version des tables incompatible ! Veuillez faire la mise à jour de la base de "
            "données.");
    }
    // Every other negative result ends here, including the -1 that startDatabase passes when no
    // folder is known.
    return QCoreApplication::translate("TF_Data", "Information BDE : alias EQUORIX introuvable !");
}

int copyAssessmentLists(const QString &dataFolder, int language)
{
    // English is the fallback for language 9 and for any language not listed below.
    QString sub = QStringLiteral("BilanParamEN");
    if (language == 10)
        sub = QStringLiteral("BilanParamES");
    else if (language == 12)
        sub = QStringLiteral("BilanParamFR");
    else if (language == 16)
        sub = QStringLiteral("BilanParamIT");
    const QDir source(vt::platform::findFileNoCase(dataFolder, sub));
    int copied = 0;
    const QFileInfoList files = source.entryInfoList({QStringLiteral("BilanParam.*")}, QDir::Files,
                                                     QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        // An empty source file is passed over, so it cannot replace a filled list in the data
        // folder.
        if (file.size() == 0)
            continue;
        // The target is looked up without regard to case, so a file already there under another
        // spelling is the one replaced.
        const QString target = vt::platform::findFileNoCase(dataFolder, file.fileName());
        // QFile::copy refuses to overwrite an existing file, so the old one has to go first.
        QFile::remove(target);
        if (QFile::copy(file.absoluteFilePath(), target))
            ++copied;
    }
    return copied;
}

StartResult startDatabase(const QString &appFolder, const VersionCheck &check)
{
    // On success data is set and failure is empty; when the start is stopped, data stays null and
    // failure holds the text already shown to the user. A missing settings file is reported but
    // does not stop the start.
    StartResult result;
    // 1. Settings; a missing file is reported and the defaults are used.
    result.settings = readPracticeSettings(appFolder);
    if (!result.settings.fileFound) {
        messages::error(QCoreApplication::translate("TF_Data", "Fichier de configuration absent") +
                            QStringLiteral(" Equorix.ini"),
                        nullptr, QStringLiteral("Equora"));
    }
    // 2. The library checks the tables before anything is opened.
    const int checked =
        check ? check("EQUORIX", result.settings.createAlias, kExpectedDbVersion) : 0;
    // With no check function the result counts as 0, which passes.
    result.failure = versionCheckMessage(checked);
    if (!result.failure.isEmpty()) {
        messages::error(result.failure);
        return result;
    }
    // 3. The alias: (re)defined at every start, or read. A name that stands for the
    // practice's server is never moved back to local files, where this workstation's
    // records would be lost to the others.
    QString folder = readAlias(appFolder, QStringLiteral("EQUORIX"));
    // With createAlias on, a local alias is set back to the DATA folder under appFolder at each
    // start, whatever it held. A server address skips this branch and, not being empty, the next
    // one too, so it is used unchanged. With createAlias off, an empty alias stops the start.
    if (result.settings.createAlias && !vt::storage::isServerAddress(folder)) {
        folder = vt::platform::findFileNoCase(appFolder, QStringLiteral("DATA"));
        QDir().mkpath(folder);
        writeAlias(appFolder, QStringLiteral("EQUORIX"), folder);
    } else if (folder.isEmpty()) {
        result.failure = versionCheckMessage(-1);
        messages::error(result.failure);
        return result;
    }
    // 4. Equora copies the assessment lists of a newly chosen language once.
    if (isEquora() && result.settings.changeLanguage) {
        // With the tables on a server, the files stay in the workstation's own folder.
        const QString files = vt::storage::isServerAddress(folder)
                                  ? vt::platform::findFileNoCase(appFolder, QStringLiteral("DATA"))
                                  : folder;
        copyAssessmentLists(files, result.settings.language);
        // Clearing the key is what limits the copy to one start; otherwise each start would
        // overwrite the lists again.
        writePracticeSetting(appFolder, QStringLiteral("Main"), QStringLiteral("ChangeLanguage"),
                             QStringLiteral("0"));
    }
    // 5. Connect and open.
    auto data = std::make_unique<TF_Data>(folder);
    data->setAgeAdulte(result.settings.ageAdulte);
    data->setLanguage(result.settings.language);
    QString error;
    // On failure the local data object is destroyed on return, and its destructor closes whatever
    // was opened.
    if (!data->open(&error)) {
        result.failure = error;
        messages::error(error);
        return result;
    }
    // The patient model exists by now, so the filter reloads it at once.
    data->setUserFilter(result.settings.userFilter);
    result.data = std::move(data);
    return result;
}

} // namespace practice
