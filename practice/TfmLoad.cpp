/*
 * Shows a modal dialog that lists the patients, narrows in on one by name, and either returns a
 * result code or runs the host's delete command. A change of current row in the list leads to
 * patientSelected, which fills the patient page and passes the key on to the LoadDetail, so its
 * lists follow the selection. Choices by button or double click go through finish, which can be
 * refused by the detail, while cancels go through reject. The data module's current patient is
 * written only in those two, just before the detail hears closed(). The key in m_shownPatient
 * prevents the same patient from being loaded twice, and m_deleted turns a later choice into a
 * cancel.
 */
#include "TfmLoad.h"

#include "TF_Data.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <tuple>

namespace practice {

namespace {

// The test runner of TfmLoad::run; empty: the modal loop.
TfmLoad::Runner &testRunner()
{
    // Built on the first call and then shared by run and setRunner, so a runner stays in force
    // until it is replaced.
    static TfmLoad::Runner runner;
    return runner;
}

// The last enumerator is the number of columns, so a new column goes before it and needs a case in
// data and headerData.
enum PatientColumn { kColumnNom, kColumnPrenom, kColumnBirth, kPatientColumns };

// Fields of the patient page, in the order of their captions.
constexpr const char *kPatientFields[] = {"PK_PAT", "NOM",      "PRENOM", "BIRTHDT",
                                          "SEXE",   "POINTURE", "TAILLE", "POIDS"};
// Also the position of NOTE in the SELECT of fillPatientPage: the eight fields take columns 0 to
// 7, the note column 8.
constexpr int kPatientFieldCount = int(std::size(kPatientFields));
// Index of BIRTHDT in kPatientFields, the one field shown through the date format.
constexpr int kBirthField = 3;

// Replaces the view's own wheel scrolling with a move of the current row. It is a child of the
// view and so lives exactly as long as the m_view it points to.
class WheelRule : public QObject
{
public:
    WheelRule(QAbstractItemView *view, std::function<void(int)> moved)
        : QObject(view)
        , m_view(view)
        , m_moved(std::move(moved))
    {
        // An item view receives its wheel events on the viewport, so a filter on the view itself
        // would not see them first.
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || watched != m_view->viewport())
            return QObject::eventFilter(watched, event);
        QAbstractItemModel *model = m_view->model();
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // True means the event is consumed: the view must not scroll by itself, even when no row
        // can be moved to.
        if (!model || delta == 0)
            return true;
        // Turned towards the user (negative delta): the next row.
        const int row = m_view->currentIndex().row() + (delta < 0 ? 1 : -1);
        // Without a current index the row is -1, so a turn down gives 0 and selects the first row,
        // while a turn up gives -2 and is dropped. At either end of the list the current row stays
        // and moved is not called.
        if (row >= 0 && row < model->rowCount()) {
            const QModelIndex index = model->index(row, 0);
            // Changes the current row as well as the selection, so slots on currentRowChanged have
            // already run when m_moved is called below.
            m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
            m_view->scrollTo(index);
            if (m_moved)
                m_moved(row);
        }
        return true;
    }

private:
    QAbstractItemView *m_view;
    std::function<void(int)> m_moved;
};

} // namespace

void installWheelRule(QAbstractItemView *view, const std::function<void(int row)> &moved)
{
    // Not lost: the constructor makes the view the parent, which deletes the rule with itself.
    new WheelRule(view, moved);
}

// ---- Patient list ---------------------------------------------------------------------------

