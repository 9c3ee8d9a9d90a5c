/*
 * Two generators of standing-person samples behind one interface: a noise-driven pendulum
 * simulated in 1 ms steps, and a recording read back with linear interpolation. In both, restart
 * sets how far next advances per sample, so a sample stands for the same span of time at any
 * recording rate. Each next call moves the generator on, so samples must be drawn once and in
 * order. A Replay needs a successful load before its first next.
 */
#include "Source.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace fpsim {

namespace {

constexpr double kGravity = 9.81;         // m/s^2
constexpr double kComHeightM = 0.9;       // centre of mass above the ankles
// Must stay above kGravity / kComHeightM (about 10.9), or gravity outweighs the ankle torque and
// the pendulum falls over instead of swaying.
constexpr double kStiffness = 14.5;       // ankle torque per angle, over inertia, 1/s^2
constexpr double kDamping = 2.5;          // per angular rate, 1/s
constexpr double kNoiseTimeConstS = 1.0;  // low-pass of the drive noise, s
constexpr double kInternalRateHz = 1000.0;

} // namespace

SwayModel::SwayModel(double bodyMassKg, double footXMm, double footYMm, bool eyesClosed,
                     uint32_t seed)
    : m_loadN(bodyMassKg * kGravity), m_footXMm(footXMm), m_footYMm(footYMm), m_rng(seed)
{
    const double gain = eyesClosed ? 1.5 : 1.0;
    m_ml.noiseScale = 0.012 * gain;
    m_ap.noiseScale = 0.02 * gain;
}

void SwayModel::restart(int rateHz)
{
    // At 40 frames per second this gives 1000 / 40 = 25 steps per sample. Angles and rates are
    // kept, so the sway continues across recordings.
    m_stepsPerSample = rateHz > 0 ? static_cast<int>(kInternalRateHz / rateHz) : 10;
    if (m_stepsPerSample < 1)
        m_stepsPerSample = 1;
}

void SwayModel::step(Axis &axis, double dtS)
{
    // Drive: white noise through a first-order low-pass.
    const double white = m_gauss(m_rng) * axis.noiseScale / std::sqrt(dtS);
    axis.drive += (white - axis.drive) * dtS / kNoiseTimeConstS;
    const double accel = (kGravity / kComHeightM) * axis.angle - kStiffness * axis.angle
                         - kDamping * axis.rate + axis.drive;
    axis.rate += accel * dtS;
    // Uses the rate just updated; this order keeps the oscillation from gaining energy through the
    // integration.
    axis.angle += axis.rate * dtS;
    axis.lastAccel = accel;
}

CopPoint SwayModel::next()
{
    const double dt = 1.0 / kInternalRateHz;
    for (int i = 0; i < m_stepsPerSample; ++i) {
        step(m_ml, dt);
        step(m_ap, dt);
    }
    auto cop = [](const Axis &a) {
        const double comM = kComHeightM * a.angle;
        const double comAccel = kComHeightM * a.lastAccel;
        return 1000.0 * (comM - kComHeightM / kGravity * comAccel);
    };
    CopPoint p;
    p.xMm = m_footXMm + cop(m_ml);
    p.yMm = m_footYMm + cop(m_ap);
    // The vertical force follows the body's vertical accelerations a little.
    p.loadN = m_loadN * (1.0 + 0.002 * m_gauss(m_rng));
    return p;
}

bool Replay::load(const std::string &path, double footXMm, double footYMm)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    std::getline(in, line); // header
    std::vector<CopPoint> points;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double v[9] = {};
        int n = 0;
        while (n < 9 && (fields >> v[n]))
            ++n;
        // Skips blank or incomplete lines, which lack a centre of pressure.
        if (n < 9)
            continue;
        points.push_back({v[7] * 10.0, v[8] * 10.0, v[3]});
    }
    if (points.empty())
        return false;
    double meanX = 0.0, meanY = 0.0;
    for (const auto &p : points) {
        meanX += p.xMm;
        meanY += p.yMm;
    }
    meanX /= static_cast<double>(points.size());
    meanY /= static_cast<double>(points.size());
    for (auto &p : points) {
        p.xMm += footXMm - meanX;
        p.yMm += footYMm - meanY;
    }
    m_points = std::move(points);
    return true;
}

void Replay::restart(int rateHz)
{
    constexpr double kRecordedRateHz = 100.0;
    m_position = 0.0;
    // At 40 Hz the step is 2.5, so the second sample lies halfway between points 2 and 3.
    m_step = rateHz > 0 ? kRecordedRateHz / rateHz : 1.0;
}

CopPoint Replay::next()
{
    const size_t n = m_points.size();
    const size_t i = static_cast<size_t>(m_position) % n;
    // The last point blends into the first, so the loop has no gap.
    const size_t j = (i + 1) % n;
    const double f = m_position - std::floor(m_position);
    CopPoint p;
    p.xMm = m_points[i].xMm + f * (m_points[j].xMm - m_points[i].xMm);
    p.yMm = m_points[i].yMm + f * (m_points[j].yMm - m_points[i].yMm);
    p.loadN = m_points[i].loadN + f * (m_points[j].loadN - m_points[i].loadN);
    m_position += m_step;
    if (m_position >= static_cast<double>(n))
        m_position -= static_cast<double>(n);
    return p;
}

} // namespace fpsim
