// The data module of both programs: the connection to the practice database, the start-up
// and shut-down order, the cascading deletes, the town list and the user filter.
//
// Storage: one SQLite file "equorix.sqlite" in the data folder named by the alias EQUORIX
// of <app>/aliases.ini, shared at the same time by Equora, Ludora and the library. WAL
// journal, synchronous=FULL and a busy timeout, and one short transaction per post, so that
// a post is on disk (and seen by the other processes) when it returns.
//
// Ownership: TF_Data owns its connection and the patient model; the programs' pages bind
// to patients() and call the operations below. Destroying TF_Data closes everything.
#pragma once

#include "PracticeSettings.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <QSqlQuery>

#include <functional>
#include <memory>
#include <optional>

class QSqlTableModel;

namespace practice {

class PatientModel;

class TF_Data : public QObject
{
    Q_OBJECT

public:
    // A connection named connectionName on "equorix.sqlite" of dataFolder; call open().
    explicit TF_Data(const QString &dataFolder,
                     const QString &connectionName = QStringLiteral("EQUORIX"),
                     QObject *parent = nullptr);
    ~TF_Data() override;

    // Connects (step 5 of the start) and sets the journal mode; false with *error on failure.
    bool open(QString *error = nullptr);
    // Shut-down: drops the models and disconnects.
    void close();
    bool isOpen() const;

    QSqlDatabase database() const;
    // The data folder with a final separator, for file operations.
    QString dataFolder() const;

    void setAgeAdulte(int years) { m_ageAdulte = years; }
    int ageAdulte() const { return m_ageAdulte; }

    // Current user key (Users.PK_USE), written as FK_USE of new rows.
    void setCurrentUser(int userKey);
    int currentUser() const { return m_currentUser; }
    // [Options] UserFilter: show only the patients created by the current user.
    void setUserFilter(bool on);
    bool userFilter() const { return m_userFilter; }
    // The patient filter expression in force ("FK_USE=<key>" or empty).
    QString patientFilter() const;

    // The patient table, filtered by the user filter; created by open().
    PatientModel *patients() const { return m_patients; }

    // Data sources of the other tables, created by open(), in key order. Prescribers and
    // pathologies are Equora's; null in Ludora.
    QSqlTableModel *users() const { return m_users; }
    QSqlTableModel *professions() const { return m_professions; }
    QSqlTableModel *prescribers() const { return m_prescribers; }
    QSqlTableModel *pathologies() const { return m_pathologies; }
    QSqlTableModel *towns() const { return m_towns; }
    QSqlTableModel *practiceIdentity() const { return m_identity; }

    // Master/detail. Equora: the current patient's examinations in date order (then key),
    // and the current examination's Equora ("W") measures; Ludora: the current patient's
    // game records, of one game or of all. Null in the other program.
    QSqlTableModel *examinations() const { return m_examinations; }
    QSqlTableModel *measures() const { return m_measures; }
    QSqlTableModel *games() const { return m_games; }
    // A new current patient makes its first examination current (0 when it has none).
    void setCurrentPatient(int patientKey);
    int currentPatient() const { return m_currentPatient; }
    void setCurrentExamination(int examKey);
    int currentExamination() const { return m_currentExamination; }
    // Game records of one game type only; nothing: every game's.
    void setGameType(std::optional<int> type);

    // The general-purpose query on this connection, for the statements of the pages.
    QSqlQuery &query() { return m_query; }

    // [Main] Language: the date format of the texts follows it (dateFormatFor).
    void setLanguage(int language);
    int language() const { return m_language; }
    QString dateFormat() const;

    // Cascading deletes, each in one transaction: a failure half-way deletes nothing.
    // Equora: the patient's examinations, each with its "W" measures and their Posturo rows.
    // Ludora: every game record of the patient, whatever the game.
    bool deletePatient(int patientKey, QString *error = nullptr);
    // The examination's "W" measures (other types stay), their Posturo rows, then the row.
    bool deleteExamination(int examKey, QString *error = nullptr);
    // The Posturo row of the measure (ID_Acq = FK_DAT) when it exists, then the row.
    bool deleteMeasure(int measureKey, QString *error = nullptr);

    // The same cascades without a transaction, for callers that hold one (the patient model).
    bool deletePatientRows(int patientKey, QString *error);

    // Town list of the patient page: the towns recorded for postcode, in table order.
    QStringList townsForPostcode(const QString &postcode) const;
    // Records (postcode, town) unless already recorded; true when a row was added.
    bool rememberTown(const QString &postcode, const QString &town);

    // Name of a user, empty when the key is unknown.
    QString userName(int userKey) const;
    // Key of a user by name (case-insensitive), 0 when unknown.
    int userKey(const QString &name) const;

Q_SIGNALS:
    // A patient row was posted or deleted (the pages refresh profession and town lists).
    void patientsChanged();
    void currentUserChanged(int userKey);

private:
    bool deleteExaminationRows(int examKey, QString *error);
    bool deleteMeasureRows(int measureKey, QString *error);
    bool inTransaction(const std::function<bool(QString *)> &work, QString *error);
    void applyPatientFilter();
    void createSources();
    void deleteSources();
    void applyDetailFilters();
    void applyMeasureFilter();

    QString m_dataFolder;
    QString m_connectionName;
    int m_ageAdulte = 14;
    int m_currentUser = 1;
    bool m_userFilter = false;
    PatientModel *m_patients = nullptr;
    QSqlTableModel *m_users = nullptr;
    QSqlTableModel *m_professions = nullptr;
    QSqlTableModel *m_prescribers = nullptr;
    QSqlTableModel *m_pathologies = nullptr;
    QSqlTableModel *m_towns = nullptr;
    QSqlTableModel *m_identity = nullptr;
    QSqlTableModel *m_examinations = nullptr;
    QSqlTableModel *m_measures = nullptr;
    QSqlTableModel *m_games = nullptr;
    QSqlQuery m_query;
    int m_currentPatient = 0;
    int m_currentExamination = 0;
    std::optional<int> m_gameType;
    int m_language = 12;
};

// ---- Start-up -----------------------------------------------------------------------------

// The alias registry <app>/aliases.ini, section [Aliases].
QString aliasesIniPath(const QString &appFolder);
// The folder of an alias, empty when the alias is not defined.
QString readAlias(const QString &appFolder, const QString &alias);
// Defines (or redefines) an alias for folder.
bool writeAlias(const QString &appFolder, const QString &alias, const QString &folder);

// The message for a result of the database version check; empty when the start goes on.
QString versionCheckMessage(int result);

// Equora, [Main] ChangeLanguage: copies each non-empty "BilanParam.*" file of the language's
// subfolder (BilanParamES, FR, IT, or EN for any other language) over the data folder's file.
int copyAssessmentLists(const QString &dataFolder, int language);

// The library's database check (VTCheckDBVersion of veltra.h): alias name, CreateAlias,
// expected version; 0 or more lets the start go on.
using VersionCheck = std::function<int(const char *alias, bool createAlias, int version)>;
constexpr int kExpectedDbVersion = 25;

struct StartResult
{
    PracticeSettings settings;
    std::unique_ptr<TF_Data> data; // null when the program must stop
    QString failure;               // the message shown when it must stop
};

// The start-up of the database in its order: settings of Equorix.INI (message and defaults
// when missing), the version check, the alias, the assessment lists (Equora), the
// connection. Messages go through the program's message helper.
StartResult startDatabase(const QString &appFolder, const VersionCheck &check);

} // namespace practice
