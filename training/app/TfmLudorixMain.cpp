/*
 * Runs the main window: it builds the four tabs, opens the Veltra library, edits one patient
 * record at a time, locks after a period without mouse movement and closes everything in order.
 * After the constructor, formCreate must succeed before the window is shown, because the first
 * show reads the library status it stored. Every change of patient goes through showPatient, which
 * updates the data module, the fields, the title and the exercise page together. m_editRow holds
 * the row being edited and is set back to -1 afterwards; while a record is being edited, changing
 * tabs and closing are refused.
 */
#include "TfmLudorixMain.h"

#include "Dialogs.h"
#include "ExercisePage.h"
#include "LoadGameRecords.h"
#include "LoginDialog.h"
#include "MessageBoxes.h"
#include "PatientModel.h"
#include "TF_Data.h"
#include "TfmLoad.h"

#include <veltra.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace training {

namespace {

// Title bars of the pages: dark blue with white text.
const QColor kTitleBarColour(0x00, 0x00, 0x40);
// One tick per second lets idleTick compare its count of ticks directly with a limit in seconds.
constexpr int kIdleTickMs = 1000;
constexpr int kConfirmOk = 1; // TF_Confirm's "&Ok"
// The date of birth as the field's mask shows it (day/month/year).
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QString editingMessage()
{
    return QCoreApplication::translate("training::TfmLudorixMain",
                                       "Mode édition activé ... Vous devez valider ou annuler !");
}

void warn(const QString &text, QWidget *parent)
{
    practice::messages::show(practice::MessageKind::Warning, QString(), text, QMessageBox::Ok,
                             QMessageBox::Ok, parent);
}

// The patient fields the page edits as lines: field name and caption.
struct LineField
{
    const char *name;
    const char *caption;
};
// The order is also the layout: buildPatientPage puts the first six, up to CP, in the left column
// and the others in the right. Each name is at once the database field, the key in m_lines and the
// end of the widget's object name, so a new entry is read and written without further code.
constexpr LineField kLineFields[] = {
    {"NOM", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Nom")},
    {"PRENOM", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Prénom")},
    {"BIRTHDT", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Date de naissance")},
    {"BIRTHPLACE", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Lieu de naissance")},
    {"ADRESSE", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Adresse")},
    {"CP", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Code postal")},
    {"TELOFF", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Tél. professionnel")},
    {"TELPRV", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Tél. privé")},
    {"POINTURE", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Pointure")},
    {"POIDS", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Poids (kg)")},
    {"TAILLE", QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Taille (cm)")},
};
// Required fields, shown in colour.
const QStringList kRequired{QStringLiteral("NOM"), QStringLiteral("PRENOM"),
                            QStringLiteral("BIRTHDT"), QStringLiteral("POINTURE"),
                            QStringLiteral("TAILLE")};
// The fields, the captions and the labels of m_limits are matched by index, so the two arrays must
// keep the same order and be as long as m_limits.
constexpr const char *kLimitFields[] = {"LIMIT_H", "LIMIT_B", "LIMIT_G", "LIMIT_D"};
constexpr const char *kLimitCaptions[] = {
    QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Avant"),
    QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Arrière"),
    QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Gauche"),
    QT_TRANSLATE_NOOP("training::TfmLudorixMain", "Droite"),
};

} // namespace

TfmLudorixMain::TfmLudorixMain(practice::TF_Data *dataModule, const Options &options,
                               QWidget *parent)
    : QMainWindow(parent)
    , m_data(dataModule)
    , m_options(options)
{
    setObjectName(QStringLiteral("fmLudorixMain"));
    QFont font(QStringLiteral("Calibri"), 10);
    setFont(font);
    // The unlocking prompt is held as a function returning whether the login was accepted;
    // idleTick calls it until it returns true.
    m_loginPrompt = [this] {
        practice::TfmLogin login(m_data, false, this);
        return login.showModal();
    };
    buildMenu();
    buildPages();
    // The timer is only prepared here. formCreate starts it once the library is open and the first
    // patient is shown, and only when the option asks for the lock.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setObjectName(QStringLiteral("TimerVerrou"));
    m_idleTimer->setInterval(kIdleTickMs);
    connect(m_idleTimer, &QTimer::timeout, this, &TfmLudorixMain::idleTick);
    resize(1000, 700);
}

TfmLudorixMain::~TfmLudorixMain()
{
    // Covers a window destroyed without an accepted close. closeEvent clears the flag after its
    // own VTExit, so the library is not left twice.
    if (m_libraryOpen)
        VTExit();
}

// ---- Building -------------------------------------------------------------------------------

void TfmLudorixMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    m_mnuFichiers = bar->addMenu(tr("Fichiers"));
    m_mnuFichiers->setObjectName(QStringLiteral("mnuFichiers"));
    markLater(m_mnuFichiers->addAction(tr("Professions")));
    QAction *quit = m_mnuFichiers->addAction(tr("Quitter"));
    quit->setObjectName(QStringLiteral("mnuQuit"));
    connect(quit, &QAction::triggered, this, &TfmLudorixMain::mnuQuitClick);

    m_mnuUtilitaires = bar->addMenu(tr("Utilitaires"));
    m_mnuUtilitaires->setObjectName(QStringLiteral("mnuUtilitaires"));
    markLater(m_mnuUtilitaires->addAction(tr("Publipostage")));

    m_mnuConfiguration = bar->addMenu(tr("Configuration"));
    m_mnuConfiguration->setObjectName(QStringLiteral("mnuConfiguration"));
    for (const QString &item :
         {tr("Paramètres"), tr("Cabinet médical"), tr("Droits d'accès"), tr("Langue")})
        markLater(m_mnuConfiguration->addAction(item));

    // This menu is not kept in a member like the three others, and setEditMode leaves it usable
    // during editing.
    QMenu *help = bar->addMenu(tr("Aide"));
    help->setObjectName(QStringLiteral("mnuAide"));
    help->addAction(tr("Sommaire"))->setEnabled(false);
    help->addAction(tr("Rechercher"))->setEnabled(false);
    markLater(help->addAction(tr("A propos")));
}

void TfmLudorixMain::markLater(QWidget *widget)
{
    // Widgets registered here are not put into m_editors or m_launchers, so neither setEditMode
    // nor applyAcquisitionButtons enables them again.
    widget->setEnabled(false);
    m_later.append(widget);
}

void TfmLudorixMain::markLater(QAction *action)
{
    action->setEnabled(false);
    m_later.append(action);
}

QFrame *TfmLudorixMain::newTitleBar(const QString &name, const QString &title, QWidget *page)
{
    auto *bar = new QFrame(page);
    bar->setObjectName(name);
    // Without this a child frame would not paint its Window colour and the white caption would
    // stand on the page's own background.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, kTitleBarColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    // Commands that come with a later part of the program show greyed on the dark bar.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0xa0));
    bar->setPalette(palette);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    auto *caption = new QLabel(title, bar);
    QFont big = caption->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    caption->setFont(big);
    layout->addWidget(caption);
    layout->addSpacing(24);
    // This stretch must remain the last item of the layout: newToolButton counts on it to keep the
    // buttons on the left.
    layout->addStretch(1);
    return bar;
}

QToolButton *TfmLudorixMain::newToolButton(QFrame *bar, const QString &name, const QString &caption)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(caption);
    button->setAutoRaise(true);
    // The cast holds only for a bar made by newTitleBar, which gives it a horizontal layout ending
    // in a stretch.
    auto *layout = static_cast<QHBoxLayout *>(bar->layout());
    // Inserts just before the final stretch. A new bar has three items, caption, space and
    // stretch, so the first button goes to index 2, the next to index 3, and they appear in the
    // order of the calls.
    layout->insertWidget(layout->count() - 1, button);
    return button;
}

QLineEdit *TfmLudorixMain::newField(const QString &name, QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(QStringLiteral("T_") + name);
    // The colour only marks the field as required; nothing is checked here.
    if (kRequired.contains(name)) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Base, QColor(0xff, 0xff, 0xc0));
        line->setPalette(palette);
    }
    // Being in m_lines makes the field part of fillPatientFields and writePatientFields; being in
    // m_editors makes setEditMode enable and disable it.
    m_lines.insert(name, line);
    m_editors.append(line);
    return line;
}

void TfmLudorixMain::buildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PC_PAGE"));
    // The tabs must be added in the order of the page constants, because changePage and
    // onTabChanged use the tab index as the page number.
    m_pages->addTab(buildPatientPage(), tr("Patient"));
    m_pages->addTab(buildHostPage(PageEval, QStringLiteral("TB_Eval"), {}), tr("Evaluation"));
    m_pages->addTab(buildHostPage(PageExos, QStringLiteral("TB_Exos"), {}), tr("Exercices"));
    m_pages->addTab(buildHostPage(PageScenar, QStringLiteral("TB_Scenar"), {}), tr("Scénarios"));
    setCentralWidget(m_pages);
    // Connected after the tabs are added: adding the first one already emits currentChanged, and
    // onTabChanged must not run while the window is being built.
    connect(m_pages, &QTabWidget::currentChanged, this, &TfmLudorixMain::onTabChanged);
    // Mouse movement over the pages resets the idle lock's counter.
    m_pages->setMouseTracking(true);
    // Qt reports movement without a pressed button only to widgets that track the mouse, and the
    // setting is not inherited. Widgets added to the pages after this loop have to switch it on
    // themselves.
    for (QWidget *child : m_pages->findChildren<QWidget *>())
        child->setMouseTracking(true);
    // Movements are delivered to the child under the cursor, so a filter on the tab widget alone
    // would miss them. The filter therefore sees the events of the whole application and must stay
    // cheap.
    qApp->installEventFilter(this);
}

QWidget *TfmLudorixMain::buildHostPage(int page, const QString &toolbar,
                                       const QList<QWidget *> &tools)
{
    Q_UNUSED(tools);
    // Indexed by page, so the order must follow the page constants.
    static const char *const kSheets[] = {"TS_Patient", "TS_Eval", "TS_Exos", "TS_Scenar"};
    auto *sheet = new QWidget;
    sheet->setObjectName(QLatin1String(kSheets[page]));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    QString title;
    QFrame *bar = nullptr;
    if (page == PageEval) {
        bar = newTitleBar(toolbar, tr("Evaluation"), sheet);
        // Buttons in m_launchers depend on the force plate: applyAcquisitionButtons enables or
        // disables them together at the first show.
        m_launchers.append(newToolButton(bar, QStringLiteral("B_Eval_Lancer"), tr("Lancer")));
        m_launchers.append(
            newToolButton(bar, QStringLiteral("B_Eval_Calibration"), tr("Calibration")));
        markLater(newToolButton(bar, QStringLiteral("B_Eval_Print"), tr("Imprimer")));
    } else if (page == PageExos) {
        bar = newTitleBar(toolbar, tr("Exercices"), sheet);
        // The exercise page brings its own content and receives the title bar, so this branch
        // returns before the empty host frame is made. Through the host it gets the data module,
        // the application folder and a way to pause the idle lock.
        ExercisePage::Host host;
        host.data = m_data;
        host.appFolder = m_options.appFolder;
        host.suspendIdleLock = [this](bool suspended) { suspendIdleLock(suspended); };
        m_exercises = new ExercisePage(host, bar, sheet);
        m_launchers.append(m_exercises->launchButton());
        layout->addWidget(bar);
        layout->addWidget(m_exercises, 1);
        return sheet;
    } else {
        bar = newTitleBar(toolbar, tr("Scénarios"), sheet);
        markLater(newToolButton(bar, QStringLiteral("B_Scenar_Open"), tr("Ouvrir")));
        markLater(newToolButton(bar, QStringLiteral("B_Scenar_Save"), tr("Enregistrer")));
        m_launchers.append(
            newToolButton(bar, QStringLiteral("B_Scenar_Lancer"), tr("Lancer le scénario")));
    }
    layout->addWidget(bar);
    // The host into which the page's own part is placed.
    auto *host = new QFrame(sheet);
    // Dropping the three characters "TS_" turns "TS_Eval" into "P_Host_Eval".
    host->setObjectName(QStringLiteral("P_Host_") + QLatin1String(kSheets[page]).mid(3));
    host->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(host, 1);
    return sheet;
}

QWidget *TfmLudorixMain::buildPatientPage()
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TS_Patient"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    QFrame *bar = newTitleBar(QStringLiteral("TB_Patient"), tr("Patient"), sheet);
    m_btNew = newToolButton(bar, QStringLiteral("B_New"), tr("Nouveau"));
    m_btLoad = newToolButton(bar, QStringLiteral("B_Load"), tr("Recherche"));
    m_btModif = newToolButton(bar, QStringLiteral("B_Modif"), tr("Modifier"));
    m_btValid = newToolButton(bar, QStringLiteral("B_Valid"), tr("Valider"));
    m_btCancel = newToolButton(bar, QStringLiteral("B_Cancel"), tr("Annuler"));
    m_btLimit = newToolButton(bar, QStringLiteral("B_Limit"), tr("Limites de stabilité"));
    m_btDelete = newToolButton(bar, QStringLiteral("B_Delete"), tr("Supprimer"));
    markLater(
        newToolButton(bar, QStringLiteral("B_PrintFiche"), tr("Imprimer la fiche de ce patient")));
    markLater(
        newToolButton(bar, QStringLiteral("B_PrintList"), tr("Imprimer la liste des patients")));
    connect(m_btNew, &QToolButton::clicked, this, &TfmLudorixMain::B_NewClick);
    connect(m_btLoad, &QToolButton::clicked, this, &TfmLudorixMain::B_LoadClick);
    connect(m_btModif, &QToolButton::clicked, this, &TfmLudorixMain::B_ModifClick);
    connect(m_btValid, &QToolButton::clicked, this, &TfmLudorixMain::B_ValidClick);
    connect(m_btCancel, &QToolButton::clicked, this, &TfmLudorixMain::B_CancelClick);
    connect(m_btDelete, &QToolButton::clicked, this, &TfmLudorixMain::B_DeleteClick);
    layout->addWidget(bar);

    auto *body = new QWidget(sheet);
    auto *grid = new QGridLayout(body);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    m_key = new QLabel(body);
    m_key->setObjectName(QStringLiteral("T_PK_PAT"));
    left->addRow(tr("N° Dossier"), m_key);
    int index = 0;
    for (const LineField &f : kLineFields) {
        QLineEdit *line = newField(QLatin1String(f.name), body);
        const QString caption = tr(f.caption);
        (index++ < 6 ? left : right)->addRow(caption, line);
        // Leaving the postcode refills the list of towns. Comparing with a QLatin1String compares
        // the text, where two plain char pointers would only compare addresses.
        if (f.name == QLatin1String("CP"))
            connect(line, &QLineEdit::editingFinished, this, &TfmLudorixMain::T_CPExit);
    }
    // The mask must agree with kDateFormat, since writePatientFields parses the text with that
    // format. In a mask each 9 stands for a digit, so the shoe size below is typed like 42,5.
    m_lines.value(QStringLiteral("BIRTHDT"))->setInputMask(QStringLiteral("99/99/9999;_"));
    m_lines.value(QStringLiteral("POINTURE"))->setInputMask(QStringLiteral("99,9;_"));
    m_lines.value(QStringLiteral("TAILLE"))->setInputMask(QStringLiteral("999;_"));
    m_town = new QComboBox(body);
    m_town->setObjectName(QStringLiteral("T_VILLE"));
    // Must come before the connection: a combo box has no line edit until it is editable.
    m_town->setEditable(true);
    connect(m_town->lineEdit(), &QLineEdit::editingFinished, this, &TfmLudorixMain::T_VilleExit);
    m_editors.append(m_town);
    left->addRow(tr("Ville"), m_town);
    m_sex = new QComboBox(body);
    m_sex->setObjectName(QStringLiteral("T_SEXE"));
    // The empty entry is needed: in a list that is not editable, setCurrentText changes nothing
    // when the text is not found, so a patient without a recorded sex would show the previous
    // patient's.
    m_sex->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    m_editors.append(m_sex);
    right->addRow(tr("Sexe"), m_sex);
    m_prof = new QComboBox(body);
    m_prof->setObjectName(QStringLiteral("T_PROF"));
    m_prof->setEditable(true);
    connect(m_prof->lineEdit(), &QLineEdit::editingFinished, this, &TfmLudorixMain::T_ProfExit);
    m_editors.append(m_prof);
    right->addRow(tr("Profession"), m_prof);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);

    m_note = new QPlainTextEdit(body);
    m_note->setObjectName(QStringLiteral("T_NOTE"));
    m_editors.append(m_note);
    grid->addWidget(new QLabel(tr("Notes"), body), 1, 0);
    grid->addWidget(m_note, 2, 0);

    // The four limits of stability, read-only (set by the limits dialog).
    auto *limits = new QFrame(body);
    limits->setObjectName(QStringLiteral("P_Limites"));
    limits->setFrameShape(QFrame::StyledPanel);
    auto *limitsLayout = new QFormLayout(limits);
    limitsLayout->addRow(new QLabel(tr("Limites de stabilité"), limits));
    for (size_t i = 0; i < m_limits.size(); ++i) {
        m_limits[i] = new QLabel(limits);
        m_limits[i]->setObjectName(QStringLiteral("T_") + QLatin1String(kLimitFields[i]));
        limitsLayout->addRow(tr(kLimitCaptions[i]), m_limits[i]);
    }
    grid->addWidget(limits, 2, 1);
    grid->setRowStretch(2, 1);
    layout->addWidget(body, 1);
    return sheet;
}

// ---- Creation and first show ----------------------------------------------------------------

bool TfmLudorixMain::formCreate()
{
    // 1-3. The library with this window as its host; the plate's calibration comes from
    // the settings, not from the plate's memory.
    VTSetProPlate(0);
    // The status is kept in a member because firstShow still needs it to tell whether a changed
    // calibration was loaded.
    m_status = VTInit(nullptr, static_cast<QWidget *>(this), "EQUORIX", VT_OPT_POSTURO);
    m_acquisitionsAllowed = true;
    // A plate held by another process is absent for this program, as a silent one is.
    if (m_status == VT_ERR_FORCE_PLATE_SILENT || m_status == VT_ERR_PLATE_IN_USE) {
        if (m_options.equoraRunning) {
            m_status = kStatusEquoraRunning;
        } else {
            warn(tr("Plate-forme absente ou défectueuse !"), this);
            // Zero passes the test for negative codes below, so the program goes on without a
            // plate: patients and results remain usable, acquisitions do not.
            m_status = 0;
        }
        m_acquisitionsAllowed = false;
    }
    // Any negative code left after the plate cases refuses the start. m_libraryOpen is not set on
    // this path, so the destructor does not leave a library that failed to open.
    if (m_status < 0) {
        practice::messages::error(tr("Erreur DLL Veltra code : ") + QString::number(m_status),
                                  this);
        return false;
    }
    m_libraryOpen = true;
    // 4. The library's language; the patient page.
    VTTranslate(m_options.practice.language);
    // The professions are loaded before the patient is shown, because fillPatientFields looks up
    // the profession's name in that model.
    fillProfessions();
    m_data->patients()->select();
    // The first patient of the list is shown at the start; key 0 stands for no patient and is used
    // when the table is empty.
    showPatient(m_data->patients()->rowCount() > 0
                    ? m_data->patients()->field(0, QStringLiteral("PK_PAT")).toInt()
                    : 0);
    m_pages->setCurrentIndex(PagePatient);
    // The editors are enabled when built, so this call is what makes the page read-only at first.
    setEditMode(false);
    if (m_options.idleLockOn)
        m_idleTimer->start();
    return true;
}

void TfmLudorixMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        // Set before the call: showing happens again after a hide, and firstShow can open a
        // message box whose event loop may deliver further events.
        m_shownOnce = true;
        firstShow();
    }
}

void TfmLudorixMain::firstShow()
{
    // 2. A calibration changed since the last one: on only with the override.
    if (m_status == VT_OK_PLATE_LOADED) {
        if (m_options.acqPossible) {
            m_acquisitionsAllowed = true;
        } else {
            warn(tr("Faire descendre le patient de la plate-forme et relancer l'application "
                    "pour accéder aux acquisitions !"),
                 this);
            m_acquisitionsAllowed = false;
        }
    }
    // Applied for every status, so that a refusal already decided in formCreate also reaches the
    // buttons.
    applyAcquisitionButtons();
}

void TfmLudorixMain::applyAcquisitionButtons()
{
    for (QWidget *button : std::as_const(m_launchers))
        button->setEnabled(m_acquisitionsAllowed);
}

// ---- Pages ----------------------------------------------------------------------------------

int TfmLudorixMain::currentPage() const
{
    return m_pages->currentIndex();
}

bool TfmLudorixMain::changePage(int page)
{
    // The change of tab is signalled during this call. When onTabChanged refuses it, the old index
    // is back before the comparison below, which then returns false.
    m_pages->setCurrentIndex(page);
    return currentPage() == page;
}

void TfmLudorixMain::onTabChanged(int index)
{
    if (index == m_page)
        return;
    if (editing()) {
        // Leaving the patient page is refused while its record is being edited.
        const QSignalBlocker block(m_pages);
        // The tab has already changed when the signal arrives, so it is put back to m_page, which
        // still holds the page being left. The signals are blocked so that this does not announce
        // another change.
        m_pages->setCurrentIndex(m_page);
        warn(editingMessage(), this);
        return;
    }
    m_page = index;
    // The exercise page is reloaded at each entry, so it shows the records as they are now.
    if (index == PageExos)
        m_exercises->refresh();
}

void TfmLudorixMain::updateTitle()
{
    QString title = QStringLiteral("Ludora - ");
    // Without a matching row the title stays at the program name and the dash.
    const int row = m_data->patients()->rowOfKey(m_patientKey);
    if (row >= 0) {
        title += m_data->patients()->field(row, QStringLiteral("NOM")).toString() +
                 QLatin1Char(' ') +
                 m_data->patients()->field(row, QStringLiteral("PRENOM")).toString();
    }
    setWindowTitle(title);
}

// ---- Patient page ---------------------------------------------------------------------------

void TfmLudorixMain::showPatient(int patientKey)
{
    // A key no longer in the model, such as that of a deleted patient, becomes 0. Callers that
    // changed the table must therefore run select() first. The data module is told before the
    // exercise page refreshes, since that page is handed the module and not a key.
    m_patientKey = m_data->patients()->rowOfKey(patientKey) >= 0 ? patientKey : 0;
    m_data->setCurrentPatient(m_patientKey);
    fillPatientFields();
    updateTitle();
    if (m_exercises)
        m_exercises->refresh();
}

void TfmLudorixMain::fillPatientFields()
{
    practice::PatientModel *patients = m_data->patients();
    // During editing the row is taken directly, because a new record may not have a key to search
    // by yet.
    const int row = m_editRow >= 0 ? m_editRow : patients->rowOfKey(m_patientKey);
    // Without a row each field reads as an empty value, which clears the page instead of leaving
    // the previous patient's data on it.
    const auto value = [&](const QString &field) {
        return row >= 0 ? patients->field(row, field) : QVariant();
    };
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
        const QVariant v = value(it.key());
        if (it.key() == QLatin1String("BIRTHDT"))
            it.value()->setText(v.toDate().toString(kDateFormat));
        else
            it.value()->setText(v.toString());
    }
    m_key->setText(row >= 0 && !value(QStringLiteral("PK_PAT")).isNull()
                       ? value(QStringLiteral("PK_PAT")).toString()
                       : QString());
    m_sex->setCurrentText(value(QStringLiteral("SEXE")).toString());
    m_note->setPlainText(value(QStringLiteral("NOTE")).toString());
    // The towns are filled before the stored town is set, because filling clears the box. The box
    // is editable, so a town missing from the list for that postcode is still shown.
    fillTowns(value(QStringLiteral("CP")).toString(), false);
    m_town->setCurrentText(value(QStringLiteral("VILLE")).toString());
    const int prof = value(QStringLiteral("FK_PRO")).toInt();
    QString profName;
    for (int i = 0; i < m_data->professions()->rowCount(); ++i) {
        const QSqlRecord r = m_data->professions()->record(i);
        // A reference of 0, which an empty field also gives, means no profession; the name then
        // stays empty and clears the box.
        if (r.value(QStringLiteral("PK_PRO")).toInt() == prof && prof != 0)
            profName = r.value(QStringLiteral("Nom")).toString();
    }
    m_prof->setCurrentText(profName);
    for (size_t i = 0; i < m_limits.size(); ++i)
        m_limits[i]->setText(value(QLatin1String(kLimitFields[i])).toString());
}

void TfmLudorixMain::writePatientFields(int row)
{
    practice::PatientModel *patients = m_data->patients();
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it) {
        if (it.key() == QLatin1String("BIRTHDT")) {
            // An incomplete entry does not parse and passes an invalid date to the model. Example:
            // an untouched mask leaves only "//".
            patients->setField(row, it.key(), QDate::fromString(it.value()->text(), kDateFormat));
        } else {
            patients->setField(row, it.key(), it.value()->text().trimmed());
        }
    }
    // The profession is not written here because T_ProfExit stores its key as soon as that field
    // is left. The limits are labels, so the page has nothing to write for them.
    patients->setField(row, QStringLiteral("SEXE"), m_sex->currentText());
    patients->setField(row, QStringLiteral("VILLE"), m_town->currentText());
    patients->setField(row, QStringLiteral("NOTE"), m_note->toPlainText());
}

