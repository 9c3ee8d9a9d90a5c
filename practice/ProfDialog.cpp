/*
 * Lets the user add, rename and delete rows of the Prof table, and move the selection with the
 * mouse wheel. Each command runs inside runCommand: it asks the user, checks the database, writes,
 * then calls refresh with the key to select. Failed queries become exceptions that leave the
 * command before refresh is reached. Closing the list emits professionsChanged whether or not
 * anything was changed.
 */
#include "ProfDialog.h"

#include "ChangeRefDialog.h"
#include "Dialogs.h"
#include "MessageBoxes.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QWheelEvent>

#include <stdexcept>

namespace practice {

namespace {

// For the selects and the delete, where the number of rows is not checked; the insert and the
// update go through saveOrThrow.
void execOrThrow(QSqlQuery &query)
{
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
}

// A saved row: the write must have touched exactly that row.
void saveOrThrow(QSqlQuery &query)
{
    QString error;
    if (!execOneRow(query, &error))
        throw std::runtime_error(error.toStdString());
}

} // namespace

TfmProf::TfmProf(TF_Data *dataModule, QWidget *parent)
    : ListDialog(dataModule, QStringLiteral("Prof"), QStringLiteral("PK_PRO"),
                 QStringLiteral("Nom"), QStringLiteral("Nom"), parent)
{
    setObjectName(QStringLiteral("fmProf"));
    setWindowTitle(tr("Professions"));
    // Wheel events of a scroll area arrive at its viewport, so the filter is set there and not on
    // the grid.
    m_grid->viewport()->installEventFilter(this);
}

bool TfmProf::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel moves the selected row down or up.
    if (event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // From row 3, a delta of -120 gives row 4 and +120 gives row 2. With no current row, row()
        // is -1: a turn down selects row 0, a turn up gives -2 and is ignored below.
        const int row = m_grid->currentIndex().row() + (delta < 0 ? 1 : -1);
        if (row >= 0 && row < m_model->rowCount())
            selectKey(m_model->data(m_model->index(row, m_model->fieldIndex(m_keyField))).toInt());
        // The event is consumed even at either end of the list, so the grid does not scroll by
        // itself as well.
        return true;
    }
    return ListDialog::eventFilter(watched, event);
}

int TfmProf::keyOfName(const QString &name) const
{
    // The index on Nom is not unique, so newClick and modifyClick rely on this look-up to refuse a
    // duplicate. 0 stands for "no such name", as autoincrement keys start at 1.
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT PK_PRO FROM Prof WHERE Nom=:nom"));
    query.bindValue(QStringLiteral(":nom"), name);
    execOrThrow(query);
    return query.next() ? query.value(0).toInt() : 0;
}

void TfmProf::newClick()
{
    runCommand([this] {
        const auto answer =
            TfmInputBox::ask(tr("Professions"), QString(), false, QString(), QString(), true, this);
        const QString name = answer.first.trimmed();
        if (!answer.accepted || name.isEmpty())
            return;
        if (keyOfName(name) != 0) {
            messages::information(tr("Référence existante !"), this);
            return;
        }
        QSqlQuery insert(m_data->database());
        insert.prepare(QStringLiteral("INSERT INTO Prof (Nom) VALUES (:nom)"));
        insert.bindValue(QStringLiteral(":nom"), name);
        saveOrThrow(insert);
        // saveOrThrow has already checked that the insert returned a key, so the new row can be
        // selected by it.
        refresh(insert.lastInsertId().toInt());
    });
}

void TfmProf::modifyClick()
{
    runCommand([this] {
        const int key = currentKey();
        const QString oldName = currentName();
        if (key == 0)
            return;
        const auto answer =
            TfmInputBox::ask(tr("Professions"), QString(), false, QString(), oldName, true, this);
        const QString name = answer.first.trimmed();
        if (!answer.accepted || name.isEmpty() || name == oldName)
            return;
        const int other = keyOfName(name);
        // Finding the row itself is no conflict. Where the database compares names without case,
        // changing "infirmier" to "Infirmier" finds the row's own key and must still be allowed.
        if (other != 0 && other != key) {
            messages::information(tr("Référence existante !"), this);
            return;
        }
        QSqlQuery update(m_data->database());
        update.prepare(QStringLiteral("UPDATE Prof SET Nom=:nom WHERE PK_PRO=:pk"));
        update.bindValue(QStringLiteral(":nom"), name);
        update.bindValue(QStringLiteral(":pk"), key);
        saveOrThrow(update);
        refresh(key);
    });
}

void TfmProf::deleteClick()
{
    runCommand([this] {
        const int key = currentKey();
        const QString name = currentName();
        if (key == 0)
            return;
        if (TF_Confirm::ask(tr("Voulez-vous vraiment supprimer ") + name + QStringLiteral(" ?"),
                            this) != 1)
            return;
        QSqlQuery count(m_data->database());
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM Patient WHERE FK_PRO=:pk"));
        count.bindValue(QStringLiteral(":pk"), key);
        execOrThrow(count);
        // The schema declares no foreign key, so deleting a profession in use would leave FK_PRO
        // of those patients pointing at a missing row.
        if (count.next() && count.value(0).toInt() > 0) {
            TfmChangeRef assistant(m_data, RefKind::Profession, key, name, this);
            assistant.exec();
        } else {
            QSqlQuery remove(m_data->database());
            remove.prepare(QStringLiteral("DELETE FROM Prof WHERE PK_PRO=:pk"));
            remove.bindValue(QStringLiteral(":pk"), key);
            execOrThrow(remove);
        }
        refresh(0);
    });
}

void TfmProf::done(int result)
{
    // QDialog's accept and reject both end in done, so the signal is sent however the list is
    // closed.
    Q_EMIT professionsChanged();
    ListDialog::done(result);
}

} // namespace practice
