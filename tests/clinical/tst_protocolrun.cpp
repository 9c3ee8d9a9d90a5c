// The acquisitions of the Acquisition page on the simulated force plate, without the main
// window: protocol runs (examination chosen or appended, measure rows, the trials' norm
// and stimulation keys, the measure set, the patient's weight), runs that stop half-way,
// the live view, the calibration test and the live values.
#include "ProtocolRun.h"
#include "TMesures.h"
#include "TfmMsgBox.h"

#include "ClinicalBed.h"
#include "MeasureSetFixture.h"

#include "MessageBoxes.h"
#include "Program.h"
#include "TF_Data.h"

#include "veltra.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace clinical;
namespace messages = practice::messages;

namespace {

// Short protocols keep the runs quick: half a second per measure at 40 Hz, the
// duration typed with a decimal comma.
const QString kTwo = QStringLiteral("Court deux");
// The name doubles as the Code of its Type row, so runs and the live view look the protocol up
// under this exact text.
const QString kThree = QStringLiteral("Court trois");
// The protocols last 0.5 s at 40 Hz, so each complete measure holds 0.5 × 40 = 20 samples.
// Changing Duree or Freq in the Type rows means changing this count and the duration below.
constexpr int kSamplesPerMeasure = 20;
constexpr int kMeasureMs = 500;
// Compared as a whole with the messages shown, so any change of wording or punctuation in the
// application has to be repeated here.
const QString kMissing = QStringLiteral(
    "Acquisition impossible ! Veuillez renseigner la POINTURE et la TAILLE du patient.");

// Answers the instruction box as it appears: true presses OK, false closes it. Each text
// shown is kept; before() runs just before answer i.
class BoxAnswerer : public QObject
{
public:
    // The answers have to arrive while the caller is still inside run() or liveView(), so a timer
    // watches the box instead of the test pressing a button afterwards. The timer only fires when
    // that call lets events through.
    BoxAnswerer(TfmMsgBox *box, QList<bool> answers)
        : m_box(box)
        , m_answers(std::move(answers))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            // Between two measures the box is hidden and the tick does nothing. Once the answers
            // are used up, a further box would stay open, so a test must supply one answer for
            // each box it expects.
            if (!m_box->isVisible() || m_answers.isEmpty())
                return;
            // The text is stored before the answer is given, which makes the size minus one the
            // index of the answer: the first box gives size 1 and calls before(0).
            texts << m_box->text();
            if (before)
                before(int(texts.size()) - 1);
            // The answer leaves the list before the box closes, so one answer serves exactly one
            // box.
            if (m_answers.takeFirst())
                m_box->accept();
            else
                m_box->reject();
        });
        // Polling starts at construction, so the answerer must be created before the call that
        // opens the box.
        m_poll.start(1);
    }
    QStringList texts;
    // Optional: an empty function is skipped. It runs with the box still open, so it can change
    // the database between two measures of the same run.
    std::function<void(int)> before;

private:
    // Borrowed from the ProtocolRun under test, which must outlive the answerer. The answerers
    // here are locals of a test or helper, while the run belongs to the fixture.
    TfmMsgBox *m_box;
    QList<bool> m_answers;
    QTimer m_poll;
};

// Builds a fresh data module, measure set, set of widgets and ProtocolRun for each test, over a
// database and two protocols set up once for the suite. Rows written by one test therefore remain
// for the next, which is why the tests filter by patient or compare counts taken before and after.
class ProtocolRunTest : public vt::test::MeasureSetFixture
{
protected:
    // This static function hides the one of the base class, so the base version is called
    // explicitly, and first, because the inserts below need its database.
    static void SetUpTestSuite()
    {
        MeasureSetFixture::SetUpTestSuite();
        practice::setProgram(practice::Program::Equora);
        // One duration is written with a comma and the other with a point, so both spellings are
        // exercised. Unused measures have an empty situation and norm 0. The norms differ by
        // position, 1, 2 for the first protocol and 3, 4, 1 for the second, so a trial given the
        // wrong position's norm shows up.
        db().exec(QStringLiteral("INSERT INTO Type (Code, Duree, Freq, Nb_Mesures, MES_1, MES_2, "
                                 "MES_3, MES_4, FK_NORM_1, FK_NORM_2, FK_NORM_3, FK_NORM_4) "
                                 "VALUES (?, '0,5', 40, 2, '0000000', '1100000', '', '', "
                                 "1, 2, 0, 0), (?, '0.5', 40, 3, '0000000', '1000000', "
                                 "'0100000', '', 3, 4, 1, 0)"),
                  {kTwo, kThree});
    }

