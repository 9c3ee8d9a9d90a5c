/*
 * Maintains the rows of table Norme through a dialog with a read-only list of names and a grid of
 * number fields. The model is used for reading alone: inserts, updates and deletes run as separate
 * queries, after which refresh() selects the model again and shows a row. m_editing switches the
 * whole form between browsing and typing, and m_editKey tells validateClick() whether to insert
 * (0) or to update that key. While editing is on, the list, the wheel and closing are blocked, so
 * the current row stays put until validateClick() or cancelClick() ends the edit.
 */
#include "TfmDefNormes.h"
#include "Database.h"

#include "FormSupport.h"

#include "ChangeRefDialog.h"
#include "Dialogs.h"
#include "MessageBoxes.h"
#include "PatientModel.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace clinical {

namespace {

// Field prefixes of "Norme" in the order of the grid's rows.
const char *const kRowFields[TfmDefNormes::kRowCount] = {
    "SURF", "LONG", "XMoy", "YMoy", "LFS", "VFY", "VarVit", "AN02X", "AN02Y", "ROMBERG",
};
// The order fixes the grid columns and must match the captions that retranslateUi() sets: 0 is
// Min, 1 is Max, 2 is Moy.
const char *const kColumnSuffixes[TfmDefNormes::kColumnCount] = {"_Min", "_Max", "_Moy"};

// The result serves as widget name, model column and SQL column alike: row 1 with column 2 gives
// "LONG_Moy". The indices are not checked, so both must lie inside the grid.
QString fieldName(int row, int column)
{
    return QLatin1String(kRowFields[row]) + QLatin1String(kColumnSuffixes[column]);
}

} // namespace

TfmDefNormes::TfmDefNormes(practice::TF_Data *dataModule, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("fmDefNormes"));
    m_model = new QSqlTableModel(this, m_data->database());
    m_model->setTable(vt::storage::modelTableName(m_data->database(), QStringLiteral("Norme")));
    // setSort() only records the order and select() applies it. The table has to be set first, or
    // fieldIndex() would find no column.
    m_model->setSort(m_model->fieldIndex(QStringLiteral("PK_NORME")), Qt::AscendingOrder);
    m_model->select();
    practice::fetchAllAndRelease(m_model);

    auto *layout = new QHBoxLayout(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("dbgCode"));
    m_list->setModel(m_model);
    // The hidden columns stay in the model, where showRow() and currentKey() read them.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_list->setColumnHidden(c, c != m_model->fieldIndex(QStringLiteral("NOM")));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editing in place, so that a change has to pass the checks of validateClick().
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setMinimumWidth(180);
    m_list->setMaximumWidth(240);
    // Wheel events reach the viewport of a scroll area first, so the filter is installed there and
    // not on the view.
    m_list->viewport()->installEventFilter(this);
    // showRow() overwrites the fields, which would lose typed text, hence the test of m_editing.
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (!m_editing)
            showRow(index.row());
    });
    layout->addWidget(m_list);

    auto *right = new QVBoxLayout;
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("gbEdition"));
    auto *grid = new QGridLayout(m_group);
    m_nameLabel = new QLabel(m_group);
    m_name = new QLineEdit(m_group);
    m_name->setObjectName(QStringLiteral("T_NOM"));
    m_name->setMaxLength(30);
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1, 1, kColumnCount);
    // One filter object, owned by the dialog, serves the whole grid. It is handed the minus sign,
    // the dot, the decimal point of the locale and the comma; whether the finished text is a
    // number is decided later by typedNumber() in validateClick().
    auto *keys = new NumericKeyFilter(this, QStringLiteral("-.") + QLocale().decimalPoint() +
                                                QStringLiteral(","));
    for (int c = 0; c < kColumnCount; ++c) {
        m_columnLabels[c] = new QLabel(m_group);
        m_columnLabels[c]->setAlignment(Qt::AlignCenter);
        grid->addWidget(m_columnLabels[c], 1, c + 1);
    }
    // Layout row 0 holds the name and row 1 the column captions, so grid row r sits at r + 2 and
    // column c at c + 1, beside the row caption in column 0.
    for (int r = 0; r < kRowCount; ++r) {
        m_rowLabels[r] = new QLabel(m_group);
        grid->addWidget(m_rowLabels[r], r + 2, 0);
        for (int c = 0; c < kColumnCount; ++c) {
            auto *field = new QLineEdit(m_group);
            field->setObjectName(fieldName(r, c));
            field->setAlignment(Qt::AlignRight);
            field->installEventFilter(keys);
            m_fields[r][c] = field;
            grid->addWidget(field, r + 2, c + 1);
        }
    }
    right->addWidget(m_group);

    auto *buttons = new QHBoxLayout;
    // Each entry holds the address of the member that receives the button, so one loop can create,
    // name and connect them. btValider has no slot here because validateClick() returns bool and
    // does not fit the member pointer type; it is connected after the loop.
    const struct
    {
        QPushButton **button;
        const char *name;
        void (TfmDefNormes::*slot)();
    } kButtons[] = {
        {&m_new, "btNouveau", &TfmDefNormes::newClick},
        {&m_modify, "btModifier", &TfmDefNormes::modifyClick},
        {&m_delete, "btSupprimer", &TfmDefNormes::deleteClick},
        {&m_validate, "btValider", nullptr},
        {&m_cancel, "btAnnuler", &TfmDefNormes::cancelClick},
    };
    // Auto default is switched off because a QDialog would otherwise press one of these buttons
    // when Enter is typed in a field.
    for (const auto &b : kButtons) {
        *b.button = new QPushButton(this);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setAutoDefault(false);
        if (b.slot) {
            // The member pointer is copied for the lambda, since the local array that b refers to
            // is gone by the time of a click.
            const auto slot = b.slot;
            connect(*b.button, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        }
        buttons->addWidget(*b.button);
    }
    connect(m_validate, &QPushButton::clicked, this, [this] { validateClick(); });
    buttons->addStretch();
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("btFermer"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_close);
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    // These three calls come last and in this order: the texts and the mode need every widget to
    // exist, and refresh() then fills the fields and sets the buttons for the row it selects.
    retranslateUi();
    setEditing(false);
    refresh(0);
}

