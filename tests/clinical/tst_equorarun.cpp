// The clinical program end to end, offscreen, with the simulated force plate: the first
// start sets the ADMIN password, the login, a new patient typed on the Patient page, its
// examination, protocol runs from the Acquisition page validated or called off from the
// instruction box, the measures stored and loaded, the analysis page. Screenshots of the
// acquisition page during and after a run go to build/screenshots.
//
// The library fixes its application folder when it is loaded, so the test works in the
// one folder ctest gives this program (EQUORIX_HOME).
#include "EquoraStart.h"
#include "TfmEquorixMain.h"

#include "ForcePlateSim.h"

#include "LoginDialog.h"
#include "MessageBoxes.h"
#include "PatientModel.h"
#include "Program.h"
#include "TF_Data.h"

#include "veltra.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace clinical;
namespace messages = practice::messages;

namespace {

constexpr int kSimPort = 3;
constexpr int kDeadlineMs = 60000;
const QString kPassword = QStringLiteral("Clinique7");
// Short protocols keep the runs quick: half a second per measure at 40 Hz.
const QString kTwo = QStringLiteral("Essai deux");
const QString kThree = QStringLiteral("Essai trois");
constexpr int kTwoNorms[] = {1, 2};

template <typename T> T *child(const QObject &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

void screenshot(QWidget &widget, const QString &name)
{
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Answers the program's instruction box whenever it shows: true presses OK, false closes
// the box. during(i) runs just before answer i.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer(QWidget *window, QList<bool> answers, std::function<void(int)> during = {})
        : m_answers(std::move(answers))
        , m_during(std::move(during))
    {
        m_box = window->findChild<QDialog *>(QStringLiteral("fmMsgBox"));
        EXPECT_NE(m_box, nullptr);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (!m_box || !m_box->isVisible() || m_answers.isEmpty())
                return;
            if (m_during)
                m_during(m_answered);
            ++m_answered;
            if (m_answers.takeFirst())
                m_box->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
            else
                m_box->close();
        });
        m_poll.start(1);
    }
    int answered() const { return m_answered; }

private:
    QDialog *m_box = nullptr;
    QList<bool> m_answers;
    std::function<void(int)> m_during;
    int m_answered = 0;
    QTimer m_poll;
};

class EquoraRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        practice::setProgram(practice::Program::Equora);
        messages::reset();
        m_app = qEnvironmentVariable("EQUORIX_HOME");
        ASSERT_FALSE(m_app.isEmpty());
        QDir(m_app + QStringLiteral("/DATA")).removeRecursively();
        for (const char *file : {"aliases.ini", "VELTRA.INI", "Equorix.INI", "_veltra.log"})
            QFile::remove(m_app + QLatin1Char('/') + QLatin1String(file));
        QProcess tool;
        tool.start(QStringLiteral(VT_BIN_DIR "/equorix-db"),
                   {QStringLiteral("init"), m_app + QStringLiteral("/DATA"),
                    QStringLiteral("--alias"), QStringLiteral("EQUORIX")});
        ASSERT_TRUE(tool.waitForFinished(kDeadlineMs));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        writeFile(QStringLiteral("Equorix.INI"), "[Main]\r\nLanguage=12\r\nAgeAdulte=14\r\n");
        ASSERT_TRUE(m_runtime.isValid());

        fpsim::Options options;
        options.linkType = 2;
        m_sim = std::make_unique<fpsim::ForcePlateSim>(options);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        // The live trajectory is drawn during the recordings, as at the practice.
        writeFile(QStringLiteral("VELTRA.INI"),
                  "[PlatePosturo]\r\nTypePlate=2\r\nPortComm=3\r\nVisuRealTime=1\r\n");
        ASSERT_TRUE(m_sim->writePortsEntry((m_app + QStringLiteral("/VELTRA.INI")).toStdString(),
                                           kSimPort));
    }
    void TearDown() override
    {
        m_start.reset();
        m_sim.reset();
        messages::reset();
    }

    void writeFile(const QString &name, const QByteArray &content)
    {
        QFile file(m_app + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QSqlDatabase db() const { return m_start->dataModule()->database(); }
    QSqlQuery exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(db());
        query.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        EXPECT_TRUE(query.exec()) << sql.toStdString() << ": "
                                  << query.lastError().text().toStdString();
        return query;
    }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query = exec(sql, values);
        return query.next() ? query.value(0) : QVariant();
    }
    int count(const QString &sql, const QVariantList &values = {})
    {
        return value(sql, values).toInt();
    }

    // The start as the program runs it, the login answered when it shows: on the first
    // start it asks the ADMIN password twice.
    TfmEquorixMain *startAndLogin()
    {
        m_start = std::make_unique<EquoraStart>(m_runtime.path());
        EXPECT_EQ(m_start->checkInstances(), EquoraStart::Instances::Alone);
        EXPECT_TRUE(m_start->openDatabase());
        if (!m_start->dataModule())
            return nullptr;
        practice::TfmLogin *login = m_start->loginDialog();
        EXPECT_TRUE(login->firstStart());
        QTimer::singleShot(0, login, [login] {
            QTest::keyClicks(child<QLineEdit>(*login, QStringLiteral("edPassword")), kPassword);
            QTest::keyClicks(child<QLineEdit>(*login, QStringLiteral("edConfirm")), kPassword);
            child<QPushButton>(*login, QStringLiteral("btOk"))->click();
        });
        EXPECT_TRUE(m_start->login());
        // The protocols of the runs, before the window lists them.
        exec(QStringLiteral("INSERT INTO Type (Code, Duree, Freq, Nb_Mesures, MES_1, MES_2, "
                            "MES_3, MES_4, FK_NORM_1, FK_NORM_2, FK_NORM_3, FK_NORM_4) VALUES "
                            "(?, '0,5', 40, 2, '0000000', '1000000', '', '', 1, 2, 0, 0), "
                            "(?, '0.5', 40, 3, '0000000', '1000000', '0100000', '', 1, 2, 1, 0)"),
             {kTwo, kThree});
        TfmEquorixMain *window = m_start->createMainWindow();
        if (window) {
            window->resize(1280, 800);
            window->show();
        }
        return window;
    }

    // A patient typed on the Patient page: each missing or malformed field is refused
    // with its message and nothing is posted; then the complete patient is validated and
    // the program goes on to a new examination, validated too.
    int typeNewPatient(TfmEquorixMain &window)
    {
        EXPECT_TRUE(window.changePage(TfmEquorixMain::PagePatient));
        child<QToolButton>(window, QStringLiteral("B_Pat_New"))->click();
        const QString mandatory = QStringLiteral("Les champs en couleur sont obligatoires !");
        const auto badFormat = [](const char *what) {
            return QStringLiteral("Format incorrect pour %1 du patient ... Corrigez S.V.P. !")
                .arg(QLatin1String(what));
        };
        const QList<std::pair<const char *, QString>> valid{
            {"T_Nom", QStringLiteral("LEFEBVRE")},     {"T_Prenom", QStringLiteral("Claire")},
            {"T_BirthDT", QStringLiteral("14061978")}, {"T_Pointure", QStringLiteral("385")},
            {"T_Taille", QStringLiteral("168")},       {"T_Poids", QString()},
        };
        const struct
        {
            const char *field;
            QString text;
            QString message;
        } refused[] = {
            {"T_Nom", QString(), mandatory},
            {"T_Prenom", QString(), mandatory},
            {"T_Pointure", QString(), mandatory},
            {"T_Taille", QString(), mandatory},
            {"T_BirthDT", QString(), mandatory},
            {"T_Poids", QStringLiteral("soixante"), badFormat("le poids")},
            {"T_Pointure", QStringLiteral("000"), badFormat("la pointure")},
            {"T_Taille", QStringLiteral("000"), badFormat("la taille")},
        };
        const auto type = [&window](const char *field, const QString &text) {
            auto *edit = child<QLineEdit>(window, QLatin1String(field));
            edit->setFocus();
            edit->clear();
            edit->home(false);
            QTest::keyClicks(edit, text);
        };
        for (const auto &r : refused) {
            SCOPED_TRACE(r.field);
            messages::reset();
            for (const auto &[field, text] : valid)
                type(field, QLatin1String(field) == QLatin1String(r.field) ? r.text : text);
            child<QToolButton>(window, QStringLiteral("B_Pat_OK"))->click();
            EXPECT_EQ(messages::shown(), QStringList{r.message});
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Patient")), 0);
            EXPECT_TRUE(window.editing(TfmEquorixMain::PagePatient));
        }
        messages::reset();
        for (const auto &[field, text] : valid)
            type(field, text);
        child<QToolButton>(window, QStringLiteral("B_Pat_OK"))->click();
        EXPECT_EQ(messages::shown(), QStringList()) << "the patient was refused";
        const int patient = value(QStringLiteral("SELECT PK_PAT FROM Patient WHERE NOM = ?"),
                                  {QStringLiteral("LEFEBVRE")})
                                .toInt();
        EXPECT_EQ(window.currentPage(), int(TfmEquorixMain::PageExamen));
        child<QToolButton>(window, QStringLiteral("B_Exa_OK"))->click();
        EXPECT_EQ(window.currentPage(), int(TfmEquorixMain::PageAcquisition));
        return patient;
    }

    // A patient with its measurements (and an examination of date when valid), current.
    int addPatient(TfmEquorixMain &window, const QString &name, const QDate &examDate = {})
    {
        const int patient =
            exec(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, POINTURE, TAILLE, "
                                "POIDS, CLASSE, FK_USE, FLAG) VALUES (?, 'Paul', '1980-05-06', "
                                "'42,0', '180', '80', 1, 1, 'A')"),
                 {name})
                .lastInsertId()
                .toInt();
        if (examDate.isValid()) {
            exec(QStringLiteral("INSERT INTO Examen (FK_PAT, DATE_EXA, POINTURE, TAILLE, CLASSE, "
                                "FK_USE) VALUES (?, ?, '42,0', '180', 1, 1)"),
                 {patient, examDate});
        }
        m_start->dataModule()->patients()->select();
        window.showPatient(patient);
        return patient;
    }

    // Chooses the protocol on the Acquisition page and presses "Acquisition".
    void runProtocol(TfmEquorixMain &window, const QString &protocol)
    {
        ASSERT_TRUE(window.changePage(TfmEquorixMain::PageAcquisition));
        auto *box = child<QComboBox>(window, QStringLiteral("cbTypeAcq"));
        box->setCurrentIndex(box->findText(protocol));
        ASSERT_EQ(window.protocol().code, protocol);
        auto *acqui = child<QPushButton>(window, QStringLiteral("B_Acqui"));
        ASSERT_TRUE(acqui->isEnabled());
        acqui->click();
    }

    int examinations(int patient)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Examen WHERE FK_PAT = ?"), {patient});
    }
    int measures(int patient)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Mesure m JOIN Examen e ON "
                                    "e.PK_EXA = m.FK_EXA WHERE e.FK_PAT = ?"),
                     {patient});
    }

    QString m_app;
    QTemporaryDir m_runtime;
    std::unique_ptr<fpsim::ForcePlateSim> m_sim;
    std::unique_ptr<EquoraStart> m_start;
};

