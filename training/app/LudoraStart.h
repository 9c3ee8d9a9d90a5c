// The start of the training program, in its order: the single instance and the other
// programs of the suite, the start-up window, the database check and the practice tables,
// the login, the library's live display, then the main window; and what the close does
// after the window (the live display set back, the backup when due). main() runs it
// whole; the tests run its steps one by one.
//
// Ownership: the start owns the guard, the start-up window, the data module and the main
// window; they live as long as it does.
#pragma once

#include "InstanceGuard.h"
#include "PracticeSettings.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTranslator;

namespace practice {
class TF_Data;
class TfmLogin;
} // namespace practice

namespace training {

class TfmLudorixMain;

// Exit codes of the program.
inline constexpr int kExitDone = 0;        // ran and closed, or the login was declined
inline constexpr int kExitSecondStart = 0; // another instance runs: silently nothing to do
inline constexpr int kExitStartFailed = 1; // a check or the library refused the start

// The start-up window, also the "A propos" window: the program's version "V 2.0" and the
// library's, a progress bar while loading, then an OK button.
class TfmSplash : public QDialog
{
    Q_OBJECT

public:
    explicit TfmSplash(QWidget *parent = nullptr);
    void setLoading(bool loading);
    void advance(int percent);

private:
    QLabel *m_loadingLabel;
    QProgressBar *m_bar;
    QPushButton *m_ok;
};

// [PlatePosturo] VisuRealTime of the library's VELTRA.INI: remembered and set to 1 at the
// start (not when the file is missing or the clinical program runs), set back at the end.
class LiveDisplaySetting
{
public:
    // Returns the remembered value (-1 when the key was missing), nothing when left alone.
    static std::optional<QString> switchOn(const QString &appFolder, bool equoraRunning);
    static void restore(const QString &appFolder, const std::optional<QString> &remembered);
};

// Copies every file of dataFolder into backupFolder (created when missing), overwriting;
// the databases through SQLite's own copy of a consistent state (VACUUM INTO), never as
// files that another program may be writing. False when a file could not be copied.
bool backupDataFolder(const QString &dataFolder, const QString &backupFolder);
// The backup at closing: the files of dataFolder, as backupDataFolder copies them. When the
// tables are on a server (dataFolder is its address), the server's administrator backs
// the database up: the workstation's own files of <app>/DATA are copied instead, with a
// note in the debug output.
bool backupAtClose(const QString &appFolder, const QString &dataFolder,
                   const QString &backupFolder);
// The backup folder: [Options] SaveDir, else "equoraNv/data.sav" in the user's data folder.
QString backupFolder(const QString &appFolder);

class LudoraStart
{
public:
    explicit LudoraStart(const QString &runtimeFolder = practice::InstanceGuard::defaultFolder());
    ~LudoraStart();
    LudoraStart(const LudoraStart &) = delete;
    LudoraStart &operator=(const LudoraStart &) = delete;

    enum class Instances {
        Alone,        // go on
        SecondStart,  // this program already runs: end without a word
        OtherProgram, // a program of the maker that holds the plates runs: told, end
    };
    // Steps 1 to 3: the guard, the other programs, the clinical program (warned, go on).
    Instances checkInstances();
    bool equoraRunning() const { return m_equoraRunning; }

    void showSplash();
    TfmSplash *splash() const { return m_splash.get(); }

    // Step 6 and 7's database part: settings, version check, practice tables.
    bool openDatabase();
    practice::TF_Data *dataModule() const { return m_data.get(); }
    const practice::PracticeSettings &settings() const { return m_settings; }

    bool login();

    // The live display switched on, then the main window created and set up; null when
    // the library refused the start (the message was shown).
    TfmLudorixMain *createMainWindow();
    TfmLudorixMain *mainWindow() const { return m_window.get(); }
    void showMainWindow();

    // After the window closed: the live display set back, the backup when due.
    void finish();
    bool backupDue() const;

    int run();

private:
    void advance(int percent);

    QString m_runtimeFolder;
    QString m_appFolder;
    std::unique_ptr<practice::InstanceGuard> m_guard;
    bool m_equoraRunning = false;
    std::unique_ptr<TfmSplash> m_splash;
    std::unique_ptr<QTranslator> m_translator;
    practice::PracticeSettings m_settings;
    std::unique_ptr<practice::TF_Data> m_data;
    std::unique_ptr<TfmLudorixMain> m_window;
    std::optional<QString> m_liveDisplay;
    bool m_finished = false;
};

} // namespace training
