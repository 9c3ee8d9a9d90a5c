// Posturography exports: recording (VTCreateEquorix, VTGetInfoAcqui), the live feed
// (VTStartAcquiCG, VTReadCG, VTStopAcquiCG), the comparison slots (VTLoadMultiPost,
// VTLoadDataPost, VTCutPosturo) and the trajectory drawing (VTSetOutilsDraw, VTDrawCG,
// VTDrawMultiCG, VTDrawMultiCGColors). The acquisition control (VTPause, VTCancel,
// VTValidate) is the frame's.
#include "AcqPosturo.h"
#include "Guard.h"
#include "LibraryState.h"
#include "Recording.h"
#include "Slots.h"
#include "TrajectoryDrawing.h"
#include "PlatePosturo.h"
#include "veltra.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

// Pause after each live frame: the training program's loops take their pace from it.
constexpr int kLiveFramePauseMs = 20;
constexpr int32_t kLiveFrequencyHz = 20;
constexpr int32_t kLiveDurationMs = 6000;
// Ten frames of 13 bytes.
constexpr int32_t kLiveChunkBytes = 130;
constexpr int32_t kLiveBufferPodoMs = 102400;
// A centre of pressure this far from the origin cannot come from the plate.
constexpr float kLoadDataLimitMm = 1000.0f;

} // namespace

// Checks no argument itself; the recording and its result code come from createEquorix().
VT_API int32_t VTCreateEquorix(int32_t durationMs, int32_t frequencyHz, const char *typeCode,
                               const char *situation, int32_t patientType, int32_t shoeSize,
                               int32_t heightCm)
{
    return vt::guardedIdle("VTCreateEquorix", VT_ERR_CANCELLED, [&] {
        return vt::posturo::createEquorix(durationMs, frequencyHz, typeCode, situation,
                                          patientType, shoeSize, heightCm);
    });
}

// The return value is not a status but the bits of the lateral angle read as an integer: 0.0 gives
// 0 and 1.0 gives 1065353216. Each pointer may be null, and the angle is still returned.
VT_API int32_t VTGetInfoAcqui(float *load, float *inclination, float *lateral)
{
    // -1 has every bit set: a NaN, which no angle is.
    return vt::guarded("VTGetInfoAcqui", VT_ERR_INTERNAL, [&] {
        const auto &ps = vt::posturo::posturoState();
        if (load != nullptr)
            *load = ps.lastLoad;
        if (inclination != nullptr)
            *inclination = ps.inclinationDeg;
        if (lateral != nullptr)
            *lateral = ps.lateralDeg;
        int32_t bits = 0;
        // Copies the bits; a cast would convert the value and turn 1.5 into 1.
        std::memcpy(&bits, &ps.lateralDeg, sizeof bits);
        return bits;
    });
}

// Opens the live feed on the calling thread, without waking the recording worker. The caller then
// takes frames with VTReadCG and ends with VTStopAcquiCG.
VT_API int32_t VTStartAcquiCG(void)
{
    return vt::guardedIdle("VTStartAcquiCG", VT_ERR_PORT_CLOSED, []() -> int32_t {
        auto &plate = vt::devices::forcePlate();
        if (!plate.platePresent)
            return VT_ERR_PLATE_ABSENT;
        // Same order as in TAcqPosturo::start(): an open port is only configured again, a closed
        // one is opened first.
        if (plate.portOpen) {
            if (!plate.configurePort(false))
                return VT_ERR_PORT_CLOSED;
        } else if (!plate.openPort() || !plate.configurePort(false)) {
            return VT_ERR_PORT_CLOSED;
        }
        // These settings belong to the shared force plate and replace those of the last trial;
        // TAcqPosturo::start() sets its own again.
        plate.frequencyHz = kLiveFrequencyHz;
        plate.durationMs = kLiveDurationMs;
        plate.readChunkBytes = kLiveChunkBytes;
        const bool podo = vt::state().options.forcePlateInPodo;
        // Every result of 0 or below is reported as a closed port, without the separate code for
        // an unsupported frequency that start() returns.
        if (plate.startRecording(podo ? kLiveBufferPodoMs : vt::posturo::kMaxRecordingMs) <= 0)
            return VT_ERR_PORT_CLOSED;
        return VT_OK;
    });
}

// Reads into locals first, so the caller's values stay as they were when no frame came. Each
// pointer may be null.
VT_API int32_t VTReadCG(float *xMm, float *yMm, float *load)
{
    return vt::guardedIdle("VTReadCG", VT_ERR_NO_FRAME, [&]() -> int32_t {
        float x = 0.0f, y = 0.0f, l = 0.0f;
        const int32_t result = vt::devices::forcePlate().readLiveFrame(x, y, l);
        if (result != VT_OK)
            return VT_ERR_NO_FRAME;
        if (xMm != nullptr)
            *xMm = x;
        if (yMm != nullptr)
            *yMm = y;
        if (load != nullptr)
            *load = l;
        // Reached only after a good frame: a failed read returns without the pause, so a caller
        // that retries must pace itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(kLiveFramePauseMs));
        return VT_OK;
    });
}

// Halts before purging, then releases the frame buffer. The result of halt() is not passed on, so
// VT_OK does not prove that the plate obeyed.
VT_API int32_t VTStopAcquiCG(void)
{
    return vt::guardedIdle("VTStopAcquiCG", VT_ERR_INTERNAL, [] {
        auto &plate = vt::devices::forcePlate();
        plate.halt();
        plate.purge();
        plate.releaseFrameBuffer();
        return VT_OK;
    });
}

