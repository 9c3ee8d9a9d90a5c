/*
 * Carries out a protocol on the current patient: picks or creates today's examination, records one
 * trial per step through the library, stores a measure row for each, and hands the keys to
 * TMesures for analysis. run() drives this order, with chooseExamination, record and storeMeasure
 * as its stages; liveView uses the same record() but writes nothing to the database. Between
 * setBusy(true) and setBusy(false), m_running refuses a second run, while a timer copies the
 * library's live values to the page. The last weight shown must survive until storeWeight has used
 * it, so clearInfo comes at the end.
 */
#include "ProtocolRun.h"

#include "FormSupport.h"
#include "Situation.h"
#include "TMesures.h"
#include "TfmMsgBox.h"

#include "MessageBoxes.h"
#include "PatientModel.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include "veltra.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTime>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace clinical {

namespace {

constexpr int kMillisecondsPerSecond = 1000;

// Palette entries of the library set before an acquisition.
constexpr uint8_t kPaletteBackground = 0;
constexpr uint8_t kPaletteText = 21;
constexpr uint8_t kPaletteLine = 31;
constexpr uint8_t kPaletteFeet = 33;
// Display option of the live trajectory drawn during a recording.
constexpr int16_t kLiveTrajectoryOption = 26;

// The live view: a trial that the library shows and does not store, for an adult.
constexpr char kLiveViewSituation[] = "TEST";
constexpr int32_t kLiveViewPatientType = 1;

// Results of the empty-plate test that name a faulty reply or a faulty port.
constexpr int32_t kReplyFaultFirst = VT_ERR_BAD_REPLY; // -6 to -4
constexpr int32_t kReplyFaultLast = -4;
constexpr int32_t kPortFaultFirst = VT_ERR_PORT_CLOSED; // -3 and -2
constexpr int32_t kPortFaultLast = VT_ERR_PLATE_ABSENT;

// A positive whole number typed into a record (comma as decimal separator); nothing
// when the text is empty, not a number or not above 0.
std::optional<int32_t> positiveRounded(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> value = typedNumber(text.trimmed());
    // Written as a negated comparison so that NaN is refused too. The upper limit is 32767, and
    // std::lround takes halves away from zero: 42.5 gives 43.
    if (!value || !(*value > 0.0) || *value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(std::lround(*value));
}

// VTInitDraw takes 16-bit sizes; a negative size becomes 0 and one above 32767 is cut to 32767,
// where a bare cast could change its sign.
int16_t pixels(int value)
{
    return static_cast<int16_t>(std::clamp(value, 0, int(std::numeric_limits<int16_t>::max())));
}

// select() resets the model and with it the views' current row, which is why refreshDetails sets
// the current examination again after the first call.
void reselect(QSqlTableModel *model)
{
    if (model == nullptr)
        return;
    model->select();
    practice::fetchAllAndRelease(model);
}

} // namespace

int infoIntervalMs(int frequencyHz)
{
    // One tick per sample, in whole milliseconds: 40 Hz gives 25 and 300 Hz gives 3. Zero or a
    // negative frequency falls back to one tick a second, which also avoids dividing by zero.
    return frequencyHz > 0 ? kMillisecondsPerSecond / frequencyHz : kMillisecondsPerSecond;
}

QString infoText(float value)
{
    // asprintf writes a decimal point whatever the locale: 72.456 becomes 72.46. lastWeight reads
    // this text back through typedNumber.
    return QString::asprintf("%.02f", double(value));
}

QString calibrationMessage(int32_t result, bool acquisitionPossible)
{
    // A loaded plate counts as a good calibration only when acquisitions are possible; otherwise
    // the next test asks for the patient to step down.
    if (result == VT_OK || (result == VT_OK_PLATE_LOADED && acquisitionPossible))
        return QCoreApplication::translate("clinical::ProtocolRun", "Plate-forme recalibrée.");
    if (result == VT_OK_PLATE_LOADED)
        return QCoreApplication::translate(
            "clinical::ProtocolRun", "Faire descendre le patient de la plate-forme et relancer "
                                     "l'application pour accéder aux acquisitions !");
    // The codes are negative, so the First constant is the lower bound: -5 falls in this range and
    // -3 in the port range below.
    if (result >= kReplyFaultFirst && result <= kReplyFaultLast)
        return QCoreApplication::translate("clinical::ProtocolRun", "Erreur Réponse");
    if (result >= kPortFaultFirst && result <= kPortFaultLast)
        return QCoreApplication::translate("clinical::ProtocolRun", "Erreur Port Com");
    return QCoreApplication::translate("clinical::ProtocolRun", "Erreur inattendue");
}

std::optional<Protocol> readProtocol(const practice::TF_Data &data, const QString &code)
{
    QSqlQuery q(data.database());
    // The code is matched without regard to case; when several rows match, the ORDER BY makes the
    // lowest key win.
    q.prepare(QStringLiteral("SELECT PK_TYPE, Code, Duree, Freq, Nb_Mesures, MES_1, MES_2, MES_3, "
                             "MES_4, FK_NORM_1, FK_NORM_2, FK_NORM_3, FK_NORM_4 FROM Type "
                             "WHERE UPPER(Code) = UPPER(?) ORDER BY PK_TYPE"));
    q.addBindValue(code);
    if (code.isEmpty() || !q.exec() || !q.next())
        return std::nullopt;
    Protocol p;
    p.key = q.value(0).toInt();
    p.code = q.value(1).toString();
    p.durationText = q.value(2).toString();
    p.frequencyHz = q.value(3).toInt();
    p.measureCount = q.value(4).toInt();
    // The situations stand in columns 5 to 8 and the norm keys in 9 to 12, so step index 2 reads
    // columns 7 and 11. The SELECT and kMaxProtocolMeasures have to change together.
    for (int k = 0; k < kMaxProtocolMeasures; ++k) {
        p.situations[size_t(k)] = q.value(5 + k).toString();
        p.normKeys[size_t(k)] = q.value(5 + kMaxProtocolMeasures + k).toInt();
    }
    return p;
}

ProtocolRun::ProtocolRun(practice::TF_Data *data, TMesures *measures,
                         const AcquisitionWidgets &widgets, QWidget *window)
    : m_data(data)
    , m_measures(measures)
    , m_widgets(widgets)
    , m_window(window)
    , m_box(new TfmMsgBox(window))
{
    connect(&m_info, &QTimer::timeout, this, &ProtocolRun::showInfo);
}

ProtocolRun::~ProtocolRun()
{
    delete m_box;
}

std::optional<int> ProtocolRun::lastWeight() const
{
    // A page without a weight field still has a weight, because showInfo keeps the text in
    // m_lastWeightText as well.
    const QString shown = m_widgets.weight ? m_widgets.weight->text() : m_lastWeightText;
    const std::optional<double> value = typedNumber(shown.trimmed());
    if (shown.trimmed().isEmpty() || !value || !(*value > 0.0))
        return std::nullopt;
    return static_cast<int>(std::lround(*value));
}

// Blocks through the whole protocol and reports through the result. An unknown protocol, no
// current patient or a run under way returns the default result before a signal is sent or a row
// written. After that point each way out must undo setBusy and startInfo, or the page stays locked
// and the timer goes on.
RunResult ProtocolRun::run(const QString &protocolCode)
{
    RunResult result;
    const std::optional<Protocol> protocol = readProtocol(*m_data, protocolCode);
    const std::optional<Patient> patient = currentPatient();
    if (m_running || !protocol || !patient)
        return result;

    // 1. The page's commands wait for the end of the run; the live values run meanwhile.
    setBusy(true);
    startInfo(protocol->frequencyHz);

    // 2 and 3. The examination, with the shoe size and height the library needs.
    bool missingData = false;
    // missingData separates the two reasons for getting no examination: absent measurements, or a
    // failed write, which is reported as Stopped.
    const std::optional<Examination> exam = chooseExamination(*patient, &missingData);
    if (!exam) {
        setBusy(false);
        stopInfo();
        repaintDrawing();
        clearInfo();
        result.outcome =
            missingData ? RunResult::Outcome::MissingData : RunResult::Outcome::Stopped;
        return result;
    }
    result.examKey = exam->key;
    result.examAppended = exam->appended;
    // Done before the first trial so that the models already show an examination that was just
    // inserted.
    refreshDetails(exam->key);
    Q_EMIT examinationChanged(exam->key);

    // 4. An empty set, the screen colours, and the values passed to every trial.
    m_measures->clear();
    // clear() empties the slots here without informing the library, so the empty identifiers are
    // passed on now.
    m_measures->tellLibrary();
    Q_EMIT measureSetCleared();
    prepareLibrary();
    const std::optional<double> seconds = typedNumber(protocol->durationText.trimmed());
    // The duration is typed in seconds: 51.2 becomes 51200 ms. Text that is no number gives 0.
    const int32_t durationMs =
        seconds ? static_cast<int32_t>(std::lround(*seconds * kMillisecondsPerSecond)) : 0;
    // Both can be dereferenced unchecked because chooseExamination returns an examination only
    // after the same two texts have passed positiveRounded.
    const int32_t shoeSize = *positiveRounded(exam->shoeSize);
    const int32_t height = *positiveRounded(exam->height);

    // 5. One trial per measure of the protocol.
    const StimulationNames names = currentStimulationNames(m_data->database());
    // Keeps k within the situation and norm arrays. A protocol row with a count of 0 still records
    // one trial.
    const int count = std::clamp(protocol->measureCount, 1, kMaxProtocolMeasures);
    bool stopped = false;
    bool keepStored = false;
    for (int k = 0; k < count; ++k) {
        const QString &situation = protocol->situations[size_t(k)];
        const QString text = tr("Positionnez le patient dans la situation :") + QLatin1Char('\n') +
                             situationLabel(situation, names, LabelForm::Long);
        // Returns when the trial is over. A value of 1 or more is the trial's identifier; anything
        // lower is a result code that ends the run.
        const int32_t id = record(tr("Acquisition"), text, durationMs, protocol->frequencyHz,
                                  protocol->code, situation, exam->classe, shoeSize, height);
        result.lastResult = id;
        if (id < 1) {
            // A trial kept for a later store is the patient's recording, not a cancel:
            // what the run stored before it stays with it.
            keepStored = id == VT_ERR_TRIAL_KEPT;
            stopped = true;
            break;
        }
        // The values of the trial's last frame, whatever the timer caught during it.
        showInfo();
        int measureKey = 0;
        if (!storeMeasure(exam->key, id, protocol->normKeys[size_t(k)], names.key, &measureKey)) {
            keepStored = true; // the trial is stored: its examination stays
            stopped = true;
            break;
        }
        result.measureKeys << measureKey;
    }
    // Only an examination that this run inserted is removed, and only if no trial has to stay with
    // it. If step 2 of a new examination is cancelled, the examination goes and the key of step 1
    // is dropped; in an examination that existed before, the measure of step 1 stays and its key
    // is still returned.
    if (stopped && exam->appended && !keepStored) {
        deleteAppended(*exam);
        result.examKey = 0;
        result.measureKeys.clear();
    }
    // After a removal the key is 0, and refreshDetails goes back to the patient.
    refreshDetails(result.examKey);

    // 6. The page's commands come back.
    setBusy(false);
    stopInfo();

    // 7. The recorded measures go to the analysis; the patient's weight from the plate.
    if (stopped) {
        repaintDrawing();
        result.outcome = RunResult::Outcome::Stopped;
    } else {
        result.outcome = RunResult::Outcome::Recorded;
        // The set was emptied before the first trial, so the new measures take the slots from 1 in
        // protocol order, and the last one becomes active.
        m_measures->load(result.measureKeys);
        for (const QString &message : m_measures->messages())
            practice::messages::error(message, m_window);
        Q_EMIT measuresLoaded(result.measureKeys.size());
        // A weight already on the patient's record is not replaced. This has to precede clearInfo,
        // which empties both places lastWeight reads from.
        if (patient->weight.trimmed().isEmpty())
            storeWeight(*patient);
    }

    // 8.
    clearInfo();
    return result;
}

// Goes through the same busy state, timer and record() as a run, but needs no examination: a
// missing shoe size or height is passed as 0 instead of stopping it. The return value tells only
// whether the view was started, not how it ended.
bool ProtocolRun::liveView(const QString &protocolCode)
{
    const std::optional<Protocol> protocol = readProtocol(*m_data, protocolCode);
    const std::optional<Patient> patient = currentPatient();
    if (m_running || !protocol || !patient)
        return false;
    setBusy(true);
    startInfo(protocol->frequencyHz);
    prepareLibrary();
    const std::optional<double> seconds = typedNumber(protocol->durationText.trimmed());
    const int32_t durationMs =
        seconds ? static_cast<int32_t>(std::lround(*seconds * kMillisecondsPerSecond)) : 0;
    // The library shows the trial and stores nothing; its result says only that.
    record(tr("Acquisition"), tr("Lancer la visualisation en temps réel."), durationMs,
           protocol->frequencyHz, QString(), QLatin1String(kLiveViewSituation),
           kLiveViewPatientType, positiveRounded(patient->shoeSize).value_or(0),
           positiveRounded(patient->height).value_or(0));
    setBusy(false);
    stopInfo();
    repaintDrawing();
    clearInfo();
    return true;
}

int32_t ProtocolRun::calibrate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int32_t result = VTTestPFVide();
    // Restored before the message, or the box would open under the wait cursor.
    QApplication::restoreOverrideCursor();
    practice::messages::information(calibrationMessage(result, m_acquisitionPossible), m_window);
    return result;
}

