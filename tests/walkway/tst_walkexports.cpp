// The walkway's gait result exports on walks of the gait model stored through the frame's
// store in a temporary data folder: summary, parameters, records, centres of the contacts
// and the two-foot recording built from two contacts.
#include "AcquisitionStore.h"
#include "GaitModel.h"
#include "Guard.h"
#include "ImageStream.h"
#include "StorageFixture.h"
#include "veltra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr int kStridex = 12;
constexpr int kLane64 = 10;
constexpr double kPitchMm = 7.8125;
constexpr int kRateHz = 100;
constexpr float kWeightKg = 70.0f;

pressure::GaitOptions walkOptions()
{
    pressure::GaitOptions o;
    o.modules = 4;
    o.frameRateHz = kRateHz;
    o.firstHeelMm = 60.0; // three prints on the mat, left foot first
    return o;
}

std::vector<std::vector<uint8_t>> recordsOf(VTRecordList *list, int32_t size)
{
    std::vector<std::vector<uint8_t>> out;
    for (int32_t i = 0; i < VTRecordListCount(list); ++i) {
        std::vector<uint8_t> r(static_cast<size_t>(size));
        EXPECT_EQ(VTRecordListAt(list, i, r.data(), size), size);
        out.push_back(r);
    }
    return out;
}

template <typename T, size_t N> std::array<T, N> as(const std::vector<uint8_t> &bytes)
{
    std::array<T, N> out{};
    std::memcpy(out.data(), bytes.data(), std::min(bytes.size(), sizeof(out)));
    return out;
}

class WalkExportsTest : public vt::test::StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        db().exec(QStringLiteral("UPDATE Plates SET CellWidth = ?, CellHeight = ? "
                                 "WHERE ID_Pla = ?"),
                  {kPitchMm, kPitchMm, kStridex});
        db().exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                                 "CellWidth, CellHeight) VALUES (?, 'LANE64', 4, 64, 64, ?, ?)"),
                  {kLane64, kPitchMm, kPitchMm});
        init();
        ASSERT_TRUE(vt::libraryInitialised());
    }

    // Stores the model's walk (its images, then their maximum image) as a kind-5 row.
    int32_t storeWalk(const pressure::GaitModel &model)
    {
        std::vector<uint8_t> stream = model.images();
        const size_t size = static_cast<size_t>(model.imageSize());
        std::vector<uint8_t> maximum(size, 0);
        for (int i = 0; i < model.imageCount(); ++i)
            for (size_t c = 0; c < size; ++c)
                maximum[c] = std::max(maximum[c], stream[static_cast<size_t>(i) * size + c]);
        stream.insert(stream.end(), maximum.begin(), maximum.end());
        vt::TAcqui &a = vt::currentAcquisition();
        a = vt::TAcqui{};
        a.kind = vt::kKindSteps;
        a.imageCount = model.imageCount();
        a.imageSize = model.imageSize();
        a.plate.typeNumber = kStridex;
        a.weight = kWeightKg;
        a.frequencyHz = kRateHz;
        a.images = QByteArray(reinterpret_cast<const char *>(stream.data()),
                              static_cast<qsizetype>(stream.size()));
        const int32_t id = vt::saveNewAcquisition();
        EXPECT_GT(id, 0);
        a = vt::TAcqui{};
        return id;
    }

    const pressure::GaitModel m_model{walkOptions()};
};