    // The order matters: the data module must be open before the measure set takes its database,
    // and both must exist before the run receives pointers to them.
    void SetUp() override
    {
        MeasureSetFixture::SetUp();
        // Tests compare the complete list of messages shown, so anything left by an earlier test
        // would make them fail.
        messages::reset();
        m_data = std::make_unique<practice::TF_Data>(dataFolder(), QStringLiteral("run-test"));
        QString error;
        // A fatal failure here leaves SetUp, and GoogleTest then skips the test body, so no test
        // runs with a null m_run.
        ASSERT_TRUE(m_data->open(&error)) << error.toStdString();
        // User 1 is what the tests expect in FK_USE of the examinations and measures a run writes.
        // newExamination() uses 7 instead, so the two can be told apart.
        m_data->setCurrentUser(1);
        m_measures = std::make_unique<TMesures>(m_data->database());
        m_drawing = std::make_unique<QWidget>();
        // The widget is never shown by these tests, so no layout or window gives it a size and it
        // is set by hand.
        m_drawing->resize(300, 300);
        // The loop goes through pointers to the members because a unique_ptr cannot be copied into
        // the list.
        for (auto *field : {&m_weight, &m_inclination, &m_offset})
            *field = std::make_unique<QLineEdit>();
        // The run gets plain pointers, and the fixture keeps ownership of everything behind them.
        m_run =
            std::make_unique<ProtocolRun>(m_data.get(), m_measures.get(),
                                          AcquisitionWidgets{m_drawing.get(), m_weight.get(),
                                                             m_inclination.get(), m_offset.get()},
                                          nullptr);
    }

    // Releases in the reverse order of SetUp: the run points at the measure set and the data
    // module, and the measure set works on the module's database, so each user goes before what it
    // uses.
    void TearDown() override
    {
        m_run.reset();
        m_measures.reset();
        m_data.reset();
        messages::reset();
    }

    // A patient with the given measurements, current in the data module.
    int newPatient(const QString &name, const QVariant &shoeSize, const QVariant &height,
                   const QVariant &weight = QVariant())
    {
        // An absent weight is bound as NULL, the state in which a recorded run fills in the
        // patient's weight. CLASSE 1 reappears as the class of an appended examination and as
        // TypePatient of its trials.
        db().exec(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, POINTURE, TAILLE, "
                                 "POIDS, CLASSE, FLAG) VALUES (?, 'Anne', '1970-03-02', ?, ?, "
                                 "?, 1, 'A')"),
                  {name, shoeSize, height, weight});
        // The row just inserted is taken to be the one with the highest key.
        const int key = value("SELECT MAX(PK_PAT) FROM Patient").toInt();
        m_data->setCurrentPatient(key);
        return key;
    }

    // An examination of the current patient dated date, made current.
    int newExamination(const QDate &date, const QVariant &shoeSize, const QVariant &height)
    {
        // The weight 61, class 0 and user 7 are deliberately unlike the patients' data and the
        // current user, so a test can see whether a run rewrote the row or left it alone.
        db().exec(QStringLiteral("INSERT INTO Examen (FK_PAT, DATE_EXA, POINTURE, TAILLE, "
                                 "POIDS, CLASSE, INTITULE, FK_USE) "
                                 "VALUES (?, ?, ?, ?, '61', 0, 'Bilan', 7)"),
                  {m_data->currentPatient(), date, shoeSize, height});
        const int key = value("SELECT MAX(PK_EXA) FROM Examen").toInt();
        m_data->setCurrentExamination(key);
        return key;
    }

    // Yields an invalid QVariant when the query gives no value, so a missing row reads as null, or
    // as 0 through toInt(). A check for null alone does not prove that the row exists.
    static QVariant value(const char *sql, std::initializer_list<QVariant> values = {})
    {
        return db().scalar(QString::fromLatin1(sql), values).value_or(QVariant());
    }
    static int count(const char *sql, std::initializer_list<QVariant> values = {})
    {
        return value(sql, values).toInt();
    }

    // Runs the protocol with one answer per instruction box and returns when the run has ended.
    // The answerer lives only for this call, so its timer cannot touch a box opened later by the
    // test. The texts are copied out even when the run stopped half-way.
    RunResult runAnswering(const QString &protocol, const QList<bool> &answers,
                           QStringList *texts = nullptr,
                           const std::function<void(int)> &before = {})
    {
        BoxAnswerer answerer(m_run->messageBox(), answers);
        answerer.before = before;
        const RunResult result = m_run->run(protocol);
        if (texts)
            *texts = answerer.texts;
        return result;
    }

    // Members are destroyed from last to first, so with m_run declared last the run would also go
    // before the objects it points at if TearDown had not reset them.
    std::unique_ptr<practice::TF_Data> m_data;
    std::unique_ptr<TMesures> m_measures;
    std::unique_ptr<QWidget> m_drawing;
    std::unique_ptr<QLineEdit> m_weight, m_inclination, m_offset;
    std::unique_ptr<ProtocolRun> m_run;
};

