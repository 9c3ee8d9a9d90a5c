// Where the simulated centre of pressure comes from.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fpsim {

struct CopPoint
{
    double xMm = 0.0;
    double yMm = 0.0;
    double loadN = 0.0;
};

class Source
{
public:
    virtual ~Source() = default;
    // A new recording starts at rateHz samples per second.
    virtual void restart(int rateHz) = 0;
    virtual CopPoint next() = 0;
};

// Quiet standing: the body as an inverted pendulum over the ankles, held up by a stiff,
// damped ankle torque driven by low-pass filtered noise, one pendulum per direction. The
// centre of pressure leads the centre of mass: cop = com - (h / g) * com''. Sways of a few
// millimetres below 1 Hz; eyes closed sway about half as much again.
class SwayModel : public Source
{
public:
    SwayModel(double bodyMassKg, double footXMm, double footYMm, bool eyesClosed,
              uint32_t seed);
    void restart(int rateHz) override;
    CopPoint next() override;

private:
    struct Axis
    {
        double angle = 0.0;    // rad
        double rate = 0.0;     // rad/s
        double drive = 0.0;    // filtered noise, rad/s^2
        double noiseScale = 0.0;
        double lastAccel = 0.0;
    };
    void step(Axis &axis, double dtS);

    double m_loadN;
    double m_footXMm;
    double m_footYMm;
    int m_stepsPerSample = 10;
    Axis m_ml; // medio-lateral (X)
    Axis m_ap; // antero-posterior (Y)
    std::mt19937 m_rng;
    std::normal_distribution<double> m_gauss{0.0, 1.0};
};

// Replay of a recording at 100 samples per second (tab-separated columns
// Time Fx Fy Fz Mx My Mz COPx COPy, centimetres), resampled to the recording rate,
// centred on the foot position, looping at its end.
class Replay : public Source
{
public:
    // False when the file cannot be read or holds no sample.
    bool load(const std::string &path, double footXMm, double footYMm);
    void restart(int rateHz) override;
    CopPoint next() override;

private:
    std::vector<CopPoint> m_points; // 100 Hz, centred, mm
    double m_position = 0.0;        // index into m_points
    double m_step = 1.0;
};

} // namespace fpsim