TEST_F(WalkExportsTest, SummaryParametersAndRecordsOfAStoredWalk)
{
    const int32_t id = storeWalk(m_model);
    uint8_t firstFoot = 0;
    int32_t contacts = 0;
    ASSERT_EQ(VTGetSummarySXCalculation(id, &firstFoot, &contacts), VT_OK);
    EXPECT_EQ(firstFoot, 1);
    EXPECT_EQ(contacts, 3);

    VTRecordList *list = VTRecordListCreate();
    ASSERT_EQ(VTResultSX(id, -4, 0, list), VT_OK);
    ASSERT_EQ(VTRecordListCount(list), 1);
    const auto speed = as<int32_t, 2>(recordsOf(list, 8)[0]);
    EXPECT_NEAR(speed[0], 120, 4);
    EXPECT_NEAR(speed[1], 11000, 250);
    VTRecordListFree(list);

    list = VTRecordListCreate();
    ASSERT_EQ(VTResultSX(id, -3, 0, list), VT_OK);
    const auto p = as<int32_t, 18>(recordsOf(list, 72)[0]);
    const double stepMm = m_model.stepLengthMm();
    EXPECT_NEAR(p[12], stepMm, kPitchMm);     // step length, left
    EXPECT_NEAR(p[13], stepMm, kPitchMm);     // step length, right
    EXPECT_NEAR(p[14], 2 * stepMm, kPitchMm); // stride length, left
    EXPECT_EQ(p[15], 0);                      // needs a 4th contact
    EXPECT_NEAR(p[0], m_model.stepTimeMs(), 1000.0 / kRateHz);
    EXPECT_NEAR(p[16], 700, 200); // 7° of out-toeing
    EXPECT_NEAR(p[17], 700, 200);
    VTRecordListFree(list);

    // Per image of the walk and the maximum image; one image by its number.
    list = VTRecordListCreate();
    ASSERT_EQ(VTResultSX(id, 0, 0, list), VT_OK);
    EXPECT_EQ(VTRecordListCount(list), m_model.imageCount() + 1);
    const auto maxRecord = as<float, 6>(recordsOf(list, 24).back());
    EXPECT_GT(maxRecord[0], 0.0f);
    EXPECT_GT(maxRecord[5], 0.0f); // against the largest force of a recorded image
    VTRecordListFree(list);

    list = VTRecordListCreate();
    const int32_t during = m_model.contacts()[0].firstImage + 20;
    ASSERT_EQ(VTResultSX(id, during + 1, 0, list), VT_OK);
    ASSERT_EQ(VTRecordListCount(list), 1);
    const auto one = as<float, 6>(recordsOf(list, 24)[0]);
    EXPECT_GT(one[0], 0.0f);
    EXPECT_EQ(one[5], 850.0f);
    VTRecordListFree(list);

    // Half prints of contact 0: one difference per image of the contact, the ratios with
    // their means after them.
    list = VTRecordListCreate();
    ASSERT_EQ(VTResultSX(id, -2, 0, list), VT_OK);
    const int32_t differences = VTRecordListCount(list);
    EXPECT_NEAR(differences, m_model.contacts()[0].endImage - m_model.contacts()[0].firstImage, 3);
    ASSERT_EQ(VTResultSX(id, -5, 0, list), VT_OK);
    EXPECT_EQ(VTRecordListCount(list), 2 * differences + 1);
    const auto means = as<float, 6>(recordsOf(list, 24).back());
    EXPECT_GT(means[0], 0.0f);
    EXPECT_EQ(VTResultSX(id, 0, 3, list), VT_ERR_SX_NO_CONTACT);
    EXPECT_EQ(VTResultSX(id, 0, 0, nullptr), VT_ERR_BAD_ARGUMENT);
    VTRecordListFree(list);
}

TEST_F(WalkExportsTest, CentreOfAContactFromTheMatsCentre)
{
    const int32_t id = storeWalk(m_model);
    uint8_t firstFoot = 0;
    int32_t contacts = 0;
    ASSERT_EQ(VTGetSummarySXCalculation(id, &firstFoot, &contacts), VT_OK);
    const auto n = static_cast<int16_t>(m_model.imageCount());
    float x = 0.0f, y = 0.0f;
    // Contact 0 in the maximum image: its middle about 170 mm from column 0 (1000 mm
    // behind the mat's centre), left of the middle row by half the step width and more
    // towards the forefoot, which the out-toeing turns outwards.
    ASSERT_EQ(VTGetCgCoordSX(0, n, 0, &x, &y), VT_OK);
    EXPECT_NEAR(x, 170.0 - 1000.0, 40.0);
    EXPECT_GT(y, 45.0);
    EXPECT_LT(y, 80.0);
    EXPECT_EQ(VTGetCgCoordSX(0, static_cast<int16_t>(n + 1), 0, &x, &y),
              VT_ERR_SX_IMAGE_OUT_OF_RANGE);
    EXPECT_EQ(VTGetCgCoordSX(0, n, 5, &x, &y), VT_ERR_SX_NO_CONTACT);
    EXPECT_EQ(VTGetCgCoordSX(0, 0, 0, &x, &y), VT_ERR_SX_ZONE_NOT_VALID); // nobody yet
}

