// Stabilometry of pressure-plate sequences: a hand-made path with known parameters, a
// sequence whose images put the centre of pressure on a chosen path (same parameters as
// the force plate gives for that path), and the two exports on stored sequences.
#include "AcquisitionStore.h"
#include "ImageStream.h"
#include "PodoStabilometry.h"
#include "ResultPosturo.h"
#include "StorageFixture.h"
#include "veltra.h"

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

using vt::podo::CopPath;
using vt::podo::podoStabilometry;

// 8 x 8 plate of 10 mm cells.
constexpr int kSquarePlate = 11;
constexpr int kColumns = 8;
constexpr float kPitchMm = 10.0f;
constexpr int kFrequencyHz = 50;
constexpr double kPeriodMs = 20.0;
// Load of every image: the centre falls on exact fractions of a cell.
constexpr int kImageLoad = 250;
constexpr int kImages = 40;

// Image k loads cell (i, j) with a, (i + 1, j) with b and (i, j + 1) with c, a + b + c =
// 250: its centre of pressure is (i + b / 250, j + c / 250) cells. Every value is at least
// 20, far above any noise threshold. Image 7 is empty (no centre).
struct PathPoint
{
    int i, j, b, c;
};
PathPoint pathPoint(int k)
{
    return {2 + k % 3, 3 + (k / 3) % 3, 20 + (k * 53) % 96, 20 + (k * 29 + 17) % 96};
}
constexpr int kEmptyImage = 7;

QByteArray sequenceImages()
{
    QByteArray stream;
    // The recorded images, then the sequence's maximum image (left empty).
    for (int k = 0; k <= kImages; ++k) {
        QByteArray image(kColumns * kColumns, '\0');
        if (k != kEmptyImage && k < kImages) {
            const PathPoint p = pathPoint(k);
            image[p.j * kColumns + p.i] = char(kImageLoad - p.b - p.c);
            image[p.j * kColumns + p.i + 1] = char(p.b);
            image[(p.j + 1) * kColumns + p.i] = char(p.c);
        }
        stream += image;
    }
    return stream;
}

// The chosen path in millimetres, as a force plate would record it (X, Y pairs of
// singles), the empty image left out.
std::vector<float> forcePlateSamples()
{
    std::vector<float> samples;
    for (int k = 0; k < kImages; ++k) {
        if (k == kEmptyImage)
            continue;
        const PathPoint p = pathPoint(k);
        samples.push_back(float((p.i + double(p.b) / kImageLoad) * kPitchMm));
        samples.push_back(float((p.j + double(p.c) / kImageLoad) * kPitchMm));
    }
    return samples;
}

vt::posturo::StabiloRecord forcePlateRecord(const std::vector<float> &samples)
{
    vt::posturo::PosturoTrial trial;
    trial.frequencyHz = kFrequencyHz;
    trial.shoeSize = 40;
    trial.heightCm = 170;
    vt::posturo::TResultPosturo r(trial, vt::posturo::PosturoSettings{},
                                  vt::posturo::SampleStream(samples),
                                  vt::posturo::SampleStream(samples));
    vt::posturo::StabiloRecord record{};
    EXPECT_TRUE(r.rawPass(record, false));
    return record;
}

// The parameters the two plates share: path length, means, extremes, and the mean speeds
// along each axis (sum of the absolute steps over the duration).
void expectForcePlateParameters(const float *podo, const vt::posturo::StabiloRecord &fp,
                                double durationS)
{
    struct Pair
    {
        const char *name;
        float podo, forcePlate;
    };
    const Pair pairs[] = {
        {"path length", podo[0], fp.pathLength},
        {"mean X", podo[11], fp.meanX},
        {"mean Y", podo[12], fp.meanY},
        {"max X", podo[18], fp.maxX},
        {"max Y", podo[19], fp.maxY},
        {"min X", podo[20], fp.minX},
        {"min Y", podo[21], fp.minY},
        {"X speed", podo[3], float(fp.sumAbsStepsX / durationS)},
        {"Y speed", podo[7], float(fp.sumAbsStepsY / durationS)},
    };
    for (const Pair &p : pairs)
        EXPECT_NEAR(p.podo, p.forcePlate, 2e-6 * std::max(1.0f, std::abs(p.forcePlate)))
            << p.name;
}

