// The acquisitions of the Acquisition page: the protocol run that records the measures of
// one examination, the live view, the empty-plate calibration test, and the live values
// (weight, inclination, offset) shown while the plate streams.
//
// A protocol run, for the current patient of the data module:
//   1. the page's commands are disabled (busyChanged) and the live values start;
//   2. the examination: the current one when it is of today (completed from the patient
//      when its shoe size, height or class is missing), else a new one appended;
//   3. without shoe size and height nothing is recorded ("Acquisition impossible ...");
//   4. the measure set is emptied and the library given the screen colours;
//   5. per measure of the protocol: the instruction box, one trial (VTCreateEquorix), its
//      measure row and the protocol's norm and stimulation names on the trial;
//   6. the commands come back and the live values stop;
//   7. after the last measure the measures are loaded into the set (measuresLoaded) and
//      the patient's weight, when it has none, is taken from the last live weight.
// A step that is cancelled or fails stops the run. An examination that the run appended
// goes with what the run stored in it; in an examination that existed, the measures of
// the earlier steps stay. A trial that the library recorded but could only keep for a
// later store (VT_ERR_TRIAL_KEPT) also stops the run, but nothing of the patient's
// recordings is deleted then.
//
// Ownership: the caller owns the data module, the measure set and the page's widgets;
// the run owns its instruction box and its timer. Everything runs on the GUI thread;
// run() returns when the last trial is finished or the run stopped.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>

class QLineEdit;
class QWidget;

namespace practice {
class TF_Data;
}

namespace clinical {

class TMesures;
class TfmMsgBox;

// The key that shows or hides the live weight on the Acquisition page: P, for "poids"
// (either case: a key event carries the same key code for both).
inline constexpr int kWeightToggleKey = Qt::Key_P;

inline constexpr int kMaxProtocolMeasures = 4;

// Period of the live values of a recording at frequencyHz: 1000 div frequency ms (25 ms at
// 40 Hz, 200 ms at 5 Hz); one second for a frequency that is not positive.
int infoIntervalMs(int frequencyHz);

// A live value as the page shows it: two decimals.
QString infoText(float value);

// The message of an empty-plate test result (VTTestPFVide); acquisitionPossible is the
// option that allows acquisitions although the plate reported a load.
QString calibrationMessage(int32_t result, bool acquisitionPossible);

// One row of the protocol table "Type".
struct Protocol
{
    int key = 0;
    QString code;
    QString durationText; // seconds, decimal text
    int frequencyHz = 0;
    int measureCount = 0; // 1 to 4
    std::array<QString, kMaxProtocolMeasures> situations;
    std::array<int, kMaxProtocolMeasures> normKeys{};
};

// The protocol whose Code is code (without regard to case); nothing when there is none.
std::optional<Protocol> readProtocol(const practice::TF_Data &data, const QString &code);

// Palette entries of the library set before each acquisition: screen background (0),
// text and axes (21), feet (33) and the line of series 1 (31). Colours are 0x00BBGGRR.
struct ScreenColours
{
    int32_t background = 0;
    int32_t text = 0;
    int32_t feet = 0;
    int32_t line = 0;
};

// The widgets of the Acquisition page the run uses; any may be null.
struct AcquisitionWidgets
{
    QWidget *drawing = nullptr;       // pbDessin1: the live trajectory
    QLineEdit *weight = nullptr;      // ePoids
    QLineEdit *inclination = nullptr; // eInclinaison
    QLineEdit *offset = nullptr;      // eDeport
};

struct RunResult
{
    enum class Outcome {
        Recorded,    // every measure recorded and loaded
        MissingData, // no shoe size or height: nothing recorded
        NoPatient,   // no current patient or no such protocol
        Stopped,     // a step was cancelled or failed (lastResult)
    };
    Outcome outcome = Outcome::NoPatient;
    int32_t lastResult = 0;    // result of the last VTCreateEquorix
    int examKey = 0;           // examination used (0 when it was deleted)
    bool examAppended = false; // the run appended the examination
    QList<int> measureKeys;    // measures stored by the run and still stored
};

class ProtocolRun : public QObject
{
    Q_OBJECT

public:
    ProtocolRun(practice::TF_Data *data, TMesures *measures, const AcquisitionWidgets &widgets,
                QWidget *window);
    ~ProtocolRun() override;

    // Colours given to the library before each acquisition; unset, the library's own.
    void setScreenColours(const ScreenColours &colours) { m_colours = colours; }
    // The option that allows acquisitions although the plate was loaded at start.
    void setAcquisitionPossible(bool on) { m_acquisitionPossible = on; }

    // Records the protocol code for the current patient (B_AcquiClick).
    RunResult run(const QString &protocolCode);
    // Shows the plate's trajectory live for the protocol's duration; nothing is stored
    // (B_TestClick). False when no patient or protocol was there to start it.
    bool liveView(const QString &protocolCode);
    // The empty-plate test with its message (B_EtalClick); the test's result.
    int32_t calibrate();

    bool running() const { return m_running; }
    TfmMsgBox *messageBox() const { return m_box; }
    // The number shown in the weight field, rounded; nothing when it shows none above 0.
    std::optional<int> lastWeight() const;

Q_SIGNALS:
    // A run or live view starts (true) or ends (false): the page disables or enables its
    // commands and stops or restarts the idle lock.
    void busyChanged(bool busy);
    // The measure set was emptied before a run: the measure buttons are hidden.
    void measureSetCleared();
    // The run appended or completed this examination (the pages show it).
    void examinationChanged(int examKey);
    // The run recorded count measures, now loaded into the set: the analysis page opens.
    void measuresLoaded(int count);
    // The patient's weight was taken from the plate.
    void patientWeightStored(int patientKey);

private:
    struct Patient
    {
        int key = 0;
        QString weight, height, shoeSize;
        int classe = 0;
    };
    struct Examination
    {
        int key = 0;
        bool appended = false;
        QString height, shoeSize;
        int classe = 0;
    };

    std::optional<Patient> currentPatient() const;
    std::optional<Examination> chooseExamination(const Patient &patient, bool *missingData);
    bool storeMeasure(int examKey, int32_t trial, int normKey, int stimulationKey, int *measureKey);
    void startInfo(int frequencyHz);
    void stopInfo();
    void showInfo();
    void clearInfo();
    void prepareLibrary();
    int32_t record(const QString &caption, const QString &text, int32_t durationMs, int frequencyHz,
                   const QString &code, const QString &situation, int32_t patientType,
                   int32_t shoeSize, int32_t height);
    void repaintDrawing();
    void deleteAppended(const Examination &exam);
    void refreshDetails(int examKey);
    void storeWeight(const Patient &patient);
    void setBusy(bool busy);

    practice::TF_Data *m_data;
    TMesures *m_measures;
    AcquisitionWidgets m_widgets;
    QPointer<QWidget> m_window;
    TfmMsgBox *m_box;
    QTimer m_info;
    std::optional<ScreenColours> m_colours;
    bool m_acquisitionPossible = false;
    bool m_running = false;
    QString m_lastWeightText; // the weight shown last, for a page without its field
};

} // namespace clinical
