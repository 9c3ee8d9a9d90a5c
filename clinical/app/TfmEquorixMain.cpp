/*
 * Runs the main window: eight tabbed pages around a current patient, examination and measure. The
 * constructor builds the widgets; formCreate then starts the VT library, creates the measure set
 * with the pages that depend on it, and fills the lists. showPatient and showExamination move the
 * current keys and refresh the fields, but do nothing during an edit, so commands leave edit mode
 * through setEditMode before showing a record. Loading measures ends in measureSetChanged, which
 * informs the graph, analysis and comparison pages. Closing is refused during an edit or while the
 * library is busy.
 */
#include "TfmEquorixMain.h"

#include "AnalysisPage.h"
#include "ComparePage.h"
#include "TfmGraph.h"
#include "TfmSpectral.h"

#include "FormSupport.h"
#include "LoadExaminations.h"
#include "ProtocolRun.h"
#include "Situation.h"
#include "SquareBox.h"
#include "TfmBilan.h"
#include "TfmDefNormes.h"
#include "TfmExamen.h"
#include "TfmGestionTypes.h"
#include "TfmNotes.h"
#include "TfmPres.h"
#include "TfmSplash.h"

#include "CabDialog.h"
#include "Dialogs.h"
#include "LoginDialog.h"
#include "MessageBoxes.h"
#include "PatientModel.h"
#include "PatientRules.h"
#include "ProfDialog.h"
#include "SqlWrites.h"
#include "TF_Data.h"
#include "UserDialog.h"

#include <AppFolder.h>

#include "veltra.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace clinical {

namespace {

// The program's title colour (toolbars and title panels): dark blue.
const QColor kTitleColour(0x00, 0x00, 0x40);
// Mandatory patient fields are shown in this colour ("Les champs en couleur ...").
const QColor kMandatoryColour(0xff, 0xf4, 0xc0);

constexpr char kProgramTitle[] = "Equora";
// VTInit: the plate did not answer, or another process holds its port (the library then
// runs without it, as for a silent plate); the training program holds it (no message then).
constexpr int32_t kLibraryPlateSilent = -6;
constexpr int32_t kLibraryPlateInUse = VT_ERR_PLATE_IN_USE;
constexpr int32_t kLibraryPlateLoaded = 2;
// This code and kLibraryNoPlate are set by formCreate in place of a plate error, so that the start
// can go on without acquisitions.
constexpr int32_t kLibraryLudoraHoldsPlate = 100;
constexpr int32_t kLibraryNoPlate = 0;
// VTExit: an acquisition runs; the window stays open.
constexpr int32_t kLibraryBusy = -1;
// VTConfig options set at creation: 15 on, 9, 10 and 11 off.
constexpr int16_t kConfigOn = 15;
constexpr std::array<int16_t, 3> kConfigOff{9, 10, 11};
// Drawing flags of the trajectories: graduated grid (bit 1), axes (bit 3), feet (bit 5).
constexpr int32_t kDrawFlags = (1 << 1) | (1 << 3) | (1 << 5);
constexpr int32_t kDrawValue = 1;
// TF_Confirm: "&Ok".
constexpr int kConfirmOk = 1;
// FLAG1 of a patient received from the external software.
constexpr int kExternalPatient = 1;
constexpr int kMsPerSecond = 1000;
constexpr int kFieldWidthShort = 80;
constexpr int kFieldWidthNumber = 60;

const char *const kTruncated = "   *********  DUREE TRONQUEE  *********";

// Prepares, binds by position and executes in one step; the first value goes to the first question
// mark. The query is returned even when it fails, and next() is then false, so callers see a
// failed query as an empty result.
QSqlQuery runQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    query.exec();
    return query;
}

// Gives the first column of the first row, or an invalid QVariant when there is no row. Callers
// that convert it with toInt() therefore get 0, which this window uses as "no record".
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = runQuery(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

QString editingMessage()
{
    return QCoreApplication::translate("clinical::TfmEquorixMain",
                                       "Mode édition activé ... Vous devez valider ou annuler !");
}

QString inUseMessage()
{
    return QCoreApplication::translate(
        "TfmEquorixMain",
        "Cette référence est en cours d'utilisation ... Suppression impossible !");
}

QString notEquoraMessage()
{
    return QCoreApplication::translate("clinical::TfmEquorixMain",
                                       "Suppression impossible depuis le logiciel Equora");
}

void warn(const QString &text, QWidget *parent)
{
    practice::messages::show(practice::MessageKind::Warning, QString(), text, QMessageBox::Ok,
                             QMessageBox::Ok, parent);
}

// Suspends the repaint of the pages while a delete command runs, by every path.
class DisplaySuspended
{
public:
    explicit DisplaySuspended(QWidget *pages)
        : m_pages(pages)
    {
        m_pages->setUpdatesEnabled(false);
    }
    ~DisplaySuspended() { m_pages->setUpdatesEnabled(true); }
    // Copying is forbidden so that the repaint is switched on again once, at the end of the scope
    // that switched it off.
    DisplaySuspended(const DisplaySuspended &) = delete;
    DisplaySuspended &operator=(const DisplaySuspended &) = delete;

private:
    QWidget *m_pages;
};

} // namespace

// The data module is used but not owned, and must outlive the window. Neither the library nor the
// database is touched here: that waits for formCreate, which can fail and report it, as a
// constructor could not.
TfmEquorixMain::TfmEquorixMain(practice::TF_Data *dataModule, const Options &options,
                               QWidget *parent)
    : QMainWindow(parent)
    , m_data(dataModule)
    , m_options(options)
{
    setObjectName(QStringLiteral("fmEquorixMain"));
    setWindowIcon(QIcon(QStringLiteral(":/equora/equora.svg")));
    buildMenu();
    buildPages();
    resize(1180, 820);
    // The measure set and the graph form do not exist yet; updateTitle tests both for null and
    // sets the bare program name.
    updateTitle();
}

TfmEquorixMain::~TfmEquorixMain()
{
    // A window destroyed without being closed still releases the library it started, so
    // that the library never keeps this window as its host.
    if (m_libraryOpen)
        VTExit();
}

// ---- Building -------------------------------------------------------------------------------

void TfmEquorixMain::markLater(QWidget *widget)
{
    // Besides being disabled, the widget is listed in m_later. setEditMode consults that list, so
    // leaving an edit does not enable a button whose command is not available.
    widget->setEnabled(false);
    m_later.append(widget);
}

void TfmEquorixMain::markLater(QAction *action)
{
    action->setEnabled(false);
    m_later.append(action);
}

void TfmEquorixMain::buildMenu()
{
    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("mnuMain"));
    setMenuBar(m_menu);
    // The object name matters as much as the text, because it identifies the action to code that
    // searches by name.
    const auto item = [this](QMenu *menu, const char *name, const QString &text) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };

    m_mnuFichiers = m_menu->addMenu(tr("&Fichiers"));
    m_mnuFichiers->setObjectName(QStringLiteral("mnuFichiers"));
    connect(item(m_mnuFichiers, "mnuBilan", tr("Examen clinique")), &QAction::triggered, this,
            &TfmEquorixMain::mnuBilanClick);
    connect(item(m_mnuFichiers, "mnuNormes", tr("Normes")), &QAction::triggered, this,
            &TfmEquorixMain::mnuNormesClick);
    connect(item(m_mnuFichiers, "mnuTypes", tr("Protocoles")), &QAction::triggered, this,
            &TfmEquorixMain::mnuTypesClick);
    connect(item(m_mnuFichiers, "mnuPath", tr("Pathologies")), &QAction::triggered, this,
            &TfmEquorixMain::mnuPathClick);
    connect(item(m_mnuFichiers, "mnuPres", tr("Correspondants")), &QAction::triggered, this,
            &TfmEquorixMain::mnuPresClick);
    connect(item(m_mnuFichiers, "mnuProf", tr("Professions")), &QAction::triggered, this,
            &TfmEquorixMain::mnuProfClick);
    m_mnuFichiers->addSeparator();
    connect(item(m_mnuFichiers, "mnuQuit", tr("&Quitter")), &QAction::triggered, this,
            &TfmEquorixMain::mnuQuitClick);

    // Export, import and mailing come with their dialogs.
    m_mnuUtilitaires = m_menu->addMenu(tr("Utilitaires"));
    m_mnuUtilitaires->setObjectName(QStringLiteral("mnuUtilitaires"));
    markLater(item(m_mnuUtilitaires, "mnuExport", tr("Exportation examens")));
    markLater(item(m_mnuUtilitaires, "mnuImport", tr("Importation examens")));
    markLater(item(m_mnuUtilitaires, "mnuPubli", tr("Publipostage")));

    // Statistics come with their dialogs; the tags say which list or chart.
    m_mnuStatistiques = m_menu->addMenu(tr("Statistiques"));
    m_mnuStatistiques->setObjectName(QStringLiteral("mnuStatistiques"));
    QMenu *charts = m_mnuStatistiques->addMenu(tr("Graphiques"));
    charts->setObjectName(QStringLiteral("mnuGraphiques"));
    const struct
    {
        const char *name;
        const char *text;
        int tag;
    } kCharts[] = {
        {"mnuStatPres", QT_TR_NOOP("Correspondants"), 2},
        {"mnuStatPath", QT_TR_NOOP("Pathologies"), 0},
        {"mnuStatPointure", QT_TR_NOOP("Pointures"), 1},
        {"mnuStatProf", QT_TR_NOOP("Professions"), 3},
    };
    for (const auto &c : kCharts) {
        QAction *action = item(charts, c.name, tr(c.text));
        // The tag travels as the action's data, so the entries of one submenu can be told apart by
        // number rather than by their translated text.
        action->setData(c.tag);
        markLater(action);
    }
    QMenu *lists = m_mnuStatistiques->addMenu(tr("Listes"));
    lists->setObjectName(QStringLiteral("mnuListes"));
    const struct
    {
        const char *name;
        const char *text;
        int tag;
    } kLists[] = {
        {"mnuPatPres", QT_TR_NOOP("Patients par correspondant"), 0},
        {"mnuPatPath", QT_TR_NOOP("Patients par pathologie"), 1},
        {"mnuPatProf", QT_TR_NOOP("Patients par profession"), 2},
    };
    for (const auto &c : kLists) {
        QAction *action = item(lists, c.name, tr(c.text));
        action->setData(c.tag);
        markLater(action);
    }

    m_mnuConfiguration = m_menu->addMenu(tr("&Configuration"));
    m_mnuConfiguration->setObjectName(QStringLiteral("mnuConfiguration"));
    markLater(item(m_mnuConfiguration, "mnuParam", tr("Paramètres")));
    connect(item(m_mnuConfiguration, "mnuCabinet", tr("Cabinet médical")), &QAction::triggered,
            this, &TfmEquorixMain::mnuCabinetClick);
    connect(item(m_mnuConfiguration, "mnuDroits", tr("Droits d'accès")), &QAction::triggered, this,
            &TfmEquorixMain::mnuDroitsClick);
    markLater(item(m_mnuConfiguration, "mnuLangue", tr("Langue")));

    m_mnuAide = m_menu->addMenu(tr("Aide"));
    m_mnuAide->setObjectName(QStringLiteral("mnuAide"));
    item(m_mnuAide, "mnuSommaire", tr("Sommaire"))->setEnabled(false);
    item(m_mnuAide, "mnuRechercher", tr("Rechercher"))->setEnabled(false);
    m_mnuAide->addSeparator();
    connect(item(m_mnuAide, "mnuPropos", tr("A propos")), &QAction::triggered, this,
            &TfmEquorixMain::mnuProposClick);
}