// Follows one complete run from the instruction boxes to the rows written, the measures loaded and
// the fields cleared. The patient has a shoe size with a decimal comma and no weight, which brings
// in both the rounding and the filling in of the weight.
TEST_F(ProtocolRunTest, RecordsEachMeasureOfANewExaminationOfToday)
{
    const int patient =
        newPatient(QStringLiteral("Durand"), QStringLiteral("38,5"), QStringLiteral("165"));
    QList<bool> busy;
    int loaded = 0;
    QStringList weights;
    QObject::connect(m_run.get(), &ProtocolRun::busyChanged, [&](bool on) { busy << on; });
    QObject::connect(m_run.get(), &ProtocolRun::measuresLoaded, [&](int n) { loaded = n; });
    // Clearing the field also emits textChanged. Empty texts are skipped so that the last entry
    // stays the last weight displayed, needed below for the value stored with the patient.
    QObject::connect(m_weight.get(), &QLineEdit::textChanged, [&](const QString &t) {
        if (!t.isEmpty())
            weights << t;
    });
    QStringList texts;
    const RunResult r = runAnswering(kTwo, {true, true}, &texts);

    ASSERT_EQ(r.outcome, RunResult::Outcome::Recorded) << r.lastResult;
    EXPECT_TRUE(r.examAppended);
    // Exactly one change each way: a repeated signal would fail as surely as a missing one.
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("Positionnez le patient dans la situation :\nYeux Ouverts"),
                         QStringLiteral("Positionnez le patient dans la situation :\nYeux Fermés\n"
                                        "Avec pour stimulation : Mousse")}));
    // The examination takes the patient's measurements and the current user.
    QSqlQuery exam = db().query(QStringLiteral("SELECT FK_PAT, DATE_EXA, POINTURE, TAILLE, "
                                               "CLASSE, FK_USE FROM Examen WHERE PK_EXA = ?"),
                                {r.examKey});
    ASSERT_TRUE(exam.next());
    EXPECT_EQ(exam.value(0).toInt(), patient);
    EXPECT_EQ(exam.value(1).toDate(), QDate::currentDate());
    // The examination keeps the shoe size as typed, while the trials checked further down carry it
    // rounded to 39.
    EXPECT_EQ(exam.value(2).toString(), QStringLiteral("38,5"));
    EXPECT_EQ(exam.value(3).toString(), QStringLiteral("165"));
    EXPECT_EQ(exam.value(4).toInt(), 1);
    EXPECT_EQ(exam.value(5).toInt(), 1);
    EXPECT_EQ(m_data->currentExamination(), r.examKey);

    // Two measure rows pointing at their trials, which carry the protocol's norms and the
    // stimulation names in use.
    ASSERT_EQ(r.measureKeys.size(), 2);
    // Both trials are expected to point at the newest Stimulation row, including the first, whose
    // situation has no stimulation.
    const int stimulation = value("SELECT MAX(PK_STIMU) FROM Stimulation").toInt();
    // These repeat FK_NORM_1 and FK_NORM_2, and the situations MES_1 and MES_2, of the two-measure
    // protocol inserted in SetUpTestSuite.
    const int norms[] = {1, 2};
    const char *situations[] = {"0000000", "1100000"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // The inner join gives a row only if FK_DAT leads to an existing trial, so a measure
        // without its trial fails at next() rather than comparing empty values.
        QSqlQuery m = db().query(
            QStringLiteral("SELECT m.TYPE, m.NBIMAGE, m.FREQUENCE, m.DUREE, m.FK_EXA, m.FK_USE, "
                           "p.FK_Norm, p.FK_Stimu, p.CodeType, p.Situation, p.Pointure, p.Taille, "
                           "p.TypePatient FROM Mesure m JOIN Posturo p ON p.ID_Acq = m.FK_DAT "
                           "WHERE m.PK_MES = ?"),
            {r.measureKeys.at(k)});
        ASSERT_TRUE(m.next()) << "no trial behind the measure";
        EXPECT_EQ(m.value(0).toString(), QStringLiteral("W"));
        EXPECT_EQ(m.value(1).toInt(), kSamplesPerMeasure);
        EXPECT_EQ(m.value(2).toInt(), 40);
        EXPECT_EQ(m.value(3).toInt(), kMeasureMs);
        EXPECT_EQ(m.value(4).toInt(), r.examKey);
        EXPECT_EQ(m.value(5).toInt(), 1);
        EXPECT_EQ(m.value(6).toInt(), norms[k]);
        EXPECT_EQ(m.value(7).toInt(), stimulation);
        EXPECT_EQ(m.value(8).toString(), kTwo);
        EXPECT_EQ(m.value(9).toString(), QLatin1String(situations[k]));
        EXPECT_EQ(m.value(10).toString(), QStringLiteral("39")); // 38,5 rounded
        EXPECT_EQ(m.value(11).toString(), QStringLiteral("165"));
        EXPECT_EQ(m.value(12).toInt(), 1);
    }

    // The measures are loaded for the analysis page.
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(m_measures->count(), 2);
    // Slots count from 1 and the keys from 0, so slot 1 holds the measure at index 0.
    EXPECT_EQ(m_measures->slot(1).measureKey, r.measureKeys.at(0));
    EXPECT_EQ(m_measures->slot(2).normKey, 2);
    EXPECT_GT(m_measures->slot(2).id, 0);

    // The live values ran during the run, and are cleared after it; the patient had no
    // weight and takes the last one shown.
    ASSERT_FALSE(weights.isEmpty());
    // Two decimals after a point, whatever the locale, with an optional minus sign: 70.40 matches,
    // 70,40 and 70.4 do not.
    const QRegularExpression twoDecimals(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    EXPECT_TRUE(twoDecimals.match(weights.last()).hasMatch()) << weights.last().toStdString();
    EXPECT_TRUE(m_weight->text().isEmpty());
    EXPECT_TRUE(m_inclination->text().isEmpty());
    // The weight is stored as a whole number: a last display of 70.40 would be kept as 70.
    EXPECT_EQ(value("SELECT POIDS FROM Patient WHERE PK_PAT = ?", {patient}).toString(),
              QString::number(qRound(weights.last().toDouble())));
    EXPECT_TRUE(messages::shown().isEmpty()) << messages::shown().join('|').toStdString();
}

