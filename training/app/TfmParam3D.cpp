/*
 * Plays one 3D exercise in a separate process and decides what its score is worth. The dialog
 * supplies the difficulty and the duration, while the exercise type and the limits come from
 * prepare(), which has to be called before run(). B_OkClick passes them to run3DProgram, which
 * starts the process, waits in a local event loop and has judgeScore3D classify the score line. A
 * Kept verdict alone reaches the record writer, and the last Run3D stays in the dialog for its
 * caller.
 */
#include "TfmParam3D.h"

#include "AppFolder.h"
#include "MessageBoxes.h"
#include "PracticeSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace training {

namespace {

// The test runner of TfmParam3D::run; empty: the modal loop.
TfmParam3D::Runner &testRunner()
{
    // Shared by all dialogs and kept until setRunner replaces it; setting an empty one brings the
    // modal loop back.
    static TfmParam3D::Runner runner;
    return runner;
}

// The difficulties, stored in French whatever the language shown: the records of one
// difficulty stay together in the progression chart.
constexpr const char *kLevelNames[k3DLevelCount] = {
    QT_TRANSLATE_NOOP("training::TfmParam3D", "Débutant"),
    QT_TRANSLATE_NOOP("training::TfmParam3D", "Facile"),
    QT_TRANSLATE_NOOP("training::TfmParam3D", "Moyen"),
    QT_TRANSLATE_NOOP("training::TfmParam3D", "Difficile"),
    QT_TRANSLATE_NOOP("training::TfmParam3D", "Expert"),
};

const QString kProgramSection = QStringLiteral("Options");
const QString kProgramKey = QStringLiteral("Programme3D");
#ifdef Q_OS_WIN
const QString kDefaultProgram = QStringLiteral("Solvane.exe");
#else
const QString kDefaultProgram = QStringLiteral("Solvane");
#endif
const QString kScoreFolder = QStringLiteral("Temp");
const QString kScoreFile = QStringLiteral("Score.txt");
const QString kZeroScore = QStringLiteral("0");
// How long the system may take to start the program.
constexpr int kStartWaitMs = 30000;

} // namespace

QStringList arguments3D(int gameType, int levelIndex, int durationS, const StabilityLimits &limits)
{
    // Type 7, level 2 and 180 s give "1", "2", "180"; limits of forward 10, right 20, backward 30
    // and left 40 then add 10 10 20 20 30 40 40 10, eleven arguments in all.
    QStringList arguments{QString::number(gameType - k3DExerciseOffset),
                          QString::number(levelIndex), QString::number(durationS)};
    // The program reads eight limits: forward twice, right twice, backward, left twice and
    // forward again.
    for (const int limit : {limits.forward, limits.forward, limits.right, limits.right,
                            limits.backward, limits.left, limits.left, limits.forward})
        arguments << QString::number(limit);
    return arguments;
}

Score3D judgeScore3D(const std::optional<QString> &scoreLine, double runS, int durationS)
{
    // Has to come first, because the tests below dereference the optional.
    if (!scoreLine)
        return Score3D::Missing;
    if (scoreLine->isEmpty())
        return Score3D::Empty;
    // The distance counts both ways and the bound itself is kept. For 180 s, a "0" after 100 s or
    // 215 s is StoppedEarly, after 155 s or 210 s it is Kept. Other scores are kept whatever the
    // run time.
    if (*scoreLine == kZeroScore && std::abs(runS - durationS) > k3DZeroToleranceS)
        return Score3D::StoppedEarly;
    return Score3D::Kept;
}

QString program3DPath(const QString &appFolder)
{
    const QString set =
        practice::readIniValue(practice::equorixIniPath(appFolder), kProgramSection, kProgramKey)
            .trimmed();
    if (set.isEmpty())
        return vt::platform::findFileNoCase(appFolder, kDefaultProgram);
    // The file's existence is not checked here; a wrong setting shows up as a failed start in
    // run3DProgram.
    return QDir::isAbsolutePath(set) ? set : QDir(appFolder).filePath(set);
}

QString score3DPath(const QString &appFolder)
{
    return vt::platform::findFileNoCase(vt::platform::findFileNoCase(appFolder, kScoreFolder),
                                        kScoreFile);
}

