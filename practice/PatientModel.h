// The patient table as the patient pages of both programs bind to it.
//
// Rows are edited in the model's cache and posted with post(), which applies the rules of
// PatientRules (required fields, numbers, CLASSE, FLAG, creation date and user) and writes
// the row in one transaction. Removing a row deletes the patient with its cascade.
#pragma once

#include <QDate>
#include <QSqlTableModel>

namespace practice {

class TF_Data;
struct PatientInput;

// Fetches every row of model, which ends its statement. An SQLite statement left open keeps
// its connection on an old snapshot of the database (WAL) and makes the connection's
// commits fail, so models over the shared file never keep one open.
void fetchAllAndRelease(QSqlQueryModel *model);

class PatientModel : public QSqlTableModel
{
    Q_OBJECT

public:
    explicit PatientModel(TF_Data *dataModule);

    enum class PostStatus { Posted, Invalid, Duplicate, Failed };
    struct PostResult
    {
        PostStatus status = PostStatus::Posted;
        QString message; // what the page shows; empty when posted
    };

    // Reads the rows again (and the table's fields, when the table was created after the
    // model).
    bool select() override;

    // Appends an empty patient row to the cache; returns its row number.
    int newPatient();
    // Sets one field of a row by name.
    bool setField(int row, const QString &field, const QVariant &value);
    QVariant field(int row, const QString &field) const;
    // Row of the patient with key pk, -1 when not shown.
    int rowOfKey(int pk) const;

    // Checks and posts row; on any refusal the row stays in the cache (edit mode).
    PostResult post(int row, const QDate &today = QDate::currentDate());
    // post() and, on refusal, the message through the program's message helper.
    bool postAndReport(int row, QWidget *parent = nullptr);
    // Deletes the patient of row with its cascade; false with *error on failure.
    bool removePatient(int row, QString *error = nullptr);

protected:
    QString orderByClause() const override;
    bool deleteRowFromTable(int row) override;

private:
    // True when exactly one Patient row has the unique key of input.
    bool storedOnce(const PatientInput &input) const;
    TF_Data *m_data;
    QString m_cascadeError;
};

} // namespace practice