TEST_F(EquoraRun, FromTheFirstStartToTheMeasuresOfAProtocol)
{
    TfmEquorixMain *window = startAndLogin();
    ASSERT_NE(window, nullptr) << messages::shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users WHERE NOM = 'ADMIN'")), 1);
    // The password just chosen opens the next login.
    practice::TfmLogin next(m_start->dataModule(), false);
    EXPECT_FALSE(next.firstStart());
    child<QLineEdit>(next, QStringLiteral("edUser"))->setText(QStringLiteral("ADMIN"));
    QTest::keyClicks(child<QLineEdit>(next, QStringLiteral("edPassword")), kPassword);
    next.okClick();
    EXPECT_EQ(next.result(), QDialog::Accepted);
    ASSERT_TRUE(window->acquisitionsAllowed());

    const int patient = typeNewPatient(*window);
    ASSERT_GT(patient, 0);
    const int exam = window->currentExaminationKey();
    ASSERT_GT(exam, 0);

    // A two-measure run, validated from the instruction box; the page is photographed
    // while the second measure waits for its go.
    QList<bool> disabledDuring;
    BoxAnswerer answers(window, {true, true}, [&](int i) {
        disabledDuring << !child<QPushButton>(*window, QStringLiteral("B_Acqui"))->isEnabled();
        if (i == 1)
            screenshot(*window, QStringLiteral("equora_acquisition_during_run"));
    });
    runProtocol(*window, kTwo);
    EXPECT_EQ(answers.answered(), 2);
    EXPECT_EQ(disabledDuring, (QList<bool>{true, true}));
    EXPECT_EQ(window->currentPage(), int(TfmEquorixMain::PageAnalyse));
    screenshot(*window, QStringLiteral("equora_analysis_after_run"));

    // Two measure rows of the examination created with the patient, pointing at stored
    // trials that carry the protocol's norms; both loaded.
    QSqlQuery rows = exec(QStringLiteral("SELECT m.PK_MES, p.FK_Norm, p.CodeType FROM Mesure m "
                                         "LEFT JOIN Posturo p ON p.ID_Acq = m.FK_DAT "
                                         "WHERE m.FK_EXA = ? ORDER BY m.PK_MES"),
                          {exam});
    int k = 0;
    for (; rows.next(); ++k) {
        ASSERT_LT(k, 2);
        EXPECT_EQ(rows.value(1).toInt(), kTwoNorms[k]) << "measure " << k;
        EXPECT_EQ(rows.value(2).toString(), kTwo);
        EXPECT_EQ(window->measureSet().slot(k + 1).measureKey, rows.value(0).toInt());
        EXPECT_GT(window->measureSet().slot(k + 1).id, 0);
    }
    EXPECT_EQ(k, 2);
    EXPECT_EQ(window->measureSet().count(), 2);
    EXPECT_EQ(examinations(patient), 1);
    // The patient typed without a weight takes the plate's.
    EXPECT_GT(
        value(QStringLiteral("SELECT POIDS FROM Patient WHERE PK_PAT = ?"), {patient}).toInt(), 0);
    ASSERT_TRUE(window->changePage(TfmEquorixMain::PageAcquisition));
    EXPECT_TRUE(child<QPushButton>(*window, QStringLiteral("B_Acqui"))->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(*window, QStringLiteral("ePoids"))->text().isEmpty());
    // The reserved key shows the live weight, and hides it again.
    auto *weight = child<QLineEdit>(*window, QStringLiteral("ePoids"));
    QTest::keyClick(window->findChild<QWidget *>(QStringLiteral("TS_Mesure")), Qt::Key_P);
    EXPECT_FALSE(weight->isHidden());
    screenshot(*window, QStringLiteral("equora_acquisition_after_run"));
    QTest::keyClick(window->findChild<QWidget *>(QStringLiteral("TS_Mesure")), Qt::Key_P,
                    Qt::ShiftModifier);
    EXPECT_TRUE(weight->isHidden());

    // A second run the same day records into the same examination.
    BoxAnswerer again(window, {true, true});
    runProtocol(*window, kTwo);
    EXPECT_EQ(examinations(patient), 1);
    EXPECT_EQ(measures(patient), 4);
    EXPECT_EQ(window->currentPage(), int(TfmEquorixMain::PageAnalyse));
    EXPECT_TRUE(messages::shown().isEmpty()) << messages::shown().join('|').toStdString();
}

