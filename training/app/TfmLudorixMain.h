// The main window of the training program, TfmLudorixMain ("fmLudorixMain"): the page
// control PC_PAGE with its four pages (patient, evaluation, exercises, scenarios) headed by
// their title bars, the main menu, the patient page and its commands, the idle lock, the
// library's start and end.
//
// Life: construct over an open data module, then formCreate() (VTInit and what follows);
// false means the start failed and the window must not be shown. Closing asks, calls
// VTExit and closes only when the library agreed; closed() then runs once.
//
// Ownership: the window owns its pages; the data module belongs to the caller and must
// outlive the window.
#pragma once

#include "PracticeSettings.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QToolButton;

namespace practice {
class TF_Data;
enum class DeleteTarget;
} // namespace practice

namespace training {

class ExercisePage;

// The library status when the clinical program holds the plate.
inline constexpr int32_t kStatusEquoraRunning = 100;

class TfmLudorixMain : public QMainWindow
{
    Q_OBJECT

public:
    enum Page { PagePatient = 0, PageEval = 1, PageExos = 2, PageScenar = 3, kPageCount = 4 };

    struct Options
    {
        QString appFolder;
        practice::PracticeSettings practice;
        bool equoraRunning = false; // the clinical program holds the plate
        bool idleLockOn = false;    // [Options] DelaiActif
        int idleLockMinutes = 10;   // [Options] Verrou
        bool acqPossible = false;   // [Options] AcqPossible: calibration changed, go on
    };

    // The login of the idle lock: true when accepted. The normal-mode login dialog by
    // default; tests hand in their own.
    using LoginPrompt = std::function<bool()>;

    TfmLudorixMain(practice::TF_Data *dataModule, const Options &options,
                   QWidget *parent = nullptr);
    ~TfmLudorixMain() override;

    // FormCreate: VTSetProPlate(0), VTInit and the set-up that follows. False when the
    // start failed (the message was shown).
    bool formCreate();

    int32_t libraryStatus() const { return m_status; }
    bool acquisitionsAllowed() const { return m_acquisitionsAllowed; }
    practice::TF_Data *dataModule() const { return m_data; }
    ExercisePage *exercisePage() const { return m_exercises; }

    int currentPage() const;
    // A page change that follows the page rules; false when refused (message shown).
    bool changePage(int page);
    bool editing() const { return m_editRow >= 0; }

    // The current patient (0: none) and its display.
    int currentPatientKey() const { return m_patientKey; }
    void showPatient(int patientKey);

    // Idle lock: one tick of its one-second timer; the counter and whether it runs.
    void setLoginPrompt(LoginPrompt prompt) { m_loginPrompt = std::move(prompt); }
    void idleTick();
    int idleCounter() const { return m_idleCounter; }
    int idleLimitSeconds() const { return m_options.idleLockMinutes * 60; }
    bool idleLockRunning() const;
    // Games and level editors stop the idle lock while they are open.
    void suspendIdleLock(bool suspended);

public Q_SLOTS:
    void B_NewClick();
    // "Recherche": the patient search dialog with the patient's game records.
    void B_LoadClick();
    void B_ModifClick();
    void B_ValidClick();
    void B_CancelClick();
    void B_DeleteClick();
    void T_ProfExit();
    void T_CPExit();
    void T_VilleExit();
    void mnuQuitClick();

Q_SIGNALS:
    // The window closed for good (after VTExit): the program saves and ends.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildPages();
    QWidget *buildPatientPage();
    QWidget *buildHostPage(int page, const QString &toolbar, const QList<QWidget *> &tools);
    QFrame *newTitleBar(const QString &name, const QString &title, QWidget *page);
    QToolButton *newToolButton(QFrame *bar, const QString &name, const QString &caption);
    QLineEdit *newField(const QString &name, QWidget *parent);
    void markLater(QWidget *widget);
    void markLater(QAction *action);

    void firstShow();
    void applyAcquisitionButtons();
    void setEditMode(bool editing);
    void onTabChanged(int index);
    void updateTitle();

    bool deleteFromSearch(practice::DeleteTarget target, int key);
    void fillPatientFields();
    void writePatientFields(int row);
    void fillProfessions();
    void fillTowns(const QString &postcode, bool chooseFirst);

    practice::TF_Data *m_data;
    Options m_options;
    int32_t m_status = 0;
    bool m_libraryOpen = false;
    bool m_acquisitionsAllowed = true;
    bool m_shownOnce = false;
    int m_page = PagePatient;
    int m_patientKey = 0;
    int m_editRow = -1;
    bool m_newPatient = false;
    int m_idleCounter = 0;
    bool m_idleSuspended = false;
    LoginPrompt m_loginPrompt;

    QMenu *m_mnuFichiers = nullptr;
    QMenu *m_mnuUtilitaires = nullptr;
    QMenu *m_mnuConfiguration = nullptr;
    QTabWidget *m_pages = nullptr;
    QTimer *m_idleTimer = nullptr;
    ExercisePage *m_exercises = nullptr;
    QList<QObject *> m_later;
    QList<QWidget *> m_launchers; // "Lancer", "Calibration", "Lancer le scénario"

    QHash<QString, QLineEdit *> m_lines; // patient fields by name
    QComboBox *m_sex = nullptr;
    QComboBox *m_prof = nullptr;
    QComboBox *m_town = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QList<QWidget *> m_editors;
    std::array<QLabel *, 4> m_limits{}; // LIMIT_H, LIMIT_B, LIMIT_G, LIMIT_D
    QLabel *m_key = nullptr;
    QToolButton *m_btNew = nullptr;
    QToolButton *m_btLoad = nullptr;
    QToolButton *m_btModif = nullptr;
    QToolButton *m_btValid = nullptr;
    QToolButton *m_btCancel = nullptr;
    QToolButton *m_btLimit = nullptr;
    QToolButton *m_btDelete = nullptr;
};

} // namespace training
