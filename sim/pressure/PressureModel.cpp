#include "PressureModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace pressure {

namespace {

constexpr double kGravity = 9.81;         // m/s²
constexpr double kToeOutRad = 0.12;       // feet turned out by about 7° when standing
constexpr double kStanceHalfWidthMm = 80; // from the plate's middle to each foot's axis

// A soft region under the foot: its centre and half axes in foot lengths, u along the foot
// from the back of the heel, v across it towards the little toe. The pressure inside falls
// as exp(-r⁴), flat in the middle and steep at the edge like a loaded pad of tissue.
struct Region
{
    double u;
    double v;
    double halfU;
    double halfV;
};

enum RegionIndex {
    Heel,
    Midfoot,
    Mth1,
    Mth23,
    Mth45,
    Hallux,
    Toe2,
    Toe3,
    Toe4,
    Toe5,
    kRegionCount
};

constexpr std::array<Region, kRegionCount> kRegions{{
    {0.130, 0.000, 0.110, 0.100},  // heel pad
    {0.420, 0.085, 0.140, 0.050},  // lateral midfoot band (the medial arch stays off)
    {0.720, -0.100, 0.055, 0.055}, // first metatarsal head
    {0.740, -0.010, 0.060, 0.070}, // second and third metatarsal heads
    {0.690, 0.100, 0.055, 0.060},  // fourth and fifth metatarsal heads
    {0.910, -0.100, 0.045, 0.040}, // hallux
    {0.890, -0.010, 0.025, 0.022}, // second toe
    {0.865, 0.050, 0.025, 0.022},  // third toe
    {0.835, 0.100, 0.025, 0.022},  // fourth toe
    {0.800, 0.145, 0.025, 0.022},  // fifth toe
}};

// How a standing foot shares the load of its forefoot (metatarsal heads and toes).
constexpr std::array<double, kRegionCount> kForefootShare{0.0,  0.0,  0.25, 0.30, 0.20,
                                                          0.14, 0.04, 0.03, 0.02, 0.02};
constexpr double kStandingMidfootShare = 0.08;

using Shares = std::array<double, kRegionCount>;

struct Foot
{
    double xMm;      // middle of the foot's length on the plate, from the plate's centre
    double yMm;      // positive towards the back edge
    double angleRad; // toe-out
    bool left;
    double loadN;
    Shares shares; // fraction of loadN on each region
};

uint64_t splitMix(uint64_t &state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double unit(uint64_t &state)
{
    return static_cast<double>(splitMix(state) >> 11) * 0x1.0p-53;
}

// Slow sway of a load fraction: two sines with periods of a few seconds whose frequencies
// and phases come from the seed.
double sway(uint32_t seed, uint64_t salt, double slowAmp, double fastAmp, double tS)
{
    uint64_t state = (uint64_t{seed} << 8) ^ salt;
    const double slowHz = 0.12 + 0.15 * unit(state);
    const double fastHz = 0.35 + 0.30 * unit(state);
    const double slowPhase = 2 * std::numbers::pi * unit(state);
    const double fastPhase = 2 * std::numbers::pi * unit(state);
    return slowAmp * std::sin(2 * std::numbers::pi * slowHz * tS + slowPhase) +
           fastAmp * std::sin(2 * std::numbers::pi * fastHz * tS + fastPhase);
}

Shares standingShares(double heelShare)
{
    Shares s{};
    s[Heel] = heelShare;
    s[Midfoot] = kStandingMidfootShare;
    const double front = std::max(0.0, 1.0 - heelShare - kStandingMidfootShare);
    for (int r = Mth1; r < kRegionCount; ++r)
        s[r] = front * kForefootShare[r];
    return s;
}

// Roll-over of a step at phase 0 (heel strike) to 1 (toe off): the heel unloads by
// mid-stance, the toes take up to half of the load at push-off.
Shares stepShares(double phase)
{
    Shares s{};
    s[Heel] = std::max(0.0, 1.0 - 1.7 * phase);
    const double toes = 0.5 * std::clamp((phase - 0.55) / 0.45, 0.0, 1.0);
    s[Midfoot] = kStandingMidfootShare * (1.0 - std::abs(2.0 * phase - 1.0));
    const double metatarsals = std::max(0.0, 1.0 - s[Heel] - toes - s[Midfoot]);
    const double metatarsalSum =
        kForefootShare[Mth1] + kForefootShare[Mth23] + kForefootShare[Mth45];
    const double toeSum = 1.0 - metatarsalSum;
    for (int r = Mth1; r <= Mth45; ++r)
        s[r] = metatarsals * kForefootShare[r] / metatarsalSum;
    for (int r = Hallux; r < kRegionCount; ++r)
        s[r] = toes * kForefootShare[r] / toeSum;
    return s;
}

std::vector<Foot> feetAt(const ModelOptions &o, int index)
{
    const double weightN = o.bodyMassKg * kGravity;
    const double tS = index * o.imageIntervalMs / 1000.0;
    switch (o.scene) {
    case Scene::TwoFeet: {
        const double leftShare = 0.5 + sway(o.seed, 1, 0.045, 0.020, tS);
        const double heelShare = 0.52 + sway(o.seed, 2, 0.060, 0.025, tS);
        return {{-kStanceHalfWidthMm, 0.0, kToeOutRad, true, weightN * leftShare,
                 standingShares(heelShare)},
                {kStanceHalfWidthMm, 0.0, kToeOutRad, false, weightN * (1.0 - leftShare),
                 standingShares(heelShare)}};
    }
    case Scene::OneFoot: {
        // Balance on one foot is kept at the ankle: the load rocks more between heel and
        // forefoot than on two feet.
        const double heelShare = 0.50 + sway(o.seed, 3, 0.090, 0.040, tS);
        return {{0.0, 0.0, 0.0, true, weightN, standingShares(heelShare)}};
    }
    case Scene::Step: {
        const int contact = std::max(1, o.stepContactImages);
        const int cycle = contact + std::max(0, o.stepEmptyImages);
        const int k = index % cycle;
        if (k >= contact)
            return {};
        const double phase = (k + 0.5) / contact;
        const double loadN = weightN * 1.05 * std::sqrt(std::sin(std::numbers::pi * phase));
        return {{0.0, 0.0, 0.05, false, loadN, stepShares(phase)}};
    }
    case Scene::Nobody:
        break;
    }
    return {};
}

// Adds the pressure of one foot (kPa) to the map of cells.
void addFoot(const ModelOptions &o, const Foot &foot, std::vector<double> &kPa)
{
    const int n = o.size;
    const double pitch = o.plateSideMm / n;
    const double length = o.footLengthMm;
    const double s = std::sin(foot.angleRad);
    const double c = std::cos(foot.angleRad);
    // Towards the toes (row 0 is the front) and towards the little toe.
    const double dirX = foot.left ? -s : s;
    const double dirY = -c;
    const double latX = foot.left ? -c : c;
    const double latY = s;
    std::vector<double> weight(kPa.size());
    for (int r = 0; r < kRegionCount; ++r) {
        if (foot.shares[r] <= 0.0)
            continue;
        const Region &region = kRegions[static_cast<size_t>(r)];
        double sum = 0.0;
        for (int row = 0; row < n; ++row) {
            const double dy = (row + 0.5) * pitch - o.plateSideMm / 2 - foot.yMm;
            for (int col = 0; col < n; ++col) {
                const double dx = (col + 0.5) * pitch - o.plateSideMm / 2 - foot.xMm;
                const double u = (dx * dirX + dy * dirY) / length + 0.5;
                const double v = (dx * latX + dy * latY) / length;
                const double a = (u - region.u) / region.halfU;
                const double b = (v - region.v) / region.halfV;
                const double q = a * a + b * b;
                const double w = q < 6.0 ? std::exp(-q * q) : 0.0;
                weight[static_cast<size_t>(row * n + col)] = w;
                sum += w;
            }
        }
        if (sum <= 0.0)
            continue;
        // N spread over mm² gives MPa; 1000 kPa per MPa.
        const double scale = foot.loadN * foot.shares[r] / (sum * pitch * pitch) * 1000.0;
        for (size_t i = 0; i < kPa.size(); ++i)
            kPa[i] += weight[i] * scale;
    }
}

} // namespace

PressureModel::PressureModel(ModelOptions options)
    : m_options(std::move(options))
{
    m_options.size = std::max(1, m_options.size);
}

std::vector<uint8_t> PressureModel::next()
{
    return image(m_index++);
}

std::vector<uint8_t> PressureModel::image(int index) const
{
    const ModelOptions &o = m_options;
    const size_t cells = static_cast<size_t>(o.size) * static_cast<size_t>(o.size);
    std::vector<double> kPa(cells, 0.0);
    for (const Foot &foot : feetAt(o, index))
        addFoot(o, foot, kPa);

    std::vector<uint8_t> out(cells);
    uint64_t noiseState = (uint64_t{o.seed} << 32) ^ static_cast<uint32_t>(index) ^ 0x5EED;
    for (size_t i = 0; i < cells; ++i) {
        long value = std::lround(kPa[i]);
        if (o.noise) {
            const uint64_t r = splitMix(noiseState);
            if (value > 0)
                value += static_cast<long>(r % 3) - 1;
            else if (r % 24 == 0)
                value = 1 + static_cast<long>((r >> 8) % 4);
        }
        out[i] = static_cast<uint8_t>(std::clamp(value, 0L, 255L));
    }
    for (int cell : o.ghostCells) {
        if (cell >= 0 && static_cast<size_t>(cell) < cells) {
            auto &value = out[static_cast<size_t>(cell)];
            value = std::max(value, o.ghostValue);
        }
    }
    if (o.deadColumn >= 0 && o.deadColumn < o.size) {
        for (int row = 0; row < o.size; ++row)
            out[static_cast<size_t>(row * o.size + o.deadColumn)] = 0;
    }
    return out;
}

double PressureModel::loadN(const std::vector<uint8_t> &image) const
{
    double sum = 0.0;
    for (uint8_t v : image)
        sum += v;
    return sum * cellPitchMm() * cellPitchMm() / 1000.0;
}

} // namespace pressure