void TfmLudorixMain::fillProfessions()
{
    // Clearing also empties the text shown, so callers set it again: T_ProfExit at once,
    // formCreate through showPatient.
    const QSignalBlocker block(m_prof);
    m_prof->clear();
    m_data->professions()->select();
    for (int i = 0; i < m_data->professions()->rowCount(); ++i)
        m_prof->addItem(m_data->professions()->record(i).value(QStringLiteral("Nom")).toString());
}

void TfmLudorixMain::fillTowns(const QString &postcode, bool chooseFirst)
{
    const QSignalBlocker block(m_town);
    m_town->clear();
    m_town->addItems(m_data->townsForPostcode(postcode));
    // After a typed postcode the first town is proposed, or nothing is selected when none is
    // known. fillPatientFields passes false because it sets the stored town itself.
    if (chooseFirst)
        m_town->setCurrentIndex(m_town->count() > 0 ? 0 : -1);
}

void TfmLudorixMain::setEditMode(bool on)
{
    // Only switches the controls. The callers set m_editRow and m_newPatient themselves, and both
    // must change together, or the buttons would contradict what editing() answers.
    for (QWidget *editor : std::as_const(m_editors))
        editor->setEnabled(on);
    m_mnuFichiers->setEnabled(!on);
    m_mnuUtilitaires->setEnabled(!on);
    m_mnuConfiguration->setEnabled(!on);
    m_btNew->setEnabled(!on);
    m_btLoad->setEnabled(!on);
    m_btModif->setEnabled(!on);
    m_btDelete->setEnabled(!on);
    m_btValid->setEnabled(on);
    m_btCancel->setEnabled(on);
    // The limits dialog comes with its own part of the program.
    m_btLimit->setEnabled(false);
}

