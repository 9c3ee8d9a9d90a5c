/*
 * Takes the program from its instance check to the event loop, and does the closing work when the
 * main window closes. run() calls checkInstances(), showSplash(), openDatabase(), login() and
 * createMainWindow() in that order, since later steps use the settings, data module and start-up
 * window left in members by earlier ones; a step that fails ends the run with an exit code. The
 * main window's closed signal leads to finish(), which puts back the live display value, makes a
 * backup when one is due and updates the run counter.
 */
#include "LudoraStart.h"

#include "BallGames.h"
#include "TfmLudorixMain.h"

#include "LibraryCalls.h"
#include "LoginDialog.h"
#include "MessageBoxes.h"
#include "Program.h"
#include "TF_Data.h"
#include "TtfCnil.h"

#include "ServerAddress.h"

#include <AppFolder.h>
#include <IniFile.h>

#include <veltra.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTranslator>
#include <QVBoxLayout>

namespace training {

namespace {

// The four steps add up to kProgressMax: 10 + 30 + 10 + 50 = 100. Changing one means adjusting
// another if the bar is still to end exactly full.
constexpr int kProgressGuard = 10;
constexpr int kProgressDatabase = 30;
constexpr int kProgressLogin = 10;
constexpr int kProgressWindow = 50;
constexpr int kProgressMax = 100;
constexpr int kLanguageFrench = 12;
constexpr int kVersionBytes = 32;

const char kVeltraIni[] = "VELTRA.INI";
const char kLiveDisplaySection[] = "PlatePosturo";
const char kLiveDisplayKey[] = "VisuRealTime";

bool writeLiveDisplay(const QString &ini, const QString &value)
{
    return practice::writeIniValue(ini, QLatin1String(kLiveDisplaySection),
                                   QLatin1String(kLiveDisplayKey), value);
}
const char kLiveDisplayMissing[] = "-1";
const char kLiveDisplayOn[] = "1";

bool readBool(const vt::platform::IniFile &ini, const char *section, const char *key,
              bool defaultValue)
{
    // The words "true" and "false" are recognised here in either case; other text, or a missing
    // key, goes to boolValue() with the caller's default.
    const QString v = ini.value(QLatin1String(section), QLatin1String(key));
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return ini.boolValue(QLatin1String(section), QLatin1String(key), defaultValue);
}

QString libraryVersion()
{
    // The buffer starts as zeros, so the text is empty if the call writes nothing into it.
    char buf[kVersionBytes] = {};
    VTGetVersion(buf, kVersionBytes);
    return QString::fromUtf8(buf);
}

// SQLite databases of the data folder are backed up by SQLite itself.
bool isDatabase(const QFileInfo &file)
{
    return file.suffix().compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
}

bool backupDatabase(const QString &source, const QString &target)
{
    const QString connection = QStringLiteral("ludora-backup");
    bool ok = false;
    {
        // db and vacuum live in this inner block so that they are destroyed before
        // removeDatabase() below; Qt requires that no database or query object still uses a
        // connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(source);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            // VACUUM INTO refuses an existing file: the copy goes beside it, then replaces it.
            const QString partial = target + QStringLiteral(".part");
            // A partial copy left by an interrupted run would make VACUUM INTO fail.
            QFile::remove(partial);
            QSqlQuery vacuum(db);
            vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
            vacuum.addBindValue(partial);
            ok = vacuum.exec();
            if (ok) {
                // QFile::rename() does not overwrite, so the old copy has to go first. It is
                // removed only once the new one is complete: a failed VACUUM leaves the previous
                // backup untouched.
                QFile::remove(target);
                ok = QFile::rename(partial, target);
            } else {
                qWarning("Ludora backup of %s: %s", qPrintable(source),
                         qPrintable(vacuum.lastError().text()));
                QFile::remove(partial);
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

// ---- Start-up window ------------------------------------------------------------------------

TfmSplash::TfmSplash(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmAPropos"));
    setWindowTitle(tr("A propos"));
    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(QStringLiteral("Ludora"), this);
    name->setObjectName(QStringLiteral("lbProgramme"));
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    layout->addWidget(name);
    layout->addWidget(new QLabel(tr("Rééducation de l'équilibre"), this));
    auto *version = new QLabel(QStringLiteral("V 2.0"), this);
    version->setObjectName(QStringLiteral("lbVersion"));
    layout->addWidget(version);
    auto *library = new QLabel(QStringLiteral("Veltra V") + libraryVersion(), this);
    library->setObjectName(QStringLiteral("lbVeltra"));
    layout->addWidget(library);
    m_loadingLabel = new QLabel(tr("Chargement en cours ... Patientez S.V.P."), this);
    layout->addWidget(m_loadingLabel);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pbChargement"));
    m_bar->setRange(0, kProgressMax);
    layout->addWidget(m_bar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("btOk"));
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog begins in its plain form, with the Ok button and no progress bar; showSplash()
    // switches it to loading before showing it.
    setLoading(false);
}

// The bar with its text and the Ok button exclude each other, so the dialog has no Ok button while
// loading. Entering the loading state also restarts the bar at 0.
void TfmSplash::setLoading(bool loading)
{
    m_loadingLabel->setVisible(loading);
    m_bar->setVisible(loading);
    m_ok->setVisible(!loading);
    if (loading)
        m_bar->setValue(0);
}

void TfmSplash::advance(int percent)
{
    // percent is a step added to the current value, not a position, and the sum is capped: 90 plus
    // 50 gives 100.
    m_bar->setValue(qMin(kProgressMax, m_bar->value() + percent));
    // The start runs before the event loop, so the window repaints only if events are processed
    // here. User input is left out so that a click or key cannot act in the middle of a start
    // step.
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- Live display and backup ----------------------------------------------------------------

std::optional<QString> LiveDisplaySetting::switchOn(const QString &appFolder, bool equoraRunning)
{
    const QString ini = vt::platform::findFileNoCase(appFolder, QLatin1String(kVeltraIni));
    // An empty result means that nothing was changed, and restore() then leaves the file alone.
    if (equoraRunning || ini.isEmpty() || !QFileInfo::exists(ini))
        return std::nullopt;
    // The old value is read before it is overwritten. With "0" in the file, the file gets "1" and
    // "0" is returned for restore() to write back later.
    const QString remembered =
        practice::readIniValue(ini, QLatin1String(kLiveDisplaySection),
                               QLatin1String(kLiveDisplayKey), QLatin1String(kLiveDisplayMissing));
    writeLiveDisplay(ini, QLatin1String(kLiveDisplayOn));
    return remembered;
}

void LiveDisplaySetting::restore(const QString &appFolder, const std::optional<QString> &remembered)
{
    if (!remembered)
        return;
    const QString ini = vt::platform::findFileNoCase(appFolder, QLatin1String(kVeltraIni));
    if (ini.isEmpty() || !QFileInfo::exists(ini))
        return;
    writeLiveDisplay(ini, *remembered);
}

QString backupFolder(const QString &appFolder)
{
    const vt::platform::IniFile ini(appFolder, QStringLiteral("Equorix.INI"));
    // A SaveDir made up of blanks counts as not set and leads to the default folder below.
    const QString configured = ini.value(QStringLiteral("Options"), QStringLiteral("SaveDir"));
    if (!configured.trimmed().isEmpty())
        return configured.trimmed();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/equoraNv/data.sav");
}

bool backupDataFolder(const QString &dataFolder, const QString &target)
{
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    // Only the files directly in the folder are listed; subfolders are not copied.
    const QFileInfoList files = QDir(dataFolder).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        // The journal files belong to their database, whose copy holds their content.
        if (name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")))
            continue;
        const QString copy = target + QLatin1Char('/') + name;
        if (isDatabase(file)) {
            // The call stands to the left of && so that it runs even when ok is already false. If
            // the second of three files fails, the third is still copied and the result is false.
            ok = backupDatabase(file.absoluteFilePath(), copy) && ok;
        } else {
            // QFile::copy() refuses an existing target, so the copy from the previous backup is
            // removed first.
            QFile::remove(copy);
            ok = QFile::copy(file.absoluteFilePath(), copy) && ok;
        }
    }
    return ok;
}

bool backupAtClose(const QString &appFolder, const QString &dataFolder,
                   const QString &backupFolder)
{
    // A server address is not a folder whose files can be listed, so in that case the DATA folder
    // under the application folder is copied instead. The backupFolder parameter hides the
    // function of the same name here.
    if (!vt::storage::isServerAddress(dataFolder))
        return backupDataFolder(dataFolder, backupFolder);
    qInfo("Ludora backup: the tables are on a server, which is backed up by its administrator;"
          " the workstation's own data files are copied");
    return backupDataFolder(vt::platform::findFileNoCase(appFolder, QStringLiteral("DATA")),
                            backupFolder);
}

// ---- Start ----------------------------------------------------------------------------------

LudoraStart::LudoraStart(const QString &runtimeFolder)
    : m_runtimeFolder(runtimeFolder)
    , m_appFolder(vt::platform::applicationFolder())
{
    practice::setProgram(practice::Program::Ludora);
    QCoreApplication::setApplicationName(QStringLiteral("Ludora"));
}

LudoraStart::~LudoraStart()
{
    // The window was given a raw pointer to the data module, so it must be destroyed first. The
    // translator is taken out of the application before its owner frees it.
    m_window.reset();
    m_data.reset();
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

LudoraStart::Instances LudoraStart::checkInstances()
{
    using practice::InstanceGuard;
    // The guard is a member so that it lives beyond this check, as long as the LudoraStart object;
    // createMainWindow() also connects to its signal.
    m_guard =
        std::make_unique<InstanceGuard>(QLatin1String(practice::kLudoraServer), m_runtimeFolder);
    if (!m_guard->acquire())
        return Instances::SecondStart;
    for (const char *other : {practice::kPedoraServer, practice::kMoltaServer}) {
        if (InstanceGuard::isRunning(QLatin1String(other), m_runtimeFolder)) {
            practice::messages::error(QCoreApplication::translate(
                "training::LudoraStart", "Veuillez fermer les autres applications Kelvane !"));
            return Instances::OtherProgram;
        }
    }
    // Unlike the programs above, this one does not stop the start. The flag is kept because it
    // prevents the live display change and is passed on to the main window.
    m_equoraRunning =
        InstanceGuard::isRunning(QLatin1String(practice::kEquoraServer), m_runtimeFolder);
    if (m_equoraRunning) {
        practice::messages::show(
            practice::MessageKind::Warning, QString(),
            QCoreApplication::translate("training::LudoraStart",
                                        "Attention ! Equora est ouvert : vous ne pourrez pas "
                                        "lancer les exercices dans Ludora."));
    }
    return Instances::Alone;
}

void LudoraStart::showSplash()
{
    const int language = practice::readPracticeSettings(m_appFolder).language;
    // Any language other than French gets the English texts. The translator must be installed
    // before TfmSplash is built, since its constructor calls tr(). If loading fails, the French
    // source texts stay.
    if (language != kLanguageFrench) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral(":/i18n/equorix_en"))) {
            // installTranslator() does not take ownership, so m_translator keeps the object alive.
            QCoreApplication::installTranslator(translator.get());
            m_translator = std::move(translator);
        }
    }
    m_splash = std::make_unique<TfmSplash>();
    m_splash->setLoading(true);
    m_splash->show();
    advance(kProgressGuard);
}

void LudoraStart::advance(int percent)
{
    if (m_splash)
        m_splash->advance(percent);
}

bool LudoraStart::openDatabase()
{
    practice::StartResult started =
        practice::startDatabase(m_appFolder, practice::libraryDatabaseCheck());
    // The settings are stored before the check on data, so m_settings is filled even when the
    // database could not be opened.
    m_settings = started.settings;
    if (!started.data)
        return false;
    m_data = std::move(started.data);
    m_data->setLanguage(m_settings.language);
    advance(kProgressDatabase);
    return true;
}

bool LudoraStart::login()
{
    practice::TfmLogin dialog(m_data.get(), false);
    dialog.setLastUserKey(practice::libraryLastUser());
    if (!dialog.showModal())
        return false;
    // The last user is read again after the dialog. That key is used if the data module has a name
    // for it; otherwise the key reported by the dialog is.
    const int last = practice::libraryLastUser();
    m_data->setCurrentUser(!m_data->userName(last).isEmpty() ? last : dialog.loggedUserKey());
    advance(kProgressLogin);
    return true;
}

TfmLudorixMain *LudoraStart::createMainWindow()
{
    // The earlier value goes into m_liveDisplay, from which finish() restores it at close, or the
    // failure branch below does when the window cannot be created.
    m_liveDisplay = LiveDisplaySetting::switchOn(m_appFolder, m_equoraRunning);
    TfmLudorixMain::Options options;
    options.appFolder = m_appFolder;
    options.practice = m_settings;
    options.equoraRunning = m_equoraRunning;
    const vt::platform::IniFile ini(m_appFolder, QStringLiteral("Equorix.INI"));
    // The defaults in Options serve as fallbacks, so a key missing from the INI file leaves the
    // option at its default.
    options.idleLockOn = readBool(ini, "Options", "DelaiActif", options.idleLockOn);
    options.idleLockMinutes =
        ini.intValue(QStringLiteral("Options"), QStringLiteral("Verrou"), options.idleLockMinutes);
    options.acqPossible = readBool(ini, "Options", "AcqPossible", options.acqPossible);
    m_window = std::make_unique<TfmLudorixMain>(m_data.get(), options);
    if (!m_window->formCreate()) {
        m_window.reset();
        // A window that was not created will not emit closed, so finish() does not run and the
        // live display value has to be put back here.
        LiveDisplaySetting::restore(m_appFolder, m_liveDisplay);
        m_liveDisplay.reset();
        return nullptr;
    }
    QObject::connect(m_window.get(), &TfmLudorixMain::closed, [this] { finish(); });
    if (m_guard) {
        using practice::InstanceGuard;
        QObject::connect(m_guard.get(), &InstanceGuard::activateRequested, m_window.get(),
                         [window = m_window.get()] {
                             // showNormal() comes first because raising a minimised window does
                             // not bring it back on screen.
                             window->showNormal();
                             window->raise();
                             window->activateWindow();
                         });
    }
    advance(kProgressWindow);
    return m_window.get();
}

void LudoraStart::showMainWindow()
{
    // The start-up window stays open as an ordinary dialog with its Ok button. It is raised after
    // the main window is shown, which could otherwise cover it.
    if (m_splash)
        m_splash->setLoading(false);
    m_window->show();
    if (m_splash) {
        m_splash->raise();
        QObject::connect(m_splash.get(), &QDialog::finished, m_splash.get(), &QWidget::hide);
    }
}

bool LudoraStart::backupDue() const
{
    // With saveFreq at 3 and the counter at 0, three closes write 1, 2 and 3; the fourth finds 3
    // equal to 3, and a successful backup then sets the counter back to 0.
    return m_settings.saveActive && m_settings.saveIndex == m_settings.saveFreq;
}

void LudoraStart::finish()
{
    // Lets the closing work run once even if closed is emitted again; a second pass would write
    // the counter twice.
    if (m_finished)
        return;
    m_finished = true;
    LiveDisplaySetting::restore(m_appFolder, m_liveDisplay);
    const bool due = backupDue();
    bool made = false;
    if (due && m_data) {
        QDialog wait;
        wait.setWindowTitle(QStringLiteral("Ludora"));
        auto *layout = new QVBoxLayout(&wait);
        layout->addWidget(
            new QLabel(QCoreApplication::translate("training::LudoraStart",
                                                   "Sauvegarde en cours ... Patientez"),
                       &wait));
        wait.show();
        // The backup blocks this thread, so the message is painted now, before the copying starts.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        made = backupAtClose(m_appFolder, m_data->dataFolder(), backupFolder(m_appFolder));
    }
    // The run counter goes back to 0 only when a backup was made.
    practice::writePracticeSetting(m_appFolder, QStringLiteral("Options"),
                                   QStringLiteral("SaveIndex"),
                                   QString::number(made ? 0 : m_settings.saveIndex + 1));
}

int LudoraStart::run()
{
    switch (checkInstances()) {
    case Instances::SecondStart:
        return kExitSecondStart;
    case Instances::OtherProgram:
        return kExitStartFailed;
    case Instances::Alone:
        break;
    }
    showSplash();
    // The local games register their windows and level editors with the catalogue.
    balls::registerBallGames();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QLocale::setDefault(QLocale::c()); // the decimal separator is "."
    const bool opened = openDatabase();
    // The cursor is restored before the result is tested, so that neither way out leaves the wait
    // cursor set.
    QApplication::restoreOverrideCursor();
    if (!opened)
        return kExitStartFailed;
    // Leaving the login dialog is a normal end, not a failed start, hence the different exit code.
    if (!login())
        return kExitDone;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfmLudorixMain *window = createMainWindow();
    QApplication::restoreOverrideCursor();
    if (!window)
        return kExitStartFailed;
    if (practice::TtfCnil::shownAtStart(m_settings)) {
        // The start-up window is hidden so that it does not cover what showAtStart() displays.
        // showMainWindow() raises it but does not show it again.
        if (m_splash)
            m_splash->hide();
        practice::TtfCnil::showAtStart(m_settings, m_appFolder);
    }
    showMainWindow();
    return QApplication::exec();
}

} // namespace training
