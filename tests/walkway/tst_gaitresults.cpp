// Gait results over walks of the simulators' gait model, whose true contacts, steps, strides
// and foot angles are known: every contact found, its foot, step and stride lengths within
// one cell pitch, times within one image period, angles within 2°; and walks that do not
// fit the usual pattern (a stop, a shuffle, one foot beside the mat, an empty mat) give
// honest partial results.
#include "GaitModel.h"
#include "GaitResults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using pressure::GaitContact;
using pressure::GaitModel;
using pressure::GaitOptions;
using pressure::GaitScene;
using vt::walk::TSxResults;

constexpr uint8_t kThreshold = 4;
constexpr double kAngleToleranceDeg = 2.0;

// A recorded walk as the library holds it: the images, then their maximum image.
struct Walk
{
    GaitModel model;
    vt::walk::WalkGeometry geometry;
    vt::walk::GaitSettings settings;
    std::vector<uint8_t> stream;
    int recorded = 0;

    explicit Walk(const GaitOptions &options)
        : model(options)
    {
        const auto pitch = static_cast<float>(options.cellPitchMm);
        geometry = {model.columns(), model.rows(), pitch, pitch};
        settings.weightKg = static_cast<float>(options.bodyMassKg);
        settings.threshold = kThreshold;
        settings.imagePeriodMs = static_cast<float>(model.imagePeriodMs());
        recorded = model.imageCount();
        stream = model.images();
        std::vector<uint8_t> maximum(static_cast<size_t>(model.imageSize()), 0);
        for (int i = 0; i < recorded; ++i)
            for (size_t c = 0; c < maximum.size(); ++c)
                maximum[c] =
                    std::max(maximum[c], stream[static_cast<size_t>(i) * maximum.size() + c]);
        stream.insert(stream.end(), maximum.begin(), maximum.end());
    }

    TSxResults compute() const
    {
        return vt::walk::computeGait(stream, recorded, geometry, settings);
    }

    // The true contacts that show on the mat, in order.
    std::vector<GaitContact> onMat() const
    {
        std::vector<GaitContact> seen;
        for (const GaitContact &c : model.contacts())
            if (c.touchesMat)
                seen.push_back(c);
        return seen;
    }

    double pitch() const { return model.options().cellPitchMm; }
    double periodMs() const { return model.imagePeriodMs(); }
};

// The walk of the brief: 6 steps at 1.2 m/s and 110 steps per minute, 10 cm step width, 7°
// out-toeing, on a mat of `modules` modules; the first heel `firstHeelMm` into the mat.
GaitOptions knownGait(int modules, double firstHeelMm, bool leftFirst)
{
    GaitOptions o;
    o.modules = modules;
    o.steps = 6;
    o.speedMps = 1.2;
    o.cadenceStepsPerMin = 110.0;
    o.stepWidthMm = 100.0;
    o.footAngleDeg = 7.0;
    o.firstHeelMm = firstHeelMm;
    o.leftFootFirst = leftFirst;
    return o;
}

struct KnownWalkCase
{
    const char *name;
    int modules;
    double firstHeelMm;
    bool leftFirst;
};

class KnownWalk : public ::testing::TestWithParam<KnownWalkCase>
{
};

