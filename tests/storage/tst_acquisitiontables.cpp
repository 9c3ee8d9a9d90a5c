// The acquisition tables through the library: opening at VTInit, loading, saving, the
// compression rule, refusals of broken rows, the small exports and deletion.
#include "AcquisitionHooks.h"
#include "AcquisitionStore.h"
#include "AliasRegistry.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "StorageFixture.h"
#include "veltra.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace {

using vt::test::images;

// Tests store rows in two ways: saveNew goes through the library and its checks, while insertRow
// puts a row into the table as given, broken or not. The helpers read columns back with plain SQL,
// so what is compared is the stored form and not what a load makes of it.
class AcquisitionTablesTest : public vt::test::StorageTest
{
protected:
    // A trigger "damage" running statement after each event ("INSERT", "UPDATE") on
    // table, in the dialect of the engine under test.
    void addDamage(const char *event, const char *table, const QString &statement)
    {
        // A PostgreSQL trigger can only call a function, so the statement is wrapped in one.
        // CREATE OR REPLACE lets a later call give damage_fn a new body. The NULL it returns is
        // ignored in an AFTER row trigger.
        if (m_server) {
            db().exec(QStringLiteral("CREATE OR REPLACE FUNCTION damage_fn() RETURNS trigger "
                                     "AS $$ BEGIN %1; RETURN NULL; END $$ LANGUAGE plpgsql")
                          .arg(statement));
            // FOR EACH ROW is needed here because a PostgreSQL statement trigger, the default, has
            // no NEW row for the statement to refer to. SQLite triggers run per row without it.
            db().exec(QStringLiteral("CREATE TRIGGER damage AFTER %1 ON %2 FOR EACH ROW "
                                     "EXECUTE FUNCTION damage_fn()")
                          .arg(QLatin1String(event), QLatin1String(table)));
            return;
        }
        // SQLite takes the statement inline. The trigger name is fixed, so a second addDamage
        // fails on the existing name unless dropDamage ran in between.
        db().exec(QStringLiteral("CREATE TRIGGER damage AFTER %1 ON %2 BEGIN %3; END")
                      .arg(QLatin1String(event), QLatin1String(table), statement));
    }
    void dropDamage(const char *table)
    {
        // A PostgreSQL trigger name belongs to its table and DROP must name that table; in SQLite
        // the name belongs to the whole database. On the server damage_fn stays behind, unused
        // until the next addDamage replaces it.
        db().exec(m_server ? QStringLiteral("DROP TRIGGER damage ON %1").arg(QLatin1String(table))
                           : QStringLiteral("DROP TRIGGER damage"));
    }

    // Makes the current acquisition a new recording and saves it; returns its ID_Acq.
    int32_t saveNew(int kind, int n, int plate, int size, int frequency = 50)
    {
        vt::TAcqui &a = vt::currentAcquisition();
        // The current acquisition is shared by the whole library, so it is reset first: an id,
        // flags or images left by an earlier load would otherwise enter the new recording.
        a = vt::TAcqui{};
        a.kind = static_cast<int16_t>(kind);
        a.imageCount = n;
        a.imageSize = size;
        a.plate.typeNumber = plate;
        a.weight = 72.5f;
        a.frequencyHz = frequency;
        // The stream holds more than the n recorded images, because maximum images follow them: a
        // positional recording of 100 gives 101, a dynamic one of 40 gives 42. imagesInStream
        // knows the number for each kind.
        a.images = images(int(vt::imagesInStream(kind, n)), size);
        return vt::saveNewAcquisition();
    }
    int zippedOf(int32_t id)
    {
        // The result is dereferenced at once, so id must name an existing row.
        return db().scalar(QStringLiteral("SELECT zipped FROM Data WHERE ID_Acq = ?"), {id})
            ->toInt();
    }
    QByteArray blobOf(int32_t id)
    {
        // Returns the bytes as they lie in the table, still compressed when zipped is 1.
        return db().scalar(QStringLiteral("SELECT Data FROM Data WHERE ID_Acq = ?"), {id})
            ->toByteArray();
    }
};

