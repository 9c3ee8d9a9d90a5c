// The clinical program's start and main window, offscreen, over a data folder made by
// `equorix-db init` and the library on the simulated force plate. Message, confirmation and
// input boxes are answered through the message helper's queue; every page leaves a
// screenshot in build/screenshots.
//
// The library fixes its application folder when it is loaded, so every test works in the
// one folder ctest gives this program (EQUORIX_HOME), made anew for each test.
#include "EquoraStart.h"
#include "InstanceGuard.h"
#include "TfmEquorixMain.h"
#include "TfmExamen.h"

#include "ForcePlateSim.h"

#include "LoginDialog.h"
#include "MessageBoxes.h"
#include "PatientModel.h"
#include "Program.h"
#include "TF_Data.h"

#include "TestSupport.h"

#include "veltra.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalServer>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace clinical;
namespace messages = practice::messages;

namespace {

constexpr int kSimPort = 3;
constexpr int kDeadlineMs = 60000;
constexpr int kTrialFrequencyHz = 40;
constexpr int kTrialSamples = 400; // 10 s at 40 Hz
constexpr int kPosturographyKind = 6;

const QString kMandatory = QStringLiteral("Les champs en couleur sont obligatoires !");
const QString kBadWeight =
    QStringLiteral("Format incorrect pour le poids du patient ... Corrigez S.V.P. !");
const QString kBadShoeSize =
    QStringLiteral("Format incorrect pour la pointure du patient ... Corrigez S.V.P. !");
const QString kBadHeight =
    QStringLiteral("Format incorrect pour la taille du patient ... Corrigez S.V.P. !");
const QString kDuplicate =
    QStringLiteral("Patient existant ... Annuler les modifications et rechercher le patient !");
const QString kEditing = QStringLiteral("Mode édition activé ... Vous devez valider ou annuler !");
const QString kInUse =
    QStringLiteral("Cette référence est en cours d'utilisation ... Suppression impossible !");
const QString kPlateAbsent = QStringLiteral("Plate-forme absente ou défectueuse !");
const QString kLudora = QStringLiteral(
    "Attention ! Ludora est ouvert : vous ne pourrez pas faire d'acquisition dans Equora.");

template <typename T> T *child(const QWidget &parent, const QString &name)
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

QStringList takeShown()
{
    const QStringList shown = messages::shown();
    messages::reset();
    return shown;
}

class EquoraMain : public ::testing::Test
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

    // The simulated plate on a pseudo-terminal named in VELTRA.INI.
    void startPlate(fpsim::Fault fault = fpsim::Fault::None)
    {
        fpsim::Options options;
        options.linkType = 2;
        options.fault = fault;
        m_sim = std::make_unique<fpsim::ForcePlateSim>(options);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        writeFile(QStringLiteral("VELTRA.INI"),
                  "[PlatePosturo]\r\nTypePlate=2\r\nPortComm=3\r\nVisuRealTime=0\r\n");
        ASSERT_TRUE(m_sim->writePortsEntry((m_app + QStringLiteral("/VELTRA.INI")).toStdString(),
                                           kSimPort));
    }

    // The start up to the main window (the login left out), as the program runs it.
    TfmEquorixMain *startWindow()
    {
        m_start = std::make_unique<EquoraStart>(m_runtime.path());
        EXPECT_EQ(m_start->checkInstances(), EquoraStart::Instances::Alone);
        EXPECT_TRUE(m_start->openDatabase());
        if (!m_start->dataModule())
            return nullptr;
        return m_start->createMainWindow();
    }

    QSqlDatabase db() const { return m_start->dataModule()->database(); }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(db());
        query.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        return query.next() ? query.value(0) : QVariant();
    }
    int insert(const QString &sql, const QVariantList &values)
    {
        QSqlQuery query(db());
        query.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        return query.lastInsertId().toInt();
    }
    int patientCount() { return value(QStringLiteral("SELECT COUNT(*) FROM Patient")).toInt(); }

    // A patient with one examination and one measure of a stored trial (a slow circle).
    struct Stored
    {
        int patient = 0;
        int exam = 0;
        int measure = 0;
    };
    Stored addPatientWithMeasure(const QString &name)
    {
        Stored s;
        s.patient = insert(QStringLiteral("INSERT INTO Patient (NOM, PRENOM, BIRTHDT, POINTURE, "
                                          "TAILLE, POIDS, CLASSE, FK_USE) VALUES (?, 'Anne', "
                                          "'1970-03-02', '38,0', '165', '60', 1, 1)"),
                           {name});
        s.exam = insert(QStringLiteral("INSERT INTO Examen (FK_PAT, DATE_EXA, INTITULE, CLASSE, "
                                       "POINTURE, TAILLE) VALUES (?, '2026-02-11', 'Bilan', 1, "
                                       "'38,0', '165')"),
                        {s.patient});
        QByteArray samples;
        for (int i = 0; i < kTrialSamples; ++i) {
            const float angle = float(i) * 0.05f;
            const float xy[2] = {3.0f * std::cos(angle), 4.0f * std::sin(angle) - 10.0f};
            samples.append(reinterpret_cast<const char *>(xy), sizeof xy);
        }
        const int trial = insert(
            QStringLiteral("INSERT INTO Posturo (TypeAcq, ID_Pla, CodeType, Duree, Frequence, "
                           "TypePatient, Situation, Data, Pointure, Taille, FK_Norm, FK_Stimu) "
                           "VALUES (?, 0, 'Romberg adulte', ?, ?, 1, '0000000', ?, '38', '165', "
                           "1, 1)"),
            {kPosturographyKind, kTrialSamples * 1000 / kTrialFrequencyHz, kTrialFrequencyHz,
             samples});
        s.measure = insert(QStringLiteral("INSERT INTO Mesure (HEURE, TYPE, NBIMAGE, DUREE, "
                                          "FREQUENCE, FK_EXA, FK_DAT) VALUES ('09:30:00', 'W', "
                                          "?, ?, ?, ?, ?)"),
                           {kTrialSamples, kTrialSamples * 1000 / kTrialFrequencyHz,
                            kTrialFrequencyHz, s.exam, trial});
        m_start->dataModule()->patients()->select();
        return s;
    }

    QString m_app;
    QTemporaryDir m_runtime;
    std::unique_ptr<fpsim::ForcePlateSim> m_sim;
    std::unique_ptr<EquoraStart> m_start;
};