QFrame *TfmEquorixMain::newToolbar(const QString &name, QWidget *page)
{
    auto *bar = new QFrame(page);
    bar->setObjectName(name);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, kTitleColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    bar->setPalette(palette);
    bar->setStyleSheet(QStringLiteral("QToolButton { color: white; padding: 4px 10px; }"
                                      "QToolButton:disabled { color: #8080a8; }"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    // The stretch is the last item of every toolbar and pushes the buttons to the left. Code that
    // adds controls later inserts them at count() - 1 to stay in front of it.
    layout->addStretch();
    return bar;
}

QToolButton *TfmEquorixMain::newToolButton(QFrame *bar, const QString &name, const QString &caption,
                                           const QString &hint)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    // The cast relies on the bar coming from newToolbar. With the stretch alone count() is 1 and
    // the first button goes to index 0; the second finds a count of 2 and goes to index 1, so
    // buttons keep their order of creation.
    auto *layout = static_cast<QHBoxLayout *>(bar->layout());
    // Before the closing stretch.
    layout->insertWidget(layout->count() - 1, button);
    return button;
}

QLineEdit *TfmEquorixMain::newField(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

void TfmEquorixMain::buildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PC_PAGE"));
    setCentralWidget(m_pages);
    // One row per page: object name, caption and the member function that builds it. The row
    // number becomes the tab index, which is compared with the Page constants all over this class,
    // so the rows must stay in the order of those constants.
    const struct
    {
        const char *name;
        const char *caption;
        QWidget *(TfmEquorixMain::*build)();
    } kPages[kPageCount] = {
        {"TS_Patient", QT_TR_NOOP("Patient"), &TfmEquorixMain::buildPatientPage},
        {"TS_Examen", QT_TR_NOOP("Examen"), &TfmEquorixMain::buildExamenPage},
        {"TS_Mesure", QT_TR_NOOP("Acquisition"), &TfmEquorixMain::buildAcquisitionPage},
        {"TS_Detail", QT_TR_NOOP("Analyse détaillée"), &TfmEquorixMain::buildAnalysePage},
        {"TS_Graph", QT_TR_NOOP("Graphes"), &TfmEquorixMain::buildGraphPage},
        {"TS_Compare", QT_TR_NOOP("Comparaison"), &TfmEquorixMain::buildComparePage},
        {"TS_Rapport", QT_TR_NOOP("Rapport"), &TfmEquorixMain::buildRapportPage},
        {"TS_Courrier", QT_TR_NOOP("Courrier"), &TfmEquorixMain::buildCourrierPage},
    };
    for (int i = 0; i < kPageCount; ++i) {
        // Builds the sheet through the member pointer. The sheet has no parent at first; addTab
        // hands it to the tab widget.
        QWidget *sheet = (this->*kPages[i].build)();
        sheet->setObjectName(QLatin1String(kPages[i].name));
        m_sheets[static_cast<size_t>(i)] = sheet;
        m_pages->addTab(sheet, tr(kPages[i].caption));
    }
    // Connected after the loop because adding the first tab already changes the current index, and
    // onTabChanged must not run while the pages are being built.
    connect(m_pages, &QTabWidget::currentChanged, this, &TfmEquorixMain::onTabChanged);
}

QWidget *TfmEquorixMain::buildPatientPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QFrame *bar = newToolbar(QStringLiteral("TB_Patient"), page);
    m_toolbars[PagePatient] = bar;
    connect(newToolButton(bar, QStringLiteral("B_Pat_New"), tr("Nouveau"), tr("Nouveau")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_NewClick);
    connect(newToolButton(bar, QStringLiteral("B_Pat_Load"), tr("Recherche"), tr("Recherche")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_LoadClick);
    connect(newToolButton(bar, QStringLiteral("B_Pat_Modif"), tr("Modifier"), tr("Modifier")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_ModifClick);
    connect(newToolButton(bar, QStringLiteral("B_Pat_OK"), tr("Valider"), tr("Valider")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_ValidClick);
    connect(newToolButton(bar, QStringLiteral("B_Pat_Cancel"), tr("Annuler"), tr("Annuler")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_CancelClick);
    // All delete buttons share one handler. The page is passed as a tag, so the handler does not
    // have to look at the current tab.
    connect(newToolButton(bar, QStringLiteral("B_Pat_Del"), tr("Supprimer"), tr("Supprimer")),
            &QToolButton::clicked, this, [this] { B_DeleteClick(PagePatient); });
    markLater(newToolButton(bar, QStringLiteral("B_Pat_Print"), tr("Imprimer la fiche"),
                            tr("Imprimer la fiche de ce patient")));
    markLater(newToolButton(bar, QStringLiteral("B_ListPat_Print"), tr("Imprimer la liste"),
                            tr("Imprimer la liste des patients")));
    layout->addWidget(bar);

    auto *body = new QWidget(page);
    auto *columns = new QHBoxLayout(body);
    layout->addWidget(body, 1);

    // Registers the field twice. m_patientLines maps the database column to the editor, which lets
    // filling and writing run as loops; m_patientEditors lists what setEditMode enables. A new
    // text column therefore needs just one call here, unless it wants special conversion.
    const auto line = [this](const char *field, const char *name, QWidget *parent) {
        QLineEdit *edit = newField(QLatin1String(name), parent);
        m_patientLines.insert(QLatin1String(field), edit);
        m_patientEditors.append(edit);
        return edit;
    };
    const auto mandatory = [](QWidget *edit) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, kMandatoryColour);
        edit->setPalette(palette);
    };

    // Identity.
    auto *identity = new QGroupBox(tr("Identité"), body);
    identity->setObjectName(QStringLiteral("gbIdentite"));
    auto *grid = new QGridLayout(identity);
    int row = 0;
    // The file number goes into m_patientLines to be filled, but not into m_patientEditors, so
    // edit mode does not touch it. The creation date below is handled in the same way.
    QLineEdit *key = newField(QStringLiteral("T_NO"), identity);
    key->setReadOnly(true);
    key->setMaximumWidth(kFieldWidthShort);
    m_patientLines.insert(QStringLiteral("PK_PAT"), key);
    grid->addWidget(new QLabel(tr("N° Dossier"), identity), row, 0);
    grid->addWidget(key, row++, 1, Qt::AlignLeft);
    QLineEdit *nom = line("NOM", "T_Nom", identity);
    nom->setMaxLength(30);
    mandatory(nom);
    grid->addWidget(new QLabel(tr("Nom"), identity), row, 0);
    grid->addWidget(nom, row++, 1);
    QLineEdit *prenom = line("PRENOM", "T_Prenom", identity);
    prenom->setMaxLength(30);
    mandatory(prenom);
    grid->addWidget(new QLabel(tr("Prénom"), identity), row, 0);
    grid->addWidget(prenom, row++, 1);
    QLineEdit *birth = line("BIRTHDT", "T_BirthDT", identity);
    // In a Qt mask the digit 0 marks an optional place, so a partly filled date can leave the
    // field. The text is parsed later by typedDate, which is why its result is tested for
    // validity.
    birth->setInputMask(QStringLiteral("00/00/0000"));
    birth->setMaximumWidth(kFieldWidthShort + 20);
    mandatory(birth);
    connect(birth, &QLineEdit::editingFinished, this, &TfmEquorixMain::T_BirthDTExit);
    m_patientAge = new QLabel(identity);
    m_patientAge->setObjectName(QStringLiteral("lbAge"));
    auto *birthRow = new QHBoxLayout;
    birthRow->addWidget(birth);
    birthRow->addWidget(m_patientAge);
    birthRow->addStretch();
    grid->addWidget(new QLabel(tr("Date de naissance"), identity), row, 0);
    grid->addLayout(birthRow, row++, 1);
    QLineEdit *place = line("BIRTHPLACE", "T_LieuNais", identity);
    place->setMaxLength(30);
    grid->addWidget(new QLabel(tr("Lieu de naissance"), identity), row, 0);
    grid->addWidget(place, row++, 1);
    m_sex = new QComboBox(identity);
    m_sex->setObjectName(QStringLiteral("T_Sex"));
    m_sex->addItems({QStringLiteral("M"), QStringLiteral("F")});
    m_sex->setMaximumWidth(kFieldWidthShort);
    // A combo box cannot be held in m_patientLines. It is therefore only enabled through the
    // editor list, and fillPatientFields and writePatientFields handle its column by name.
    m_patientEditors.append(m_sex);
    grid->addWidget(new QLabel(tr("Sexe"), identity), row, 0);
    grid->addWidget(m_sex, row++, 1, Qt::AlignLeft);
    QLineEdit *created = newField(QStringLiteral("T_DateCreat"), identity);
    created->setReadOnly(true);
    created->setMaximumWidth(kFieldWidthShort + 20);
    m_patientLines.insert(QStringLiteral("DATE_PAT"), created);
    grid->addWidget(new QLabel(tr("Date de création"), identity), row, 0);
    grid->addWidget(created, row++, 1, Qt::AlignLeft);
    m_user = new QComboBox(identity);
    m_user->setObjectName(QStringLiteral("T_Pat_Use"));
    m_patientEditors.append(m_user);
    grid->addWidget(new QLabel(tr("Utilisateur"), identity), row, 0);
    grid->addWidget(m_user, row++, 1);
    // After the last row++ this is the first unused row; giving it the stretch keeps the fields
    // together at the top.
    grid->setRowStretch(row, 1);
    columns->addWidget(identity, 1);

    // Measurements, then address and profession.
    auto *right = new QVBoxLayout;
    auto *body2 = new QGroupBox(tr("Mensurations"), body);
    body2->setObjectName(QStringLiteral("gbMensurations"));
    auto *sizes = new QGridLayout(body2);
    QLineEdit *pointure = line("POINTURE", "T_Pointure", body2);
    // The mask has a fixed comma, so a size is typed as 42,5.
    pointure->setInputMask(QStringLiteral("00,0"));
    pointure->setMaximumWidth(kFieldWidthNumber);
    mandatory(pointure);
    QLineEdit *poids = line("POIDS", "T_Poids", body2);
    poids->setMaxLength(6);
    poids->setMaximumWidth(kFieldWidthNumber);
    QLineEdit *taille = line("TAILLE", "T_Taille", body2);
    taille->setInputMask(QStringLiteral("000"));
    taille->setMaximumWidth(kFieldWidthNumber);
    mandatory(taille);
    sizes->addWidget(new QLabel(tr("Pointure"), body2), 0, 0);
    sizes->addWidget(pointure, 0, 1);
    sizes->addWidget(new QLabel(tr("Poids (kg)"), body2), 0, 2);
    sizes->addWidget(poids, 0, 3);
    sizes->addWidget(new QLabel(tr("Taille (cm)"), body2), 0, 4);
    sizes->addWidget(taille, 0, 5);
    sizes->setColumnStretch(6, 1);
    right->addWidget(body2);

    auto *address = new QGroupBox(tr("Coordonnées"), body);
    address->setObjectName(QStringLiteral("gbCoordonnees"));
    auto *form = new QGridLayout(address);
    row = 0;
    QLineEdit *street = line("ADRESSE", "T_Adresse", address);
    street->setMaxLength(60);
    form->addWidget(new QLabel(tr("Adresse"), address), row, 0);
    form->addWidget(street, row++, 1, 1, 3);
    QLineEdit *postcode = line("CP", "T_CP", address);
    postcode->setMaxLength(15);
    postcode->setMaximumWidth(kFieldWidthShort);
    connect(postcode, &QLineEdit::editingFinished, this, &TfmEquorixMain::T_CPExit);
    m_town = new QComboBox(address);
    m_town->setObjectName(QStringLiteral("T_Ville"));
    // A combo box has a line edit only once it is editable, so this call must come before
    // lineEdit() is used for the length limit and the signal.
    m_town->setEditable(true);
    m_town->lineEdit()->setMaxLength(30);
    m_patientEditors.append(m_town);
    connect(m_town->lineEdit(), &QLineEdit::editingFinished, this, &TfmEquorixMain::T_VilleExit);
    form->addWidget(new QLabel(tr("Code postal"), address), row, 0);
    form->addWidget(postcode, row, 1);
    form->addWidget(new QLabel(tr("Ville"), address), row, 2);
    form->addWidget(m_town, row++, 3);
    QLineEdit *office = line("TELOFF", "T_TelOff", address);
    office->setMaxLength(30);
    QLineEdit *home = line("TELPRV", "T_TelPrv", address);
    home->setMaxLength(30);
    form->addWidget(new QLabel(tr("Tél. professionnel"), address), row, 0);
    form->addWidget(office, row, 1);
    form->addWidget(new QLabel(tr("Tél. privé"), address), row, 2);
    form->addWidget(home, row++, 3);
    m_prof = new QComboBox(address);
    m_prof->setObjectName(QStringLiteral("T_Prof"));
    m_prof->setEditable(true);
    // Pressing Return must not add the typed text to the list by itself. A new profession enters
    // through T_ProfExit, which asks first and stores it in the table.
    m_prof->setInsertPolicy(QComboBox::NoInsert);
    m_prof->lineEdit()->setMaxLength(60);
    m_patientEditors.append(m_prof);
    connect(m_prof->lineEdit(), &QLineEdit::editingFinished, this, &TfmEquorixMain::T_ProfExit);
    form->addWidget(new QLabel(tr("Profession"), address), row, 0);
    form->addWidget(m_prof, row++, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 2);
    right->addWidget(address);

    auto *notes = new QGroupBox(tr("Notes"), body);
    notes->setObjectName(QStringLiteral("gbNotes"));
    auto *notesLayout = new QVBoxLayout(notes);
    m_patientNote = new QPlainTextEdit(notes);
    m_patientNote->setObjectName(QStringLiteral("TM_Note"));
    m_patientEditors.append(m_patientNote);
    notesLayout->addWidget(m_patientNote);
    right->addWidget(notes, 1);
    columns->addLayout(right, 2);
    return page;
}

QWidget *TfmEquorixMain::buildExamenPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QFrame *bar = newToolbar(QStringLiteral("TB_Examen"), page);
    m_toolbars[PageExamen] = bar;
    connect(newToolButton(bar, QStringLiteral("B_Exa_New"), tr("Nouveau"), tr("Nouveau")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_NewClick);
    connect(newToolButton(bar, QStringLiteral("B_Exa_Load"), tr("Recherche"), tr("Recherche")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_LoadClick);
    connect(newToolButton(bar, QStringLiteral("B_Exa_Modif"), tr("Modifier"), tr("Modifier")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_ModifClick);
    connect(newToolButton(bar, QStringLiteral("B_Exa_OK"), tr("Valider"), tr("Valider")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_ValidClick);
    connect(newToolButton(bar, QStringLiteral("B_Exa_Cancel"), tr("Annuler"), tr("Annuler")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_CancelClick);
    connect(newToolButton(bar, QStringLiteral("B_Exa_Del"), tr("Supprimer"), tr("Supprimer")),
            &QToolButton::clicked, this, [this] { B_DeleteClick(PageExamen); });
    connect(newToolButton(bar, QStringLiteral("B_Notes"), tr("Examens antérieurs"),
                          tr("Examens antérieurs")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_NotesClick);
    markLater(newToolButton(bar, QStringLiteral("B_Exa_Print"), tr("Imprimer"),
                            tr("Imprimer l'examen clinique")));
    layout->addWidget(bar);
    // The examination form comes into this host at the first show.
    m_examHost = new QWidget(page);
    m_examHost->setObjectName(QStringLiteral("P_Examen"));
    // The host gets an empty layout now, because firstShow adds the examination form through that
    // layout.
    auto *host = new QVBoxLayout(m_examHost);
    host->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_examHost, 1);
    return page;
}

QWidget *TfmEquorixMain::buildAcquisitionPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QFrame *bar = newToolbar(QStringLiteral("TB_Acqui"), page);
    m_toolbars[PageAcquisition] = bar;
    connect(newToolButton(bar, QStringLiteral("B_Mes_Load"), tr("Recherche"), tr("Recherche")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_LoadClick);
    connect(newToolButton(bar, QStringLiteral("B_Mes_Modif"), tr("Modifier"), tr("Modifier")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_ModifClick);
    connect(newToolButton(bar, QStringLiteral("B_Mes_OK"), tr("Valider"), tr("Valider")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_ValidClick);
    connect(newToolButton(bar, QStringLiteral("B_Mes_Cancel"), tr("Annuler"), tr("Annuler")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_CancelClick);
    connect(newToolButton(bar, QStringLiteral("B_Mes_Del"), tr("Supprimer"), tr("Supprimer")),
            &QToolButton::clicked, this, [this] { B_DeleteClick(PageAcquisition); });
    layout->addWidget(bar);

    auto *body = new QWidget(page);
    auto *columns = new QHBoxLayout(body);
    layout->addWidget(body, 1);
    auto *left = new QVBoxLayout;

    auto *who = new QGroupBox(tr("Patient et examen"), body);
    who->setObjectName(QStringLiteral("gbPatientExamen"));
    auto *whoLayout = new QVBoxLayout(who);
    m_acqPatient = new QLabel(who);
    m_acqPatient->setObjectName(QStringLiteral("lbNomPatient"));
    QFont bold = m_acqPatient->font();
    bold.setBold(true);
    m_acqPatient->setFont(bold);
    m_acqExam = new QLabel(who);
    m_acqExam->setObjectName(QStringLiteral("lbExamen"));
    m_acqExam->setWordWrap(true);
    whoLayout->addWidget(m_acqPatient);
    whoLayout->addWidget(m_acqExam);
    left->addWidget(who);

    auto *acquisition = new QGroupBox(tr("Acquisition"), body);
    acquisition->setObjectName(QStringLiteral("gbAcquisition"));
    auto *grid = new QGridLayout(acquisition);
    m_protocolBox = new QComboBox(acquisition);
    m_protocolBox->setObjectName(QStringLiteral("cbTypeAcq"));
    m_protocolBox->installEventFilter(new ChoiceOnlyFilter(m_protocolBox));
    // The signal also comes when the choice is changed by code, so preselectProtocol gets the
    // protocol's details loaded without a further call. fillProtocols blocks it while it rebuilds
    // the list.
    connect(m_protocolBox, &QComboBox::currentIndexChanged, this, &TfmEquorixMain::cbTypeAcqChange);
    grid->addWidget(new QLabel(tr("Protocole"), acquisition), 0, 0);
    grid->addWidget(m_protocolBox, 0, 1, 1, 3);
    m_protocolDuration = new QLabel(acquisition);
    m_protocolDuration->setObjectName(QStringLiteral("lbDuree"));
    m_protocolFrequency = new QLabel(acquisition);
    m_protocolFrequency->setObjectName(QStringLiteral("lbFrequence"));
    grid->addWidget(new QLabel(tr("Durée (s)"), acquisition), 1, 0);
    grid->addWidget(m_protocolDuration, 1, 1);
    grid->addWidget(new QLabel(tr("Fréquence (Hz)"), acquisition), 1, 2);
    grid->addWidget(m_protocolFrequency, 1, 3);
    auto *buttons = new QHBoxLayout;
    m_acqui = new QPushButton(tr("Acquisition"), acquisition);
    m_acqui->setObjectName(QStringLiteral("B_Acqui"));
    connect(m_acqui, &QPushButton::clicked, this, &TfmEquorixMain::B_AcquiClick);
    m_test = new QPushButton(tr("Temps réel"), acquisition);
    m_test->setObjectName(QStringLiteral("B_Test"));
    m_test->setToolTip(tr("Visualisation en temps réel"));
    connect(m_test, &QPushButton::clicked, this, &TfmEquorixMain::B_TestClick);
    m_etal = new QPushButton(tr("&Calibration"), acquisition);
    m_etal->setObjectName(QStringLiteral("B_Etal"));
    connect(m_etal, &QPushButton::clicked, this, &TfmEquorixMain::B_EtalClick);
    buttons->addWidget(m_acqui);
    buttons->addWidget(m_test);
    buttons->addWidget(m_etal);
    grid->addLayout(buttons, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    left->addWidget(acquisition);

    auto *live = new QGroupBox(tr("Valeurs en temps réel"), body);
    live->setObjectName(QStringLiteral("gbTempsReel"));
    auto *liveGrid = new QGridLayout(live);
    // These fields display live values and are handed to ProtocolRun in createProtocolRun;
    // read-only still lets their text be selected and copied.
    const auto readOnly = [this, live](const char *name) {
        QLineEdit *edit = newField(QLatin1String(name), live);
        edit->setReadOnly(true);
        edit->setMaximumWidth(kFieldWidthShort);
        return edit;
    };
    m_weightLabel = new QLabel(tr("Poids"), live);
    m_weightLabel->setObjectName(QStringLiteral("lbPoids"));
    m_weight = readOnly("ePoids");
    m_inclination = readOnly("eInclinaison");
    m_offset = readOnly("eDeport");
    liveGrid->addWidget(new QLabel(tr("Inclinaison (°)"), live), 0, 0);
    liveGrid->addWidget(m_inclination, 0, 1);
    liveGrid->addWidget(new QLabel(tr("Déport (°)"), live), 1, 0);
    liveGrid->addWidget(m_offset, 1, 1);
    liveGrid->addWidget(m_weightLabel, 2, 0);
    liveGrid->addWidget(m_weight, 2, 1);
    liveGrid->setColumnStretch(2, 1);
    // The live weight shows only on demand.
    m_weightLabel->hide();
    // Label and field are hidden together, and keyPressEvent shows or hides them together again.
    m_weight->hide();
    left->addWidget(live);

    auto *measure = new QGroupBox(tr("Mesure"), body);
    measure->setObjectName(QStringLiteral("gbMesure"));
    auto *measureGrid = new QGridLayout(measure);
    m_measureTime = newField(QStringLiteral("eHeure"), measure);
    m_measureTime->setReadOnly(true);
    m_measureTime->setMaximumWidth(kFieldWidthShort);
    m_measureUser = newField(QStringLiteral("eMesUser"), measure);
    m_measureUser->setReadOnly(true);
    m_measureNote = new QPlainTextEdit(measure);
    m_measureNote->setObjectName(QStringLiteral("TM_Note3"));
    measureGrid->addWidget(new QLabel(tr("Heure"), measure), 0, 0);
    measureGrid->addWidget(m_measureTime, 0, 1);
    measureGrid->addWidget(new QLabel(tr("Utilisateur"), measure), 0, 2);
    measureGrid->addWidget(m_measureUser, 0, 3);
    measureGrid->addWidget(new QLabel(tr("Note"), measure), 1, 0, Qt::AlignTop);
    measureGrid->addWidget(m_measureNote, 1, 1, 1, 3);
    measureGrid->setColumnStretch(3, 1);
    measureGrid->setRowStretch(1, 1);
    left->addWidget(measure, 1);
    columns->addLayout(left, 2);

    auto *drawing = new SquareBox(QStringLiteral("pbDessin1"), body);
    // Index 0 is the acquisition drawing. createAnalysisPage sets index 1 and createComparePage
    // the indexes from 2 on, so the numbers are shared between these three functions.
    m_drawingBoxes[0] = drawing->square();
    columns->addWidget(drawing, 3);
    return page;
}

QWidget *TfmEquorixMain::buildAnalysePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QFrame *bar = newToolbar(QStringLiteral("TB_Analyse"), page);
    m_toolbars[PageAnalyse] = bar;
    connect(newToolButton(bar, QStringLiteral("B_Ana_Load"), tr("Recherche"), tr("Recherche")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_LoadClick);
    markLater(newToolButton(bar, QStringLiteral("B_Ana_Print"), tr("Imprimer"), tr("Imprimer")));
    QToolButton *save = newToolButton(bar, QStringLiteral("btSave2File"), tr("Enregistrer"),
                                      tr("Enregistre l'image"));
    markLater(save);
    // The button exists in both cases, so code can find it by name, but it is visible only when
    // the coupling with external software is on.
    save->setVisible(m_options.equora.link);
    layout->addWidget(bar);
    m_analysisBar = bar;
    // The page stays an empty host for now. Its content needs the measure set, which formCreate
    // creates after the library has started; the bar is kept in a member so that the content can
    // add its own controls later.
    m_analysisHost = new QWidget(page);
    m_analysisHost->setObjectName(QStringLiteral("P_Ana_Host"));
    auto *host = new QVBoxLayout(m_analysisHost);
    host->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_analysisHost, 1);
    return page;
}

QWidget *TfmEquorixMain::buildGraphPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QFrame *bar = newToolbar(QStringLiteral("TB_Graph"), page);
    m_toolbars[PageGraphes] = bar;
    markLater(newToolButton(bar, QStringLiteral("B_Graph_Print"), tr("Imprimer"), tr("Imprimer")));
    markLater(
        newToolButton(bar, QStringLiteral("B_Graph_PPro"), tr("ZedizevUze"), tr("ZedizevUze")));
    layout->addWidget(bar);
    // Kept for two later additions: the graph form's own controls and the filter controls that the
    // analysis page supplies.
    m_graphBar = bar;
    m_graphHost = new QWidget(page);
    m_graphHost->setObjectName(QStringLiteral("P_Graph_Host"));
    auto *host = new QVBoxLayout(m_graphHost);
    host->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_graphHost, 1);
    return page;
}

void TfmEquorixMain::createGraphForm()
{
    // The measure set is dereferenced here and for the two spectral windows, so formCreate has to
    // create it first. Adding the form to the host's layout fills the page that buildGraphPage
    // left empty.
    m_graphForm = new TfmGraph(*m_measures, m_options.appFolder, m_graphHost);
    m_graphHost->layout()->addWidget(m_graphForm);
    // Inserted before the closing stretch, like the buttons of newToolButton.
    if (auto *bar = qobject_cast<QBoxLayout *>(m_graphBar->layout()))
        bar->insertWidget(bar->count() - 1, m_graphForm->toolbarControls());
    m_infosFFT = new TfmInfosFFT(*m_measures, *m_graphForm, this);
    m_picsFFT = new TfmPicsFFT(*m_measures, *m_graphForm, this);
    // The analysis window changes the title.
    connect(m_graphForm, &TfmGraph::windowApplied, this, &TfmEquorixMain::updateTitle);
    connect(m_graphForm, &TfmGraph::referenceChanged, this,
            [this](int kind) { m_measures->setReferenceKind(uint8_t(kind)); });
    // One signal serves both spectral windows; its argument chooses the peaks window or the
    // information window.
    connect(m_graphForm, &TfmGraph::spectralWindowRequested, this, [this](bool peaks) {
        if (peaks)
            m_picsFFT->exec();
        else
            m_infosFFT->exec();
    });
    // Both windows receive the same output and window options, so they agree whichever one is
    // opened next.
    connect(m_graphForm, &TfmGraph::spectrumOptionsChanged, this, [this](int output, int window) {
        m_infosFFT->setSpectrumOptions(output, window);
        m_picsFFT->setSpectrumOptions(output, window);
    });
}

void TfmEquorixMain::createAnalysisPage()
{
    m_analysisPage =
        new AnalysisPage(*m_measures, m_data->database(), m_options.appFolder, m_analysisHost);
    m_analysisHost->layout()->addWidget(m_analysisPage);
    // B_LoadClick hides this box while the search dialog is open.
    m_drawingBoxes[1] = m_analysisPage->drawingBox();
    if (auto *bar = qobject_cast<QBoxLayout *>(m_analysisBar->layout()))
        bar->insertWidget(bar->count() - 1, m_analysisPage->toolbarControls());
    if (auto *bar = qobject_cast<QBoxLayout *>(m_graphBar->layout())) {
        // The filters are created by the analysis page but stand on the graph page's bar, after
        // the controls that createGraphForm put there.
        bar->insertWidget(bar->count() - 1, m_analysisPage->graphFilterControls());
        m_analysisPage->graphFilterControls()->show();
    }
    // The graph page's measure buttons, reference and filters follow the analysis page.
    m_analysisPage->setGraphForm(m_graphForm);
    connect(m_analysisPage, &AnalysisPage::activeSlotChanged, this, &TfmEquorixMain::updateTitle);
    connect(m_analysisPage, &AnalysisPage::measureMadeActive, this,
            &TfmEquorixMain::showMeasureRecords);
    // The change starts in the analysis page here, so that page is not told again; the comparison
    // page and the title are what remain. Changes from elsewhere go through measureSetChanged. The
    // comparison page is created after this connection, so the signal must not come before
    // formCreate has made it.
    connect(m_analysisPage, &AnalysisPage::measureSetChanged, this, [this] {
        m_comparePage->measuresChanged();
        updateTitle();
    });
    // Menu commands stop the animation.
    for (QMenu *menu : m_menu->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, m_analysisPage, &AnalysisPage::stopAnimation);
}

// Call this after every change of the loaded measures that does not come from the analysis page.
// The pages keep their own view of the set and would go on showing old measures otherwise. The
// null tests allow a call before all pages exist.
void TfmEquorixMain::measureSetChanged()
{
    if (m_graphForm)
        m_graphForm->measuresChanged();
    if (m_analysisPage)
        m_analysisPage->measuresChanged();
    if (m_comparePage)
        m_comparePage->measuresChanged();
    updateTitle();
}

QWidget *TfmEquorixMain::buildComparePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QFrame *bar = newToolbar(QStringLiteral("P_Compare"), page);
    m_toolbars[PageComparaison] = bar;
    connect(newToolButton(bar, QStringLiteral("B_Comp_Load"), tr("Recherche"), tr("Recherche")),
            &QToolButton::clicked, this, &TfmEquorixMain::B_LoadClick);
    markLater(newToolButton(bar, QStringLiteral("B_Comp_Print"), tr("Imprimer"), tr("Imprimer")));
    layout->addWidget(bar);
    m_compareHost = new QWidget(page);
    m_compareHost->setObjectName(QStringLiteral("P_Comp_Host"));
    auto *host = new QVBoxLayout(m_compareHost);
    host->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_compareHost, 1);
    return page;
}

void TfmEquorixMain::createComparePage()
{
    m_comparePage =
        new ComparePage(*m_measures, m_data->database(), m_options.appFolder, m_compareHost);
    m_compareHost->layout()->addWidget(m_comparePage);
    // Frame k uses drawing box 2 + k, so the first frame takes index 2, behind the acquisition and
    // analysis drawings. The array must have room for kFrames more entries.
    for (int k = 0; k < ComparePage::kFrames; ++k)
        m_drawingBoxes[static_cast<size_t>(2 + k)] = m_comparePage->frameBox(k);
    // A frame's measure becomes active as its analysis button would make it (the graph
    // page, the animation interval and the title follow).
    connect(m_comparePage, &ComparePage::measureActivated, m_analysisPage,
            &AnalysisPage::makeActive);
    // The page's "Animer" runs the analysis page's animation, whose steps redraw the frames
    // while the page is shown.
    connect(m_comparePage, &ComparePage::animationToggled, m_analysisPage, [this](bool on) {
        if (on)
            m_analysisPage->startAnimation();
        else
            m_analysisPage->stopAnimation();
    });
    connect(m_comparePage, &ComparePage::animationStopRequested, m_analysisPage,
            &AnalysisPage::stopAnimation);
    connect(m_analysisPage, &AnalysisPage::animationRunning, m_comparePage,
            &ComparePage::setAnimating);
    connect(m_analysisPage, &AnalysisPage::animationStepped, m_comparePage, [this] {
        // The animation can also run while the analysis page is shown; the frames are then left
        // alone to save drawing nobody sees.
        if (currentPage() == PageComparaison)
            m_comparePage->drawFrames();
    });
}

QWidget *TfmEquorixMain::buildRapportPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QFrame *bar = newToolbar(QStringLiteral("TB_Rapport"), page);
    m_toolbars[PageRapport] = bar;
    markLater(newToolButton(bar, QStringLiteral("B_Rapport_Load"), tr("Ouvrir"), tr("Ouvrir")));
    markLater(
        newToolButton(bar, QStringLiteral("B_Rapport_Save"), tr("Enregistrer"), tr("Enregistrer")));
    markLater(newToolButton(bar, QStringLiteral("B_Rapport_RAZ"), tr("Effacer"), tr("Effacer")));
    for (int mode = 0; mode < 4; ++mode) {
        // The object names count from 0 and the captions from 1: B_Mode0 reads "Mode 1".
        markLater(newToolButton(bar, QStringLiteral("B_Mode%1").arg(mode),
                                tr("Mode %1").arg(mode + 1), tr("Mode %1").arg(mode + 1)));
    }
    markLater(
        newToolButton(bar, QStringLiteral("B_Rapport_Print"), tr("Imprimer"), tr("Imprimer")));
    layout->addWidget(bar);
    layout->addStretch(1);
    return page;
}

QWidget *TfmEquorixMain::buildCourrierPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QFrame *bar = newToolbar(QStringLiteral("TB_Courrier"), page);
    m_toolbars[PageCourrier] = bar;
    markLater(newToolButton(bar, QStringLiteral("B_Lettre_Load"), tr("Ouvrir"), tr("Ouvrir")));
    markLater(
        newToolButton(bar, QStringLiteral("B_Lettre_Save"), tr("Enregistrer"), tr("Enregistrer")));
    markLater(newToolButton(bar, QStringLiteral("B_Lettre_RAZ"), tr("Effacer"), tr("Effacer")));
    markLater(newToolButton(bar, QStringLiteral("B_Save_Doc"), tr("Document"),
                            tr("Enregistrer le document")));
    markLater(newToolButton(bar, QStringLiteral("B_Courrier_Font"), tr("Police"), tr("Police")));
    markLater(newToolButton(bar, QStringLiteral("B_Lettre_Print"), tr("Imprimer"), tr("Imprimer")));
    layout->addWidget(bar);
    layout->addStretch(1);
    return page;
}

// ---- Creation and first show ----------------------------------------------------------------

bool TfmEquorixMain::formCreate()
{
    // 1-3. The library, with this window as its host.
    m_libraryResult = VTInit(nullptr, static_cast<QWidget *>(this), "EQUORIX", VT_OPT_POSTURO);
    m_acquisitionsAllowed = true;
    // The library stays usable without a plate, so these two codes do not end the start. They are
    // replaced by 100 when Ludora runs, or by 0 after a warning, and both pass the test for
    // negative results below. In either case acquisitions are switched off.
    if (m_libraryResult == kLibraryPlateSilent || m_libraryResult == kLibraryPlateInUse) {
        if (m_options.ludoraRunning) {
            m_libraryResult = kLibraryLudoraHoldsPlate;
        } else {
            warn(tr("Plate-forme absente ou défectueuse !"), this);
            m_libraryResult = kLibraryNoPlate;
        }
        m_acquisitionsAllowed = false;
    }
    // The remaining negative codes end the start. m_libraryOpen is still false at this point, so
    // the destructor does not call VTExit for a library that did not start.
    if (m_libraryResult < 0) {
        practice::messages::error(
            tr("Erreur DLL Veltra code : ") + QString::number(m_libraryResult), this);
        return false;
    }
    m_libraryOpen = true;

    // 4. The library's language and drawing set-up, the measure set, the pages.
    m_closing = false;
    VTTranslate(m_options.practice.language);
    // Created before the four calls that follow, since each of them dereferences it or passes it
    // on.
    m_measures = std::make_unique<TMesures>(m_data->database());
    m_measures->setDateFormat(m_data->dateFormat());
    createProtocolRun();
    // The order of these three calls is fixed. The analysis page is given the graph form, and the
    // comparison page connects itself to the analysis page, so each one must exist before the next
    // is created.
    createGraphForm();
    createAnalysisPage();
    createComparePage();
    // The form has no parent yet. firstShow adds it to the layout of m_examHost, and Qt then makes
    // that host its parent.
    m_examForm = new TfmExamen(m_data);
    m_examForm->setAcquisitionsAllowed(m_acquisitionsAllowed);
    connect(m_examForm, &TfmExamen::validated, this, &TfmEquorixMain::examinationValidated);
    fillUsers();
    fillProfessions();
    fillProtocols();
    VTConfig(kConfigOn, 1);
    for (const int16_t option : kConfigOff)
        VTConfig(option, 0);
    const QString app = m_options.appFolder;
    // The converted paths are temporaries that live until the end of this statement, so the
    // pointers are valid for the duration of the call.
    VTSetOutilsDraw(
        kDrawFlags, kDrawValue,
        vt::platform::findFileNoCase(app, QStringLiteral("PG.BMP")).toUtf8().constData(),
        vt::platform::findFileNoCase(app, QStringLiteral("PD.BMP")).toUtf8().constData());

    // The first patient of the table is current, as the table opens on it.
    practice::PatientModel *patients = m_data->patients();
    // With an empty table the key is 0, and showPatient then clears the page instead of filling
    // it.
    const int first =
        patients->rowCount() > 0 ? patients->field(0, QStringLiteral("PK_PAT")).toInt() : 0;
    showPatient(first);
    // Leaving edit mode on each page puts the buttons and fields in their starting state: editors
    // disabled, commands enabled. It follows showPatient, so the first record is already on the
    // page.
    for (int page = 0; page < kEditablePages; ++page)
        setEditMode(false, page);
    m_pages->setCurrentIndex(PagePatient);
    // Hints stay up for the configured time.
    for (QWidget *widget : findChildren<QWidget *>()) {
        // Qt counts the duration in milliseconds, so 5 seconds become 5000. The loop comes this
        // late because findChildren finds only widgets that are already in the window; one added
        // afterwards keeps Qt's own duration.
        if (!widget->toolTip().isEmpty())
            widget->setToolTipDuration(m_options.equora.hintSeconds * kMsPerSecond);
    }
    // Nothing is refreshed during a patient edit, because filling the fields from the model would
    // overwrite what the user has typed. validatePatient and cancelPatient refresh the page
    // themselves when the edit ends.
    connect(m_data, &practice::TF_Data::patientsChanged, this, [this] {
        if (!m_editing[PagePatient])
            refreshPatientDependents();
    });
    return true;
}

TfmSplash *TfmEquorixMain::splash()
{
    // Created at the first request and then kept; the window is its parent and deletes it.
    if (!m_splash)
        m_splash = new TfmSplash(this);
    return m_splash;
}

void TfmEquorixMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come each time the window is shown, so the flag limits the start-up warnings and
    // the placing of the examination form to the first one. It is set before the call, because a
    // message box in firstShow runs an event loop of its own.
    if (!m_shownOnce) {
        m_shownOnce = true;
        firstShow();
    }
}

void TfmEquorixMain::firstShow()
{
    // 1. A plate loaded at the library's start: acquisitions only when the options allow.
    if (m_libraryResult == kLibraryPlateLoaded && !m_options.equora.acqPossible) {
        warn(tr("Faire descendre le patient de la plate-forme et relancer l'application pour "
                "accéder aux acquisitions !"),
             this);
        // The other way in which acquisitions are lost: formCreate switches them off for an absent
        // plate, this one for a plate that was loaded at the start.
        m_acquisitionsAllowed = false;
    }
    // 2. Without acquisitions, a missing force-plate port is named (the options dialog,
    // where it is chosen, comes later).
    if (!m_acquisitionsAllowed && forcePlatePort(m_options.appFolder).isEmpty()) {
        warn(tr("Le port de la plate-forme de force n'est pas configuré : renseignez "
                "[PlatePosturo] PortComm dans VELTRA.INI."),
             this);
    }
    // 3. The examination form into its sheet; the acquisition buttons.
    if (m_examForm && m_examForm->parentWidget() != m_examHost) {
        // Adding the form to the layout makes m_examHost its parent. The test above keeps a form
        // that is already in place from being added twice.
        m_examHost->layout()->addWidget(m_examForm);
        m_examForm->show();
    }
    // formCreate passed this value too, but the test for a loaded plate may have changed it since.
    m_examForm->setAcquisitionsAllowed(m_acquisitionsAllowed);
    applyAcquisitionButtons();
}

void TfmEquorixMain::applyAcquisitionButtons()
{
    // Two conditions decide about the three buttons: the plate must permit acquisitions, and no
    // measure note may be in edit. Both setEditMode and firstShow come here, so neither of them
    // can enable the buttons on one condition alone.
    const bool on = m_acquisitionsAllowed && !m_editing[PageAcquisition];
    for (QPushButton *button : {m_acqui, m_test, m_etal})
        button->setEnabled(on);
}

// ---- Edit mode and pages --------------------------------------------------------------------

bool TfmEquorixMain::editing(int page) const
{
    // A page number outside the editable range simply counts as not being edited, so callers can
    // pass the number of any tab.
    return page >= 0 && page < kEditablePages && m_editing[static_cast<size_t>(page)];
}

bool TfmEquorixMain::anyEditing() const
{
    return std::any_of(m_editing.cbegin(), m_editing.cend(), [](bool on) { return on; });
}

// Records the state of one page and sets its buttons and fields to match. Confirm and cancel are
// enabled during the edit, the other commands outside it. This does not save or discard anything;
// the validate and cancel functions do that before they call it.
void TfmEquorixMain::setEditMode(bool on, int page)
{
    if (page < 0 || page >= kEditablePages)
        return;
    m_editing[static_cast<size_t>(page)] = on;
    // The menus depend on all pages together: ending one edit does not free them while another
    // page is still in edit.
    const bool any = anyEditing();
    for (QMenu *menu : {m_mnuFichiers, m_mnuUtilitaires, m_mnuConfiguration, m_mnuAide})
        menu->menuAction()->setEnabled(!any);

    // Widgets are found by object name, so renaming one in a build function means changing it here
    // too; a name that is not found is ignored without a message. A widget listed in m_later stays
    // disabled whatever is asked.
    const auto set = [this](const char *name, bool enabled) {
        if (auto *widget = findChild<QWidget *>(QLatin1String(name)))
            widget->setEnabled(enabled && !m_later.contains(widget));
    };
    switch (page) {
    case PagePatient:
        for (QWidget *editor : std::as_const(m_patientEditors))
            editor->setEnabled(on);
        for (const char *name : {"B_Pat_OK", "B_Pat_Cancel"})
            set(name, on);
        for (const char *name : {"B_Pat_Load", "B_Pat_Modif", "B_Pat_New", "B_Pat_Del",
                                 "B_Pat_Print", "B_ListPat_Print"})
            set(name, !on);
        break;
    case PageExamen:
        // Only the buttons change here. The fields belong to the examination form, which enters
        // and leaves its own edit state when newExamination, modifyExamination, validate or cancel
        // is called on it.
        for (const char *name : {"B_Exa_OK", "B_Exa_Cancel"})
            set(name, on);
        for (const char *name :
             {"B_Exa_Load", "B_Exa_Modif", "B_Exa_New", "B_Exa_Del", "B_Notes", "B_Exa_Print"})
            set(name, !on);
        break;
    case PageAcquisition:
        // The note is made read-only rather than disabled, so a long text can still be scrolled
        // and copied outside an edit.
        m_measureNote->setReadOnly(!on);
        for (const char *name : {"B_Mes_OK", "B_Mes_Cancel"})
            set(name, on);
        for (const char *name : {"cbTypeAcq", "B_Mes_Load", "B_Mes_Modif", "B_Mes_Del"})
            set(name, !on);
        applyAcquisitionButtons();
        break;
    default:
        break;
    }
}

int TfmEquorixMain::currentPage() const
{
    return m_pages->currentIndex();
}

bool TfmEquorixMain::changePage(int page)
{
    if (page < 0 || page >= kPageCount)
        return false;
    m_pages->setCurrentIndex(page);
    // Setting the index runs onTabChanged before it returns, and a refused change has been undone
    // by then. Comparing the index afterwards therefore tells whether the page was really reached.
    return m_pages->currentIndex() == page;
}

// Says whether the page may be left and warns when it may not. The answer depends on the page
// being left, not on the one that was chosen.
bool TfmEquorixMain::pageChanging(int from)
{
    // Leaving the acquisition page needs its measure edit closed; leaving any other page,
    // the patient and examination edits.
    const bool allowed = from == PageAcquisition
                             ? !m_editing[PageAcquisition]
                             : !m_editing[PagePatient] && !m_editing[PageExamen];
    if (!allowed)
        warn(editingMessage(), this);
    return allowed;
}

void TfmEquorixMain::onTabChanged(int index)
{
    // m_page is the last page that was accepted, while the tab widget already shows the new one.
    // The two differ until the checks below have passed.
    if (index == m_page)
        return;
    if (!pageChanging(m_page)) {
        // The tab has changed before this handler is told, so a refusal means going back. Signals
        // are blocked for that step, as the return would otherwise be reported as one more page
        // change.
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(m_page);
        return;
    }
    // The comparison page gives back the active measure it found.
    if (m_measures) {
        // The active slot is put back before pageChange runs, because the analysis page and the
        // title read it there. It is remembered on the way into the comparison page, where
        // choosing a frame makes another measure active.
        if (m_page == PageComparaison)
            m_measures->setActiveSlot(m_savedActive);
        else if (index == PageComparaison)
            m_savedActive = m_measures->activeSlot();
    }
    // Page changes stop the animation.
    if (m_analysisPage)
        m_analysisPage->stopAnimation();
    // Set before pageChange, so code called from there already finds the new page as the accepted
    // one.
    m_page = index;
    pageChange(index);
}

// Brings the page that was just entered up to date. The protocol and the current measure are
// chosen first, since refreshAcquisitionPage displays the result, and the title comes last because
// it depends on the active measure.
void TfmEquorixMain::pageChange(int page)
{
    if (page == PageAcquisition)
        preselectProtocol();
    // The analysis drawing's zoom lasts while its page is shown.
    if (page != PageAnalyse && m_analysisPage)
        m_analysisPage->resetZoom();
    // The active measure may have changed on another page.
    if (page == PageAnalyse && m_analysisPage)
        m_analysisPage->measuresChanged();
    if (page == PageAcquisition)
        refreshAcquisitionPage();
    if (page == PageGraphes)
        m_graphForm->showOnPage();
    updateTitle();
    Q_EMIT pageChanged(page);
}

void TfmEquorixMain::preselectProtocol()
{
    // With no protocols there is nothing to choose, and the whole function ends here, including
    // the part that follows the active measure.
    if (m_protocolBox->count() == 0)
        return;
    // The protocol of the patient's earliest examination whose first measure names a
    // protocol that still exists.
    QSqlQuery exams =
        runQuery(m_data->database(),
                 QStringLiteral("SELECT (SELECT p.CodeType FROM Mesure m JOIN Posturo p ON "
                                "p.ID_Acq = m.FK_DAT WHERE m.FK_EXA = e.PK_EXA AND m.TYPE = 'W' "
                                "ORDER BY m.PK_MES LIMIT 1) FROM Examen e WHERE e.FK_PAT = ? "
                                "ORDER BY e.DATE_EXA, e.PK_EXA"),
                 {currentPatientKey()});
    // The query gives one row per examination, from the earliest date on, with the protocol code
    // of its first 'W' measure or NULL when it has none. The loop takes the first code that is
    // still in the list, ignoring case. If the earliest examination names a deleted protocol and
    // the next one an existing protocol, the second is selected; if none fits, the selection stays
    // as it was.
    while (exams.next()) {
        const int index = m_protocolBox->findText(exams.value(0).toString(), Qt::MatchFixedString);
        if (!exams.value(0).isNull() && index >= 0) {
            m_protocolBox->setCurrentIndex(index);
            break;
        }
    }
    // The active loaded measure is the current measure record.
    if (m_measures && m_measures->slot(m_measures->activeSlot()).id != 0) {
        const MeasureSlot &active = m_measures->slot(m_measures->activeSlot());
        // A loaded measure of another patient is ignored, because following it would change the
        // patient the user is working on.
        if (active.patientKey == currentPatientKey()) {
            // The examination must come first: showExamination sets the current measure to the
            // first one of the examination, and showMeasure then replaces it with the active one.
            showExamination(active.examKey);
            showMeasure(active.measureKey);
        }
    }
}

// Builds the title from the shown page. The patient and examination pages get the program name
// alone, the comparison page adds at most the truncation mark, and the others add the active
// measure, as in "Equora - name - date - time". An empty active slot adds nothing.
void TfmEquorixMain::updateTitle()
{
    QString title = QLatin1String(kProgramTitle);
    const int page = m_pages ? m_pages->currentIndex() : PagePatient;
    const bool truncated = m_graphForm && m_graphForm->truncated();
    if (page == PageComparaison) {
        if (truncated)
            title += QLatin1String(kTruncated);
    } else if (page != PagePatient && page != PageExamen && m_measures) {
        const MeasureSlot &active = m_measures->slot(m_measures->activeSlot());
        if (active.id != 0) {
            title += QStringLiteral(" - ") + active.name + QStringLiteral(" - ") + active.examDate +
                     QStringLiteral(" - ") + active.measureTime;
            if (truncated)
                title += QLatin1String(kTruncated);
        }
    }
    setWindowTitle(title);
}

// ---- Current rows ---------------------------------------------------------------------------

int TfmEquorixMain::currentPatientKey() const
{
    return m_data->currentPatient();
}

int TfmEquorixMain::currentExaminationKey() const
{
    return m_data->currentExamination();
}

int TfmEquorixMain::patientRow() const
{
    return m_data->patients()->rowOfKey(currentPatientKey());
}

// Makes a patient current and refreshes everything that depends on it. The call is dropped without
// a message while any page is in edit, so callers that end an edit must call setEditMode(false,
// ...) first. A key of 0 leaves the pages empty.
void TfmEquorixMain::showPatient(int patientKey)
{
    if (anyEditing())
        return;
    m_data->setCurrentPatient(patientKey);
    refreshPatientDependents();
}

// Fills the patient page, the examination form and the acquisition page from the current keys
// without changing the patient or the examination. The current measure, however, goes back to the
// first one of the list.
void TfmEquorixMain::refreshPatientDependents()
{
    const int row = patientRow();
    if (row >= 0)
        fillPatientFields(row);
    else
        clearPatientFields();
    // The age is not recomputed here. It appears when the user leaves the birth date field, so the
    // age of the previous patient has to be removed.
    clearAgeLabels();
    // A form in edit is left alone, as showing a record would discard the entries.
    if (m_examForm && !m_examForm->editing()) {
        if (currentExaminationKey() != 0)
            m_examForm->showExamination(currentExaminationKey());
        else
            m_examForm->showExamination(0);
    }
    QSqlTableModel *measures = m_data->measures();
    // The first row of the measures model becomes the current measure; 0 means that there is none
    // and makes the measure fields empty.
    m_measureKey = measures && measures->rowCount() > 0
                       ? measures->record(0).value(QStringLiteral("PK_MES")).toInt()
                       : 0;
    refreshAcquisitionPage();
}

// Follows a measure that became active on the analysis page, so that the patient and examination
// pages show the records it belongs to. Nothing is reloaded when they are already current.
void TfmEquorixMain::showMeasureRecords(int slot)
{
    const MeasureSlot &s = m_measures->slot(slot);
    // Records deleted since the load, or out of the patient list, are not searched further.
    if (s.patientKey == 0 || m_data->patients()->rowOfKey(s.patientKey) < 0)
        return;
    if (s.patientKey != currentPatientKey())
        showPatient(s.patientKey);
    // showPatient may have done nothing because of an edit. The patient is therefore compared
    // again, so that an examination is not shown under a patient it does not belong to.
    if (s.examKey != 0 && s.examKey != currentExaminationKey() &&
        currentPatientKey() == s.patientKey)
        showExamination(s.examKey);
}

// The counterpart of showPatient one level down, with the same refusal during an edit. It chooses
// the first measure of the examination, so a caller that wants another one calls showMeasure
// afterwards.
void TfmEquorixMain::showExamination(int examKey)
{
    if (anyEditing())
        return;
    m_data->setCurrentExamination(examKey);
    if (m_examForm)
        m_examForm->showExamination(examKey);
    QSqlTableModel *measures = m_data->measures();
    m_measureKey = measures && measures->rowCount() > 0
                       ? measures->record(0).value(QStringLiteral("PK_MES")).toInt()
                       : 0;
    refreshAcquisitionPage();
}

// Only an edit on the acquisition page blocks this, since that is where the note of the current
// measure could be overwritten.
void TfmEquorixMain::showMeasure(int measureKey)
{
    if (editing(PageAcquisition))
        return;
    m_measureKey = measureKey;
    refreshAcquisitionPage();
}

// Reads the examination and the measure from the database at each call, so a stored note or a
// deleted record shows up without a model refresh. Records that are not found empty their fields.
// Calling it during a measure edit would replace the typed note, which is why callers end the edit
// first.
void TfmEquorixMain::refreshAcquisitionPage()
{
    const int row = patientRow();
    practice::PatientModel *patients = m_data->patients();
    m_acqPatient->setText(row >= 0 ? patients->field(row, QStringLiteral("NOM")).toString() +
                                         QLatin1Char(' ') +
                                         patients->field(row, QStringLiteral("PRENOM")).toString()
                                   : QString());
    const QSqlDatabase db = m_data->database();
    QSqlQuery exam = runQuery(db,
                              QStringLiteral("SELECT INTITULE, DATE_EXA FROM Examen "
                                             "WHERE PK_EXA = ?"),
                              {currentExaminationKey()});
    if (exam.next()) {
        const QString date = exam.value(1).toDate().toString(m_data->dateFormat());
        const QString title = exam.value(0).toString();
        // Both values are given in one arg() call, which replaces the markers in a single pass. A
        // title that itself contains %2 is therefore not filled with the date.
        m_acqExam->setText(title.isEmpty() ? tr("Examen du %1").arg(date)
                                           : tr("%1 du %2").arg(title, date));
    } else {
        m_acqExam->setText(tr("Aucun examen"));
    }
    QSqlQuery measure = runQuery(db,
                                 QStringLiteral("SELECT HEURE, NOTE, FK_USE FROM Mesure "
                                                "WHERE PK_MES = ?"),
                                 {m_measureKey});
    if (measure.next()) {
        m_measureTime->setText(measure.value(0).toTime().toString(QStringLiteral("hh:mm:ss")));
        m_measureNote->setPlainText(measure.value(1).toString());
        m_measureUser->setText(m_data->userName(measure.value(2).toInt()));
    } else {
        m_measureTime->clear();
        m_measureNote->clear();
        m_measureUser->clear();
    }
}

// Connects the acquisition sequence to this window. It needs the measure set and the boxes of the
// acquisition page, so it runs after both exist, and its signals carry the results back to the
// pages.
void TfmEquorixMain::createProtocolRun()
{
    m_run = std::make_unique<ProtocolRun>(
        m_data, m_measures.get(),
        AcquisitionWidgets{m_drawingBoxes[0], m_weight, m_inclination, m_offset}, this);
    m_run->setAcquisitionPossible(m_options.equora.acqPossible);
    connect(m_run.get(), &ProtocolRun::busyChanged, this, &TfmEquorixMain::setAcquisitionBusy);
    connect(m_run.get(), &ProtocolRun::examinationChanged, this,
            &TfmEquorixMain::showExamination);
    connect(m_run.get(), &ProtocolRun::measureSetCleared, this,
            &TfmEquorixMain::measureSetChanged);
    // The pages learn of the new set before the tab changes, so the analysis page opens with the
    // measures just taken.
    connect(m_run.get(), &ProtocolRun::measuresLoaded, this, [this] {
        measureSetChanged();
        changePage(PageAnalyse);
    });
    // The weight was written to the database outside the patient model. The model must be read
    // again before the fields are filled from it, or the old weight would be shown.
    connect(m_run.get(), &ProtocolRun::patientWeightStored, this, [this] {
        m_data->patients()->select();
        refreshPatientDependents();
    });
}

// Locks the acquisition page during a run and restores it afterwards. The state before the run is
// not saved: it is worked out again from the edit flag and the permission to acquire.
void TfmEquorixMain::setAcquisitionBusy(bool busy)
{
    if (busy) {
        for (const char *name : {"B_Acqui", "B_Test", "B_Etal", "B_Mes_Load", "B_Mes_Modif",
                                 "B_Mes_Del", "gbAcquisition"}) {
            if (auto *widget = findChild<QWidget *>(QLatin1String(name)))
                widget->setEnabled(false);
        }
        return;
    }
    // The group is enabled by hand because setEditMode handles the buttons and the protocol box,
    // but not the group around them.
    if (auto *group = findChild<QWidget *>(QStringLiteral("gbAcquisition")))
        group->setEnabled(true);
    // Calling it with the present state changes no flag; it just sets the buttons again, including
    // the load, modify and delete buttons that were disabled above.
    setEditMode(editing(PageAcquisition), PageAcquisition);
}

void TfmEquorixMain::keyPressEvent(QKeyEvent *event)
{
    // Shift is masked out, so the key works with or without it. With Ctrl or Alt held the event
    // goes to the base class like other keys.
    if (currentPage() == PageAcquisition && event->key() == kWeightToggleKey &&
        (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        // isHidden() reports what was asked for this field, not whether it can be seen at the
        // moment, which makes it the right test for a toggle.
        const bool show = m_weight->isHidden();
        m_weightLabel->setVisible(show);
        m_weight->setVisible(show);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- Patient page ---------------------------------------------------------------------------

void TfmEquorixMain::fillUsers()
{
    m_user->clear();
    QSqlQuery users = runQuery(m_data->database(), QStringLiteral("SELECT PK_USE, NOM FROM Users "
                                                                  "ORDER BY NOM"));
    // The user's key is stored with the name as item data. The patient record holds the key, so
    // the user is selected with findData and written from currentData.
    while (users.next())
        m_user->addItem(users.value(1).toString(), users.value(0));
}

void TfmEquorixMain::fillProfessions()
{
    // Clearing an editable combo box also clears its text, so the text is saved first and put back
    // after the list is rebuilt.
    const QString typed = m_prof->currentText();
    m_prof->clear();
    QSqlQuery professions =
        runQuery(m_data->database(), QStringLiteral("SELECT Nom FROM Prof ORDER BY Nom"));
    while (professions.next())
        m_prof->addItem(professions.value(0).toString());
    m_prof->setEditText(typed);
}

// The list holds names without keys, so the name is looked up by key. An unknown or empty key
// gives an empty text.
void TfmEquorixMain::showProfession(const QVariant &professionKey)
{
    const QVariant name =
        scalar(m_data->database(), QStringLiteral("SELECT Nom FROM Prof WHERE PK_PRO = ?"),
               {professionKey.toInt()});
    m_prof->setEditText(name.toString());
}

// Lists the towns of a postcode. After a postcode was typed the first town is proposed, or an
// empty text when there is none; when a record is being filled the present text is kept.
void TfmEquorixMain::fillTowns(const QString &postcode, bool chooseFirst)
{
    const QString current = m_town->currentText();
    m_town->clear();
    m_town->addItems(m_data->townsForPostcode(postcode));
    m_town->setEditText(chooseFirst ? (m_town->count() > 0 ? m_town->itemText(0) : QString())
                                    : current);
}

void TfmEquorixMain::clearAgeLabels()
{
    m_patientAge->clear();
}

// Index -1 selects nothing, so no patient is shown with the sex or user of the previous one. The
// creation date and file number are emptied as well, because m_patientLines contains them.
void TfmEquorixMain::clearPatientFields()
{
    for (QLineEdit *edit : std::as_const(m_patientLines))
        edit->clear();
    m_sex->setCurrentIndex(-1);
    m_user->setCurrentIndex(-1);
    m_prof->setEditText(QString());
    m_town->clear();
    m_patientNote->clear();
}

// The loop covers the line edits by column name; the combo boxes and the note follow one by one.
// The row is an index in the patient model and must be valid.
void TfmEquorixMain::fillPatientFields(int row)
{
    practice::PatientModel *patients = m_data->patients();
    const QString format = m_data->dateFormat();
    for (auto it = m_patientLines.cbegin(); it != m_patientLines.cend(); ++it) {
        const QVariant value = patients->field(row, it.key());
        // Dates are formatted with the data module's format. writePatientFields parses the birth
        // date with the same format, so the two must stay matched.
        if (it.key() == QLatin1String("BIRTHDT") || it.key() == QLatin1String("DATE_PAT"))
            it.value()->setText(value.toDate().toString(format));
        else
            it.value()->setText(value.toString());
    }
    // A value that is not in the list gives -1 and leaves the box without a selection.
    m_sex->setCurrentIndex(
        m_sex->findText(patients->field(row, QStringLiteral("SEXE")).toString()));
    m_user->setCurrentIndex(
        m_user->findData(patients->field(row, QStringLiteral("FK_USE")).toInt()));
    showProfession(patients->field(row, QStringLiteral("FK_PRO")));
    // The postcode's towns fill the list first, and the stored town is set as text afterwards, so
    // a town that is not in the list is shown all the same.
    fillTowns(patients->field(row, QStringLiteral("CP")).toString(), false);
    m_town->setEditText(patients->field(row, QStringLiteral("VILLE")).toString());
    m_patientNote->setPlainText(patients->field(row, QStringLiteral("NOTE")).toString());
}

// Copies the fields into the model row without posting it. The profession is missing on purpose of
// the design: T_ProfExit sets FK_PRO when that field is left, because the text must first be
// matched with a key.
void TfmEquorixMain::writePatientFields(int row)
{
    practice::PatientModel *patients = m_data->patients();
    for (auto it = m_patientLines.cbegin(); it != m_patientLines.cend(); ++it) {
        const QString &field = it.key();
        // The key and the creation date are displayed in read-only fields and must not be written
        // back from their text.
        if (field == QLatin1String("PK_PAT") || field == QLatin1String("DATE_PAT"))
            continue;
        const QString text = it.value()->text().trimmed();
        if (field == QLatin1String("BIRTHDT")) {
            // A blank or impossible date is refused by the rules as a missing field.
            const std::optional<QDate> date = typedDate(text, m_data->dateFormat(), true);
            patients->setField(row, field, date && date->isValid() ? QVariant(*date) : QVariant());
        } else {
            patients->setField(row, field, text);
        }
    }
    patients->setField(row, QStringLiteral("SEXE"), m_sex->currentText());
    // Without a selection the user already in the row is kept rather than replaced by an empty
    // key.
    if (m_user->currentIndex() >= 0)
        patients->setField(row, QStringLiteral("FK_USE"), m_user->currentData());
    patients->setField(row, QStringLiteral("VILLE"), m_town->currentText().trimmed());
    patients->setField(row, QStringLiteral("NOTE"), m_patientNote->toPlainText());
}

// Asks before a patient received from the external software is changed or deleted. It agrees
// without a question when the coupling is off or the patient was entered here.
bool TfmEquorixMain::confirmExternalPatient(int row)
{
    if (!m_options.equora.link ||
        m_data->patients()->field(row, QStringLiteral("FLAG1")).toInt() != kExternalPatient)
        return true;
    return practice::TF_Confirm::ask(tr("Ce patient est issu d'un logiciel externe! Souhaitez-vous "
                                        "quand même modifier ce patient ?"),
                                     this) == kConfirmOk;
}

// Adds an unsaved row to the model and opens it for editing. The defaults are set twice, in the
// row and in the fields, since the fields are not filled from the row here.
void TfmEquorixMain::newPatient()
{
    // Kept for cancelPatient, which has to return to this patient after the unsaved row is gone.
    m_rememberedPatient = currentPatientKey();
    practice::PatientModel *patients = m_data->patients();
    m_editRow = patients->newPatient();
    patients->setField(m_editRow, QStringLiteral("DATE_PAT"), QDate::currentDate());
    patients->setField(m_editRow, QStringLiteral("FK_USE"), m_data->currentUser());
    m_newPatient = true;
    clearPatientFields();
    m_patientLines.value(QStringLiteral("DATE_PAT"))
        ->setText(QDate::currentDate().toString(m_data->dateFormat()));
    m_user->setCurrentIndex(m_user->findData(m_data->currentUser()));
    // Edit mode comes before setFocus, because a disabled field cannot take the keyboard focus.
    setEditMode(true, PagePatient);
    m_patientLines.value(QStringLiteral("NOM"))->setFocus();
}

void TfmEquorixMain::modifyPatient()
{
    const int row = patientRow();
    if (row < 0 || !confirmExternalPatient(row))
        return;
    m_editRow = row;
    m_newPatient = false;
    setEditMode(true, PagePatient);
    m_patientLines.value(QStringLiteral("NOM"))->setFocus();
}

// Writes the fields to the model, posts the row and shows it again. When the post is refused
// nothing else changes: m_editRow, m_newPatient and the edit mode remain, so the user can correct
// the entries and confirm again.
void TfmEquorixMain::validatePatient()
{
    practice::PatientModel *patients = m_data->patients();
    if (m_editRow < 0 || m_editRow >= patients->rowCount())
        return;
    writePatientFields(m_editRow);
    const QString nom = patients->field(m_editRow, QStringLiteral("NOM")).toString();
    const QString prenom = patients->field(m_editRow, QStringLiteral("PRENOM")).toString();
    const QDate birth = patients->field(m_editRow, QStringLiteral("BIRTHDT")).toDate();
    if (!patients->postAndReport(m_editRow, this))
        return; // the record stays in edit
    // Saved before the flag is reset, as it decides at the end whether an examination follows.
    const bool created = m_newPatient;
    m_editRow = -1;
    m_newPatient = false;
    // This must come before showPatient and changePage, which both refuse while the patient page
    // is in edit.
    setEditMode(false, PagePatient);
    // The key is looked up by name, first name and birth date, which works for a new patient as
    // well as for a changed one. The values were read before the post, so they do not depend on
    // where the row stands afterwards.
    const int key = scalar(m_data->database(),
                           QStringLiteral("SELECT PK_PAT FROM Patient WHERE NOM = ? AND "
                                          "PRENOM = ? AND BIRTHDT = ?"),
                           {nom, prenom, birth})
                        .toInt();
    showPatient(key);
    // A new patient goes straight on to a first examination, which opens in edit mode. A changed
    // patient stays on this page.
    if (created) {
        changePage(PageExamen);
        newExamination();
    }
}

void TfmEquorixMain::cancelPatient()
{
    // Drops the unsaved changes, including the row added by newPatient, so m_editRow is no longer
    // valid and is reset below.
    m_data->patients()->revertAll();
    const bool created = m_newPatient;
    m_editRow = -1;
    m_newPatient = false;
    setEditMode(false, PagePatient);
    // After an abandoned new patient the one remembered by newPatient comes back; after an
    // abandoned change the same patient is read again from the model.
    showPatient(created ? m_rememberedPatient : currentPatientKey());
    const int row = patientRow();
    // An empty key and 0 both stand for no profession, so text typed during the edit is removed in
    // either case.
    const QString profession =
        row >= 0 ? m_data->patients()->field(row, QStringLiteral("FK_PRO")).toString() : QString();
    if (profession.isEmpty() || profession == QLatin1String("0"))
        m_prof->setEditText(QString());
}

// Tells whether a record is in use by a loaded measure. A key of 0 means that this level is not
// asked about: deleting an examination passes (0, key, 0). Slots are numbered from 1, and empty
// ones have the id 0.
bool TfmEquorixMain::loadedBelongsTo(int patientKey, int examKey, int measureKey) const
{
    if (!m_measures)
        return false;
    for (int i = 1; i <= m_measures->count(); ++i) {
        const MeasureSlot &s = m_measures->slot(i);
        if (s.id == 0)
            continue;
        if ((patientKey && s.patientKey == patientKey) || (examKey && s.examKey == examKey) ||
            (measureKey && s.measureKey == measureKey))
            return true;
    }
    return false;
}

void TfmEquorixMain::deletePatient()
{
    const int key = currentPatientKey();
    const int row = patientRow();
    if (row < 0)
        return;
    const DisplaySuspended suspended(m_pages);
    // The checks that can refuse come before the question, so the user is not asked about a
    // deletion that would not take place.
    if (loadedBelongsTo(key, 0, 0)) {
        warn(inUseMessage(), this);
        return;
    }
    if (!confirmExternalPatient(row))
        return;
    if (practice::TF_Confirm::ask(tr("Voulez-vous supprimer ce patient, les examens et les "
                                     "mesures associés ?"),
                                  this) != kConfirmOk)
        return;
    QString error;
    if (!m_data->patients()->removePatient(row, &error)) {
        showError(error);
        return;
    }
    practice::PatientModel *patients = m_data->patients();
    // The patient that moved into the deleted row is shown next. When the last of five was
    // deleted, row 4 is past the end and the minimum with 3 picks the new last one. An empty table
    // gives 0.
    const int next =
        patients->rowCount() > 0
            ? patients->field(qMin(row, patients->rowCount() - 1), QStringLiteral("PK_PAT")).toInt()
            : 0;
    showPatient(next);
}

// Turns the typed profession into a key as soon as the field is left. A known name sets FK_PRO at
// once; an unknown one is added to the table after a confirmation. Outside a patient edit, or with
// an empty text, nothing is changed.
void TfmEquorixMain::T_ProfExit()
{
    if (!m_editing[PagePatient] || m_editRow < 0)
        return;
    const QString name = m_prof->currentText().trimmed();
    if (name.isEmpty())
        return;
    practice::PatientModel *patients = m_data->patients();
    const QSqlDatabase db = m_data->database();
    const QVariant key =
        scalar(db, QStringLiteral("SELECT PK_PRO FROM Prof WHERE Nom = ?"), {name});
    if (key.isValid()) {
        patients->setField(m_editRow, QStringLiteral("FK_PRO"), key.toInt());
        return;
    }
    if (practice::TF_Confirm::ask(tr("Ajout de la profession") + QStringLiteral(" : \"") + name +
                                      QLatin1Char('"'),
                                  this) == kConfirmOk) {
        // The transaction needs an object it can modify, while db above is const. A copied
        // QSqlDatabase refers to the same connection, so both see the same data.
        QSqlDatabase writable = m_data->database();
        int newKey = 0;
        QString error;
        const bool added = practice::runInTransaction(
            writable,
            [&](QString *why) {
                QSqlQuery insert(writable);
                insert.prepare(QStringLiteral("INSERT INTO Prof (Nom) VALUES (?)"));
                insert.bindValue(0, name);
                if (!practice::execOneRow(insert, why))
                    return false;
                // Read inside the transaction and straight after the insert, while the query still
                // holds the key of the new row.
                newKey = insert.lastInsertId().toInt();
                return true;
            },
            &error);
        if (!added) {
            showError(error);
            return;
        }
        patients->setField(m_editRow, QStringLiteral("FK_PRO"), newKey);
        // The list is rebuilt from the table so that the new name stands in its sorted place, and
        // the trimmed name is then set as text.
        fillProfessions();
        m_prof->setEditText(name);
        return;
    }
    // When the addition is declined FK_PRO keeps its value, and the text is removed if the record
    // has no profession.
    const QString current = patients->field(m_editRow, QStringLiteral("FK_PRO")).toString();
    if (current.isEmpty() || current == QLatin1String("0"))
        m_prof->setEditText(QString());
}

void TfmEquorixMain::T_CPExit()
{
    if (!m_editing[PagePatient])
        return;
    // Passing true replaces the town with the first one of the new postcode, since the old town no
    // longer goes with it.
    fillTowns(m_patientLines.value(QStringLiteral("CP"))->text().trimmed(), true);
}

void TfmEquorixMain::T_VilleExit()
{
    if (!m_editing[PagePatient])
        return;
    m_data->rememberTown(m_patientLines.value(QStringLiteral("CP"))->text().trimmed(),
                         m_town->currentText().trimmed());
}

void TfmEquorixMain::T_BirthDTExit()
{
    // Both tests are needed: the optional may be empty, and a date inside it may still be invalid.
    // The age is shown only for a real date and otherwise removed.
    const std::optional<QDate> birth = typedDate(
        m_patientLines.value(QStringLiteral("BIRTHDT"))->text(), m_data->dateFormat(), true);
    if (birth && birth->isValid()) {
        m_patientAge->setText(
            tr("%1 ans").arg(practice::ageInFullYears(*birth, QDate::currentDate())));
    } else {
        m_patientAge->clear();
    }
}

// ---- Examination page -----------------------------------------------------------------------

void TfmEquorixMain::newExamination()
{
    // The key alone is not enough: the patient must also be in the list, since the other pages
    // read the name from that row.
    if (currentPatientKey() == 0 || patientRow() < 0)
        return;
    // The form decides first. If it cannot start the examination the page stays out of edit mode,
    // so the two states cannot drift apart.
    if (!m_examForm->newExamination(currentPatientKey()))
        return;
    m_newExamination = true;
    setEditMode(true, PageExamen);
}

void TfmEquorixMain::modifyExamination()
{
    // The test for 0 comes first, so the form is not asked to modify an examination that does not
    // exist.
    if (currentExaminationKey() == 0 || !m_examForm->modifyExamination(currentExaminationKey()))
        return;
    m_newExamination = false;
    setEditMode(true, PageExamen);
}

void TfmEquorixMain::validateExamination()
{
    // validated() follows a successful validation.
    m_examForm->validate();
}

// Runs on the form's signal after the examination is stored. Edit mode is ended first because
// showExamination refuses during an edit.
void TfmEquorixMain::examinationValidated(int examKey, bool created)
{
    m_newExamination = false;
    setEditMode(false, PageExamen);
    m_data->setCurrentPatient(currentPatientKey());
    showExamination(examKey);
    refreshPatientDependents();
    // Only a new examination leads on to the acquisition page, and only when the plate can be
    // used.
    if (!created || !m_acquisitionsAllowed)
        return;
    // A new examination goes on to its measures.
    loadMeasures({});
    // The page changes after the load because entering the acquisition page runs
    // preselectProtocol, which looks at the active slot of the measure set.
    changePage(PageAcquisition);
}

void TfmEquorixMain::cancelExamination()
{
    // The form is cancelled first, because refreshPatientDependents skips a form that is still in
    // edit and would leave the abandoned entries on the page.
    m_examForm->cancel();
    m_newExamination = false;
    setEditMode(false, PageExamen);
    const int patient = currentPatientKey();
    m_data->setCurrentPatient(patient);
    refreshPatientDependents();
}

void TfmEquorixMain::deleteExamination()
{
    const int key = currentExaminationKey();
    if (key == 0)
        return;
    const DisplaySuspended suspended(m_pages);
    const QSqlDatabase db = m_data->database();
    // Counts the measures of other types, which block the deletion. NULL is tested on its own,
    // because in SQL the comparison NULL <> 'W' is not true and such rows would be missed.
    const int foreign = scalar(db,
                               QStringLiteral("SELECT COUNT(*) FROM Mesure WHERE FK_EXA = ? AND "
                                              "(TYPE IS NULL OR TYPE <> 'W')"),
                               {key})
                            .toInt();
    if (foreign > 0) {
        warn(notEquoraMessage(), this);
        return;
    }
    if (loadedBelongsTo(0, key, 0)) {
        warn(inUseMessage(), this);
        return;
    }
    if (practice::TF_Confirm::ask(tr("Voulez-vous supprimer cet examen et les mesures "
                                     "associées ?"),
                                  this) != kConfirmOk)
        return;
    QString error;
    // On failure the message is shown and the current rows stay as they were.
    if (!m_data->deleteExamination(key, &error)) {
        showError(error);
        return;
    }
    m_data->setCurrentPatient(currentPatientKey());
    refreshPatientDependents();
}

// ---- Acquisition page -----------------------------------------------------------------------

void TfmEquorixMain::fillProtocols()
{
    // Clearing and filling the box would call cbTypeAcqChange, with a database query, at
    // intermediate steps. The signals are blocked and the function is called once by hand at the
    // end.
    const QSignalBlocker block(m_protocolBox);
    m_protocolBox->clear();
    QSqlQuery codes =
        runQuery(m_data->database(), QStringLiteral("SELECT Code FROM Type ORDER BY PK_TYPE"));
    while (codes.next())
        m_protocolBox->addItem(codes.value(0).toString());
    m_protocolBox->setCurrentIndex(m_protocolBox->count() > 0 ? 0 : -1);
    cbTypeAcqChange();
}

// Loads the chosen protocol into m_protocol, from which the acquisition and the live view take the
// code. The record is reset first, so a code that is not found leaves no values of the previous
// protocol behind.
void TfmEquorixMain::cbTypeAcqChange()
{
    m_protocol = ProtocolRow{};
    // The comparison ignores case, and of several codes that differ only in case the one with the
    // lowest key is used.
    QSqlQuery row = runQuery(
        m_data->database(),
        QStringLiteral("SELECT PK_TYPE, Code, Duree, Freq, Nb_Mesures, MES_1, MES_2, MES_3, "
                       "MES_4, FK_NORM_1, FK_NORM_2, FK_NORM_3, FK_NORM_4 FROM Type WHERE "
                       "UPPER(Code) = UPPER(?) ORDER BY PK_TYPE LIMIT 1"),
        {m_protocolBox->currentText()});
    if (row.next()) {
        m_protocol.key = row.value(0).toInt();
        m_protocol.code = row.value(1).toString();
        m_protocol.durationText = row.value(2).toString();
        m_protocol.frequencyHz = row.value(3).toInt();
        m_protocol.measureCount = row.value(4).toInt();
        for (int k = 0; k < ProtocolRow::kMaxMeasures; ++k) {
            // The situations start at column 5 and the norm keys at column 9: k = 2 reads MES_3
            // from column 7 and FK_NORM_3 from column 11. Changing the SELECT list means changing
            // these offsets.
            m_protocol.situations[static_cast<size_t>(k)] = row.value(5 + k).toString();
            m_protocol.normKeys[static_cast<size_t>(k)] = row.value(9 + k).toInt();
        }
    }
    m_protocolDuration->setText(m_protocol.durationText);
    // A key of 0 marks a protocol that was not found; its frequency is shown as blank rather than
    // as 0.
    m_protocolFrequency->setText(m_protocol.key ? QString::number(m_protocol.frequencyHz)
                                                : QString());
}

void TfmEquorixMain::modifyMeasure()
{
    if (m_measureKey == 0)
        return;
    setEditMode(true, PageAcquisition);
    m_measureNote->setFocus();
}

// Stores the note, which is the one editable value of a measure. If the update fails the page
// stays in edit with the typed text, so nothing is lost and the user can try again.
void TfmEquorixMain::validateMeasure()
{
    QSqlDatabase db = m_data->database();
    const QString note = m_measureNote->toPlainText();
    const int key = m_measureKey;
    QString error;
    const bool posted = practice::runInTransaction(
        db,
        [&](QString *why) {
            QSqlQuery update(db);
            update.prepare(QStringLiteral("UPDATE Mesure SET NOTE = ? WHERE PK_MES = ?"));
            update.bindValue(0, note);
            update.bindValue(1, key);
            // The function's result decides about the transaction, and the reason of a failure
            // comes back through why into error.
            return practice::execOneRow(update, why);
        },
        &error);
    if (!posted) {
        showError(error);
        return;
    }
    m_measures->setMeasureNote(1, note);
    setEditMode(false, PageAcquisition);
    refreshAcquisitionPage();
}

void TfmEquorixMain::cancelMeasure()
{
    setEditMode(false, PageAcquisition);
    // The stored note is read again, and this is what discards the typed text.
    refreshAcquisitionPage();
}

void TfmEquorixMain::deleteMeasure()
{
    const int key = m_measureKey;
    if (key == 0)
        return;
    const DisplaySuspended suspended(m_pages);
    const QVariant type = scalar(m_data->database(),
                                 QStringLiteral("SELECT TYPE FROM Mesure WHERE PK_MES = ?"), {key});
    // Measures of another type belong to another program and are refused before anything is asked.
    if (type.toString() != QLatin1String(kEquoraMeasureType)) {
        warn(notEquoraMessage(), this);
        return;
    }
    if (loadedBelongsTo(0, 0, key)) {
        warn(inUseMessage(), this);
        return;
    }
    if (practice::TF_Confirm::ask(tr("Voulez-vous supprimer cette mesure ?"), this) != kConfirmOk)
        return;
    QString error;
    if (!m_data->deleteMeasure(key, &error)) {
        showError(error);
        return;
    }
    // The current measure no longer exists; showing the examination again selects its first
    // remaining measure, or none.
    showExamination(currentExaminationKey());
}

// Loads the given measures and informs the pages. The animation is stopped first, because its
// steps would otherwise draw from a set that is being replaced. Messages from the load are shown
// one by one, and the pages are informed even when there were some. Returns the value that load()
// gives.
int TfmEquorixMain::loadMeasures(const QList<int> &measureKeys)
{
    if (m_analysisPage)
        m_analysisPage->stopAnimation();
    const int loaded = m_measures->load(measureKeys);
    for (const QString &message : m_measures->messages())
        practice::messages::error(message, this);
    measureSetChanged();
    return loaded;
}

// ---- Toolbar commands -----------------------------------------------------------------------

void TfmEquorixMain::B_NewClick()
{
    // The toolbars share this handler, so the current tab decides what is created. Pages without
    // such a command fall to the default.
    switch (currentPage()) {
    case PagePatient:
        newPatient();
        break;
    case PageExamen:
        newExamination();
        break;
    default:
        break;
    }
}

// Runs the search dialog and then carries its outcome to the pages: the current patient and
// examination, the page to show, and the measures to load. A cancelled dialog changes none of
// these here.
void TfmEquorixMain::B_LoadClick()
{
    if (m_analysisPage)
        m_analysisPage->stopAnimation();
    const int page = currentPage();
    // The analysis drawing is hidden while the dialog is open.
    QWidget *analysis = m_drawingBoxes[1];
    // Visibility is noted before the dialog opens, so that a box that was hidden already is not
    // shown at the end.
    const bool hideAnalysis = page == PageAnalyse && analysis && analysis->isVisible();
    if (hideAnalysis)
        analysis->hide();
    // Two callbacks connect the dialog to this window: one tells how many measures are loaded, the
    // other deletes a record with the same checks as the pages.
    std::unique_ptr<practice::TfmLoad> dialog(LoadExaminations::createDialog(
        m_data, [this] { return m_measures->count(); },
        [this](practice::DeleteTarget target, int key) { return deleteFromSearch(target, key); },
        this));
    const int result = practice::TfmLoad::run(*dialog);
    // The keys are copied now, since the detail part that holds them is destroyed with the dialog
    // just below.
    const QList<int> chosen =
        result == practice::kLoadCancel
            ? QList<int>{}
            : static_cast<LoadExaminations *>(dialog->detail())->chosenMeasureKeys();
    // The dialog's preview was the library's drawing window; it goes with the dialog.
    dialog.reset();
    if (hideAnalysis)
        analysis->show();
    if (result == practice::kLoadCancel)
        return;
    // The patient (and examination) chosen in the dialog become the pages' current rows.
    const int patientKey = m_data->currentPatient();
    const int examKey = m_data->currentExamination();
    showPatient(patientKey);
    if (result != kLoadPatientPage && examKey > 0)
        showExamination(examKey);
    // A search started from the comparison page stays there, so measures can be added to the
    // comparison without leaving it.
    if (page != PageComparaison) {
        if (result == kLoadPatientPage)
            changePage(PagePatient);
        else if (result == kLoadExamPage)
            changePage(PageExamen);
        else if (result == kLoadMeasures)
            changePage(PageAnalyse);
    }
    // A new load ends the analysis window of the graph page.
    m_graphForm->applyWindow(true);
    // Their keys follow the loaded measures in the set.
    if (!chosen.isEmpty())
        loadMeasures(chosen);
}

// Deletes a record for the search dialog by making it current and running the page's own delete
// command. That way the checks, questions and messages are the same. Returns true when the record
// is gone.
bool TfmEquorixMain::deleteFromSearch(practice::DeleteTarget target, int key)
{
    const QSqlDatabase db = m_data->database();
    const auto exists = [&db](const QString &sql, int k) {
        return scalar(db, sql, {k}).toInt() > 0;
    };
    switch (target) {
    case practice::DeleteTarget::Patient: {
        // The patient may have been added since the model was read, so the table is read again
        // before the key is given up.
        if (m_data->patients()->rowOfKey(key) < 0)
            m_data->patients()->select();
        showPatient(key);
        // showPatient refuses during an edit. Without this test the delete command would act on
        // whichever patient was still current.
        if (currentPatientKey() != key)
            return false;
        deletePatient();
        // The delete commands return nothing and may stop at a question or an error, so the table
        // itself is asked whether the record still exists.
        return !exists(QStringLiteral("SELECT COUNT(*) FROM Patient WHERE PK_PAT = ?"), key);
    }
    case practice::DeleteTarget::Examination: {
        // The owner is made current first, so that the patient page and the examination agree
        // while the questions are shown.
        showPatient(scalar(db, QStringLiteral("SELECT FK_PAT FROM Examen WHERE PK_EXA = ?"), {key})
                        .toInt());
        showExamination(key);
        if (currentExaminationKey() != key)
            return false;
        deleteExamination();
        return !exists(QStringLiteral("SELECT COUNT(*) FROM Examen WHERE PK_EXA = ?"), key);
    }
    case practice::DeleteTarget::Measure: {
        const int examKey =
            scalar(db, QStringLiteral("SELECT FK_EXA FROM Mesure WHERE PK_MES = ?"), {key}).toInt();
        showPatient(
            scalar(db, QStringLiteral("SELECT FK_PAT FROM Examen WHERE PK_EXA = ?"), {examKey})
                .toInt());
        // From patient to examination to measure: each step resets the level below it, so the
        // order cannot be changed.
        showExamination(examKey);
        showMeasure(key);
        if (currentMeasureKey() != key)
            return false;
        deleteMeasure();
        return !exists(QStringLiteral("SELECT COUNT(*) FROM Mesure WHERE PK_MES = ?"), key);
    }
    case practice::DeleteTarget::GameRecord:
        break;
    }
    return false;
}

void TfmEquorixMain::B_ModifClick()
{
    // Pages without an edit mode of their own fall to the default and ignore the command.
    switch (currentPage()) {
    case PagePatient:
        modifyPatient();
        break;
    case PageExamen:
        modifyExamination();
        break;
    case PageAcquisition:
        modifyMeasure();
        break;
    default:
        break;
    }
}

void TfmEquorixMain::B_ValidClick()
{
    switch (currentPage()) {
    case PagePatient:
        validatePatient();
        break;
    case PageExamen:
        validateExamination();
        break;
    case PageAcquisition:
        validateMeasure();
        break;
    default:
        break;
    }
}

void TfmEquorixMain::B_CancelClick()
{
    switch (currentPage()) {
    case PagePatient:
        cancelPatient();
        break;
    case PageExamen:
        cancelExamination();
        break;
    case PageAcquisition:
        cancelMeasure();
        break;
    default:
        break;
    }
}

void TfmEquorixMain::B_DeleteClick(int tag)
{
    // Uses the tag given by the button's connection, not the current tab as the other commands do.
    switch (tag) {
    case PagePatient:
        deletePatient();
        break;
    case PageExamen:
        deleteExamination();
        break;
    case PageAcquisition:
        deleteMeasure();
        break;
    default:
        break;
    }
}

void TfmEquorixMain::B_PrintClick()
{
    // Printing comes with the reports.
}

void TfmEquorixMain::B_Exa_PrintClick()
{
    // Printing comes with the reports.
}

void TfmEquorixMain::B_NotesClick()
{
    const int patient = currentPatientKey();
    // Without an earlier examination there is nothing to list, so the window is not opened.
    if (patient == 0 ||
        scalar(m_data->database(), QStringLiteral("SELECT COUNT(*) FROM Examen WHERE FK_PAT = ?"),
               {patient})
                .toInt() == 0)
        return;
    auto *notes = new TfmNotes(m_data, patient, this);
    // The dialog deletes itself when it is closed, so it has to be created with new, and the
    // pointer must not be used after exec().
    notes->setAttribute(Qt::WA_DeleteOnClose);
    notes->exec();
}

void TfmEquorixMain::B_AcquiClick()
{
    if (!m_run)
        return;
    // The code comes from the protocol read from the table, not from the text of the box, and is
    // empty when no protocol was found.
    m_run->run(m_protocol.code);
    // The run may have stored new records, so the pages are filled again from the current keys.
    refreshPatientDependents();
    updateTitle();
}

void TfmEquorixMain::B_TestClick()
{
    if (m_run)
        m_run->liveView(m_protocol.code);
}

void TfmEquorixMain::B_EtalClick()
{
    if (m_run)
        m_run->calibrate();
}

void TfmEquorixMain::btSave2FileClick()
{
    // The image export for the external software comes later.
}

void TfmEquorixMain::B_Graph_PProClick()
{
    // The export to ZedizevUze comes later.
}

void TfmEquorixMain::showError(const QString &text)
{
    practice::messages::error(text, this);
}

// ---- Menu -----------------------------------------------------------------------------------

void TfmEquorixMain::mnuBilanClick()
{
    TfmBilan dialog(m_data, this);
    // Changes are passed on while the dialog is still open, and just the parameters that changed
    // are filled again in the examination form.
    connect(&dialog, &TfmBilan::parametersChanged, this, [this](const QSet<int> &parameters) {
        for (const int parameter : parameters)
            m_examForm->fillParameter(parameter);
    });
    dialog.exec();
}

void TfmEquorixMain::mnuNormesClick()
{
    TfmDefNormes dialog(m_data, this);
    dialog.exec();
}

void TfmEquorixMain::mnuTypesClick()
{
    TfmGestionTypes dialog(m_data, this);
    dialog.exec();
    // Protocols may have been added, renamed or removed. Rebuilding the list selects the first one
    // and loads its details into m_protocol.
    fillProtocols();
}

void TfmEquorixMain::mnuPathClick()
{
    TfmPath dialog(m_data, this);
    dialog.exec();
    // The lists are filled again before the examination is shown, so that its values are selected
    // from the new entries. A form in edit gets the new lists but keeps its entries.
    m_examForm->fillReferenceLists();
    if (!m_examForm->editing())
        m_examForm->showExamination(currentExaminationKey());
}

void TfmEquorixMain::mnuPresClick()
{
    TfmPres dialog(m_data, this);
    dialog.exec();
    m_examForm->fillReferenceLists();
    if (!m_examForm->editing())
        m_examForm->showExamination(currentExaminationKey());
}

void TfmEquorixMain::mnuProfClick()
{
    practice::TfmProf dialog(m_data, this);
    dialog.exec();
    fillProfessions();
    // The profession of the current patient may have been renamed or removed, so its name is read
    // again by key after the list is rebuilt.
    const int row = patientRow();
    if (row >= 0)
        showProfession(m_data->patients()->field(row, QStringLiteral("FK_PRO")));
}

void TfmEquorixMain::mnuQuitClick()
{
    close();
}

void TfmEquorixMain::mnuCabinetClick()
{
    practice::TfmCab dialog(m_data, this);
    dialog.exec();
}

void TfmEquorixMain::mnuDroitsClick()
{
    practice::TfmLogin login(m_data, true, this);
    // The access rights open only after a login has been accepted in this dialog; a refusal ends
    // the command.
    if (!login.showModal())
        return;
    practice::TfmUser users(m_data, this);
    users.exec();
    // Rebuilding the list loses the selected user, so the patient's fields are filled again to
    // select it. During a patient edit this is left out, as it would overwrite the entries.
    fillUsers();
    const int row = patientRow();
    if (row >= 0 && !m_editing[PagePatient])
        fillPatientFields(row);
}

void TfmEquorixMain::mnuProposClick()
{
    // The start-up window class also serves as the "about" box, in a second instance that this
    // window owns; loading mode is switched off for it.
    TfmSplash *about = splash();
    about->setLoading(false);
    about->exec();
}

// ---- Closing --------------------------------------------------------------------------------

void TfmEquorixMain::closeEvent(QCloseEvent *event)
{
    if (m_analysisPage)
        m_analysisPage->stopAnimation();
    // Tested before the library is touched, so a refused close leaves the library running for the
    // window that stays open.
    if (anyEditing()) {
        warn(editingMessage(), this);
        event->ignore();
        return;
    }
    if (m_libraryOpen) {
        // The library refuses while an acquisition runs: the window stays.
        if (VTExit() == kLibraryBusy) {
            event->ignore();
            return;
        }
        // Cleared so that neither the destructor nor another close event calls VTExit a second
        // time.
        m_libraryOpen = false;
        // The user is set before the settings are saved, so the saved file contains it. Both calls
        // wait until the library has agreed to end, since a refused close must not store anything.
        VTSetLastUser(m_data->currentUser());
        VTSaveIni();
    }
    m_closing = true;
    event->accept();
}

} // namespace clinical