// The two products lie on either side of the limit. The maximum image must not be counted: 101 x
// 2000 = 202000 would push the first case over it and the row would be compressed.
TEST_F(AcquisitionTablesTest, ThresholdIsOnRecordedImagesTimesImageSize)
{
    ASSERT_EQ(init(), 1);
    struct Case { int plate, size, n; int zipped; };
    // 100 x 2000 = 200000 stays raw; 489 x 409 = 200001 is compressed.
    for (const Case &c : {Case{3, 2000, 100, 0}, Case{4, 409, 489, 1}}) {
        const int32_t id = saveNew(vt::kKindPositional, c.n, c.plate, c.size);
        ASSERT_GT(id, 0);
        EXPECT_EQ(zippedOf(id), c.zipped) << c.n << " x " << c.size;
        // One image more than c.n, since the maximum image is stored, and compressed, together
        // with the recorded ones.
        const QByteArray raw = images(c.n + 1, c.size);
        EXPECT_EQ(blobOf(id), c.zipped ? vt::compressStream(raw) : raw);

        // One guard byte follows the room for the recorded images. The caller's buffer gets these
        // images without the maximum, so a load that copied the whole stream would overwrite the
        // 0xEE.
        std::vector<uint8_t> buffer(size_t(c.n) * size_t(c.size) + 1, 0xEE);
        ASSERT_EQ(VTLoadData(id, buffer.data()), c.n);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(buffer.data()), c.n * c.size),
                  raw.left(c.n * c.size));
        EXPECT_EQ(buffer.back(), 0xEE) << "maximum image copied";
        EXPECT_EQ(vt::currentAcquisition().images, raw);
    }
}

// Saving a loaded acquisition updates its row and leaves the zipped column as it was; the size
// limit applied to new recordings is not asked again. Here 3 x 2304 = 6912 bytes is far below it
// and the row still stays compressed.
TEST_F(AcquisitionTablesTest, SaveModifiedKeepsTheRowsCompressedState)
{
    ASSERT_EQ(init(), 1);
    // A compressed row with few images (written by an older version or edited down).
    const int size = 48 * 48;
    const int32_t id = insertRow(vt::kKindPositional, 3, size, 7,
                                 vt::compressStream(images(4, size)), 1);
    // With a null buffer nothing is copied out; the load just fills the current acquisition, which
    // the following save writes back.
    ASSERT_EQ(VTLoadData(id, nullptr), 3);
    vt::TAcqui &a = vt::currentAcquisition();
    // Changes one byte of the decompressed stream, so that the comparison below fails if the save
    // left the old blob in place.
    a.images[0] = char(99);
    ASSERT_EQ(vt::saveModifiedAcquisition(), 1);
    EXPECT_EQ(zippedOf(id), 1);
    // The size passed is that of the whole decompressed stream: three recorded images and the
    // maximum, 4 x 2304 = 9216 bytes.
    const auto stored = vt::decompressStream(blobOf(id), 4 * size);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, a.images);

    // And a raw row above the threshold stays raw.
    const int32_t big = insertRow(vt::kKindPositional, 100, 2000, 3, images(101, 2000), 0);
    ASSERT_EQ(VTLoadData(big, nullptr), 100);
    ASSERT_EQ(vt::saveModifiedAcquisition(), 1);
    EXPECT_EQ(zippedOf(big), 0);

    // The row goes while the current acquisition still refers to it. The save then has nothing to
    // update and returns -1 instead of inserting the recording again.
    db().exec(QStringLiteral("DELETE FROM Data WHERE ID_Acq = ?"), {big});
    EXPECT_EQ(vt::saveModifiedAcquisition(), -1);
}

