// Pressure images of a walkway mat with someone walking across it.
//
// The mat is `modules` modules of 64 × 64 cells laid end to end: columns run along the walk
// (column 0 is the end where the walker comes in), rows across it (row 0 on the walker's
// left). An image is columns × 64 bytes, row by row; a cell reads the mean pressure over
// its area in kPa (1 count = 1 kPa, limited to 255).
//
// The walker takes `steps` steps at a fixed speed and cadence, feet alternating, each foot
// turned out by the foot angle and set half the step width beside the walking line. A
// contact rolls from heel strike (the heel alone) over flat foot to push-off (heel up, the
// load on the metatarsal heads and toes) and toe off; the foot then swings off the mat
// until its next contact. The contacts are known exactly (`contacts()`), so a test can
// compare what it measures in the images with the true gait.
//
// Every image is a pure function of the options and its index.
#pragma once

#include <cstdint>
#include <vector>

namespace pressure {

enum class GaitScene {
    Walk,       // a steady walk across the mat
    StopMidMat, // after stopSteps steps the trailing foot comes beside the leading one and
                // the walker stands still until the recording ends
    Shuffle,    // short, slow steps: consecutive prints overlap along the mat and in time
    OneFootOff, // the right foot sets down beside the mat: only left prints on the mat
};

struct GaitOptions
{
    GaitScene scene = GaitScene::Walk;
    int modules = 4;             // 1 to 4 modules of 64 × 64 cells
    double cellPitchMm = 7.8125; // along and across the mat
    double frameRateHz = 100.0;  // images per second
    int imageCount = 0;          // 0: up to the last toe off plus leadOutMs
    double speedMps = 1.2;
    double cadenceStepsPerMin = 110.0;
    double stepWidthMm = 100.0; // between the two feet's walking lines
    double footAngleDeg = 7.0;  // out-toeing of each foot from the walking direction
    double footLengthMm = 250.0;
    double stanceFraction = 0.62; // share of the gait cycle that a foot is on the ground
    int steps = 6;
    bool leftFootFirst = true;
    double firstHeelMm = 60.0; // back of the first step's heel from column 0's edge; may be
                               // negative (the walk starts before the mat)
    double leadInMs = 100.0;   // empty mat before the first heel strike
    double leadOutMs = 100.0;
    int stopSteps = 3; // StopMidMat: normal steps before the walker stops
    double bodyMassKg = 70.0;
};

// One contact of the walk, whether or not it lies on the mat.
struct GaitContact
{
    bool left = true;
    double heelMm = 0.0;     // back of the heel along the mat, from column 0's edge
    double toeMm = 0.0;      // heel + foot length along the walking direction
    double backMm = 0.0;     // the print's extent along the mat: rearmost point
    double frontMm = 0.0;    // and foremost point (a toe, turned out by the angle)
    double lineMm = 0.0;     // walking line of this foot across the mat, from row 0's edge
    double angleDeg = 0.0;   // foot angle: out-toeing from the walking direction
    double strikeMs = 0.0;   // heel strike
    double toeOffMs = 0.0;   // toe off (the end of the recording for a standing foot)
    int firstImage = 0;      // first image in contact
    int endImage = 0;        // one past the last image in contact
    bool standing = false;   // the walker stopped on this foot: flat until the end
    bool onMat = false;      // the whole print lies on the mat
    bool touchesMat = false; // some of the print lies on the mat
};

class GaitModel
{
public:
    explicit GaitModel(GaitOptions options);

    const GaitOptions &options() const { return m_options; }
    int columns() const { return m_options.modules * kModuleCells; }
    int rows() const { return kModuleCells; }
    int imageSize() const { return columns() * rows(); }
    int imageCount() const { return m_imageCount; }
    double imagePeriodMs() const { return 1000.0 / m_options.frameRateHz; }
    double stepLengthMm() const;
    double stepTimeMs() const { return 60000.0 / m_options.cadenceStepsPerMin; }

    // Every contact of the walk in order, on the mat or not.
    const std::vector<GaitContact> &contacts() const { return m_contacts; }

    // Image `index` (columns × rows bytes).
    std::vector<uint8_t> image(int index) const;
    // All images one after the other.
    std::vector<uint8_t> images() const;

    static constexpr int kModuleCells = 64;

private:
    void addContact(bool left, double heelMm, double strikeMs, double toeOffMs);
    void drawContact(const GaitContact &contact, double tMs, std::vector<uint8_t> &out) const;

    GaitOptions m_options;
    std::vector<GaitContact> m_contacts;
    int m_imageCount = 0;
};

} // namespace pressure
