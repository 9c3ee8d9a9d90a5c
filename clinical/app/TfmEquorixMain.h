// The main window of the clinical program, TfmEquorixMain ("fmEquorixMain"): the page
// control PC_PAGE with its eight sheets and their toolbars, the main menu, the patient,
// examination and acquisition page commands, and the library's start and end.
//
// Life: construct over an open data module, then formCreate() (VTInit and the set-up that
// follows it); false means the start failed and the window must not be shown. The first
// show re-parents the examination form into its sheet and decides the acquisition buttons.
// Closing calls VTExit; the window closes only when the library agreed.
//
// Ownership: the window owns the measure set, the examination form and every page widget;
// the data module belongs to the caller and must outlive the window.
#pragma once

#include "EquoraSettings.h"
#include "PracticeSettings.h"
#include "TMesures.h"
#include "TfmLoad.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QPushButton;

namespace practice {
class TF_Data;
}

namespace clinical {

class ComparePage;
class ProtocolRun;
class TfmExamen;
class TfmSplash;
class AnalysisPage;
class TfmGraph;
class TfmInfosFFT;
class TfmPicsFFT;

// One row of the protocol table "Type".
struct ProtocolRow
{
    static constexpr int kMaxMeasures = 4;
    int key = 0;                                  // PK_TYPE; 0 when the table has no row
    QString code;                                 // Code
    QString durationText;                         // Duree, seconds as decimal text
    int frequencyHz = 0;                          // Freq
    int measureCount = 0;                         // Nb_Mesures, 1 to 4
    std::array<QString, kMaxMeasures> situations; // MES_1 .. MES_4
    std::array<int, kMaxMeasures> normKeys{};     // FK_NORM_1 .. FK_NORM_4
};

class TfmEquorixMain : public QMainWindow
{
    Q_OBJECT

public:
    enum Page {
        PagePatient = 0,
        PageExamen = 1,
        PageAcquisition = 2,
        PageAnalyse = 3,
        PageGraphes = 4,
        PageComparaison = 5,
        PageRapport = 6,
        PageCourrier = 7,
        kPageCount = 8
    };
    // The pages that have an edit mode (patient, examination, measure).
    static constexpr int kEditablePages = 3;

    struct Options
    {
        QString appFolder;
        practice::PracticeSettings practice;
        EquoraSettings equora;
        bool ludoraRunning = false; // the training program holds the plate
    };

    TfmEquorixMain(practice::TF_Data *dataModule, const Options &options,
                   QWidget *parent = nullptr);
    ~TfmEquorixMain() override;

    // FormCreate: starts the library and sets the window up. False when the start failed
    // (the message was shown); the program then ends without showing the window.
    bool formCreate();

    // What VTInit returned, after the rules of the start (100: the training program holds
    // the plate; 0: the plate is absent).
    int32_t libraryResult() const { return m_libraryResult; }
    bool acquisitionsAllowed() const { return m_acquisitionsAllowed; }
    practice::TF_Data *dataModule() const { return m_data; }
    TMesures &measureSet() { return *m_measures; }
    TfmExamen *examForm() const { return m_examForm; }
    TfmGraph *graphForm() const { return m_graphForm; }
    AnalysisPage *analysisPage() const { return m_analysisPage; }
    TfmSplash *splash();
    const Options &options() const { return m_options; }

    // The page control: the current page, and a change that follows the page rules (a
    // refused change shows its message and returns false).
    int currentPage() const;
    bool changePage(int page);
    // True while the page (patient, examination or measure) is being edited.
    bool editing(int page) const;
    bool anyEditing() const;

    // The current rows the pages show.
    int currentPatientKey() const;
    int currentExaminationKey() const;
    int currentMeasureKey() const { return m_measureKey; }
    // Makes a patient current (browsing only): its examinations, the first one current.
    void showPatient(int patientKey);
    void showExamination(int examKey);
    void showMeasure(int measureKey);
    // Makes the patient and the examination of a slot of the measure set the current ones.
    void showMeasureRecords(int slot);