// The 40 images cover two feet, so the count given out is 40 / 2 = 20, while the blob keeps all 40
// and two maxima: 42 x 2304 = 96768 bytes.
TEST_F(AcquisitionTablesTest, DynamicRecordingStoresBothMaximaAndCountsOneFoot)
{
    ASSERT_EQ(init(), 1);
    const int32_t id = saveNew(vt::kKindDynamic, 40, 7, 48 * 48, 100);
    EXPECT_EQ(blobOf(id).size(), 42 * 48 * 48);
    EXPECT_EQ(VTNbImg(id), 20);
    EXPECT_EQ(VTType(id), vt::kKindDynamic);
    EXPECT_EQ(VTSize(id), 48 * 48);
    EXPECT_EQ(VTGetFreq(id), 100);
    // The duration comes from all 40 images, not from the halved count: 40 / 100 Hz = 0.4 s.
    EXPECT_DOUBLE_EQ(VTGetDuree(id), 0.4);
    // Times are in milliseconds: image 7 at 100 Hz is 7 x 1000 / 100 = 70. Image 35 is first
    // limited to 20, which gives 200.
    EXPECT_EQ(VTGetTime(id, 7), 70);
    EXPECT_EQ(VTGetTime(id, 35), 200) << "limited to N/2";
    EXPECT_DOUBLE_EQ(VTGetDelaiImage(id), 10.0);
}

TEST_F(AcquisitionTablesTest, QuestionsAboutMissingAndStaticRows)
{
    ASSERT_EQ(init(), 1);
    // A static recording has frequency 0. The questions that would divide by it answer 0, which
    // keeps it apart from a missing row, where they answer -1.
    const int32_t still = saveNew(vt::kKindStatic, 1, 7, 48 * 48, 0);
    EXPECT_EQ(VTGetDuree(still), 0.0);
    EXPECT_EQ(VTGetTime(still, 5), 0);
    EXPECT_EQ(VTGetDelaiImage(still), 0.0);

    const int32_t unknown = 4242;
    EXPECT_EQ(VTGetDuree(unknown), -1.0);
    EXPECT_EQ(VTNbImg(unknown), -1);
    EXPECT_EQ(VTType(unknown), -1);
    EXPECT_EQ(VTSize(unknown), -1);
    // The frequency is the exception among these answers: a missing row gives 0 and not -1, so 0
    // alone does not tell a caller that the row is absent.
    EXPECT_EQ(VTGetFreq(unknown), 0);
    EXPECT_EQ(VTGetTime(unknown, 1), -1);
    EXPECT_EQ(VTGetDelaiImage(unknown), -1.0);
    EXPECT_EQ(VTLoadData(unknown, nullptr), -1);
    EXPECT_EQ(VTDelete(unknown), -1);
}

