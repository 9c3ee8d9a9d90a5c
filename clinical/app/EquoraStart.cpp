/*
 * Takes the program from process start to its event loop and stops at the first step that fails.
 * run() looks for other running programs, shows the start-up window, opens the database, asks for
 * the login and creates the main window. The steps pass their results through members:
 * openDatabase fills the settings and the data module, which login and createMainWindow both need,
 * so their order is fixed. Destruction goes the other way, with the windows released before the
 * data module.
 */
#include "EquoraStart.h"

#include "TfmEquorixMain.h"
#include "TfmSplash.h"

#include "LibraryCalls.h"
#include "LoginDialog.h"
#include "MessageBoxes.h"
#include "PracticeSettings.h"
#include "Program.h"
#include "TF_Data.h"
#include "TtfCnil.h"

#include <AppFolder.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTranslator>

namespace clinical {

namespace {

// Progress of the start-up window, in percent of the bar, per step.
constexpr int kProgressGuard = 10;
// The four steps add up to the full bar: 10 + 30 + 10 + 50 = 100.
constexpr int kProgressDatabase = 30;
constexpr int kProgressLogin = 10;
constexpr int kProgressWindow = 50;

constexpr int kLanguageFrench = 12;
// [Main] LastUser of VELTRA.INI when it names nobody.
constexpr int kNoLastUser = 99;

// The last practitioner of this workstation. The library reads its settings file only when
// it starts, after the login, so the file is read here.
int lastUserKey(const QString &appFolder)
{
    bool ok = false;
    const int key = practice::readIniValue(
                        vt::platform::findFileNoCase(appFolder, QStringLiteral("VELTRA.INI")),
                        QStringLiteral("Main"), QStringLiteral("LastUser"))
                        .toInt(&ok);
    // Empty or non-numeric text fails the conversion and gives 99.
    return ok ? key : kNoLastUser;
}

// The translation file of a primary language identifier; empty for French, the source.
QString languageCode(int language)
{
    switch (language) {
    case kLanguageFrench:
        return QString();
    case 6:
        return QStringLiteral("da");
    case 7:
        return QStringLiteral("de");
    case 8:
        return QStringLiteral("el");
    case 10:
        return QStringLiteral("es");
    case 16:
        return QStringLiteral("it");
    case 17:
        return QStringLiteral("ja");
    case 19:
        return QStringLiteral("nl");
    case 21:
        return QStringLiteral("pl");
    default:
        return QStringLiteral("en");
    }
}

} // namespace

EquoraStart::EquoraStart(const QString &runtimeFolder)
    : m_runtimeFolder(runtimeFolder)
    , m_appFolder(vt::platform::applicationFolder())
{
    practice::setProgram(practice::Program::Equora);
    QCoreApplication::setApplicationName(QStringLiteral("Equora"));
}

EquoraStart::~EquoraStart()
{
    // The window before the data module it shows.
    m_window.reset();
    // The login dialog was given a plain pointer to the data module, so it must go first.
    m_login.reset();
    m_data.reset();
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

EquoraStart::Instances EquoraStart::checkInstances()
{
    m_guard = std::make_unique<InstanceGuard>(QLatin1String(kEquoraServer), m_runtimeFolder);
    // This test comes before the checks of the other programs, so a second start ends before it
    // can show a message.
    if (!m_guard->acquire())
        return Instances::SecondStart;
    for (const char *other : {kPedoraServer, kMoltaServer}) {
        if (InstanceGuard::isRunning(QLatin1String(other), m_runtimeFolder)) {
            practice::messages::error(QCoreApplication::translate(
                "clinical::EquoraStart", "Veuillez fermer les autres applications Kelvane !"));
            return Instances::OtherProgram;
        }
    }
    // Unlike the two programs above, Ludora does not stop the start. The flag goes to the main
    // window, which then puts a silent plate down to Ludora and shows no plate warning.
    m_ludoraRunning = InstanceGuard::isRunning(QLatin1String(kLudoraServer), m_runtimeFolder);
    if (m_ludoraRunning) {
        practice::messages::show(
            practice::MessageKind::Warning, QString(),
            QCoreApplication::translate("clinical::EquoraStart",
                                        "Attention ! Ludora est ouvert : vous ne pourrez pas "
                                        "faire d'acquisition dans Equora."));
    }
    return Instances::Alone;
}

void EquoraStart::installTranslator(int language)
{
    const QString code = languageCode(language);
    if (code.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    // Qt does not take ownership of an installed translator, so it is kept in a member. When the
    // load fails nothing is installed and the texts stay in the source language.
    if (translator->load(QStringLiteral(":/i18n/equorix_") + code)) {
        QCoreApplication::installTranslator(translator.get());
        m_translator = std::move(translator);
    }
}

void EquoraStart::showSplash()
{
    // The language is read separately here because openDatabase fills m_settings later, and the
    // texts of the start-up window need it now.
    installTranslator(practice::readPracticeSettings(m_appFolder).language);
    m_splash = std::make_unique<TfmSplash>();
    m_splash->setLoading(true);
    m_splash->show();
    advance(kProgressGuard);
}

void EquoraStart::advance(int percent)
{
    if (m_splash)
        m_splash->advance(percent);
}

bool EquoraStart::openDatabase()
{
    practice::StartResult started =
        practice::startDatabase(m_appFolder, practice::libraryDatabaseCheck());
    // Both sets of settings are stored before the result is tested, so they are filled even when
    // the database is refused.
    m_settings = started.settings;
    m_equoraSettings = readEquoraSettings(m_appFolder);
    if (!started.data)
        return false;
    m_data = std::move(started.data);
    advance(kProgressDatabase);
    return true;
}

practice::TfmLogin *EquoraStart::loginDialog()
{
    // Created on the first call and reused afterwards. Without a data module the result is null,
    // which login() treats as a refusal.
    if (!m_login && m_data) {
        m_login = std::make_unique<practice::TfmLogin>(m_data.get(), false);
        m_login->setLastUserKey(lastUserKey(m_appFolder));
    }
    return m_login.get();
}

bool EquoraStart::login()
{
    practice::TfmLogin *dialog = loginDialog();
    if (!dialog || !dialog->showModal())
        return false;
    setCurrentUserAfterLogin(dialog->loggedUserKey());
    advance(kProgressLogin);
    return true;
}

void EquoraStart::setCurrentUserAfterLogin(int loggedUser)
{
    // The last practitioner of this workstation stays the current user; when the library
    // names none that exists (a first start), the user who logged in is.
    const int last = lastUserKey(m_appFolder);
    // An empty name means that the key belongs to no user. With 99 from a first start and no such
    // user, the one who just logged in becomes current.
    m_data->setCurrentUser(!m_data->userName(last).isEmpty() ? last : loggedUser);
}

TfmEquorixMain *EquoraStart::createMainWindow()
{
    TfmEquorixMain::Options options;
    options.appFolder = m_appFolder;
    options.practice = m_settings;
    options.equora = m_equoraSettings;
    options.ludoraRunning = m_ludoraRunning;
    m_window = std::make_unique<TfmEquorixMain>(m_data.get(), options);
    // A window that could not be set up is destroyed at once, so mainWindow() is null after a
    // failure.
    if (!m_window->formCreate()) {
        m_window.reset();
        return nullptr;
    }
    if (m_guard) {
        // When the guard reports an activation request, the window is restored and brought to the
        // front. The window is also the context object, so the connection ends with it.
        QObject::connect(m_guard.get(), &InstanceGuard::activateRequested, m_window.get(),
                         [window = m_window.get()] {
                             window->showNormal();
                             window->raise();
                             window->activateWindow();
                         });
    }
    advance(kProgressWindow);
    return m_window.get();
}

int EquoraStart::showConsentNotice()
{
    if (!practice::TtfCnil::shownAtStart(m_settings))
        return -1;
    if (m_splash)
        m_splash->hide();
    return practice::TtfCnil::showAtStart(m_settings, m_appFolder);
}

void EquoraStart::showMainWindow()
{
    if (m_splash)
        m_splash->setLoading(false);
    m_window->show();
    if (m_splash) {
        m_splash->raise();
        // Closing the start-up window hides it; m_splash keeps owning it until the start object is
        // destroyed.
        QObject::connect(m_splash.get(), &QDialog::finished, m_splash.get(), &QWidget::hide);
    }
}

int EquoraStart::run()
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
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = openDatabase();
    // The cursor is restored before the result is tested, so the wait cursor does not stay over
    // the login dialog or after a failed start.
    QApplication::restoreOverrideCursor();
    if (!opened)
        return kExitStartFailed;
    if (!login())
        return kExitDone;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfmEquorixMain *window = createMainWindow();
    QApplication::restoreOverrideCursor();
    if (!window)
        return kExitStartFailed;
    showConsentNotice();
    showMainWindow();
    return QApplication::exec();
}

} // namespace clinical
