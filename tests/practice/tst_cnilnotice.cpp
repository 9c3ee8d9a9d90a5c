// The data-protection notice: when the start shows it, and what closing it writes into
// "Equorix.INI" (never creating the file).
#include "PracticeSettings.h"
#include "TtfCnil.h"

#include "MessageBoxes.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using practice::TtfCnil;

namespace {

// Drives the notice dialog through its named child widgets in a temporary application folder, then
// reads the settings back from disk, so the stored result is checked and not the dialog's own
// state. The rule for showing it takes a settings structure and needs no dialog, so it is tried on
// values set in memory. The screenshot helper shows a widget, lets pending events run so that its
// layout is done, and saves a picture beside the binaries; a failed save fails the calling test.
void screenshot(QWidget &widget, const char *name)
{
    widget.show();
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + QStringLiteral("/%1.png").arg(QLatin1String(name))));
}

TEST(CnilNotice, ClosingWritesWhetherTheNextStartShowsItAgain)
{
    const struct
    {
        const char *what;
        bool ticked;
        bool shownAgain;
    } kCases[] = {
        {"box ticked", true, false},
        {"box unticked", false, true},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        vt::test::TempAppFolder app;
        // A file spelt in another case, with other keys that must stay.
        const QString ini = app.write(QStringLiteral("EQUORIX.ini"),
                                      "[Main]\nLanguage=12\nInfoCnil=true\nAgeAdulte=16\n");
        // Both cases must start with the notice due, or the unticked one would pass without
        // proving that closing left the setting alone.
        ASSERT_TRUE(TtfCnil::shownAtStart(practice::readPracticeSettings(app.path())));
        TtfCnil notice(app.path());
        auto *box = notice.findChild<QCheckBox *>(QStringLiteral("cbNoShow"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Ne plus afficher ce message"));
        box->setChecked(c.ticked);
        // The file is read straight after this click with no event loop between, so the write has
        // to be finished when click() returns.
        notice.findChild<QPushButton *>(QStringLiteral("B_Ok"))->click();
        const practice::PracticeSettings after = practice::readPracticeSettings(app.path());
        EXPECT_EQ(after.infoCnil, c.shownAgain);
        EXPECT_EQ(TtfCnil::shownAtStart(after), c.shownAgain);
        // AgeAdulte shows that the rest of the file survived. The exact file list shows that the
        // odd spelling was found and reused: on a case-sensitive file system a second file would
        // appear here.
        EXPECT_EQ(after.ageAdulte, 16);
        EXPECT_EQ(QDir(app.path()).entryList(QDir::Files),
                  QStringList{QStringLiteral("EQUORIX.ini")});
    }
}

TEST(CnilNotice, WithoutTheSettingsFileNothingIsWritten)
{
    vt::test::TempAppFolder app;
    TtfCnil notice(app.path());
    // Ticked is the choice that has something to store, so it is the one that could create a file.
    notice.findChild<QCheckBox *>(QStringLiteral("cbNoShow"))->setChecked(true);
    notice.findChild<QPushButton *>(QStringLiteral("B_Ok"))->click();
    EXPECT_FALSE(QFileInfo::exists(practice::equorixIniPath(app.path())));
    EXPECT_TRUE(QDir(app.path()).entryList(QDir::Files).isEmpty());
}

TEST(CnilNotice, ShownAtStartOnlyWhenAskedForAndInFrench)
{
    const struct
    {
        bool infoCnil;
        int language;
        bool shown;
    } kCases[] = {{true, 12, true}, {false, 12, false}, {true, 9, false}, {true, 16, false}};
    // Both conditions are needed: the flag set and language 12. The flag with language 9 or 16
    // shows nothing, and neither does language 12 without the flag.
    for (const auto &c : kCases) {
        practice::PracticeSettings settings;
        settings.infoCnil = c.infoCnil;
        settings.language = c.language;
        EXPECT_EQ(TtfCnil::shownAtStart(settings), c.shown) << c.language;
    }
    // Offscreen nobody can answer: the start goes on as after "&Ok" with the box unticked.
    vt::test::TempAppFolder app;
    app.write(QStringLiteral("Equorix.INI"), "[Main]\nInfoCnil=1\n");
    practice::PracticeSettings settings = practice::readPracticeSettings(app.path());
    practice::messages::reset();
    EXPECT_EQ(TtfCnil::showAtStart(settings, app.path()), int(QDialog::Accepted));
    EXPECT_EQ(practice::messages::shown(), QStringList{QStringLiteral("Cnil information")});
    EXPECT_TRUE(practice::readPracticeSettings(app.path()).infoCnil);
    // Only the structure changes; the file still asks for the notice. The -1 means not shown and
    // differs from both dialog results, Rejected (0) and Accepted (1).
    settings.language = 9;
    EXPECT_EQ(TtfCnil::showAtStart(settings, app.path()), -1);
    practice::messages::reset();
}

TEST(CnilNotice, TextStartsWithTheNoticeAndIsReadOnly)
{
    vt::test::TempAppFolder app;
    TtfCnil notice(app.path());
    auto *text = notice.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->toPlainText().startsWith(
        QStringLiteral("Vous allez créer une base de données informatisée de vos patients "
                       "contenant des informations médicales confidentielles.")));
    for (const char *cited : {"article 26", "article 34", "article 40", "78-17"})
        EXPECT_TRUE(text->toPlainText().contains(QLatin1String(cited))) << cited;
    screenshot(notice, "cnil_notice");
}

} // namespace
