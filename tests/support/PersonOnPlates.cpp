#include "PersonOnPlates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt::test {

namespace {

constexpr double kGravity = 9.81;          // m/s²
constexpr double kBaseLineBehindMm = 115.47; // sensors' base line behind the origin
constexpr double kMatBackEdgeMm = 11.0;    // mat's back edge in front of the base line
// The person stands a little in front of the mat's middle.
constexpr double kStanceAheadOfMatMiddleMm = 6.0;
// Each foot: half its width and half its length, its axis this far from the middle.
constexpr double kFootHalfWidthMm = 40.0;
constexpr double kFootHalfLengthMm = 110.0;
constexpr double kFootAxisMm = 70.0;
// Highest reading under a foot (a cell counts 0 .. 255).
constexpr double kPeakValue = 120.0;

double wave(double amplitude, double hz, double phase, double tS)
{
    return amplitude * std::sin(2.0 * std::numbers::pi * hz * tS + phase);
}

// The force plate simulator asks for one centre of pressure per frame it streams.
class PathSource : public fpsim::Source
{
public:
    explicit PathSource(const PersonOnPlates &person) : m_person(person) {}
    void restart(int) override {}
    fpsim::CopPoint next() override { return m_person.now(); }

private:
    const PersonOnPlates &m_person;
};

} // namespace

PersonOnPlates::PersonOnPlates(MatOnForcePlate mat, double bodyMassKg)
    : m_mat(mat), m_loadN(bodyMassKg * kGravity), m_start(std::chrono::steady_clock::now())
{
}

double PersonOnPlates::matMiddleYMm() const
{
    return m_mat.side * m_mat.pitchMm / 2.0 + kMatBackEdgeMm - kBaseLineBehindMm;
}

fpsim::CopPoint PersonOnPlates::at(double tS) const
{
    // Quiet standing: sways of a few millimetres below 1 Hz.
    fpsim::CopPoint p;
    p.xMm = wave(6.0, 0.23, 0.0, tS) + wave(2.0, 0.61, 1.0, tS);
    p.yMm = matMiddleYMm() + kStanceAheadOfMatMiddleMm + wave(7.0, 0.17, 0.5, tS)
            + wave(2.0, 0.47, 2.0, tS);
    p.loadN = m_loadN;
    return p;
}

fpsim::CopPoint PersonOnPlates::now() const
{
    const std::chrono::duration<double> t = std::chrono::steady_clock::now() - m_start;
    return at(t.count());
}

std::shared_ptr<fpsim::Source> PersonOnPlates::forcePlateSource() const
{
    return std::make_shared<PathSource>(*this);
}

std::function<std::vector<uint8_t>(int side)> PersonOnPlates::matImages() const
{
    return [this](int side) {
        if (side != m_mat.side)
            return std::vector<uint8_t>(size_t(side) * size_t(side), 0);
        const fpsim::CopPoint p = now();
        return imageAt(p.xMm, p.yMm);
    };
}

std::vector<uint8_t> PersonOnPlates::imageAt(double xMm, double yMm) const
{
    const int n = m_mat.side;
    const double pitch = m_mat.pitchMm;
    // The point in cells: columns from the left edge, rows from the front edge.
    const double column = xMm / pitch + (n - 1) / 2.0;
    const double row = (n - 1) / 2.0 - (yMm - matMiddleYMm()) / pitch;
    std::vector<uint8_t> image(size_t(n) * size_t(n), 0);
    // Two feet of equal load, symmetric about the point: their centre of pressure is it.
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            double value = 0.0;
            for (double side : {-1.0, 1.0}) {
                const double u = ((c - column) * pitch - side * kFootAxisMm) / kFootHalfWidthMm;
                const double v = (r - row) * pitch / kFootHalfLengthMm;
                const double q = u * u + v * v;
                value += q < 1.0 ? kPeakValue * (1.0 - q) : 0.0;
            }
            image[size_t(r * n + c)] = uint8_t(std::clamp(std::lround(value), 0L, 255L));
        }
    }
    return image;
}

} // namespace vt::test
