// The sounds of a game window, played asynchronously from the configuration folder
// (GameAssets.h) through Qt Multimedia. Silent, without a word, where the file is missing
// or no audio output exists; the names asked for are kept in order all the same.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QSoundEffect;

namespace training::games {

class GameSounds
{
public:
    explicit GameSounds(const QString &appFolder);
    ~GameSounds();
    GameSounds(const GameSounds &) = delete;
    GameSounds &operator=(const GameSounds &) = delete;

    // Starts fileName (a file of the configuration folder) and returns at once.
    void play(const QString &fileName);
    // The sounds asked for since the window was made, oldest first.
    const QStringList &played() const { return m_played; }

private:
    QString m_appFolder;
    QStringList m_played;
    QHash<QString, std::shared_ptr<QSoundEffect>> m_effects;
};

} // namespace training::games