Run3D run3DProgram(const QString &appFolder, int gameType, int levelIndex, int durationS,
                   const StabilityLimits &limits, const SteadyNow &now)
{
    Run3D run;
    const QString scorePath = score3DPath(appFolder);
    QFile::remove(scorePath);

    QProcess process;
    process.setProgram(program3DPath(appFolder));
    process.setArguments(arguments3D(gameType, levelIndex, durationS, limits));
    process.setWorkingDirectory(appFolder);
    // Nothing reads the program's output, so it is discarded rather than left to pile up in
    // QProcess's buffers.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    // A quit that arrives before exec() has no effect, hence the state test ahead of the loop: a
    // program that had already ended would leave it waiting forever.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    const auto begin = now();
    process.start();
    if (!process.waitForStarted(kStartWaitMs)) {
        // Read before kill(), which can replace the error text. This return leaves runS at 0 and
        // the verdict at Missing.
        run.error = process.errorString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.started = true;
    // The program's end is an event: the windows of this program go on meanwhile.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    run.runS = std::chrono::duration<double>(now() - begin).count();

    // The path is looked up again because the program may have created the file, or its folder,
    // during the run with other letter case.
    QFile score(score3DPath(appFolder));
    if (score.open(QIODevice::ReadOnly)) {
        // An empty file still sets scoreLine, to an empty string, which is how Empty differs from
        // Missing.
        run.scoreLine = QString::fromUtf8(score.readLine()).trimmed();
        score.close();
        score.remove();
    }
    // The exit code plays no part: the score line and the run time alone decide.
    run.verdict = judgeScore3D(run.scoreLine, run.runS, durationS);
    return run;
}

// ---- Dialog ---------------------------------------------------------------------------------

StepSpinBox::StepSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    lineEdit()->setReadOnly(true);
}

TfmParam3D::TfmParam3D(const QString &appFolder, RecordWriter writer, QWidget *parent)
    : QDialog(parent)
    , m_appFolder(appFolder)
    , m_writer(std::move(writer))
    , m_now([] { return std::chrono::steady_clock::now(); })
{
    setObjectName(QStringLiteral("fmParam3D"));
    setWindowTitle(tr("Paramètres 3D"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_level = new QComboBox(this);
    m_level->setObjectName(QStringLiteral("cbNiveau"));
    // The shown text is translated but the item order is that of kLevelNames, so the combo index
    // also selects the stored name.
    for (const char *name : kLevelNames)
        m_level->addItem(tr(name));
    m_level->setCurrentIndex(k3DDefaultLevel);
    form->addRow(tr("Niveau de l'Exercice :"), m_level);
    m_duration = new StepSpinBox(this);
    m_duration->setObjectName(QStringLiteral("seDuree"));
    m_duration->setRange(k3DDurationMinS, k3DDurationMaxS);
    // The arrows step 60, 120 and so on to 4980, then stop at 5000, the maximum; stepping down
    // from there gives 4940.
    m_duration->setSingleStep(k3DDurationStepS);
    m_duration->setValue(k3DDefaultDurationS);
    form->addRow(tr("Durée (s) :"), m_duration);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(tr("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("B_Ok"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("&Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("B_Cancel"));
    // Otherwise this button would become the default when focused, and Enter would cancel.
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TfmParam3D::B_OkClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfmParam3D::reject);
    setMinimumWidth(320);
}

QString TfmParam3D::levelName(int index)
{
    // The combo's index is -1 when nothing is selected, which gives an empty name.
    return index >= 0 && index < k3DLevelCount ? QString::fromUtf8(kLevelNames[index]) : QString();
}

void TfmParam3D::prepare(int gameType, const StabilityLimits &limits)
{
    m_gameType = gameType;
    m_limits = limits;
}

int TfmParam3D::levelIndex() const
{
    return m_level->currentIndex();
}

QString TfmParam3D::levelText() const
{
    return levelName(levelIndex());
}

int TfmParam3D::durationS() const
{
    return m_duration->value();
}

void TfmParam3D::setLevelIndex(int index)
{
    m_level->setCurrentIndex(index);
}

void TfmParam3D::setDurationS(int seconds)
{
    m_duration->setValue(seconds);
}

int TfmParam3D::run()
{
    m_lastRun.reset();
    if (!testRunner())
        return exec();
    // show() does not reset the result as exec() does, so an earlier run's Accepted could be
    // returned.
    setResult(QDialog::Rejected);
    show();
    QCoreApplication::processEvents();
    testRunner()(*this);
    if (isVisible())
        reject();
    return result();
}

void TfmParam3D::setRunner(Runner runner)
{
    testRunner() = std::move(runner);
}

void TfmParam3D::B_OkClick()
{
    // The dialog stays up, idle, while the exercise runs: a second "&Ok" cannot start
    // another.
    setEnabled(false);
    // Disabling the dialog does not stop a close request from the window system; this flag makes
    // reject() ignore it. It has to be cleared before the reject() below, which would otherwise do
    // nothing.
    m_running = true;
    m_lastRun = run3DProgram(m_appFolder, m_gameType, levelIndex(), durationS(), m_limits, m_now);
    m_running = false;
    setEnabled(true);
    if (!m_lastRun->started) {
        practice::messages::error(tr("Le programme 3D n'a pas pu être lancé :") +
                                      QLatin1Char('\n') + program3DPath(m_appFolder) +
                                      QLatin1Char('\n') + m_lastRun->error,
                                  this);
        reject();
        return;
    }
    // Kept implies that scoreLine holds a value. Other verdicts also end in accept(), so a caller
    // tells them apart through lastRun().
    if (m_lastRun->verdict == Score3D::Kept && m_writer)
        m_writer(m_gameType, levelText(), *m_lastRun->scoreLine);
    accept();
}

void TfmParam3D::reject()
{
    if (!m_running)
        QDialog::reject();
}

} // namespace training
