/*
 * Reads tab-separated force-plate recordings and brings them to another sampling rate. The trial
 * index is read first; its header gives the column positions, and each usable row names the data
 * file to open next, whose centimetre pairs are stored as interleaved X, Y millimetres. Unusable
 * rows and unreadable data files are passed over silently, so callers have to check that they got
 * something. Resampling works on one loaded recording and leaves it unchanged.
 */
#include "PosturoTestData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace vt::test {

namespace {

// Fields of a tab-separated line; a carriage return before the line end is dropped.
std::vector<std::string> splitTabs(std::string line)
{
    // Stripping the carriage return keeps the last header name comparable: "COPy[cm]" followed by
    // one would not match in column().
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '\t'))
        fields.push_back(field);
    return fields;
}

int column(const std::vector<std::string> &header, const std::string &name)
{
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

std::vector<CopRecording> loadCopRecordings(const std::string &folder)
{
    std::vector<CopRecording> recordings;
    std::ifstream index(folder + "/trials.tsv");
    std::string line;
    if (!std::getline(index, line))
        return recordings;
    const auto header = splitTabs(line);
    const int trialCol = column(header, "Trial");
    const int heightCol = column(header, "Height");
    const int veloCol = column(header, "COPvelo");
    if (trialCol < 0 || heightCol < 0 || veloCol < 0)
        return recordings;
    while (std::getline(index, line)) {
        const auto f = splitTabs(line);
        if (f.size() < header.size())
            continue;
        CopRecording rec;
        rec.trial = f[static_cast<size_t>(trialCol)];
        rec.heightCm = std::stod(f[static_cast<size_t>(heightCol)]);
        rec.copVeloCmPerS = std::stod(f[static_cast<size_t>(veloCol)]);

        std::ifstream data(folder + "/" + rec.trial + ".txt");
        std::string row;
        // A listed trial whose data file cannot be opened is left out, while the trials after it
        // are still loaded.
        if (!std::getline(data, row))
            continue;
        const auto cols = splitTabs(row);
        const int xCol = column(cols, "COPx[cm]");
        const int yCol = column(cols, "COPy[cm]");
        if (xCol < 0 || yCol < 0)
            continue;
        while (std::getline(data, row)) {
            const auto v = splitTabs(row);
            if (v.size() < cols.size())
                continue;
            rec.samplesMm.push_back(
                static_cast<float>(std::stod(v[static_cast<size_t>(xCol)]) * 10.0));
            rec.samplesMm.push_back(
                static_cast<float>(std::stod(v[static_cast<size_t>(yCol)]) * 10.0));
        }
        recordings.push_back(std::move(rec));
    }
    return recordings;
}

std::vector<float> resampleCop(const CopRecording &rec, int frequencyHz, double seconds)
{
    const size_t sourceCount = rec.samplesMm.size() / 2;
    const double sourceSeconds = static_cast<double>(sourceCount) / rec.frequencyHz;
    const double keep = seconds > 0.0 && seconds < sourceSeconds ? seconds : sourceSeconds;
    // The 1e-9 keeps a product that rounds to just below a whole number from losing a sample: 51.2
    // s at 40 Hz has to give 2048.
    const auto count = static_cast<size_t>(std::floor(keep * frequencyHz + 1e-9));
    std::vector<float> out;
    out.reserve(2 * count);
    for (size_t k = 0; k < count; ++k) {
        // From 100 Hz to 40 Hz, k = 1 falls at position 2.5, halfway between source samples 2 and
        // 3.
        const double pos = static_cast<double>(k) * rec.frequencyHz / frequencyHz;
        const auto i = static_cast<size_t>(pos);
        const double frac = pos - static_cast<double>(i);
        // Past the last source sample its value is held. An empty recording gives count 0, so the
        // wrapped sourceCount - 1 is not reached.
        const size_t j = std::min(i + 1, sourceCount - 1);
        for (size_t axis = 0; axis < 2; ++axis) {
            const double a = rec.samplesMm[2 * i + axis];
            const double b = rec.samplesMm[2 * j + axis];
            out.push_back(static_cast<float>(a + (b - a) * frac));
        }
    }
    return out;
}

} // namespace vt::test
