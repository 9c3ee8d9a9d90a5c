// The game layer of Ludora: the catalogue and its registry, the level text format (read
// and written by position, refused with a reason when malformed, too short or out of
// range), the level list of a game in ParamJeu and the game records of Jeu, over a
// practice database made as the database tool makes it.
#include "GameAssets.h"
#include "GameCatalogue.h"
#include "GameContext.h"
#include "GameRecords.h"
#include "LevelList.h"
#include "LevelText.h"

#include "PracticeFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QtEndian>

#include <gtest/gtest.h>

#include <climits>

using namespace training::games;

namespace {

// A small layout with one field of each kind.
LevelLayout sampleLayout()
{
    // The order counts: the tests below ask for values by position and name the field at fault by
    // the same number, so a field added or moved here shifts their expectations. Both bounds of
    // the whole number are included, as 0 and 3 are accepted while -1 and 4 are refused.
    return {
        LevelField::text(4, QStringLiteral("0123456789")),
        LevelField::whole(0, 3),
        LevelField::check(),
        LevelField::choiceText({QStringLiteral("5"), QStringLiteral("10")}),
        LevelField::choiceIndex({QStringLiteral("Cercle"), QStringLiteral("Quart")}),
        LevelField::colour(),
    };
}

// The rows are a sample of the catalogue, while the menu lists further down are compared whole and
// in order, so a game added to a menu or moved within it has to be changed here too.
TEST(GameCatalogue, NamesKindsMenusAndScores)
{
    const struct
    {
        int type;
        const char *name;
        GameKind kind;
        Menu3D menu;
    } kCases[] = {
        {0, "Ping Pong", GameKind::Local, Menu3D::None},
        {1, "Poursuite de Balles", GameKind::Local, Menu3D::None},
        {2, "Apparition de Balles", GameKind::Local, Menu3D::None},
        {3, "Surface de poussée", GameKind::Local, Menu3D::None},
        {6, "Initiation à la marche", GameKind::Local, Menu3D::None},
        {7, "Bulle (Haut)", GameKind::External3D, Menu3D::Stabilisation},
        {12, "Poursuite", GameKind::External3D, Menu3D::Transfer},
        {14, "Tour du monde", GameKind::External3D, Menu3D::Mixed},
        {26, "Slalom urbain", GameKind::External3D, Menu3D::Transfer},
        {31, "Ski", GameKind::External3D, Menu3D::Transfer},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.type);
        const GameInfo *game = gameInfo(c.type);
        // Stops the test on a missing game, because the lines below read through the pointer.
        ASSERT_NE(game, nullptr);
        // The names hold accented letters and the source is UTF-8, so a Latin-1 conversion would
        // give the wrong text for "Surface de poussée".
        EXPECT_EQ(gameName(c.type), QString::fromUtf8(c.name));
        EXPECT_EQ(game->kind, c.kind);
        EXPECT_EQ(game->menu, c.menu);
    }
    // Numbers below, between and above the known types: 19, 26 and 31 exist, but their neighbours
    // 20, 25, 27 and 32 do not. A lookup therefore has to tell a gap from an entry, and not just
    // check a range.
    for (int unknown : {-1, 20, 25, 27, 32})
        EXPECT_EQ(gameInfo(unknown), nullptr) << unknown;
    EXPECT_EQ(menuTypes(Menu3D::Stabilisation), (std::vector<int>{7, 8, 9, 10, 11}));
    EXPECT_EQ(menuTypes(Menu3D::Transfer), (std::vector<int>{12, 13, 16, 17, 18, 19, 26, 31}));
    EXPECT_EQ(menuTypes(Menu3D::Mixed), (std::vector<int>{14, 15}));
    // Type 17 is written with a hyphen in the menu and without one as a game name, so the two
    // functions cannot share one string for it.
    EXPECT_EQ(menuItemText(17), QStringLiteral("Jeu sonore haut-parleur"));
    EXPECT_EQ(gameName(17), QStringLiteral("Jeu sonore haut parleur"));
    EXPECT_TRUE(scoreIsSeconds(1));
    EXPECT_TRUE(scoreIsSeconds(2));
    EXPECT_FALSE(scoreIsSeconds(0));
    EXPECT_FALSE(scoreIsSeconds(12));
}