// Three runs for the same patient, each starting from what the previous one left: an examination
// of yesterday, then one of today, then an incomplete one of today.
TEST_F(ProtocolRunTest, ReusesOrCompletesTheExaminationOfTodayOnly)
{
    const int patient = newPatient(QStringLiteral("Martin"), QStringLiteral("42"),
                                   QStringLiteral("180"), QStringLiteral("75"));
    // An earlier day's examination is left alone: a new one is appended.
    const int old = newExamination(QDate::currentDate().addDays(-1), QStringLiteral("40"),
                                   QStringLiteral("170"));
    const RunResult first = runAnswering(kTwo, {true, true});
    ASSERT_EQ(first.outcome, RunResult::Outcome::Recorded) << first.lastResult;
    EXPECT_NE(first.examKey, old);
    EXPECT_TRUE(first.examAppended);

    // A second run the same day records into the same examination.
    const RunResult second = runAnswering(kTwo, {true, true});
    ASSERT_EQ(second.outcome, RunResult::Outcome::Recorded) << second.lastResult;
    // The examination appended by the first run is now today's, so the second run finds it without
    // the test selecting it.
    EXPECT_EQ(second.examKey, first.examKey);
    EXPECT_FALSE(second.examAppended);
    // Two runs of two measures make four rows in this examination. The patient has two
    // examinations, yesterday's and the one appended.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mesure WHERE FK_EXA = ?", {first.examKey}), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Examen WHERE FK_PAT = ?", {patient}), 2);
    EXPECT_EQ(m_measures->count(), 2); // the set holds the last run only
    // The patient's own weight stays.
    EXPECT_EQ(value("SELECT POIDS FROM Patient WHERE PK_PAT = ?", {patient}).toString(),
              QStringLiteral("75"));

    // Today's examination without a shoe size is completed from the patient.
    const int today = newExamination(QDate::currentDate(), QVariant(), QStringLiteral("170"));
    const RunResult third = runAnswering(kTwo, {true, true});
    ASSERT_EQ(third.outcome, RunResult::Outcome::Recorded) << third.lastResult;
    EXPECT_EQ(third.examKey, today);
    QSqlQuery exam = db().query(
        QStringLiteral("SELECT POINTURE, TAILLE, POIDS, FK_USE FROM Examen WHERE PK_EXA = ?"),
        {today});
    ASSERT_TRUE(exam.next());
    EXPECT_EQ(exam.value(0).toString(), QStringLiteral("42"));
    // The height was present, at 170, yet becomes the patient's 180: completing the examination
    // replaces its measurements together, not just the missing one. The weight goes from 61 to 75
    // and the user from 7 to 1 in the same way.
    EXPECT_EQ(exam.value(1).toString(), QStringLiteral("180"));
    EXPECT_EQ(exam.value(2).toString(), QStringLiteral("75"));
    EXPECT_EQ(exam.value(3).toInt(), 1);
}