std::optional<ProtocolRun::Patient> ProtocolRun::currentPatient() const
{
    QSqlQuery q(m_data->database());
    q.prepare(QStringLiteral(
        "SELECT PK_PAT, POIDS, TAILLE, POINTURE, CLASSE FROM Patient WHERE PK_PAT = ?"));
    q.addBindValue(m_data->currentPatient());
    // No patient selected gives a key of 0 or less, and the query is then not run.
    if (m_data->currentPatient() <= 0 || !q.exec() || !q.next())
        return std::nullopt;
    Patient p;
    p.key = q.value(0).toInt();
    p.weight = q.value(1).toString();
    p.height = q.value(2).toString();
    p.shoeSize = q.value(3).toString();
    p.classe = q.value(4).toInt();
    return p;
}

// Reuses the current examination if it is this patient's and dated today, completes it if a
// measurement is missing, and otherwise inserts a new one. The row is written only after the
// measurements have been checked, so a refusal leaves the table unchanged.
std::optional<ProtocolRun::Examination> ProtocolRun::chooseExamination(const Patient &patient,
                                                                       bool *missingData)
{
    QSqlDatabase db = m_data->database();
    Examination exam;
    bool complete = false;
    QSqlQuery current(db);
    current.prepare(QStringLiteral("SELECT PK_EXA, DATE_EXA, TAILLE, POINTURE, CLASSE "
                                   "FROM Examen WHERE PK_EXA = ? AND FK_PAT = ?"));
    current.addBindValue(m_data->currentExamination());
    current.addBindValue(patient.key);
    // The patient key in the WHERE clause keeps a current examination left over from another
    // patient from being used.
    if (current.exec() && current.next() && current.value(1).toDate() == QDate::currentDate()) {
        exam.key = current.value(0).toInt();
        exam.height = current.value(2).toString();
        exam.shoeSize = current.value(3).toString();
        exam.classe = current.value(4).toInt();
        // Blank text or a NULL class makes the examination incomplete; the NULL test is needed
        // because toInt() would turn it into 0, the child class.
        complete = !exam.height.trimmed().isEmpty() && !exam.shoeSize.trimmed().isEmpty() &&
                   !current.value(4).isNull();
    }
    if (!complete) {
        // A new examination, or today's completed, takes the patient's measurements.
        exam.appended = exam.key == 0;
        // All three values are replaced together, so in an incomplete examination of today even a
        // value that was filled in gives way to the patient's.
        exam.height = patient.height;
        exam.shoeSize = patient.shoeSize;
        exam.classe = patient.classe;
    }
    // Without them nothing is recorded, and nothing is written: an examination of today
    // stays as it was.
    if (!positiveRounded(exam.shoeSize) || !positiveRounded(exam.height)) {
        *missingData = true;
        practice::messages::error(tr("Acquisition impossible ! Veuillez renseigner la POINTURE "
                                     "et la TAILLE du patient."),
                                  m_window);
        return std::nullopt;
    }
    // A complete examination keeps its own height, shoe size and class, even if the patient's
    // record has changed since.
    if (complete)
        return exam;

    QSqlQuery write(db);
    if (exam.appended) {
        write.prepare(QStringLiteral("INSERT INTO Examen (FK_USE, DATE_EXA, POIDS, TAILLE, "
                                     "POINTURE, CLASSE, FK_PAT) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    } else {
        write.prepare(QStringLiteral("UPDATE Examen SET FK_USE = ?, DATE_EXA = ?, POIDS = ?, "
                                     "TAILLE = ?, POINTURE = ?, CLASSE = ? WHERE PK_EXA = ?"));
    }
    // One list serves both statements, so their placeholders must keep the same order. Only the
    // last differs: FK_PAT for the INSERT, PK_EXA for the UPDATE.
    const QVariantList values{m_data->currentUser(),
                              QDate::currentDate(),
                              patient.weight,
                              patient.height,
                              patient.shoeSize,
                              patient.classe,
                              exam.appended ? patient.key : exam.key};
    for (int i = 0; i < values.size(); ++i)
        write.bindValue(i, values.at(i));
    QString error;
    if (!practice::execOneRow(write, &error)) {
        practice::messages::error(error, m_window);
        return std::nullopt;
    }
    // An UPDATE yields no new key, so the key found above is kept in that case.
    if (exam.appended)
        exam.key = write.lastInsertId().toInt();
    return exam;
}

// Writes the measure row that links the trial to its examination, then marks the trial with its
// norm and stimulation names. On failure the message has been shown here, and measureKey may hold
// a number that must not be used; run() reads it only on success.
bool ProtocolRun::storeMeasure(int examKey, int32_t trial, int normKey, int stimulationKey,
                               int *measureKey)
{
    QSqlDatabase db = m_data->database();
    const QTime now = QTime::currentTime();
    // The time is rebuilt from hours, minutes and seconds to drop the milliseconds. The order of
    // this list is that of the INSERT's columns.
    const QVariantList measure{QTime(now.hour(), now.minute(), now.second()),
                               QLatin1String(kEquoraMeasureType),
                               VTNbImg(trial),
                               VTGetFreq(trial),
                               static_cast<double>(std::lround(VTGetDuree(trial) * 1000.0)),
                               examKey,
                               trial,
                               m_data->currentUser()};
    QString error;
    // Both writes share one transaction so that a failed update of the trial does not leave a
    // measure row behind on its own.
    const bool stored = practice::runInTransaction(
        db,
        [&](QString *why) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO Mesure (HEURE, TYPE, NBIMAGE, FREQUENCE, "
                                          "DUREE, FK_EXA, FK_DAT, FK_USE) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 0; i < measure.size(); ++i)
                insert.bindValue(i, measure.at(i));
            if (!practice::execOneRow(insert, why))
                return false;
            *measureKey = insert.lastInsertId().toInt();
            // The trial keeps the norm of its protocol step and the stimulation names it
            // was recorded with.
            QSqlQuery find(db);
            find.prepare(QStringLiteral("SELECT ID_Acq FROM Posturo WHERE ID_Acq = ?"));
            find.addBindValue(trial);
            // With no such row the measure is still kept, without a norm or stimulation key. The
            // test comes first because execOneRow would otherwise be given an update that matches
            // nothing.
            if (!find.exec() || !find.next())
                return true;
            // Ends the active SELECT before the same row is updated on this connection.
            find.finish();
            QSqlQuery update(db);
            update.prepare(
                QStringLiteral("UPDATE Posturo SET FK_Norm = ?, FK_Stimu = ? WHERE ID_Acq = ?"));
            update.addBindValue(normKey);
            update.addBindValue(stimulationKey);
            update.addBindValue(trial);
            return practice::execOneRow(update, why);
        },
        &error);
    if (!stored)
        practice::messages::error(error, m_window);
    return stored;
}

void ProtocolRun::startInfo(int frequencyHz)
{
    // Forgets the weight of an earlier run, so that it cannot be stored for this patient.
    m_lastWeightText.clear();
    m_info.start(infoIntervalMs(frequencyHz));
}

void ProtocolRun::stopInfo()
{
    m_info.stop();
}

// Runs at each timer tick and once more after each trial. The weight text is kept even if the page
// has no field for it.
void ProtocolRun::showInfo()
{
    float weight = 0.0f;
    float inclination = 0.0f;
    float offset = 0.0f;
    VTGetInfoAcqui(&weight, &inclination, &offset);
    m_lastWeightText = infoText(weight);
    if (m_widgets.weight)
        m_widgets.weight->setText(m_lastWeightText);
    if (m_widgets.inclination)
        m_widgets.inclination->setText(infoText(inclination));
    if (m_widgets.offset)
        m_widgets.offset->setText(infoText(offset));
}

void ProtocolRun::clearInfo()
{
    for (QLineEdit *field : {m_widgets.weight, m_widgets.inclination, m_widgets.offset}) {
        if (field)
            field->clear();
    }
    m_lastWeightText.clear();
}

void ProtocolRun::prepareLibrary()
{
    // When no colours have been set, the library keeps the palette it has; the trajectory option
    // is switched on either way.
    if (m_colours) {
        VTSetColor(kPaletteBackground, m_colours->background);
        VTSetColor(kPaletteText, m_colours->text);
        VTSetColor(kPaletteFeet, m_colours->feet);
        VTSetColor(kPaletteLine, m_colours->line);
    }
    VTConfig(kLiveTrajectoryOption, 1);
}

int32_t ProtocolRun::record(const QString &caption, const QString &text, int32_t durationMs,
                            int frequencyHz, const QString &code, const QString &situation,
                            int32_t patientType, int32_t shoeSize, int32_t height)
{
    // The box has to stay open while the library records, so this call must not wait for an
    // answer; hide() below closes it.
    m_box->showMessage(caption, text);
    repaintDrawing();
    // The live trajectory goes to the page's drawing box (the measure set's pictures may
    // have taken the library's drawing window since).
    if (m_widgets.drawing) {
        VTInitDraw(m_widgets.drawing, 0, 0, pixels(m_widgets.drawing->height()),
                   pixels(m_widgets.drawing->width()));
    }
    // Named variables keep the UTF-8 bytes alive during the call; constData() of a temporary from
    // an earlier statement would dangle.
    const QByteArray codeText = code.toUtf8();
    const QByteArray situationText = situation.toUtf8();
    const int32_t id = VTCreateEquorix(durationMs, frequencyHz, codeText.constData(),
                                       situationText.constData(), patientType, shoeSize, height);
    // The library may end without waiting for the box (busy, no drawing window).
    m_box->hide();
    return id;
}

void ProtocolRun::repaintDrawing()
{
    if (m_widgets.drawing)
        m_widgets.drawing->update();
}

// A failed deletion is only shown: run() still reports the examination key as 0.
void ProtocolRun::deleteAppended(const Examination &exam)
{
    QString error;
    if (!m_data->deleteExamination(exam.key, &error))
        practice::messages::error(error, m_window);
}

void ProtocolRun::refreshDetails(int examKey)
{
    // The order matters: the examinations are read again first so that a new key can be found,
    // then the current one is set, and the measures are read last, once it is known whose they
    // are.
    reselect(m_data->examinations());
    if (examKey > 0)
        m_data->setCurrentExamination(examKey);
    else
        m_data->setCurrentPatient(m_data->currentPatient());
    reselect(m_data->measures());
}

// Stores the weight as text in whole units: 72.46 becomes 72. With no positive weight the record
// stays as it is, and the signal is sent only after a successful write.
void ProtocolRun::storeWeight(const Patient &patient)
{
    const std::optional<int> weight = lastWeight();
    if (!weight)
        return;
    QSqlQuery update(m_data->database());
    update.prepare(QStringLiteral("UPDATE Patient SET POIDS = ? WHERE PK_PAT = ?"));
    update.addBindValue(QString::number(*weight));
    update.addBindValue(patient.key);
    QString error;
    if (!practice::execOneRow(update, &error)) {
        practice::messages::error(error, m_window);
        return;
    }
    Q_EMIT patientWeightStored(patient.key);
}

void ProtocolRun::setBusy(bool busy)
{
    // Set before the signal, so that a slot which calls run() or liveView() in response already
    // meets the new state.
    m_running = busy;
    Q_EMIT busyChanged(busy);
}

} // namespace clinical
