// Library lifecycle: VTInit / VTExit order and refusals, the log, languages, notifications.
#include "AcquisitionStore.h"
#include "Language.h"
#include "LibraryState.h"
#include "Lifecycle.h"
#include "Notify.h"
#include "TfmProgress.h"
#include "TestSupport.h"
#include "AcqPosturo.h"
#include "veltra.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>
#include <stdexcept>

namespace {

// VTInit in podometric mode answers -5 when the pressure plate cannot be set up: the test
// folders hold no plate rows.
constexpr int32_t kReadyWithoutPressurePlate = VT_ERR_PRESSURE_PLATE_SETUP;

// Fixture for tests that call VTInit and VTExit themselves. SetUp only prepares the folder and
// registers the database name; TearDown closes whatever the test left open, so each test starts
// from a closed library even if the one before stopped halfway.
class LifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vt::state().relocate(m_folder.path());
        // VTInit opens the tables: the database name stands for <app>/DATA.
        ASSERT_EQ(VTCheckDBVersion("EQUORIX", 1, 25), 1);
    }
    void TearDown() override
    {
        // An init probe left by a test would make the next VTInit throw.
        vt::setInitStepProbe({});
        // VTExit refuses with -1 while an acquisition runs, so the flag is reset first; otherwise
        // a test that failed halfway would leave the library initialised.
        vt::state().acquisitionIdle = true;
        VTExit();
    }
    QStringList logLines() const
    {
        const QString text = QString::fromUtf8(vt::test::readFile(m_folder.file("_veltra.log")));
        return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    vt::test::TempAppFolder m_folder;
};

TEST_F(LifecycleTest, LogStartsWithVersionLineAndRecordsInitAndExit)
{
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", 0), kReadyWithoutPressurePlate);
    ASSERT_EQ(VTExit(), 1);
    const QStringList lines = logLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "Veltra V6.4");
    const QStringList order = {"Create Main", "Read ini file", "init unit labels",
                               "create AcqCouplag", "init table Posturo", "create form : MsgBox",
                               "create form : Progress", "VTInit --- end"};
    // Each search starts where the previous entry was found, so the entries must appear in this
    // order, with other lines allowed between them. A missing entry gives -1, which is below at
    // and fails.
    qsizetype at = 0;
    for (const QString &line : order) {
        const qsizetype found = lines.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString();
        at = found;
    }
    // Outside posturography mode VTExit ends the coupled worker.
    EXPECT_EQ(lines.mid(lines.size() - 3),
              QStringList({"VTExit - start function", "TH_Couplage - thread destroyed",
                           "VTExit - end function"}));
}

// A refused second VTInit must leave the first one untouched: the database name and the host
// window are still those of the first call.
TEST_F(LifecycleTest, SecondInitIsRefusedAndFirstStaysValid)
{
    QWidget host;
    // The option expression evaluates to 0, so this is podometric mode as in the other calls.
    ASSERT_EQ(VTInit(nullptr, &host, "EQUORIX", VT_OPT_POSTURO & 0), kReadyWithoutPressurePlate);
    EXPECT_EQ(VTInit(nullptr, nullptr, "OTHER", 0), -2);
    EXPECT_EQ(vt::state().databaseName, "EQUORIX");
    EXPECT_EQ(vt::state().hostWindow.data(), &host);
    EXPECT_FALSE(vt::state().notInitialised);
    EXPECT_EQ(VTExit(), 1);
    EXPECT_TRUE(vt::state().notInitialised);
    // A new initialisation is allowed after VTExit.
    EXPECT_EQ(VTInit(nullptr, nullptr, "EQUORIX", 0), kReadyWithoutPressurePlate);
}

TEST_F(LifecycleTest, ExitIsRefusedWhileAnAcquisitionRuns)
{
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", 0), kReadyWithoutPressurePlate);
    // Stands in for a running acquisition; VTExit looks at this flag and leaves the library
    // initialised.
    vt::state().acquisitionIdle = false;
    EXPECT_EQ(VTExit(), -1);
    EXPECT_FALSE(vt::state().notInitialised);
    vt::state().acquisitionIdle = true;
    EXPECT_EQ(VTExit(), 1);
}