TEST(GameCatalogue, OnlyLocalGamesRegisterFactories)
{
    // The registry is shared by the whole process. It is emptied first so that an earlier
    // registration cannot decide the result, and again at the end because the factory below refers
    // to a local variable of this test.
    clearGameRegistry();
    int made = 0;
    GameFactories factories;
    // Builds no window: it counts its calls, so that the test can tell that the registry hands
    // back the very factory it was given.
    factories.window = [&](const GameContext &, QWidget *) -> TfmGame * {
        ++made;
        return nullptr;
    };
    EXPECT_TRUE(registerGame(kTypeClock, factories));
    // Type 12 is in the catalogue but is an External3D game, so being a known type is not enough
    // to register.
    EXPECT_FALSE(registerGame(12, factories));
    EXPECT_FALSE(registerGame(kTypeScenarioPause, factories));
    // A type that nobody registered answers null, so callers have to test the pointer before they
    // use a factory.
    EXPECT_EQ(gameFactories(kTypeTarget), nullptr);
    ASSERT_NE(gameFactories(kTypeClock), nullptr);
    gameFactories(kTypeClock)->window(GameContext(), nullptr);
    EXPECT_EQ(made, 1);
    clearGameRegistry();
    EXPECT_EQ(gameFactories(kTypeClock), nullptr);
}

TEST(LevelText, AcceptedTextsReadBackByPosition)
{
    // Each value differs in kind, so reading one at the wrong position shows at once. The fourth,
    // "10", is the text of a choice, whereas the fifth, "1", is the index of one.
    const LevelParse parsed = parseLevel(QStringLiteral("0102;3;-1;10;1;16711935"), sampleLayout());
    // The values are there only when the text was accepted, so this has to hold before they are
    // dereferenced; the reason is printed when it does not.
    ASSERT_TRUE(parsed.values) << parsed.reason.toStdString();
    const LevelValues &v = *parsed.values;
    EXPECT_EQ(v.text(0), QStringLiteral("0102"));
    EXPECT_EQ(v.whole(1), 3);
    EXPECT_TRUE(v.checked(2));
    EXPECT_EQ(v.text(3), QStringLiteral("10"));
    // The same field answers in two ways: text() gives "10" as stored, and whole() gives its place
    // in the list {"5", "10"}, which is 1.
    EXPECT_EQ(v.whole(3), 1); // the choice's index
    EXPECT_EQ(v.whole(4), 1);
    // 16711935 is 255 * 65536 + 0 * 256 + 255, that is blue 255, green 0 and red 255, while QColor
    // takes red first.
    EXPECT_EQ(v.colour(5), QColor(255, 0, 255));

    // A check box reads as ticked for any whole number but 0.
    EXPECT_TRUE(parseLevel(QStringLiteral("0000;0;1;5;0;0"), sampleLayout()).values->checked(2));
    EXPECT_FALSE(parseLevel(QStringLiteral("0000;0;0;5;0;0"), sampleLayout()).values->checked(2));
}

TEST(LevelText, MalformedShortOrOutOfRangeTextsAreRefusedWithAReason)
{
    // Each text with the right number of values has a single fault, which leaves no doubt about
    // the field to be reported. When the number of values is wrong no field can be blamed, hence
    // -1.
    const struct
    {
        const char *param;
        int field; // the value at fault, -1 for the count
    } kCases[] = {
        {"", -1},
        {"0102;3;-1;10;1", -1},              // too short
        {"0102;3;-1;10;1;255;7", -1},        // one value too many
        {"0102;3;-1;10;1;255;", -1},         // a final separator
        {"010;3;-1;10;1;255", 0},            // text too short
        {"01a2;3;-1;10;1;255", 0},           // a character outside the set
        {"0102;4;-1;10;1;255", 1},           // above the range
        {"0102;-1;-1;10;1;255", 1},          // below it
        {"0102; 3;-1;10;1;255", 1},          // a blank
        {"0102;+3;-1;10;1;255", 1},          // a sign that is not written
        {"0102;2.5;-1;10;1;255", 1},         // not whole
        {"0102;99999999999;-1;10;1;255", 1}, // beyond an int
        {"0102;3;oui;10;1;255", 2},          // check box
        {"0102;3;-1;7;1;255", 3},            // not in the list
        {"0102;3;-1;10;2;255", 4},           // index past the list
        {"0102;3;-1;10;-1;255", 4},          // negative index
        {"0102;3;-1;10;1;16777216", 5},      // more than 24 bits
        {"0102;3;-1;10;1;-255", 5},          // negative colour
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.param);
        const LevelParse parsed = parseLevel(QString::fromUtf8(c.param), sampleLayout());
        // A refusal has three parts that callers can count on: no values at all, not even those
        // before the fault, a reason to show, and the position of the faulty value.
        EXPECT_FALSE(parsed.values);
        EXPECT_FALSE(parsed.reason.isEmpty());
        EXPECT_EQ(parsed.field, c.field);
    }
}