void TfmLudorixMain::B_NewClick()
{
    if (editing())
        return;
    practice::PatientModel *patients = m_data->patients();
    // m_patientKey keeps the previous patient while the new record is edited, so that cancelling
    // can return to it.
    m_editRow = patients->newPatient();
    m_newPatient = true;
    patients->setField(m_editRow, QStringLiteral("DATE_PAT"), QDate::currentDate());
    patients->setField(m_editRow, QStringLiteral("FK_USE"), m_data->currentUser());
    // Runs after m_editRow is set, so it reads the new row with whatever the model put there and
    // not the previous patient.
    fillPatientFields();
    setEditMode(true);
    // The focus comes last because a disabled field cannot take it.
    m_lines.value(QStringLiteral("NOM"))->setFocus();
}

void TfmLudorixMain::B_LoadClick()
{
    if (editing())
        return;
    auto *detail = new LoadGameRecords(m_data);
    practice::TfmLoad dialog(
        m_data, detail,
        [this](practice::DeleteTarget target, int key) { return deleteFromSearch(target, key); },
        this);
    practice::TfmLoad::run(dialog);
    // The patient selected at closing is the current one, whatever the result.
    m_data->patients()->select();
    showPatient(m_data->currentPatient());
}

bool TfmLudorixMain::deleteFromSearch(practice::DeleteTarget target, int key)
{
    // For a patient, true is returned only after the deletion succeeded; a declined question and a
    // database error both give false, the error with a message.
    QString error;
    if (target == practice::DeleteTarget::Patient) {
        if (practice::TF_Confirm::ask(
                tr("Voulez-vous supprimer ce patient et les séquences associées ?"), this) !=
            kConfirmOk)
            return false;
        if (!m_data->deletePatient(key, &error)) {
            practice::messages::error(error, this);
            return false;
        }
        return true;
    }
    // Game records are handed to the exercise page; any other target is refused.
    if (target != practice::DeleteTarget::GameRecord)
        return false;
    return m_exercises->deleteRecord(key);
}

