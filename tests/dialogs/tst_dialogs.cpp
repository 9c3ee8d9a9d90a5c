// The library's dialogs: parameter dialogs and their checks, progress, message box, wait
// window, and their life from VTInit to VTExit.
#include "AcquisitionSettings.h"
#include "Database.h"
#include "Hvlink.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "Plate.h"
#include "PlateInfo.h"
#include "TestSupport.h"
#include "TfmMsgBox.h"
#include "TfmParamDyn.h"
#include "TfmParamPos.h"
#include "TfmProgress.h"
#include "TfmWait.h"
#include "UsbPlateSim.h"
#include "veltra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// VTInit in podometric mode sets the pressure plate up: the tests that use it start a
// simulated HVL64PCB plate, named in VELTRA.INI.
constexpr char kPlateIni[] = "[PLATE]\r\nInterface=USB\r\nNAME=HVL64PCB\r\n";

// Answers the dialogs' questions with fixed values, so that their walkway rules can be tested
// without a device. The test on the simulated device uses vt::devices::Walkway instead, which asks
// real questions over the pipes.
class Walkway : public vt::PlateInfo
{
public:
    // An empty firmware stands for a walkway whose version could not be learnt, which is a
    // different case from an old version.
    Walkway(std::optional<int> firmware, bool largeMemory)
        : m_firmware(firmware), m_large(largeMemory)
    {
    }
    bool isWalkway() const override { return true; }
    std::optional<int> firmwareVersion() const override { return m_firmware; }
    bool hasLargeMemory() const override { return m_large; }

private:
    std::optional<int> m_firmware;
    bool m_large;
};

// Looks a widget up by its object name, so these names are part of what the tests pin down. A
// wrong name or type is reported but does not end the test, and null is returned.
template <typename T>
T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Replaces the whole text in one step. setText sends the change signal that recomputes the counts,
// but it passes by the key filter; tests of the filter therefore send real key events instead.
void type(QWidget &dialog, const char *edit, const QString &text)
{
    child<QLineEdit>(dialog, edit)->setText(text);
}

// Gives each test a fresh application folder and message state. Most tests build a dialog directly
// from m_settings and a plate description; those that go through VTInit call startPressurePlate
// first or start a walkway themselves.
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before VTCheckDBVersion, which works inside this folder. A later call would
        // reach for the database somewhere else.
        vt::state().relocate(m_folder.path());
        vt::messages::reset();
        // VTInit opens the tables: the database name stands for <app>/DATA.
        ASSERT_EQ(VTCheckDBVersion("EQUORIX", 1, 25), 1);
    }
    // Takes things down from the user to the used: the library first, then the plate that talks
    // over the pipes, then the simulated device that owns the other end. Tests that already called
    // VTExit pass through here as well.
    void TearDown() override
    {
        VTExit();
        vt::devices::pressurePlate().shutDown();
        m_usbPlate.reset();
        vt::messages::reset();
    }

    // The plate of kPlateIni for a podometric VTInit: its row in the plate table, and the
    // simulated plate on the USB pipes of <app>/devices.
    void startPressurePlate()
    {
        vt::storage::Connection c;
        QString error;
        ASSERT_TRUE(c.open(vt::storage::databaseFile(m_folder.file("DATA")), false, &error))
            << error.toStdString();
        // Type 14 and the 64 × 64 grid must agree with the name in kPlateIni and with the size
        // given to the simulator below, or the set-up finds a plate of the wrong size.
        c.exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                              "CellWidth, CellHeight) VALUES (14, 'HVL64PCB', 4, 64, 64, "
                              "7.62, 7.62)"));
        c.close();
        usbsim::PlateOptions options;
        options.deviceRoot = m_folder.file("devices").toStdString();
        options.size = 64;
        // Held by the fixture rather than by this function, because the device must keep answering
        // through VTInit and until TearDown has shut the plate down.
        m_usbPlate = std::make_unique<usbsim::UsbPlateSim>(options);
        std::string simError;
        ASSERT_TRUE(m_usbPlate->start(&simError)) << simError;
    }

    vt::test::TempAppFolder m_folder;
    std::unique_ptr<usbsim::UsbPlateSim> m_usbPlate;
    // Dialogs keep working on this object after their construction: a frequency picked in a list
    // is written back here. It must therefore outlive them, and a test that reuses it across cases
    // has to reset what an earlier dialog stored.
    vt::AcquisitionSettings m_settings;
    vt::NoWalkway m_plate;
};

