/*
 * Implements two list dialogs over ListDialog, one for correspondents and one for pathologies.
 * New, Modify and Delete run inside runCommand: they ask the user, check for duplicates or use in
 * examinations, write with direct SQL and then call refresh; a failed statement leaves as an
 * exception from the helpers. Correspondents can also be edited in the grid, where changes wait in
 * the model until validateClick submits them or cancelClick reverts them. Both dialogs emit a
 * changed signal when they close.
 */
#include "TfmPres.h"

#include "FormSupport.h"

#include "ChangeRefDialog.h"
#include "Dialogs.h"
#include "MessageBoxes.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

#include <stdexcept>

namespace clinical {

namespace {

// Turns a failed statement into an exception, so a command stops at once and does not reach its
// refresh. Call it from inside runCommand, as the commands here do.
void execOrThrow(QSqlQuery &query)
{
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

// The variant for INSERT and UPDATE: execOneRow judges the result and supplies the error text.
// Lookups and deletions go through execOrThrow.
void saveOrThrow(QSqlQuery &query)
{
    QString error;
    if (!practice::execOneRow(query, &error))
        throw std::runtime_error(error.toStdString());
}

// A column shown but never typed in.
class ReadOnlyColumn : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Without an editor the view cannot start an edit, whatever its edit triggers are; the column
    // remains visible and selectable.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        return nullptr;
    }
};

// The wheel over a list moves to the next row (turned towards the user) or the previous.
bool wheelMovesRow(QTableView *grid, QSqlTableModel *model, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
    // With no current row the start is -1, so turning towards the user selects row 0 and turning
    // away gives -2, which is out of range.
    const int row = grid->currentIndex().row() + (delta < 0 ? 1 : -1);
    if (row >= 0 && row < model->rowCount()) {
        grid->selectRow(row);
        // The row is made current as well as selected, because the next wheel step counts from
        // currentIndex().
        grid->setCurrentIndex(model->index(row, grid->currentIndex().column()));
    }
    // True even when the first or last row stops the move, so the view does not scroll instead.
    return true;
}

int examinationsUsing(const QSqlDatabase &db, const char *field, int key)
{
    // A column name cannot be bound as a parameter, so it is put into the SQL text, while the key
    // is bound.
    QSqlQuery count(db);
    // field is one of two constants, never outside text.
    count.prepare(
        QStringLiteral("SELECT COUNT(*) FROM Examen WHERE %1=:pk").arg(QLatin1String(field)));
    count.bindValue(QStringLiteral(":pk"), key);
    execOrThrow(count);
    return count.next() ? count.value(0).toInt() : 0;
}

// The reference change assistant for a reference still in use.
void openAssistant(practice::TF_Data *data, practice::RefKind kind, int key, const QString &name,
                   QWidget *parent)
{
    // Without interaction only the title is recorded and the assistant is not run; the caller then
    // refreshes as usual.
    practice::TfmChangeRef assistant(data, kind, key, name, parent);
    practice::messages::record(assistant.windowTitle());
    if (!practice::messages::nonInteractive())
        assistant.exec();
}

} // namespace

// ---- Correspondents ------------------------------------------------------------------------

