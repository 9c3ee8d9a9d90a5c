/*
 * Moves the graph page's settings between "Equorix.INI" and GraphOptions. Reading starts from
 * defaults and replaces a value where the file gives one; pen width, abscissae and orientation are
 * also forced into their range. Without the file the defaults come back with fileExists false.
 * Writing covers just the seven keys behind the graph form's own controls, so scales, band bounds,
 * statistic lines and colours in the file are not touched by it. Colours are packed integers with
 * red in the lowest byte, and the two conversion functions undo each other for opaque colours.
 */
#include "GraphOptions.h"

#include "FormSupport.h"

#include <IniFile.h>

namespace clinical {

namespace {

const QString kGraphes = QStringLiteral("Graphes");
const QString kCouleurs = QStringLiteral("Couleurs");
constexpr int kColourByteMask = 0xff;

// Series colours of a file without [Couleurs]: RGB values.
constexpr std::array<unsigned, kSeriesCount> kDefaultSeriesRgb{
    0x1f4fd8, 0xd8341f, 0x1f9d3a, 0x8e2bc0, 0xe08a00, 0x00a0b0, 0xc01f7a, 0x6b5a1f};

// The words true and false are tried first, in either case. Text other than these, such as 1 or 0,
// is left to IniFile::boolValue with the default.
bool readBool(const vt::platform::IniFile &ini, const QString &key, bool defaultValue)
{
    const QString v = ini.value(kGraphes, key);
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return ini.boolValue(kGraphes, key, defaultValue);
}

// Numbers of the options are typed texts: the comma is a decimal separator too.
double readNumber(const vt::platform::IniFile &ini, const QString &key, double defaultValue)
{
    if (!ini.contains(kGraphes, key))
        return defaultValue;
    // A text that typedNumber cannot read also gives the default, so a mistyped scale does not
    // turn into 0.
    return typedNumber(ini.value(kGraphes, key)).value_or(defaultValue);
}

QColor readColour(const vt::platform::IniFile &ini, const QString &key, const QColor &fallback)
{
    // The key is tested first because 0 is a valid colour, black, and so cannot stand for a
    // missing key.
    if (!ini.contains(kCouleurs, key))
        return fallback;
    return settingsColour(ini.intValue(kCouleurs, key, 0));
}

} // namespace

DrawingColours readDrawingColours(const QString &appFolder, bool print)
{
    const vt::platform::IniFile ini(appFolder, QStringLiteral("Equorix.INI"));
    const QString prefix = print ? QStringLiteral("si") : QStringLiteral("sh");
    const DrawingColours defaults;
    const auto colour = [&](const char *key, int fallback) {
        return ini.intValue(kCouleurs, prefix + QLatin1String(key), fallback);
    };
    return {colour("BackGrd", defaults.background), colour("Text", defaults.text),
            colour("Pied", defaults.feet)};
}

QColor defaultSeriesColour(int series)
{
    // Wraps round instead of running off the table: series 9 gives (9 - 1 + 8) % 8 = 0, the first
    // colour, and series 0 gives 7, the last one.
    const int i = (series - 1 + kSeriesCount) % kSeriesCount;
    return QColor::fromRgb(kDefaultSeriesRgb[static_cast<size_t>(i)]);
}

QColor settingsColour(int value)
{
    // Example: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. Bits above the lowest 24 are
    // ignored.
    return QColor(value & kColourByteMask, (value >> 8) & kColourByteMask,
                  (value >> 16) & kColourByteMask);
}

int settingsColourValue(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

GraphOptions readGraphOptions(const QString &appFolder)
{
    GraphOptions o;
    // The series colours have no default in the struct, so they are filled in before the early
    // return for a missing file. Further down they serve again as the fallback of readColour.
    for (int n = 1; n <= kSeriesCount; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        o.screenLine[i] = o.printLine[i] = o.screenTool[i] = o.printTool[i] =
            defaultSeriesColour(n);
    }
    const vt::platform::IniFile ini(appFolder, QStringLiteral("Equorix.INI"));
    o.fileExists = ini.exists();
    if (!o.fileExists)
        return o;
    o.penWidth = std::clamp(ini.intValue(kGraphes, QStringLiteral("PenWidth"), o.penWidth),
                            kPenWidthMin, kPenWidthMax);
    // Any number but 0 counts as seconds here, while for "sens" below any number but 1 counts as
    // time across.
    o.abscissae = ini.intValue(kGraphes, QStringLiteral("Abscisses"), o.abscissae) == 0 ? 0 : 1;
    o.view3D = readBool(ini, QStringLiteral("3D"), o.view3D);
    o.labels = readBool(ini, QStringLiteral("Lib"), o.labels);
    o.skeleton = readBool(ini, QStringLiteral("Squelette"), o.skeleton);
    o.logScale = readBool(ini, QStringLiteral("Log"), o.logScale);
    o.lines = readBool(ini, QStringLiteral("Raies"), o.lines);
    o.noLine = readBool(ini, QStringLiteral("Noligne"), o.noLine);
    o.lineMean = readBool(ini, QStringLiteral("ligneMoy"), o.lineMean);
    o.lineMinMax = readBool(ini, QStringLiteral("ligneMinMax"), o.lineMinMax);
    o.lineStdDev = readBool(ini, QStringLiteral("ligneEType"), o.lineStdDev);
    o.orientation = ini.intValue(kGraphes, QStringLiteral("sens"), o.orientation) == 1 ? 1 : 0;
    o.fftXMin = readNumber(ini, QStringLiteral("FFT_XMin"), o.fftXMin);
    o.fftXMax = readNumber(ini, QStringLiteral("FFT_XMax"), o.fftXMax);
    o.fftYMin = readNumber(ini, QStringLiteral("FFT_YMin"), o.fftYMin);
    o.fftYMax = readNumber(ini, QStringLiteral("FFT_YMax"), o.fftYMax);
    o.fftXAuto = readBool(ini, QStringLiteral("FFT_XAuto"), o.fftXAuto);
    o.fftYAuto = readBool(ini, QStringLiteral("FFT_YAuto"), o.fftYAuto);
    // The bounds, keys borne1 to borne4, stay as typed text because the band titles show them that
    // way. They are turned into numbers where they are used.
    for (int k = 0; k < kBandBoundCount; ++k) {
        const QString key = QStringLiteral("borne%1").arg(k + 1);
        o.bandBounds[static_cast<size_t>(k)] =
            ini.contains(kGraphes, key) ? ini.value(kGraphes, key) : QStringLiteral("0");
    }
    o.histoXMinMm = readNumber(ini, QStringLiteral("Histo_XMin"), o.histoXMinMm);
    o.histoXMaxMm = readNumber(ini, QStringLiteral("Histo_XMax"), o.histoXMaxMm);
    o.histoYMinMm = readNumber(ini, QStringLiteral("Histo_YMin"), o.histoYMinMm);
    o.histoYMaxMm = readNumber(ini, QStringLiteral("Histo_YMax"), o.histoYMaxMm);
    o.histoXAuto = readBool(ini, QStringLiteral("Histo_XAuto"), o.histoXAuto);
    o.histoYAuto = readBool(ini, QStringLiteral("Histo_YAuto"), o.histoYAuto);
    o.histoStepMm = readNumber(ini, QStringLiteral("Histo_Pas"), o.histoStepMm);
    for (int n = 1; n <= kSeriesCount; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        o.screenLine[i] = readColour(ini, QStringLiteral("shLigne%1").arg(n), o.screenLine[i]);
        o.printLine[i] = readColour(ini, QStringLiteral("siLigne%1").arg(n), o.printLine[i]);
        o.screenTool[i] = readColour(ini, QStringLiteral("shOutil%1").arg(n), o.screenTool[i]);
        o.printTool[i] = readColour(ini, QStringLiteral("siOutil%1").arg(n), o.printTool[i]);
    }
    return o;
}

void saveGraphFormSettings(const QString &appFolder, const GraphOptions &o)
{
    vt::platform::IniFile ini(appFolder, QStringLiteral("Equorix.INI"));
    if (!ini.exists())
        return;
    ini.setIntValue(kGraphes, QStringLiteral("Abscisses"), o.abscissae);
    ini.setIntValue(kGraphes, QStringLiteral("PenWidth"), o.penWidth);
    ini.setBoolValue(kGraphes, QStringLiteral("3D"), o.view3D);
    ini.setBoolValue(kGraphes, QStringLiteral("Lib"), o.labels);
    ini.setBoolValue(kGraphes, QStringLiteral("Squelette"), o.skeleton);
    ini.setBoolValue(kGraphes, QStringLiteral("Log"), o.logScale);
    ini.setBoolValue(kGraphes, QStringLiteral("Raies"), o.lines);
    ini.save();
}

} // namespace clinical