// What survives a cancelled box depends on the examination. One appended by the run disappears
// with its measures and trials, while one that existed before keeps the measures completed so far.
TEST_F(ProtocolRunTest, AStoppedRunKeepsOnlyWhatAnExistingExaminationHeld)
{
    struct Case
    {
        const char *name;
        QString protocol;
        QList<bool> answers;
        bool existing; // an examination of today exists before the run
        // Expected number of measures, and equally of trials, once the run has stopped.
        int measuresLeft;
    };
    // The last two cases give the same answers, so one measure is complete when the second box is
    // cancelled. It is removed with the new examination, leaving 0, but stays in the existing one,
    // leaving 1.
    const Case cases[] = {
        {"first of two cancelled, new examination", kTwo, {false}, false, 0},
        {"second of three cancelled, new examination", kThree, {true, false}, false, 0},
        {"second of three cancelled, examination of today", kThree, {true, false}, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int patient =
            newPatient(QString::fromLatin1(c.name), QStringLiteral("38"), QStringLiteral("160"));
        const int existing = c.existing ? newExamination(QDate::currentDate(), QStringLiteral("38"),
                                                         QStringLiteral("160"))
                                        : 0;
        // The cases share one database, so trials are counted as a difference from this starting
        // point.
        const int trialsBefore = count("SELECT COUNT(*) FROM Posturo");
        int loaded = 0;
        QObject::connect(m_run.get(), &ProtocolRun::measuresLoaded, [&](int n) { loaded = n; });
        QStringList texts;
        const RunResult r = runAnswering(c.protocol, c.answers, &texts);

        EXPECT_EQ(r.outcome, RunResult::Outcome::Stopped);
        EXPECT_EQ(r.lastResult, VT_ERR_CANCELLED);
        // Every answer was used and no box followed the cancelled one.
        EXPECT_EQ(texts.size(), c.answers.size());
        EXPECT_EQ(count("SELECT COUNT(*) FROM Examen WHERE FK_PAT = ?", {patient}),
                  c.existing ? 1 : 0);
        // The key returned is 0 when the appended examination was removed, so a caller is not left
        // with the key of a deleted row.
        EXPECT_EQ(r.examKey, existing);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Mesure m JOIN Examen e ON e.PK_EXA = m.FK_EXA "
                        "WHERE e.FK_PAT = ?",
                        {patient}),
                  c.measuresLeft);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Posturo") - trialsBefore, c.measuresLeft);
        EXPECT_EQ(r.measureKeys.size(), c.measuresLeft);
        // Nothing of a stopped run is loaded.
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(m_measures->count(), 0);
        EXPECT_TRUE(m_weight->text().isEmpty());
        EXPECT_FALSE(m_run->messageBox()->isVisible());
        // The weight was shown during the measure, but a stopped run does not write it to the
        // patient.
        EXPECT_TRUE(value("SELECT POIDS FROM Patient WHERE PK_PAT = ?", {patient}).isNull());
        // The lambda holds a reference to this iteration's loaded, while m_run lives on into the
        // next one, so the connection must end here.
        QObject::disconnect(m_run.get(), &ProtocolRun::measuresLoaded, nullptr, nullptr);
    }
}

