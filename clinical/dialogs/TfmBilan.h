// The clinical examination lists "Examen clinique": the titles and choices of the eleven
// parameters of the clinical sheet (table "BilanParam": COTE 0 the title, 1 the left or only
// list, 2 the right list).
#pragma once

#include <QDialog>
#include <QSet>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace practice {
class TF_Data;
}

namespace clinical {

class TfmBilan : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kParameterCount = 11;
    static constexpr int kTwoSidedParameters = 9;

    explicit TfmBilan(practice::TF_Data *dataModule, QWidget *parent = nullptr);

    // The parameter shown (1 to 11).
    int parameter() const { return m_parameter; }
    void selectParameter(int parameter);
    // Parameters whose title or choices changed; the examination form refills them.
    QSet<int> changedParameters() const { return m_changed; }

    // side: 1 left (or only) list, 2 right list.
    void newClick(int side);
    void modifyClick(int side);
    void modifyTitleClick();
    void deleteClick(int side);

    void done(int result) override;

Q_SIGNALS:
    void parametersChanged(const QSet<int> &parameters);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslateUi();
    void fillTitles();
    void fillChoices();
    QListWidget *list(int side) const;
    // The key of the row (parameter, side, text); 0 when none.
    int keyOf(int side, const QString &text) const;
    // Stores text as the row's NOM (a new row when key is 0); false when refused.
    bool store(int key, int side, const QString &text);

    practice::TF_Data *m_data;
    QGroupBox *m_parameters;
    QButtonGroup *m_parameterButtons;
    QLabel *m_titleLabel;
    QLineEdit *m_title;
    QPushButton *m_modifyTitle;
    QLabel *m_leftLabel;
    QLabel *m_rightLabel;
    QListWidget *m_left;
    QListWidget *m_right;
    QPushButton *m_buttons[2][3]; // per side: new, modify, delete
    QPushButton *m_close;
    int m_parameter = 1;
    QSet<int> m_changed;
};

} // namespace clinical
