// A person standing on a pressure mat that lies on the force plate: one centre-of-pressure
// path drives both simulated devices, so that what the library records from each can be
// compared.
//
// The path is the person's quiet sway (two slow sines per axis) in the force plate's frame
// (mm; origin at the centroid of the sensors, X to the right, Y to the front), a function
// of the time since the person stepped on. The force plate simulator reads the path at the
// time of each frame; the mat simulator draws, at the time of each scan, two feet whose
// centre of pressure lies on the path. The mat lies centred across the force plate with
// its back edge 11 mm in front of the sensors' base line (115.47 mm behind the origin);
// row 0 is its front edge, column 0 its left edge.
#pragma once

#include "Source.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vt::test {

struct MatOnForcePlate
{
    int side = 48;         // cells per row and per column
    double pitchMm = 8.47; // cell pitch, both directions
};

class PersonOnPlates
{
public:
    explicit PersonOnPlates(MatOnForcePlate mat, double bodyMassKg = 70.0);

    // The centre of pressure tS seconds after the person stepped on (force plate frame).
    fpsim::CopPoint at(double tS) const;
    fpsim::CopPoint now() const;

    // The force plate simulator's source of centres of pressure (Options::source).
    std::shared_ptr<fpsim::Source> forcePlateSource() const;
    // The mat simulator's source of images (UsbPlateSim::setImageSource).
    std::function<std::vector<uint8_t>(int side)> matImages() const;

    // A mat image whose centre of pressure lies at (xMm, yMm) of the force plate's frame.
    std::vector<uint8_t> imageAt(double xMm, double yMm) const;

    // Y of the mat's middle in the force plate's frame.
    double matMiddleYMm() const;
    const MatOnForcePlate &mat() const { return m_mat; }

private:
    MatOnForcePlate m_mat;
    double m_loadN;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace vt::test