TfmPres::TfmPres(practice::TF_Data *dataModule, QWidget *parent)
    : ListDialog(dataModule, QStringLiteral("Pres"), QStringLiteral("PK_PRE"),
                 QStringLiteral("NOM"), QStringLiteral("NOM"), parent)
{
    setObjectName(QStringLiteral("fmPres"));
    // Every field of a correspondent is shown and typed in the grid.
    const char *const shown[] = {"NOM", "PRENOM", "IDENT", "ADRESSE", "CP", "VILLE", "TEL"};
    // Hides everything first, so key columns and others not listed in shown stay out of sight.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_grid->setColumnHidden(c, true);
    // moveSection works with visual positions. Each field goes to the next place from the left, so
    // the grid follows the order of shown and not that of the table: CP ends at position 4
    // wherever it started.
    int visual = 0;
    for (const char *field : shown) {
        const int column = m_model->fieldIndex(QLatin1String(field));
        m_grid->setColumnHidden(column, false);
        m_grid->horizontalHeader()->moveSection(m_grid->horizontalHeader()->visualIndex(column),
                                                visual++);
    }
    // The name pair changes only through "Modifier", which refuses a pair already recorded.
    auto *readOnly = new ReadOnlyColumn(this);
    // One delegate serves both columns, since it holds no state. The view does not take ownership
    // of it; the dialog does, as its parent.
    for (const char *field : {"NOM", "PRENOM"})
        m_grid->setItemDelegateForColumn(m_model->fieldIndex(QLatin1String(field)), readOnly);
    // The remaining shown columns open an editor on a double click, the edit key or simply by
    // typing.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The viewport is what receives the wheel, and eventFilter compares against it.
    m_grid->viewport()->installEventFilter(this);

    auto *closing = new QHBoxLayout;
    closing->addStretch();
    m_validate = new QPushButton(this);
    m_validate->setObjectName(QStringLiteral("btValider"));
    m_validate->setAutoDefault(false);
    connect(m_validate, &QPushButton::clicked, this, [this] { validateClick(); });
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btAnnuler"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
    closing->addWidget(m_validate);
    closing->addWidget(m_cancel);
    // The cast relies on ListDialog having installed a box layout; a grid or form layout there
    // would make this call invalid.
    static_cast<QBoxLayout *>(layout())->addLayout(closing);
    resize(760, 420);
    // Comes last because it sets the texts of the two buttons created just above.
    retranslateUi();
}

void TfmPres::retranslateUi()
{
    setWindowTitle(tr("Correspondants"));
    // Built on each call, so tr() gives the captions in the current language. They are assigned by
    // field name and do not depend on column order.
    const struct
    {
        const char *field;
        QString caption;
    } kHeaders[] = {
        {"NOM", tr("Nom")},         {"PRENOM", tr("Prénom")}, {"IDENT", tr("Identification")},
        {"ADRESSE", tr("Adresse")}, {"CP", tr("CP")},         {"VILLE", tr("Ville")},
        {"TEL", tr("Tél.")},
    };
    for (const auto &h : kHeaders)
        m_model->setHeaderData(m_model->fieldIndex(QLatin1String(h.field)), Qt::Horizontal,
                               h.caption);
    m_validate->setText(tr("Valider"));
    m_cancel->setText(tr("Annuler"));
}

void TfmPres::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ListDialog::changeEvent(event);
}

bool TfmPres::editing() const
{
    // Editing here means that the model holds grid changes not yet submitted; there is no separate
    // flag to keep in step.
    return m_model->isDirty();
}

// Returns the key of the correspondent with this name and first name, or 0 for none. COALESCE
// makes a stored NULL first name compare as empty text, since NULL equals nothing in SQL.
int TfmPres::keyOfPair(const QString &name, const QString &firstName) const
{
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT PK_PRE FROM Pres WHERE NOM=:nom AND "
                                 "COALESCE(PRENOM, '')=:prenom"));
    query.bindValue(QStringLiteral(":nom"), name);
    query.bindValue(QStringLiteral(":prenom"), firstName);
    execOrThrow(query);
    return query.next() ? query.value(0).toInt() : 0;
}

void TfmPres::newClick()
{
    runCommand([this] {
        const auto answer = practice::TfmInputBox::ask(tr("Correspondants"), tr("Prénom"), true,
                                                       QString(), QString(), true, this);
        const QString name = answer.first.trimmed();
        const QString firstName = answer.second.trimmed();
        // A cancelled box or a name made of spaces ends the command with nothing written; an empty
        // first name is accepted.
        if (!answer.accepted || name.isEmpty())
            return;
        if (keyOfPair(name, firstName) != 0) {
            practice::messages::information(tr("Référence existante !"), this);
            return;
        }
        QSqlQuery insert(m_data->database());
        insert.prepare(QStringLiteral("INSERT INTO Pres (NOM, PRENOM) VALUES (:nom, :prenom)"));
        insert.bindValue(QStringLiteral(":nom"), name);
        insert.bindValue(QStringLiteral(":prenom"), firstName);
        saveOrThrow(insert);
        // The new row's key is passed on, so it has to be read from the same query that did the
        // insert.
        refresh(insert.lastInsertId().toInt());
    });
}

