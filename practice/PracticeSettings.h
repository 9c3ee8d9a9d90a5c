// The start-up settings of both programs kept in "Equorix.INI" of the application folder.
#pragma once

#include <QString>

namespace practice {

struct PracticeSettings
{
    int language = 12;           // [Main] Language, primary language identifier
    bool createAlias = true;     // [Main] CreateAlias
    int ageAdulte = 14;          // [Main] AgeAdulte, age in full years
    bool infoCnil = false;       // [Main] InfoCnil
    bool changeLanguage = false; // [Main] ChangeLanguage (Equora)
    bool userFilter = false;     // [Options] UserFilter
    bool saveActive = false;     // [Options] SaveActive
    int saveFreq = 1;            // [Options] SaveFreq, in program runs
    int saveIndex = 1;           // [Options] SaveIndex
    bool fileFound = false;      // false when the file is missing (defaults above)
};

// Primary language identifier of English, the one language that shows dates month first.
inline constexpr int kLanguageEnglish = 9;

// Display format of dates (QDate::toString) for a language: "MM/dd/yyyy" in English,
// "dd/MM/yyyy" in every other language.
QString dateFormatFor(int language);

// Path of "Equorix.INI" in appFolder, whatever case the file is spelt in.
QString equorixIniPath(const QString &appFolder);

// Reads the settings; missing keys keep their defaults.
PracticeSettings readPracticeSettings(const QString &appFolder);

// Writes one key of "Equorix.INI" at once (a setting changed in a dialog is kept at once).
bool writePracticeSetting(const QString &appFolder, const QString &section, const QString &key,
                          const QString &value);

// Writes one key of an INI file (created when missing), keeping its other lines.
bool writeIniValue(const QString &path, const QString &section, const QString &key,
                   const QString &value);

// Reads one key of an INI file; defaultValue when the file or key is missing.
QString readIniValue(const QString &path, const QString &section, const QString &key,
                     const QString &defaultValue = QString());

} // namespace practice