    // The protocol chosen in cbTypeAcq.
    const ProtocolRow &protocol() const { return m_protocol; }
    // Refills cbTypeAcq with every protocol code in table order, the first one chosen.
    void fillProtocols();

    // Loads measures (keys of "Mesure") after the loaded ones into the measure set, shows
    // its messages, and refreshes the title and the page. Returns the number loaded.
    int loadMeasures(const QList<int> &measureKeys);

    // The window title for the current page and measure set.
    void updateTitle();

public Q_SLOTS:
    // Toolbar commands; the page decides what they act on.
    void B_NewClick();
    void B_LoadClick();
    void B_ModifClick();
    void B_ValidClick();
    void B_CancelClick();
    // tag: 0 patient, 1 examination, 2 measure.
    void B_DeleteClick(int tag);
    void B_PrintClick();
    void B_Exa_PrintClick();
    void B_NotesClick();
    void B_AcquiClick();
    void B_TestClick();
    void B_EtalClick();
    void cbTypeAcqChange();
    void btSave2FileClick();
    void B_Graph_PProClick();

    // Leaving the patient page's profession, postal code and town boxes.
    void T_ProfExit();
    void T_CPExit();
    void T_VilleExit();
    void T_BirthDTExit();

    // Main menu.
    void mnuBilanClick();
    void mnuNormesClick();
    void mnuTypesClick();
    void mnuPathClick();
    void mnuPresClick();
    void mnuProfClick();
    void mnuQuitClick();
    void mnuCabinetClick();
    void mnuDroitsClick();
    void mnuProposClick();

Q_SIGNALS:
    // The page control shows another page (after its page-change handling).
    void pageChanged(int page);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The reserved key of the Acquisition page shows or hides the live weight.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Building the window.
    void buildMenu();
    void buildPages();
    QWidget *buildPatientPage();
    QWidget *buildExamenPage();
    QWidget *buildAcquisitionPage();
    QWidget *buildAnalysePage();
    QWidget *buildGraphPage();
    QWidget *buildComparePage();
    QWidget *buildRapportPage();
    QWidget *buildCourrierPage();
    QFrame *newToolbar(const QString &name, QWidget *page);
    QToolButton *newToolButton(QFrame *bar, const QString &name, const QString &caption,
                               const QString &hint);
    QLineEdit *newField(const QString &name, QWidget *parent);
    // A control whose function comes with a later part of the program: shown, disabled.
    void markLater(QWidget *widget);
    void markLater(QAction *action);

    // FormShow, once.
    void firstShow();
    void applyAcquisitionButtons();

    // Edit mode of one page.
    void setEditMode(bool editing, int page);

    // Page change: before (true when allowed) and after.
    bool pageChanging(int from);
    void pageChange(int page);
    void onTabChanged(int index);
    void preselectProtocol();

    // Patient page.
    void newPatient();
    void modifyPatient();
    void validatePatient();
    void cancelPatient();
    void deletePatient();
    void fillPatientFields(int row);
    void clearPatientFields();
    void writePatientFields(int row);
    int patientRow() const;
    void fillProfessions();
    void fillUsers();
    void showProfession(const QVariant &professionKey);
    void fillTowns(const QString &postcode, bool chooseFirst);
    void clearAgeLabels();
    bool loadedBelongsTo(int patientKey, int examKey, int measureKey) const;
    bool confirmExternalPatient(int row);

    // Examination page.
    void newExamination();
    void modifyExamination();
    void validateExamination();
    void cancelExamination();
    void deleteExamination();
    void examinationValidated(int examKey, bool created);

    // Graph and analysis pages, and what follows a change of the measure set.
    void createGraphForm();
    void createAnalysisPage();
    void measureSetChanged();
    // Comparison page.
    void createComparePage();

    // Acquisition page.
    void modifyMeasure();
    void validateMeasure();
    void cancelMeasure();
    void deleteMeasure();
    void refreshAcquisitionPage();
    // A protocol run or live view holds the page's commands for its whole duration.
    void setAcquisitionBusy(bool busy);
    void createProtocolRun();