// Reads the entries in display order, so a comparison checks both the texts and their order.
QStringList items(QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// ---------------------------------------------------------------- dynamic parameters

TEST_F(DialogTest, DynamicDialogOffersTheConfiguredFrequencies)
{
    m_settings.offeredFrequencies = {30, 60, 80, 100};
    // 60 stands second in the offered list, hence index 1 below.
    m_settings.dynamicFrequency = 60;
    vt::TfmParamDyn dialog(m_settings, m_plate);
    auto *list = child<QComboBox>(dialog, "cbType");
    EXPECT_EQ(items(list), QStringList({"30 img/s", "60 img/s", "80 img/s", "100 img/s"}));
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(dialog.windowTitle(), "Paramètres d'acquisition");
    EXPECT_EQ(child<QLabel>(dialog, "labMsg")->text(),
              "Faites descendre le patient de la plateforme");
    EXPECT_EQ(child<QLineEdit>(dialog, "EditDuree")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(dialog, "EditDuree")->maxLength(), 3);

    // Set between the two constructions: the second dialog picks it up when it is built. 45 is not
    // on offer, and the list then selects nothing rather than the nearest value.
    m_settings.dynamicFrequency = 45;
    vt::TfmParamDyn unmatched(m_settings, m_plate);
    EXPECT_EQ(child<QComboBox>(unmatched, "cbType")->currentIndex(), -1);
}

TEST_F(DialogTest, FastWalkwayOffersItsOwnFrequencies)
{
    // Configured on purpose with values that differ from the walkway's own list, so that the
    // result shows which of the two was used.
    m_settings.offeredFrequencies = {30, 60, 80, 100};
    // The limit is firmware 200, which is version 2.00: 200 is in and 199 is out. An unknown
    // version falls back to the configured frequencies, like an old one.
    const struct { std::optional<int> firmware; QStringList offered; } cases[] = {
        {200, {"40 img/s", "50 img/s", "100 img/s", "200 img/s"}},
        {310, {"40 img/s", "50 img/s", "100 img/s", "200 img/s"}},
        {199, {"30 img/s", "60 img/s", "80 img/s", "100 img/s"}},
        {std::nullopt, {"30 img/s", "60 img/s", "80 img/s", "100 img/s"}},
    };
    for (const auto &c : cases) {
        Walkway walkway(c.firmware, false);
        vt::TfmParamDyn dialog(m_settings, walkway);
        EXPECT_EQ(items(child<QComboBox>(dialog, "cbType")), c.offered)
            << "firmware " << c.firmware.value_or(-1);
    }
}

// The walkway of VELTRA.INI on the USB pipes (the simulated device), set up by VTInit: the
// dialogs see it through the plate module, its firmware asked with the version query and
// its memory size read from the walkway's memory.
TEST_F(DialogTest, FastWalkwayOnTheSimulatedDeviceOffersItsOwnFrequencies)
{
    m_settings.offeredFrequencies = {30, 60, 80, 100};
    const struct
    {
        // Major and minor are combined into the number the dialog compares: 2.0 passes as 200 and
        // 1.99 stays just below the limit as 199.
        uint8_t firmwareMajor;
        uint8_t firmwareMinor;
        bool largeMemory;
        QStringList offered;
    } cases[] = {
        {2, 0, false, {"40 img/s", "50 img/s", "100 img/s", "200 img/s"}},
        {2, 14, true, {"40 img/s", "50 img/s", "100 img/s", "200 img/s"}},
        {1, 99, false, {"30 img/s", "60 img/s", "80 img/s", "100 img/s"}},
    };
    m_folder.write("VELTRA.INI", "[PLATE]\r\nInterface=USB\r\nNAME=STRIDEX\r\n");
    {
        // Lives in a block of its own so that the connection is closed before VTInit opens the
        // same database.
        vt::storage::Connection c;
        QString error;
        ASSERT_TRUE(c.open(vt::storage::databaseFile(m_folder.file("DATA")), false, &error))
            << error.toStdString();
        c.exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                              "CellWidth, CellHeight) VALUES (12, 'STRIDEX', 4, 64, 64, "
                              "7.8125, 7.8125)"));
    }
    const QString root = m_folder.file("devices");
    // Replaces the factory of the shared plate object so that the walkway looks for its pipes in
    // the test's folder. The root is captured by value, because the function is called later, from
    // inside VTInit.
    vt::devices::pressurePlate().makeWalkway = [root] {
        vt::devices::hvlink::LinkSettings settings;
        settings.deviceRoot = root;
        // The link's waits are skipped; the simulated device needs no settling time, and three
        // set-ups would otherwise add up.
        settings.sleep = [](int) {};
        return std::make_unique<vt::devices::Walkway>(settings);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "firmware " << int(c.firmwareMajor) << "."
                                        << int(c.firmwareMinor));
        usbsim::PlateOptions options;
        options.deviceRoot = root.toStdString();
        // In the version answer the minor number stands before the major one. Swapped, 1.99 would
        // be read as 99.1 and count as fast.
        options.version[4] = c.firmwareMinor;
        options.version[5] = c.firmwareMajor;
        options.walkway.modules = 2;
        options.walkway.largeMemory = c.largeMemory;
        // A new device for each case, since the version and the memory size are fixed when it
        // starts. It goes away at the end of the loop body, after the plate has been shut down.
        usbsim::UsbPlateSim device(options);
        std::string error;
        ASSERT_TRUE(device.start(&error)) << error;
        // The device must be running by now: VTInit looks for it and asks its version.
        ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", 0), VT_OK);
        // Refers to the plate that VTInit has just set up, so it is used up to the VTExit below
        // and fetched again in the next round.
        const vt::PlateInfo &walkway = vt::currentPlateInfo();
        EXPECT_TRUE(walkway.isWalkway());
        EXPECT_EQ(walkway.hasLargeMemory(), c.largeMemory);
        vt::TfmParamDyn dialog(m_settings, walkway);
        EXPECT_EQ(items(child<QComboBox>(dialog, "cbType")), c.offered);
        // Both are needed so that the next round meets its own device and not the link to the one
        // about to be destroyed.
        VTExit();
        vt::devices::pressurePlate().shutDown();
    }
    // The plate object outlives this test and the folder does not, so the plain factory is put
    // back for the tests that follow.
    vt::devices::pressurePlate().makeWalkway = [] {
        return std::make_unique<vt::devices::Walkway>();
    };
}

