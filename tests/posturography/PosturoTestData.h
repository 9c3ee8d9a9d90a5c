// The real force-plate recordings of tests/data/cop-bds, read for the posturography
// tests and benchmarks.
#pragma once

#include <string>
#include <vector>

namespace vt::test {

struct CopRecording
{
    std::string trial;            // e.g. "BDS00001"
    double heightCm = 0.0;
    double copVeloCmPerS = 0.0;   // published mean speed of the raw centre of pressure
    int frequencyHz = 100;
    std::vector<float> samplesMm; // X, Y pairs in millimetres
};

// Every recording listed in <folder>/trials.tsv; empty when the folder is missing.
std::vector<CopRecording> loadCopRecordings(const std::string &folder);

// The recording taken down (or up) to another rate by linear interpolation, keeping
// `seconds` of it (all of it when 0).
std::vector<float> resampleCop(const CopRecording &rec, int frequencyHz, double seconds = 0.0);

} // namespace vt::test
