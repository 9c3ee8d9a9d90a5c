// The examination form of the Examen page: one examination of the current patient (table
// "Examen") with its clinical examination sheet (table "Bilan").
//
// Edit cycle: browsing -> newExamination (the row is posted at once, then edited) or
// modifyExamination -> validate (posted) or cancel (a new examination is deleted, a
// modified one left as stored) -> browsing. Typed numbers accept the decimal comma; a
// value that does not read is refused with a message and nothing is posted.
#pragma once

#include <QHash>
#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace practice {
class TF_Data;
}

namespace clinical {

class TfmExamen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kParameterCount = 11;    // choice lists of the clinical sheet
    static constexpr int kTwoSidedParameters = 9; // parameters 1 to 9 have a right list

    explicit TfmExamen(practice::TF_Data *dataModule, QWidget *parent = nullptr);

    bool editing() const { return m_editing; }
    int examinationKey() const { return m_examKey; }

    // Shows a stored examination (browsing); false when it does not exist.
    bool showExamination(int examKey);
    // A new examination of patient, dated today with the patient's measurements; false
    // (nothing done) when the patient does not exist or the row could not be posted.
    bool newExamination(int patientKey);
    bool modifyExamination(int examKey);
    // Checks and posts the examination and its sheet; false when refused (editing goes on).
    bool validate();
    void cancel();

    // Label and lists of parameter i (1 to 11) from "BilanParam".
    void fillParameter(int parameter);
    // The correspondent and pathology boxes from "Pres" and "Path".
    void fillReferenceLists();
    // Leaving the correspondent box (T_PresExit) or the pathology box (T_PathExit): a name
    // that is not recorded yet may be added.
    void presExit();
    void pathExit();

    // Acquisitions are possible: a validated new examination goes on to the measures.
    void setAcquisitionsAllowed(bool allowed) { m_acquisitionsAllowed = allowed; }

Q_SIGNALS:
    // A validated examination; created when it came from newExamination. The main window
    // loads the measure set and moves to the next page.
    void validated(int examKey, bool created);

protected:
    void changeEvent(QEvent *event) override;

private:
    struct ChoiceBox
    {
        int parameter; // 1 to 11
        int side;      // 1 left (or only), 2 right
        const char *field;
    };

    void buildForm();
    void retranslateUi();
    void setEditing(bool on);
    void clearFields();
    bool loadExamination(int examKey);
    void loadSheet(int examKey);
    void showReferenceNames();
    int lookupKey(const char *table, const char *keyField, const QString &name) const;
    QString nameOfKey(const char *table, const char *keyField, int key) const;
    bool checkTypedValues();
    bool post(QString *error);

    practice::TF_Data *m_data;
    QGroupBox *m_examGroup;
    QGroupBox *m_sheetGroup;
    QGroupBox *m_shoesGroup;
    QHash<QString, QLabel *> m_labels;        // caption labels by the field they caption
    QHash<QString, QLineEdit *> m_lines;      // one-line fields of "Examen" by field
    QHash<QString, QLineEdit *> m_sheetLines; // one-line fields of "Bilan" by field
    QHash<QString, QPlainTextEdit *> m_memos; // memo fields by field (NOTE is Examen's)
    QHash<QString, QComboBox *> m_choices;    // clinical sheet choice boxes by table field
    QHash<QString, QCheckBox *> m_checks;     // logical fields of the sheet
    std::array<QLabel *, kParameterCount> m_parameterLabels{};
    QComboBox *m_pres;
    QComboBox *m_path;
    QGroupBox *m_classGroup;
    QRadioButton *m_child;
    QRadioButton *m_adult;
    QGroupBox *m_footGroup;
    QButtonGroup *m_footType;
    std::array<QRadioButton *, 3> m_footButtons{};
    QLabel *m_leftLabel;
    QLabel *m_rightLabel;
    QLabel *m_wearLabel;

    bool m_editing = false;
    bool m_created = false;
    bool m_acquisitionsAllowed = true;
    int m_examKey = 0;
    int m_patientKey = 0;
    int m_sheetKey = 0; // PK_BIL of the examination's sheet; 0 when it has none yet
    int m_presKey = 0;
    int m_pathKey = 0;
};

} // namespace clinical
