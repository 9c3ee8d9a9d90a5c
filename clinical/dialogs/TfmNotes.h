// The previous examinations "Examens antérieurs" of a patient: name, first name, birth
// date, then one panel per examination with its date, title and notes.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace practice {
class TF_Data;
}

namespace clinical {

class TfmNotes : public QDialog
{
    Q_OBJECT

public:
    TfmNotes(practice::TF_Data *dataModule, int patientKey, QWidget *parent = nullptr);

    // Opens the dialog for patient, freed when it closes.
    static TfmNotes *open(practice::TF_Data *dataModule, int patientKey, QWidget *parent);

    // Examination panels shown.
    int panelCount() const { return m_panelCount; }

Q_SIGNALS:
    // "Imprimer": the program prints the previous examinations' report.
    void printRequested(int patientKey);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void fill();

    practice::TF_Data *m_data;
    int m_patientKey;
    int m_panelCount = 0;
    QLabel *m_nameLabel;
    QLabel *m_name;
    QLabel *m_firstNameLabel;
    QLabel *m_firstName;
    QLabel *m_birthLabel;
    QLabel *m_birth;
    QScrollArea *m_scroll;
    QVBoxLayout *m_panels;
    QPushButton *m_print;
    QPushButton *m_close;
};

} // namespace clinical
