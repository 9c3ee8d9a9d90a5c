// The patient search dialog TfmLoad ("Chargement") of both programs: the list of every
// patient with an upper-case search box and, beside it, what the program keeps for the
// selected patient (Equora: examinations and measures; Ludora: game records).
//
// The patient part lives here; the program's part is a LoadDetail it hands in, which owns
// the lists and the record pages shown beside the patient list. Deleting goes through the
// host's own delete command (its questions and cascade), given as a callback.
//
// Ownership: the dialog owns the LoadDetail it is given (re-parented to it). The data
// module is the caller's. The dialog reads the tables through its own queries and changes
// the data module's current patient only when it closes with a choice (or, for a program
// whose detail says so, whatever the result).
#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace practice {

class TF_Data;

// Results of the dialog shared by both programs. A program's own choices (Equora's 11, 12
// and 13) come from its detail.
inline constexpr int kLoadOk = 1;     // Ludora: the patient was chosen
inline constexpr int kLoadCancel = 2; // nothing chosen; also after a deletion

// What the host's delete command removes: the tags of the main window's delete buttons.
enum class DeleteTarget { Patient = 0, Examination = 1, Measure = 2, GameRecord = 3 };

// The host's delete command, asking its own questions; true when the row was deleted.
using DeleteCommand = std::function<bool(DeleteTarget target, int key)>;

struct DeleteRequest
{
    DeleteTarget target = DeleteTarget::Patient;
    int key = 0; // 0: nothing to delete
};

// The page index of the patient page; the detail's pages follow it (1, 2, ...).
inline constexpr int kPatientPage = 0;

// The program's part of the dialog.
class LoadDetail : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The lists beside the patient list, and the record pages (page 1, 2, ...). Called
    // once; the dialog takes the widgets.
    virtual QWidget *lists() = 0;
    virtual QList<QWidget *> pages() = 0;

    // The dialog is shown: refresh the tables and remember the current rows.
    virtual void opened() {}
    // The selected patient changed (0: none); the lists follow it.
    virtual void patientChanged(int patientKey) = 0;

    // The result of a double click in the patient list, or of "&Ok" on the patient page.
    virtual int patientResult() const = 0;
    // "&Ok" on record page: the result to close with, or nothing to stay (a message was
    // shown).
    virtual std::optional<int> accept(int page) = 0;
    // Checks made before the dialog closes with result (never called for a cancel); false
    // keeps the dialog open (the detail showed why).
    virtual bool mayClose(int result) { return result >= 0; }
    // The dialog closed with result; the data module's patient is already the chosen one.
    virtual void closed(int result) { Q_UNUSED(result); }
    // True when the patient selected at closing becomes current even on a cancel.
    virtual bool keepsPatientOnCancel() const { return false; }

    // The record of page that "&Supprimer" deletes; key 0 when its list is empty.
    virtual DeleteRequest deleteRequest(int page) const = 0;

Q_SIGNALS:
    // A click in a record list shows that record's page.
    void pageRequested(int page);
    // A double click that chooses: close with result (after mayClose).
    void closeRequested(int result);
    // The lists changed (what "&Supprimer" may delete).
    void listsChanged();
};

// Moves a list's current row one down when the wheel turns towards the user, one up
// otherwise, selecting that row alone; moved(row) runs after each move.
void installWheelRule(QAbstractItemView *view, const std::function<void(int row)> &moved);

// The patients of the search list, in the order the search runs: family name upper-cased,
// then first name, birth date and key.
class PatientListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Row
    {
        int key = 0;
        QString nom;
        QString prenom;
        QDate birth;
        QString searchName; // nom in upper case
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Reads the patients (only those of userKey when userKey > 0).
    bool load(const QSqlDatabase &db, int userKey, const QString &dateFormat);
    // Row of the first patient whose upper-cased name is equal to or follows text (upper
    // case); -1 when every name comes before it.
    int rowAtOrAfter(const QString &text) const;
    int rowOfKey(int key) const;
    const Row &at(int row) const { return m_rows[static_cast<size_t>(row)]; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<Row> m_rows;
    QString m_dateFormat;
};

class TfmLoad : public QDialog
{
    Q_OBJECT

public:
    // detail: the program's part (taken); deleteCommand: the host's delete command.
    TfmLoad(TF_Data *dataModule, LoadDetail *detail, DeleteCommand deleteCommand,
            QWidget *parent = nullptr);
    ~TfmLoad() override;

    LoadDetail *detail() const { return m_detail; }

    // The page shown: kPatientPage or a detail page.
    int page() const;
    void showPage(int page);

    // The patient selected in the list (0: none).
    int selectedPatient() const;
    // Selects the patient with key; false when the list does not show it.
    bool selectPatient(int key);
    // The search box's rule: moves to the first patient whose name is equal to or follows
    // text (upper-cased); an empty text does nothing.
    void search(const QString &text);

    // "&Ok", "&Supprimer".
    void okClick();
    void deleteClick();
    // True once something was deleted while the dialog was open (the result is then a
    // cancel).
    bool deleted() const { return m_deleted; }

    // Closes with result after the detail's checks (a cancel always closes).
    void finish(int result);

    // Shows the dialog modally and returns its result. Tests set a runner that drives the
    // shown dialog instead of a modal loop (nothing else answers a modal window offscreen);
    // an empty runner restores the modal loop.
    using Runner = std::function<void(TfmLoad &dialog)>;
    static int run(TfmLoad &dialog);
    static void setRunner(Runner runner);
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void reloadPatients(int selectKey);
    void patientSelected();
    void fillPatientPage(int key);
    void updateDeleteButton();

    TF_Data *m_data;
    LoadDetail *m_detail;
    DeleteCommand m_deleteCommand;
    bool m_deleted = false;
    int m_shownPatient = -1;
    PatientListModel *m_patients;
    QLabel *m_searchLabel;
    QLineEdit *m_search;
    QTableView *m_patientList;
    QStackedWidget *m_pages;
    QWidget *m_patientPage;
    QList<QLabel *> m_patientCaptions;
    QList<QLabel *> m_patientValues;
    QLabel *m_noteCaption;
    QPlainTextEdit *m_patientNote;
    QPushButton *m_ok;
    QPushButton *m_delete;
    QPushButton *m_cancel;
};

} // namespace practice