// The count is duration times frequency and is recomputed when either changes, as long as the
// duration reads as a whole number. Otherwise the last count stays.
TEST_F(DialogTest, DynamicCountFollowsDurationAndFrequency)
{
    vt::TfmParamDyn dialog(m_settings, m_plate);
    auto *count = child<QLineEdit>(dialog, "EditNbImg");
    // With the default 60 images per second, 3 * 60 = 180.
    type(dialog, "EditDuree", "3");
    EXPECT_EQ(dialog.imageCount(), 180);
    EXPECT_EQ(count->text(), "180");
    // Not a whole number: the count stays.
    type(dialog, "EditDuree", "2,5");
    EXPECT_EQ(dialog.imageCount(), 180);
    EXPECT_EQ(count->text(), "180");

    // Picks 100 img/s. The new frequency is stored at once, without OK, but the count cannot
    // follow because "2,5" still stands in the duration field.
    child<QComboBox>(dialog, "cbType")->setCurrentIndex(3);
    EXPECT_EQ(dialog.frequency(), 100);
    EXPECT_EQ(m_settings.dynamicFrequency, 100);
    EXPECT_EQ(dialog.imageCount(), 180) << "the duration text still does not read";
    // Once the text reads again, the new frequency takes effect: 3 * 100 = 300.
    type(dialog, "EditDuree", "3");
    EXPECT_EQ(dialog.imageCount(), 300);
}

TEST_F(DialogTest, DurationKeysAreFilteredAndEnterMovesOn)
{
    vt::TfmParamDyn dialog(m_settings, m_plate);
    dialog.show();
    // Key events and focus need an active window; without the wait the focus checks below would
    // depend on timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *edit = child<QLineEdit>(dialog, "EditDuree");
    edit->clear();
    edit->setFocus();
    // Digits and the comma pass the filter, while letters and the minus sign are dropped, which
    // leaves "1,2". A comma can therefore be typed even though such a text yields no image count.
    QTest::keyClicks(edit, "a1-,x2");
    EXPECT_EQ(edit->text(), "1,2");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "1,");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), edit);
    EXPECT_FALSE(dialog.result() == QDialog::Accepted) << "Enter does not press OK";
}

// Only typed characters are filtered: editing and navigation keys keep their meaning in
// every numeric edit of both parameter dialogs.
TEST_F(DialogTest, NumericEditsKeepEditingAndNavigationKeys)
{
    Walkway walkway(250, false); // the walkway's frequency edit is the only writable one
    struct Case
    {
        const char *edit;
        // A factory rather than a finished dialog, so that each case starts with a new one and the
        // walkway case can pass its own plate.
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const Case cases[] = {
        {"EditDuree",
         [&] { return std::make_unique<vt::TfmParamDyn>(m_settings, m_plate); }},
        {"EditDuree",
         [&] { return std::make_unique<vt::TfmParamPos>(m_settings, m_plate); }},
        {"EditScan", [&] { return std::make_unique<vt::TfmParamPos>(m_settings, m_plate); }},
        {"EditFreq", [&] { return std::make_unique<vt::TfmParamPos>(m_settings, walkway); }},
    };
    // The edits run in a chain, each step starting from the text and cursor the previous one left.
    // A change to one step changes the expected text of the steps after it.
    for (const auto &c : cases) {
        const std::unique_ptr<QDialog> dialog = c.make();
        const std::string name = dialog->metaObject()->className() + std::string(" ") + c.edit;
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get())) << name;
        // The pictures are for looking at; no check depends on them, and a failure to save one
        // goes unnoticed.
        QDir().mkpath(QStringLiteral(VT_BIN_DIR "/../screenshots"));
        dialog->grab().save(QStringLiteral(VT_BIN_DIR "/../screenshots/%1-%2.png")
                                .arg(dialog->objectName())
                                .arg(QString::fromLatin1(c.edit)));
        auto *edit = child<QLineEdit>(*dialog, c.edit);
        // setText leaves the cursor at the end, so Home is needed before Delete has a digit to
        // remove: "12" becomes "2".
        edit->setText(QStringLiteral("12"));
        edit->setFocus();

        QTest::keyClick(edit, Qt::Key_Home);
        // The platform gives Delete the text DEL; so does the test.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Delete, QString(QChar(0x7F)),
                            Qt::NoModifier);
        EXPECT_EQ(edit->text(), "2") << name << ": Delete removes the digit after the cursor";
        // Right and Left cancel out, so the cursor is again before the 2 and the typed 5 gives
        // "52". Had an arrow been swallowed, the result would be "25" or the same digits in
        // another place.
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClicks(edit, "5x");
        EXPECT_EQ(edit->text(), "52") << name << ": arrows move, letters stay out";
        // End puts the cursor behind the 2, which Backspace then removes.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), "5") << name;

        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_FALSE(edit->hasFocus()) << name << ": Tab moves on";
        EXPECT_TRUE(dialog->isVisible()) << name;
        // Tab has just moved the focus away, and Esc has to be tried from inside the edit, where
        // the key filter sees it first.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << name << ": Esc closes the dialog";
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << name;
    }
}