TEST(LevelText, WrittenTextsAreCheckedAndJoined)
{
    // The texts are given in layout order and already in stored form: the fourth is the text of a
    // choice, the fifth an index, and checkText(true) supplies the "-1" seen in the joined result.
    const QStringList good{QStringLiteral("0102"), QStringLiteral("0"), checkText(true),
                           QStringLiteral("5"),    QStringLiteral("0"), QStringLiteral("128")};
    const std::optional<QString> text = writeLevel(good, sampleLayout());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QStringLiteral("0102;0;-1;5;0;128"));
    // Reading the written text back must return the same strings, so writing and reading agree on
    // the separator and on the form of each value.
    EXPECT_EQ(parseLevel(*text, sampleLayout()).values->texts(), good);

    QString reason;
    // Starts at a number that is neither a position nor the -1 used for a wrong count, so the
    // checks below prove that writeLevel set it.
    int field = -2;
    QStringList separator = good;
    // Four characters long, so the length check alone would let it through. Once joined, its
    // semicolon would split the text into seven values, and the level could not be read back.
    separator[0] = QStringLiteral("01;2");
    EXPECT_FALSE(writeLevel(separator, sampleLayout(), &reason, &field));
    EXPECT_EQ(field, 0);
    EXPECT_FALSE(reason.isEmpty());
    // Five values for six fields: the count is refused as a whole, so the field becomes -1 again
    // and does not keep the 0 of the previous call.
    EXPECT_FALSE(writeLevel(good.mid(1), sampleLayout(), &reason, &field));
    EXPECT_EQ(field, -1);
}

TEST(LevelText, ColoursAreBlueGreenRedFromTheMostSignificantByte)
{
    // The lowest byte is red: 255 is pure red, 32768 is 128 * 256 and so green 128, and 16711680
    // is 255 * 65536 and so blue. Black has no picture of its own and shares the blue ball, which
    // means that a picture name cannot be turned back into a value.
    const struct
    {
        int value;
        QColor colour;
        const char *ball;
    } kCases[] = {
        {255, QColor(255, 0, 0), "Balle_Rouge.bmp"},
        {32768, QColor(0, 128, 0), "Balle_Vert.bmp"},
        {65535, QColor(255, 255, 0), "Balle_Jaune.bmp"},
        {16711935, QColor(255, 0, 255), "Balle_Rose.bmp"},
        {16711680, QColor(0, 0, 255), "Balle_Bleu.bmp"},
        {128, QColor(128, 0, 0), "Balle_Marron.bmp"},
        {0, QColor(0, 0, 0), "Balle_Bleu.bmp"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(colourFromValue(c.value), c.colour);
        // The conversion is checked both ways, since a colour that changed when read and written
        // again would alter a level saved without any edit.
        EXPECT_EQ(valueFromColour(c.colour), c.value);
        EXPECT_EQ(ballPictureName(c.value), QLatin1String(c.ball));
    }
}

// The pictures and sounds the build made beside the program.
QString builtAsset(const QString &name)
{
    // VT_BIN_DIR is a string literal set by the build, joined to the slash at compile time; it
    // would not work here as a variable.
    return QStringLiteral(VT_BIN_DIR "/") + QLatin1String(kConfigFolder) + QLatin1Char('/') + name;
}

TEST(GameAssets, TheBuildDrawsTheBallsAndTheCharacter)
{
    const std::vector<int> colours{kColourMaroon, kColourRed,     kColourGreen,
                                   kColourYellow, kColourFuchsia, kColourBlue};
    // Finds the ball colour closest to a pixel by adding the differences of the three channels, so
    // a shaded centre still counts as its colour. A pixel of (250, 10, 10) is 25 away from (255,
    // 0, 0) and 142 from (128, 0, 0), so it is taken as red. On a tie the earlier colour in the
    // list wins.
    const auto nearestColour = [&](QRgb pixel) {
        int best = 0;
        int bestDistance = INT_MAX;
        for (int value : colours) {
            const QColor c = colourFromValue(value);
            const int d = std::abs(c.red() - qRed(pixel)) + std::abs(c.green() - qGreen(pixel)) +
                          std::abs(c.blue() - qBlue(pixel));
            if (d < bestDistance) {
                bestDistance = d;
                best = value;
            }
        }
        return best;
    };
    for (int colour : colours) {
        SCOPED_TRACE(ballPictureName(colour).toStdString());
        QImage ball(builtAsset(ballPictureName(colour)));
        // A picture that is missing or cannot be decoded gives a null image, which has no pixels
        // to read below.
        ASSERT_FALSE(ball.isNull());
        EXPECT_EQ(ball.width(), ball.height());
        EXPECT_EQ(nearestColour(ball.pixel(ball.width() / 2, ball.height() / 2)), colour);
        // Shown on the playfield, the corners are transparent and the ball is not.
        const QImage shown = loadGamePicture(builtAsset(ballPictureName(colour))).toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 255);
    }
    const QImage character(builtAsset(QLatin1String(kDefaultCharacter)));
    ASSERT_FALSE(character.isNull());
    // A picture filled with one colour would load without error, so the centre has to differ from
    // the corner to show that something was drawn.
    EXPECT_NE(character.pixel(character.width() / 2, character.height() / 2),
              character.pixel(0, 0));
    // A missing file gives a null pixmap, which the caller can test for.
    EXPECT_TRUE(loadGamePicture(builtAsset(QStringLiteral("absent.bmp"))).isNull());

    // A screenshot of the pictures as a game shows them, on a dark playfield.
    QImage sheet(7 * 160, 160, QImage::Format_RGB32);
    // A new QImage of a given size holds undefined pixels, so it is filled before anything is
    // painted on it.
    sheet.fill(QColor(20, 30, 60));
    {
        // The painter lives in its own block so that it has finished with the image before the
        // sheet is saved.
        QPainter painter(&sheet);
        int x = 5;
        for (int colour : colours) {
            painter.drawPixmap(x, 5, loadGamePicture(builtAsset(ballPictureName(colour))));
            x += 160;
        }
        // After six balls x is 5 + 6 * 160 = 965, so the character is drawn at 980, inside the
        // seventh and last cell, which starts at 960.
        painter.drawPixmap(x + 15, 20,
                           loadGamePicture(builtAsset(QLatin1String(kDefaultCharacter))));
    }
    const QString shots = QStringLiteral(VT_BIN_DIR "/../screenshots");
    // Saving an image does not create missing folders.
    QDir().mkpath(shots);
    EXPECT_TRUE(sheet.save(shots + QStringLiteral("/ludora-game-pictures.png")));
}

