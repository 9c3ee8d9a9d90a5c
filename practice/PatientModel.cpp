/*
 * Keeps the patient rows in an editable cache and writes them to the database in transactions.
 * setField() changes only the cache; post() and removePatient() begin a transaction, submit,
 * commit and then announce the change through the data module. submitAll() writes every pending
 * change, not just the given row, so only one row should be in edit at a time. On success it also
 * calls select(), after which an earlier row number may point to another patient.
 */
#include "PatientModel.h"
#include "Database.h"

#include "MessageBoxes.h"
#include "PatientRules.h"
#include "SqlDialect.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace practice {

// SQLite reports no result size, so the model loads its rows in blocks. Until all are fetched,
// rowCount() is too small for code that searches or appends by row.
void fetchAllAndRelease(QSqlQueryModel *model)
{
    // Stepping past the last row ends the statement; the rows stay in the result's cache.
    while (model->canFetchMore())
        model->fetchMore();
}

PatientModel::PatientModel(TF_Data *dataModule)
    : QSqlTableModel(dataModule, dataModule->database())
    , m_data(dataModule)
{
    setTable(vt::storage::modelTableName(database(), QStringLiteral("Patient")));
    // Edits wait in the cache until submitAll(), so post() can check a row before anything is
    // written.
    setEditStrategy(QSqlTableModel::OnManualSubmit);
}

bool PatientModel::select()
{
    // An empty record means the table had no fields when setTable() last read it. setTable() also
    // drops the filter, which is why it is saved and put back.
    if (QSqlTableModel::record().isEmpty()) {
        const QString keep = filter();
        setTable(vt::storage::modelTableName(database(), QStringLiteral("Patient")));
        setFilter(keep);
    }
    const bool ok = QSqlTableModel::select();
    // submitAll() reaches this inside the open transaction, so the read is finished before post()
    // or removePatient() commits.
    fetchAllAndRelease(this);
    return ok;
}

// Replaces the clause QSqlTableModel builds from setSort(), so sorting by a column has no effect
// on the query.
QString PatientModel::orderByClause() const
{
    // The order of the index Patient_Existant.
    return QStringLiteral("ORDER BY NOM, PRENOM, BIRTHDT");
}

int PatientModel::newPatient()
{
    // Without fields, the new row would have no columns for setField() to fill.
    if (QSqlTableModel::record().isEmpty())
        select();
    const int row = rowCount();
    insertRow(row);
    return row;
}

bool PatientModel::setField(int row, const QString &name, const QVariant &value)
{
    const int column = fieldIndex(name);
    return column >= 0 && setData(index(row, column), value);
}

QVariant PatientModel::field(int row, const QString &name) const
{
    // An unknown name gives a null value, just as an empty database field does.
    const int column = fieldIndex(name);
    return column >= 0 ? data(index(row, column)) : QVariant();
}

int PatientModel::rowOfKey(int pk) const
{
    // Pass a real key: a row not yet posted has a null key that reads as 0, so searching for 0
    // would find it.
    const int column = fieldIndex(QStringLiteral("PK_PAT"));
    for (int row = 0; row < rowCount(); ++row) {
        if (data(index(row, column)).toInt() == pk)
            return row;
    }
    return -1;
}