// On OK the dialog checks the count, then the frequency, then the duration, and stops at the first
// refusal with one message. The duration is stored on acceptance alone.
TEST_F(DialogTest, DynamicOkChecksCountFrequencyAndDuration)
{
    const auto limit = QStringLiteral("Le nombre d'images est limité à 200");
    const auto freq = QStringLiteral("La fréquence doit être supérieure à zéro !");
    const auto duration = QStringLiteral("La durée doit être supérieure à zéro !");
    struct Case
    {
        const char *name;
        std::function<void(vt::TfmParamDyn &)> prepare;
        QString refusal; // empty: accepted
    };
    // With 60 images per second, 4 s make 240 images, above 200, and 0 s make none; both get the
    // limit message. The two setParameters cases pass a count of 10, which is within the limit, so
    // that the later checks are reached at all. The valid case gives 2 * 60 = 120.
    const Case cases[] = {
        {"count above the maximum", [](auto &d) { type(d, "EditDuree", "4"); }, limit},
        {"count zero", [](auto &d) { type(d, "EditDuree", "0"); }, limit},
        {"frequency zero", [](auto &d) { d.setParameters(0, 5, 10); }, freq},
        {"duration zero", [](auto &d) { d.setParameters(60, 0, 10); }, duration},
        {"valid", [](auto &d) { type(d, "EditDuree", "2"); }, {}},
    };
    for (const auto &c : cases) {
        vt::messages::reset();
        // An accepted dialog stores its duration in the shared settings, so each case starts again
        // from 1.
        m_settings.dynamicDurationS = 1.0;
        vt::TfmParamDyn dialog(m_settings, m_plate);
        dialog.show();
        // Runs after show(), as an operator's input would, and thus after the dialog has filled
        // its own fields.
        c.prepare(dialog);
        child<QPushButton>(dialog, "btnOK")->click();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
            EXPECT_TRUE(vt::messages::shown().isEmpty()) << c.name;
            EXPECT_EQ(m_settings.dynamicDurationS, 2.0);
        } else {
            EXPECT_TRUE(dialog.isVisible()) << c.name << ": the dialog stays";
            // Compares the whole list, so a second message fails the test. A duration of 0 breaks
            // two rules, yet just the count is reported.
            EXPECT_EQ(vt::messages::shown(), QStringList{c.refusal}) << c.name;
            EXPECT_EQ(m_settings.dynamicDurationS, 1.0) << c.name;
        }
    }
}

TEST_F(DialogTest, DynamicDialogRunsModallyWithTheStoredVideoChoice)
{
    // The dialog asks for the stored choice by section name. A wrong section would leave the box
    // unticked and fail the check below.
    m_settings.videoTicked = [](const QString &section) { return section == "Dynamic"; };
    vt::TfmParamDyn dialog(m_settings, m_plate);
    bool blinking = false;
    bool video = false;
    // Queued before execute(), which runs it while the dialog is open. Without the click at its
    // end the dialog would get no answer from here. What it sees goes into locals, because the
    // timer is stopped again by the time execute() returns.
    vt::messages::queueDialogAction([&](QDialog &d) {
        blinking = child<QTimer>(d, "Timer")->isActive();
        video = child<QCheckBox>(d, "chkVideo")->isChecked();
        child<QPushButton>(d, "btnOK")->click();
    });
    EXPECT_EQ(dialog.execute(), QDialog::Accepted);
    EXPECT_TRUE(blinking);
    EXPECT_TRUE(video);
    EXPECT_FALSE(child<QTimer>(dialog, "Timer")->isActive());

    // A disabled video box is cleared; Cancel gives a rejection.
    child<QCheckBox>(dialog, "chkVideo")->setEnabled(false);
    vt::messages::queueDialogAction(
        [](QDialog &d) { child<QPushButton>(d, "btnCancel")->click(); });
    EXPECT_EQ(dialog.execute(), QDialog::Rejected);
    // The box was ticked before it was disabled, so the stored choice does not survive in a dialog
    // that cannot record video.
    EXPECT_FALSE(dialog.videoRequested());
    // Without an action and without a display nothing blocks.
    EXPECT_EQ(dialog.execute(), QDialog::Rejected);
}

