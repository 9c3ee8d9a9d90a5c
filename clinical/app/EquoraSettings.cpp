/*
 * Reads start-up options from two INI files in the application folder, opening the file anew on
 * each call and handing the default values of EquoraSettings to the reader.
 */
#include "EquoraSettings.h"

#include <IniFile.h>

namespace clinical {

namespace {

// Boolean keys are written "1"/"0"; files edited by hand also hold "true"/"false".
bool readBool(const vt::platform::IniFile &ini, const char *section, const char *key,
              bool defaultValue)
{
    // The two words are compared first, in any letter case; other text, such as 1 or 0, goes to
    // boolValue together with the default.
    const QString v = ini.value(QLatin1String(section), QLatin1String(key));
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return ini.boolValue(QLatin1String(section), QLatin1String(key), defaultValue);
}

} // namespace

EquoraSettings readEquoraSettings(const QString &appFolder)
{
    EquoraSettings s;
    const vt::platform::IniFile ini(appFolder, QStringLiteral("Equorix.INI"));
    // The field's own initial value is passed as the default, so the struct stays the one place
    // that defines it.
    s.hintSeconds =
        ini.intValue(QStringLiteral("Main"), QStringLiteral("TempsEtiquette"), s.hintSeconds);
    s.acqPossible = readBool(ini, "Options", "AcqPossible", s.acqPossible);
    s.link = readBool(ini, "Options", "Link", s.link);
    s.idleLockOn = readBool(ini, "Options", "DelaiActif", s.idleLockOn);
    s.idleLockMinutes =
        ini.intValue(QStringLiteral("Options"), QStringLiteral("Verrou"), s.idleLockMinutes);
    return s;
}

QString forcePlatePort(const QString &appFolder)
{
    const vt::platform::IniFile ini(appFolder, QStringLiteral("VELTRA.INI"));
    return ini.value(QStringLiteral("PlatePosturo"), QStringLiteral("PortComm")).trimmed();
}

} // namespace clinical