TEST_F(EquoraRun, ACalledOffRunKeepsOnlyWhatAnExistingExaminationHeld)
{
    TfmEquorixMain *window = startAndLogin();
    ASSERT_NE(window, nullptr) << messages::shown().join(QLatin1Char('\n')).toStdString();
    struct Case
    {
        const char *name;
        QString protocol;
        QList<bool> answers;
        bool todayExists;
        int measuresLeft;
    };
    const Case cases[] = {
        {"first of two called off, no examination", kTwo, {false}, false, 0},
        {"second of three called off, no examination", kThree, {true, false}, false, 0},
        {"second of three called off, examination of today", kThree, {true, false}, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int patient = addPatient(*window, QString::fromLatin1(c.name),
                                       c.todayExists ? QDate::currentDate() : QDate());
        const int trials = count(QStringLiteral("SELECT COUNT(*) FROM Posturo"));
        BoxAnswerer answers(window, c.answers);
        runProtocol(*window, c.protocol);
        EXPECT_EQ(answers.answered(), c.answers.size());
        EXPECT_EQ(examinations(patient), c.todayExists ? 1 : 0);
        EXPECT_EQ(measures(patient), c.measuresLeft);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Posturo")) - trials, c.measuresLeft);
        // The page stays, its commands back, nothing loaded.
        EXPECT_EQ(window->currentPage(), int(TfmEquorixMain::PageAcquisition));
        EXPECT_TRUE(child<QPushButton>(*window, QStringLiteral("B_Acqui"))->isEnabled());
        EXPECT_EQ(window->measureSet().count(), 0);
    }
}

} // namespace
