// The 3D exercises: the dialog TfmParam3D ("Paramètres 3D") that chooses a difficulty and a
// duration, and the launch of the external 3D program that plays them.
//
// The program is started without a shell, with an argument list: the exercise (game type
// minus 6), the difficulty (0 to 4), the duration in seconds and the patient's limits of
// stability in the order forward, forward, right, right, backward, left, left, forward.
// Its path is [Options] Programme3D of "Equorix.INI" (relative paths in the application
// folder); by default the program "Solvane" of the application folder ("Solvane.exe" on
// Windows). It runs in the application folder; the training program waits for it while
// its own events go on, measures its run time, then reads the first line of
// "Temp/Score.txt" there and deletes the file. A score file left by an earlier run is
// deleted before the start, so that it can never be taken for this run's.
//
// What is kept: a score "0" only when the run lasted the duration within 30 s (a program
// stopped early answers 0), no empty or missing score; anything else becomes a game record
// through the record writer the host hands in.
//
// Ownership: the dialog is the main window's child; the host's writer must outlive it.
#pragma once

#include <QDialog>
#include <QSpinBox>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace training {

// How the 3D exercises' game types are numbered for the 3D program: exercise = type - 6.
inline constexpr int k3DExerciseOffset = 6;

// The difficulties, as their index and the text stored as the record's level.
inline constexpr int k3DLevelCount = 5;
inline constexpr int k3DDefaultLevel = 2; // "Moyen"
// The duration in seconds: its step, bounds and default.
inline constexpr int k3DDurationStepS = 60;
inline constexpr int k3DDurationMinS = 60;
inline constexpr int k3DDurationMaxS = 5000;
inline constexpr int k3DDefaultDurationS = 180;
// A "0" that comes after a run this far from the duration is a run that was stopped.
inline constexpr double k3DZeroToleranceS = 30.0;

// The patient's limits of stability as the patient record keeps them.
struct StabilityLimits
{
    int forward = 0;  // LIMIT_H
    int backward = 0; // LIMIT_B
    int left = 0;     // LIMIT_G
    int right = 0;    // LIMIT_D
};

// The arguments of the 3D program for one exercise.
QStringList arguments3D(int gameType, int levelIndex, int durationS, const StabilityLimits &limits);

// What becomes of the score line of a run.
enum class Score3D {
    Kept,         // a record is written with it
    StoppedEarly, // "0" after a run that did not last the duration
    Empty,        // the first line is empty
    Missing,      // no score file
};
// scoreLine: the first line of the score file, nothing when the file is missing.
Score3D judgeScore3D(const std::optional<QString> &scoreLine, double runS, int durationS);

// The 3D program's path for an application folder: [Options] Programme3D, else "Solvane"
// ("Solvane.exe" on Windows) of the application folder, found whatever its case.
QString program3DPath(const QString &appFolder);
// The score file of the 3D program: "Temp/Score.txt" of the application folder.
QString score3DPath(const QString &appFolder);

// One run of the 3D program.
struct Run3D
{
    bool started = false;
    QString error;                    // the system's text when the program did not start
    std::optional<QString> scoreLine; // first line of the score file, trailing spaces cut
    double runS = 0.0;                // measured run time, seconds
    Score3D verdict = Score3D::Missing;
};

// A duration read from the steady clock; tests hand in their own clock.
using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

// Starts the program with the exercise's arguments in the application folder, waits for
// its end while events go on, then reads and deletes the score file.
Run3D run3DProgram(const QString &appFolder, int gameType, int levelIndex, int durationS,
                   const StabilityLimits &limits, const SteadyNow &now);

// A spin box whose value changes only by its arrows (the text cannot be typed).
class StepSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit StepSpinBox(QWidget *parent = nullptr);
};

class TfmParam3D : public QDialog
{
    Q_OBJECT

public:
    // Writes a finished game's record: type, level text, score text; false when it could
    // not be stored (the writer showed why).
    using RecordWriter = std::function<bool(int type, const QString &level, const QString &score)>;

    TfmParam3D(const QString &appFolder, RecordWriter writer, QWidget *parent = nullptr);

    // The exercise and the patient's limits for the next "&Ok".
    void prepare(int gameType, const StabilityLimits &limits);

    // Shows the dialog modally for the prepared exercise and returns its result. Tests set
    // a runner that drives the shown dialog instead of a modal loop.
    using Runner = std::function<void(TfmParam3D &dialog)>;
    int run();
    static void setRunner(Runner runner);

    // The difficulty (0 "Débutant" to 4 "Expert") and its text, the duration in seconds.
    int levelIndex() const;
    QString levelText() const;
    int durationS() const;
    void setLevelIndex(int index);
    void setDurationS(int seconds);

    // The clock that measures the run; the steady clock by default.
    void setClock(SteadyNow now) { m_now = std::move(now); }
    // The last run of "&Ok" (nothing before one).
    const std::optional<Run3D> &lastRun() const { return m_lastRun; }

    // "&Ok": runs the exercise, keeps its score by the rules above, and closes the dialog.
    void B_OkClick();
    // Refused while the exercise runs.
    void reject() override;

    static QString levelName(int index);

private:
    QString m_appFolder;
    RecordWriter m_writer;
    SteadyNow m_now;
    int m_gameType = 0;
    StabilityLimits m_limits;
    std::optional<Run3D> m_lastRun;
    bool m_running = false;
    QComboBox *m_level;
    StepSpinBox *m_duration;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace training
