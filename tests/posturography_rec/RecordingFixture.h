// A library in posturography mode on a simulated force plate, with a data folder and a
// drawing window.
#pragma once

#include "AliasRegistry.h"
#include "ForcePlateSim.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "StorageFixture.h"
#include "TestSupport.h"
#include "PlatePosturo.h"
#include "AcqPosturo.h"
#include "veltra.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace vt::test {

inline constexpr int kSimPort = 3;

// A caller's buffer of n values followed by a guard of sentinels that no copy may touch.
class GuardedBuffer
{
public:
    explicit GuardedBuffer(size_t n) : m_size(n), m_values(n + kGuard, kSentinel) {}
    float *data() { return m_values.data(); }
    bool guardIntact() const
    {
        return std::all_of(m_values.begin() + static_cast<std::ptrdiff_t>(m_size),
                           m_values.end(), [](float v) { return v == kSentinel; });
    }
    std::vector<float> values() const
    {
        return {m_values.begin(), m_values.begin() + static_cast<std::ptrdiff_t>(m_size)};
    }

private:
    static constexpr size_t kGuard = 1024; // wider than any overrun of these trials
    static constexpr float kSentinel = -12345.5f;
    size_t m_size;
    std::vector<float> m_values;
};

class RecordingFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        state().acquisitionIdle = true;
        VTExit();
        messages::reset();
        devices::releaseForcePlate();
        m_window.reset();
        m_sim.reset();
        m_server.reset();
    }

    // Starts a plate of linkType, writes VELTRA.INI and initialises the library.
    void startLibrary(int linkType, fpsim::Options options = {}, bool liveView = false,
                      bool initialise = true, const QString &extraIni = {})
    {
        state().acquisitionIdle = true;
        VTExit();
        devices::releaseForcePlate();
        m_sim.reset();
        options.linkType = linkType;
        m_sim = std::make_unique<fpsim::ForcePlateSim>(options);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        const QString ini = m_app.write(
            "VELTRA.INI",
            QStringLiteral("[PlatePosturo]\r\nTypePlate=%1\r\nPortComm=%2\r\nVisuRealTime=%3\r\n")
                .arg(linkType)
                .arg(kSimPort)
                .arg(liveView ? 1 : 0)
                .append(extraIni)
                .toUtf8());
        ASSERT_TRUE(m_sim->writePortsEntry(ini.toStdString(), kSimPort));
        state().relocate(m_app.path());
        QString data = m_app.file(QStringLiteral("clinic"));
        if (!testServer().isEmpty()) {
            // The tables on the test run's server, the files in the folder.
            if (!m_server) {
                m_server = std::make_unique<TempServerDatabase>();
                ASSERT_FALSE(m_server->address().isEmpty()) << m_server->error().toStdString();
                createDataFolder(m_server->address());
            }
            data = m_server->address();
        } else if (!QFileInfo::exists(data + "/equorix.sqlite")) {
            createDataFolder(data);
        }
        ASSERT_TRUE(storage::AliasRegistry(m_app.path()).setFolder(QStringLiteral("EQUORIX"), data));
        ASSERT_EQ(VTCheckDBVersion("EQUORIX", 0, 25), 1);
        if (!m_window) {
            m_window = std::make_unique<QWidget>();
            m_window->resize(600, 600);
        }
        if (initialise) {
            ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), 1);
            VTInitDraw(m_window.get(), 0, 0, 600, 600);
        }
    }

    // Runs VTCreateEquorix, validating at once.
    int32_t record(int32_t durationMs, int32_t frequencyHz, const char *situation = "0000000")
    {
        QTimer::singleShot(0, [] { VTValidate(); });
        return VTCreateEquorix(durationMs, frequencyHz, "PROTO", situation, 1, 42, 175);
    }

    // The same, and during() runs once, as soon as the plate streams and the worker has
    // acquired `samples` samples of this trial (looked at on every turn of the event loop
    // that the recording keeps running). The test fails when the trial ended first.
    int32_t recordThen(int32_t durationMs, int32_t frequencyHz, const char *situation,
                       int32_t samples, const std::function<void()> &during)
    {
        bool done = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const posturo::TAcqPosturo *worker = posturo::posturoWorker();
            // The worker clears its count before it starts the plate's stream.
            if (done || m_sim->streamRate() == 0 || worker == nullptr
                || worker->acquiredCount() < samples)
                return;
            done = true;
            watch.stop();
            during();
        });
        watch.start(0);
        const int32_t id = record(durationMs, frequencyHz, situation);
        EXPECT_TRUE(done) << "the trial ended before " << samples << " samples";
        return id;
    }

    // Presses a button of the progress dialog.
    static void press(const char *name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("fmProgress")) {
                if (auto *b = w->findChild<QAbstractButton *>(QLatin1String(name)))
                    b->click();
            }
        }
    }

    TempAppFolder m_app;
    std::unique_ptr<fpsim::ForcePlateSim> m_sim;
    std::unique_ptr<TempServerDatabase> m_server; // the tables on the test run's server
    std::unique_ptr<QWidget> m_window;
};

} // namespace vt::test