TEST_F(DialogTest, DialogsFollowALanguageChange)
{
    // Puts a mark before each source text, so a translated string can be told from one that was
    // fixed at construction without needing a real translation file.
    class Marked : public QTranslator
    {
    public:
        QString translate(const char *, const char *source, const char *, int) const override
        {
            return QStringLiteral("EN:") + QString::fromUtf8(source);
        }
        // Needed because a translator without a loaded file counts as empty, and Qt sends no
        // language change for an empty one.
        bool isEmpty() const override { return false; }
    };
    vt::TfmParamDyn dyn(m_settings, m_plate);
    vt::TfmParamPos pos(m_settings, m_plate);
    vt::TfmProgress progress(true);
    Marked marked;
    QCoreApplication::installTranslator(&marked);
    // The change reaches the open windows as posted events, so it has to be delivered before their
    // texts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dyn.windowTitle(), "EN:Paramètres d'acquisition");
    // The number is added outside the translation: the mark stands before the unit, not before 30.
    EXPECT_EQ(child<QComboBox>(dyn, "cbType")->itemText(0), "30 EN:img/s");
    // The list is rebuilt to translate its entries, which would lose the selection if it were not
    // set again; 60 img/s must still be chosen.
    EXPECT_EQ(child<QComboBox>(dyn, "cbType")->currentIndex(), 1);
    EXPECT_EQ(child<QLabel>(pos, "labScan")->text(), "EN:Facteur de moyennage");
    EXPECT_EQ(progress.windowTitle(), "EN:Progression");
    EXPECT_EQ(child<QPushButton>(progress, "btnStop")->text(), "EN:&Terminer");
    // Back to the source texts, which shows that the dialogs keep no translated text as their
    // source.
    QCoreApplication::removeTranslator(&marked);
    QCoreApplication::processEvents();
    EXPECT_EQ(dyn.windowTitle(), "Paramètres d'acquisition");
}

// ---------------------------------------------------------------- positional parameters

TEST_F(DialogTest, PositionalCountUsesScansPerImage)
{
    // The positional dialog asks under its own section name, not the one the dynamic dialog uses.
    m_settings.videoTicked = [](const QString &section) { return section == "Posturo"; };
    vt::TfmParamPos dialog(m_settings, m_plate);
    EXPECT_EQ(child<QLineEdit>(dialog, "EditDuree")->text(), "51");
    EXPECT_EQ(child<QLineEdit>(dialog, "EditScan")->text(), "50");
    EXPECT_EQ(child<QLineEdit>(dialog, "EditFreq")->text(), "100");
    EXPECT_TRUE(child<QLineEdit>(dialog, "EditFreq")->isReadOnly());
    // Duration times frequency divided by scans per image: 51 * 100 / 50 = 102.
    EXPECT_EQ(child<QLineEdit>(dialog, "EditNbImage")->text(), "102");
    // The dialog is never shown here, so isVisible would be false for everything. isVisibleTo
    // tells whether the label would appear with it.
    EXPECT_FALSE(child<QLabel>(dialog, "lMaxImg")->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.videoRequested());

    type(dialog, "EditScan", "3");
    // Three scans per image give 51 * 100 / 3 = 1700.
    EXPECT_EQ(dialog.imageCount(), 1700);
    type(dialog, "EditScan", "");
    EXPECT_EQ(dialog.scansPerImage(), 50) << "empty: the configured scan factor";
    type(dialog, "EditScan", "0");
    // A typed 0 is kept as 0, unlike an empty field, and must give no images instead of a division
    // by zero.
    EXPECT_EQ(dialog.imageCount(), 0);
}

// Each bad input must bring exactly one message, which fixes the order of the checks: scans per
// image, then the number of images, then the images per second.
TEST_F(DialogTest, PositionalOkChecksInOrder)
{
    const auto outOfRange = QStringLiteral("Paramètre hors limite");
    struct Case
    {
        const char *name;
        const char *duration;
        const char *scans;
        int frequency;
        QString refusal;
    };
    // 999 s at 100 per second and one scan make 99900 images, above 512. In the slow case 9 * 1 /
    // 3 gives 3 images, which is allowed, but 1 / 3 is 0 images per second in whole numbers. The
    // valid case gives 20 * 100 / 10 = 200 images at 100 / 10 = 10 per second.
    const Case cases[] = {
        // 101 is refused first although the duration is wrong too.
        {"101 scans per image", "0", "101", 100, outOfRange},
        {"no scan", "5", "0", 100, outOfRange},
        {"too many images", "999", "1", 100, "Le nombre d'images est limité à 512"},
        {"no image", "0", "50", 100, "Le nombre d'images est limité à 512"},
        {"below one image per second", "9", "3", 1, "La fréquence doit être supérieure à zéro !"},
        {"valid", "20", "10", 100, {}},
    };
    for (const auto &c : cases) {
        vt::messages::reset();
        // Set before the dialog is built, since the frequency field is read-only without a walkway
        // and cannot be typed into.
        m_settings.positionalFrequency = c.frequency;
        vt::TfmParamPos dialog(m_settings, m_plate);
        dialog.show();
        type(dialog, "EditDuree", c.duration);
        type(dialog, "EditScan", c.scans);
        child<QPushButton>(dialog, "btnOK")->click();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
            EXPECT_EQ(dialog.imageCount(), 200) << c.name;
            EXPECT_EQ(dialog.imagesPerSecond(), 10) << c.name;
            EXPECT_TRUE(vt::messages::shown().isEmpty()) << c.name;
        } else {
            EXPECT_TRUE(dialog.isVisible()) << c.name;
            // The first case breaks two rules at once; one entry here proves that checking stopped
            // after the first.
            EXPECT_EQ(vt::messages::shown(), QStringList{c.refusal}) << c.name;
        }
    }
}

