// What each export returns when something fails inside it: the failure is logged and the
// export answers one of the failure codes it documents, never one of its success values
// (a host must not read "done" after a failure).
#include "Guard.h"
#include "LibraryState.h"
#include "TestSupport.h"
#include "veltra.h"

#include <QEvent>
#include <functional>
#include <stdexcept>

namespace {

// Fixture that brings the library to its initialised, idle state and then makes each export under
// test throw. The order in SetUp matters: the probe goes in last, because VTCheckDBVersion and
// VTInit are exports too and would fail with it in place.
class ExportFailureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library's files go to a folder of this test, so the log holds only lines written
        // since this point. It must come before the exports below, which log and open tables
        // there.
        vt::state().relocate(m_folder.path());
        ASSERT_EQ(VTCheckDBVersion("EQUORIX", 1, 25), VT_OK);
        // Initialised and idle: the wrappers reach the body instead of refusing. The test
        // folder holds no plate rows, so the pressure plate is not set up.
        ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", 0), VT_ERR_PRESSURE_PLATE_SETUP);
        // The wrappers call the probe inside their own error handling, so the exception takes the
        // same path as a failure in the export's body. Its text, "injected", comes back in the log
        // line the tests look for.
        vt::setExportProbe([](const char *) { throw std::runtime_error("injected"); });
    }
    void TearDown() override
    {
        // The probe is removed before VTExit. Otherwise VTExit would fail as well and leave the
        // library initialised for the next test.
        vt::setExportProbe({});
        VTExit();
    }
    // Reads the whole log again on each call, so a line written by the export just called is
    // already included. The log ends its lines with CR LF; empty lines are dropped.
    QStringList logLines() const
    {
        const QString text = QString::fromUtf8(vt::test::readFile(m_folder.file("_veltra.log")));
        return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Destroyed with the fixture, after TearDown, so the folder still exists while VTExit writes
    // its last lines.
    vt::test::TempAppFolder m_folder;
};

