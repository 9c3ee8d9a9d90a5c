/*
 * Guides the removal of a reference that other rows may still use, either moving those rows to
 * another reference or leaving them with none. The entry of kKinds for the given kind supplies the
 * SQL and texts, so the page logic is shared by the four kinds. The constructor builds the pages
 * and fills both lists; nextClick() then moves forward and records the pages left in m_history,
 * which previousClick() takes back. The choices end up in m_delete, m_newKey and m_newName.
 * Nothing is written until finishClick(), which runs the update and the delete in one transaction
 * and emits changed() on success.
 */
#include "ChangeRefDialog.h"

#include "MessageBoxes.h"
#include "PatientModel.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace practice {

namespace {

// Everything that differs between the four kinds, in one place.
struct KindInfo
{
    const char *table;     // the reference table
    const char *keyField;  // its key
    const char *nameField; // its name
    const char *update;    // moves the rows that use the old key to :new
    const char *uses;      // lists the rows that use :old
    const char *caption;   // completes "Assistant pour la suppression %s"
    const char *label;     // first page
    const char *intro;
    const char *associate; // options page
    const char *remove;
    const char *choice;     // choice page
    const char *willDelete; // last page, with the old name
    const char *associated; // last page, with the new name
    const char *noneLeft;   // last page, delete
};

// Indexed with int(kind), so the entries must stay in the order of RefKind. QT_TRANSLATE_NOOP only
// marks the texts for the translation tools; tx() translates them at run time. Each uses query
// must select its columns in the order of the headings of m_uses; the profession query has only
// the first two. DISTINCT lists rows that agree in all four columns once, which matters for norms,
// where several measurements of one examination can lead to the same row.
const KindInfo kKinds[] = {
    {"Path", "PK_PTH", "NOM", "UPDATE Examen SET FK_PTH=:new WHERE FK_PTH=:old",
     "SELECT DISTINCT Patient.Nom, Patient.Prenom, Examen.DATE_EXA, Examen.Intitule "
     "FROM (Examen INNER JOIN Patient ON Examen.FK_PAT = Patient.PK_PAT) "
     "INNER JOIN Path ON Examen.FK_PTH = Path.PK_PTH WHERE Path.PK_PTH=:old "
     "ORDER BY Patient.Nom, Patient.Prenom, Examen.DATE_EXA",
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "d'une pathologie"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "La pathologie :"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "est référencé par les patients et les examens suivants :"),
     QT_TRANSLATE_NOOP(
         "practice::TfmChangeRef",
         "Supprimer la pathologie et en définir une autre pour les examens concernés."),
     QT_TRANSLATE_NOOP(
         "practice::TfmChangeRef",
         "Supprimer la pathologie, les examens concernés n'auront plus de pathologie"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "Choix d'une nouvelle pathologie :"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "La pathologie \"%1\" va être supprimée."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "Les examens concernés vont être associés à la pathologie \"%1\"."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "Les examens concernés n'auront plus de pathologie")},
    {"Pres", "PK_PRE", "NOM", "UPDATE Examen SET FK_PRE=:new WHERE FK_PRE=:old",
     "SELECT DISTINCT Patient.Nom, Patient.Prenom, Examen.DATE_EXA, Examen.Intitule "
     "FROM (Examen INNER JOIN Patient ON Examen.FK_PAT = Patient.PK_PAT) "
     "INNER JOIN Pres ON Examen.FK_PRE = Pres.PK_PRE WHERE Pres.PK_PRE=:old "
     "ORDER BY Patient.Nom, Patient.Prenom, Examen.DATE_EXA",
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "d'un correspondant"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "Le correspondant :"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "est référencé par les patients et les examens suivants :"),
     QT_TRANSLATE_NOOP(
         "practice::TfmChangeRef",
         "Supprimer le correspondant et en définir un autre pour les examens concernés."),
     QT_TRANSLATE_NOOP(
         "practice::TfmChangeRef",
         "Supprimer le correspondant, les examens concernés n'auront plus de correspondant."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "Choix d'un nouveau correspondant :"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "Le correspondant \"%1\" va être supprimé."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "Les examens concernés vont être associés au correspondant \"%1\"."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "Les examens concernés n'auront plus de correspondant.")},
    {"Prof", "PK_PRO", "Nom", "UPDATE Patient SET FK_PRO=:new WHERE FK_PRO=:old",
     "SELECT Patient.Nom, Patient.Prenom FROM Prof INNER JOIN Patient "
     "ON Prof.PK_PRO = Patient.FK_PRO WHERE Prof.PK_PRO=:old ORDER BY Patient.Nom, Patient.Prenom",
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "d'une profession"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "La profession :"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "est référencée par les patients :"),
     QT_TRANSLATE_NOOP(
         "practice::TfmChangeRef",
         "Supprimer la profession et en définir une autre pour les patients concernés."),
     QT_TRANSLATE_NOOP(
         "practice::TfmChangeRef",
         "Supprimer la profession, les patients concernés n'auront plus de profession."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "Choix d'une nouvelle profession :"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "La profession \"%1\" va être supprimée."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "Les patients concernés vont être associés à la profession \"%1\"."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "Les patients concernés n'auront plus de profession.")},
    {"Norme", "PK_NORME", "NOM", "UPDATE Posturo SET FK_NORM=:new WHERE FK_NORM=:old",
     "SELECT DISTINCT Patient.Nom, Patient.Prenom, Examen.DATE_EXA, Examen.Intitule "
     "FROM Patient INNER JOIN Examen ON Patient.PK_PAT = Examen.FK_PAT "
     "INNER JOIN Mesure ON Examen.PK_EXA=Mesure.FK_EXA "
     "INNER JOIN Posturo ON Mesure.FK_DAT=Posturo.ID_Acq "
     "INNER JOIN Norme ON Posturo.FK_NORM = Norme.PK_NORME WHERE Norme.PK_NORME=:old "
     "ORDER BY Patient.Nom, Patient.Prenom, Examen.DATE_EXA",
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "d'une norme :"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "La norme :"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "est référencé par les patients et les examens suivants :"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "Supprimer la norme et en définir une autre pour les mesures concernées."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "Supprimer la norme, les mesures concernées n'auront plus de norme."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "Choix d'une nouvelle norme :"),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "La norme \"%1\" va être supprimée."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef",
                       "Les mesures concernées vont être associées à la norme \"%1\"."),
     QT_TRANSLATE_NOOP("practice::TfmChangeRef", "Les mesures concernées n'auront plus de norme.")},
};

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the French text unchanged.
QString tx(const char *text)
{
    return QCoreApplication::translate("practice::TfmChangeRef", text);
}

