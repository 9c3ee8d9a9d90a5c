// The drift check of the mat on the force plate: when a mat counts as aged, which trials
// are corrected, the cursor over the last eight trials, and the counts of the drift log.
#include "CoupledDrift.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using vt::podo::applyDriftCheck;
using vt::podo::DriftOutcome;
using vt::podo::DriftSettings;

int drifted(const DriftSettings &s)
{
    return std::accumulate(s.drifted.begin(), s.drifted.end(), 0);
}

TEST(DriftCheck, FiveDriftedTrialsOfTheLastEightAgeTheMat)
{
    DriftSettings s;
    // A trial within the first threshold clears its key; above it, sets it.
    const std::vector<double> deltas{20.0, 3.0, 16.0, 15.0, 25.0, 18.0};
    for (double dy : deltas) {
        const DriftOutcome out = applyDriftCheck(s, dy, true);
        EXPECT_FALSE(out.agedNow);
        EXPECT_FALSE(out.corrected);
    }
    EXPECT_EQ(s.cursor, 6);
    EXPECT_EQ(drifted(s), 4);
    const DriftOutcome fifth = applyDriftCheck(s, 15.5, true);
    EXPECT_TRUE(fifth.agedNow);
    EXPECT_TRUE(fifth.corrected);
    EXPECT_TRUE(s.flag1);
    EXPECT_EQ(s.cursor, 1);
    EXPECT_EQ(drifted(s), 0);
}

TEST(DriftCheck, AnAgedMatCorrectsItsDriftedTrialsAndCountsThoseBeyondTheSecondThreshold)
{
    DriftSettings s;
    s.flag1 = true;
    s.cursor = 1;
    struct Case
    {
        double deltaY;
        bool newTrial;
        bool corrected;
        int driftedAfter;
    };
    const Case cases[] = {
        {10.0, true, false, 0},  // within the first threshold: not corrected
        {20.0, true, true, 0},   // corrected, not beyond the second threshold
        {31.0, false, true, 0},  // a loaded trial only learns it is corrected
        {31.0, true, true, 1},   // beyond the second threshold: counted
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deltaY);
        EXPECT_EQ(applyDriftCheck(s, c.deltaY, c.newTrial).corrected, c.corrected);
        EXPECT_EQ(drifted(s), c.driftedAfter);
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(applyDriftCheck(s, 40.0, true).agedFurther);
    EXPECT_TRUE(applyDriftCheck(s, 40.0, true).agedFurther);
    EXPECT_TRUE(s.flag2);
}

TEST(DriftCheck, TheCursorWrapsAfterTheEighthKeyAndNoCheckChangesNothing)
{
    DriftSettings s;
    s.cursor = 8;
    applyDriftCheck(s, 20.0, true);
    EXPECT_EQ(s.cursor, 1);
    EXPECT_EQ(s.drifted[0], 1);

    DriftSettings off;
    off.noCheck = true;
    off.flag1 = true;
    const DriftOutcome out = applyDriftCheck(off, 50.0, true);
    EXPECT_FALSE(out.corrected);
    EXPECT_EQ(off.cursor, 0);
}

TEST(DriftLog, EveryAcquisitionIsCountedByItsKindWithoutALine)
{
    const QDate today(2026, 12, 15);
    QStringList lines;
    for (int kind : {0, 1, 2, 5, 2})
        lines = vt::podo::countInDriftLog(lines, kind, nullptr, {}, today);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 7), QStringList({"5", "1", "1", "2", "1", "Date1", "Date2"}));

    DriftOutcome aged;
    aged.agedNow = true;
    lines = vt::podo::countInDriftLog(lines, 4, nullptr, aged, today);
    EXPECT_EQ(lines[5], QStringLiteral("15/12/2026"));
    EXPECT_EQ(lines[4], QStringLiteral("2"));
}

TEST(DriftLog, SensorSummaryIsOffsetMinimumIntegerMeanAndMaximum)
{
    const std::vector<uint16_t> readings{3000, 3003, 3010, 2999};
    EXPECT_EQ(vt::podo::sensorSummary(2990, readings),
              (std::array<int64_t, 4>{2990, 2999, 3003, 3010}));
    EXPECT_EQ(vt::podo::sensorSummary(7, {}), (std::array<int64_t, 4>{7, 0, 0, 0}));
}

} // namespace
