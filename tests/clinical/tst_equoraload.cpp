// The search dialog from Equora's main window, offscreen, over a data folder made by
// `equorix-db init` and the library on the simulated force plate: the page each result
// opens, the measures chosen appended to the measure set, deletions through the main
// window's own commands, and the data-protection notice of the start. The dialog is driven
// by the search dialog's test runner; boxes are answered through the message helper.
//
// The library fixes its application folder when it is loaded, so every test works in the
// one folder ctest gives this program (EQUORIX_HOME), made anew for each test.
#include "AnalysisPage.h"
#include "ComparePage.h"
#include "EquoraStart.h"
#include "EquoraWindowFixture.h"
#include "LoadExaminations.h"
#include "TfmEquorixMain.h"
#include "TfmLoad.h"

#include "ForcePlateSim.h"

#include "MessageBoxes.h"
#include "PatientModel.h"
#include "Program.h"
#include "TF_Data.h"

#include "veltra.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace equoratest;

namespace {

const QString kInUse =
    QStringLiteral("Cette référence est en cours d'utilisation ... Suppression impossible !");

LoadExaminations &detailOf(practice::TfmLoad &dialog)
{
    return *static_cast<LoadExaminations *>(dialog.detail());
}

class EquoraLoad : public equoratest::EquoraWindowTest
{
protected:
    void TearDown() override
    {
        practice::TfmLoad::setRunner({});
        EquoraWindowTest::TearDown();
    }
};

// ---- The search from the main window --------------------------------------------------------

TEST_F(EquoraLoad, EachResultOpensItsPageAndAppendsTheChosenMeasures)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr) << takeShown().join(QLatin1Char('\n')).toStdString();
    const Stored durand = addPatientWithMeasure(QStringLiteral("DURAND"));
    const Stored martin = addPatientWithMeasure(QStringLiteral("MARTIN"));
    window->showPatient(martin.patient);
    window->show();
    auto *pages = child<QTabWidget>(*window, QStringLiteral("PC_PAGE"));
    auto *analysis = child<QWidget>(*window, QStringLiteral("pbDessin2"));

    using Drive = std::function<void(practice::TfmLoad &)>;
    const Drive patientOk = [&](practice::TfmLoad &d) {
        d.selectPatient(durand.patient);
        child<QPushButton>(d, QStringLiteral("B_Ok"))->click();
    };
    const Drive examDoubleClick = [&](practice::TfmLoad &d) {
        d.selectPatient(durand.patient);
        detailOf(d).examinationDoubleClicked(0);
    };
    const Drive examOk = [&](practice::TfmLoad &d) {
        d.selectPatient(martin.patient);
        detailOf(d).examinationClicked(0);
        child<QPushButton>(d, QStringLiteral("B_Ok"))->click();
    };
    const Drive cancel = [&](practice::TfmLoad &d) {
        d.selectPatient(durand.patient);
        child<QPushButton>(d, QStringLiteral("B_Cancel"))->click();
    };
    const struct
    {
        const char *what;
        int startPage;
        Drive drive;
        int page;          // the page after the dialog
        int patient;       // the current patient after it
        QList<int> loaded; // measure keys of the set, in slot order
    } kCases[] = {
        {"patient page",
         TfmEquorixMain::PageExamen,
         patientOk,
         TfmEquorixMain::PagePatient,
         durand.patient,
         {}},
        {"an examination double-clicked",
         TfmEquorixMain::PagePatient,
         examDoubleClick,
         TfmEquorixMain::PageExamen,
         durand.patient,
         {durand.measure}},
        {"measures chosen",
         TfmEquorixMain::PagePatient,
         examOk,
         TfmEquorixMain::PageAnalyse,
         martin.patient,
         {durand.measure, martin.measure}},
        {"cancel",
         TfmEquorixMain::PageAnalyse,
         cancel,
         TfmEquorixMain::PageAnalyse,
         martin.patient,
         {durand.measure, martin.measure}},
        {"comparison page stays",
         TfmEquorixMain::PageComparaison,
         examDoubleClick,
         TfmEquorixMain::PageComparaison,
         durand.patient,
         {durand.measure, martin.measure, durand.measure}},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(window->changePage(c.startPage));
        bool analysisHidden = false;
        practice::TfmLoad::setRunner([&](practice::TfmLoad &dialog) {
            analysisHidden = analysis->isHidden();
            screenshot(dialog, QStringLiteral("equora_search"));
            c.drive(dialog);
        });
        window->B_LoadClick();
        EXPECT_EQ(analysisHidden, c.startPage == TfmEquorixMain::PageAnalyse);
        EXPECT_EQ(pages->currentIndex(), c.page);
        EXPECT_EQ(window->currentPatientKey(), c.patient);
        const TMesures &set = window->measureSet();
        QList<int> loaded;
        for (int i = 1; i <= set.count(); ++i)
            loaded << set.slot(i).measureKey;
        EXPECT_EQ(loaded, c.loaded);
        EXPECT_TRUE(takeShown().isEmpty());
    }
    // The comparison frames took the measures as they came: 1 and 2, then 3 on its page;
    // a click on frame B makes its measure active there.
    auto *compare = window->findChild<clinical::ComparePage *>();
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->cell(0), 1);
    EXPECT_EQ(compare->cell(1), 2);
    EXPECT_EQ(compare->cell(2), 3);
    // Making a measure active makes its patient and examination the current ones.
    QTest::mouseClick(compare->frameBox(1), Qt::LeftButton);
    EXPECT_EQ(window->measureSet().activeSlot(), 2);
    EXPECT_TRUE(window->findChild<QToolButton *>(QStringLiteral("B_Ana_2"))->isChecked());
    EXPECT_EQ(window->currentPatientKey(), martin.patient);
    EXPECT_EQ(window->currentExaminationKey(), martin.exam);
    EXPECT_EQ(child<QLineEdit>(*window, QStringLiteral("T_NO"))->text(),
              QString::number(martin.patient));
    window->findChild<QToolButton *>(QStringLiteral("B_Ana_3"))->click();
    EXPECT_EQ(window->currentPatientKey(), durand.patient);
    EXPECT_EQ(window->currentExaminationKey(), durand.exam);
    // Clicking the active measure again brings back its patient after browsing elsewhere.
    window->showPatient(martin.patient);
    window->findChild<QToolButton *>(QStringLiteral("B_Ana_3"))->click();
    EXPECT_EQ(window->currentPatientKey(), durand.patient);
    // "Animer" of the page runs the analysis page's animation; a layout command stops it.
    auto *animate = compare->findChild<QToolButton *>(QStringLiteral("B_Comp_Anime"));
    auto *analysisAnimate = window->findChild<QToolButton *>(QStringLiteral("B_Ana_Anime"));
    animate->click();
    EXPECT_TRUE(analysisAnimate->isChecked());
    EXPECT_TRUE(animate->isChecked());
    compare->findChild<QToolButton *>(QStringLiteral("B_Comp2"))->click();
    EXPECT_FALSE(analysisAnimate->isChecked());
    EXPECT_FALSE(animate->isChecked());
    EXPECT_EQ(window->measureSet().activeSlot(), 1);
    ASSERT_TRUE(window->changePage(TfmEquorixMain::PageAnalyse));
    EXPECT_TRUE(analysis->isVisible());
    screenshot(*window, QStringLiteral("equora_after_search"));
}