VT_API int32_t VTLoadMultiPost(const int32_t *ids)
{
    return vt::guardedInitialised("VTLoadMultiPost", VT_ERR_TRIAL_NOT_LOADED, [&]() -> int32_t {
        // Only the array pointer is tested here; the ids in it are left to loadSlots().
        if (ids == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        return vt::posturo::loadSlots(ids);
    });
}

// Copies X, Y pairs to the host. When no slot holds id, the samples are those of the current
// trial, whatever its id. All pairs are checked before the first write, so destination stays
// untouched on an error.
VT_API int32_t VTLoadDataPost(int32_t id, float *destination)
{
    return vt::guardedInitialised("VTLoadDataPost", VT_ERR_SAMPLE_OUT_OF_RANGE,
                                  [&]() -> int32_t {
        auto &ps = vt::posturo::posturoState();
        // The slot's samples always replace the current trial's, also when it holds the
        // same trial: they may have been filtered since, or validated by a drawing.
        if (const vt::posturo::LoadedTrial *slot = vt::posturo::slotHolding(id))
            ps.main = *slot;
        const std::vector<float> &source = ps.main.raw;
        // Steps by pairs; i + 1 keeps an odd last float from being read as half a sample, and an
        // empty trial skips the loop.
        for (size_t i = 0; i + 1 < source.size(); i += 2) {
            const float x = source[i];
            const float y = source[i + 1];
            // Written as a negated <= so that NaN fails as well: NaN > 1000 would be false and let
            // it through. Exactly 1000 mm passes.
            if (!(std::fabs(x) <= kLoadDataLimitMm) || !(std::fabs(y) <= kLoadDataLimitMm)) {
                // Logs the sample index, not the float index: a bad pair at float 10 is sample 5.
                vt::logLine(QStringLiteral("Erreur VTLoadDataPost : %1 %2 %3")
                                .arg(i / 2)
                                .arg(static_cast<double>(x))
                                .arg(static_cast<double>(y)));
                return VT_ERR_SAMPLE_OUT_OF_RANGE;
            }
        }
        // The host sized destination from the stored trial's count: never write beyond it.
        const size_t sized = vt::posturo::callerSizedShape(id, ps.main.id).samples;
        // Two floats per sample: room for 300 samples allows 600 floats, even if the trial in
        // memory holds 700.
        const size_t floats = std::min(ps.main.raw.size(), sized * 2);
        if (destination != nullptr && floats > 0)
            std::memcpy(destination, ps.main.raw.data(), floats * sizeof(float));
        // Also returned when destination is null or the trial is empty, where nothing was copied.
        return VT_OK_SAMPLES_COPIED;
    });
}

// Stores the analysis window and leaves the samples as they are. VTCalculPost and VTGraphPost
// apply it when they next build their working streams, so it must be set before them. Returns the
// larger of the two stored bounds.
VT_API int32_t VTCutPosturo(float firstS, float secondS)
{
    return vt::guardedIdle("VTCutPosturo", VT_ERR_INTERNAL, [&] {
        auto &ps = vt::posturo::posturoState();
        ps.cut = vt::posturo::cutWindow(firstS, secondS);
        return std::max(ps.cut.startS, ps.cut.endS);
    });
}

VT_API void VTSetOutilsDraw(int32_t options, int32_t value, const char *firstBitmap,
                            const char *secondBitmap)
{
    vt::guardedVoid("VTSetOutilsDraw", [&] {
        vt::posturo::setDrawTools(options, value, firstBitmap, secondBitmap);
    });
}

// The arguments go on unchecked, and the result is that of drawCG().
VT_API int32_t VTDrawCG(int32_t id, int32_t count, int32_t offsetX, int32_t offsetY,
                        float zoom, uint8_t referenceKind, uint8_t background)
{
    return vt::guardedInitialised("VTDrawCG", VT_ERR_TRIAL_NOT_LOADED, [&] {
        return vt::posturo::drawCG(id, count, offsetX, offsetY, zoom, referenceKind,
                                   background);
    });
}

VT_API int32_t VTDrawMultiCG(const int32_t *ids, int32_t loadId, int32_t offsetX,
                             int32_t offsetY, float zoom, uint8_t referenceKind,
                             uint8_t background)
{
    return vt::guardedInitialised("VTDrawMultiCG", VT_ERR_NO_DRAWING_WINDOW, [&] {
        return vt::posturo::drawMultiCG(ids, loadId, offsetX, offsetY, zoom, referenceKind,
                                        background);
    });
}

// Takes three more arrays than VTDrawMultiCG: image counts, line colours and tool colours. No
// pointer is tested at this level before drawMultiCGColors() gets it.
VT_API int32_t VTDrawMultiCGColors(const int32_t *ids, const int32_t *imageCounts,
                                   const int32_t *lineColors, const int32_t *toolColors,
                                   int32_t loadId, int32_t offsetX, int32_t offsetY, float zoom,
                                   uint8_t referenceKind, uint8_t background)
{
    return vt::guardedInitialised("VTDrawMultiCGColors", VT_ERR_NO_DRAWING_WINDOW, [&] {
        return vt::posturo::drawMultiCGColors(ids, imageCounts, lineColors, toolColors, loadId,
                                              offsetX, offsetY, zoom, referenceKind,
                                              background);
    });
}
