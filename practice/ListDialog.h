// Common frame of the user and profession lists: a grid of one name column, an upper-case
// search box, the buttons "Nouveau", "Modifier", "Supprimer" and the function keys F2 (new),
// F3 (modify), F4 (delete), F5 (current user), F6 (search box).
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QSqlTableModel;
class QTableView;

namespace practice {

class TF_Data;

class ListDialog : public QDialog
{
    Q_OBJECT

public:
    // Key and name of the selected row; 0 and empty when none.
    int currentKey() const;
    QString currentName() const;
    // Selects the row with key; false when absent.
    bool selectKey(int key);
    // Search box: moves to the first name, in alphabetical order, equal to or following
    // text (whatever the order of the rows).
    void search(const QString &text);

    virtual void newClick() = 0;
    virtual void modifyClick() = 0;
    virtual void deleteClick() = 0;

    QSqlTableModel *model() const { return m_model; }

protected:
    // The rows are shown in the order of orderField.
    ListDialog(TF_Data *dataModule, const QString &table, const QString &keyField,
               const QString &nameField, const QString &orderField, QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;
    virtual void functionKeyF5() {}
    void refresh(int selectKeyAfter);
    // Runs work showing any error it reports ("Any exception inside a list command shows
    // its message").
    void runCommand(const std::function<void()> &work);

    TF_Data *m_data;
    QSqlTableModel *m_model;
    QTableView *m_grid;
    QLineEdit *m_search;
    QString m_keyField;
    QString m_nameField;
};

} // namespace practice