bool PatientListModel::load(const QSqlDatabase &db, int userKey, const QString &dateFormat)
{
    // The reset drops the view's current index without a currentRowChanged signal, so whoever
    // calls load must select a row and refresh what depends on it.
    beginResetModel();
    m_rows.clear();
    m_dateFormat = dateFormat;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (userKey > 0) {
        query.prepare(
            QStringLiteral("SELECT PK_PAT, NOM, PRENOM, BIRTHDT FROM Patient WHERE FK_USE=:user"));
        query.bindValue(QStringLiteral(":user"), userKey);
    } else {
        query.prepare(QStringLiteral("SELECT PK_PAT, NOM, PRENOM, BIRTHDT FROM Patient"));
    }
    // When the statement fails the loop is skipped, the reset still ends properly, and the list is
    // left empty with false returned.
    const bool ok = query.exec();
    while (ok && query.next()) {
        Row row;
        row.key = query.value(0).toInt();
        row.nom = query.value(1).toString();
        row.prenom = query.value(2).toString();
        row.birth = query.value(3).toDate();
        // Kept in the row so that sorting and each search compare ready-made text instead of
        // converting it again.
        row.searchName = row.nom.toUpper();
        m_rows.push_back(std::move(row));
    }
    // The search box is upper case, so the list is in the order of the upper-cased names
    // (the stored names keep the case they were typed in).
    std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) {
        // This plain comparison by character code must agree with the operator< used in
        // rowAtOrAfter; a locale-aware order here would break its binary search.
        const int byName = a.searchName.compare(b.searchName);
        if (byName != 0)
            return byName < 0;
        const int byFirst = a.prenom.compare(b.prenom, Qt::CaseInsensitive);
        if (byFirst != 0)
            return byFirst < 0;
        // The key comes last to settle namesakes born on the same day, which keeps their order the
        // same from one load to the next.
        return std::tie(a.birth, a.key) < std::tie(b.birth, b.key);
    });
    endResetModel();
    return ok;
}

