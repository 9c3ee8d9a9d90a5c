#include "GameAssets.h"

#include "AppFolder.h"

#include <QFileInfo>

namespace training::games {

QString ballColourName(int colourValue)
{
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
    return vt::platform::findFileNoCase(appFolder, QLatin1String(kConfigFolder));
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

} // namespace training::games