TEST_F(WalkExportsTest, TwoContactsBecomeATwoFootRecording)
{
    const int32_t id = storeWalk(m_model);
    const int32_t twoFoot = VTConvertTenD(id, 1, 0); // the left contact goes first anyway
    ASSERT_GT(twoFoot, id);
    EXPECT_EQ(vt::currentAcquisition().id, id);
    EXPECT_EQ(VTConvertTenD(id, 0, 4), VT_ERR_SX_NO_CONTACT);

    ASSERT_GT(vt::loadAcquisition(twoFoot), 0);
    const vt::TAcqui &a = vt::currentAcquisition();
    EXPECT_EQ(a.kind, vt::kKindDynamic);
    EXPECT_EQ(a.imageSize, 64 * 64);
    EXPECT_EQ(a.plate.typeNumber, kLane64);
    const pressure::GaitContact &left = m_model.contacts()[0];
    const pressure::GaitContact &right = m_model.contacts()[1];
    const int32_t longer =
        std::max(left.endImage - left.firstImage, right.endImage - right.firstImage + 1);
    EXPECT_NEAR(a.imageCount, 2 * longer, 4);
    // The first image of each half holds the whole load of that contact's first image:
    // contact 0 alone on the mat, contact 1 beyond column 64 (contact 0, still down, lies
    // before it).
    const int columns = m_model.columns();
    const auto *lane = reinterpret_cast<const uint8_t *>(a.images.constData());
    long leftLane = 0, rightLane = 0;
    for (int c = 0; c < 64 * 64; ++c) {
        leftLane += lane[c];
        rightLane += lane[static_cast<size_t>(a.imageCount / 2) * 4096 + static_cast<size_t>(c)];
    }
    const std::vector<uint8_t> leftFirst = m_model.image(left.firstImage);
    const std::vector<uint8_t> rightFirst = m_model.image(right.firstImage);
    long leftWalk = 0, rightWalk = 0;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < columns; ++c) {
            leftWalk += leftFirst[static_cast<size_t>(r * columns + c)];
            if (c >= 64)
                rightWalk += rightFirst[static_cast<size_t>(r * columns + c)];
        }
    EXPECT_GT(leftLane, 0);
    EXPECT_EQ(leftLane, leftWalk);
    EXPECT_EQ(rightLane, rightWalk);
}

TEST_F(WalkExportsTest, StaticRecordingAndMissingRowHaveNoGait)
{
    const QByteArray empty(64 * 64, '\0');
    vt::TAcqui &a = vt::currentAcquisition();
    a = vt::TAcqui{};
    a.kind = vt::kKindStatic;
    a.imageCount = 1;
    a.imageSize = 64 * 64;
    a.plate.typeNumber = kStridex;
    a.weight = kWeightKg;
    a.images = empty;
    const int32_t id = vt::saveNewAcquisition();
    ASSERT_GT(id, 0);
    VTRecordList *list = VTRecordListCreate();
    EXPECT_EQ(VTResultSX(id, -4, 0, list), VT_ERR_RESULT_NOT_LOADABLE);
    EXPECT_EQ(VTResultSX(id + 100, -4, 0, list), VT_ERR_RESULT_NOT_LOADABLE);
    EXPECT_EQ(VTRecordListCount(list), 0);
    VTRecordListFree(list);
    uint8_t foot = 0;
    int32_t contacts = 0;
    EXPECT_EQ(VTGetSummarySXCalculation(id + 100, &foot, &contacts), VT_ERR_RESULT_NOT_LOADABLE);
    EXPECT_EQ(VTConvertTenD(id, 0, 1), VT_ERR_RESULT_NOT_LOADABLE);
}

TEST_F(WalkExportsTest, AWalkWithOnePrintHasTooFewContacts)
{
    pressure::GaitOptions o = walkOptions();
    o.modules = 1;
    const int32_t id = storeWalk(pressure::GaitModel(o));
    VTRecordList *list = VTRecordListCreate();
    EXPECT_EQ(VTResultSX(id, -4, 0, list), VT_ERR_SX_TOO_FEW_CONTACTS);
    VTRecordListFree(list);
}

} // namespace
