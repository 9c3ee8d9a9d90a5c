// What a stored acquisition gets from its plate model when it is loaded: the noise
// threshold of the model's key, whether its images are stretched to the full scale, and
// whether images wider than the plate row (modules laid end to end) are taken.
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

TEST_F(PlateModelTest, LoadedAcquisitionTakesThresholdScaleAndWidthFromItsModel)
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
        bool endToEnd; // only the walkway itself, not the lanes cut out of its images
    } cases[] = {
        {1, kFilter, false, false},    {2, kFilter, false, false},    {3, kFilter, true, false},
        {4, kFilter, true, false},     {5, kFilter, false, false},    {6, kFilter, false, false},
        {7, kUsbFilter, true, false},  {8, kFilter, true, false},     {9, kHvlFilter, true, false},
        {10, kHvlFilter, true, false}, {11, kHvlFilter, true, false}, {12, kHvlFilter, true, true},
        {13, kHvlFilter, true, false}, {14, kHvlFilter, true, false},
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

        // Images of two modules side by side.
        const int32_t wide =
            insertRow(vt::kKindStatic, 1, 2 * size, c.type, images(1, 2 * size), 0);
        ASSERT_EQ(VTLoadData(wide, nullptr), c.endToEnd ? 1 : -4) << model->name;
        if (c.endToEnd) {
            EXPECT_EQ(a.plate.columns, 2 * model->columns) << model->name;
            EXPECT_EQ(a.plate.rows, model->rows) << model->name;
        }
    }

    // A type number outside the table is refused.
    db().exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                             "CellWidth, CellHeight) VALUES (15, 'FUTURE', 4, 10, 10, 8.5, 8.5)"));
    const int32_t future = insertRow(vt::kKindStatic, 1, 100, 15, images(1, 100), 0);
    EXPECT_EQ(VTLoadData(future, nullptr), -2);
}

} // namespace