TEST_F(AcquisitionTablesTest, BrokenRowsAreRefusedWithALogLine)
{
    ASSERT_EQ(init(), 1);
    const int size = 48 * 48;
    // Ten recorded images and the maximum, 11 x 2304 = 25344 bytes; this is the complete stream
    // that the cases below cut, damage or announce wrongly.
    const QByteArray good = images(11, size);
    const QByteArray zipped = vt::compressStream(good);
    QByteArray corrupt = zipped;
    // Flips four bits of the middle byte. XOR with a nonzero value is sure to change it, whatever
    // the compressor wrote there.
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x3c);

    struct Case { const char *name; int n, size, plate; QByteArray data; int zipped, code; };
    // Code -4 stands for images that do not fit the row or the plate, -2 for a plate that cannot
    // be resolved. The short raw blob has 23040 bytes where 25344 are needed. The short compressed
    // one unpacks well, but to 11 images where 20 recorded ones need 21. The 50 x 50 images match
    // their blob and exceed just the plate's 48 x 48.
    const Case cases[] = {
        {"empty blob", 10, size, 7, QByteArray(), 0, -4},
        {"empty compressed blob", 10, size, 7, QByteArray(), 1, -4},
        {"corrupt compressed blob", 10, size, 7, corrupt, 1, -4},
        {"truncated compressed blob", 10, size, 7, zipped.left(zipped.size() / 3), 1, -4},
        {"raw blob shorter than its images", 10, size, 7, good.left(10 * size), 0, -4},
        {"compressed blob shorter than its images", 20, size, 7, zipped, 1, -4},
        {"no images", 0, size, 7, good, 0, -4},
        {"negative image count", -3, size, 7, good, 0, -4},
        {"image size 0", 10, 0, 7, good, 0, -4},
        {"negative image size", 10, -2304, 7, good, 0, -4},
        {"images larger than the plate", 10, 50 * 50, 7, images(11, 2500), 0, -4},
        {"no plate row", 10, size, 9, good, 0, -2},
        {"plate type outside the model table", 10, 100, 15, images(11, 100), 0, -2},
    };
    for (const Case &c : cases) {
        const int32_t id = insertRow(vt::kKindPositional, c.n, c.size, c.plate, c.data, c.zipped);
        // Taken anew for each case, so every refusal has to add a log line of its own.
        const int before = logLines().size();
        EXPECT_EQ(VTLoadData(id, nullptr), c.code) << c.name;
        // A refused load must not leave a half-filled recording behind: the current acquisition is
        // marked invalid and its id is -1, so a later save cannot take it for this row.
        EXPECT_FALSE(vt::currentAcquisition().valid) << c.name;
        EXPECT_EQ(vt::currentAcquisition().id, -1) << c.name;
        EXPECT_GT(logLines().size(), before) << c.name;
        // The row exists, but it counts as missing for a question about its image times.
        EXPECT_EQ(VTGetTime(id, 1), -1) << c.name;
    }
}

TEST_F(AcquisitionTablesTest, WalkwayRowKeepsItsWidth)
{
    ASSERT_EQ(init(), 1);
    // The plate row describes one 64 x 64 module; a walkway of several modules stores
    // wider images. Only the walkway's images may differ from the plate row's size.
    struct Case { const char *name; int plate, size, result, columns; };
    // The width follows from the image size and the fixed 64 rows: 8192 / 64 = 128 columns, 12288
    // / 64 = 192. 4000 / 64 = 62.5 is no whole width and is refused. Plate 3 gets images of twice
    // its size and is refused too, although the number of rows would divide them.
    const Case cases[] = {
        {"one module", 12, 64 * 64, 2, 64},
        {"two modules", 12, 2 * 64 * 64, 2, 128},
        {"three modules", 12, 3 * 64 * 64, 2, 192},
        {"not whole rows of the walkway", 12, 4000, -4, 0},
        {"another plate", 3, 2 * 50 * 40, -4, 0},
    };
    for (const Case &c : cases) {
        const int32_t id = insertRow(vt::kKindSteps, 2, c.size, c.plate, images(3, c.size), 0);
        ASSERT_EQ(VTLoadData(id, nullptr), c.result) << c.name;
        if (c.result < 0)
            continue;
        // The plate held in memory is widened to the images; its imageSize has to agree with rows
        // x columns, as later code reads the images by these values.
        EXPECT_EQ(vt::currentAcquisition().plate.columns, c.columns) << c.name;
        EXPECT_EQ(vt::currentAcquisition().plate.rows, 64) << c.name;
        EXPECT_EQ(vt::currentAcquisition().plate.imageSize, c.size) << c.name;
    }
}