// ---- The window -----------------------------------------------------------------------------

TEST_F(EquoraMain, PagesToolbarsAndMenuOfTheMainWindow)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr) << takeShown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->objectName(), QStringLiteral("fmEquorixMain"));
    EXPECT_EQ(window->libraryResult(), 1);
    EXPECT_TRUE(window->acquisitionsAllowed());
    addPatientWithMeasure(QStringLiteral("DURAND"));
    window->showPatient(value(QStringLiteral("SELECT MIN(PK_PAT) FROM Patient")).toInt());
    window->show();
    EXPECT_TRUE(takeShown().isEmpty());

    auto *pages = child<QTabWidget>(*window, QStringLiteral("PC_PAGE"));
    ASSERT_NE(pages, nullptr);
    const struct
    {
        const char *sheet;
        const char *caption;
        const char *toolbar;
    } kPages[] = {
        {"TS_Patient", "Patient", "TB_Patient"},  {"TS_Examen", "Examen", "TB_Examen"},
        {"TS_Mesure", "Acquisition", "TB_Acqui"}, {"TS_Detail", "Analyse détaillée", "TB_Analyse"},
        {"TS_Graph", "Graphes", "TB_Graph"},      {"TS_Compare", "Comparaison", "P_Compare"},
        {"TS_Rapport", "Rapport", "TB_Rapport"},  {"TS_Courrier", "Courrier", "TB_Courrier"},
    };
    ASSERT_EQ(pages->count(), TfmEquorixMain::kPageCount);
    for (int i = 0; i < pages->count(); ++i) {
        SCOPED_TRACE(kPages[i].sheet);
        EXPECT_EQ(pages->widget(i)->objectName(), QLatin1String(kPages[i].sheet));
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(kPages[i].caption));
        auto *bar = child<QWidget>(*pages->widget(i), QLatin1String(kPages[i].toolbar));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(0, 0, 0x40));
        ASSERT_TRUE(window->changePage(i));
        screenshot(*window, QStringLiteral("equora_%1").arg(i));
    }
    ASSERT_TRUE(window->changePage(TfmEquorixMain::PagePatient));

    // The controls the other commands and the tests find by name.
    for (const char *name : {"B_Acqui", "B_Test", "B_Etal"})
        EXPECT_TRUE(child<QPushButton>(*window, QLatin1String(name))->isEnabled()) << name;
    for (const char *name : {"cbTypeAcq", "pbDessin1", "pbDessin2", "pbDessin6", "ePoids",
                             "eInclinaison", "eDeport", "eHeure", "TM_Note3", "T_Nom", "T_Prof",
                             "B_Pat_New", "B_Exa_Del", "B_Mes_Modif", "fmExamen"})
        EXPECT_NE(window->findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    EXPECT_FALSE(child<QWidget>(*window, QStringLiteral("ePoids"))->isVisible());
    // Printing comes later: shown, disabled.
    EXPECT_FALSE(child<QToolButton>(*window, QStringLiteral("B_Pat_Print"))->isEnabled());
    auto *menu = child<QMenuBar>(*window, QStringLiteral("mnuMain"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 5);
    EXPECT_FALSE(child<QAction>(*window, QStringLiteral("mnuParam"))->isEnabled());
    EXPECT_TRUE(child<QAction>(*window, QStringLiteral("mnuTypes"))->isEnabled());
    // The protocols of the table, the first one chosen.
    auto *protocols = child<QComboBox>(*window, QStringLiteral("cbTypeAcq"));
    EXPECT_EQ(protocols->count(), value(QStringLiteral("SELECT COUNT(*) FROM Type")).toInt());
    EXPECT_EQ(window->protocol().code, protocols->itemText(0));
}

} // namespace
