// Measures recorded from the simulated force plate for the page tests: the plate replays
// one of two real recordings (tests/data/cop-bds) or streams two sines, chosen before each
// recording; copies of the two replays fill the remaining trials, and one patient holds a
// measure per trial. One suite per process (the clinical bed is).
#pragma once

#include "ClinicalBed.h"

#include "Source.h"
#include "TestSupport.h"

#include "veltra.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vt::test {

inline constexpr int kRecordedFrequencyHz = 40;
inline constexpr double kSineXHz = 1.25;  // 16 lines of 40/512 Hz
inline constexpr double kSineYHz = 0.625; // 8 lines
inline constexpr double kSineMm = 6.0;
inline constexpr double kStandingN = 700.0;

// What the simulated plate streams: one of the replays or the two sines, chosen by the
// test between recordings (the simulator's thread reads the choice).
class ChosenSource : public fpsim::Source
{
public:
    enum Choice { ReplayA, ReplayB, Sines };
    ChosenSource()
    {
        m_a.load(testData(QStringLiteral("cop-bds/BDS00001.txt")).toStdString(), 0, 0);
        m_b.load(testData(QStringLiteral("cop-bds/BDS00016.txt")).toStdString(), 0, 0);
    }
    void choose(Choice c) { m_choice = c; }
    void restart(int rateHz) override
    {
        m_a.restart(rateHz);
        m_b.restart(rateHz);
        m_t = 0.0;
        m_dt = 1.0 / rateHz;
    }
    fpsim::CopPoint next() override
    {
        switch (m_choice.load()) {
        case ReplayA:
            return m_a.next();
        case ReplayB:
            return m_b.next();
        case Sines:
            break;
        }
        const double w = 2.0 * std::numbers::pi * m_t;
        m_t += m_dt;
        return {kSineMm * std::sin(w * kSineXHz), 10.0 + kSineMm * std::sin(w * kSineYHz),
                kStandingN};
    }

private:
    fpsim::Replay m_a, m_b;
    std::atomic<Choice> m_choice{ReplayA};
    double m_t = 0.0, m_dt = 0.025;
};

struct Recording
{
    ChosenSource::Choice choice;
    int durationMs;
};

// Saves the widget as build/screenshots/<name>.png.
inline void screenshot(QWidget &widget, const QString &name)
{
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

class RecordedMeasures : public ::testing::Test
{
protected:
    // Starts the bed and records each recording in order (the first two should be the
    // replays); copies of the first two then make trialCount trials, all measures of one
    // patient "MARTIN".
    static void startRecorded(const std::vector<Recording> &recordings, int trialCount)
    {
        auto source = std::make_shared<ChosenSource>();
        QString error;
        s_started = ClinicalBed::start(&error, source);
        s_error = error.toStdString();
        if (!s_started)
            return;
        QList<int> recorded;
        for (const Recording &r : recordings) {
            source->choose(r.choice);
            const int id = ClinicalBed::recordTrial(r.durationMs);
            if (id <= 0) {
                s_started = false;
                s_error = "recording failed: " + std::to_string(id);
                return;
            }
            recorded << id;
        }
        s_trials = recorded;
        for (int i = int(recorded.size()); i < trialCount; ++i)
            s_trials << ClinicalBed::copyTrial(recorded.at(i % 2));
        s_patient = ClinicalBed::addPatientWithTrials(QStringLiteral("MARTIN"), s_trials);
    }
    static void TearDownTestSuite() { ClinicalBed::stop(); }
    void SetUp() override { ASSERT_TRUE(s_started) << s_error; }

    // Samples of the trial of measure n (1-based, in recording order).
    static int samples(int n) { return VTNbImg(s_trials.at(n - 1)); }

    static inline bool s_started = false;
    static inline std::string s_error;
    static inline QList<int> s_trials; // ID_Acq, in the patient's measure order
    static inline Patient s_patient;
};

} // namespace vt::test
