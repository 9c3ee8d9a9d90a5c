// The norm dialog "Normes": the list of norms (table "Norme") and the edit group of one
// norm: its name and the minimum, maximum and mean of each normed parameter.
#pragma once

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlTableModel;
class QTableView;

namespace practice {
class TF_Data;
}

namespace clinical {

class TfmDefNormes : public QDialog
{
    Q_OBJECT

public:
    // Rows of the grid, in the order shown; each row is one field prefix of "Norme".
    static constexpr int kRowCount = 10;
    static constexpr int kColumnCount = 3; // Min, Max, Moy

    explicit TfmDefNormes(practice::TF_Data *dataModule, QWidget *parent = nullptr);

    bool editing() const { return m_editing; }
    void showRow(int row);
    int currentKey() const;

    void newClick();
    void modifyClick();
    // Posts the edited norm; false when it was refused (editing goes on).
    bool validateClick();
    void cancelClick();
    void deleteClick();

    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslateUi();
    void setEditing(bool on);
    void refresh(int key);
    int keyOfName(const QString &name) const;

    practice::TF_Data *m_data;
    QSqlTableModel *m_model;
    QTableView *m_list;
    QGroupBox *m_group;
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    std::array<QLabel *, kRowCount> m_rowLabels{};
    std::array<QLabel *, kColumnCount> m_columnLabels{};
    std::array<std::array<QLineEdit *, kColumnCount>, kRowCount> m_fields{};
    QPushButton *m_new;
    QPushButton *m_modify;
    QPushButton *m_delete;
    QPushButton *m_validate;
    QPushButton *m_cancel;
    QPushButton *m_close;
    bool m_editing = false;
    int m_editKey = 0; // the norm being modified; 0 for a new one
};

} // namespace clinical
