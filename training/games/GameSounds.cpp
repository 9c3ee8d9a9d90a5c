/*
 * Plays sounds by file name, noting each request first and then keeping one loaded effect per name
 * for later plays.
 */
#include "GameSounds.h"

#include "GameAssets.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace training::games {

GameSounds::GameSounds(const QString &appFolder)
    : m_appFolder(appFolder)
{
}

GameSounds::~GameSounds() = default;

void GameSounds::play(const QString &fileName)
{
    m_played.append(fileName);
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    // operator[] inserts a null entry for a new name; while the file is missing it stays null, so
    // the next call looks again.
    std::shared_ptr<QSoundEffect> &effect = m_effects[fileName];
    if (!effect) {
        const QString path = configFile(m_appFolder, fileName);
        if (!QFileInfo(path).isFile())
            return;
        effect = std::make_shared<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
}

} // namespace training::games
