// The alarm players of the live centre-of-pressure window. Each alarm is a WAV file:
// "AlarmAnt.wav" (antero-posterior) and "AlarmLat.wav" (lateral). A file of that name in
// the application folder is played in place of the library's own, so a practice may
// choose its sounds; the library's own are made at build time (maths/AlarmSound.h) and
// carried as resources.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace vt::podo {

class AlarmPlayer
{
public:
    virtual ~AlarmPlayer() = default;
    // Starts the sound without waiting for it; a sound still playing starts again.
    virtual void play() = 0;
};

// Opens the player of a sound file name; null when the file cannot be opened (missing, or
// not a PCM WAV file). Tests replace it.
using AlarmPlayerFactory = std::function<std::unique_ptr<AlarmPlayer>(const QString &fileName)>;
AlarmPlayerFactory &alarmPlayerFactory();

// Where the sound of fileName comes from: the application folder's file when there is
// one, otherwise the library's resource (":/veltra/sounds/<fileName>"); empty when there
// is neither. Its content is not checked.
QString alarmSoundPath(const QString &fileName);

// The factory the library starts with: the file of alarmSoundPath, checked, played by
// the system's sound output (silent where there is none).
std::unique_ptr<AlarmPlayer> openSystemPlayer(const QString &fileName);

} // namespace vt::podo
