// Coupled recordings: the pressure mat lying on the force plate, both recorded together by
// the coupled worker (AcqCouplage.h) outside posturography mode.
//
// A coupled trial is stored twice: its samples in Posturo (kind 4, four (X, Y) pairs per
// sample, CoupledDrift.h says which), and its images in Data (kind 4, one image in
// frequency / 5 kept, then their maximum image; VP names the Posturo row). The drift check
// of the mat runs after each stored trial, and when a coupled row of an aged mat is loaded.
//
// Results of createCouplage: the ID_Acq of the Data row; VT_TEST_TRIAL_NOT_STORED a "TEST"
// trial (recorded and shown, not stored); VT_ERR_NO_DRAWING_WINDOW; VT_BUSY an acquisition
// runs, VT_ERR_CANCELLED (the same value) not validated or cancelled; VT_ERR_NOT_ACQUIRED
// the trial did not complete (bad parameters, a plate failure, shown to the operator), or
// the library is in posturography mode; VT_ERR_PODO_PLATE_SILENT the mat is not set up;
// VT_ERR_TRIAL_KEPT recorded, kept for a later store.
#pragma once

#include <cstdint>

namespace vt::podo {

int32_t createCouplage(int32_t durationMs, int32_t frequencyHz, const char *typeCode,
                       const char *situation, int32_t patientType, int32_t shoeSize,
                       int32_t heightCm, float weightKg, bool noPressurePlate);

// ΔY (mm) of the last coupled trial recorded or loaded: force plate minus mat, both in the
// force plate's frame.
double lastDeltaY();

// The mat's continuous mode (QUADRIX): started with the continuous noise threshold, or
// stopped. Other mats: VT_OK.
int32_t startContinuous();
int32_t stopContinuous();

// One image of the mat: its centre of pressure (cells from 0) and the load (sum of the
// loaded values) of its left and right halves. VT_ERR_NO_PODO_IMAGE when none was read.
int32_t readPodoCentre(float *xCells, float *yCells, float *left, float *right);

// The module's steps: the worker at VTInit and VTExit, the coupled load's hooks.
void registerCoupling();

} // namespace vt::podo
