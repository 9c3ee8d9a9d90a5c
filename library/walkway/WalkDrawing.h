// Pictures of a walk recorded on the walkway: the whole mat (VTDrawWalkSX), one foot's
// print with the path of its centre of pressure (VTDrawSXFoot), and the phase chart
// (VTDisplaySXPhases and its file and clipboard forms), drawn with the pressure renderer
// and the window binding.
//
// One foot's picture: the 64 columns of the mat centred on a print (the lane a two-foot
// recording built from the walk holds), every row, drawn over that print's silhouette in
// the walk's maximum image; the path of the print's centre of pressure from its first
// image to the one shown (the palette's line colour) ending in a red cross; the foot's
// name and the time since its heel struck in the top-left corner. The print is the one
// asked for, or the one on the ground at the image: of the prints in contact, the last to
// strike; between two prints the next one to strike, after the last one the last.
#pragma once

#include "GaitResults.h"
#include "TAcqui.h"
#include "veltra.h"

#include <QString>

#include <cstdint>

namespace vt::walk {

// Installs the walkway's part of the stored image operations at VTInit (called once, from
// the list of modules).
void registerDrawing();

// The print shown for image index (from 0) of a walk of `recorded` images: foot 1 a left
// print, 2 a right one, any other value either. Of the prints of that foot in contact at
// the image, the last to strike; otherwise, for one foot, the last of its prints to have
// struck before the image, else its first; for either foot, -1 (the whole mat).
int printShown(const TSxResults &results, int index, int recorded, int foot);

// The foot's name as the pictures write it ("Pied gauche", "Pied droit").
QString footName(bool left);

// VTDrawWalkSX.
int32_t drawWalk(int32_t id, uint8_t toFile);
// VTDisplaySXPhases.
int32_t displayPhases(VTWindow window, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      int32_t id, uint8_t toFile);
// VTSaveSXPhases (file non-null) and VTCopySXPhases (file null).
int32_t phasesPicture(int32_t id, int32_t width, int32_t height, const char *file);
// VTDrawSXFoot.
int32_t drawFoot(int32_t id, int16_t image, int32_t contact, int32_t option, uint8_t mode);
// VTGetContactSX.
int32_t contactOf(int32_t id, int32_t contact, int32_t *values);

} // namespace vt::walk