TEST(PodoStabilometry, SquarePathHasItsKnownParameters)
{
    // Around a 20 mm square and back to the start, 100 ms apart: 5 points, 500 ms.
    const CopPath path{{0, 20, 20, 0, 0}, {0, 0, 20, 20, 0}};
    const auto s = podoStabilometry(path, 100.0, 1.0);
    const auto &r = s.record;
    struct Entry
    {
        int index;
        double value;
    };
    const double stdDev = std::sqrt((5.0 * 800.0 - 40.0 * 40.0) / 20.0);
    // Step speeds along X (and Y): 200, 0, 200, 0 mm/s.
    const double stepVariance = (4.0 * 80000.0 - 400.0 * 400.0) / 12.0;
    const Entry expected[] = {
        {0, 80.0},  {1, std::numbers::pi * 100.0}, {2, std::hypot(80.0, 80.0)},
        {3, 80.0},  {4, stepVariance},        {5, stdDev},
        {6, 20.0},  {7, 80.0},                     {8, stepVariance},
        {9, stdDev}, {10, 20.0},                   {11, 8.0},
        {12, 8.0},  {13, 0.0},                     {14, 0.0},
        {15, 400.0}, {16, std::numbers::pi * (2 * 128.0 + 2 * 208.0 + 288.0) / 5.0},
        {17, 25.0}, {18, 20.0},                    {19, 20.0},
        {20, 0.0},  {21, 0.0},                     {22, stdDev},
        {23, stdDev},
    };
    for (const Entry &e : expected)
        EXPECT_NEAR(r[size_t(e.index)], e.value, 1e-3) << "entry " << e.index;
    // Each side is a step of 40 mm/s; the list sums to the mean speed.
    EXPECT_EQ(s.stepSpeeds, (std::vector<float>{40.0f, 40.0f, 40.0f, 40.0f}));
    // Square inches from square millimetres scale the two areas only.
    const auto inches = podoStabilometry(path, 100.0, 0.00155);
    EXPECT_NEAR(inches.record[15], 400.0 * 0.00155, 1e-6);
    EXPECT_FLOAT_EQ(inches.record[1], r[1]);
}

TEST(PodoStabilometry, EmptyAndSinglePointPaths)
{
    EXPECT_EQ(podoStabilometry(CopPath{}, 20.0, 1.0).record, vt::podo::PodoStabiloRecord{});
    const auto one = podoStabilometry(CopPath{{5.0}, {7.0}}, 20.0, 1.0);
    EXPECT_TRUE(one.stepSpeeds.empty());
    EXPECT_EQ(one.record[0], 0.0f);
    EXPECT_EQ(one.record[11], 5.0f);
    EXPECT_EQ(one.record[14], 7.0f);
    EXPECT_EQ(one.record[5], 0.0f); // no spread from one point
}

TEST(PodoStabilometry, SequenceGivesTheForcePlateParametersOfItsPath)
{
    const QByteArray stream = sequenceImages();
    const vt::podo::ImageGeometry geometry{kColumns, kColumns, kPitchMm, kPitchMm};
    std::vector<vt::podo::TResults> results;
    for (int k = 0; k < kImages; ++k) {
        vt::podo::ImageView view;
        view.cells = reinterpret_cast<const uint8_t *>(stream.constData()) + k * 64;
        view.geometry = geometry;
        results.push_back(vt::podo::imageResult(view, {70.0f, 0}));
    }
    const CopPath path = vt::podo::copPath(results, geometry, 1.0);
    ASSERT_EQ(path.xs.size(), size_t(kImages - 1)); // the empty image has no centre
    const auto s = podoStabilometry(path, kPeriodMs, 1.0);
    const std::vector<float> samples = forcePlateSamples();
    expectForcePlateParameters(s.record.data(), forcePlateRecord(samples),
                               (kImages - 1) * kPeriodMs / 1000.0);
}