void TfmDefNormes::retranslateUi()
{
    setWindowTitle(tr("Normes"));
    m_model->setHeaderData(m_model->fieldIndex(QStringLiteral("NOM")), Qt::Horizontal, tr("Code"));
    m_group->setTitle(tr("Norme"));
    m_nameLabel->setText(tr("Code Norme"));
    // Same order as kRowFields: a row moved in one list must be moved in the other, or a caption
    // would stand beside the wrong field.
    const QString rows[kRowCount] = {
        tr("Surface (mm²)"),
        tr("Longueur XY (mm)"),
        tr("X moyen (mm)"),
        tr("Y moyen (mm)"),
        tr("LFS"),
        tr("VFY"),
        tr("Var. Vit. (mm/s)"),
        tr("AN02X % "),
        tr("AN02Y %"),
        tr("Romberg"),
    };
    for (int r = 0; r < kRowCount; ++r)
        m_rowLabels[r]->setText(rows[r]);
    m_columnLabels[0]->setText(tr("Min"));
    m_columnLabels[1]->setText(tr("Max"));
    m_columnLabels[2]->setText(tr("Moy"));
    m_new->setText(tr("Nouveau"));
    m_modify->setText(tr("Modifier"));
    m_delete->setText(tr("Supprimer"));
    m_validate->setText(tr("Valider"));
    m_cancel->setText(tr("Annuler"));
    m_close->setText(tr("Fermer"));
}

// Qt sends LanguageChange when a translator is installed or removed; the texts are then set again
// without rebuilding the form.
void TfmDefNormes::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Modify and Delete depend on the current row as well as on the mode. The method must therefore
// run again whenever the selection moves, even if the mode stays the same, as showRow() and
// refresh() do.
void TfmDefNormes::setEditing(bool on)
{
    m_editing = on;
    m_list->setEnabled(!on);
    m_name->setReadOnly(!on);
    for (auto &row : m_fields) {
        for (QLineEdit *field : row)
            field->setReadOnly(!on);
    }
    m_new->setEnabled(!on);
    m_modify->setEnabled(!on && currentKey() != 0);
    m_delete->setEnabled(!on && currentKey() != 0);
    m_validate->setEnabled(on);
    m_cancel->setEnabled(on);
    m_close->setEnabled(!on);
}