TEST_P(KnownWalk, FindsEveryContactAndTheGait)
{
    const KnownWalkCase &p = GetParam();
    const Walk walk(knownGait(p.modules, p.firstHeelMm, p.leftFirst));
    const TSxResults r = walk.compute();
    const std::vector<GaitContact> truth = walk.onMat();
    ASSERT_GE(truth.size(), 2u);
    const int expected = std::min<int>(static_cast<int>(truth.size()), vt::walk::kMaxContacts);
    ASSERT_EQ(r.contactCount, expected);
    EXPECT_EQ(r.firstFoot, truth[0].left ? vt::walk::kFootLeft : vt::walk::kFootRight);

    for (int k = 0; k < expected; ++k) {
        SCOPED_TRACE(k);
        const GaitContact &t = truth[static_cast<size_t>(k)];
        const vt::walk::Contact &c = r.contacts[static_cast<size_t>(k)];
        EXPECT_EQ(r.isLeft(k), t.left);
        // Columns by their middles against the print's true extent.
        EXPECT_NEAR((c.startColumn + 0.5) * walk.pitch(), t.backMm, walk.pitch());
        EXPECT_NEAR(c.firstImage, t.firstImage, 1);
        if (!t.onMat)
            continue; // a print cut by the mat's end: its heel and strike only
        EXPECT_NEAR((c.endColumn + 0.5) * walk.pitch(), t.frontMm, walk.pitch());
        EXPECT_NEAR(c.lastImage, t.endImage, 1);
        if (k <= 2) {
            EXPECT_NEAR(r.footAnglesDeg[static_cast<size_t>(k)], t.angleDeg, kAngleToleranceDeg);
        }
    }

    // Slot pairs hold the left foot's value first. With fewer than 3 prints only the first
    // step is measured (the other values of the pairs use the missing contact's -1 entries).
    const auto &t = truth;
    const double T = walk.periodMs();
    const bool three = expected >= 3;
    const double step1Mm = t[1].heelMm - t[0].heelMm;
    const double step1Ms = t[1].strikeMs - t[0].strikeMs;
    const int a = r.firstFoot == vt::walk::kFootLeft ? 0 : 1; // offset of the first foot's slot
    EXPECT_NEAR(r.slot(44 + a), step1Mm, walk.pitch());
    EXPECT_NEAR(r.slot(26 + a), step1Ms, T);
    if (three) {
        EXPECT_NEAR(r.slot(45 - a), t[2].heelMm - t[1].heelMm, walk.pitch());
        EXPECT_NEAR(r.slot(27 - a), t[2].strikeMs - t[1].strikeMs, T);
        EXPECT_NEAR(r.slot(47 + a), t[2].heelMm - t[0].heelMm, walk.pitch()); // stride
        EXPECT_NEAR(r.slot(29 + a), t[2].strikeMs - t[0].strikeMs, T);
        // Single support of the second foot: from the first foot's toe off to its strike.
        EXPECT_NEAR(r.slot(32 + a), t[2].strikeMs - t[0].toeOffMs, T);
    }
    if (expected < 4) {
        for (int slot : {30, 33, 36, 42, 48})
            EXPECT_EQ(r.slot(slot - a), 0) << slot;
    } else {
        EXPECT_NEAR(r.slot(48 - a), t[3].heelMm - t[1].heelMm, walk.pitch());
        EXPECT_NEAR(r.slot(30 - a), t[3].strikeMs - t[1].strikeMs, T);
    }

    // Heel to heel over strike to strike: one column and one image period of error.
    const double spanMm = t[static_cast<size_t>(expected - 1)].heelMm - t[0].heelMm;
    const double spanMs = t[static_cast<size_t>(expected - 1)].strikeMs - t[0].strikeMs;
    EXPECT_NEAR(r.speedMps, 1.2, 1.2 * (walk.pitch() / spanMm + T / spanMs));
    EXPECT_NEAR(r.cadencePerMin, 110.0, 110.0 * T / walk.model.stepTimeMs() + 0.5);
    EXPECT_EQ(r.images.size(), static_cast<size_t>(walk.recorded + 1));
}

INSTANTIATE_TEST_SUITE_P(
    GaitResults, KnownWalk,
    ::testing::Values(
        // Steps 3 to 5 on a 4-module mat (the first two before it, the last beyond it).
        KnownWalkCase{"FourModulesThreePrints", 4, 60.0 - 2 * 1.2 * 60000.0 / 110.0, true},
        // Four prints, the last cut by the mat's end; the right foot first.
        KnownWalkCase{"FourModulesCutLastPrint", 4, 20.0, false},
        KnownWalkCase{"TwoModules", 2, 30.0, true},
        KnownWalkCase{"ThreeModulesRightFirst", 3, 45.0, false}),
    [](const auto &test) { return std::string(test.param.name); });