// Runs a table of calls, one row per export, and checks two things for each: the returned value
// and the log line. The value alone would prove little, since many of these codes are also
// ordinary refusals: VTDelete(1) could answer VT_ERR_NO_ROW simply because there is no such row.
// The log line shows that the answer came from the exception.
TEST_F(ExportFailureTest, EachExportAnswersItsDocumentedFailureCode)
{
    char text[32] = {};
    // Shared by several rows. VTGraphPost receives it as two halves of 64 values, the second
    // starting at floats + 64.
    float floats[128] = {};
    VTSpeedList speeds{0, nullptr};
    int32_t ids[8] = {};
    uint8_t bytes[64] = {};
    const uint8_t *matrix = nullptr;
    // An event that carries no notification. VTNotificationRead must fail through the probe before
    // it looks at the type.
    QEvent event(QEvent::None);
    // The value each export documents for a failure inside it. VTTranslate, VTPause,
    // VTGetInfoAcqui, VTCutPosturo and VTStopAcquiCG once answered a success value here.
    const struct
    {
        // Must be spelled exactly like the export: it is used to build the expected log line as
        // well as the failure message.
        const char *name;
        // Returning double lets exports with integer, byte and floating-point results share one
        // table. A pointer result is turned into a number by its row: VTRecordListCreate gives 0
        // for null and 1 for a list.
        std::function<double()> call;
        // Not negative for every export: where the row says 0, as for VTTranslate or VTSaveToFile,
        // 0 is the failure answer and must not be taken for success.
        double failure;
    } cases[] = {
        {"VTInit", [] { return VTInit(nullptr, nullptr, "EQUORIX", 0); }, VT_ERR_INIT_FAILED},
        {"VTExit", [] { return VTExit(); }, VT_ERR_EXIT_FAILED},
        {"VTGetVersion", [&] { return VTGetVersion(text, sizeof text); }, VT_ERR_INTERNAL},
        {"VTTranslate", [] { return VTTranslate(12); }, 0},
        {"VTGetLanguageSlot", [] { return VTGetLanguageSlot(); }, VT_ERR_INTERNAL},
        {"VTNotificationEventType", [] { return VTNotificationEventType(); }, VT_ERR_INTERNAL},
        {"VTNotificationRead",
         [&] { return VTNotificationRead(&event, nullptr, nullptr, nullptr); },
         VT_ERR_BAD_ARGUMENT},
        {"VTConfig", [] { return VTConfig(3, 1); }, VT_ERR_BAD_ARGUMENT},
        {"VTSetConfiguration", [] { return VTSetConfiguration(41, 200); }, VT_ERR_BAD_ARGUMENT},
        {"VTGetConfiguration", [] { return VTGetConfiguration(39); }, VT_ERR_BAD_ARGUMENT},
        {"VTSaveIni", [] { return VTSaveIni(); }, VT_ERR_INI_NOT_WRITTEN},
        {"VTGetUnitPressure", [] { return VTGetUnitPressure(); }, VT_ERR_INTERNAL},
        {"VTGetMesureSystem", [] { return VTGetMesureSystem(); }, VT_ERR_INTERNAL},
        {"VTGetPressureFormat", [&] { return VTGetPressureFormat(text, sizeof text); },
         VT_ERR_INTERNAL},
        {"VTGetSurfFormat", [&] { return VTGetSurfFormat(text, sizeof text); }, VT_ERR_INTERNAL},
        {"VTGetPathFieldFormat", [&] { return VTGetPathFieldFormat(text, sizeof text); },
         VT_ERR_INTERNAL},
        {"VTGetLastUser", [] { return VTGetLastUser(); }, VT_ERR_INTERNAL},
        {"VTRecordListCreate", [] { return VTRecordListCreate() == nullptr ? 0.0 : 1.0; }, 0},
        {"VTCheckDBVersion", [] { return VTCheckDBVersion("EQUORIX", 0, 25); },
         VT_ERR_DB_NOT_REGISTERED},
        {"VTLoadData", [&] { return VTLoadData(1, bytes); }, VT_ERR_LOAD_FAILED},
        {"VTDelete", [] { return VTDelete(1); }, VT_ERR_NO_ROW},
        {"VTNbImg", [] { return VTNbImg(1); }, VT_ERR_NO_ROW},
        {"VTType", [] { return VTType(1); }, VT_ERR_NO_ROW},
        {"VTSize", [] { return VTSize(1); }, VT_ERR_NO_ROW},
        {"VTGetFreq", [] { return VTGetFreq(1); }, VT_ERR_FREQ_NO_ROW},
        {"VTGetDuree", [] { return VTGetDuree(1); }, VT_ERR_NO_ROW},
        {"VTGetTime", [] { return VTGetTime(1, 0); }, VT_ERR_NO_ROW},
        {"VTGetDelaiImage", [] { return VTGetDelaiImage(1); }, VT_ERR_NO_ROW},
        {"VTTestPFVide", [] { return VTTestPFVide(); }, VT_ERR_PORT_CLOSED},
        {"VTReadCoefCalibration", [&] { return VTReadCoefCalibration(floats); },
         VT_ERR_PORT_CLOSED},
        {"VTInitPlate", [] { return VTInitPlate(0); }, VT_ERR_PORT_CLOSED},
        {"VTGetForcePlateInfo",
         [&] { return VTGetForcePlateInfo(VT_PLATE_INFO_PORT, text, sizeof text); },
         VT_ERR_BAD_ARGUMENT},
        {"VTGetPressurePlateInfo",
         [&] { return VTGetPressurePlateInfo(VT_PRESSURE_INFO_NAME, text, sizeof text); },
         VT_ERR_BAD_ARGUMENT},
        {"VTReadPlateImage", [&] { return VTReadPlateImage(bytes, sizeof bytes); },
         VT_ERR_BAD_ARGUMENT},
        {"VTSetColor", [] { return VTSetColor(3, 0x00FF00); }, VT_ERR_BAD_ARGUMENT},
        {"VTGetColor", [] { return VTGetColor(3); }, VT_ERR_BAD_ARGUMENT},
        {"VTPause", [] { return VTPause(); }, VT_ERR_INTERNAL},
        {"VTCreateEquorix", [] { return VTCreateEquorix(1000, 20, "P", "0000000", 0, 42, 175); },
         VT_ERR_CANCELLED},
        {"VTGetInfoAcqui", [&] { return VTGetInfoAcqui(floats, floats + 1, floats + 2); },
         VT_ERR_INTERNAL},
        {"VTStartAcquiCG", [] { return VTStartAcquiCG(); }, VT_ERR_PORT_CLOSED},
        {"VTReadCG", [&] { return VTReadCG(floats, floats + 1, floats + 2); }, VT_ERR_NO_FRAME},
        {"VTStopAcquiCG", [] { return VTStopAcquiCG(); }, VT_ERR_INTERNAL},
        {"VTLoadMultiPost", [&] { return VTLoadMultiPost(ids); }, VT_ERR_TRIAL_NOT_LOADED},
        {"VTLoadDataPost", [&] { return VTLoadDataPost(0, floats); },
         VT_ERR_SAMPLE_OUT_OF_RANGE},
        {"VTCutPosturo", [] { return VTCutPosturo(0.0f, 0.0f); }, VT_ERR_INTERNAL},
        {"VTDrawCG", [] { return VTDrawCG(0, 1, 0, 0, 1.0f, 0, 0); }, VT_ERR_TRIAL_NOT_LOADED},
        {"VTSetDrawStyle", [] { return VTSetDrawStyle(0, 1, 0, 0); }, VT_ERR_BAD_ARGUMENT},
        {"VTDraw", [] { return VTDraw(0, 1, 0, 0); }, VT_ERR_ACQUISITION_NOT_LOADED},
        {"VTDrawMulti", [&] { return VTDrawMulti(0, ids, nullptr, 1, 0); },
         VT_ERR_ACQUISITION_NOT_LOADED},
        {"VTDrawMultiSave", [&] { return VTDrawMultiSave(0, ids, nullptr, 1, 0, 9, 9, "a.png"); },
         VT_ERR_PICTURE_NOT_WRITTEN},
        {"VTDrawStepDyn", [] { return VTDrawStepDyn(0, 1, 0); }, VT_ERR_ACQUISITION_NOT_LOADED},
        {"VTDrawMultiCG", [&] { return VTDrawMultiCG(ids, 0, 0, 0, 1.0f, 0, 0); },
         VT_ERR_NO_DRAWING_WINDOW},
        {"VTDrawMultiCGColors",
         [&] { return VTDrawMultiCGColors(ids, ids, ids, ids, 0, 0, 0, 1.0f, 0, 0); },
         VT_ERR_NO_DRAWING_WINDOW},
        {"VTCalculPost", [&] { return VTCalculPost(1, 0, nullptr, nullptr); },
         VT_ERR_BAD_ARGUMENT},
        {"VTGraphPost", [&] { return VTGraphPost(1, 0, 0, floats, floats + 64); },
         VT_ERR_BAD_ARGUMENT},
        {"VTMove", [] { return VTMove(0, 0); }, VT_ERR_NOT_EDITABLE},
        {"VTRotateLeft", [] { return VTRotateLeft(0); }, VT_ERR_NOT_EDITABLE},
        {"VTRotateRight", [] { return VTRotateRight(0); }, VT_ERR_NOT_EDITABLE},
        {"VTCenter", [] { return VTCenter(0, 0); }, VT_ERR_NOT_EDITABLE},
        {"VTSaveModif", [] { return VTSaveModif(); }, VT_ERR_NOT_SAVED},
        {"VTGetMatrix", [&] { return VTGetMatrix(0, 1, 0, &matrix); }, VT_ERR_NOT_EDITABLE},
        {"VTGetValue", [] { return VTGetValue(0, 1, 0, 1, 1); }, VT_VALUE_OUTSIDE},
        {"VTSetTimeDyn", [] { return VTSetTimeDyn(0, 1, 1, 5); }, 0},
        {"VTGetTimeDyn", [&] { return VTGetTimeDyn(0, 1, ids, ids + 1, ids + 2, ids + 3); }, 0},
        {"VTSetPhasePas", [] { return VTSetPhasePas(30, 30, 40); }, VT_ERR_INTERNAL},
        {"VTRecupOneFoot", [] { return VTRecupOneFoot(1); }, VT_ERR_NOT_EDITABLE},
        {"VTCreateIntermediateSeq",
         [&] { return VTCreateIntermediateSeq(0, 1, 0, 1, ids, ids + 1); }, VT_ERR_NO_SEQUENCE},
        {"VTGetLastValidImgDyn", [] { return VTGetLastValidImgDyn(1); }, VT_ERR_NOT_TWO_FEET},
        {"VTGetDureeImgDyn", [&] { return VTGetDureeImgDyn(ids, ids + 1); }, VT_ERR_NOT_MEASURED},
        {"VTExportMatrixDyn", [] { return VTExportMatrixDyn(1); }, VT_ERR_EXPORT_NOT_WRITTEN},
        {"VTSaveToFile", [] { return VTSaveToFile(0, 1, 0, 0, 0, 0, 9, 9, "a.png", 0); }, 0},
        {"VTCopyToClipBoard", [] { return VTCopyToClipBoard(0, 1, 0, 0, 0, 0, 9, 9); }, 0},
        {"VTResultPost", [&] { return VTResultPost(1, floats); }, VT_ERR_INTERNAL},
        {"VTInstabilitePost", [&] { return VTInstabilitePost(1, &speeds); }, VT_ERR_INTERNAL},
    };
    // The expectations do not stop the loop, so one run reports every export that answers wrongly.
    // A new export needs a row of its own here; nothing detects a missing one.
    for (const auto &c : cases) {
        EXPECT_EQ(c.call(), c.failure) << c.name;
        // contains() compares whole lines. The log grows from row to row, but each line names its
        // export, so a line left by an earlier row cannot satisfy a later one.
        EXPECT_TRUE(logLines().contains(QStringLiteral("Exception in %1 : injected").arg(c.name)))
            << c.name;
    }
    // The failure stopped each call before it changed anything: the library is still
    // initialised (VTInit and VTExit above did nothing).
    EXPECT_FALSE(vt::state().notInitialised);
}