// The length of the samples of a WAV file written by the sound generator (its data
// chunk follows the 36 bytes of the RIFF and format headers); -1 when not a WAV file.
qint64 waveDataBytes(const QString &path)
{
    QFile file(path);
    // A file that does not exist ends here too, which lets the generator test below use the same
    // function to see that nothing was written.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    // The size comes first: 44 bytes cover the chunk name at 36 and the four length bytes at 40,
    // so the reads below stay inside the data.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE" ||
        bytes.mid(36, 4) != "data")
        return -1;
    // WAV lengths are unsigned and little-endian whatever the machine. The wider return type keeps
    // a large length from turning negative and being mistaken for -1.
    return qFromLittleEndian<quint32>(bytes.constData() + 40);
}

TEST(GameAssets, TheBuildSynthesisesTheSoundsFromTheirTones)
{
    // Should a file be missing or malformed its length is -1. The first check then catches the
    // sound of a ball got, and the second the other one, which must also be the longer of the two.
    const qint64 got = waveDataBytes(builtAsset(QLatin1String(kSoundBallGot)));
    const qint64 missed = waveDataBytes(builtAsset(QLatin1String(kSoundBallMissed)));
    EXPECT_GT(got, 0);
    EXPECT_GT(missed, got);

    // The generator refuses a malformed sound and writes nothing, with a non-zero exit.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A good sound is a plain file name, an equals sign and one or more tones of three whole
    // numbers separated by commas. The others each break one part: no tone, no name, a number
    // missing, a stray letter, a number out of range, or a folder in the name.
    const struct
    {
        const char *sound;
        bool good;
    } kCases[] = {
        {"a.wav=440:100:0", true},
        {"a.wav=440:100:0,660:50:10", true},
        {"a.wav=", false},
        {"=440:100:0", false},
        {"a.wav=440:100", false},
        {"a.wav=440:100:0x", false},
        {"a.wav=5:100:0", false},
        {"a.wav=440:0:0", false},
        {"a.wav=440:99999:0", false},
        {"../a.wav=440:100:0", false},
        {"a.wav=440:100:-1", false},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.sound);
        // The cases share one file name, so the output of a good case has to go before the next
        // one runs, or a refusal would seem to have written a file. Removing a file that is not
        // there does no harm.
        QFile::remove(folder.filePath(QStringLiteral("a.wav")));
        QProcess tool;
        tool.start(QStringLiteral(VT_BIN_DIR "/vt_make_alarm_sounds"),
                   {folder.path(), QLatin1String(c.sound)});
        // Also fails when the program could not be started, in which case its exit code would mean
        // nothing.
        ASSERT_TRUE(tool.waitForFinished());
        EXPECT_EQ(tool.exitCode() == 0, c.good);
        EXPECT_EQ(waveDataBytes(folder.filePath(QStringLiteral("a.wav"))) > 0, c.good);
    }
}