void TfmLudorixMain::B_ModifClick()
{
    // The row is looked up from the key at each click, because reloading the model can move rows.
    // With no patient shown there is no row and nothing happens.
    const int row = m_data->patients()->rowOfKey(m_patientKey);
    if (editing() || row < 0)
        return;
    m_editRow = row;
    m_newPatient = false;
    // The fields are not filled again, since they already show this record.
    setEditMode(true);
}

void TfmLudorixMain::B_ValidClick()
{
    practice::PatientModel *patients = m_data->patients();
    if (!editing())
        return;
    writePatientFields(m_editRow);
    // These three values are read before posting because they are what finds the record again
    // afterwards: a new patient's key is obtained by the query below.
    const QString nom = patients->field(m_editRow, QStringLiteral("NOM")).toString();
    const QString prenom = patients->field(m_editRow, QStringLiteral("PRENOM")).toString();
    const QDate birth = patients->field(m_editRow, QStringLiteral("BIRTHDT")).toDate();
    if (!patients->postAndReport(m_editRow, this))
        return; // the record stays in edit mode
    // Copied before the flag is cleared, because the choice of page at the end still depends on
    // it.
    const bool created = m_newPatient;
    // Cleared before the editors are disabled: a field that loses the focus at that moment can
    // report that it was left, and the exit handlers do nothing outside editing.
    m_editRow = -1;
    m_newPatient = false;
    setEditMode(false);
    QSqlQuery query(m_data->database());
    query.prepare(
        QStringLiteral("SELECT PK_PAT FROM Patient WHERE NOM = ? AND PRENOM = ? AND BIRTHDT = ?"));
    query.addBindValue(nom);
    query.addBindValue(prenom);
    query.addBindValue(birth);
    // If the query fails or finds nothing, the page shows no patient.
    showPatient(query.exec() && query.next() ? query.value(0).toInt() : 0);
    // Must follow the end of editing, otherwise onTabChanged would refuse to leave the patient
    // page. Only a new patient goes on to the evaluation; a modified one stays here.
    if (created)
        changePage(PageEval);
}