class PodoStabiloExportsTest : public vt::test::StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                                 "CellWidth, CellHeight) VALUES (?, ?, 4, ?, ?, 10, 10)"),
                  {kSquarePlate, QStringLiteral("HVL40PCB"), kColumns, kColumns});
        init();
    }

    int32_t store(int kind, int n, const QByteArray &stream)
    {
        vt::TAcqui &a = vt::currentAcquisition();
        a = vt::TAcqui{};
        a.kind = static_cast<int16_t>(kind);
        a.imageCount = n;
        a.imageSize = kColumns * kColumns;
        a.plate.typeNumber = kSquarePlate;
        a.weight = 70.0f;
        a.frequencyHz = kind == vt::kKindStatic ? 0 : kFrequencyHz;
        a.images = stream;
        const int32_t id = vt::saveNewAcquisition();
        EXPECT_GT(id, 0);
        a = vt::TAcqui{};
        return id;
    }
};

TEST_F(PodoStabiloExportsTest, StoredSequenceGivesItsPathAndStepSpeeds)
{
    const int32_t id = store(vt::kKindPositional, kImages, sequenceImages());
    float record[vt::podo::kPodoStabiloEntries] = {};
    ASSERT_EQ(VTResultPost(id, record), VT_OK);
    expectForcePlateParameters(record, forcePlateRecord(forcePlateSamples()),
                               (kImages - 1) * kPeriodMs / 1000.0);

    std::vector<float> speeds(100, -1.0f);
    VTSpeedList list{int32_t(speeds.size()), speeds.data()};
    ASSERT_EQ(VTInstabilitePost(id, &list), VT_OK);
    ASSERT_EQ(list.count, kImages - 2);
    EXPECT_NEAR(std::accumulate(speeds.begin(), speeds.begin() + list.count, 0.0),
                record[0] / ((kImages - 1) * kPeriodMs / 1000.0), 1e-3);
    EXPECT_EQ(speeds[size_t(list.count)], -1.0f);

    // A short array receives what it holds and learns the step count.
    std::vector<float> shortList(3, -1.0f);
    list = {2, shortList.data()};
    ASSERT_EQ(VTInstabilitePost(id, &list), VT_OK);
    EXPECT_EQ(list.count, kImages - 2);
    EXPECT_EQ(shortList[0], speeds[0]);
    EXPECT_EQ(shortList[2], -1.0f);
}

TEST_F(PodoStabiloExportsTest, UnknownRecordsOtherKindsAndBadArguments)
{
    const int32_t staticId = store(vt::kKindStatic, 1, sequenceImages().left(64));
    float record[vt::podo::kPodoStabiloEntries] = {};
    float speed = -1.0f;
    VTSpeedList list{1, &speed};
    EXPECT_EQ(VTResultPost(staticId, record), VT_OK);
    EXPECT_EQ(VTInstabilitePost(staticId, &list), VT_ERR_NOT_POSITIONAL);
    EXPECT_EQ(speed, -1.0f);
    EXPECT_EQ(VTResultPost(staticId + 100, record), VT_ERR_RESULT_NOT_LOADABLE);
    EXPECT_EQ(VTInstabilitePost(staticId + 100, &list), VT_ERR_RESULT_NOT_LOADABLE);
    EXPECT_EQ(VTResultPost(staticId, nullptr), VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(VTInstabilitePost(staticId, nullptr), VT_ERR_BAD_ARGUMENT);
    list = {1, nullptr};
    EXPECT_EQ(VTInstabilitePost(staticId, &list), VT_ERR_BAD_ARGUMENT);
}

} // namespace
