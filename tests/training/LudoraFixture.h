// What the tests of Ludora's windows share: a data folder made by `equorix-db init` in the
// folder ctest gives the program (EQUORIX_HOME), made anew for each test; the simulated
// force plate on a pseudo-terminal (streaming its sway model or a scripted path); the
// program's start up to the main window (the login left out); rows written straight into
// the tables; screenshots in build/screenshots.
//
// The library fixes its application folder when it is loaded, so every test of a program
// works in that one folder.
#pragma once

#include "LudoraStart.h"
#include "TfmLudorixMain.h"

#include "ForcePlateSim.h"
#include "Source.h"

#include "MessageBoxes.h"
#include "PracticeSettings.h"
#include "TF_Data.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ludoratest {

using namespace training;
namespace messages = practice::messages;

inline constexpr int kSimPort = 3;
inline constexpr int kDeadlineMs = 60000;

template <typename T> T *child(const QWidget &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

inline void screenshot(QWidget &widget, const QString &name)
{
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Texts of the message boxes shown (or answered) since the last call.
inline QStringList takeShown()
{
    const QStringList shown = messages::shown();
    messages::reset();
    return shown;
}

class LudoraFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
    QString veltraIni(const QString &key) const
    {
        return practice::readIniValue(m_app + QStringLiteral("/VELTRA.INI"),
                                      QStringLiteral("PlatePosturo"), key);
    }

    // The simulated plate on a pseudo-terminal named in VELTRA.INI; source: a scripted
    // path of the centre of pressure instead of the sway model.
    void startPlate(fpsim::Fault fault = fpsim::Fault::None,
                    std::shared_ptr<fpsim::Source> source = nullptr)
    {
        fpsim::Options options;
        options.linkType = 2;
        options.fault = fault;
        options.source = std::move(source);
        m_sim = std::make_unique<fpsim::ForcePlateSim>(options);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        writeFile(QStringLiteral("VELTRA.INI"),
                  "[PlatePosturo]\r\nTypePlate=2\r\nPortComm=3\r\nVisuRealTime=0\r\n");
        ASSERT_TRUE(m_sim->writePortsEntry((m_app + QStringLiteral("/VELTRA.INI")).toStdString(),
                                           kSimPort));
    }

    // The start up to the main window (the login left out), as the program runs it.
    TfmLudorixMain *startWindow()
    {
        m_start = std::make_unique<LudoraStart>(m_runtime.path());
        EXPECT_EQ(m_start->checkInstances(), LudoraStart::Instances::Alone);
        EXPECT_TRUE(m_start->openDatabase());
        if (!m_start->dataModule())
            return nullptr;
        return m_start->createMainWindow();
    }

    QVariant value(const QString &sql)
    {
        QSqlQuery query(m_start->dataModule()->database());
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

    // A patient row written straight into the table; its key. limits: LIMIT_H, LIMIT_B,
    // LIMIT_G, LIMIT_D, each left empty when null.
    int addPatient(const QString &nom, const QString &prenom,
                   const QList<QVariant> &limits = {QVariant(), QVariant(), QVariant(), QVariant()})
    {
        QSqlQuery insert(m_start->dataModule()->database());
        insert.prepare(QStringLiteral(
            "INSERT INTO Patient (NOM, PRENOM, BIRTHDT, POINTURE, TAILLE, DATE_PAT, FLAG, "
            "LIMIT_H, LIMIT_B, LIMIT_G, LIMIT_D) VALUES (?, ?, '1960-03-02', '38,5', '165', "
            "'2026-01-05', 'A', ?, ?, ?, ?)"));
        insert.addBindValue(nom);
        insert.addBindValue(prenom);
        for (const QVariant &limit : limits)
            insert.addBindValue(limit);
        EXPECT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        return insert.lastInsertId().toInt();
    }

    QString m_app;
    QTemporaryDir m_runtime;
    std::unique_ptr<fpsim::ForcePlateSim> m_sim;
    std::unique_ptr<LudoraStart> m_start;
};

} // namespace ludoratest
