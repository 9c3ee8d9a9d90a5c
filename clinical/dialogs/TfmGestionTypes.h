// The protocol dialog "Protocoles d'Acquisition": the list of protocols (table "Type") and
// the edit group of one protocol: code, duration of each measure (s), frequency (Hz),
// number of measures and, per measure, its situation (eyes and six stimulations) and norm.
#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlTableModel;
class QTableView;

namespace practice {
class TF_Data;
}

namespace clinical {

class TfmGestionTypes : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kPanelCount = 4;
    static constexpr int kCombosPerPanel = 7; // eyes, then stimulations 1 to 6
    // The longest duration a measure may have, s (the library's largest buffer).
    static constexpr double kMaxDurationS = 409.6;

    explicit TfmGestionTypes(practice::TF_Data *dataModule, QWidget *parent = nullptr);

    bool editing() const { return m_editing; }
    // Shows the protocol of the list's row (decodes its situation codes into the panels).
    void showRow(int row);
    // The situation code of panel k (1 to 4): the item index of its seven combos.
    QString panelCode(int panel) const;

    void newClick();
    void modifyClick();
    // Posts the edited protocol; false when it was refused (editing goes on).
    bool validateClick();
    void cancelClick();
    void deleteClick();
    void normsClick();

    void done(int result) override;

Q_SIGNALS:
    // The protocol list changed; the main window refills its protocol box.
    void protocolsChanged();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Panel
    {
        QFrame *frame = nullptr;
        std::array<QLabel *, kCombosPerPanel> labels{};
        std::array<QComboBox *, kCombosPerPanel> combos{};
        QLabel *normLabel = nullptr;
        QComboBox *norm = nullptr;
    };

    void buildForm();
    void retranslateUi();
    void fillNorms();
    void setEditing(bool on);
    void showPanels(int count);
    void decodePanel(int panel, const QString &code);
    void colourCombo(QComboBox *combo);
    void checkDuration();
    void selectKey(int key);
    int currentKey() const;
    int keyOfCode(const QString &code) const;

    practice::TF_Data *m_data;
    QSqlTableModel *m_model;
    QTableView *m_list;
    QLabel *m_codeLabel;
    QLineEdit *m_code;
    QLabel *m_durationLabel;
    QComboBox *m_duration;
    QLabel *m_frequencyLabel;
    QComboBox *m_frequency;
    QLabel *m_countLabel;
    QComboBox *m_count;
    std::array<Panel, kPanelCount> m_panels;
    QPushButton *m_new;
    QPushButton *m_modify;
    QPushButton *m_delete;
    QPushButton *m_validate;
    QPushButton *m_cancel;
    QPushButton *m_norms;
    QPushButton *m_close;
    bool m_editing = false;
    int m_editKey = 0; // the protocol being modified; 0 for a new one
};

} // namespace clinical