TEST_F(EquoraLoad, SearchPageChangesAndClosingStopTheAnimation)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr) << takeShown().join(QLatin1Char('\n')).toStdString();
    const Stored stored = addPatientWithMeasure(QStringLiteral("DURAND"));
    window->showPatient(stored.patient);
    window->show();
    ASSERT_EQ(window->loadMeasures({stored.measure}), 1);
    ASSERT_TRUE(window->changePage(TfmEquorixMain::PageAnalyse));
    clinical::AnalysisPage *page = window->analysisPage();
    ASSERT_NE(page, nullptr);
    auto *anime = child<QToolButton>(*window, QStringLiteral("B_Ana_Anime"));
    const auto expectStopped = [&] {
        EXPECT_FALSE(page->animating());
        EXPECT_FALSE(anime->isChecked());
    };

    anime->click();
    ASSERT_TRUE(page->animating());
    ASSERT_TRUE(window->changePage(TfmEquorixMain::PagePatient));
    expectStopped();

    ASSERT_TRUE(window->changePage(TfmEquorixMain::PageAnalyse));
    anime->click();
    ASSERT_TRUE(page->animating());
    practice::TfmLoad::setRunner([&](practice::TfmLoad &dialog) {
        child<QPushButton>(dialog, QStringLiteral("B_Cancel"))->click();
    });
    window->B_LoadClick();
    expectStopped();

    anime->click();
    ASSERT_TRUE(page->animating());
    EXPECT_TRUE(window->close());
    expectStopped();
}

