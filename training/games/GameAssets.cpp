/*
 * Turns a level's stored colour or picture path into a file path, and a picture file into a pixmap
 * with a see-through background. The path functions build on one another: ballPicture and the
 * default character go through configFile, which asks configFolder, so the folder is chosen afresh
 * on each call. A returned path may name a file that is absent; loadGamePicture then gives a null
 * pixmap.
 */
#include "GameAssets.h"

#include "AppFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

namespace training::games {

QString ballColourName(int colourValue)
{
    // kColourBlue needs no case, since default covers it. Example: 65535 is 0x00FFFF, so blue 0,
    // green 255, red 255, which gives "Jaune".
    switch (colourValue) {
    case kColourMaroon:
        return QStringLiteral("Marron");
    case kColourRed:
        return QStringLiteral("Rouge");
    case kColourGreen:
        return QStringLiteral("Vert");
    case kColourYellow:
        return QStringLiteral("Jaune");
    case kColourFuchsia:
        return QStringLiteral("Rose");
    default:
        return QStringLiteral("Bleu");
    }
}

QString ballPictureName(int colourValue)
{
    return QStringLiteral("Balle_") + ballColourName(colourValue) + QStringLiteral(".bmp");
}

QString configFolder(const QString &appFolder)
{
    const QString own = vt::platform::findFileNoCase(appFolder, QLatin1String(kConfigFolder));
    if (QFileInfo(own).isDir())
        return own;
    const QString besideProgram = vt::platform::findFileNoCase(
        QCoreApplication::applicationDirPath(), QLatin1String(kConfigFolder));
    // With neither folder present, the application folder's path is returned.
    return QFileInfo(besideProgram).isDir() ? besideProgram : own;
}

QString configFile(const QString &appFolder, const QString &name)
{
    return vt::platform::findFileNoCase(configFolder(appFolder), name);
}

QString ballPicture(const QString &appFolder, int colourValue)
{
    return configFile(appFolder, ballPictureName(colourValue));
}

QString characterPicture(const QString &appFolder, const QString &levelFile)
{
    if (!levelFile.isEmpty() && QFileInfo(levelFile).isFile())
        return levelFile;
    return configFile(appFolder, QLatin1String(kDefaultCharacter));
}

QPixmap loadGamePicture(const QString &path)
{
    QImage image;
    if (path.isEmpty() || !image.load(path) || image.isNull())
        return QPixmap();
    // pixel() resolves a palette index to its colour, so the key compares directly with the 32-bit
    // pixels below.
    const QRgb key = image.pixel(0, image.height() - 1);
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is masked off on both sides and the match is exact: a shade one unit away
            // stays opaque, while the key colour inside the drawing vanishes too.
            if ((line[x] & RGB_MASK) == (key & RGB_MASK))
                line[x] = 0;
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace training::games