TEST_F(AcquisitionTablesTest, LoadHandsOverToLaterModulesAndCountsPhases)
{
    ASSERT_EQ(init(), 1);
    int walkway = 0;
    int summaries = 0;
    // The hooks capture local counters by reference, so no load may call them once this test body
    // has returned.
    vt::acquisitionHooks().handToWalkway = [&](vt::TAcqui &) { ++walkway; };
    vt::acquisitionHooks().computeSummaries = [&](vt::TAcqui &) { ++summaries; };
    const int32_t steps = insertRow(vt::kKindSteps, 2, 64 * 64, 12, images(3, 64 * 64), 0);
    ASSERT_EQ(VTLoadData(steps, nullptr), 2);
    // A walkway recording goes to its own hook and skips the summaries; the dynamic recording
    // below does the reverse for the summaries.
    EXPECT_EQ(walkway, 1);
    EXPECT_EQ(summaries, 0);

    const int32_t dyn = saveNew(vt::kKindDynamic, 4, 7, 48 * 48);
    // The first four times belong to one foot, the last four to the other. Counting stops at the
    // first 0: {120, 340, 0, 560} has two phases although a nonzero time follows, and the second
    // foot has four.
    ASSERT_EQ(vt::writePhaseTimes(dyn, {120, 340, 0, 560, 80, 200, 300, 410}), 1);
    ASSERT_EQ(VTLoadData(dyn, nullptr), 4);
    EXPECT_EQ(summaries, 1);
    EXPECT_EQ(vt::currentAcquisition().phaseCount[0], 2);
    EXPECT_EQ(vt::currentAcquisition().phaseCount[1], 4);
}

TEST_F(AcquisitionTablesTest, AgedPlateCorrectionIsWrittenOnceAndAppliedInMemory)
{
    ASSERT_EQ(init(), 1);
    // The last setting is the date from which plates count as aged. The two loads below show that
    // the day itself is included: 44999 is left alone, 45000 is corrected.
    vt::acquisitionHooks().agedPlateSettings = [] {
        return vt::AgedPlateSettings{false, true, 45000.0};
    };
    const int size = 48 * 48;
    // Every byte is 100, the maximum image included, so a corrected value (10) cannot be confused
    // with a recorded one.
    QByteArray raw(2 * size, char(100));
    const int32_t id = insertRow(vt::kKindStatic, 1, size, 7, raw, 0);

    // The date is kept by the library and used by the loads that follow, so it must be set before
    // each load it is meant for.
    VTSetDateAcqui(44999.0);
    ASSERT_EQ(VTLoadData(id, nullptr), 1);
    EXPECT_FALSE(vt::currentAcquisition().corrected);
    EXPECT_EQ(static_cast<uint8_t>(vt::currentAcquisition().images[0]), 100);

    VTSetDateAcqui(45000.0);
    ASSERT_EQ(VTLoadData(id, nullptr), 1);
    EXPECT_TRUE(vt::currentAcquisition().corrected);
    EXPECT_EQ(static_cast<uint8_t>(vt::currentAcquisition().images[0]), 10);
    // The load itself marks the row through I1. The images are corrected in memory and not in the
    // table, so each load starts again from the recorded values.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT I1 FROM Data WHERE ID_Acq = ?"), {id})->toInt(), 1);
    EXPECT_EQ(blobOf(id), raw) << "stored images stay as recorded";

    // With NoF on nothing is corrected, even a row marked as corrected.
    vt::acquisitionHooks().agedPlateSettings = [] { return vt::AgedPlateSettings{}; };
    // The row still has I1 = 1 from the load before; the mark alone does not bring the correction
    // about.
    ASSERT_EQ(VTLoadData(id, nullptr), 1);
    EXPECT_FALSE(vt::currentAcquisition().corrected);
}

TEST_F(AcquisitionTablesTest, DeleteFollowsVpOnlyForCoupledRows)
{
    ASSERT_EQ(init(), 1);
    vt::AcquisitionTables *tables = vt::openTables();
    ASSERT_NE(tables, nullptr);
    vt::PosturoRow trial;
    trial.kind = vt::kKindCoupled;
    // The text has 39 characters and is cut to the 30 that the row read back shows.
    trial.codeType = QStringLiteral("code type longer than thirty characters");
    const int32_t first = tables->insertPosturo(trial);
    const int32_t second = tables->insertPosturo(trial);
    EXPECT_EQ(tables->findPosturo(first)->codeType.size(), 30);

    // VP = 1 is the video flag of a positional recording, not the posturography row 1.
    const int32_t video = insertRow(vt::kKindPositional, 1, 100, 15, images(2, 100), 0, first);
    // Both recordings use plate 15 with 100-byte images, which a load refuses with -2. Deletion
    // therefore has to work from the row's kind and VP without loading it.
    const int32_t coupled = insertRow(vt::kKindCoupled, 1, 100, 15, images(2, 100), 0, second);
    EXPECT_EQ(VTDelete(video), 1);
    EXPECT_TRUE(tables->findPosturo(first).has_value());
    EXPECT_EQ(VTDelete(coupled), 1);
    EXPECT_FALSE(tables->findPosturo(second).has_value());
    EXPECT_FALSE(tables->findData(coupled).has_value());
}