class GameTables : public practice::test::PracticeFixture
{
protected:
    // Returns a handle to the connection the fixture opened, not a second connection, so the calls
    // of a test see each other's rows.
    QSqlDatabase db() { return m_data->database(); }

    LevelRecord level(int type, const QString &name, const QString &param)
    {
        // The key keeps its initial value, which is how saveLevel knows a new level from one to be
        // modified.
        LevelRecord l;
        l.type = type;
        l.name = name;
        l.param = param;
        return l;
    }
};

TEST_F(GameTables, LevelNamesAreUniquePerGame)
{
    LevelRecord first =
        level(kTypeClock, QStringLiteral("Facile"), QStringLiteral("0000;0;0;5;0;0"));
    // saveLevel takes a pointer because it writes the new key into the record; a second save of
    // the same record then updates its row.
    ASSERT_EQ(saveLevel(db(), &first), LevelSave::Saved);
    EXPECT_GT(first.key, 0);

    LevelRecord same = level(kTypeClock, QStringLiteral("Facile"), QStringLiteral("x"));
    EXPECT_EQ(saveLevel(db(), &same), LevelSave::NameUsed);
    EXPECT_EQ(same.key, 0);
    // The same name is free in another game. The text "x" fits no layout, yet it is stored: saving
    // judges the name, and the level text is only judged when the list is read.
    LevelRecord otherGame = level(kTypeTarget, QStringLiteral("Facile"), QStringLiteral("x"));
    EXPECT_EQ(saveLevel(db(), &otherGame), LevelSave::Saved);

    // A level keeps its own name when modified; taking another level's name is refused.
    LevelRecord second = level(kTypeClock, QStringLiteral("Difficile"), QStringLiteral("y"));
    ASSERT_EQ(saveLevel(db(), &second), LevelSave::Saved);
    // Replaces the "y" stored first by a text that fits the layout, so the list below finds this
    // level valid only if the update reached the table.
    second.param = QStringLiteral("0102;3;-1;10;1;255");
    EXPECT_EQ(saveLevel(db(), &second), LevelSave::Saved);
    // The refusal leaves the row alone: the record in memory now says "Facile", but the table
    // still holds "Difficile", as the list below shows.
    second.name = QStringLiteral("Facile");
    EXPECT_EQ(saveLevel(db(), &second), LevelSave::NameUsed);
    // One character over the limit is refused outright, not cut, since a shortened name could
    // collide with another.
    LevelRecord tooLong =
        level(kTypeClock, QString(kLevelNameMaxLength + 1, QLatin1Char('n')), QStringLiteral("x"));
    EXPECT_EQ(saveLevel(db(), &tooLong), LevelSave::Invalid);
    LevelRecord blank = level(kTypeClock, QStringLiteral("  "), QStringLiteral("x"));
    EXPECT_EQ(saveLevel(db(), &blank), LevelSave::Invalid);

    // The list of the game, in table order, with the malformed row kept and marked.
    std::vector<LevelRecord> levels;
    ASSERT_TRUE(readLevels(db(), kTypeClock, sampleLayout(), &levels));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].name, QStringLiteral("Facile"));
    EXPECT_TRUE(levels[0].valid());
    EXPECT_EQ(levels[1].name, QStringLiteral("Difficile"));
    EXPECT_TRUE(levels[1].valid());
    // The result is a position in the vector, not a key, and -1 when no level has the name.
    EXPECT_EQ(levelIndex(levels, QStringLiteral("Difficile")), 1);
    EXPECT_EQ(levelIndex(levels, QStringLiteral("Moyen")), -1);
    // The same vector is used again: it must end with one level and not three, so readLevels
    // replaces what it held.
    ASSERT_TRUE(readLevels(db(), kTypeTarget, sampleLayout(), &levels));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_FALSE(levels[0].valid());
    EXPECT_FALSE(levels[0].reason.isEmpty());

    EXPECT_TRUE(deleteLevel(db(), first.key));
    // The second deletion finds no row and says so, so true means that a level was really removed.
    EXPECT_FALSE(deleteLevel(db(), first.key));
    ASSERT_TRUE(readLevels(db(), kTypeClock, sampleLayout(), &levels));
    EXPECT_EQ(levels.size(), 1u);
}