    // The search dialog's "&Supprimer": the record becomes current on its page, then that
    // page's delete command runs with its questions. True when the row is gone.
    bool deleteFromSearch(practice::DeleteTarget target, int key);
    void refreshPatientDependents();

    // Shows an error's own message (the commands' "any other error").
    void showError(const QString &text);

    practice::TF_Data *m_data;
    Options m_options;
    std::unique_ptr<TMesures> m_measures;
    std::unique_ptr<ProtocolRun> m_run;
    int32_t m_libraryResult = 0;
    bool m_libraryOpen = false;
    bool m_acquisitionsAllowed = true;
    bool m_shownOnce = false;
    bool m_closing = false;
    std::array<bool, kEditablePages> m_editing{};
    int m_page = PagePatient;
    int m_measureKey = 0;
    int m_savedActive = 1;       // active slot when the comparison page was entered
    int m_rememberedPatient = 0; // current patient when "Nouveau" was pressed
    int m_editRow = -1;          // patient row being edited
    bool m_newPatient = false;
    bool m_newExamination = false; // the examination being edited came from "Nouveau"
    ProtocolRow m_protocol;

    QMenuBar *m_menu = nullptr;
    QMenu *m_mnuFichiers = nullptr;
    QMenu *m_mnuUtilitaires = nullptr;
    QMenu *m_mnuStatistiques = nullptr;
    QMenu *m_mnuConfiguration = nullptr;
    QMenu *m_mnuAide = nullptr;
    QTabWidget *m_pages = nullptr;
    std::array<QWidget *, kPageCount> m_sheets{};
    std::array<QFrame *, kPageCount> m_toolbars{};
    QList<QObject *> m_later;

    // Patient page.
    QHash<QString, QLineEdit *> m_patientLines; // by field name
    QComboBox *m_sex = nullptr;
    QComboBox *m_user = nullptr;
    QComboBox *m_prof = nullptr;
    QComboBox *m_town = nullptr;
    QPlainTextEdit *m_patientNote = nullptr;
    QLabel *m_patientAge = nullptr;
    QList<QWidget *> m_patientEditors;

    // Examination page.
    TfmExamen *m_examForm = nullptr;

    // Graph page: the graph form and its two spectral windows.
    QWidget *m_graphHost = nullptr;
    QFrame *m_graphBar = nullptr;
    TfmGraph *m_graphForm = nullptr;
    TfmInfosFFT *m_infosFFT = nullptr;
    TfmPicsFFT *m_picsFFT = nullptr;
    QWidget *m_examHost = nullptr;

    // Analysis page.
    QFrame *m_analysisBar = nullptr;
    QWidget *m_analysisHost = nullptr;
    AnalysisPage *m_analysisPage = nullptr;

    // Comparison page.
    QWidget *m_compareHost = nullptr;
    ComparePage *m_comparePage = nullptr;

    // Acquisition page.
    QLabel *m_acqPatient = nullptr;
    QLabel *m_acqExam = nullptr;
    QComboBox *m_protocolBox = nullptr;
    QLabel *m_protocolDuration = nullptr;
    QLabel *m_protocolFrequency = nullptr;
    QLineEdit *m_measureTime = nullptr;
    QLineEdit *m_measureUser = nullptr;
    QPlainTextEdit *m_measureNote = nullptr;
    QPushButton *m_acqui = nullptr;
    QPushButton *m_etal = nullptr;
    QPushButton *m_test = nullptr;
    QLabel *m_weightLabel = nullptr;
    QLineEdit *m_weight = nullptr;
    QLineEdit *m_inclination = nullptr;
    QLineEdit *m_offset = nullptr;

    std::array<QWidget *, 6> m_drawingBoxes{}; // pbDessin1 .. pbDessin6
    QPointer<TfmSplash> m_splash;
};

} // namespace clinical
