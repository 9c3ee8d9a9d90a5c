// The live centre-of-pressure window over the simulated HVLQUAD plate, with a person whose
// centre of pressure the test moves: the trace, the limits drawn with the mouse, the
// warnings and alarms of a centre outside them, and the ways the window closes.
#include "AlarmSound.h"
#include "AliasRegistry.h"
#include "ColorScale.h"
#include "Database.h"
#include "Guard.h"
#include "LibrarySchema.h"
#include "LibraryState.h"
#include "LiveSounds.h"
#include "LiveWindow.h"
#include "MessageHelper.h"
#include "Plate.h"
#include "PlateModels.h"
#include "PodoAcquisition.h"
#include "SchemaRegistry.h"
#include "TestSupport.h"
#include "TfmLive.h"
#include "UsbPlateSim.h"
#include "veltra.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vt::devices::pressurePlate;
using vt::podo::TfmLive;

constexpr int kSide = 48;
// A scenario step that waits longer than this has failed.
constexpr int kStepDeadlineMs = 20000;

// The person on the plate: a symmetric pad of load whose centre of pressure is the cell
// (column, row), which the HVLQUAD corrections leave as it is.
std::vector<uint8_t> personAt(int column, int row)
{
    std::vector<uint8_t> image(size_t(kSide * kSide), 0);
    for (int r = row - 2; r <= row + 2; ++r) {
        for (int c = column - 2; c <= column + 2; ++c)
            image[size_t(r * kSide + c)] = 40;
    }
    image[size_t(row * kSide + column)] = 80;
    return image;
}

QColor paletteColour(int index)
{
    const uint32_t c = vt::colors::color(index);
    return QColor(vt::colors::redOf(c), vt::colors::greenOf(c), vt::colors::blueOf(c));
}

// The host window: it counts the library's notifications.
class Host : public QWidget
{
public:
    std::vector<int32_t> messages;
    bool event(QEvent *e) override
    {
        int32_t message = 0;
        if (VTNotificationRead(e, &message, nullptr, nullptr) == 1) {
            messages.push_back(message);
            return true;
        }
        return QWidget::event(e);
    }
};