TEST_F(DialogTest, WalkwayTypesItsFrequencyAndHasItsOwnMemory)
{
    // The limit on images depends on the memory: the large one holds twice as many.
    const struct { bool large; int maximum; } cases[] = {{true, 4072}, {false, 2036}};
    for (const auto &c : cases) {
        Walkway walkway(250, c.large);
        vt::TfmParamPos dialog(m_settings, walkway);
        EXPECT_EQ(dialog.maxImages(), c.maximum);
        auto *label = child<QLabel>(dialog, "lMaxImg");
        EXPECT_TRUE(label->isVisibleTo(&dialog));
        EXPECT_EQ(label->text(), QStringLiteral("Nb max Images :%1").arg(c.maximum));
        // A walkway takes one scan per image, so the field is fixed at 1 and hidden together with
        // its label. The count is then simply duration times frequency.
        EXPECT_EQ(child<QLineEdit>(dialog, "EditScan")->text(), "1");
        EXPECT_FALSE(child<QLineEdit>(dialog, "EditScan")->isVisibleTo(&dialog));
        EXPECT_FALSE(child<QLabel>(dialog, "labScan")->isVisibleTo(&dialog));
        EXPECT_FALSE(child<QLineEdit>(dialog, "EditFreq")->isReadOnly());
    }

    Walkway walkway(250, false);
    vt::TfmParamPos dialog(m_settings, walkway);
    dialog.show();
    type(dialog, "EditDuree", "10");
    type(dialog, "EditFreq", "30");
    // Stored as soon as it is typed, before OK has checked it, so the settings hold 30 even though
    // OK refuses it below.
    EXPECT_EQ(m_settings.positionalFrequency, 30) << "the typed frequency is kept";
    // 10 * 30 = 300 images are well below the walkway's 2036, so the refusal that follows can only
    // come from the frequency.
    EXPECT_EQ(dialog.imageCount(), 300);
    child<QPushButton>(dialog, "btnOK")->click();
    EXPECT_EQ(vt::messages::shown(),
              QStringList{"La fréquence minimale est limitée à 40 !"});
    type(dialog, "EditFreq", "50");
    // Pressed a second time in the same dialog: a refusal leaves it open and usable, and 10 * 50 =
    // 500 images at 50 per second pass.
    child<QPushButton>(dialog, "btnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// ---------------------------------------------------------------- progress, box, wait

TEST_F(DialogTest, ProgressButtonsEndTheRecording)
{
    // The argument decides whether the stop button is offered; the second dialog below is built
    // without it.
    vt::TfmProgress posturo(true);
    EXPECT_TRUE(child<QPushButton>(posturo, "btnStop")->isVisibleTo(&posturo));
    EXPECT_EQ(posturo.windowTitle(), "Progression");
    EXPECT_EQ(child<QLabel>(posturo, "labNbImg")->text(), "Numéro d'image :");
    EXPECT_EQ(posturo.progressBar()->maximum(), 100);
    posturo.showProgress(25, 200);
    EXPECT_EQ(child<QLabel>(posturo, "NbImg")->text(), "25 / 200");
    // The bar shows whole percent, rounded down: 25 * 100 / 200 = 12.5 becomes 12.
    EXPECT_EQ(posturo.progressBar()->value(), 12);
    // A total of 0 must give an empty bar and not a division by zero.
    posturo.showProgress(1, 0);
    EXPECT_EQ(posturo.progressBar()->value(), 0);

    // False stands for a recording in progress. The buttons end it by setting the flag, so it is
    // lowered again before each click to show that the click raised it.
    vt::state().acquisitionIdle = false;
    child<QPushButton>(posturo, "btnCancel")->click();
    EXPECT_TRUE(vt::state().acquisitionIdle);
    EXPECT_TRUE(posturo.cancelled());

    vt::state().acquisitionIdle = false;
    child<QPushButton>(posturo, "btnStop")->click();
    EXPECT_TRUE(vt::state().acquisitionIdle);
    // The same dialog was cancelled a moment ago, so stopping must also clear that mark. Otherwise
    // a recording ended early on purpose would be taken for an abandoned one.
    EXPECT_FALSE(posturo.cancelled());

    vt::TfmProgress podo(false);
    auto *cancel = child<QPushButton>(podo, "btnCancel");
    EXPECT_FALSE(child<QPushButton>(podo, "btnStop")->isVisibleTo(&podo));
    // With the stop button gone, the remaining button is moved to the middle of the window.
    EXPECT_EQ(cancel->x(), (podo.width() - cancel->width()) / 2);
    EXPECT_NE(child<QTimer>(podo, "TimerCouplag"), nullptr);
}

TEST_F(DialogTest, MessageBoxTakesQueuedAnswers)
{
    vt::TfmMsgBox box;
    // Answers are queued before the box is run and each is used up by one execute(). That leaves
    // the third call without an answer.
    vt::messages::queueAnswer(QMessageBox::Cancel);
    EXPECT_EQ(box.execute("Titre", "Texte du message", true), QDialog::Rejected);
    EXPECT_EQ(box.windowTitle(), "Titre");
    EXPECT_EQ(child<QLabel>(box, "Label1")->text(), "Texte du message");
    EXPECT_TRUE(child<QPushButton>(box, "B_Cancel")->isVisibleTo(&box));
    EXPECT_EQ(child<QPushButton>(box, "B_OK")->text(), "&Ok");

    vt::messages::queueAnswer(QMessageBox::Ok);
    EXPECT_EQ(box.execute("Titre", "Autre", false), QDialog::Accepted);
    // The same box is used again, so the cancel button shown by the first call has to be hidden by
    // this one.
    EXPECT_FALSE(child<QPushButton>(box, "B_Cancel")->isVisibleTo(&box));
    // Nobody to answer: OK, the default button.
    EXPECT_EQ(box.execute("Titre", "Sans réponse", true), QDialog::Accepted);
    // A text is recorded whether or not an answer was queued, in the order of the calls.
    EXPECT_EQ(vt::messages::shown(), QStringList({"Texte du message", "Autre", "Sans réponse"}));
}

TEST_F(DialogTest, WaitWindowShowsOnlyWithItsAnimation)
{
    {
        vt::TfmWait wait;
        EXPECT_EQ(wait.size(), QSize(115, 83));
        // The application folder holds no animation yet. The failed load is not an error for the
        // caller: showAnimation then simply leaves the window hidden.
        EXPECT_FALSE(wait.loadAnimation());
        wait.showAnimation();
        EXPECT_FALSE(wait.isVisible());
    }
    // A one-pixel GIF, named in another case than the program asks for.
    static const unsigned char kGif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff,
        0x21, 0xf9, 4, 1, 0, 0, 0, 0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b};
    // Loading must find the file although the case of its name differs, even on a file system that
    // tells the two apart.
    m_folder.write("Anim1.GIF", QByteArray(reinterpret_cast<const char *>(kGif), sizeof kGif));
    vt::TfmWait wait;
    EXPECT_TRUE(wait.loadAnimation());
    wait.showAnimation();
    EXPECT_TRUE(wait.isVisible());
    m_folder.write("anim1.gif", "not a picture");
}

// ---------------------------------------------------------------- life with VTInit

TEST_F(DialogTest, InitCreatesTheDialogsTheOptionsAskForAndExitReleasesThem)
{
    // The INI, the table row and the running device must all be in place before VTInit, which
    // would otherwise report that the plate is not set up.
    m_folder.write("VELTRA.INI", kPlateIni);
    startPressurePlate();
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_PARAM_DYN | VT_OPT_PARAM_POS), VT_OK);
    auto &scope = *vt::state().initScope;
    // QPointer becomes null when its dialog is destroyed. This is what lets the test see after
    // VTExit that the dialogs are gone, when the scope itself can no longer be asked.
    QPointer<vt::TfmParamDyn> dyn = scope.paramDyn.get();
    QPointer<vt::TfmParamPos> pos = scope.paramPos.get();
    QPointer<vt::TfmMsgBox> box = scope.msgBox.get();
    QPointer<vt::TfmProgress> progress = scope.progress.get();
    ASSERT_TRUE(dyn && pos && box && progress);
    // Podometric mode builds the progress dialog without its stop button; the widget exists all
    // the same, and the tool tip checks use it.
    EXPECT_FALSE(child<QPushButton>(*progress, "btnStop")->isVisibleTo(progress));

    // The library's windows show tool tips after 100 ms, for 10 s.
    auto *stop = child<QPushButton>(*progress, "btnStop");
    EXPECT_EQ(stop->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, stop), 100);
    EXPECT_EQ(stop->toolTipDuration(), 10000);
    EXPECT_EQ(child<QLineEdit>(*pos, "EditDuree")->toolTipDuration(), 10000);

    // Entry 35 of the palette colours the positional edit fields.
    EXPECT_EQ(VTSetColor(35, 0x00FFFF), 35); // yellow
    // The colour number has red in its lowest byte: 0x00FFFF is red 255, green 255, blue 0. Read
    // the other way round it would be cyan.
    EXPECT_EQ(child<QLineEdit>(*pos, "EditDuree")->palette().color(QPalette::Base),
              QColor(255, 255, 0));
    VTInitColors();

    ASSERT_EQ(VTExit(), 1);
    EXPECT_TRUE(!dyn && !pos && !box && !progress);

    const QString log = QString::fromUtf8(vt::test::readFile(m_folder.file("_veltra.log")));
    const QStringList order = {"create form : ParamDyn", "create form : ParamPos",
                               "create form : MsgBox", "create form : Progress",
                               "VTInit --- end"};
    // Each search starts where the previous line was found, so the log must hold the lines in this
    // order and not merely somewhere. A missing line gives -1 and fails the comparison.
    qsizetype at = 0;
    for (const auto &line : order) {
        const qsizetype found = log.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString();
        at = found;
    }

    // A second start in the same process, with another database name and no options: the two
    // parameter dialogs are left out, while the message box is still made. The simulated plate
    // keeps running for it.
    ASSERT_EQ(VTCheckDBVersion("RURUVUZE", 1, 25), 1);
    ASSERT_EQ(VTInit(nullptr, nullptr, "RURUVUZE", 0), VT_OK);
    EXPECT_FALSE(vt::state().initScope->paramDyn);
    EXPECT_FALSE(vt::state().initScope->paramPos);
    EXPECT_TRUE(vt::state().initScope->msgBox);
    ASSERT_EQ(VTExit(), 1);
}

