// Equora's part of the search dialog TfmLoad: the selected patient's examinations and the
// measures of one examination, both with multiple selection, the examination page
// ("Date", "Titre", "Note") and the measure page (type, situation, note and the measure
// drawn by the library, stepped image by image for a dynamic recording).
//
// Choosing measures does not load them: the keys are kept in chosen() and the main window
// appends them to its measure set (TMesures::load) after the dialog, as it does after a
// protocol run. The dialog refuses a choice that would take the set beyond its eight
// slots, and one that holds a measure another program recorded.
#pragma once

#include "TfmLoad.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;
class QWidget;
class QEvent;

namespace practice {
class TF_Data;
}

namespace clinical {

// Results of the search dialog in Equora.
inline constexpr int kLoadPatientPage = 11; // go to the patient page
inline constexpr int kLoadExamPage = 12;    // go to the examination page
inline constexpr int kLoadMeasures = 13;    // measures were chosen: the analysis page

// Pages of the dialog after the patient page.
inline constexpr int kExamPage = 1;
inline constexpr int kMeasurePage = 2;

struct ChosenMeasure
{
    int examKey = 0;
    int measureKey = 0;
};

class LoadExaminations : public practice::LoadDetail
{
    Q_OBJECT

public:
    // loadedCount: the measures the main window's measure set holds now.
    LoadExaminations(practice::TF_Data *dataModule, std::function<int()> loadedCount,
                     QObject *parent = nullptr);
    ~LoadExaminations() override;

    // The search dialog over this part, for the main window.
    static practice::TfmLoad *createDialog(practice::TF_Data *dataModule,
                                           std::function<int()> loadedCount,
                                           practice::DeleteCommand deleteCommand,
                                           QWidget *parent = nullptr);

    QWidget *lists() override;
    QList<QWidget *> pages() override;
    void opened() override;
    void patientChanged(int patientKey) override;
    int patientResult() const override { return kLoadPatientPage; }
    std::optional<int> accept(int page) override;
    bool mayClose(int result) override;
    void closed(int result) override;
    practice::DeleteRequest deleteRequest(int page) const override;

    // The measures chosen by the last choice, in the order they are to be loaded.
    const QList<ChosenMeasure> &chosen() const { return m_chosen; }
    QList<int> chosenMeasureKeys() const;

    // Examinations and measures listed, and their selection (row numbers).
    QTableView *examinationList() const { return m_examList; }
    QTableView *measureList() const { return m_measureList; }
    void selectExaminations(const QList<int> &rows);
    void selectMeasures(const QList<int> &rows);
    // A click in the examination or measure list on row.
    void examinationClicked(int row);
    void measureClicked(int row);
    // A double click in the examination or measure list on row.
    void examinationDoubleClicked(int row);
    void measureDoubleClicked(int row);

    // The measure preview: image shown (1 .. images) and the stepping buttons.
    int previewImage() const { return m_image; }
    int previewImages() const { return m_images; }
    void previousImage();
    void nextImage();
    void togglePlay();
    bool playing() const;

private:
    struct Examination
    {
        int key = 0;
        QString date, title, note;
    };
    struct Measure
    {
        int key = 0;
        int examKey = 0;
        int trial = 0; // FK_DAT
        int images = 1;
        double frequencyHz = 0;
        QString time, type, note;
    };

    bool eventFilter(QObject *watched, QEvent *event) override;
    void buildLists();
    void buildPages();
    void retranslateUi();
    void readExaminations(int patientKey);
    void readMeasures(int examKey);
    QList<int> selectedRows(QTableView *view) const;
    void examinationSelectionChanged();
    void showExamination(int row);
    void showMeasure(int row);
    void drawPreview();
    void stopPlay();
    // Measures of the examinations that Equora loads (its own, type "W").
    QList<ChosenMeasure> equoraMeasuresOf(const QList<int> &examKeys) const;
    QString typeLabel(const QString &type) const;
    QString situationText(int trial) const;

    practice::TF_Data *m_data;
    std::function<int()> m_loadedCount;
    int m_shownExam = 0;
    int m_shownMeasure = -1;
    QList<ChosenMeasure> m_chosen;
    std::vector<Examination> m_exams;
    std::vector<Measure> m_measures;

    // The dialog owns the widgets once it has placed them; until then this part does.
    QPointer<QWidget> m_lists;
    QLabel *m_examCaption = nullptr;
    QLabel *m_measureCaption = nullptr;
    QStandardItemModel *m_examModel = nullptr;
    QStandardItemModel *m_measureModel = nullptr;
    QTableView *m_examList = nullptr;
    QTableView *m_measureList = nullptr;

    QPointer<QWidget> m_examPage;
    QLabel *m_examDateCaption = nullptr;
    QLabel *m_examDate = nullptr;
    QLabel *m_examTitleCaption = nullptr;
    QLabel *m_examTitle = nullptr;
    QLabel *m_examNoteCaption = nullptr;
    QPlainTextEdit *m_examNote = nullptr;

    QPointer<QWidget> m_measurePage;
    QLabel *m_typeCaption = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_situation = nullptr;
    QLabel *m_measureNoteCaption = nullptr;
    QPlainTextEdit *m_measureNote = nullptr;
    QWidget *m_preview = nullptr;
    QLabel *m_imageText = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_play = nullptr;
    QPushButton *m_next = nullptr;
    QTimer *m_playTimer = nullptr;
    int m_image = 1;
    int m_images = 1;
};

} // namespace clinical