// Returns 0 when no row is current. Callers treat 0 as "no norm", so a stored norm must have
// another key.
int TfmDefNormes::currentKey() const
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return 0;
    return m_model->data(m_model->index(current.row(), m_model->fieldIndex("PK_NORME"))).toInt();
}

// Expects a row that exists in the model; the callers check this. selectRow() also makes the row
// current, which is what currentKey() reads.
void TfmDefNormes::showRow(int row)
{
    m_list->selectRow(row);
    const auto value = [this, row](const QString &name) {
        return m_model->data(m_model->index(row, m_model->fieldIndex(name)));
    };
    m_name->setText(value(QStringLiteral("NOM")).toString());
    for (int r = 0; r < kRowCount; ++r) {
        for (int c = 0; c < kColumnCount; ++c) {
            // A NULL is shown as an empty field, which keeps it apart from a stored 0.
            const QVariant stored = value(fieldName(r, c));
            // The shortest text that reads back as the stored single-precision value.
            m_fields[r][c]->setText(stored.isNull() ? QString()
                                                    : QString::number(stored.toFloat()));
        }
    }
    // Keeps the mode but updates Modify and Delete for the new current row.
    setEditing(m_editing);
}

// Rereads the table and shows the norm with this key, or the first one if the key is not found.
// With keys 3, 5 and 8, refresh(5) shows row 1 and refresh(0) shows row 0. With an empty table the
// fields are cleared.
void TfmDefNormes::refresh(int key)
{
    m_model->select();
    practice::fetchAllAndRelease(m_model);
    const int column = m_model->fieldIndex(QStringLiteral("PK_NORME"));
    // Row 0 is the fallback when the loop finds no match; -1 marks an empty table.
    int found = m_model->rowCount() > 0 ? 0 : -1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->data(m_model->index(row, column)).toInt() == key)
            found = row;
    }
    if (found >= 0) {
        showRow(found);
    } else {
        m_name->clear();
        for (auto &row : m_fields) {
            for (QLineEdit *field : row)
                field->clear();
        }
        setEditing(m_editing);
    }
}

