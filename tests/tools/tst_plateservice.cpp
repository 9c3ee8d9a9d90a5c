// veltra-service plate status, image and ghosts, and walk record, against usbplate-sim: what
// each prints, the image it writes (the simulator's pressure model, read through the
// library), the ghost list it stores, the walk it stores, and a non-zero exit with a
// message for every failure.
#include "PressureModel.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

// Deadlines for things that take a few seconds; they only stop a hung run.
constexpr int kProcessDeadlineMs = 60000;
// The set-up primes the plate with one scan: the first image read is the model's second.
constexpr int kFirstImageIndex = 1;

const QString kQuadrixLibrary = QStringLiteral(VT_IFLIB_SIM_DIR "/libHvMuxUSB.so");

QString bin(const char *name)
{
    return QStringLiteral(VT_BIN_DIR "/") + QLatin1String(name);
}

struct ProcessRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

class PlateServiceTest : public ::testing::Test
{
protected:
    ~PlateServiceTest() override
    {
        if (m_sim && m_sim->state() != QProcess::NotRunning) {
            m_sim->terminate();
            m_sim->waitForFinished(kProcessDeadlineMs);
        }
    }

    // VELTRA.INI names the plate model; the database EQUORIX is made by the database tool.
    void prepare(const char *model)
    {
        m_app.write(QStringLiteral("VELTRA.INI"),
                    QByteArray("[PLATE]\r\nInterface=USB\r\nNAME=") + model + "\r\n");
        const ProcessRun init = run(bin("equorix-db"), {"init", m_app.file("DATA"), "--alias",
                                                 "EQUORIX"});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }

    // Starts usbplate-sim as device 0 of <app>/devices and waits until it answers.
    void startSim(const QStringList &options)
    {
        m_sim = std::make_unique<QProcess>();
        m_sim->start(bin("usbplate-sim"),
                     QStringList{"--root", m_app.file("devices")} + options);
        QDeadlineTimer deadline(kProcessDeadlineMs);
        QByteArray output;
        while (!output.contains("device 0 at") && !deadline.hasExpired()) {
            if (!m_sim->waitForReadyRead(int(deadline.remainingTime())))
                break;
            output += m_sim->readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("device 0 at")) << m_sim->readAllStandardError().data();
    }