TEST_F(LifecycleTest, ExitReleasesTheDialogsBeforeTheWorkerAndTheTablesLast)
{
    // A force plate on a port that does not exist: VTInit answers -6 and is initialised,
    // with its recording worker.
    m_folder.write("VELTRA.INI",
                   "[PlatePosturo]\r\nPortComm=1\r\n[Ports]\r\nCOM1=/nonexistent/ttyVT\r\n");
    // A negative answer does not always mean closed: after -6 the library is initialised and
    // VTExit is needed, whereas after -3 it is closed again.
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO), -6);
    ASSERT_NE(vt::posturo::posturoWorker(), nullptr);
    // Both flags start false, so the test also fails if the progress dialog is never destroyed.
    bool workerAtDialogs = false;
    bool tablesAtDialogs = false;
    // The slot runs while VTExit destroys the dialog and records what still exists at that moment.
    // Checking after VTExit could not show the order, since by then everything is gone.
    QObject::connect(vt::state().initScope->progress.get(), &QObject::destroyed, [&] {
        workerAtDialogs = vt::posturo::posturoWorker() != nullptr;
        tablesAtDialogs = vt::openTables() != nullptr;
    });
    ASSERT_EQ(VTExit(), 1);
    EXPECT_TRUE(workerAtDialogs) << "the dialogs go before the worker";
    EXPECT_TRUE(tablesAtDialogs);
    EXPECT_EQ(vt::posturo::posturoWorker(), nullptr);
    EXPECT_EQ(vt::openTables(), nullptr);
    const QStringList lines = logLines();
    EXPECT_LT(lines.lastIndexOf("VTExit - start function"),
              lines.lastIndexOf("TH_Posturo - thread destroyed"));
    EXPECT_LT(lines.lastIndexOf("TH_Posturo - thread destroyed"),
              lines.lastIndexOf("VTExit - end function"));
}

TEST_F(LifecycleTest, FailureDuringInitClosesTheLibraryAgain)
{
    // Throws when VTInit reaches the dialogs, so the steps before it have already made something
    // that must be released again.
    vt::setInitStepProbe([](vt::InitStep step) {
        if (step == vt::InitStep::Dialogs)
            throw std::runtime_error("injected");
    });
    EXPECT_EQ(VTInit(nullptr, nullptr, "EQUORIX", 0), -3);
    EXPECT_TRUE(vt::state().notInitialised);
    // The scope owns what VTInit made, so a null scope means that nothing of the failed attempt is
    // kept.
    EXPECT_EQ(vt::state().initScope, nullptr);
    EXPECT_TRUE(logLines().contains("Error code -3"));
    // Without this the second VTInit would fail at the same step. Its normal answer shows that the
    // failed attempt does not block a new one.
    vt::setInitStepProbe({});
    EXPECT_EQ(VTInit(nullptr, nullptr, "EQUORIX", 0), kReadyWithoutPressurePlate);
}

TEST_F(LifecycleTest, SlotConstantsFollowTheMode)
{
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", 0), kReadyWithoutPressurePlate);
    EXPECT_EQ(vt::state().slots.first, 6);
    EXPECT_EQ(vt::state().slots.step, 4);
    EXPECT_EQ(vt::state().slots.count, 4);
    EXPECT_FALSE(vt::state().options.opensForcePlate());
    ASSERT_EQ(VTExit(), 1);

    // fromBits only decodes the bits, so it works with the library closed. The force plate is
    // opened here although posturography is off, and the additional bit 0x0100 switches on neither
    // of the two options checked as false.
    const auto opts = vt::InitOptions::fromBits(VT_OPT_PARAM_DYN | VT_OPT_PLATE_IN_PODO | 0x0100);
    EXPECT_TRUE(opts.paramDynDialog);
    EXPECT_FALSE(opts.paramPosDialog);
    EXPECT_FALSE(opts.posturography);
    EXPECT_TRUE(opts.opensForcePlate());
}