TEST_F(DialogTest, DialogsTakeTheirValuesFromTheConfigurationFile)
{
    // Each value differs from the default that other tests see, such as 20 scans instead of 50, so
    // a setting that was not read shows up. The video choice sits under a section name written in
    // another case than the rest.
    m_folder.write("VELTRA.INI", "[DYNAMIC]\r\nDuration=2.4\r\nNBImgMax=300\r\nFreq=80\r\n"
                                 "FreqSlow=25\r\nFreqNorm=50\r\nFreqFast=80\r\nFreqRun=120\r\n"
                                 "[POSTURO]\r\nScanFact=20\r\n[Dynamic]\r\nVideo=1\r\n"
                                 + QByteArray(kPlateIni));
    startPressurePlate();
    ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_PARAM_DYN | VT_OPT_PARAM_POS), VT_OK);
    vt::TfmParamDyn &dyn = *vt::state().initScope->paramDyn.get();
    auto *list = child<QComboBox>(dyn, "cbType");
    EXPECT_EQ(items(list), QStringList({"25 img/s", "50 img/s", "80 img/s", "120 img/s"}));
    // Freq=80 is the third of the four configured frequencies.
    EXPECT_EQ(list->currentIndex(), 2);
    // The field shows whole seconds, so the configured 2.4 appears as 2.
    EXPECT_EQ(child<QLineEdit>(dyn, "EditDuree")->text(), "2");
    EXPECT_EQ(dyn.maxImages(), 300);
    EXPECT_EQ(child<QLineEdit>(*vt::state().initScope->paramPos.get(), "EditScan")->text(), "20");

    // A language switch rebuilds the list from the settings in use.
    vt::acquisitionSettings().offeredFrequencies = {20, 40, 80, 160};
    // The list must take the new frequencies from the settings and not translate its old entries.
    // 80 is third in both lists, so the selection stays at index 2.
    EXPECT_EQ(VTTranslate(12), 1);
    EXPECT_EQ(items(list), QStringList({"20 img/s", "40 img/s", "80 img/s", "160 img/s"}));
    EXPECT_EQ(list->currentIndex(), 2);

    bool video = false;
    vt::messages::queueDialogAction([&](QDialog &d) {
        video = child<QCheckBox>(d, "chkVideo")->isChecked();
        // Chooses 20 img/s, the first entry of the changed list, which is the value looked for in
        // the saved file.
        child<QComboBox>(d, "cbType")->setCurrentIndex(0);
        child<QPushButton>(d, "btnOK")->click();
    });
    EXPECT_EQ(dyn.execute(), QDialog::Accepted);
    EXPECT_TRUE(video);
    // What the operator chose reaches the file through VTSaveIni.
    ASSERT_EQ(VTSaveIni(), 1);
    const QString ini = QString::fromUtf8(vt::test::readFile(m_folder.file("VELTRA.INI")));
    // The leading line break keeps FreqSlow and its neighbours out of the match, since they begin
    // with the same letters. The second check makes sure that the old value was replaced and not
    // left beside the new one.
    EXPECT_TRUE(ini.contains("\nFreq=20")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("\nFreq=80")) << ini.toStdString();
    ASSERT_EQ(VTExit(), 1);
    // These settings belong to the whole process and survive VTExit, so they are put back to their
    // defaults for the tests that follow.
    vt::acquisitionSettings() = vt::AcquisitionSettings();
}

} // namespace