    ProcessRun run(const QString &program, const QStringList &arguments) const
    {
        QProcess p;
        p.start(program, arguments);
        ProcessRun r;
        if (!p.waitForFinished(kProcessDeadlineMs)) {
            p.kill();
            p.waitForFinished();
            r.err = QStringLiteral("did not finish");
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    ProcessRun service(const QStringList &arguments) const
    {
        return run(bin("veltra-service"), arguments);
    }

    vt::test::TempAppFolder m_app;
    std::unique_ptr<QProcess> m_sim;
};

TEST_F(PlateServiceTest, StatusNamesTheModelItsSizeVersionsThresholdAndScanSpeed)
{
    const struct
    {
        const char *model;
        const char *size;
        const char *type;
    } cases[] = {
        {"HVL40PCB", "40", "11"},
        {"HVLQUAD", "48", "9"},
        {"HVL64PCB", "64", "14"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        prepare(c.model);
        startSim({"--size", c.size});
        const ProcessRun status = service({"plate", "status"});
        EXPECT_EQ(status.exitCode, 0) << status.err.toStdString();
        const QStringList expected = {
            QStringLiteral("Plate model: %1 (type %2)").arg(c.model, c.type),
            QStringLiteral("Size: %1 x %1 cells").arg(c.size),
            QStringLiteral("Maximum rate: 220 images/s"),
            // The simulator's version block: FPGA 3.1, firmware 1.5.
            QStringLiteral("FPGA version: 3.1 (301)"),
            QStringLiteral("Firmware version: 1.5 (105)"),
            // The plate's own threshold is its configuration byte 3.
            QStringLiteral("Noise threshold: 7 (plate: 2)"),
            QStringLiteral("Scan speed: 100 images/s"),
        };
        for (const QString &line : expected)
            EXPECT_TRUE(status.out.contains(line + "\n")) << line.toStdString() << "\n"
                                                          << status.out.toStdString();
        m_sim->terminate();
        m_sim->waitForFinished(kProcessDeadlineMs);
    }
}

TEST_F(PlateServiceTest, ImageIsThePressureModelsTwoFeetAsPgmAndTextGrid)
{
    prepare("HVL64PCB");
    startSim({"--size", "64", "--scene", "two-feet", "--no-noise", "--seed", "7"});
    const QString pgm = m_app.file("feet.pgm");
    const ProcessRun image = service({"plate", "image", pgm});
    ASSERT_EQ(image.exitCode, 0) << image.err.toStdString();

    const QByteArray file = vt::test::readFile(pgm);
    const QByteArray header = "P5\n64 64\n255\n";
    ASSERT_EQ(file.size(), header.size() + 64 * 64);
    ASSERT_TRUE(file.startsWith(header));
    const std::vector<uint8_t> pixels(file.begin() + header.size(), file.end());

    // Feet in the middle of the plate, no noise: none of the plate's corrections touch the
    // image, so the cells are the model's own.
    pressure::ModelOptions options;
    options.size = 64;
    options.scene = pressure::Scene::TwoFeet;
    options.seed = 7;
    options.noise = false;
    const std::vector<uint8_t> expected =
        pressure::PressureModel(options).image(kFirstImageIndex);
    EXPECT_EQ(pixels, expected);
    int leftHalf = 0;
    int rightHalf = 0;
    for (size_t cell = 0; cell < pixels.size(); ++cell) {
        if (pixels[cell] > 0)
            ++(cell % 64 < 32 ? leftHalf : rightHalf);
    }
    EXPECT_GT(leftHalf, 50) << "a left foot";
    EXPECT_GT(rightHalf, 50) << "a right foot";

    // The text grid: one line of 64 characters per row between bars, blank where a cell
    // reads 0.
    static const QRegularExpression gridLine(QStringLiteral("^\\|(.{64})\\|$"),
                                             QRegularExpression::MultilineOption);
    std::vector<QString> rows;
    for (auto it = gridLine.globalMatch(image.out); it.hasNext();)
        rows.push_back(it.next().captured(1));
    ASSERT_EQ(rows.size(), 64U) << image.out.toStdString();
    for (size_t cell = 0; cell < pixels.size(); ++cell) {
        const QChar shown = rows[cell / 64][qsizetype(cell % 64)];
        EXPECT_EQ(shown == QLatin1Char(' '), pixels[cell] == 0) << "cell " << cell;
    }
}

TEST_F(PlateServiceTest, GhostsCountsTheCellsThatReadOnAnEmptyPlate)
{
    prepare("HVLQUAD");
    startSim({"--size", "48", "--scene", "nobody", "--no-noise", "--ghost", "100,1000,2000"});
    const ProcessRun ghosts = service({"plate", "ghosts"});
    EXPECT_EQ(ghosts.exitCode, 0) << ghosts.err.toStdString();
    EXPECT_TRUE(ghosts.out.contains("Ghost cells: 3 ")) << ghosts.out.toStdString();
    const QByteArray ini = vt::test::readFile(m_app.file("VELTRA.INI"));
    EXPECT_TRUE(ini.contains("GhostTable=100,1000,2000")) << ini.data();
}

// A QUADRIX plate is left measuring (the scan speed starts it) when the program ends. It
// stops and closes while its interface library still stands: a call into the simulated
// library after the library's own teardown aborts the process with a message. The unload
// still writes its lines to the end.
TEST_F(PlateServiceTest, QuadrixLeftMeasuringStopsBeforeItsLibraryIsTornDown)
{
    const QString host = QStringLiteral(VT_PLATE_EXIT_HOST);
    const struct
    {
        const char *name;
        QString program;
        QStringList arguments;
        bool installed; // false: the host links the library after a start without it
    } cases[] = {
        {"service tool, plate status", bin("veltra-service"), {"plate", "status"}, true},
        {"host ending after VTExit", host, {"exit"}, true},
        {"host ending without VTExit", host, {"no-exit"}, true},
        {"library of a later VTInit, after VTExit", host, {"exit", kQuadrixLibrary}, false},
        {"library of a later VTInit, without VTExit", host, {"no-exit", kQuadrixLibrary},
         false},
    };
    const QString plugins = m_app.file("plugins");
    const QString installed = QDir(plugins).filePath("libHvMuxUSB.so");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepare("QUADRIX");
        QFile::remove(installed);
        if (c.installed) {
            QDir().mkpath(plugins);
            ASSERT_TRUE(QFile::link(kQuadrixLibrary, installed));
        }
        const ProcessRun r = run(c.program, c.arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        EXPECT_FALSE(r.err.contains("after the library's teardown")) << r.err.toStdString();
        const QByteArray log = vt::test::readFile(m_app.file("_veltra.log"));
        EXPECT_TRUE(log.contains("finalization - Plate")) << log.data();
        EXPECT_TRUE(log.trimmed().endsWith("xx- finalization - Postcomm")) << log.data();
    }
}

TEST_F(PlateServiceTest, EveryFailureExitsNonZeroWithAMessage)
{
    const struct
    {
        const char *name;
        const char *model;
        QStringList simOptions; // empty: no simulator at all
        QStringList command;
        const char *message;
    } cases[] = {
        {"no plate: status", "HVL64PCB", {}, {"plate", "status"}, "no pressure plate"},
        {"no plate: image", "HVL64PCB", {}, {"plate", "image", "x.pgm"}, "no pressure plate"},
        {"no plate: ghosts", "HVLQUAD", {}, {"plate", "ghosts"}, "no pressure plate"},
        {"plate of another size", "HVLQUAD", {"--size", "64"}, {"plate", "status"},
         "no pressure plate"},
        {"plate vanishes before the image", "HVL64PCB",
         {"--size", "64", "--fault", "vanish", "--fault-after", "1"},
         {"plate", "image", "x.pgm"}, "no image read"},
        {"plate sends a short image", "HVL64PCB",
         {"--size", "64", "--fault", "short", "--fault-after", "1"},
         {"plate", "image", "x.pgm"}, "no image read"},
        {"no ghost list on HVL64PCB", "HVL64PCB", {"--size", "64"}, {"plate", "ghosts"},
         "no ghost list"},
        {"image file cannot be written", "HVL64PCB", {"--size", "64"},
         {"plate", "image", "no-such-folder/x.pgm"}, "cannot write"},
        {"image without a file", "HVL64PCB", {"--size", "64"}, {"plate", "image"},
         "needs the path"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.model);
        if (!c.simOptions.isEmpty())
            startSim(c.simOptions);
        QStringList command = c.command;
        if (command.size() == 3)
            command[2] = m_app.file(command[2]);
        const ProcessRun r = service(command);
        EXPECT_NE(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        if (command.size() == 3) {
            EXPECT_FALSE(QFile::exists(command[2])) << "no file after a failure";
        }
        if (m_sim) {
            m_sim->terminate();
            m_sim->waitForFinished(kProcessDeadlineMs);
            m_sim.reset();
        }
    }
}

// The simulated walkway's walk (6 steps at 1.2 m/s, 110 steps per minute) recorded and
// stored; its results read back by walk results.
TEST_F(PlateServiceTest, WalkRecordStoresTheWalkwaysWalk)
{
    prepare("STRIDEX");
    startSim({"--walkway", "2"});
    const ProcessRun record = service({"walk", "record", "--modules", "2"});
    ASSERT_EQ(record.exitCode, 0) << record.err.toStdString() << record.out.toStdString();
    EXPECT_TRUE(record.out.contains("Walkway: 2 modules\n")) << record.out.toStdString();
    EXPECT_TRUE(record.out.contains("Contacts: 2, first foot left\n")) << record.out.toStdString();
    const QRegularExpression stored(QStringLiteral("Stored walk (\\d+): 400 images at 100 "
                                                   "images/s\n"));
    const QRegularExpressionMatch match = stored.match(record.out);
    ASSERT_TRUE(match.hasMatch()) << record.out.toStdString();
    const ProcessRun results = service({"walk", "results", match.captured(1)});
    EXPECT_EQ(results.exitCode, 0) << results.err.toStdString();
}

TEST_F(PlateServiceTest, WalkRecordFailuresExitNonZeroWithAMessage)
{
    const struct
    {
        const char *name;
        QStringList simOptions; // empty: no simulator at all
        QStringList command;
        const char *message;
    } cases[] = {
        {"no walkway", {}, {"walk", "record"}, "no walkway"},
        {"a walkway of other modules", {"--walkway", "2"}, {"walk", "record", "--modules", "3"},
         "has 2 modules"},
        {"a box beyond the mat", {"--walkway", "2", "--walk-fault", "box-outside"},
         {"walk", "record"}, "no walk stored"},
        {"a reset in the middle of the data block",
         {"--walkway", "2", "--walk-fault", "stop-transfer", "--fault-after-bytes", "5000"},
         {"walk", "record"}, "no walk stored"},
        {"a bad option", {}, {"walk", "record", "--modules", "5"}, "bad option"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prepare("STRIDEX");
        if (!c.simOptions.isEmpty())
            startSim(c.simOptions);
        const ProcessRun r = service(c.command);
        EXPECT_NE(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("Stored walk")) << r.out.toStdString();
        if (m_sim) {
            m_sim->terminate();
            m_sim->waitForFinished(kProcessDeadlineMs);
            m_sim.reset();
        }
    }
}

} // namespace