QLabel *makeLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

// Enter on the search box or the list accepts the choice.
class EnterFilter : public QObject
{
public:
    // The parent owns the filter. The callback captures the dialog, so the dialog must be the
    // parent: the filter then goes away with it.
    EnterFilter(QObject *parent, std::function<void()> onEnter)
        : QObject(parent)
        , m_onEnter(std::move(onEnter))
    {
    }

protected:
    // Returning true stops the key here, so neither the watched widget nor the dialog handles it
    // as well. Key_Return is the main key and Key_Enter the one on the keypad; other events pass
    // on unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

TfmChangeRef::TfmChangeRef(TF_Data *dataModule, RefKind kind, int oldKey, const QString &oldName,
                           QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_kind(kind)
    , m_oldKey(oldKey)
    , m_oldName(oldName)
{
    const KindInfo &info = kKinds[int(kind)];
    setObjectName(QStringLiteral("fmChangeRef"));
    setWindowTitle(tr("Assistant pour la suppression %1").arg(tx(info.caption)));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pcAssistant"));
    layout->addWidget(m_pages);

    // First page: what uses the reference.
    auto *first = new QWidget(m_pages);
    first->setObjectName(QStringLiteral("TS_Reference"));
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(makeLabel(tx(info.label), "lbReference", first));
    firstLayout->addWidget(makeLabel(oldName, "lbOldName", first));
    firstLayout->addWidget(makeLabel(tx(info.intro), "lbIntro", first));
    m_uses = new QTableWidget(0, 4, first);
    m_uses->setObjectName(QStringLiteral("sgUses"));
    m_uses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_uses->verticalHeader()->hide();
    m_uses->setHorizontalHeaderLabels({tr("Nom"), tr("Prénom"), tr("Date"), tr("Intitulé")});
    firstLayout->addWidget(m_uses);
    // The stack numbers its pages in the order they are added, and goTo() passes the Page
    // constants as that number. Adding or moving a page means changing the constants to match.
    m_pages->addWidget(first);

    // Options page.
    auto *options = new QWidget(m_pages);
    options->setObjectName(QStringLiteral("TS_Options"));
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(makeLabel(tr("Options possibles :"), "lbOptions", options));
    m_associate = new QRadioButton(tx(info.associate), options);
    m_associate->setObjectName(QStringLiteral("rbAssocier"));
    m_associate->setChecked(true);
    m_deleteOption = new QRadioButton(tx(info.remove), options);
    m_deleteOption->setObjectName(QStringLiteral("rbSupprimer"));
    optionsLayout->addWidget(m_associate);
    optionsLayout->addWidget(m_deleteOption);
    optionsLayout->addStretch();
    m_pages->addWidget(options);

    // Choice page.
    auto *choice = new QWidget(m_pages);
    choice->setObjectName(QStringLiteral("TS_Choix"));
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(makeLabel(tx(info.choice), "lbChoix", choice));
    m_search = new QLineEdit(choice);
    m_search->setObjectName(QStringLiteral("edSearch"));
    // textEdited comes only from the user's edits, not from setText(), so writing the capitals
    // back does not call this again.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_search->setText(text.toUpper());
        searchCandidate(text);
    });
    choiceLayout->addWidget(m_search);
    m_candidates = new QListWidget(choice);
    m_candidates->setObjectName(QStringLiteral("lbRefs"));
    choiceLayout->addWidget(m_candidates);
    connect(m_candidates, &QListWidget::itemDoubleClicked, this, [this] { nextClick(); });
    // One filter serves both widgets, and Enter goes the same way as a double click or Next,
    // including the refusal of the old reference in acceptChoice().
    auto *enter = new EnterFilter(this, [this] { nextClick(); });
    m_search->installEventFilter(enter);
    m_candidates->installEventFilter(enter);
    m_pages->addWidget(choice);