int PatientListModel::rowAtOrAfter(const QString &text) const
{
    // Binary search, valid only because load sorted by searchName. With DUBOIS, DUPONT and MARTIN,
    // the text "DUM" gives row 1 (DUPONT), "DUPONT" also gives row 1, and "Z" gives -1.
    const auto found = std::lower_bound(
        m_rows.begin(), m_rows.end(), text,
        [](const Row &row, const QString &wanted) { return row.searchName < wanted; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

int PatientListModel::rowOfKey(int key) const
{
    // A linear scan, since the rows are in name order and not in key order.
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [key](const Row &row) { return row.key == key; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

int PatientListModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent must report none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PatientListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kPatientColumns;
}

QVariant PatientListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return QVariant();
    const Row &row = at(index.row());
    switch (index.column()) {
    case kColumnNom:
        return row.nom;
    case kColumnPrenom:
        return row.prenom;
    case kColumnBirth:
        // A missing birth date shows as an empty cell.
        return row.birth.isValid() ? row.birth.toString(m_dateFormat) : QString();
    default:
        return QVariant();
    }
}

QVariant PatientListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    switch (section) {
    case kColumnNom:
        return TfmLoad::tr("Nom");
    case kColumnPrenom:
        return TfmLoad::tr("Prénom");
    case kColumnBirth:
        return TfmLoad::tr("Né(e) le");
    default:
        return QVariant();
    }
}

// ---- Dialog ---------------------------------------------------------------------------------

TfmLoad::TfmLoad(TF_Data *dataModule, LoadDetail *detail, DeleteCommand deleteCommand,
                 QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_detail(detail)
    , m_deleteCommand(std::move(deleteCommand))
{
    setObjectName(QStringLiteral("fmLoad"));
    m_detail->setParent(this);
    auto *layout = new QVBoxLayout(this);

    auto *searchRow = new QHBoxLayout;
    m_searchLabel = new QLabel(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("eSearch"));
    m_searchLabel->setBuddy(m_search);
    // textEdited fires for the user's typing only, so the setText below does not call this slot
    // again, nor does the clear() in showEvent start a search. The cursor is saved because setText
    // moves it to the end, which would disturb typing in the middle of a name.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int pos = m_search->cursorPosition();
        m_search->setText(text.toUpper());
        m_search->setCursorPosition(pos);
        search(text);
    });
    searchRow->addWidget(m_searchLabel);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);

    auto *body = new QHBoxLayout;
    m_patients = new PatientListModel(this);
    m_patientList = new QTableView(this);
    m_patientList->setObjectName(QStringLiteral("DBGridPat"));
    m_patientList->setModel(m_patients);
    m_patientList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_patientList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_patientList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_patientList->verticalHeader()->hide();
    // Fixed row heights keep a list of a hundred thousand patients quick to move in.
    m_patientList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_patientList->horizontalHeader()->setStretchLastSection(true);
    m_patientList->setColumnWidth(kColumnNom, 130);
    m_patientList->setColumnWidth(kColumnPrenom, 110);
    m_patientList->setMinimumWidth(340);
    // Must come after setModel, which gives the view the selection model connected here.
    connect(m_patientList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { patientSelected(); });
    // Needed besides the selection signal: a click on the row that is already current changes no
    // row, yet must bring back the patient page.
    connect(m_patientList, &QTableView::clicked, this, [this] { showPage(kPatientPage); });
    connect(m_patientList, &QTableView::doubleClicked, this,
            [this] { finish(m_detail->patientResult()); });
    installWheelRule(m_patientList, [this](int) { showPage(kPatientPage); });
    body->addWidget(m_patientList, 3);

    body->addWidget(m_detail->lists(), 3);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PC_Load"));
    m_patientPage = new QWidget(m_pages);
    m_patientPage->setObjectName(QStringLiteral("TS_Patient"));
    auto *form = new QFormLayout(m_patientPage);
    // Captions and values are appended in the order of kPatientFields; retranslateUi and
    // fillPatientPage address them by that same index.
    for (int i = 0; i < kPatientFieldCount; ++i) {
        auto *caption = new QLabel(m_patientPage);
        auto *value = new QLabel(m_patientPage);
        value->setObjectName(QStringLiteral("T_%1").arg(QLatin1String(kPatientFields[i])));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        form->addRow(caption, value);
        m_patientCaptions << caption;
        m_patientValues << value;
    }
    m_noteCaption = new QLabel(m_patientPage);
    m_patientNote = new QPlainTextEdit(m_patientPage);
    m_patientNote->setObjectName(QStringLiteral("T_NOTE"));
    m_patientNote->setReadOnly(true);
    form->addRow(m_noteCaption, m_patientNote);
    // Added first so that its index is kPatientPage (0); the detail's pages then take 1, 2 and so
    // on in the order given.
    m_pages->addWidget(m_patientPage);
    for (QWidget *detailPage : m_detail->pages())
        m_pages->addWidget(detailPage);
    m_pages->setMinimumWidth(300);
    body->addWidget(m_pages, 3);
    layout->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("B_Ok"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TfmLoad::okClick);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("B_Del"));
    // Keeps Enter on "&Ok" even when this button has the focus, so that a stray Enter does not
    // delete.
    m_delete->setAutoDefault(false);
    connect(m_delete, &QPushButton::clicked, this, &TfmLoad::deleteClick);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("B_Cancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &TfmLoad::reject);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_detail, &LoadDetail::pageRequested, this, &TfmLoad::showPage);
    connect(m_detail, &LoadDetail::closeRequested, this, &TfmLoad::finish);
    connect(m_detail, &LoadDetail::listsChanged, this, &TfmLoad::updateDeleteButton);

    resize(1120, 580);
    // Sets the texts of the widgets made above, so it has to follow their creation.
    retranslateUi();
}

TfmLoad::~TfmLoad()
{
    // The detail is destroyed before the lists as the dialog's first child: nothing that
    // the lists say while they go may reach it.
    disconnect(m_patientList->selectionModel(), nullptr, this, nullptr);
    disconnect(m_detail, nullptr, this, nullptr);
    // Deleting it here also takes it off the dialog's list of children, so it is not deleted a
    // second time.
    delete m_detail;
}

void TfmLoad::retranslateUi()
{
    setWindowTitle(tr("Chargement"));
    m_searchLabel->setText(tr("&Rechercher"));
    // Same order as kPatientFields, as the texts are matched to the labels by index.
    const QString captions[kPatientFieldCount] = {
        tr("N° Dossier"), tr("Nom"),      tr("Prénom"), tr("Né(e) le"),
        tr("Sexe"),       tr("Pointure"), tr("Taille"), tr("Poids"),
    };
    for (int i = 0; i < kPatientFieldCount; ++i)
        m_patientCaptions[i]->setText(captions[i]);
    m_noteCaption->setText(tr("Note"));
    m_ok->setText(tr("&Ok"));
    m_delete->setText(tr("&Supprimer"));
    m_cancel->setText(tr("&Annuler"));
}

