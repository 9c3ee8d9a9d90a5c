// The settings of the graph page in "Equorix.INI": the graph form's own keys of [Graphes],
// the scales, statistic lines and band bounds of the options, and the series colours of
// [Couleurs].
#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace clinical {

inline constexpr int kSeriesCount = 8;
inline constexpr int kBandBoundCount = 4;
inline constexpr int kPenWidthMin = 1;
inline constexpr int kPenWidthMax = 10;

struct GraphOptions
{
    bool fileExists = false; // "Equorix.INI" was found (settings are saved only then)

    // The graph form's own controls.
    int penWidth = 2;    // PenWidth, pixels 1..10
    int abscissae = 1;   // Abscisses: 0 images, 1 seconds
    bool view3D = false; // 3D
    bool labels = false; // Lib
    bool skeleton = true;
    bool logScale = false; // Log
    bool lines = false;    // Raies

    // Options page "Graphes".
    bool noLine = true;    // Noligne
    bool lineMean = false; // ligneMoy
    bool lineMinMax = false;
    bool lineStdDev = false; // ligneEType
    int orientation = 0;     // sens: 0 time across, 1 time upwards
    double fftXMin = 0.0, fftXMax = 3.0, fftYMin = 0.0, fftYMax = 3.0;
    bool fftXAuto = false, fftYAuto = false;
    std::array<QString, kBandBoundCount> bandBounds{QStringLiteral("0"), QStringLiteral("0"),
                                                    QStringLiteral("0"), QStringLiteral("0")};
    double histoXMinMm = -35.0, histoXMaxMm = 35.0, histoYMinMm = -75.0, histoYMaxMm = 15.0;
    bool histoXAuto = false, histoYAuto = false;
    double histoStepMm = 5.0;

    // Series n (index n - 1): screen and print line and tool colours.
    std::array<QColor, kSeriesCount> screenLine, printLine, screenTool, printTool;
};

// The colours of series 1 to 8 when "Equorix.INI" has none: eight hues that stay apart on
// screen and on paper.
QColor defaultSeriesColour(int series);

// An integer colour of the settings file: 0x00BBGGRR.
QColor settingsColour(int value);
int settingsColourValue(const QColor &colour);

// The other colours of the trajectory drawings, screen or print ([Couleurs] shBackGrd,
// shText, shPied and their "si" twins), as the library's palette takes them: 0x00BBGGRR.
// White background, black text and axes, grey feet where the file has none.
struct DrawingColours
{
    int background = 0xffffff;
    int text = 0x000000;
    int feet = 0x808080;
};
DrawingColours readDrawingColours(const QString &appFolder, bool print);

// Reads the settings of appFolder's "Equorix.INI" (defaults for the missing keys).
GraphOptions readGraphOptions(const QString &appFolder);

// Writes the graph form's own keys into [Graphes] when "Equorix.INI" exists.
void saveGraphFormSettings(const QString &appFolder, const GraphOptions &options);

} // namespace clinical
