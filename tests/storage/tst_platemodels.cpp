// What a stored acquisition gets from its plate model when it is loaded: the noise
// threshold of the model's key and whether its images are stretched to the full scale.
#include "AcquisitionStore.h"
#include "ImageStream.h"
#include "PlateModels.h"
#include "StorageFixture.h"
#include "veltra.h"

namespace {

using vt::test::images;

class PlateModelTest : public vt::test::StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        // Every model of the table in the plate table, with its image size.
        db().exec(QStringLiteral("DELETE FROM Plates"));
        for (const vt::PlateModel &m : vt::plateModels()) {
            db().exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, "
                                     "NbRow, CellWidth, CellHeight) "
                                     "VALUES (?, ?, 4, ?, ?, 8.5, 8.5)"),
                      {m.typeNumber, QString::fromLatin1(m.name), m.columns, m.rows});
        }
        m_app.write("VELTRA.INI", "[PLATE]\r\nFilter=31\r\nUsbFilter=9\r\nhvlFilter=12\r\n");
    }
};

TEST_F(PlateModelTest, LoadedAcquisitionTakesThresholdAndScaleFromItsModel)
{
    ASSERT_EQ(init(), 1);
    constexpr int kFilter = 31;
    constexpr int kUsbFilter = 9;
    constexpr int kHvlFilter = 12;
    const struct
    {
        int type;
        int threshold;
        bool normalises;
    } cases[] = {
        {1, kFilter, false},    {2, kFilter, false},    {3, kFilter, true},
        {4, kFilter, true},     {5, kFilter, false},    {6, kFilter, false},
        {7, kUsbFilter, true},  {8, kFilter, true},     {9, kHvlFilter, true},
        {10, kHvlFilter, true}, {11, kHvlFilter, true}, {12, kHvlFilter, true},
        {13, kHvlFilter, true}, {14, kHvlFilter, true},
    };
    for (const auto &c : cases) {
        const vt::PlateModel *model = vt::plateModel(c.type);
        ASSERT_NE(model, nullptr) << c.type;
        const int size = model->columns * model->rows;
        const int32_t id = insertRow(vt::kKindStatic, 1, size, c.type, images(1, size), 0);
        ASSERT_EQ(VTLoadData(id, nullptr), 1) << model->name;
        const vt::TAcqui &a = vt::currentAcquisition();
        EXPECT_EQ(a.noiseThreshold, c.threshold) << model->name;
        EXPECT_EQ(a.plate.normalise, c.normalises) << model->name;
    }

    // A type number outside the table is refused.
    db().exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                             "CellWidth, CellHeight) VALUES (15, 'FUTURE', 4, 10, 10, 8.5, 8.5)"));
    const int32_t future = insertRow(vt::kKindStatic, 1, 100, 15, images(1, 100), 0);
    EXPECT_EQ(VTLoadData(future, nullptr), -2);
}

} // namespace