void TfmLoad::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TfmLoad::showEvent(QShowEvent *event)
{
    // The patient page, an empty search box, the tables read again and the current
    // patient selected.
    m_deleted = false;
    m_search->clear();
    // This already calls patientChanged on the detail, so its lists have been given a patient by
    // the time opened() runs.
    reloadPatients(m_data->currentPatient());
    m_detail->opened();
    showPage(kPatientPage);
    m_patientList->setFocus();
    QDialog::showEvent(event);
}

void TfmLoad::reloadPatients(int selectKey)
{
    // User key 0 makes load read the patients of all users.
    const int user = m_data->userFilter() ? m_data->currentUser() : 0;
    m_patients->load(m_data->database(), user, m_data->dateFormat());
    // No selection yields -1 (an empty list gives 0), so the patientSelected that follows
    // refreshes the page and the detail even if the same patient is selected again.
    m_shownPatient = -1;
    if (!selectPatient(selectKey) && m_patients->rowCount() > 0)
        m_patientList->selectRow(0);
    // Usually selectRow has already led here through the signal and this call returns at once. It
    // matters for an empty list, where no signal comes and the old patient's data must be cleared.
    patientSelected();
}

int TfmLoad::page() const
{
    return m_pages->currentIndex();
}

void TfmLoad::showPage(int index)
{
    if (index >= 0 && index < m_pages->count())
        m_pages->setCurrentIndex(index);
    // Run even when the index is out of range and the page stays, since what "&Supprimer" would
    // delete depends on the page.
    updateDeleteButton();
}

int TfmLoad::selectedPatient() const
{
    const QModelIndex current = m_patientList->currentIndex();
    // The check protects at(), which does not test its row.
    return current.isValid() ? m_patients->at(current.row()).key : 0;
}

bool TfmLoad::selectPatient(int key)
{
    const int row = key > 0 ? m_patients->rowOfKey(key) : -1;
    if (row < 0)
        return false;
    m_patientList->selectRow(row);
    return true;
}

void TfmLoad::search(const QString &text)
{
    // Without this, an empty text would match row 0 and emptying the box would jump to the first
    // patient.
    if (text.isEmpty())
        return;
    // Converted here because the slot of the search box passes the text as typed, while searchName
    // is in upper case.
    const int row = m_patients->rowAtOrAfter(text.toUpper());
    if (row < 0)
        return;
    m_patientList->selectRow(row);
    m_patientList->scrollTo(m_patients->index(row, kColumnNom));
}

void TfmLoad::patientSelected()
{
    const int key = selectedPatient();
    // Reached from the selection signal as well as from direct calls, so one change of patient may
    // arrive twice; only the first one loads anything.
    if (key == m_shownPatient)
        return;
    // Stored before the calls below, so that a nested call for the same patient stops at the test
    // above.
    m_shownPatient = key;
    fillPatientPage(key);
    m_detail->patientChanged(key);
    updateDeleteButton();
}

void TfmLoad::fillPatientPage(int key)
{
    // Emptied first, so that no patient, a failed query or a vanished row leaves a blank page and
    // not the previous patient's data.
    for (QLabel *value : std::as_const(m_patientValues))
        value->clear();
    m_patientNote->clear();
    if (key <= 0)
        return;
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT PK_PAT, NOM, PRENOM, BIRTHDT, SEXE, POINTURE, TAILLE, "
                                 "POIDS, NOTE FROM Patient WHERE PK_PAT=:pk"));
    query.bindValue(QStringLiteral(":pk"), key);
    if (!query.exec() || !query.next())
        return;
    for (int i = 0; i < kPatientFieldCount; ++i) {
        const QVariant value = query.value(i);
        // A birth value that does not convert to a date is shown as its stored text.
        m_patientValues[i]->setText(i == kBirthField && value.toDate().isValid()
                                        ? value.toDate().toString(m_data->dateFormat())
                                        : value.toString());
    }
    m_patientNote->setPlainText(query.value(kPatientFieldCount).toString());
}