// Asks the database rather than the model, so rows added since the last select() count too. A
// failed query gives 0, the same as a name that is not in use.
int TfmDefNormes::keyOfName(const QString &name) const
{
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT PK_NORME FROM Norme WHERE NOM=:nom"));
    query.bindValue(QStringLiteral(":nom"), name);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Nothing is written yet. The list keeps its current row, which lets cancelClick() return to it.
void TfmDefNormes::newClick()
{
    m_editKey = 0;
    setEditing(true);
    m_name->clear();
    for (auto &row : m_fields) {
        for (QLineEdit *field : row)
            field->clear();
    }
    m_name->setFocus();
}

// The fields already show the current norm, so only the mode changes.
void TfmDefNormes::modifyClick()
{
    m_editKey = currentKey();
    if (m_editKey == 0)
        return;
    setEditing(true);
    m_name->setFocus();
}

// Checks the name, then each number, then that the name is free, and only then writes. A refusal
// at any step leaves the fields and the editing mode as they are, so the entry can be corrected
// and sent again.
bool TfmDefNormes::validateClick()
{
    if (!m_editing)
        return false;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        practice::messages::information(tr("Veuillez remplir tous les champs !"), this);
        m_name->setFocus();
        return false;
    }
    // The two lists grow in step: entry i of values belongs to column i of assignments, with NOM
    // first. The binding by position below relies on this.
    QVariantList values{name};
    QStringList assignments{QStringLiteral("NOM")};
    for (int r = 0; r < kRowCount; ++r) {
        for (int c = 0; c < kColumnCount; ++c) {
            // The test is on the optional, not on the number, so a typed 0 is accepted.
            const auto number = typedNumber(m_fields[r][c]->text());
            if (!number) {
                practice::messages::information(
                    tr("Format incorrect pour la valeur ... Corrigez S.V.P. !"), this);
                m_fields[r][c]->setFocus();
                return false;
            }
            values.append(*number);
            assignments.append(fieldName(r, c));
        }
    }
    // A norm being modified may keep its own name, as the key found is then m_editKey. For a new
    // norm m_editKey is 0, so any match is refused.
    const int other = keyOfName(name);
    if (other != 0 && other != m_editKey) {
        practice::messages::information(tr("Ce code est déjà utilisé ! Veuillez le modifier."),
                                        this);
        return false;
    }
    QSqlQuery write(m_data->database());
    if (m_editKey == 0) {
        QStringList marks;
        for (int i = 0; i < assignments.size(); ++i)
            marks.append(QStringLiteral("?"));
        // Only column names from the constant tables go into the SQL text; typed values are bound
        // to the marks, one per column.
        write.prepare(
            QStringLiteral("INSERT INTO Norme (%1) VALUES (%2)")
                .arg(assignments.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    } else {
        // join() puts "=?, " between the names and the template adds the last "=?": NOM and
        // SURF_Min give "NOM=?, SURF_Min=?". The key belongs to the final mark, so it is appended
        // after all the columns.
        write.prepare(QStringLiteral("UPDATE Norme SET %1=? WHERE PK_NORME=?")
                          .arg(assignments.join(QStringLiteral("=?, "))));
        values.append(m_editKey);
    }
    for (int i = 0; i < values.size(); ++i)
        write.bindValue(i, values.at(i));
    QString error;
    if (!practice::execOneRow(write, &error)) {
        practice::messages::error(error, this);
        return false;
    }
    // An update knows its key; a new row's key has to be taken from the query that inserted it.
    const int key = m_editKey != 0 ? m_editKey : write.lastInsertId().toInt();
    // Editing ends before refresh(), which applies the current mode again to the buttons.
    setEditing(false);
    refresh(key);
    return true;
}

void TfmDefNormes::cancelClick()
{
    if (!m_editing)
        return;
    setEditing(false);
    // Nothing was written, so reloading discards the typed text. For a new norm the key of the row
    // still current in the list is used; it is read before refresh() selects the model again and
    // the selection is lost.
    refresh(m_editKey != 0 ? m_editKey : currentKey());
}

void TfmDefNormes::deleteClick()
{
    const int key = currentKey();
    if (key == 0 || m_editing)
        return;
    const QString name = m_name->text();
    if (practice::TF_Confirm::ask(
            tr("Voulez-vous vraiment supprimer ") + name + QStringLiteral(" ?"), this) != 1)
        return;
    // The recordings that refer to the norm decide the path: with none the row is deleted
    // directly, otherwise the assistant takes over.
    QSqlQuery count(m_data->database());
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM Posturo WHERE FK_Norm=:pk"));
    count.bindValue(QStringLiteral(":pk"), key);
    if (!count.exec()) {
        practice::messages::error(count.lastError().text(), this);
        return;
    }
    if (count.next() && count.value(0).toInt() > 0) {
        // Recordings keep a norm: the assistant moves them before the norm goes.
        practice::TfmChangeRef assistant(m_data, practice::RefKind::Norm, key, name, this);
        practice::messages::record(assistant.windowTitle());
        if (!practice::messages::nonInteractive())
            assistant.exec();
    } else {
        QSqlQuery remove(m_data->database());
        remove.prepare(QStringLiteral("DELETE FROM Norme WHERE PK_NORME=:pk"));
        remove.bindValue(QStringLiteral(":pk"), key);
        if (!remove.exec()) {
            practice::messages::error(remove.lastError().text(), this);
            return;
        }
    }
    // Runs after the assistant too, whatever its outcome, so the list shows what the table now
    // holds.
    refresh(0);
}

// accept(), reject() and the Escape key all end here, so this one test blocks them all during
// editing.
void TfmDefNormes::done(int result)
{
    if (m_editing) {
        refuseCloseWhileEditing(this);
        return;
    }
    QDialog::done(result);
}

// Returns before QDialog::closeEvent(), which would call reject() and through done() refuse a
// second time.
void TfmDefNormes::closeEvent(QCloseEvent *event)
{
    if (m_editing) {
        refuseCloseWhileEditing(this);
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TfmDefNormes::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel moves to the next or the previous norm.
    if (event->type() == QEvent::Wheel && watched == m_list->viewport() && !m_editing) {
        // A turn towards the user gives a negative delta and moves one row down, the other way one
        // row up. At row 0 an upward turn gives -1 and nothing changes.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        const int row = m_list->currentIndex().row() + (delta < 0 ? 1 : -1);
        if (row >= 0 && row < m_model->rowCount())
            showRow(row);
        // The event is consumed even at either end of the list, so the view does not scroll on its
        // own.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace clinical
