/*
 * Reads and writes single keys of INI files, and gathers the start-up keys of "Equorix.INI" into
 * one PracticeSettings value. Each read passes the struct's own initial value as the default, so
 * the defaults are kept in one place, the header. Nothing is cached between calls: each read or
 * write builds its own IniFile, and a write changes one key and saves.
 */
#include "PracticeSettings.h"

#include <AppFolder.h>
#include <IniFile.h>

namespace practice {

namespace {

// Boolean keys are written "1"/"0"; files edited by hand also hold "true"/"false".
bool readBool(const vt::platform::IniFile &ini, const char *section, const char *key,
              bool defaultValue)
{
    // Both words are matched in either case. A missing key matches neither and falls through to
    // boolValue, which gets the default.
    const QString v = ini.value(QLatin1String(section), QLatin1String(key));
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return ini.boolValue(QLatin1String(section), QLatin1String(key), defaultValue);
}

int readInt(const vt::platform::IniFile &ini, const char *section, const char *key,
            int defaultValue)
{
    return ini.intValue(QLatin1String(section), QLatin1String(key), defaultValue);
}

} // namespace

QString dateFormatFor(int language)
{
    // 7 March shows as 03/07 with language 9 and as 07/03 with language 12. The capital MM
    // matters: in Qt formats, mm means minutes.
    return language == kLanguageEnglish ? QStringLiteral("MM/dd/yyyy")
                                        : QStringLiteral("dd/MM/yyyy");
}

QString equorixIniPath(const QString &appFolder)
{
    return vt::platform::findFileNoCase(appFolder, QStringLiteral("Equorix.INI"));
}

QString readIniValue(const QString &path, const QString &section, const QString &key,
                     const QString &defaultValue)
{
    return vt::platform::IniFile(path).value(section, key, defaultValue);
}

PracticeSettings readPracticeSettings(const QString &appFolder)
{
    PracticeSettings s;
    const vt::platform::IniFile ini(appFolder, QStringLiteral("Equorix.INI"));
    s.fileFound = ini.exists();
    // The defaults stand when the file is missing; startDatabase reports it from fileFound and
    // goes on.
    if (!s.fileFound)
        return s;
    s.language = readInt(ini, "Main", "Language", s.language);
    s.createAlias = readBool(ini, "Main", "CreateAlias", s.createAlias);
    s.ageAdulte = readInt(ini, "Main", "AgeAdulte", s.ageAdulte);
    s.infoCnil = readBool(ini, "Main", "InfoCnil", s.infoCnil);
    s.changeLanguage = readBool(ini, "Main", "ChangeLanguage", s.changeLanguage);
    s.userFilter = readBool(ini, "Options", "UserFilter", s.userFilter);
    s.saveActive = readBool(ini, "Options", "SaveActive", s.saveActive);
    s.saveFreq = readInt(ini, "Options", "SaveFreq", s.saveFreq);
    s.saveIndex = readInt(ini, "Options", "SaveIndex", s.saveIndex);
    return s;
}

bool writePracticeSetting(const QString &appFolder, const QString &section, const QString &key,
                          const QString &value)
{
    // The look-up ignores case, so a file spelt "EQUORIX.ini" is changed instead of a second one
    // appearing beside it.
    return writeIniValue(equorixIniPath(appFolder), section, key, value);
}

bool writeIniValue(const QString &path, const QString &section, const QString &key,
                   const QString &value)
{
    vt::platform::IniFile ini(path);
    // save is skipped when setValue fails, so true means that both steps succeeded.
    return ini.setValue(section, key, value) && ini.save();
}

} // namespace practice