void TfmLoad::updateDeleteButton()
{
    // The patient page only asks whether the list has rows; a record page asks the detail, which
    // answers with key 0 when it has nothing to delete.
    const bool empty = page() == kPatientPage ? m_patients->rowCount() == 0
                                              : m_detail->deleteRequest(page()).key <= 0;
    m_delete->setEnabled(!empty && bool(m_deleteCommand));
}

void TfmLoad::okClick()
{
    if (page() == kPatientPage) {
        finish(m_detail->patientResult());
        return;
    }
    // Tests whether there is a result, not its value: a result of 0 still goes on to finish, and
    // only an empty one keeps the dialog open.
    if (const std::optional<int> result = m_detail->accept(page()))
        finish(*result);
}

void TfmLoad::deleteClick()
{
    DeleteRequest request;
    if (page() == kPatientPage)
        request = {DeleteTarget::Patient, selectedPatient()};
    else
        request = m_detail->deleteRequest(page());
    // Checked again although the button is disabled in these cases, because deleteClick is public
    // and can be called directly.
    if (request.key <= 0 || !m_deleteCommand)
        return;
    // False means that the row was not deleted, so the lists stay as they are and a later choice
    // still counts.
    if (!m_deleteCommand(request.target, request.key))
        return;
    m_deleted = true;
    // The lists read again; the selection stays near the deleted row.
    const int row = m_patientList->currentIndex().row();
    // The argument is read before the model reloads, so it is still the old current key. After the
    // deletion of a record it finds the same patient again; after that of a patient it finds
    // nothing and row 0 is selected for the moment.
    reloadPatients(selectedPatient());
    // Moves from row 0 back to the old position. If the last of five patients (row 4) was deleted,
    // four remain and the clamp gives row 3; a deletion at row 1 stays on row 1, now the next
    // patient.
    if (request.target == DeleteTarget::Patient && m_patients->rowCount() > 0)
        m_patientList->selectRow(std::clamp(row, 0, m_patients->rowCount() - 1));
    m_shownPatient = -1;
    patientSelected();
    if (request.target == DeleteTarget::Patient)
        showPage(kPatientPage);
    updateDeleteButton();
}

void TfmLoad::finish(int result)
{
    // After a deletion the host refreshes by itself: the dialog chooses nothing.
    if (m_deleted || result == kLoadCancel) {
        reject();
        return;
    }
    // Asked before anything is changed, so a refusal leaves the dialog open and the current
    // patient as it was.
    if (!m_detail->mayClose(result))
        return;
    // Has to precede closed(), in which the detail may rely on the data module's new current
    // patient.
    m_data->setCurrentPatient(selectedPatient());
    m_detail->closed(result);
    done(result);
}

int TfmLoad::run(TfmLoad &dialog)
{
    if (!testRunner())
        return dialog.exec();
    // The result if the runner hides the dialog without going through finish or reject.
    dialog.setResult(kLoadCancel);
    dialog.show();
    // Lets pending events of the newly shown window be handled before the runner starts to drive
    // it.
    QCoreApplication::processEvents();
    testRunner()(dialog);
    // Only for a dialog left open: a reject after a choice would overwrite its result with
    // kLoadCancel.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

void TfmLoad::setRunner(Runner runner)
{
    testRunner() = std::move(runner);
}

void TfmLoad::reject()
{
    // Read while the selection still stands, and set before closed() as in finish.
    if (m_detail->keepsPatientOnCancel())
        m_data->setCurrentPatient(selectedPatient());
    m_detail->closed(kLoadCancel);
    // Calls done directly because QDialog::reject would return 0 and not kLoadCancel, which is 2.
    done(kLoadCancel);
}

} // namespace practice