// Renames the current correspondent in the database directly, outside the model's pending grid
// edits. The key stays the same, so examinations that refer to it are not touched.
void TfmPres::modifyClick()
{
    runCommand([this] {
        const int key = currentKey();
        if (key == 0)
            return;
        const int row = m_grid->currentIndex().row();
        const QString oldName = currentName();
        const QString oldFirst =
            m_model->data(m_model->index(row, m_model->fieldIndex(QStringLiteral("PRENOM"))))
                .toString();
        // The box takes the old first name before the old name, but its answer holds the name in
        // first and the first name in second.
        const auto answer = practice::TfmInputBox::ask(tr("Correspondants"), tr("Prénom"), true,
                                                       oldFirst, oldName, true, this);
        const QString name = answer.first.trimmed();
        const QString firstName = answer.second.trimmed();
        // An unchanged pair also stops here, which saves a needless write.
        if (!answer.accepted || name.isEmpty() || (name == oldName && firstName == oldFirst))
            return;
        const int other = keyOfPair(name, firstName);
        // A match on the row being renamed is not a duplicate; a different key is.
        if (other != 0 && other != key) {
            practice::messages::information(tr("Référence existante !"), this);
            return;
        }
        QSqlQuery update(m_data->database());
        update.prepare(QStringLiteral("UPDATE Pres SET NOM=:nom, PRENOM=:prenom WHERE PK_PRE=:pk"));
        update.bindValue(QStringLiteral(":nom"), name);
        update.bindValue(QStringLiteral(":prenom"), firstName);
        update.bindValue(QStringLiteral(":pk"), key);
        saveOrThrow(update);
        refresh(key);
    });
}

void TfmPres::deleteClick()
{
    runCommand([this] {
        const int key = currentKey();
        const QString name = currentName();
        if (key == 0)
            return;
        if (practice::TF_Confirm::ask(
                tr("Voulez-vous vraiment supprimer ") + name + QStringLiteral(" ?"), this) != 1)
            return;
        // A correspondent still named by an examination is not deleted here: the assistant opens
        // for it. The DELETE runs when the count is 0.
        if (examinationsUsing(m_data->database(), "FK_PRE", key) > 0) {
            openAssistant(m_data, practice::RefKind::Prescriber, key, name, this);
        } else {
            QSqlQuery remove(m_data->database());
            remove.prepare(QStringLiteral("DELETE FROM Pres WHERE PK_PRE=:pk"));
            remove.bindValue(QStringLiteral(":pk"), key);
            execOrThrow(remove);
        }
        // Done on both paths, since the assistant may have changed the data too. Key 0 asks for no
        // particular row.
        refresh(0);
    });
}

// Submits the pending grid edits and closes. If the submission fails, the error is shown, the
// edits stay in the model and the dialog remains open.
bool TfmPres::validateClick()
{
    if (m_model->isDirty() && !m_model->submitAll()) {
        practice::messages::error(m_model->lastError().text(), this);
        return false;
    }
    // Comes after the submission because done() refuses to close while the model is dirty.
    done(QDialog::Accepted);
    return true;
}

void TfmPres::cancelClick()
{
    // Pending edits are dropped first, otherwise done() would still see them and refuse. Rows
    // already written by New, Modify or Delete are not undone.
    m_model->revertAll();
    done(QDialog::Rejected);
}

void TfmPres::done(int result)
{
    if (editing()) {
        refuseCloseWhileEditing(this);
        return;
    }
    // Sent after a cancel as well, because New, Modify and Delete have written to the database by
    // then.
    Q_EMIT correspondentsChanged();
    ListDialog::done(result);
}

void TfmPres::closeEvent(QCloseEvent *event)
{
    if (editing()) {
        refuseCloseWhileEditing(this);
        // Without this the window would close in spite of the refusal, and the pending edits would
        // go with it.
        event->ignore();
        return;
    }
    ListDialog::closeEvent(event);
}

bool TfmPres::eventFilter(QObject *watched, QEvent *event)
{
    // Events from other watched objects, and those that are not wheel turns, go on to ListDialog.
    if (watched == m_grid->viewport() && wheelMovesRow(m_grid, m_model, event))
        return true;
    return ListDialog::eventFilter(watched, event);
}

// ---- Pathologies ---------------------------------------------------------------------------

TfmPath::TfmPath(practice::TF_Data *dataModule, QWidget *parent)
    : ListDialog(dataModule, QStringLiteral("Path"), QStringLiteral("PK_PTH"),
                 QStringLiteral("NOM"), QStringLiteral("NOM"), parent)
{
    // Leaves columns and edit triggers as ListDialog sets them and adds just the wheel filter, the
    // size and the texts.
    setObjectName(QStringLiteral("fmPath"));
    m_grid->viewport()->installEventFilter(this);
    resize(420, 420);
    retranslateUi();
}

