// Pressure images of a square plate of pressure cells with someone on it.
//
// An image is size × size bytes, one per cell, row by row; row 0 is the front edge of the
// plate (the toes point towards it) and column 0 its left edge as seen by the person on it.
// A cell reads the mean pressure over its area in kPa (1 count = 1 kPa, limited to 255).
//
// Each foot is a set of soft regions (heel, lateral midfoot, metatarsal heads, hallux and
// lesser toes); each region carries a share of the foot's load and spreads it over the
// cells it covers, so the sum of all cells stays the body weight whatever the cell pitch.
// Standing sways slowly: the load moves between the feet and between heel and forefoot
// (a few hundredths of the load, periods of a few seconds). A step rolls one foot from the
// heel to the toes over a few images, then leaves the plate empty for a few images.
//
// Every image is a pure function of the options, the scene and the image index: two models
// built with the same options give the same images.
#pragma once

#include <cstdint>
#include <vector>

namespace pressure {

enum class Scene {
    TwoFeet, // quiet standing on both feet
    OneFoot, // standing on the left foot in the middle of the plate
    Step,    // the right foot steps on the plate and off again, repeatedly
    Nobody,  // an empty plate
};

struct ModelOptions
{
    int size = 48;              // cells per row and per column
    double plateSideMm = 384.0; // side of the sensing area; cell pitch = side / size
    Scene scene = Scene::TwoFeet;
    uint32_t seed = 1;
    bool noise = true;           // sparse small readings on empty cells, ±1 on loaded ones
    std::vector<int> ghostCells; // cells (row × size + column) that always read ghostValue
    uint8_t ghostValue = 8;      // at least; a ghost cell under a foot reads the larger
    int deadColumn = -1;         // a column that always reads 0 (-1: none)
    double bodyMassKg = 70.0;
    double footLengthMm = 250.0;
    double imageIntervalMs = 50.0; // model time between two images (sway speed)
    int stepContactImages = 12;    // images of one step from heel strike to toe off
    int stepEmptyImages = 6;       // empty images between two steps
};

class PressureModel
{
public:
    explicit PressureModel(ModelOptions options);

    const ModelOptions &options() const { return m_options; }
    double cellPitchMm() const { return m_options.plateSideMm / m_options.size; }

    // Changes what stands on the plate from the next image on; the image index goes on.
    void setScene(Scene scene) { m_options.scene = scene; }

    // The next image (size × size bytes) and the index of the one after it.
    std::vector<uint8_t> next();
    int nextIndex() const { return m_index; }
    void setNextIndex(int index) { m_index = index; }

    // The image of the given index in the current scene, without moving on.
    std::vector<uint8_t> image(int index) const;

    // Load in newtons that an image stands for (sum of the cells × cell area × 1 kPa).
    double loadN(const std::vector<uint8_t> &image) const;

private:
    ModelOptions m_options;
    int m_index = 0;
};

} // namespace pressure
