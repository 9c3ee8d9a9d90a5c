// The start of the clinical program, in its order: the single instance and the other
// programs of the suite, the start-up window, the database check and the practice tables,
// the login, then the main window. main() runs it whole; the tests and the benchmark run
// its steps one by one.
//
// Ownership: the start owns the guard, the start-up window, the data module and the main
// window; they live as long as it does (the program's whole run in main()).
#pragma once

#include "EquoraSettings.h"
#include "InstanceGuard.h"

#include "PracticeSettings.h"

#include <QString>

#include <memory>

class QTranslator;

namespace practice {
class TF_Data;
class TfmLogin;
} // namespace practice

namespace clinical {

using practice::InstanceGuard;
using practice::kEquoraServer;
using practice::kLudoraServer;
using practice::kMoltaServer;
using practice::kPedoraServer;

class TfmEquorixMain;
class TfmSplash;

// Exit codes of the program.
inline constexpr int kExitDone = 0;        // ran and closed, or the user declined the login
inline constexpr int kExitSecondStart = 0; // another instance runs: silently nothing to do
inline constexpr int kExitStartFailed = 1; // a check or the library refused the start

class EquoraStart
{
public:
    // runtimeFolder: where the programs' locks and servers are (the session's by default).
    explicit EquoraStart(const QString &runtimeFolder = InstanceGuard::defaultFolder());
    ~EquoraStart();
    EquoraStart(const EquoraStart &) = delete;
    EquoraStart &operator=(const EquoraStart &) = delete;

    enum class Instances {
        Alone,        // go on
        SecondStart,  // this program already runs: end without a word
        OtherProgram, // a program of the maker that holds the plates runs: told, end
    };
    // Steps 1 to 3: the guard, the other programs (messages shown), the training program.
    Instances checkInstances();
    bool ludoraRunning() const { return m_ludoraRunning; }
    InstanceGuard *guard() const { return m_guard.get(); }

    // Step 4: the start-up window with its progress bar, and the texts' language.
    void showSplash();
    TfmSplash *splash() const { return m_splash.get(); }

    // Step 5: the settings, the database check and the practice tables. False when the
    // start must stop (the message was shown).
    bool openDatabase();
    practice::TF_Data *dataModule() const { return m_data.get(); }
    const practice::PracticeSettings &settings() const { return m_settings; }

    // The login dialog in normal mode, preset with the last user (the first start asks for
    // the ADMIN password instead). login() runs it: true when accepted; the program's
    // current user is then set.
    practice::TfmLogin *loginDialog();
    bool login();

    // The data-protection notice, modal, when [Main] InfoCnil is on and the language is
    // French; the start-up window is hidden first. The notice's result, -1 when not shown.
    int showConsentNotice();

    // The main window, created and set up (formCreate); null when the library refused
    // the start (the message was shown).
    TfmEquorixMain *createMainWindow();
    TfmEquorixMain *mainWindow() const { return m_window.get(); }

    // Steps 6 and 7 after a created window: the start-up window shows its OK button, the
    // main window shows.
    void showMainWindow();

    // The whole start, then the program's event loop; the exit code.
    int run();

private:
    void installTranslator(int language);
    void advance(int percent);
    void setCurrentUserAfterLogin(int loggedUser);

    QString m_runtimeFolder;
    QString m_appFolder;
    std::unique_ptr<InstanceGuard> m_guard;
    bool m_ludoraRunning = false;
    std::unique_ptr<TfmSplash> m_splash;
    std::unique_ptr<QTranslator> m_translator;
    practice::PracticeSettings m_settings;
    EquoraSettings m_equoraSettings;
    std::unique_ptr<practice::TF_Data> m_data;
    std::unique_ptr<practice::TfmLogin> m_login;
    std::unique_ptr<TfmEquorixMain> m_window;
};

} // namespace clinical
