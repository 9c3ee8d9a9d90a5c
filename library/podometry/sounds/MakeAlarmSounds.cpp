// Writes short sounds into a folder at build time:
//   vt_make_alarm_sounds <folder>
//       the alarm sounds of the live window (the library carries them as resources);
//   vt_make_alarm_sounds <folder> <name.wav>=<tone>[,<tone>...] ...
//       the sounds named, each a sequence of tones written <Hz>:<ms>:<silence ms>
//       (the programs' own sounds, designed where they are used).
// Exits non-zero when an argument is malformed or a file cannot be written.
#include "AlarmSound.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Bounds of a tone given on the command line: audible, and short enough for a cue.
constexpr double kLowestHz = 20.0;
constexpr double kHighestHz = 10000.0;
constexpr int kLongestMs = 5000;
constexpr int kExitUsage = 2;
constexpr int kExitWrite = 1;

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

// "<Hz>:<ms>:<silence ms>", each within its bounds.
bool parseTone(const std::string &text, vt::podo::Tone *tone)
{
    std::istringstream in(text);
    char colon1 = 0;
    char colon2 = 0;
    if (!(in >> tone->frequencyHz >> colon1 >> tone->lengthMs >> colon2 >> tone->silenceAfterMs))
        return false;
    in >> std::ws;
    return in.eof() && colon1 == ':' && colon2 == ':' && tone->frequencyHz >= kLowestHz &&
           tone->frequencyHz <= kHighestHz && tone->lengthMs > 0 && tone->lengthMs <= kLongestMs &&
           tone->silenceAfterMs >= 0 && tone->silenceAfterMs <= kLongestMs;
}

// "<name.wav>=<tone>[,<tone>...]"; the name without a folder.
bool parseSound(const std::string &arg, std::string *name, std::vector<vt::podo::Tone> *tones)
{
    const size_t equals = arg.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    *name = arg.substr(0, equals);
    if (name->find('/') != std::string::npos || name->find('\\') != std::string::npos)
        return false;
    std::istringstream list(arg.substr(equals + 1));
    std::string item;
    while (std::getline(list, item, ',')) {
        vt::podo::Tone tone{};
        if (!parseTone(item, &tone))
            return false;
        tones->push_back(tone);
    }
    return !tones->empty();
}

int writeAlarms(const std::string &folder)
{
    using vt::podo::LiveAlarm;
    const struct
    {
        const char *name;
        LiveAlarm alarm;
    } files[] = {{vt::podo::kAlarmFileAnteroPosterior, LiveAlarm::AnteroPosterior},
                 {vt::podo::kAlarmFileLateral, LiveAlarm::Lateral}};
    for (const auto &f : files) {
        const std::string path = folder + "/" + f.name;
        if (!writeFile(path, vt::podo::alarmWave(f.alarm))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return kExitWrite;
        }
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vt_make_alarm_sounds <folder> [<name.wav>=<Hz>:<ms>:"
                             "<silence ms>[,...] ...]\n");
        return kExitUsage;
    }
    const std::string folder = argv[1];
    if (argc == 2)
        return writeAlarms(folder);
    for (int i = 2; i < argc; ++i) {
        std::string name;
        std::vector<vt::podo::Tone> tones;
        if (!parseSound(argv[i], &name, &tones)) {
            std::fprintf(stderr, "malformed sound: %s\n", argv[i]);
            return kExitUsage;
        }
        const std::string path = folder + "/" + name;
        if (!writeFile(path, vt::podo::toneWave(tones))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return kExitWrite;
        }
    }
    return EXIT_SUCCESS;
}