TEST_F(AcquisitionTablesTest, CoupledRowNeedsItsPosturographyRecording)
{
    ASSERT_EQ(init(), 1);
    // Images and plate are in order and the Posturo table has no row 777, so the missing trial is
    // what gives -5.
    const int32_t id = insertRow(vt::kKindCoupled, 1, 48 * 48, 7, images(2, 48 * 48), 0, 777);
    EXPECT_EQ(VTLoadData(id, nullptr), -5);
}

TEST_F(AcquisitionTablesTest, PosturographyModeAnswersFromPosturo)
{
    ASSERT_EQ(init(), 1);
    // The lookups follow the mode; the force plate plays no part here.
    vt::state().options.posturography = true;
    vt::PosturoRow trial;
    trial.durationMs = 51200;
    trial.frequencyHz = 40;
    // A sample takes 8 bytes, an X and a Y of 4 bytes each. 51200 ms at 40 Hz announce 2048
    // samples, exactly what the blob holds.
    trial.data = QByteArray(2048 * 8, '\0');
    const int32_t id = vt::openTables()->insertPosturo(trial);
    EXPECT_EQ(VTNbImg(id), 2048);
    EXPECT_EQ(VTType(id), 6);
    EXPECT_EQ(VTGetFreq(id), 40);
    EXPECT_DOUBLE_EQ(VTGetDuree(id), 51.2);
}

TEST_F(AcquisitionTablesTest, PosturographyCountIsOneRuleEvenForRowsThatDisagree)
{
    ASSERT_EQ(init(), 1);
    vt::state().options.posturography = true;
    // VTNbImg and VTGetDuree x VTGetFreq give the samples a copy of the trial delivers:
    // Duree x Frequence / 1000 rounded, never more than the blob holds.
    struct Case { const char *name; int durationMs, frequency, held, count; double seconds; };
    // 1013 x 40 / 1000 = 40.52 becomes 41 samples, and 41 / 40 Hz = 1.025 s; 1012 ms give 40.48,
    // so 40 samples and 1.0 s. The seconds come from the resulting count and not from the stored
    // duration: 30 samples held give 0.75 s. Frequency 0 gives zero for both without a division.
    const Case cases[] = {
        {"consistent", 2000, 20, 40, 40, 2.0},
        {"count rounded up from the duration", 1013, 40, 41, 41, 1.025},
        {"count rounded down from the duration", 1012, 40, 40, 40, 1.0},
        {"blob longer than announced", 1000, 40, 45, 40, 1.0},
        {"blob shorter than announced", 1000, 40, 30, 30, 0.75},
        {"blob with half a sample", 1000, 40, 0, 0, 0.0},
        {"no frequency", 1000, 0, 40, 0, 0.0},
    };
    for (const Case &c : cases) {
        vt::PosturoRow row;
        row.durationMs = c.durationMs;
        row.frequencyHz = c.frequency;
        // For held = 0 the blob gets 4 bytes, half a sample, which must count as none.
        row.data = QByteArray(c.held * 8 + (c.held == 0 ? 4 : 0), '\0');
        const int32_t id = vt::openTables()->insertPosturo(row);
        EXPECT_EQ(VTNbImg(id), c.count) << c.name;
        EXPECT_DOUBLE_EQ(VTGetDuree(id), c.seconds) << c.name;
    }
}

