// What the tests of Equora's main window share: a data folder made by `equorix-db init` in
// the folder ctest gives the program (EQUORIX_HOME), made anew for each test; the simulated
// force plate on a pseudo-terminal; the program's start up to the main window (the login
// left out); rows written straight into the tables; screenshots in build/screenshots.
//
// The library fixes its application folder when it is loaded, so every test of a program
// works in that one folder.
#pragma once

#include "EquoraStart.h"
#include "TfmEquorixMain.h"

#include "ForcePlateSim.h"

#include "MessageBoxes.h"
#include "PatientModel.h"
#include "Program.h"
#include "TF_Data.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace equoratest {

using namespace clinical;
namespace messages = practice::messages;

// startPlate writes the same 3 as a literal for PortComm in VELTRA.INI; change both together,
// since the ports entry goes in under this number.
inline constexpr int kSimPort = 3;
inline constexpr int kDeadlineMs = 60000;
inline constexpr int kTrialFrequencyHz = 40;
inline constexpr int kTrialSamples = 400; // 10 s at 40 Hz
inline constexpr int kPosturographyKind = 6;

// Records a failure and returns null when no descendant has that type and name. The test runs on,
// so a caller that uses the pointer at once would crash.
template <typename T> T *child(const QWidget &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

inline void screenshot(QWidget &widget, const QString &name)
{
    // Pending layout and paint events run first, so that the grab shows the widget's current
    // state.
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

inline QStringList takeShown()
{
    // Copied before the reset, so the caller gets what was shown since the last one.
    const QStringList shown = messages::shown();
    messages::reset();
    return shown;
}

class EquoraWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        practice::setProgram(practice::Program::Equora);
        messages::reset();
        m_app = qEnvironmentVariable("EQUORIX_HOME");
        // Checked before the path is used: with an empty variable the next line would remove
        // "/DATA" at the root. A failed ASSERT in SetUp skips the test's body, but TearDown still
        // runs.
        ASSERT_FALSE(m_app.isEmpty());
        QDir(m_app + QStringLiteral("/DATA")).removeRecursively();
        // Settings of the previous test would carry over, for instance a VELTRA.INI naming a
        // pseudo-terminal that is gone.
        for (const char *file : {"aliases.ini", "VELTRA.INI", "Equorix.INI", "_veltra.log"})
            QFile::remove(m_app + QLatin1Char('/') + QLatin1String(file));
        QProcess tool;
        tool.start(QStringLiteral(VT_BIN_DIR "/equorix-db"),
                   {QStringLiteral("init"), m_app + QStringLiteral("/DATA"),
                    QStringLiteral("--alias"), QStringLiteral("EQUORIX")});
        // False also when the tool could not be started; the exit code is worth reading only after
        // a finished run.
        ASSERT_TRUE(tool.waitForFinished(kDeadlineMs));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        writeFile(QStringLiteral("Equorix.INI"), "[Main]\r\nLanguage=12\r\nAgeAdulte=14\r\n");
        ASSERT_TRUE(m_runtime.isValid());
    }
    void TearDown() override
    {
        // The program goes before the simulated plate. m_start is declared after m_sim, so plain
        // destruction keeps the same order.
        m_start.reset();
        m_sim.reset();
        messages::reset();
    }

    void writeFile(const QString &name, const QByteArray &content)
    {
        QFile file(m_app + QLatin1Char('/') + name);
        // A fatal failure leaves this helper alone; the caller goes on.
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
        // Written whole before the ports entry is added: writeFile truncates, so the other order
        // would lose the entry.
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
        // Without a data module no window is built, and the caller gets null.
        if (!m_start->dataModule())
            return nullptr;
        return m_start->createMainWindow();
    }

    // Needs a startWindow() that got its data module.
    QSqlDatabase db() const { return m_start->dataModule()->database(); }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        // Values bind to the ? marks by position. Without a row the result is an invalid QVariant,
        // which toInt() turns into 0.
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
        // Parents go in first: the examination needs the patient's key, and the measure needs
        // those of the examination and the trial.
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
            // At 0.05 rad a sample, 400 samples cover 20 rad, a little over three turns; x stays
            // within -3 to 3 and y within -14 to -6. A sample is two floats, x then y, so the blob
            // takes 400 x 8 = 3200 bytes.
            const float angle = float(i) * 0.05f;
            const float xy[2] = {3.0f * std::cos(angle), 4.0f * std::sin(angle) - 10.0f};
            samples.append(reinterpret_cast<const char *>(xy), sizeof xy);
        }
        // The duration is in milliseconds: 400 * 1000 / 40 = 10000. Multiplying first keeps the
        // integer division exact.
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
        // The rows went in by plain SQL, which a model does not notice; select() reads the table
        // again.
        m_start->dataModule()->patients()->select();
        return s;
    }

    QString m_app;
    QTemporaryDir m_runtime;
    std::unique_ptr<fpsim::ForcePlateSim> m_sim;
    std::unique_ptr<EquoraStart> m_start;
};

} // namespace equoratest