// Walks that do not fit the pattern: what is found lies on a true print, and nothing is
// made up.
struct OddWalkCase
{
    const char *name;
    GaitScene scene;
    int modules;
    int minimumContacts;
};

class OddWalk : public ::testing::TestWithParam<OddWalkCase>
{
};

TEST_P(OddWalk, FindsOnlyTruePrints)
{
    const OddWalkCase &p = GetParam();
    GaitOptions o = knownGait(p.modules, 60.0, true);
    o.scene = p.scene;
    const Walk walk(o);
    const TSxResults r = walk.compute();
    const std::vector<GaitContact> truth = walk.onMat();
    EXPECT_GE(r.contactCount, p.minimumContacts);
    ASSERT_LE(r.contactCount, std::min<int>(static_cast<int>(truth.size()), 4));
    for (int k = 0; k < r.contactCount; ++k) {
        SCOPED_TRACE(k);
        const vt::walk::Contact &c = r.contacts[static_cast<size_t>(k)];
        // Each contact starts at the back of a true print (a run of columns starts one
        // column early) and is no longer than the print.
        const auto match = std::find_if(truth.begin(), truth.end(), [&](const GaitContact &t) {
            return std::abs((c.startColumn + 0.5) * walk.pitch() - t.backMm) <= 2 * walk.pitch() &&
                   std::abs(c.firstImage - t.firstImage) <= 1;
        });
        ASSERT_NE(match, truth.end());
        ASSERT_GE(c.endColumn, c.startColumn);
        EXPECT_LE((c.endColumn + 0.5) * walk.pitch(), match->frontMm + walk.pitch());
        EXPECT_GE(c.lastImage, c.firstImage);
        EXPECT_LE(c.lastImage, match->endImage + 1);
    }
    for (float angle : r.footAnglesDeg)
        EXPECT_TRUE(std::isfinite(angle));
    EXPECT_TRUE(std::isfinite(r.speedMps));
    EXPECT_TRUE(std::isfinite(r.cadencePerMin));
}

INSTANTIATE_TEST_SUITE_P(
    GaitResults, OddWalk,
    ::testing::Values(
        // Three steps, then the trailing foot beside the leading one, both standing.
        OddWalkCase{"StopMidMat", GaitScene::StopMidMat, 4, 4},
        // Steps shorter than the foot: each print overlaps the next one along the mat.
        OddWalkCase{"Shuffle", GaitScene::Shuffle, 2, 4},
        // Only the left prints on the mat, far apart: found as runs of columns.
        OddWalkCase{"OneFootOff", GaitScene::OneFootOff, 4, 2},
        OddWalkCase{"OneFootOffOneModule", GaitScene::OneFootOff, 1, 1}),
    [](const auto &test) { return std::string(test.param.name); });

TEST(GaitResults, ShuffleKeepsEachPrintWithItsOwnTimes)
{
    GaitOptions o = knownGait(2, 60.0, true);
    o.scene = GaitScene::Shuffle;
    const Walk walk(o);
    const TSxResults r = walk.compute();
    const std::vector<GaitContact> truth = walk.onMat();
    ASSERT_EQ(r.contactCount, 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const GaitContact &t = truth[static_cast<size_t>(k)];
        const vt::walk::Contact &c = r.contacts[static_cast<size_t>(k)];
        EXPECT_EQ(r.isLeft(k), t.left);
        EXPECT_NEAR((c.endColumn + 0.5) * walk.pitch(), t.frontMm, walk.pitch());
        EXPECT_NEAR(c.firstImage, t.firstImage, 1);
        EXPECT_NEAR(c.lastImage, t.endImage, 1);
    }
}