    // Last page.
    auto *last = new QWidget(m_pages);
    last->setObjectName(QStringLiteral("TS_Fin"));
    auto *lastLayout = new QVBoxLayout(last);
    m_lastLine1 = makeLabel(QString(), "lbLine1", last);
    m_lastLine2 = makeLabel(QString(), "lbLine2", last);
    m_lastLine3 = makeLabel(QString(), "lbLine3", last);
    lastLayout->addWidget(m_lastLine1);
    lastLayout->addWidget(m_lastLine2);
    lastLayout->addWidget(m_lastLine3);
    lastLayout->addStretch();
    m_pages->addWidget(last);

    auto *buttons = new QHBoxLayout;
    m_previous = new QPushButton(tr("< &Précédent"), this);
    m_previous->setObjectName(QStringLiteral("btPrecedent"));
    m_next = new QPushButton(tr("&Suivant >"), this);
    m_next->setObjectName(QStringLiteral("btSuivant"));
    m_finish = new QPushButton(tr("&Terminer"), this);
    m_finish->setObjectName(QStringLiteral("btTerminer"));
    m_close = new QPushButton(tr("&Fermer"), this);
    m_close->setObjectName(QStringLiteral("btFermer"));
    m_cancel = new QPushButton(tr("&Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("btAnnuler"));
    buttons->addStretch();
    for (QPushButton *b : {m_previous, m_next, m_finish, m_close, m_cancel}) {
        // Push buttons in a dialog are auto-default, so Enter could press one of them. Turning
        // that off leaves Enter on the choice page to EnterFilter.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_previous, &QPushButton::clicked, this, &TfmChangeRef::previousClick);
    connect(m_next, &QPushButton::clicked, this, &TfmChangeRef::nextClick);
    connect(m_finish, &QPushButton::clicked, this, &TfmChangeRef::finishClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TfmChangeRef::cancelClick);

    // These calls use the table, the list, the pages and the buttons, so they must stay after all
    // of those have been created.
    buildUses();
    buildCandidates();
    goTo(PageReference);
}

// Lists the rows that still use the old reference. The table is for information only: when the
// query fails it stays empty and the assistant can still be used.
void TfmChangeRef::buildUses()
{
    QSqlQuery query(m_data->database());
    query.prepare(QLatin1String(kKinds[int(m_kind)].uses));
    query.bindValue(QStringLiteral(":old"), m_oldKey);
    if (!query.exec())
        return;
    // The number must match the SELECT list of the kind: the profession query gives name and first
    // name, the others add date and title.
    const int columns = m_kind == RefKind::Profession ? 2 : 4;
    while (query.next()) {
        const int row = m_uses->rowCount();
        m_uses->insertRow(row);
        for (int c = 0; c < columns; ++c)
            m_uses->setItem(row, c, new QTableWidgetItem(query.value(c).toString()));
    }
}

// Offers all rows of the reference table, the old one included. That is why nextClick() needs more
// than one candidate before it offers a move, and why acceptChoice() turns the old key down.
void TfmChangeRef::buildCandidates()
{
    const KindInfo &info = kKinds[int(m_kind)];
    QSqlQuery query(m_data->database());
    // Table and field names cannot be bound as values, so they are put into the text from the
    // constants in kKinds. For a profession this gives SELECT PK_PRO, Nom FROM Prof ORDER BY Nom.
    query.prepare(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2")
                      .arg(QLatin1String(info.keyField), QLatin1String(info.nameField),
                           QLatin1String(info.table)));
    if (query.exec()) {
        while (query.next()) {
            auto *item = new QListWidgetItem(query.value(1).toString(), m_candidates);
            item->setData(Qt::UserRole, query.value(0).toInt());
            // The item was appended by its constructor, so its row is count() - 1. cancelClick()
            // goes back to that row.
            if (query.value(0).toInt() == m_oldKey)
                m_oldRow = m_candidates->count() - 1;
        }
    }
    if (m_candidates->count() > 0)
        m_candidates->setCurrentRow(0);
}

// Gives the key of the highlighted item, or 0 when there is none. This follows the highlight and
// not m_newKey, which holds the accepted choice.
int TfmChangeRef::selectedCandidate() const
{
    const QListWidgetItem *item = m_candidates->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int TfmChangeRef::currentPage() const
{
    return m_pages->currentIndex();
}

// Shows a page and sets the buttons to suit it, leaving m_history to the callers. The last page
// swaps Next for Finish; Close stays hidden until finishClick() has run.
void TfmChangeRef::goTo(int page)
{
    m_pages->setCurrentIndex(page);
    const bool last = page == PageLast;
    m_previous->setEnabled(page != PageReference);
    m_next->setVisible(!last);
    m_finish->setVisible(last);
    m_close->setVisible(false);
    m_cancel->setEnabled(true);
    if (page == PageChoice)
        m_search->setFocus();
}

// Leaves the current page by the rule for that page and records it so that Previous can return.
// The full path puts Reference, Options and Choice in m_history; with a lone candidate only
// Reference is there, so Previous on the last page goes straight back to the first.
void TfmChangeRef::nextClick()
{
    switch (currentPage()) {
    case PageReference:
        m_history.append(PageReference);
        // With no other reference to move the rows to, only "delete" is possible.
        if (m_candidates->count() <= 1) {
            m_delete = true;
            showLastPage();
        } else {
            goTo(PageOptions);
        }
        break;
    case PageOptions:
        m_history.append(PageOptions);
        m_delete = m_deleteOption->isChecked();
        if (m_delete)
            showLastPage();
        else
            goTo(PageChoice);
        break;
    case PageChoice:
        if (acceptChoice()) {
            m_history.append(PageChoice);
            showLastPage();
        }
        break;
    default:
        break;
    }
}

// Takes the highlighted item as the new reference. The old one is refused because its row is about
// to be deleted and the moved rows would point at nothing.
bool TfmChangeRef::acceptChoice()
{
    const QListWidgetItem *item = m_candidates->currentItem();
    if (!item)
        return false;
    if (item->data(Qt::UserRole).toInt() == m_oldKey) {
        messages::information(tr("Choisissez une nouvelle référence"), this);
        return false;
    }
    m_newKey = item->data(Qt::UserRole).toInt();
    m_newName = item->text();
    return true;
}

// Moves the highlight to the first name not below the typed text, relying on the list being sorted
// by name. With ANGINE, DIABETE and ENTORSE, "D" gives DIABETE, "DZ" gives ENTORSE, and "Z" finds
// nothing and leaves the highlight.
void TfmChangeRef::searchCandidate(const QString &text)
{
    const QString wanted = text.toUpper();
    for (int row = 0; row < m_candidates->count(); ++row) {
        if (m_candidates->item(row)->text().toUpper() >= wanted) {
            m_candidates->setCurrentRow(row);
            return;
        }
    }
}

void TfmChangeRef::showLastPage()
{
    const KindInfo &info = kKinds[int(m_kind)];
    // A candidate may have been accepted before the user went back and chose to delete; without
    // this reset its key would still be written by finishClick(). Key 0 stands for no reference.
    if (m_delete)
        m_newKey = 0;
    m_lastLine1->setText(tx(info.willDelete).arg(m_oldName));
    m_lastLine2->setText(m_delete ? tx(info.noneLeft) : tx(info.associated).arg(m_newName));
    m_lastLine3->setText(tr("Cliquez sur terminer pour effectuer le changement."));
    goTo(PageLast);
}

void TfmChangeRef::previousClick()
{
    if (m_history.isEmpty())
        return;
    goTo(m_history.takeLast());
}

void TfmChangeRef::finishClick()
{
    const KindInfo &info = kKinds[int(m_kind)];
    QSqlDatabase db = m_data->database();
    QString error;
    bool ok = beginTransaction(db, &error);
    if (ok) {
        // The rows leave the old key before its row is deleted, so none is left pointing at it.
        // Moving from 7 to 3 writes 3 where the key was 7; the delete option writes 0. An update
        // that matches no row still counts as a success.
        QSqlQuery update(db);
        update.prepare(QLatin1String(info.update));
        update.bindValue(QStringLiteral(":new"), m_newKey);
        update.bindValue(QStringLiteral(":old"), m_oldKey);
        ok = update.exec();
        if (!ok)
            error = update.lastError().text();
    }
    if (ok) {
        // The rows are moved and the reference deleted together, or neither.
        QSqlQuery remove(db);
        remove.prepare(QStringLiteral("DELETE FROM %1 WHERE %2=:old")
                           .arg(QLatin1String(info.table), QLatin1String(info.keyField)));
        remove.bindValue(QStringLiteral(":old"), m_oldKey);
        ok = remove.exec();
        if (!ok)
            error = remove.lastError().text();
    }
    if (ok) {
        ok = db.commit();
        if (!ok)
            error = db.lastError().text();
    } else if (error.isEmpty()) {
        error = db.lastError().text();
    }
    // The error text was read before the rollback, which can change what lastError() gives. A
    // failed commit also comes here, so its transaction is rolled back too.
    if (!ok) {
        db.rollback();
        error = writeFailure(db, error);
    }

    // From here on only Close is left, after success and failure alike, so the same deletion
    // cannot be started twice with these buttons.
    m_previous->setEnabled(false);
    m_cancel->setEnabled(false);
    m_finish->setVisible(false);
    m_close->setVisible(true);
    // Close accepts the dialog in both cases, so changed() is the sign of success: a failure
    // returns before it.
    if (!ok) {
        m_lastLine3->setText(tr("Echec... ") + error);
        return;
    }
    // Of the four kinds only professions are referred to by Patient rows; the others change Examen
    // or Posturo. The patient model is read again before changed() goes out, so receivers find it
    // up to date.
    if (m_kind == RefKind::Profession && m_data->patients())
        m_data->patients()->select();
    m_lastLine3->setText(tr("Opération réussie..."));
    Q_EMIT changed(m_kind);
}

void TfmChangeRef::cancelClick()
{
    // Puts the highlight back on the old reference, so selectedCandidate() read after a cancel
    // gives the old key and not that of a name that was only browsed.
    if (m_oldRow >= 0)
        m_candidates->setCurrentRow(m_oldRow);
    reject();
}

} // namespace practice