// A file that accepts a write which no read finds again (a damaged page) or finds
// altered: the store fails instead of handing back an identifier. Triggers stand in for
// the damage.
TEST_F(AcquisitionTablesTest, StoresAreReadBackBeforeTheyAreReported)
{
    ASSERT_EQ(init(), 1);
    vt::AcquisitionTables *tables = vt::openTables();
    ASSERT_NE(tables, nullptr);
    vt::PosturoRow trial;
    trial.durationMs = 1000;
    trial.frequencyHz = 40;
    trial.data = QByteArray(40 * 2 * int(sizeof(float)), '\x11');
    // Stored before a trigger exists, as the update further down needs an intact row to start
    // from.
    const int32_t sound = tables->insertPosturo(trial);
    ASSERT_GT(sound, 0);

    struct Case
    {
        const char *name;
        const char *statement; // run after each insert; NEW.ID_Acq is the new row's key
    };
    for (const Case &c :
         {Case{"row lost", "DELETE FROM Posturo WHERE ID_Acq = NEW.ID_Acq"},
          Case{"samples altered",
               "UPDATE Posturo SET Data = substr(Data, 1, 1) WHERE ID_Acq = NEW.ID_Acq"},
          Case{"rate altered", "UPDATE Posturo SET Frequence = 0 WHERE ID_Acq = NEW.ID_Acq"}}) {
        addDamage("INSERT", "Posturo", QString::fromLatin1(c.statement));
        // The insert itself succeeds in the database; the exception can come just from reading the
        // row back and comparing it with the trial.
        EXPECT_THROW(tables->insertPosturo(trial), vt::storage::StorageError) << c.name;
        dropDamage("Posturo");
    }

    // The trigger's own UPDATE may fire it again. The length condition ends that: once the blob is
    // one byte long, no further row matches.
    addDamage("UPDATE", "Posturo",
              "UPDATE Posturo SET Data = substr(Data, 1, 1) WHERE ID_Acq = NEW.ID_Acq "
              "AND length(NEW.Data) > 1");
    EXPECT_THROW(tables->updatePosturoData(sound, trial.data, 1000), vt::storage::StorageError);
    dropDamage("Posturo");

    addDamage("INSERT", "Data", "DELETE FROM Data WHERE ID_Acq = NEW.ID_Acq");
    vt::TAcqui &a = vt::currentAcquisition();
    a = vt::TAcqui{};
    a.kind = vt::kKindStatic;
    a.imageCount = 1;
    a.imageSize = 48 * 48;
    a.plate.typeNumber = 7;
    a.images = images(1, 48 * 48);
    // The table functions throw on a failed store, while this one reports it to its caller as -1.
    EXPECT_EQ(vt::saveNewAcquisition(), -1);
}

TEST_F(AcquisitionTablesTest, StepTableIsEmptiedAtEveryInit)
{
    ASSERT_EQ(init(), 1);
    vt::AcquisitionTables *tables = vt::openTables();
    ASSERT_TRUE(tables->stepTableOpen());
    EXPECT_TRUE(QFile::exists(QDir(m_app.path()).filePath("DATA/tmpstep.sqlite")));
    const int32_t step = tables->insertStep({-1, 12, 1, images(13, 64)});
    EXPECT_EQ(tables->findStep(step)->data, images(13, 64));
    EXPECT_EQ(tables->stepIds().size(), 1u);
    ASSERT_EQ(VTExit(), 1);

    // The same application folder is opened again. The tables are then asked for anew, since the
    // pointer taken before VTExit must not be used after it.
    ASSERT_EQ(init(), 1);
    EXPECT_TRUE(vt::openTables()->stepIds().empty());
}

TEST_F(AcquisitionTablesTest, NoPosturoDatabaseLeavesPosturoClosed)
{
    ASSERT_TRUE(vt::storage::AliasRegistry(m_app.path()).setFolder("RURUVUZE", m_data));
    // Init still succeeds under this name: the acquisition tables are open and just the
    // posturography side stays closed.
    ASSERT_EQ(init(0, "RURUVUZE"), 1);
    EXPECT_TRUE(vt::openTables()->isOpen());
    EXPECT_FALSE(vt::openTables()->posturoOpen());
}

