/*
 * A dialog frame that shows one table as a list of names and leaves the new, modify and delete
 * commands to its subclasses. The constructor loads the rows into a SQL table model, and the
 * buttons and function keys both lead to the same virtual commands. The grid's current index is
 * the shared state: selectKey, search and refresh move it, and currentKey and currentName read it.
 * After changing the table, a subclass calls refresh with the key to stand on, which reloads the
 * rows and selects again.
 */
#include "ListDialog.h"
#include "Database.h"

#include "MessageBoxes.h"
#include "PatientModel.h"
#include "TF_Data.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace practice {

ListDialog::ListDialog(TF_Data *dataModule, const QString &table, const QString &keyField,
                       const QString &nameField, const QString &orderField, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_keyField(keyField)
    , m_nameField(nameField)
{
    m_model = new QSqlTableModel(this, dataModule->database());
    m_model->setTable(vt::storage::modelTableName(dataModule->database(), table));
    m_model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // setSort only records the order and select() applies it, so it has to come first. The field
    // index is already known here because setTable reads the table's columns.
    m_model->setSort(m_model->fieldIndex(orderField), Qt::AscendingOrder);
    m_model->select();
    // A Qt SQL model may load a large result in parts, and rowCount() counts only the loaded rows.
    // selectKey and search loop up to rowCount(), so they would miss the others.
    fetchAllAndRelease(m_model);

    auto *layout = new QVBoxLayout(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edSearch"));
    // textEdited fires for the user's edits and not for setText, so changing the text here does
    // not call this again. setText puts the cursor at the end, hence the saved position, which
    // keeps typing in the middle of a word possible.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int pos = m_search->cursorPosition();
        m_search->setText(text.toUpper());
        m_search->setCursorPosition(pos);
        search(text);
    });
    layout->addWidget(m_search);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without edit triggers the grid also leaves F2 unused, so the key reaches keyPressEvent.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_grid->setColumnHidden(c, c != m_model->fieldIndex(nameField));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    const struct
    {
        const char *name;
        QString caption;
        void (ListDialog::*slot)();
    } kButtons[] = {
        {"btNouveau", tr("Nouveau"), &ListDialog::newClick},
        {"btModifier", tr("Modifier"), &ListDialog::modifyClick},
        {"btSupprimer", tr("Supprimer"), &ListDialog::deleteClick},
    };
    for (const auto &b : kButtons) {
        auto *button = new QPushButton(b.caption, this);
        button->setObjectName(QLatin1String(b.name));
        // Otherwise Enter in the search box would press a button, as push buttons in a dialog are
        // auto-default.
        button->setAutoDefault(false);
        // The member pointer is copied because kButtons is gone once the constructor returns.
        // Calling through it is still a virtual call, so the subclass's command runs.
        const auto slot = b.slot;
        connect(button, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

int ListDialog::currentKey() const
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return 0;
    // The key column is hidden, so the value is read from the model by row. A null key also reads
    // as 0.
    return m_model->data(m_model->index(current.row(), m_model->fieldIndex(m_keyField))).toInt();
}

QString ListDialog::currentName() const
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return QString();
    return m_model->data(m_model->index(current.row(), m_model->fieldIndex(m_nameField)))
        .toString();
}

bool ListDialog::selectKey(int key)
{
    const int column = m_model->fieldIndex(m_keyField);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->data(m_model->index(row, column)).toInt() == key) {
            m_grid->selectRow(row);
            // currentKey and currentName read the current index, so it is moved along with the
            // selection, onto the visible column.
            m_grid->setCurrentIndex(m_model->index(row, m_model->fieldIndex(m_nameField)));
            return true;
        }
    }
    return false;
}

void ListDialog::search(const QString &text)
{
    const QString wanted = text.toUpper();
    const int column = m_model->fieldIndex(m_nameField);
    int found = -1;
    QString foundName;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString name = m_model->data(m_model->index(row, column)).toString().toUpper();
        // Keeps the smallest name not before the wanted text. With rows MARTIN, BERNARD, DURAND
        // and "c" typed, MARTIN is kept first, BERNARD is skipped and DURAND replaces MARTIN.
        // Among equal names the first row stays, and when no name follows the text the selection
        // does not move.
        if (name >= wanted && (found < 0 || name < foundName)) {
            found = row;
            foundName = name;
        }
    }
    if (found >= 0) {
        m_grid->selectRow(found);
        m_grid->setCurrentIndex(m_model->index(found, column));
    }
}

void ListDialog::refresh(int selectKeyAfter)
{
    // Reloading drops edits not yet submitted and the grid's selection, so a row has to be
    // selected again afterwards. A key that is gone, as after a deletion, falls back to the first
    // row.
    m_model->select();
    fetchAllAndRelease(m_model);
    if (!selectKey(selectKeyAfter) && m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void ListDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        newClick();
        return;
    case Qt::Key_F3:
        modifyClick();
        return;
    case Qt::Key_F4:
        deleteClick();
        return;
    case Qt::Key_F5:
        functionKeyF5();
        return;
    case Qt::Key_F6:
        m_search->setFocus();
        return;
    default:
        // Other keys keep their usual dialog behaviour, such as Escape closing the list.
        QDialog::keyPressEvent(event);
    }
}

void ListDialog::runCommand(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &e) {
        messages::error(QString::fromLocal8Bit(e.what()), this);
    }
}

} // namespace practice
