// Centre-of-gravity estimate: the block walk and edge layout, and the fast tridiagonal
// solve against the Gauss-Jordan inverse on real recordings.
#include "CentreOfGravity.h"
#include "PosturoTestData.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

using namespace vt::posturo;

namespace {

// Samples (mm) of a sway made of two sines, n samples at f Hz.
std::vector<float> sway(size_t n, int f)
{
    std::vector<float> s;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / f;
        s.push_back(static_cast<float>(12.0 + 4.0 * std::sin(1.3 * t) + std::sin(7.0 * t)));
        s.push_back(static_cast<float>(-30.0 + 6.0 * std::cos(0.7 * t)));
    }
    return s;
}

// Largest difference between two filtered streams, relative to single precision of the
// values' magnitude.
void expectSinglePrecisionMatch(const std::vector<float> &a, const std::vector<float> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const float scale = std::max(std::abs(a[i]), 1.0f);
        ASSERT_NEAR(a[i], b[i], 2.0f * FLT_EPSILON * scale) << "float " << i;
    }
}

} // namespace

TEST(CentreOfGravity, BlockSize)
{
    EXPECT_EQ(cgBlockSize(2048, 40), 400u);
    EXPECT_EQ(cgBlockSize(480, 40), 400u);
    EXPECT_EQ(cgBlockSize(479, 40), 479u); // shorter than 12 s: one block
    EXPECT_EQ(cgBlockSize(300, 5), 50u);
}

TEST(CentreOfGravity, EdgesRepeatTheValuesThreeSecondsIn)
{
    const int f = 20;
    const size_t n = 1000;
    const std::vector<float> raw = sway(n, f);
    const std::vector<float> cg = estimateCentreOfGravity(raw, kPosturoLayout, 1.7, f);
    ASSERT_EQ(cg.size(), raw.size());
    for (size_t axis = 0; axis < 2; ++axis) {
        for (size_t i = 0; i < 60; ++i) {
            EXPECT_EQ(cg[2 * i + axis], cg[2 * 60 + axis]);
            EXPECT_EQ(cg[2 * (n - 1 - i) + axis], cg[2 * (n - 61) + axis]);
        }
    }
    // The estimate follows the slow sway and smooths the 7 rad/s component: it stays close
    // to the pressure, around the same mean.
    double sumRaw = 0.0, sumCg = 0.0, maxGap = 0.0;
    for (size_t i = 60; i < n - 60; ++i) {
        sumRaw += raw[2 * i];
        sumCg += cg[2 * i];
        maxGap = std::max(maxGap, double{std::abs(raw[2 * i] - cg[2 * i])});
    }
    EXPECT_NEAR(sumCg / (n - 120), sumRaw / (n - 120), 0.2);
    EXPECT_LT(maxGap, 2.0);
    EXPECT_GT(maxGap, 0.05);
}

TEST(CentreOfGravity, StillSubjectStaysPutAndOtherPairsAreCopied)
{
    std::vector<float> coupled;
    for (size_t i = 0; i < 500; ++i) {
        for (int k = 0; k < 6; ++k)
            coupled.push_back(static_cast<float>(k));
        coupled.push_back(7.5f);
        coupled.push_back(-20.25f);
    }
    const std::vector<float> cg = estimateCentreOfGravity(coupled, kCoupledLayout, 1.6, 10);
    ASSERT_EQ(cg.size(), coupled.size());
    for (size_t i = 0; i < 500; ++i) {
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(cg[8 * i + k], static_cast<float>(k));
        EXPECT_FLOAT_EQ(cg[8 * i + 6], 7.5f);
        EXPECT_FLOAT_EQ(cg[8 * i + 7], -20.25f);
    }
}

TEST(CentreOfGravity, ShortAndDegenerateTrials)
{
    // Shorter than six seconds: no flat edges, no read outside the trial.
    const std::vector<float> shortTrial = sway(50, 40);
    EXPECT_EQ(estimateCentreOfGravity(shortTrial, kPosturoLayout, 1.7, 40).size(), 100u);
    // No frequency: the raw samples come back.
    EXPECT_EQ(estimateCentreOfGravity(shortTrial, kPosturoLayout, 1.7, 0), shortTrial);
    // No height: no pendulum, the estimate is the pressure itself.
    const std::vector<float> raw = sway(400, 10);
    const std::vector<float> flat = estimateCentreOfGravity(raw, kPosturoLayout, 0.0, 10);
    for (size_t i = 30; i < 370; ++i)
        EXPECT_NEAR(flat[2 * i], raw[2 * i], 1e-4);
    EXPECT_TRUE(estimateCentreOfGravity({}, kPosturoLayout, 1.7, 40).empty());
}

TEST(CentreOfGravity, FastSolveMatchesGaussJordanOnSyntheticLengths)
{
    struct Case { size_t n; int f; };
    // One block, exact block fit, end-aligned last block, 5 Hz.
    for (const Case c : {Case{320, 40}, Case{400, 40}, Case{1000, 40}, Case{2047, 40},
                         Case{333, 5}, Case{1234, 20}}) {
        SCOPED_TRACE(testing::Message() << c.n << " @ " << c.f);
        const std::vector<float> raw = sway(c.n, c.f);
        expectSinglePrecisionMatch(
            estimateCentreOfGravity(raw, kPosturoLayout, 1.65, c.f, CgSolver::GaussJordan),
            estimateCentreOfGravity(raw, kPosturoLayout, 1.65, c.f, CgSolver::Tridiagonal));
    }
}

TEST(CentreOfGravity, FastSolveMatchesGaussJordanOnRealRecordings)
{
    const auto recordings = vt::test::loadCopRecordings(VT_TEST_DATA "/cop-bds");
    ASSERT_FALSE(recordings.empty());
    for (const auto &rec : recordings) {
        for (const int f : {10, 40}) {
            SCOPED_TRACE(testing::Message() << rec.trial << " @ " << f);
            const std::vector<float> raw = vt::test::resampleCop(rec, f, 51.2);
            const double heightM = rec.heightCm * 0.01;
            expectSinglePrecisionMatch(
                estimateCentreOfGravity(raw, kPosturoLayout, heightM, f, CgSolver::GaussJordan),
                estimateCentreOfGravity(raw, kPosturoLayout, heightM, f, CgSolver::Tridiagonal));
        }
    }
}
