/*
 * Turns the file name of an alarm into a player that is ready to start. The name is resolved to a
 * path, the file there is read whole and checked as a playable wave, and only then is a player
 * built on it. Callers go through a replaceable factory kept in module state, which starts as the
 * system one.
 */
#include "LiveSounds.h"

#include "AlarmSound.h"
#include "LibraryState.h"
#include "Modules.h"

#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace vt::podo {

namespace {

// The library's own sounds, a resource prefix of this module.
const QString kResourceFolder = QStringLiteral(":/veltra/sounds/");
// A WAV file beyond this is not an alarm: it is not read into memory to be checked.
constexpr qint64 kLargestSoundBytes = 16 * 1024 * 1024;

struct SoundsState : ModuleState
{
    AlarmPlayerFactory factory = openSystemPlayer;
};

class SystemPlayer : public AlarmPlayer
{
public:
    explicit SystemPlayer(const QUrl &source) { m_effect.setSource(source); }
    void play() override { m_effect.play(); }

private:
    QSoundEffect m_effect;
};

bool playableFile(const QString &path)
{
    QFile file(path);
    if (file.size() > kLargestSoundBytes || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return isPlayableWave(
        std::span(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())));
}

} // namespace

AlarmPlayerFactory &alarmPlayerFactory()
{
    return moduleState<SoundsState>().factory;
}

QString alarmSoundPath(const QString &fileName)
{
    const QString own = state().appFile(fileName);
    // A folder of that name does not count, so it cannot hide the built-in sound.
    if (QFileInfo(own).isFile())
        return own;
    const QString builtIn = kResourceFolder + fileName;
    return QFileInfo::exists(builtIn) ? builtIn : QString();
}

std::unique_ptr<AlarmPlayer> openSystemPlayer(const QString &fileName)
{
    const QString path = alarmSoundPath(fileName);
    if (path.isEmpty() || !playableFile(path))
        return nullptr;
    // The effect takes a URL, so the resource path ":/x" becomes "qrc:/x", while a disk path needs
    // the file scheme.
    const QUrl source = path.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + path)
                                                          : QUrl::fromLocalFile(path);
    return std::make_unique<SystemPlayer>(source);
}

} // namespace vt::podo
