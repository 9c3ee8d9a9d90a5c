// The operations on a stored pressure-plate acquisition that the host asks for after the
// acquisition: moving, turning and centring its images, keeping one foot, cutting a shorter
// sequence out, reading cells and matrices, the step phase times, the matrix export files
// of the export folder, saving the edited images, and pictures of one image to a file or
// the clipboard. The edits and reads themselves are the pure functions of ImageEdits.h and
// ImageMoves.h; this layer loads, checks, recomputes the maximum images and stores.
//
// Every function works on the current acquisition (AcquisitionStore.h) unless it says
// otherwise. The results follow the edited images by themselves (AcquisitionResults.h).
#pragma once

#include "ImageEdits.h"
#include "TAcqui.h"

#include <QString>

#include <cstdint>

namespace vt::podo {

// The folder of the matrix export files and of the pictures named without a folder:
// "link" in the application folder.
QString exportFolder();

// VTMove: direction 0 left, 1 up, 2 right, 3 down.
int32_t moveImages(int32_t range, int32_t direction);
// VTRotateLeft (clockwise false), VTRotateRight.
int32_t rotate(int32_t range, bool clockwise);
// VTCenter.
int32_t centre(int32_t id, int32_t range);
// VTSaveModif.
int32_t saveModified();
// VTGetMatrix.
int32_t matrixOf(int32_t id, int16_t image, uint8_t foot, const uint8_t **address);
// VTGetValue.
double valueAt(int32_t id, int16_t image, uint8_t foot, int32_t x, int32_t y);
// VTSetTimeDyn, VTGetTimeDyn.
bool setPhaseTime(int32_t id, uint8_t foot, int32_t index, int32_t valueMs);
bool phaseTimes(int32_t id, uint8_t foot, int32_t *t1, int32_t *t2, int32_t *t3, int32_t *t4);
// VTSetPhasePas; the split the drawing of steps uses.
int32_t setStepPhaseSplit(int32_t p1, int32_t p2, int32_t p3);
PhaseSplit stepPhaseSplit();
// VTRecupOneFoot.
int32_t keepOneFoot(uint8_t foot);
// VTManageGlobalFoot: mode 1 keeps each foot in its half of a two-foot recording (the
// left half of the first half's images, the right half of the second's) and centres each
// half; any other mode reloads the acquisition.
int32_t manageGlobalFoot(int32_t mode);
// VTCreateIntermediateSeq.
int32_t createIntermediateSequence(int32_t from1, int32_t to1, int32_t from2, int32_t to2,
                                   int32_t *count, int32_t *durationMs);
// VTGetLastValidImgDyn.
int32_t lastValidImage(int32_t foot);

// The mean time per image of each foot that the last capture of a two-foot dynamic
// acquisition measured (ms; -1 not measured). The engine records them: measuring the first
// foot forgets the second's.
void recordFootImageTime(int foot, int32_t ms);
// VTGetDureeImgDyn.
int32_t footImageTimes(int32_t *left, int32_t *right);

// Vertical and horizontal shifts, in cells, of the last centring (positive: down, right).
struct CentringOffsets
{
    int vertical = 0;
    int horizontal = 0;
};
CentringOffsets lastCentringOffsets();

// VTExportMatrixDyn: format 2 raw, otherwise text.
int32_t exportMatrices(int32_t format);

// VTSaveToFile (file non-null) and VTCopyToClipBoard (file null): one image of acquisition
// id drawn into a picture of right - left x bottom - top pixels.
struct PictureRequest
{
    int32_t id = 0;
    int32_t image = 1;
    int32_t foot = 0;
    int32_t drawingKind = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
bool savePicture(const PictureRequest &request, const char *file, int32_t option);
bool copyPicture(const PictureRequest &request);

} // namespace vt::podo