TEST_F(AcquisitionTablesTest, InitFailsWhenTheTablesCannotBeOpened)
{
    // A name that stands for no folder: no trial could be stored, so nothing starts.
    EXPECT_EQ(init(0, "ELSEWHERE"), -3);
    EXPECT_EQ(vt::openTables(), nullptr);
    EXPECT_TRUE(vt::state().notInitialised);
    EXPECT_TRUE(logLines().contains("Error code -3"));

    // A registered folder without a database.
    const QString empty = m_app.file(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_TRUE(vt::storage::AliasRegistry(m_app.path()).setFolder("ELSEWHERE", empty));
    EXPECT_EQ(init(0, "ELSEWHERE"), -3);
    EXPECT_EQ(vt::openTables(), nullptr);

    // Each of these tables is required. Every round uses a fresh folder, so exactly one table is
    // missing, and points the name that a plain init() opens to it.
    for (const char *table : {"Norme", "RefValue", "Plates", "Data", "Posturo"}) {
        const QString folder = m_app.file(QLatin1String(table));
        vt::test::createDataFolder(folder);
        ASSERT_TRUE(vt::storage::AliasRegistry(m_app.path()).setFolder("EQUORIX", folder));
        vt::storage::Connection c;
        ASSERT_TRUE(c.open(vt::storage::databaseFile(folder), false, nullptr));
        c.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        // Closed before init, so that the library does not meet a second open connection to the
        // same file.
        c.close();
        EXPECT_EQ(init(), -3) << table;
        EXPECT_EQ(vt::openTables(), nullptr) << table;
    }
}

} // namespace

namespace {

TEST_F(AcquisitionTablesTest, RowsThatCouldNotBeLoadedAreNeverWritten)
{
    ASSERT_EQ(init(), 1);
    vt::TAcqui &a = vt::currentAcquisition();
    struct Case { const char *name; int n, size, bytes; };
    // Each case breaks one rule. Ten positional images need 11 x 2304 bytes and get 10 x 2304.
    // 40000 images exceed 32767, the largest signed 16-bit number, while their 40001 bytes are the
    // right length for the count.
    for (const Case &c : {Case{"short stream", 10, 2304, 10 * 2304},
                          Case{"no images", 0, 2304, 2304},
                          Case{"beyond the 16-bit count", 40000, 1, 40001}}) {
        a = vt::TAcqui{};
        a.kind = vt::kKindPositional;
        a.imageCount = c.n;
        a.imageSize = c.size;
        a.plate.typeNumber = 7;
        a.images = QByteArray(c.bytes, '\1');
        EXPECT_EQ(vt::saveNewAcquisition(), -1) << c.name;
    }
    // The refusals leave no row behind, not even a partial one.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Data"))->toInt(), 0);
}

} // namespace

namespace {

TEST_F(AcquisitionTablesTest, NormCentreByKey)
{
    ASSERT_EQ(init(), 1);
    db().exec(QStringLiteral("INSERT INTO Norme (NOM, XMoy_Min, XMoy_Max, YMoy_Min, YMoy_Max) "
                             "VALUES (?, -5, 5, -12.5, 20)"),
              {QStringLiteral("Adulte YO")});
    // The database chooses the key, so it is read back. The query takes the first row, which
    // requires that the table holds no other norm; so does the search for key + 1 below.
    const int32_t key = db().scalar(QStringLiteral("SELECT PK_NORME FROM Norme"))->toInt();
    const auto norm = vt::openTables()->findNorm(key);
    ASSERT_TRUE(norm.has_value());
    EXPECT_EQ(norm->xMin, -5.0);
    EXPECT_EQ(norm->yMin, -12.5);
    EXPECT_EQ(norm->yMax, 20.0);
    EXPECT_FALSE(vt::openTables()->findNorm(key + 1).has_value());
}

} // namespace