// These exports return nothing, so a host cannot learn of the failure from the call. The test
// checks that the exception does not leave the export, which would end the test here, and that the
// log names the export.
TEST_F(ExportFailureTest, ExportsWithoutResultLogTheFailureAndReturn)
{
    const int32_t ids[8] = {};
    const struct
    {
        const char *name;
        // No result to compare, hence no failure column as in the table above.
        std::function<void()> call;
    } cases[] = {
        {"VTSaveConfig", [] { VTSaveConfig(); }},
        {"VTSetLastUser", [] { VTSetLastUser(7); }},
        {"VTInitColors", [] { VTInitColors(); }},
        {"VTInitDraw", [] { VTInitDraw(nullptr, 0, 0, 10, 10); }},
        {"VTCancel", [] { VTCancel(); }},
        {"VTSetProPlate", [] { VTSetProPlate(1); }},
        {"VTSetFilterPost", [&] { VTSetFilterPost(ids, 1); }},
        {"VTSetParamFFT", [] { VTSetParamFFT(1, 2); }},
    };
    for (const auto &c : cases) {
        c.call();
        EXPECT_TRUE(logLines().contains(QStringLiteral("Exception in %1 : injected").arg(c.name)))
            << c.name;
    }
    // VTGetLastUser is an export too. With the probe still in place it would answer its failure
    // code, and the comparison with 7 would say nothing about the stored user.
    vt::setExportProbe({});
    EXPECT_NE(VTGetLastUser(), 7) << "the failing VTSetLastUser changed nothing";
}

} // namespace
