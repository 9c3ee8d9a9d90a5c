// Sections-and-keys settings files: lookup rules, typed reads, writes that keep the file,
// atomic saves, case of the file name, malformed files.
#include "IniFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

using vt::platform::IniFile;

namespace {

IniFile fromText(const QByteArray &text)
{
    IniFile ini;
    ini.setContent(text);
    return ini;
}

TEST(IniFile, LooksUpSectionsAndKeysWithoutRegardToCase)
{
    const IniFile ini = fromText("[PlatePosturo]\nPortComm = 3 \nLecture Coeff=1\n");
    EXPECT_EQ(ini.value("plateposturo", "PORTCOMM"), "3");
    EXPECT_EQ(ini.intValue("PLATEPOSTURO", "portcomm", 0), 3);
    EXPECT_TRUE(ini.boolValue("PlatePosturo", "lecture coeff", false));
    EXPECT_TRUE(ini.containsSection("platePOSTURO"));
    EXPECT_FALSE(ini.contains("PlatePosturo", "TypePlate"));
    EXPECT_EQ(ini.intValue("PlatePosturo", "TypePlate", 2), 2);
    EXPECT_EQ(ini.value("Missing", "Key", "dflt"), "dflt");
}

TEST(IniFile, TypedReadsFallBackToTheDefaultWhenTheTextIsNoNumber)
{
    struct Case
    {
        const char *text;
        int intResult;   // with default -7
        bool boolResult; // with default true
    };
    const Case cases[] = {
        {"42", 42, true},          {"-12", -12, true},       {"+5", 5, true},
        {"0", 0, false},           {"30 ; noise", 30, true}, {"12abc", 12, true},
        {"abc", -7, true},         {"", -7, true},           {"-", -7, true},
        {"2147483647", 2147483647, true},  {"-2147483648", -2147483647 - 1, true},
        {"2147483648", -7, true},  {"99999999999999999999", -7, true},
        {"0x10", 0, false},        {"True", -7, true},
    };
    for (const Case &c : cases) {
        const IniFile ini = fromText(QByteArray("[S]\nK=") + c.text + "\n");
        EXPECT_EQ(ini.intValue("S", "K", -7), c.intResult) << c.text;
        EXPECT_EQ(ini.boolValue("S", "K", true), c.boolResult) << c.text;
    }

    const IniFile reals = fromText("[D]\na=2.6\nb=2,6\nc=51.2s\nd=\ne=nan\n");
    EXPECT_DOUBLE_EQ(reals.realValue("D", "a", 1.0), 2.6);
    EXPECT_DOUBLE_EQ(reals.realValue("D", "b", 1.0), 2.6);
    EXPECT_DOUBLE_EQ(reals.realValue("D", "c", 1.0), 1.0);
    EXPECT_DOUBLE_EQ(reals.realValue("D", "d", 1.0), 1.0);
    EXPECT_DOUBLE_EQ(reals.realValue("D", "e", 1.0), 1.0);
}

TEST(IniFile, FirstKeyWinsAndOddLinesAreIgnored)
{
    const IniFile ini(vt::test::testData("ini/odd.ini"));
    ASSERT_TRUE(ini.exists());
    // Duplicate key in one section, and again in a second section of the same name.
    EXPECT_EQ(ini.intValue("CONFIG", "UnitPressure", 0), 2);
    EXPECT_EQ(ini.intValue("Config", "MesureSystem", 0), 1);
    // A key before any section is not in any named section.
    EXPECT_FALSE(ini.contains("CONFIG", "Orphan"));
    EXPECT_EQ(ini.intValue("", "Orphan", 0), 1);
    // A header without "]" still opens its section; quotes around a value are dropped.
    EXPECT_EQ(ini.value("DYNAMIC", "Duration"), "2,6");
    EXPECT_EQ(ini.sections(), QStringList({"CONFIG", "", "DYNAMIC"}));
    EXPECT_EQ(ini.keys("config"), QStringList({"UnitPressure", "MesureSystem"}));
}

TEST(IniFile, WritingKeepsCommentsUnknownKeysOrderAndLineEnds)
{
    IniFile ini(vt::test::testData("ini/crlf.ini"));
    const QByteArray before = ini.content();
    EXPECT_EQ(before, vt::test::readFile(vt::test::testData("ini/crlf.ini")));

    EXPECT_TRUE(ini.setIntValue("plate", "filter", 50));      // existing key, other case
    EXPECT_TRUE(ini.setBoolValue("CPU", "HyperTh", true));    // new key, existing section
    EXPECT_TRUE(ini.setValue("Ports", "COM1", "/dev/pts/4")); // new section
    EXPECT_TRUE(ini.setValue("PLATE", "NAME", " spaced "));   // kept exactly when read back

    EXPECT_EQ(ini.content(),
              QByteArray("; Veltra settings\r\n[cpu]\r\noverlap=1\r\nread_timeout=5\r\n"
                         "HyperTh=1\r\n\r\n[PLATE]\r\nInterface=USB\r\nNAME=\" spaced \"\r\n"
                         "Filter=50\r\n\r\n[Ports]\r\nCOM1=/dev/pts/4\r\n"));
    EXPECT_EQ(ini.value("Plate", "Name"), " spaced ");
}

TEST(IniFile, NewKeyGoesAfterTheLastKeyOfItsSectionAndKeepsTheSpacingOfOldOnes)
{
    IniFile ini = fromText("[A]\nx = 1\nx=9\n; about B\n\n[B]\ny=2\n[A]\nz=3");
    ini.setValue("a", "w", "4");
    ini.setValue("A", "X", "5"); // the first of two keys is the one read, and rewritten
    ini.setValue("A", "z", "6"); // found in the second section of that name
    EXPECT_EQ(ini.content(), "[A]\nx = 5\nx=9\nw=4\n; about B\n\n[B]\ny=2\n[A]\nz=6");
    EXPECT_EQ(ini.intValue("A", "x", 0), 5);
}

TEST(IniFile, RefusesNamesAndValuesThatWouldAddLines)
{
    IniFile ini = fromText("[S]\nk=1\n");
    EXPECT_FALSE(ini.setValue("S", "a=b", "1"));
    EXPECT_FALSE(ini.setValue("S", "", "1"));
    EXPECT_FALSE(ini.setValue("S", ";k", "1"));
    EXPECT_FALSE(ini.setValue("S]\n[T", "k", "1"));
    EXPECT_FALSE(ini.setValue("", "k", "1"));
    EXPECT_TRUE(ini.setValue("S", "k", "a\r\n[Injected]\r\nx=1"));
    EXPECT_FALSE(ini.containsSection("Injected"));
    EXPECT_EQ(ini.value("S", "k"), "a  [Injected]  x=1");
    EXPECT_EQ(ini.content().count('\n'), 2);
}

TEST(IniFile, FindsAndRewritesAFileWhoseNameIsInLowerCase)
{
    vt::test::TempAppFolder folder;
    folder.write("veltra.ini", "[Main]\nLastUser=7\n");
    IniFile ini(folder.path(), "VELTRA.INI");
    ASSERT_TRUE(ini.exists());
    EXPECT_EQ(ini.intValue("MAIN", "LastUser", 99), 7);
    ini.setIntValue("Main", "LastUser", 8);
    ASSERT_TRUE(ini.save());
    // Saved over the same file, no second spelling and no temporary file left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"veltra.ini"}));
    EXPECT_EQ(vt::test::readFile(folder.file("veltra.ini")), "[Main]\nLastUser=8\n");

    const IniFile byPath(folder.file("Veltra.Ini"));
    EXPECT_EQ(byPath.intValue("Main", "LastUser", 99), 8);
}

TEST(IniFile, MissingFileGivesDefaultsAndIsCreatedBySave)
{
    vt::test::TempAppFolder folder;
    IniFile ini(folder.path(), "Pedora.INI");
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.value("Options", "cbCenterDyn_Checked", "False"), "False");
    ini.setValue("Options", "cbCenterDyn_Checked", "True");
    ASSERT_TRUE(ini.save());
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(vt::test::readFile(folder.file("Pedora.INI")),
              "[Options]\ncbCenterDyn_Checked=True\n");