// Steps run one after the other from a timer while the window's loop keeps the events
// running: each waits for its condition, then acts. A step that waits past its deadline
// fails the scenario and closes the window, so the test never hangs.
class Scenario
{
public:
    void then(std::string what, std::function<bool()> ready, std::function<void()> act = {})
    {
        m_steps.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    void start()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_timer.start(5);
    }
    bool finished() const { return m_next == m_steps.size(); }
    const std::string &failure() const { return m_failure; }

private:
    struct Step
    {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void tick()
    {
        if (finished() || !m_failure.empty())
            return;
        Step &step = m_steps[m_next];
        if (!step.ready()) {
            if (m_clock.elapsed() > kStepDeadlineMs) {
                m_failure = "timed out waiting for: " + step.what;
                m_timer.stop();
                if (TfmLive *w = vt::podo::liveWindow())
                    w->close();
            }
            return;
        }
        ++m_next;
        m_clock.restart();
        if (step.act)
            step.act();
    }
    std::vector<Step> m_steps;
    size_t m_next = 0;
    std::string m_failure;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

class LiveWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vt::state().relocate(m_app.path());
        const QString data = m_app.file(QStringLiteral("clinic"));
        vt::storage::Connection c;
        QString error;
        ASSERT_TRUE(c.open(vt::storage::databaseFile(data), true, &error)) << error.toStdString();
        vt::storage::SchemaRegistry registry;
        registry.add(vt::storage::librarySchema());
        ASSERT_TRUE(vt::storage::applySchema(c, registry, &error)) << error.toStdString();
        for (const vt::PlateModel &m : vt::plateModels()) {
            c.exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                                  "CellWidth, CellHeight) VALUES (?, ?, 4, ?, ?, 8.47, 8.47)"),
                   {m.typeNumber, QString::fromLatin1(m.name), m.columns, m.rows});
        }
        c.close();
        ASSERT_TRUE(
            vt::storage::AliasRegistry(m_app.path()).setFolder(QStringLiteral("EQUORIX"), data));
        auto &plate = pressurePlate();
        plate.timing = {0, 0, 0, 500, 0, 0, 100, 0};
        const QString root = m_app.file(QStringLiteral("devices"));
        plate.makeLink = [root] {
            vt::devices::hvlink::LinkSettings s;
            s.deviceRoot = root;
            s.waitMs = 0;
            s.memoryWriteGapMs = 0;
            s.sleep = [](int) {};
            return vt::devices::makeUsbPlateLink(s);
        };
        // The alarms are recorded instead of played.
        vt::podo::alarmPlayerFactory() = [this](const QString &name) {
            return std::make_unique<RecordingPlayer>(name, &m_alarms);
        };

        usbsim::PlateOptions o;
        o.deviceRoot = root.toStdString();
        o.size = kSide;
        o.noise = false;
        // A plate scans at 50 images per second.
        o.scanPeriodUs = 20000;
        m_sim = std::make_unique<usbsim::UsbPlateSim>(o);
        std::string simError;
        ASSERT_TRUE(m_sim->start(&simError)) << simError;
        m_sim->setImageOverride(personAt(24, 24));

        m_host = std::make_unique<Host>();
        m_app.write(QStringLiteral("VELTRA.INI"), "[PLATE]\nInterface=USB\nNAME=HVLQUAD\n");
        ASSERT_EQ(VTInit(nullptr, m_host.get(), "EQUORIX", 0), 1);
    }

    void TearDown() override
    {
        VTExit();
        pressurePlate().shutDown();
        pressurePlate().quadrix = {};
        vt::podo::alarmPlayerFactory() = vt::podo::openSystemPlayer;
        vt::messages::reset();
        m_sim.reset();
        m_host.reset();
    }

    class RecordingPlayer : public vt::podo::AlarmPlayer
    {
    public:
        RecordingPlayer(QString name, QStringList *log)
            : m_name(std::move(name))
            , m_log(log)
        {
        }
        void play() override { m_log->append(m_name); }

    private:
        QString m_name;
        QStringList *m_log;
    };

    // Runs VTLive; the window's first action presses "&Commencer" (the trace then runs
    // until the window closes), the scenario does the rest.
    int32_t runLive(Scenario &scenario, bool start = true)
    {
        vt::messages::queueDialogAction([start, &scenario](QDialog &d) {
            scenario.start();
            if (start)
                d.findChild<QPushButton *>(QStringLiteral("btStart"))->click();
            // Without a trace the window stays until the scenario closes it.
            while (!start && d.isVisible())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
        const int32_t result = VTLive(nullptr);
        EXPECT_EQ(scenario.failure(), "");
        EXPECT_TRUE(scenario.finished());
        return result;
    }

    // The library again, on a QUADRIX plate (its interface functions are the test's) that
    // starts measuring or not; every cell reads 40.
    void useQuadrix(bool canMeasure)
    {
        ASSERT_EQ(VTExit(), 1);
        m_quadrixReads = 0;
        m_quadrixCloses = 0;
        vt::devices::QuadrixFunctions f;
        f.test = [] { return 0; };
        f.open = [canMeasure] { return canMeasure ? 0 : 1; };
        f.measure = [] { return 0; };
        f.close = [this] {
            ++m_quadrixCloses;
            return 0;
        };
        f.setPictures = [](int32_t) { return 0; };
        f.getPictures = [](int32_t *count) {
            *count = 1;
            return 0;
        };
        f.getValue = [this](int32_t, int32_t, int32_t, int32_t *value) {
            ++m_quadrixReads;
            *value = 40;
            return 0;
        };
        pressurePlate().quadrix = f;
        m_app.write(QStringLiteral("VELTRA.INI"), "[PLATE]\nInterface=USB\nNAME=QUADRIX\n");
        ASSERT_EQ(VTInit(nullptr, m_host.get(), "EQUORIX", 0), 1);
    }

    static TfmLive *window() { return vt::podo::liveWindow(); }

    // The pixel of the centre of cell (column, row) in the paint area.
    static QPoint pixelOf(int column, int row)
    {
        const QSize area = window()->traceImage().size();
        const double cw = double(area.width()) / kSide;
        const double ch = double(area.height()) / kSide;
        return QPoint(int(std::lround(column * cw + cw / 2)), int(std::lround(row * ch + ch / 2)));
    }

    static QColor pixel(QPoint at) { return window()->traceImage().pixelColor(at); }

    static QLabel *warning(const char *name)
    {
        return window()->findChild<QLabel *>(QString::fromLatin1(name));
    }

    static void mouse(QEvent::Type type, QPoint at)
    {
        QWidget *area = window()->findChild<QWidget *>(QStringLiteral("panTrace"));
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    }

    static void click(const char *name)
    {
        window()->findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
    }

    // Waits until the host received its notifications (posted events).
    bool hostToldOnce()
    {
        QElapsedTimer clock;
        clock.start();
        while (m_host->messages.empty() && clock.elapsed() < kStepDeadlineMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        return m_host->messages == std::vector<int32_t>{VT_MSG_WINDOW_CLOSED};
    }

    void screenshot(const QString &name)
    {
        QDir().mkpath(QStringLiteral(VT_BIN_DIR "/../screenshots"));
        window()->grab().save(QStringLiteral(VT_BIN_DIR "/../screenshots/%1.png").arg(name));
    }

    vt::test::TempAppFolder m_app;
    std::unique_ptr<usbsim::UsbPlateSim> m_sim;
    std::unique_ptr<Host> m_host;
    QStringList m_alarms;
    int m_quadrixReads = 0;
    int m_quadrixCloses = 0;
};

TEST_F(LiveWindowTest, TracesWarnsOutsideTheLimitsAndClosesWhenTheHostClosesIt)
{
    const QColor line = paletteColour(vt::colors::kLine);
    const QColor background = paletteColour(vt::colors::kBackground);
    const QColor limitsColour = paletteColour(vt::colors::kText);
    const QColor alarm(255, 0, 0);
    QPoint inside;
    Scenario s;
    s.then(
        "a point at the centre of pressure on the whole screen",
        [&] {
            if (window()->size() != window()->screen()->size())
                return false;
            inside = pixelOf(24, 24);
            return pixel(inside) == line;
        },
        [&] {
            EXPECT_EQ(window()->windowTitle(), QStringLiteral("Centres de gravité"));
            EXPECT_TRUE(window()->isFullScreen());
            // While the window is open the library is busy for other acquisitions.
            int16_t option = 0;
            EXPECT_EQ(VTCreate(0, 70.0f, &option, 1, 0), VT_BUSY);
            for (const char *w : {"WarnL", "WarnR", "WarnU", "WarnD"})
                EXPECT_FALSE(warning(w)->isVisible()) << w;
            // The practitioner draws the limits around the centre and asks for the sound.
            mouse(QEvent::MouseButtonPress, inside + QPoint(-60, -60));
            mouse(QEvent::MouseMove, inside + QPoint(0, 10));
            mouse(QEvent::MouseButtonRelease, inside + QPoint(60, 60));
            window()->findChild<QCheckBox *>(QStringLiteral("cbSound"))->setChecked(true);
        });
    s.then(
        "the limits drawn", [&] { return window()->limits().has_value(); },
        [&] {
            const vt::podo::LiveLimits l = *window()->limits();
            EXPECT_EQ(QRect(QPoint(l.left, l.top), QPoint(l.right, l.bottom)),
                      QRect(inside + QPoint(-60, -60), inside + QPoint(60, 60)));
            EXPECT_EQ(pixel(QPoint(l.left, l.top)), limitsColour);
            EXPECT_EQ(pixel(QPoint(l.right, l.bottom)), limitsColour);
            // Left of and above the limits at once: the left warning alone, the lateral alarm.
            m_sim->setImageOverride(personAt(6, 6));
        });
    s.then(
        "the left warning", [&] { return warning("WarnL")->isVisible(); },
        [&] {
            EXPECT_EQ(pixel(pixelOf(6, 6)), alarm);
            EXPECT_FALSE(warning("WarnU")->isVisible());
            EXPECT_FALSE(m_alarms.isEmpty());
            EXPECT_EQ(m_alarms.filter(QStringLiteral("AlarmAnt.wav")), QStringList());
            EXPECT_TRUE(m_alarms.contains(QStringLiteral("AlarmLat.wav")));
            m_alarms.clear();
            m_sim->setImageOverride(personAt(24, 40));
        });
    s.then(
        "the warning below", [&] { return warning("WarnD")->isVisible(); },
        [&] {
            EXPECT_FALSE(warning("WarnL")->isVisible());
            EXPECT_EQ(pixel(pixelOf(24, 40)), alarm);
            EXPECT_TRUE(m_alarms.contains(QStringLiteral("AlarmAnt.wav")));
            screenshot(QStringLiteral("live-alarm"));
            // "&RAZ" clears the trace and keeps the limits; the next point starts afresh.
            click("btRAZ");
            EXPECT_EQ(pixel(pixelOf(24, 40)), background);
            EXPECT_TRUE(window()->limits().has_value());
            const vt::podo::LiveLimits l = *window()->limits();
            EXPECT_EQ(pixel(QPoint(l.left, l.top)), limitsColour);
            m_sim->setImageOverride(personAt(24, 24));
        });
    s.then(
        "a point back inside", [&] { return pixel(pixelOf(24, 24)) == line; },
        [&] {
            for (const char *w : {"WarnL", "WarnR", "WarnU", "WarnD"})
                EXPECT_FALSE(warning(w)->isVisible()) << w;
            // No segment joins it to the point before the reset.
            const QPoint from = pixelOf(24, 40);
            const QPoint to = pixelOf(24, 24);
            EXPECT_EQ(pixel((from + to) / 2), background);
            screenshot(QStringLiteral("live-trace"));
            // The host closes the window.
            m_host->findChild<QDialog *>(QStringLiteral("fmLive"))->close();
        });

    EXPECT_EQ(runLive(s), VT_LIVE_CLOSED);
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(hostToldOnce());
    EXPECT_TRUE(vt::state().acquisitionIdle.load());
}

TEST_F(LiveWindowTest, VTExitClosesTheWindowAndTheLibrary)
{
    Scenario s;
    s.then(
        "a point", [&] { return pixel(pixelOf(24, 24)) == paletteColour(vt::colors::kLine); },
        [] { EXPECT_EQ(VTExit(), 1); });
    EXPECT_EQ(runLive(s), VT_LIVE_CLOSED);
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(hostToldOnce());
    EXPECT_FALSE(vt::libraryInitialised());
    EXPECT_EQ(VTLive(nullptr), VT_NOT_INITIALISED);
}

TEST_F(LiveWindowTest, QuitAndTheWindowBeforeAnyTrace)
{
    Scenario s;
    s.then(
        "the window", [] { return window() != nullptr && window()->isVisible(); },
        [] {
            // A rectangle drawn before the trace starts holds; the pause is the host's to keep.
            EXPECT_FALSE(window()->running());
            click("Button3");
            EXPECT_TRUE(vt::state().paused.load());
            mouse(QEvent::MouseButtonPress, QPoint(10, 10));
            mouse(QEvent::MouseButtonRelease, QPoint(50, 40));
            EXPECT_TRUE(vt::state().paused.load());
            ASSERT_TRUE(window()->limits().has_value());
            click("btRazLimits");
            EXPECT_FALSE(window()->limits().has_value());
            EXPECT_TRUE(window()->findChild<QCheckBox *>(QStringLiteral("cbLine"))->isChecked());
            click("btClose");
        });
    EXPECT_EQ(runLive(s, false), VT_LIVE_QUIT);
    EXPECT_TRUE(hostToldOnce());
    EXPECT_FALSE(vt::state().paused.load());
    // Closed, the library takes other acquisitions again.
    EXPECT_FALSE(vt::acquisitionRunning());
}

// A QUADRIX plate first starts measuring: when it cannot, nothing is traced.
TEST_F(LiveWindowTest, AQuadrixThatCannotMeasureTracesNothing)
{
    useQuadrix(false);
    Scenario s;
    s.then(
        "the window", [] { return window() != nullptr && window()->isVisible(); },
        [&] {
            click("btStart");
            EXPECT_FALSE(window()->running());
            EXPECT_EQ(m_quadrixReads, 0);
            const QImage &trace = window()->traceImage();
            QImage empty(trace.size(), trace.format());
            empty.fill(paletteColour(vt::colors::kBackground));
            EXPECT_TRUE(trace == empty);
            click("btClose");
        });
    EXPECT_EQ(runLive(s, false), VT_LIVE_QUIT);
}

// The window stops the measuring it started, and leaves measuring a plate the host keeps
// measuring.
TEST_F(LiveWindowTest, AQuadrixStopsMeasuringOnlyWhenTheWindowStartedIt)
{
    for (const bool hostMeasures : {false, true}) {
        useQuadrix(true);
        if (hostMeasures) {
            ASSERT_EQ(pressurePlate().startMeasuring(), vt::devices::kMeasuringOk);
        }
        Scenario s;
        s.then(
            "images read", [&] { return m_quadrixReads > 0; }, [] { click("btClose"); });
        vt::messages::queueDialogAction([&s](QDialog &d) {
            s.start();
            d.findChild<QPushButton *>(QStringLiteral("btStart"))->click();
        });
        EXPECT_EQ(VTLive(nullptr), VT_LIVE_QUIT);
        EXPECT_TRUE(s.finished()) << s.failure();
        EXPECT_EQ(pressurePlate().measuring(), hostMeasures) << hostMeasures;
        EXPECT_EQ(m_quadrixCloses, hostMeasures ? 0 : 1) << hostMeasures;
    }
}

TEST_F(LiveWindowTest, WithoutItsSoundsTheSoundAlarmIsOff)
{
    vt::podo::alarmPlayerFactory() = [](const QString &name) {
        return name == QStringLiteral("AlarmLat.wav")
                   ? std::make_unique<RecordingPlayer>(name, nullptr)
                   : nullptr;
    };
    Scenario s;
    s.then(
        "the window", [] { return window() != nullptr && window()->isVisible(); },
        [] {
            EXPECT_FALSE(window()->findChild<QCheckBox *>(QStringLiteral("cbSound"))->isEnabled());
            window()->close();
        });
    EXPECT_EQ(runLive(s, false), VT_LIVE_CLOSED);
    EXPECT_TRUE(hostToldOnce());
}

TEST_F(LiveWindowTest, ThePracticesOwnSoundComesFirst)
{
    using vt::podo::alarmSoundPath;
    EXPECT_EQ(alarmSoundPath(QStringLiteral("AlarmLat.wav")),
              QStringLiteral(":/veltra/sounds/AlarmLat.wav"));
    m_app.write(QStringLiteral("alarmlat.WAV"), "not a sound");
    EXPECT_EQ(QFileInfo(alarmSoundPath(QStringLiteral("AlarmLat.wav"))).fileName(),
              QStringLiteral("alarmlat.WAV"));
    // A file that is not a sound cannot be opened: no player.
    EXPECT_EQ(vt::podo::openSystemPlayer(QStringLiteral("AlarmLat.wav")), nullptr);
    EXPECT_EQ(alarmSoundPath(QStringLiteral("Missing.wav")), QString());
    // The library's own sounds are PCM WAV files.
    for (const char *name : {"AlarmAnt.wav", "AlarmLat.wav"}) {
        QFile f(QStringLiteral(":/veltra/sounds/") + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(vt::podo::isPlayableWave(
            std::span(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()))))
            << name;
    }
}

TEST(LiveWindow, RefusedBeforeVTInit)
{
    EXPECT_EQ(VTLive(nullptr), VT_NOT_INITIALISED);
}

} // namespace