TEST_F(LifecycleTest, DeletingTheLogStopsLoggingWithoutErrors)
{
    // The log already exists before VTInit. Once deleted it must not be created again, and VTInit
    // and VTExit answer as usual.
    ASSERT_TRUE(QFile::remove(m_folder.file("_veltra.log")));
    EXPECT_EQ(VTInit(nullptr, nullptr, "EQUORIX", 0), kReadyWithoutPressurePlate);
    EXPECT_EQ(VTExit(), 1);
    EXPECT_FALSE(QFile::exists(m_folder.file("_veltra.log")));
}

TEST(Language, IdentifiersMapToDictionarySlots)
{
    // The last three identifiers, 99, 0 and -12, are unknown and fall back to slot 1, the slot of
    // identifier 9.
    const struct { int id; int slot; } cases[] = {
        {6, 10}, {7, 6}, {8, 9}, {9, 1}, {10, 4}, {12, 3}, {16, 2}, {17, 7}, {19, 5}, {21, 8},
        {99, 1}, {0, 1}, {-12, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vt::slotForLanguageId(c.id), c.slot) << "identifier " << c.id;
}

TEST(Language, TranslateSwitchesTextsAndFallsBackToEnglish)
{
    // Looks the text up anew on each call, so it shows the language in force at that moment.
    const auto tr = [] { return QCoreApplication::translate("Veltra", "Erreur"); };
    EXPECT_EQ(VTTranslate(12), 1);
    EXPECT_EQ(VTGetLanguageSlot(), 3);
    EXPECT_EQ(tr(), "Erreur");
    EXPECT_EQ(VTTranslate(9), 1);
    EXPECT_EQ(VTGetLanguageSlot(), 1);
    EXPECT_EQ(tr(), "Error");
    // Danish has no translation of this text yet: English shows.
    EXPECT_EQ(VTTranslate(6), 1);
    // The slot stays 10 although the text is English: the fallback works per text and does not
    // change the chosen language.
    EXPECT_EQ(VTGetLanguageSlot(), 10);
    EXPECT_EQ(tr(), "Error");
    EXPECT_EQ(VTTranslate(99), 1);
    EXPECT_EQ(VTGetLanguageSlot(), 1);
    // The language applies to the whole process, so it is set back to 12 for the tests that
    // follow.
    VTTranslate(12);
}

TEST(Notification, PostedEventReachesTheHostWithItsParameters)
{
    class Host : public QWidget
    {
    public:
        int32_t message = 0;
        intptr_t w = 0, l = 0;
        bool event(QEvent *e) override
        {
            // Only an answer of 1 means that the event was a notification and the parameters were
            // filled in. Any other event must go on to QWidget, or the window would stop handling
            // its normal events.
            if (VTNotificationRead(e, &message, &w, &l) == 1)
                return true;
            return QWidget::event(e);
        }
    };
    vt::test::TempAppFolder folder;
    vt::state().relocate(folder.path());
    ASSERT_EQ(VTCheckDBVersion("EQUORIX", 1, 25), 1);
    // On the heap because it is deleted below while the library is still initialised.
    auto *host = new Host;
    ASSERT_EQ(VTInit(nullptr, host, "EQUORIX", 0), kReadyWithoutPressurePlate);
    vt::postNotification(VT_MSG_VIDEO_TIMESTAMP, 5, 123456);
    EXPECT_EQ(host->message, 0) << "posted, not sent";
    // Delivers the posted event; until the event loop runs, the host has seen nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(host->message, VT_MSG_VIDEO_TIMESTAMP);
    EXPECT_EQ(host->w, 5);
    EXPECT_EQ(host->l, 123456);
    // A destroyed host window receives nothing and nothing breaks.
    delete host;
    vt::postNotification(VT_MSG_VIDEO_END, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(VTNotificationRead(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(VTExit(), 1);
}

} // namespace