    EXPECT_FALSE(IniFile().save());
}

TEST(IniFile, NeverOverwritesAFileItCouldNotRead)
{
    vt::test::TempAppFolder folder;
    QDir(folder.path()).mkdir("VELTRA.INI");
    IniFile ini(folder.path(), "VELTRA.INI");
    EXPECT_TRUE(ini.exists());
    ini.setIntValue("Main", "LastUser", 1);
    EXPECT_FALSE(ini.save());
    EXPECT_TRUE(QFileInfo(folder.file("VELTRA.INI")).isDir());
}

TEST(IniFile, MalformedFilesLoadWithDefaultsAndStayIntact)
{
    vt::test::TempAppFolder folder;
    QByteArray longLine(10 * 1024 * 1024, 'x');
    longLine.prepend("[PLATE]\nFilter=");
    QByteArray text = vt::test::readFile(vt::test::testData("ini/garbage.bin"));
    text.append('\0');
    text.append("\n[PLATE]\nhvlFilter=\xff\xfe\n");
    text.append(longLine);
    text.append("\n\xc3\xa9t\xe9=1\n");
    const QString path = folder.write("VELTRA.INI", text);

    IniFile ini(path);
    EXPECT_EQ(ini.intValue("PLATE", "hvlFilter", 7), 7);
    EXPECT_EQ(ini.intValue("PLATE", "Filter", 30), 30);
    // A line that is not UTF-8 is read as Latin-1.
    EXPECT_EQ(ini.intValue("PLATE", QString::fromUtf8("Ã©té"), 0), 1);
    EXPECT_EQ(ini.content(), text);

    ini.setIntValue("PLATE", QString::fromUtf8("Ã©té"), 2);
    ini.setIntValue("PLATE", "UsbFilter", 5);
    ASSERT_TRUE(ini.save());
    const IniFile again(path);
    EXPECT_EQ(again.intValue("PLATE", QString::fromUtf8("Ã©té"), 0), 2);
    EXPECT_EQ(again.intValue("PLATE", "UsbFilter", 0), 5);
    EXPECT_EQ(again.value("PLATE", "Filter").size(), 10 * 1024 * 1024);
}

TEST(IniFile, ARewrittenKeyOfALineReadAsLatin1KeepsItsName)
{
    // A line that is not UTF-8 as a whole is read as Latin-1, even when its key alone
    // would be valid UTF-8: a rewritten value must leave the key readable by that name.
    struct Case { const char *line; const char *keyUtf8; };
    const Case cases[] = {
        {"cl\xc3\xa9=\xe9t\xe9\n", "clÃ©"},       // UTF-8-looking key, Latin-1 value
        {"\xc3\xa9t\xe9=1\n", "Ã©té"},             // key not UTF-8 itself
        {"Nom=M\xe9" "decin\r\n", "Nom"},           // plain key, Latin-1 value
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyUtf8);
        IniFile ini;
        ini.setContent(QByteArray("[Options]\n") + c.line);
        const QString key = QString::fromUtf8(c.keyUtf8);
        ASSERT_EQ(ini.keys("Options"), QStringList{key});
        ASSERT_TRUE(ini.setIntValue("Options", key, 7));
        IniFile again;
        again.setContent(ini.content());
        EXPECT_EQ(again.keys("Options"), QStringList{key});
        EXPECT_EQ(again.intValue("Options", key, 0), 7);
    }
}

} // namespace
