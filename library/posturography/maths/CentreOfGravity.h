// Estimate of the centre of gravity from the centre of pressure (the "filtered" signal of a
// loaded trial).
//
// Model: the body is an inverted pendulum of length 0.659 H, so the pressure p and the
// gravity line g obey p = g - tau g'' with tau = 0.659 H / 9.80665 (H in metres). Written with
// the second difference at f samples per second, each block of R samples solves the
// tridiagonal system M g = p, M = tridiag(-a, 1 + 2a, -a), a = f^2 tau. Blocks of R = 10 f
// samples advance by 5 f; the carry of the previous block enters through an exponential
// decay weight. The first and last three seconds hold the value reached at 3 s and at
// n - 3 s - 1 sample.
//
// Two solvers give the same numbers: the inverse of M by Gauss-Jordan elimination applied to
// each block (O(R^3) once, O(R^2) per block), and an LU (Thomas) factorisation of M, which
// is the same for every block (O(R) per block).
#pragma once

#include "PosturoTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vt::posturo {

enum class CgSolver { GaussJordan, Tridiagonal };

// Block size R: 10 f samples, or n when n < 12 f.
size_t cgBlockSize(size_t sampleCount, int32_t frequencyHz);

// Estimates one centred axis: returns g(i) for i = 0..n-1 (no edge flattening). Exposed
// for the tests of the block walk.
std::vector<double> cgEstimateCentred(std::span<const double> centred, double heightM,
                                      int32_t frequencyHz, CgSolver solver);

// The filtered stream of a trial: same layout as `raw`, the force-plate pair replaced by
// the centre-of-gravity estimate (other pairs copied). heightM = Taille x 0.01. With a
// frequency <= 0 the raw samples are returned unchanged.
std::vector<float> estimateCentreOfGravity(std::span<const float> raw, SampleLayout layout,
                                           double heightM, int32_t frequencyHz,
                                           CgSolver solver = CgSolver::Tridiagonal);

} // namespace vt::posturo
