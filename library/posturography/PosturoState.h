// Library-wide posturography state: the comparison slots, the analysis window, the main
// sample stream (the trial drawn by VTDrawCG and copied by VTLoadDataPost), the drawing
// options and the acquisition control flags of the waiting phase.
//
// Touched from the host's GUI thread only; what the recording worker shares with that
// thread lives in the worker (AcqPosturo.h).
#pragma once

#include "Modules.h"
#include "AnalysisWindow.h"
#include "PosturoTypes.h"

#include <QImage>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vt::posturo {

inline constexpr size_t kMaxSlots = 8;

// One stored trial as loaded from Posturo.
struct LoadedTrial
{
    int32_t id = 0; // ID_Acq, 0 when empty
    int32_t kind = 6;
    int32_t frequencyHz = 0;
    int32_t durationMs = 0;
    int32_t patientType = 0;
    int32_t shoeSize = 0;
    int32_t heightCm = 0;
    int32_t normKey = 0; // FK_Norm
    QString codeType;
    QString situation;
    std::vector<float> raw;      // samples as stored (X, Y per sample, mm)
    std::vector<float> filtered; // centre-of-gravity estimate, same layout

    size_t sampleCount() const { return raw.size() / 2; }
    PosturoTrial trial() const;
};

// Drawing options of VTSetOutilsDraw.
struct DrawOptions
{
    uint8_t bits = 0;
    int32_t value = 0x3F000000; // the single 0.5
    QImage firstBitmap;
    QImage secondBitmap;
};

// Drawing settings of the last VTDrawCG / VTDrawMultiCG call (or of the live drawing).
struct DrawSettings
{
    int16_t offsetX = 0; // pixels
    int16_t offsetY = 0;
    float zoom = 1.0f;
    ReferenceKind reference = ReferenceKind::PolygonCentre;
    double yRefMm = 0.0;
    uint8_t background = 2;
    bool live = false;
};

// The posturography module's objects, kept by the library state.
struct PosturoState : ModuleState
{
    std::array<LoadedTrial, kMaxSlots> slots;
    CutWindow cut;
    SpectrumOptions spectrum;

    // The main stream: the trial last loaded for drawing or copied from a slot.
    LoadedTrial main;
    int32_t lastDrawnSample = 0;

    // Working streams of the last VTCalculPost / VTGraphPost: the analysis window of a
    // slot's raw and filtered samples, and the trial they come from.
    std::vector<float> workRaw;
    std::vector<float> workFiltered;
    LoadedTrial workTrial; // its raw / filtered vectors stay empty

    DrawOptions drawOptions;
    DrawSettings drawSettings;
    std::array<int32_t, kMaxSlots> multiIds{};

    // The pressure mat lying on the force plate (reference kind 4) and the vertical
    // centring shift of the current coupled acquisition; set by the coupled recordings'
    // module. Empty, or no value: no mat, and kind 4 refers to an empty mat geometry.
    std::function<std::optional<PlateOnForcePlate>()> matOnForcePlate;

    // The last load, inclination and lateral offset (degrees) of the running or last
    // recording: reset when a recording starts, the angles computed in live view only.
    float lastLoad = 0.0f;
    float inclinationDeg = 0.0f;
    float lateralDeg = 0.0f;
};

PosturoState &posturoState();

// Empties the slots and the main stream (their trials belong to the tables VTInit opens).
void resetTrials();

// Number of comparison slots of the mode VTInit chose (8 or 4).
size_t slotCount();

// The posturography settings of VELTRA.INI ([POSTURO] and the length unit).
PosturoSettings currentSettings();

} // namespace vt::posturo