void TfmLudorixMain::B_CancelClick()
{
    if (!editing())
        return;
    // Drops the pending changes, including an unsaved new row. The reload then gives the stored
    // rows, and the patient shown before the edit comes back.
    m_data->patients()->revertAll();
    m_editRow = -1;
    m_newPatient = false;
    setEditMode(false);
    m_data->patients()->select();
    showPatient(m_patientKey);
}

void TfmLudorixMain::B_DeleteClick()
{
    if (editing() || m_patientKey == 0)
        return;
    if (practice::TF_Confirm::ask(
            tr("Voulez-vous supprimer ce patient et les séquences associées ?"), this) !=
        kConfirmOk)
        return;
    QString error;
    if (!m_data->deletePatient(m_patientKey, &error)) {
        practice::messages::error(error, this);
        return;
    }
    // The deleted patient is gone from the reloaded model, so the first remaining one takes its
    // place, or none when the table is empty.
    m_data->patients()->select();
    showPatient(m_data->patients()->rowCount() > 0
                    ? m_data->patients()->field(0, QStringLiteral("PK_PAT")).toInt()
                    : 0);
}

void TfmLudorixMain::T_CPExit()
{
    if (!editing())
        return;
    // Passing true replaces the town shown by the first one known for the new postcode.
    fillTowns(m_lines.value(QStringLiteral("CP"))->text().trimmed(), true);
}

