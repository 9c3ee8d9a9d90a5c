// The body silhouettes drawn behind the stabilograms (seen from the back for the lateral
// position, from the side for the antero-posterior one): drawn once at build time into the
// program folder, and applied to a chart's background.
#pragma once

#include <QImage>
#include <QString>

namespace clinical {

inline constexpr char kBackSilhouetteFile[] = "post_back.bmp";
inline constexpr char kSideSilhouetteFile[] = "post_side.bmp";

// A standing body on white, light grey with a darker outline, feet at the bottom edge.
QImage backSilhouette();
QImage sideSilhouette();

// Writes both pictures into folder; false when one cannot be written.
bool writeSilhouettes(const QString &folder);

// A picture of chartSize with the silhouette at the chart's full height, its aspect ratio
// kept, centred at pixel centreX less the margin the stabilograms leave on their left.
QImage silhouetteBackground(const QImage &silhouette, QSize chartSize, double centreX);

} // namespace clinical
