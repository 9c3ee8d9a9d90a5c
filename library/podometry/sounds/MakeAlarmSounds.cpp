// Writes the alarm sounds of the live window into a folder at build time:
//   vt_make_alarm_sounds <folder>
// The library carries the files as resources. Exits non-zero when a file cannot be
// written.
#include "AlarmSound.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vt_make_alarm_sounds <folder>\n");
        return 2;
    }
    using vt::podo::LiveAlarm;
    const std::string folder = argv[1];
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
            return 1;
        }
    }
    return 0;
}