void TfmLudorixMain::T_VilleExit()
{
    if (!editing())
        return;
    m_data->rememberTown(m_lines.value(QStringLiteral("CP"))->text().trimmed(),
                         m_town->currentText().trimmed());
}

void TfmLudorixMain::T_ProfExit()
{
    if (!editing())
        return;
    const QString name = m_prof->currentText().trimmed();
    practice::PatientModel *patients = m_data->patients();
    if (name.isEmpty())
        return;
    QSqlQuery find(m_data->database());
    find.prepare(QStringLiteral("SELECT PK_PRO FROM Prof WHERE Nom = ?"));
    find.addBindValue(name);
    // A known name only needs its key stored in the edited row; the record refers to the
    // profession by key, not by name.
    if (find.exec() && find.next()) {
        patients->setField(m_editRow, QStringLiteral("FK_PRO"), find.value(0).toInt());
        return;
    }
    const QString question =
        tr("Ajout de la profession") + QStringLiteral(" : \"") + name + QLatin1Char('"');
    if (practice::TF_Confirm::ask(question, this) == kConfirmOk) {
        QSqlQuery insert(m_data->database());
        insert.prepare(QStringLiteral("INSERT INTO Prof (Nom) VALUES (?)"));
        insert.addBindValue(name);
        if (insert.exec()) {
            // The new profession's key goes to the patient first. Refilling the list then clears
            // the box, so the name has to be set again.
            patients->setField(m_editRow, QStringLiteral("FK_PRO"), insert.lastInsertId().toInt());
            fillProfessions();
            m_prof->setCurrentText(name);
        }
    } else if (patients->field(m_editRow, QStringLiteral("FK_PRO")).toInt() == 0) {
        // When the addition is declined and the record has no profession, the typed name is
        // removed so that the page does not show one that is not stored.
        m_prof->setCurrentText(QString());
    }
}