TEST_F(ProtocolRunTest, ATrialKeptForLaterKeepsTheRunsEarlierMeasures)
{
    // The database refuses the second trial: the library keeps it for a later store, and
    // the first measure, already stored in the new examination, stays.
    const int patient =
        newPatient(QStringLiteral("Refus"), QStringLiteral("38"), QStringLiteral("160"));
    // Index 1 is the second box. By then the first trial is stored, so the trigger meets only the
    // second insert.
    const RunResult r = runAnswering(kTwo, {true, true}, nullptr, [](int i) {
        if (i == 1)
            db().exec(QStringLiteral("CREATE TRIGGER refuse_trial BEFORE INSERT ON Posturo "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    });
    // Dropped before the checks, because an ASSERT that fails leaves the test at once and the
    // trigger would then refuse the trials of later tests in the suite.
    db().exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_trial"));
    EXPECT_EQ(r.outcome, RunResult::Outcome::Stopped);
    EXPECT_EQ(r.lastResult, VT_ERR_TRIAL_KEPT);
    // The examination is new here too, but unlike after a cancelled box it stays, and with it the
    // first measure and its trial.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Examen WHERE FK_PAT = ?", {patient}), 1);
    ASSERT_EQ(r.measureKeys.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mesure m JOIN Posturo p ON p.ID_Acq = m.FK_DAT "
                    "WHERE m.PK_MES = ?",
                    {r.measureKeys.at(0)}),
              1);
}

// The measurements are checked before anything else happens: no box opens and no row is added or
// completed, even when today's examination exists and lacks its own values.
TEST_F(ProtocolRunTest, WithoutShoeSizeOrHeightNothingIsRecordedOrWritten)
{
    struct Case
    {
        const char *name;
        QVariant shoeSize, height;
        bool todayExists;
    };
    // Three forms of unusable value: NULL, an empty text and a text that is not a number. In the
    // last case today's examination is incomplete too, so it would be a candidate for completion
    // if the run went that far.
    const Case cases[] = {
        {"no shoe size, no examination", QVariant(), QStringLiteral("160"), false},
        {"no height, no examination", QStringLiteral("38"), QStringLiteral(""), false},
        {"unreadable shoe size, incomplete examination of today", QStringLiteral("3x"),
         QStringLiteral("160"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages::reset();
        const int patient = newPatient(QString::fromLatin1(c.name), c.shoeSize, c.height);
        const int today =
            c.todayExists ? newExamination(QDate::currentDate(), QVariant(), QVariant()) : 0;
        const int trialsBefore = count("SELECT COUNT(*) FROM Posturo");
        QList<bool> busy;
        QObject::connect(m_run.get(), &ProtocolRun::busyChanged, [&](bool on) { busy << on; });
        QStringList texts;
        const RunResult r = runAnswering(kTwo, {true, true}, &texts);
        QObject::disconnect(m_run.get(), &ProtocolRun::busyChanged, nullptr, nullptr);

        EXPECT_EQ(r.outcome, RunResult::Outcome::MissingData);
        EXPECT_EQ(messages::shown(), QStringList{kMissing});
        EXPECT_TRUE(texts.isEmpty());
        // The busy state is switched on and off again even for a refused run, so a page that
        // disables its controls on this signal gets them back.
        EXPECT_EQ(busy, (QList<bool>{true, false}));
        EXPECT_EQ(count("SELECT COUNT(*) FROM Posturo"), trialsBefore);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Examen WHERE FK_PAT = ?", {patient}),
                  c.todayExists ? 1 : 0);
        if (today) {
            // Today's examination is left as it was.
            QSqlQuery exam = db().query(QStringLiteral("SELECT POINTURE, TAILLE, FK_USE, POIDS "
                                                       "FROM Examen WHERE PK_EXA = ?"),
                                        {today});
            ASSERT_TRUE(exam.next());
            EXPECT_TRUE(exam.value(0).isNull());
            EXPECT_TRUE(exam.value(1).isNull());
            EXPECT_EQ(exam.value(2).toInt(), 7);
            EXPECT_EQ(exam.value(3).toString(), QStringLiteral("61"));
        }
    }
}

TEST_F(ProtocolRunTest, LiveViewShowsThePlateAndStoresNothing)
{
    newPatient(QStringLiteral("Vue"), QStringLiteral("38"), QStringLiteral("160"));
    const int trialsBefore = count("SELECT COUNT(*) FROM Posturo");
    const int examsBefore = count("SELECT COUNT(*) FROM Examen");
    QStringList weights;
    QObject::connect(m_weight.get(), &QLineEdit::textChanged, [&](const QString &t) {
        if (!t.isEmpty())
            weights << t;
    });
    // runAnswering() only starts run(), so the live view needs its own answerer. It has a single
    // box to accept, whatever the number of measures in the protocol.
    BoxAnswerer answerer(m_run->messageBox(), {true});
    ASSERT_TRUE(m_run->liveView(kTwo));
    EXPECT_EQ(answerer.texts,
              QStringList{QStringLiteral("Lancer la visualisation en temps réel.")});
    // Weights were displayed while the view ran, and the field is empty again afterwards.
    EXPECT_FALSE(weights.isEmpty());
    EXPECT_TRUE(m_weight->text().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Posturo"), trialsBefore);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Examen"), examsBefore);
    EXPECT_FALSE(m_run->running());
}

TEST_F(ProtocolRunTest, CalibrationTellsTheResultOfTheEmptyPlateTest)
{
    // The result code goes to the caller and the message to the user, so both are checked.
    EXPECT_EQ(m_run->calibrate(), VT_OK);
    EXPECT_EQ(messages::shown(), QStringList{QStringLiteral("Plate-forme recalibrée.")});
}

// The interval is 1000 ms divided by the frequency: 40 Hz gives 25 ms and 5 Hz gives 200 ms. Zero
// and negative frequencies have no usable quotient and fall back to one second.
TEST(ProtocolRunRules, LiveValuesFollowTheProtocolsFrequency)
{
    const struct
    {
        int frequencyHz, intervalMs;
    } cases[] = {{40, 25}, {20, 50}, {10, 100}, {5, 200}, {0, 1000}, {-5, 1000}};
    for (const auto &c : cases)
        EXPECT_EQ(infoIntervalMs(c.frequencyHz), c.intervalMs) << c.frequencyHz;
    // The text has a decimal point and is padded to two decimals, so 686.7 becomes 686.70.
    EXPECT_EQ(infoText(686.7f), QStringLiteral("686.70"));
    EXPECT_EQ(infoText(-0.5f), QStringLiteral("-0.50"));
}

// Checks the mapping from result code to message directly, without fixture or plate, so codes that
// the simulated calibration does not return are covered as well.
TEST(ProtocolRunRules, CalibrationMessages)
{
    const QString recalibrated = QStringLiteral("Plate-forme recalibrée.");
    const QString stepDown = QStringLiteral("Faire descendre le patient de la plate-forme et "
                                            "relancer l'application pour accéder aux "
                                            "acquisitions !");
    const struct
    {
        // The flag decides the message for result 2 only: true reports success, false asks the
        // patient to step down. Codes -4 to -6 share the response error and -2 and -3 the port
        // error. The remaining ones tried, -1, -7 and 0, get the unexpected error, so 0 does not
        // count as success here.
        int32_t result;
        bool possible;
        QString message;
    } cases[] = {
        {1, false, recalibrated},
        {2, true, recalibrated},
        {2, false, stepDown},
        {-6, false, QStringLiteral("Erreur Réponse")},
        {-5, false, QStringLiteral("Erreur Réponse")},
        {-4, false, QStringLiteral("Erreur Réponse")},
        {-3, false, QStringLiteral("Erreur Port Com")},
        {-2, true, QStringLiteral("Erreur Port Com")},
        {-1, false, QStringLiteral("Erreur inattendue")},
        {-7, false, QStringLiteral("Erreur inattendue")},
        {0, false, QStringLiteral("Erreur inattendue")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(calibrationMessage(c.result, c.possible), c.message)
            << c.result << " " << c.possible;
    }
}

} // namespace