void TfmPath::retranslateUi()
{
    setWindowTitle(tr("Pathologies"));
    m_model->setHeaderData(m_model->fieldIndex(QStringLiteral("NOM")), Qt::Horizontal, tr("Nom"));
}

void TfmPath::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ListDialog::changeEvent(event);
}

// Returns the key of the pathology with this name, or 0 for none. A failed query throws, so it
// cannot pass for a free name.
int TfmPath::keyOfName(const QString &name) const
{
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT PK_PTH FROM Path WHERE NOM=:nom"));
    query.bindValue(QStringLiteral(":nom"), name);
    execOrThrow(query);
    return query.next() ? query.value(0).toInt() : 0;
}

void TfmPath::newClick()
{
    runCommand([this] {
        // A single field is asked for here, and its text comes back in answer.first.
        const auto answer = practice::TfmInputBox::ask(tr("Pathologies"), QString(), false,
                                                       QString(), QString(), true, this);
        const QString name = answer.first.trimmed();
        if (!answer.accepted || name.isEmpty())
            return;
        if (keyOfName(name) != 0) {
            practice::messages::information(tr("Référence existante !"), this);
            return;
        }
        QSqlQuery insert(m_data->database());
        insert.prepare(QStringLiteral("INSERT INTO Path (NOM) VALUES (:nom)"));
        insert.bindValue(QStringLiteral(":nom"), name);
        saveOrThrow(insert);
        refresh(insert.lastInsertId().toInt());
    });
}

void TfmPath::modifyClick()
{
    runCommand([this] {
        const int key = currentKey();
        const QString oldName = currentName();
        if (key == 0)
            return;
        // The old name goes in the last text argument, the same place that TfmPres uses for the
        // name; the one before it is empty because there is no second field.
        const auto answer = practice::TfmInputBox::ask(tr("Pathologies"), QString(), false,
                                                       QString(), oldName, true, this);
        const QString name = answer.first.trimmed();
        if (!answer.accepted || name.isEmpty() || name == oldName)
            return;
        const int other = keyOfName(name);
        // The pathology may match itself, but a name held by another key is refused before the
        // UPDATE.
        if (other != 0 && other != key) {
            practice::messages::information(tr("Référence existante !"), this);
            return;
        }
        QSqlQuery update(m_data->database());
        update.prepare(QStringLiteral("UPDATE Path SET NOM=:nom WHERE PK_PTH=:pk"));
        update.bindValue(QStringLiteral(":nom"), name);
        update.bindValue(QStringLiteral(":pk"), key);
        saveOrThrow(update);
        refresh(key);
    });
}

void TfmPath::deleteClick()
{
    runCommand([this] {
        const int key = currentKey();
        const QString name = currentName();
        if (key == 0)
            return;
        if (practice::TF_Confirm::ask(
                tr("Voulez-vous vraiment supprimer ") + name + QStringLiteral(" ?"), this) != 1)
            return;
        // The same rule as for correspondents, through the FK_PTH column: a pathology in use goes
        // to the assistant, and an unused one is deleted.
        if (examinationsUsing(m_data->database(), "FK_PTH", key) > 0) {
            openAssistant(m_data, practice::RefKind::Pathology, key, name, this);
        } else {
            QSqlQuery remove(m_data->database());
            remove.prepare(QStringLiteral("DELETE FROM Path WHERE PK_PTH=:pk"));
            remove.bindValue(QStringLiteral(":pk"), key);
            execOrThrow(remove);
        }
        refresh(0);
    });
}

void TfmPath::done(int result)
{
    // Emitted for any result, since the commands have already written their changes and the result
    // code does not tell whether there were some.
    Q_EMIT pathologiesChanged();
    ListDialog::done(result);
}

bool TfmPath::eventFilter(QObject *watched, QEvent *event)
{
    // Tested first, so ListDialog does not see the wheel turns made over the grid.
    if (watched == m_grid->viewport() && wheelMovesRow(m_grid, m_model, event))
        return true;
    return ListDialog::eventFilter(watched, event);
}

} // namespace clinical