// ---- Idle lock ------------------------------------------------------------------------------

bool TfmLudorixMain::idleLockRunning() const
{
    return m_idleTimer->isActive();
}

void TfmLudorixMain::suspendIdleLock(bool suspended)
{
    // The flag backs up the stopped timer, since idleTick tests it too. The counter is not reset,
    // so after a pause the count goes on from where it stood.
    m_idleSuspended = suspended;
    if (suspended)
        m_idleTimer->stop();
    else if (m_options.idleLockOn)
        m_idleTimer->start();
}

void TfmLudorixMain::idleTick()
{
    if (m_idleSuspended)
        return;
    // With a limit of 60, ticks 1 to 59 return here and the 60th locks.
    if (++m_idleCounter < idleLimitSeconds())
        return;
    // Stopped first because the login dialog runs its own event loop, in which further ticks could
    // open a second prompt over it.
    m_idleTimer->stop();
    // Only an accepted login unlocks: a refusal shows the dialog again at once.
    while (!m_loginPrompt()) {
    }
    m_idleCounter = 0;
    m_idleTimer->start();
}

bool TfmLudorixMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // Only movement over widgets inside the tabs resets the count; movement over the menu bar
        // or in another window does not. The event is never consumed here and goes on to the base
        // class.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && m_pages->isAncestorOf(widget))
            m_idleCounter = 0;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Closing --------------------------------------------------------------------------------

void TfmLudorixMain::mnuQuitClick()
{
    // Goes through close() so that the menu meets the same checks as the window's own close
    // button.
    close();
}

void TfmLudorixMain::closeEvent(QCloseEvent *event)
{
    // The refusals are ordered so that each leaves the window as it was: an open edit first, then
    // the question to the user, and only then the library, whose exit cannot be undone here.
    if (editing()) {
        warn(editingMessage(), this);
        event->ignore();
        return;
    }
    if (practice::TF_Confirm::ask(tr("Voulez-vous quitter ?"), this) != kConfirmOk) {
        event->ignore();
        return;
    }
    if (m_libraryOpen) {
        // The library refuses while an acquisition runs: the window stays.
        if (VTExit() == VT_ERR_EXIT_REFUSED) {
            event->ignore();
            return;
        }
        // Tells the destructor that the library is already left. The last user and the settings
        // are saved only from here on, so a refused close writes nothing.
        m_libraryOpen = false;
        VTSetLastUser(m_data->currentUser());
        VTSaveIni();
    }
    // A tick after this point could ask for a login over a window that is closed.
    m_idleTimer->stop();
    event->accept();
    // Emitted last, so listeners find the library left and the idle lock stopped.
    Q_EMIT closed();
}

} // namespace training