TEST_F(GameTables, AGameRecordIsStoredWithItsFieldsAndListedInOrder)
{
    const int patient = addPatient(QStringLiteral("Martin"));
    const int other = addPatient(QStringLiteral("Durand"));
    // Day 9 and month 3 differ, so swapping them would show, and the minutes and seconds need a
    // leading zero.
    const QDateTime end(QDate(2026, 3, 9), QTime(14, 5, 7));
    GameRecord record = finishedGame(patient, 2, kTypeClock, QStringLiteral("Facile"),
                                     QStringLiteral("42"), end, QStringLiteral("dd/MM/yyyy"));
    QString error;
    ASSERT_TRUE(appendGameRecord(db(), &record, &error)) << error.toStdString();
    ASSERT_GT(record.key, 0);

    // The row is read with plain SQL, so a mistake shared by the record's writing and reading code
    // cannot hide.
    QSqlQuery row = exec("SELECT DATE_JEU, \"TIME\", FK_PAT, TYPE, NIVEAU, SCORE, FK_USE, "
                         "ID_Pla, NOTE FROM Jeu WHERE PK_JEU=?",
                         {record.key});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("09/03/2026"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("14:05:07"));
    EXPECT_EQ(row.value(2).toInt(), patient);
    EXPECT_EQ(row.value(3).toInt(), kTypeClock);
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("Facile"));
    EXPECT_EQ(row.value(5).toString(), QStringLiteral("42"));
    EXPECT_EQ(row.value(6).toInt(), 2);
    EXPECT_EQ(row.value(7).toInt(), 0);
    EXPECT_TRUE(row.value(8).isNull());

    // The tuples must have one common type for the loop to accept the list; the scores qualify
    // because literals of different lengths all decay to const char *.
    for (const auto &[pat, type, score] :
         {std::tuple{patient, kTypeTarget, "7"}, std::tuple{other, kTypeClock, "9"},
          std::tuple{patient, kTypeClock, "30"}}) {
        GameRecord more =
            finishedGame(pat, 1, type, QStringLiteral("Facile"), QString::fromLatin1(score), end,
                         QStringLiteral("dd/MM/yyyy"));
        ASSERT_TRUE(appendGameRecord(db(), &more));
    }
    // Both clock games carry the same date and time, so the order can only come from the keys: 42
    // was stored before 30.
    const std::vector<GameRecord> clock = gameRecords(db(), patient, kTypeClock);
    ASSERT_EQ(clock.size(), 2u);
    EXPECT_EQ(clock[0].score, QStringLiteral("42"));
    EXPECT_EQ(clock[1].score, QStringLiteral("30"));
    EXPECT_LT(clock[0].key, clock[1].key);
    // Without a type the games of the patient come back whatever their type: 42, 7 and 30.
    EXPECT_EQ(gameRecords(db(), patient).size(), 3u);
    EXPECT_EQ(gameRecords(db(), other).size(), 1u);

    EXPECT_TRUE(deleteGameRecord(db(), record.key));
    EXPECT_FALSE(gameRecord(db(), record.key));
    EXPECT_FALSE(deleteGameRecord(db(), record.key));
    EXPECT_EQ(gameRecords(db(), patient, kTypeClock).size(), 1u);
}

TEST_F(GameTables, ARecordThatCannotBeWrittenIsNotReportedStored)
{
    // A trigger that drops every new row, as a damaged or foreign file might.
    exec("CREATE TRIGGER drop_games BEFORE INSERT ON Jeu BEGIN SELECT RAISE(IGNORE); END");
    GameRecord record = finishedGame(addPatient(QStringLiteral("Martin")), 1, kTypeTarget,
                                     QStringLiteral("Facile"), QStringLiteral("12"),
                                     QDateTime::currentDateTime(), QStringLiteral("dd/MM/yyyy"));
    QString error;
    EXPECT_FALSE(appendGameRecord(db(), &record, &error));
    // The key stays 0, so the record cannot be taken for a stored one or point at another game's
    // row.
    EXPECT_EQ(record.key, 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Jeu"), 0);
}

} // namespace