PatientModel::PostResult PatientModel::post(int row, const QDate &today)
{
    PostResult result;
    // A row not yet posted has no key.
    const bool newRow = field(row, QStringLiteral("PK_PAT")).isNull();
    PatientInput input;
    input.nom = field(row, QStringLiteral("NOM")).toString();
    input.prenom = field(row, QStringLiteral("PRENOM")).toString();
    input.pointure = field(row, QStringLiteral("POINTURE")).toString();
    input.taille = field(row, QStringLiteral("TAILLE")).toString();
    input.poids = field(row, QStringLiteral("POIDS")).toString();
    input.birth = field(row, QStringLiteral("BIRTHDT")).toDate();
    result.message = checkPatient(input);
    if (!result.message.isEmpty()) {
        result.status = PostStatus::Invalid;
        return result;
    }
    // Stores the converted date, so the column holds the same value that storedOnce() will search
    // for.
    setField(row, QStringLiteral("BIRTHDT"), input.birth);
    // CLASSE reflects the age on the day of posting and stays as it is until the row is posted
    // again.
    setField(row, QStringLiteral("CLASSE"), patientClasse(input.birth, today, m_data->ageAdulte()));
    setField(row, QStringLiteral("FLAG"),
             flagAfterPost(newRow, field(row, QStringLiteral("FLAG")).toString()));
    // Edited rows keep their original creation date and user.
    if (newRow) {
        setField(row, QStringLiteral("DATE_PAT"), today);
        setField(row, QStringLiteral("FK_USE"), m_data->currentUser());
    }

    QSqlDatabase db = database();
    // The order matters: if no transaction could be started, submitAll() is not run and nothing is
    // written outside one.
    const bool submitted = beginTransaction(db) && submitAll();
    // The check uses input rather than row, because the model has just been read again and the
    // rows may have moved. It runs before the commit so that a rollback is still possible.
    if (submitted && !storedOnce(input)) {
        // The write ran without error but its row is not there.
        db.rollback();
        result.status = PostStatus::Failed;
        result.message = QCoreApplication::translate(
            "Patient", "La fiche du patient n'a pas été enregistrée !");
        return result;
    }
    if (!submitted || !db.commit()) {
        const QSqlError err = lastError();
        db.rollback();
        // A unique violation gets its own status, so the user is told to look for the existing
        // patient instead of seeing a database error.
        if (vt::storage::SqlDialect::of(db).isUniqueViolation(err)) {
            result.status = PostStatus::Duplicate;
            result.message = QCoreApplication::translate(
                "Patient",
                "Patient existant ... Annuler les modifications et rechercher le patient !");
        } else {
            result.status = PostStatus::Failed;
            result.message = writeFailure(db, err.text());
        }
        return result;
    }
    // Sent only after the commit, so listeners that read the table again find the stored row.
    Q_EMIT m_data->patientsChanged();
    return result;
}

bool PatientModel::storedOnce(const PatientInput &input) const
{
    // Read back inside the post's transaction by the unique key (NOM, PRENOM, BIRTHDT):
    // a write the database dropped must not be reported as posted.
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Patient WHERE NOM=:nom AND "
                                 "PRENOM=:prenom AND BIRTHDT=:birth"));
    query.bindValue(QStringLiteral(":nom"), input.nom);
    query.bindValue(QStringLiteral(":prenom"), input.prenom);
    query.bindValue(QStringLiteral(":birth"), input.birth);
    // A failed query counts as not stored and makes post() roll back.
    return query.exec() && query.next() && query.value(0).toInt() == 1;
}

bool PatientModel::postAndReport(int row, QWidget *parent)
{
    const PostResult result = post(row);
    if (result.status == PostStatus::Posted)
        return true;
    messages::show(MessageKind::Warning, QString(), result.message, QMessageBox::Ok,
                   QMessageBox::Ok, parent);
    return false;
}

// submitAll() calls this for each row removed from the cache. The cascade runs first, inside the
// transaction of removePatient(); if it fails, the patient row is left alone and false makes the
// whole submit fail.
bool PatientModel::deleteRowFromTable(int row)
{
    const int pk = field(row, QStringLiteral("PK_PAT")).toInt();
    m_cascadeError.clear();
    if (!m_data->deletePatientRows(pk, &m_cascadeError))
        return false;
    return QSqlTableModel::deleteRowFromTable(row);
}

bool PatientModel::removePatient(int row, QString *error)
{
    QSqlDatabase db = database();
    if (!beginTransaction(db, error))
        return false;
    // removeRow() only marks the row in the cache; the deletion itself happens in submitAll().
    if (!removeRow(row) || !submitAll() || !db.commit()) {
        // The cascade runs outside the model, so its error isn't in lastError() and is preferred
        // when present.
        const QString reason = m_cascadeError.isEmpty() ? lastError().text() : m_cascadeError;
        db.rollback();
        if (error)
            *error = writeFailure(db, reason);
        // Takes the deletion mark off the row. Otherwise the next submitAll(), perhaps from
        // posting another patient, would try the deletion again.
        revertAll();
        return false;
    }
    Q_EMIT m_data->patientsChanged();
    return true;
}

} // namespace practice
