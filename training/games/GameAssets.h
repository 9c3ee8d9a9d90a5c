// The pictures and sounds that the games share, in the configuration folder "Config" of
// the application folder (names matched without regard to case):
//   Balle_<Couleur>.bmp  the ball pictures, one per ball colour (ballPictureName)
//   Puyopuyo.bmp         the default character
//   BallGot.wav          a ball caught
//   Ballmissed.wav       the end of a game
// The build writes them into the Config folder beside the program, which serves an
// application folder that has no Config folder of its own.
#pragma once

#include <QPixmap>
#include <QString>

namespace training::games {

inline constexpr char kConfigFolder[] = "Config";
inline constexpr char kDefaultCharacter[] = "Puyopuyo.bmp";
inline constexpr char kSoundBallGot[] = "BallGot.wav";
inline constexpr char kSoundBallMissed[] = "Ballmissed.wav";

// The colour values that have a ball picture of their own (24-bit, blue most significant).
inline constexpr int kColourMaroon = 128;
inline constexpr int kColourRed = 255;
inline constexpr int kColourGreen = 32768;
inline constexpr int kColourYellow = 65535;
inline constexpr int kColourFuchsia = 16711935;
inline constexpr int kColourBlue = 16711680;

// The colour name of a ball picture: "Marron", "Rouge", "Vert", "Jaune", "Rose", and
// "Bleu" for any other value.
QString ballColourName(int colourValue);
// "Balle_" + ballColourName + ".bmp".
QString ballPictureName(int colourValue);

// The configuration folder: the application folder's own, else the one beside the program.
QString configFolder(const QString &appFolder);
// A file of the configuration folder (case-insensitive match; the plain path when absent).
QString configFile(const QString &appFolder, const QString &name);
// The ball picture of a colour in the configuration folder.
QString ballPicture(const QString &appFolder, int colourValue);
// The character picture of a level: its FICHIER when that file exists, else the default
// character of the configuration folder.
QString characterPicture(const QString &appFolder, const QString &levelFile);

// A game picture as the games show it: the colour of its bottom-left pixel made
// transparent (the pictures are drawn on that colour). Null when the file cannot be read.
QPixmap loadGamePicture(const QString &path);

} // namespace training::games