TEST(GaitResults, EmptyMatIsOneContactOverTheWholeRecordingAndNoGait)
{
    GaitOptions o = knownGait(2, 60.0, true);
    o.steps = 0;
    o.imageCount = 20;
    const Walk walk(o);
    const TSxResults r = walk.compute();
    EXPECT_EQ(r.contactCount, 0);
    EXPECT_EQ(r.contacts[0].startColumn, 0);
    EXPECT_EQ(r.contacts[0].endColumn, walk.model.columns() - 1);
    EXPECT_EQ(r.contacts[0].lastImage, 20);
    EXPECT_EQ(r.contacts[1].startColumn, -1);
    EXPECT_EQ(r.speedMps, 0.0f);
    EXPECT_EQ(r.cadencePerMin, 0.0f);
    EXPECT_EQ(r.maximumForce, 1.0f);
    EXPECT_EQ(r.referenceLoad, 1);
    for (int s = 26; s < 50; ++s)
        EXPECT_EQ(r.slot(s), 0) << s;
}

TEST(GaitResults, StreamShorterThanItsImagesGivesNothing)
{
    const Walk walk(knownGait(1, 60.0, true));
    const std::span<const uint8_t> cut(walk.stream.data(), walk.stream.size() / 2);
    const TSxResults r = vt::walk::computeGait(cut, walk.recorded, walk.geometry, walk.settings);
    EXPECT_EQ(r.contactCount, 0);
    EXPECT_TRUE(r.images.empty());
}

} // namespace

namespace {

std::vector<vt::walk::ResultRecord> halves(const Walk &walk, const TSxResults &r, int contact,
                                           bool countLine, vt::walk::HalfPrints mode)
{
    return vt::walk::halfPrintRecords(r, walk.stream, walk.recorded, walk.geometry, walk.settings,
                                      contact, countLine, mode,
                                      static_cast<float>(walk.model.options().frameRateHz));
}

// The outer half of a print lies away from the mat's middle for either foot: a left print
// and the same print mirrored on the right split alike.
TEST(GaitResults, HalfPrintsSplitLeftAndRightPrintsAlike)
{
    GaitOptions o = knownGait(2, 30.0, true);
    const Walk leftFirst(o);
    o.leftFootFirst = false;
    const Walk rightFirst(o);
    const TSxResults l = leftFirst.compute();
    const TSxResults r = rightFirst.compute();
    ASSERT_TRUE(l.isLeft(0));
    ASSERT_FALSE(r.isLeft(0));
    const vt::walk::Contact &c = l.contacts[0];
    for (bool countLine : {false, true}) {
        SCOPED_TRACE(countLine);
        const auto differences =
            halves(leftFirst, l, 0, countLine, vt::walk::HalfPrints::Difference);
        EXPECT_EQ(differences.size(), static_cast<size_t>(c.lastImage - c.firstImage + 1));
        const auto ratios = halves(leftFirst, l, 0, countLine, vt::walk::HalfPrints::Ratio);
        const auto mirrored = halves(rightFirst, r, 0, countLine, vt::walk::HalfPrints::Ratio);
        ASSERT_EQ(ratios.size(), differences.size() + 1); // and the means
        ASSERT_FALSE(mirrored.empty());
        const auto &mean = ratios.back().fields;
        const auto &mirroredMean = mirrored.back().fields;
        EXPECT_GT(mean[0], 0.0f);
        EXPECT_NEAR(mean[0], mirroredMean[0], 0.15 * mean[0]); // surfaces
        EXPECT_NEAR(mean[3], mirroredMean[3], 0.15 * mean[3]); // loads
    }
    // A contact whose first image gives no centre has no line and no records.
    TSxResults noCentre = l;
    noCentre.contacts[0].firstImage = 0; // the mat is still empty
    EXPECT_TRUE(halves(leftFirst, noCentre, 0, false, vt::walk::HalfPrints::Ratio).empty());
}

} // namespace