TEST_F(EquoraLoad, DeletingFromTheSearchRunsTheMainWindowsCommands)
{
    startPlate();
    TfmEquorixMain *window = startWindow();
    ASSERT_NE(window, nullptr) << takeShown().join(QLatin1Char('\n')).toStdString();
    const Stored loaded = addPatientWithMeasure(QStringLiteral("DURAND"));
    const Stored other = addPatientWithMeasure(QStringLiteral("MARTIN"));
    window->showPatient(loaded.patient);
    window->show();
    ASSERT_EQ(window->loadMeasures({loaded.measure}), 1);

    practice::TfmLoad::setRunner([&](practice::TfmLoad &dialog) {
        // A loaded measure is refused by the main window, with its message.
        dialog.selectPatient(loaded.patient);
        detailOf(dialog).measureClicked(0);
        child<QPushButton>(dialog, QStringLiteral("B_Del"))->click();
        EXPECT_FALSE(dialog.deleted());
        EXPECT_EQ(takeShown(), QStringList{kInUse});
        // Another patient's measure: its question answered, it goes.
        dialog.selectPatient(other.patient);
        detailOf(dialog).measureClicked(0);
        messages::queueAnswer(QMessageBox::Ok);
        child<QPushButton>(dialog, QStringLiteral("B_Del"))->click();
        EXPECT_TRUE(dialog.deleted());
        EXPECT_EQ(takeShown(), QStringList{QStringLiteral("Voulez-vous supprimer cette mesure ?")});
        // Then that patient, refused at its question first.
        dialog.showPage(practice::kPatientPage);
        messages::queueAnswer(QMessageBox::Cancel);
        child<QPushButton>(dialog, QStringLiteral("B_Del"))->click();
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM Patient WHERE PK_PAT = ?"), {other.patient})
                .toInt(),
            1);
        messages::reset();
        messages::queueAnswer(QMessageBox::Ok);
        child<QPushButton>(dialog, QStringLiteral("B_Del"))->click();
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM Patient WHERE PK_PAT = ?"), {other.patient})
                .toInt(),
            0);
        child<QPushButton>(dialog, QStringLiteral("B_Ok"))->click();
    });
    window->B_LoadClick();
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM Mesure WHERE PK_MES = ?"), {loaded.measure})
            .toInt(),
        1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Mesure WHERE PK_MES = ?"), {other.measure})
                  .toInt(),
              0);
    // After a deletion the dialog chose nothing: the set is as it was.
    EXPECT_EQ(window->measureSet().count(), 1);
    EXPECT_EQ(window->currentPatientKey(), loaded.patient);
}

TEST_F(EquoraLoad, ConsentNoticeFollowsItsSettingAtStart)
{
    const struct
    {
        const char *ini;
        bool shown;
    } kCases[] = {
        {"[Main]\r\nLanguage=12\r\nInfoCnil=1\r\n", true},
        {"[Main]\r\nLanguage=12\r\nInfoCnil=0\r\n", false},
        {"[Main]\r\nLanguage=9\r\nInfoCnil=1\r\n", false},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.ini);
        writeFile(QStringLiteral("Equorix.INI"), c.ini);
        m_start = std::make_unique<EquoraStart>(m_runtime.path());
        ASSERT_TRUE(m_start->openDatabase());
        messages::reset();
        EXPECT_EQ(m_start->showConsentNotice() >= 0, c.shown);
        EXPECT_EQ(messages::shown().contains(QStringLiteral("Cnil information")), c.shown);
        m_start.reset();
    }
}

} // namespace
