// The pictures of the ball chase games: the balls, the character and the centre marker.
// Balls and the character come from the configuration folder's pictures when they exist
// (Balle_<Couleur>.bmp, the level's FICHIER or Puyopuyo.bmp); otherwise they are drawn
// here, so that a game always shows something that looks like a ball or a character.
#pragma once

#include <QPixmap>
#include <QString>

namespace training::balls {

// A ball of colourValue (24-bit, blue most significant), sizePx square.
QPixmap ballPixmap(const QString &appFolder, int colourValue, int sizePx);
// The character of a level (its FICHIER, empty for the default), sizePx square.
QPixmap characterPixmap(const QString &appFolder, const QString &levelFile, int sizePx);
// The centre marker: a ring with a cross, sizePx square.
QPixmap centreMarkerPixmap(int sizePx);

} // namespace training::balls
