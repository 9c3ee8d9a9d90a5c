#include "CentreOfGravity.h"

#include "PosturoConstants.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vt::posturo {

namespace {

// Solves M y = p for one block, M = tridiag(-a, 1 + 2a, -a) of size R.
class BlockSolver
{
public:
    virtual ~BlockSolver() = default;
    virtual void solve(const double *p, double *y) const = 0;
};

// The inverse of M by Gauss-Jordan elimination on [M | I]; each block is M^-1 p. M is
// strictly diagonally dominant, so the elimination needs no pivoting.
class GaussJordanSolver final : public BlockSolver
{
public:
    GaussJordanSolver(size_t size, double a) : m_size(size), m_inverse(size * size, 0.0)
    {
        std::vector<double> m(size * size, 0.0);
        for (size_t i = 0; i < size; ++i) {
            m[i * size + i] = 1.0 + 2.0 * a;
            if (i > 0)
                m[i * size + i - 1] = -a;
            if (i + 1 < size)
                m[i * size + i + 1] = -a;
            m_inverse[i * size + i] = 1.0;
        }
        for (size_t c = 0; c < size; ++c) {
            double *rowC = &m[c * size];
            double *invC = &m_inverse[c * size];
            const double scale = 1.0 / rowC[c];
            for (size_t k = 0; k < size; ++k) {
                rowC[k] *= scale;
                invC[k] *= scale;
            }
            for (size_t r = 0; r < size; ++r) {
                if (r == c)
                    continue;
                double *rowR = &m[r * size];
                const double factor = rowR[c];
                if (factor == 0.0)
                    continue;
                double *invR = &m_inverse[r * size];
                for (size_t k = 0; k < size; ++k) {
                    rowR[k] -= factor * rowC[k];
                    invR[k] -= factor * invC[k];
                }
            }
        }
    }

    void solve(const double *p, double *y) const override
    {
        for (size_t i = 0; i < m_size; ++i) {
            const double *row = &m_inverse[i * m_size];
            double sum = 0.0;
            for (size_t k = 0; k < m_size; ++k)
                sum += row[k] * p[k];
            y[i] = sum;
        }
    }

private:
    size_t m_size;
    std::vector<double> m_inverse; // row-major R x R
};

// LU (Thomas) factorisation of M, computed once: per block one forward and one backward
// sweep.
class TridiagonalSolver final : public BlockSolver
{
public:
    TridiagonalSolver(size_t size, double a)
        : m_size(size), m_offDiagonal(-a), m_upper(size, 0.0), m_inversePivot(size, 0.0)
    {
        const double diagonal = 1.0 + 2.0 * a;
        double previousUpper = 0.0;
        for (size_t i = 0; i < size; ++i) {
            const double pivot = diagonal - m_offDiagonal * previousUpper;
            m_inversePivot[i] = 1.0 / pivot;
            m_upper[i] = m_offDiagonal * m_inversePivot[i];
            previousUpper = m_upper[i];
        }
    }

    void solve(const double *p, double *y) const override
    {
        double previous = 0.0;
        for (size_t i = 0; i < m_size; ++i) {
            previous = (p[i] - m_offDiagonal * previous) * m_inversePivot[i];
            y[i] = previous;
        }
        for (size_t i = m_size - 1; i-- > 0;)
            y[i] -= m_upper[i] * y[i + 1];
    }

private:
    size_t m_size;
    double m_offDiagonal;
    std::vector<double> m_upper;        // c'_i of the forward sweep
    std::vector<double> m_inversePivot; // 1 / (d - e c'_(i-1))
};

} // namespace

size_t cgBlockSize(size_t sampleCount, int32_t frequencyHz)
{
    const auto f = static_cast<size_t>(frequencyHz > 0 ? frequencyHz : 0);
    return sampleCount < 12 * f ? sampleCount : 10 * f;
}

std::vector<double> cgEstimateCentred(std::span<const double> centred, double heightM,
                                      int32_t frequencyHz, CgSolver solver)
{
    const size_t n = centred.size();
    std::vector<double> g(n, 0.0);
    if (n == 0 || frequencyHz <= 0)
        return g;

    const double f = frequencyHz;
    const double tau = heightM > 0.0 ? kPendulumLengthPerHeight * heightM / kGravityMPerS2 : 0.0;
    const double a = f * f * tau;
    const size_t r = cgBlockSize(n, frequencyHz);
    const size_t step = 5 * static_cast<size_t>(frequencyHz);

    // The carry of the previous block decays from one sample into the block onwards.
    std::vector<double> decay(r, 0.0);
    if (tau > 0.0) {
        for (size_t j = 0; j < r; ++j)
            decay[j] = std::exp(-static_cast<double>(j + 1) / (f * std::sqrt(tau)));
    }

    std::unique_ptr<BlockSolver> blockSolver;
    if (solver == CgSolver::GaussJordan)
        blockSolver = std::make_unique<GaussJordanSolver>(r, a);
    else
        blockSolver = std::make_unique<TridiagonalSolver>(r, a);

    std::vector<double> solution(r);
    for (size_t l = 0; l + r <= n; l += step) {
        const double carry = l == 0 ? 0.0 : g[l - 1];
        blockSolver->solve(centred.data() + l, solution.data());
        for (size_t j = 0; j < r; ++j)
            g[l + j] = solution[j] + carry * decay[j];
    }

    // The block aligned on the end starts at n - R + 1 with the carry g(n - R); its last
    // input would lie one sample past the trial and is taken as the mean (0 once centred).
    if (n != r) {
        const size_t l = n - r + 1;
        const double carry = g[l - 1];
        std::vector<double> input(r, 0.0);
        std::copy(centred.begin() + static_cast<std::ptrdiff_t>(l), centred.end(),
                  input.begin());
        blockSolver->solve(input.data(), solution.data());
        for (size_t j = 0; j + 1 < r; ++j)
            g[l + j] = solution[j] + carry * decay[j];
    }
    return g;
}

std::vector<float> estimateCentreOfGravity(std::span<const float> raw, SampleLayout layout,
                                           double heightM, int32_t frequencyHz,
                                           CgSolver solver)
{
    std::vector<float> filtered(raw.begin(), raw.end());
    const SampleStream stream(raw, layout);
    const size_t n = stream.size();
    if (n == 0 || frequencyHz <= 0)
        return filtered;
    filtered.resize(n * static_cast<size_t>(layout.floatsPerSample));

    const auto edge = 3 * static_cast<size_t>(frequencyHz); // three seconds
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<double> centred(n);
        double sum = 0.0;
        for (size_t i = 0; i < n; ++i) {
            centred[i] = axis == 0 ? stream.x(i) : stream.y(i);
            sum += centred[i];
        }
        const double mean = sum / static_cast<double>(n);
        for (double &v : centred)
            v -= mean;
        const std::vector<double> g = cgEstimateCentred(centred, heightM, frequencyHz, solver);

        for (size_t i = 0; i < n; ++i) {
            // The first and last three seconds repeat the value at their inner edge; a trial
            // shorter than six seconds keeps every estimated value.
            size_t source = i;
            if (n >= 2 * edge) {
                if (i < edge)
                    source = edge;
                else if (i + edge >= n)
                    source = n - edge - 1;
            }
            const size_t at = i * static_cast<size_t>(layout.floatsPerSample)
                              + static_cast<size_t>(layout.forcePlateXIndex)
                              + static_cast<size_t>(axis);
            filtered[at] = static_cast<float>(mean + g[source]);
        }
    }
    return filtered;
}

} // namespace vt::posturo
