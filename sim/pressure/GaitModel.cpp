#include "GaitModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace pressure {

namespace {

constexpr double kGravity = 9.81; // m/s²
// Regions reach this far (in half axes) from their centre; the pressure inside falls as
// exp(-r⁴), so the edge keeps about 6 % of the middle's pressure.
constexpr double kRegionReach = 1.3;
// A shuffle's step is this share of the foot length: the prints overlap along the mat.
constexpr double kShuffleStepFootLengths = 0.6;
constexpr double kShuffleStanceFraction = 0.8;
// A right foot beside the mat sets down this far outside its edge.
constexpr double kOffMatMarginMm = 150.0;
// How long the StopMidMat walker stands still after the last step (recording length).
constexpr double kStandingMs = 1000.0;

// A soft region under the foot: its centre and half axes in foot lengths, u along the foot
// from the back of the heel, v across it towards the little toe.
struct Region
{
    double u;
    double v;
    double halfU;
    double halfV;
};

enum RegionIndex { Heel, Midfoot, Mth1, Mth23, Mth45, Hallux, Toe2, Toe3, Toe4, Toe5, kRegions };

constexpr std::array<Region, kRegions> kFootRegions{{
    {0.130, 0.000, 0.110, 0.095},  // heel pad
    {0.420, 0.080, 0.140, 0.050},  // lateral midfoot band (the medial arch stays off)
    {0.720, -0.090, 0.055, 0.055}, // first metatarsal head
    {0.740, 0.000, 0.060, 0.065},  // second and third metatarsal heads
    {0.690, 0.100, 0.055, 0.055},  // fourth and fifth metatarsal heads
    {0.910, -0.090, 0.045, 0.040}, // hallux
    {0.890, 0.000, 0.025, 0.022},  // second toe
    {0.865, 0.050, 0.025, 0.022},  // third toe
    {0.835, 0.095, 0.025, 0.022},  // fourth toe
    {0.800, 0.135, 0.025, 0.022},  // fifth toe
}};

// How the forefoot's load is shared among metatarsal heads and toes.
constexpr std::array<double, kRegions> kForefootShare{0.0,  0.0,  0.25, 0.30, 0.20,
                                                      0.14, 0.04, 0.03, 0.02, 0.02};
constexpr double kMidfootShare = 0.08;
// Phase of the stance at which a standing foot stays: flat, heel and forefoot loaded.
constexpr double kStandingPhase = 0.3;

using Shares = std::array<double, kRegions>;

// Roll-over of a contact from heel strike (phase 0: the heel alone) over flat foot to
// push-off (the heel off from phase 0.59, the toes take up to half of the load).
Shares rollShares(double phase)
{
    Shares s{};
    s[Heel] = std::max(0.0, 1.0 - 1.7 * phase);
    const double toes = 0.5 * std::clamp((phase - 0.55) / 0.45, 0.0, 1.0);
    s[Midfoot] = kMidfootShare * (1.0 - std::abs(2.0 * phase - 1.0));
    const double metatarsals = std::max(0.0, 1.0 - s[Heel] - toes - s[Midfoot]);
    const double metatarsalSum =
        kForefootShare[Mth1] + kForefootShare[Mth23] + kForefootShare[Mth45];
    for (int r = Mth1; r <= Mth45; ++r)
        s[r] = metatarsals * kForefootShare[r] / metatarsalSum;
    for (int r = Hallux; r < kRegions; ++r)
        s[r] = toes * kForefootShare[r] / (1.0 - metatarsalSum);
    return s;
}

// Share of the body weight on a foot during its stance: never 0 while the foot is down, so
// that the whole contact shows on the mat; two feet share the weight in double support.
double loadShare(double phase)
{
    return 0.3 + 0.8 * std::sin(std::numbers::pi * phase);
}

int imageAt(double ms, double periodMs)
{
    return static_cast<int>(std::ceil(ms / periodMs - 1e-9));
}

} // namespace

GaitModel::GaitModel(GaitOptions options)
    : m_options(options)
{
    if (m_options.scene == GaitScene::Shuffle) {
        const double stepMm = kShuffleStepFootLengths * m_options.footLengthMm;
        m_options.speedMps = stepMm / stepTimeMs();
        m_options.stanceFraction = std::max(m_options.stanceFraction, kShuffleStanceFraction);
    }
    const double stance = m_options.stanceFraction * 2.0 * stepTimeMs();
    const bool stops = m_options.scene == GaitScene::StopMidMat;
    const int normalSteps =
        stops ? std::min(m_options.stopSteps, m_options.steps) : m_options.steps;
    for (int k = 0; k < normalSteps; ++k) {
        const bool left = (k % 2 == 0) == m_options.leftFootFirst;
        const double strike = m_options.leadInMs + k * stepTimeMs();
        addContact(left, m_options.firstHeelMm + k * stepLengthMm(), strike, strike + stance);
    }
    double endMs = 0.0;
    if (stops && normalSteps > 0) {
        // The trailing foot comes beside the last one; both stay down until the end.
        GaitContact &last = m_contacts.back();
        last.standing = true;
        const double strike = last.strikeMs + stepTimeMs();
        endMs = strike + kStandingMs;
        last.toeOffMs = endMs;
        addContact(!last.left, last.heelMm, strike, endMs);
        m_contacts.back().standing = true;
    } else {
        for (const GaitContact &c : m_contacts)
            endMs = std::max(endMs, c.toeOffMs);
        endMs += m_options.leadOutMs;
    }
    m_imageCount =
        m_options.imageCount > 0 ? m_options.imageCount : imageAt(endMs, imagePeriodMs());
    for (GaitContact &c : m_contacts) {
        c.firstImage = std::min(imageAt(c.strikeMs, imagePeriodMs()), m_imageCount);
        c.endImage = std::min(imageAt(c.toeOffMs, imagePeriodMs()), m_imageCount);
    }
}

double GaitModel::stepLengthMm() const
{
    return m_options.speedMps * stepTimeMs();
}

void GaitModel::addContact(bool left, double heelMm, double strikeMs, double toeOffMs)
{
    const double pitch = m_options.cellPitchMm;
    const double middle = rows() * pitch / 2.0;
    GaitContact c;
    c.left = left;
    c.heelMm = heelMm;
    c.angleDeg = m_options.footAngleDeg;
    c.toeMm = heelMm + m_options.footLengthMm * std::cos(c.angleDeg * std::numbers::pi / 180.0);
    c.lineMm = left ? middle - m_options.stepWidthMm / 2.0 : middle + m_options.stepWidthMm / 2.0;
    if (!left && m_options.scene == GaitScene::OneFootOff)
        c.lineMm = rows() * pitch + kOffMatMarginMm;
    c.strikeMs = strikeMs;
    c.toeOffMs = toeOffMs;
    // Extent of the regions along the mat: an ellipse of half axes A along the foot and B
    // across it reaches sqrt((A cos)² + (B sin)²) along the mat.
    const double angle = c.angleDeg * std::numbers::pi / 180.0;
    const double length = m_options.footLengthMm;
    c.backMm = std::numeric_limits<double>::max();
    c.frontMm = std::numeric_limits<double>::lowest();
    for (const Region &g : kFootRegions) {
        // The foot frame of drawContact: across the foot is (-sin, ±cos) on the mat.
        const double across = -std::sin(angle);
        const double cx = heelMm + (g.u * std::cos(angle) + g.v * across) * length;
        const double reach = kRegionReach * std::hypot(g.halfU * length * std::cos(angle),
                                                       g.halfV * length * std::sin(angle));
        c.backMm = std::min(c.backMm, cx - reach);
        c.frontMm = std::max(c.frontMm, cx + reach);
    }
    const double matLength = columns() * pitch;
    const double halfWidth = 0.3 * m_options.footLengthMm; // generous: toes turned out
    const bool acrossOn = c.lineMm - halfWidth >= 0.0 && c.lineMm + halfWidth <= rows() * pitch;
    const bool acrossTouches = c.lineMm + halfWidth > 0.0 && c.lineMm - halfWidth < rows() * pitch;
    c.onMat = acrossOn && c.backMm >= 0.0 && c.frontMm + pitch <= matLength;
    c.touchesMat = acrossTouches && c.frontMm > 0.0 && c.backMm < matLength;
    m_contacts.push_back(c);
}

void GaitModel::drawContact(const GaitContact &contact, double tMs, std::vector<uint8_t> &out) const
{
    if (tMs < contact.strikeMs || tMs >= contact.toeOffMs)
        return;
    const double phase = contact.standing
                             ? kStandingPhase
                             : (tMs - contact.strikeMs) / (contact.toeOffMs - contact.strikeMs);
    const double loadN =
        m_options.bodyMassKg * kGravity * (contact.standing ? 0.5 : loadShare(phase));
    const Shares shares = rollShares(phase);

    // Foot frame: a along the foot, l across it towards the little toe, in mat millimetres
    // (x along the mat, y across it from row 0). The left foot's outside is towards row 0.
    const double side = contact.left ? -1.0 : 1.0;
    const double angle = contact.angleDeg * std::numbers::pi / 180.0;
    const double ax = std::cos(angle), ay = side * std::sin(angle);
    const double lx = -std::sin(angle), ly = side * std::cos(angle);
    const double length = m_options.footLengthMm;
    const double pitch = m_options.cellPitchMm;
    const double cellAreaM2 = (pitch / 1000.0) * (pitch / 1000.0);
    const int cols = columns();

    std::vector<double> weights;
    for (int r = 0; r < kRegions; ++r) {
        if (shares[r] <= 0.0)
            continue;
        const Region &g = kFootRegions[r];
        const double cx = contact.heelMm + (g.u * ax + g.v * lx) * length;
        const double cy = contact.lineMm + (g.u * ay + g.v * ly) * length;
        const double reach = kRegionReach * std::max(g.halfU, g.halfV) * length;
        const int c0 = static_cast<int>(std::floor((cx - reach) / pitch));
        const int c1 = static_cast<int>(std::ceil((cx + reach) / pitch));
        const int r0 = static_cast<int>(std::floor((cy - reach) / pitch));
        const int r1 = static_cast<int>(std::ceil((cy + reach) / pitch));
        // Weights over every cell the region covers, on the mat or not, so that the part
        // of a print beside the mat takes its share of the load with it.
        weights.assign(static_cast<size_t>((c1 - c0 + 1) * (r1 - r0 + 1)), 0.0);
        double sum = 0.0;
        for (int row = r0; row <= r1; ++row) {
            for (int col = c0; col <= c1; ++col) {
                const double dx = (col + 0.5) * pitch - cx;
                const double dy = (row + 0.5) * pitch - cy;
                const double du = (dx * ax + dy * ay) / (g.halfU * length);
                const double dv = (dx * lx + dy * ly) / (g.halfV * length);
                const double r2 = du * du + dv * dv;
                if (r2 > kRegionReach * kRegionReach)
                    continue;
                const double w = std::exp(-r2 * r2);
                weights[static_cast<size_t>((row - r0) * (c1 - c0 + 1) + col - c0)] = w;
                sum += w;
            }
        }
        if (sum <= 0.0)
            continue;
        const double kPaPerWeight = shares[r] * loadN / sum / cellAreaM2 / 1000.0;
        for (int row = std::max(r0, 0); row <= std::min(r1, rows() - 1); ++row) {
            for (int col = std::max(c0, 0); col <= std::min(c1, cols - 1); ++col) {
                const double w =
                    weights[static_cast<size_t>((row - r0) * (c1 - c0 + 1) + col - c0)];
                if (w <= 0.0)
                    continue;
                uint8_t &cell = out[static_cast<size_t>(row * cols + col)];
                const double value = cell + w * kPaPerWeight;
                cell = static_cast<uint8_t>(std::min(255.0, std::round(value)));
            }
        }
    }
}

std::vector<uint8_t> GaitModel::image(int index) const
{
    std::vector<uint8_t> out(static_cast<size_t>(imageSize()), 0);
    const double tMs = index * imagePeriodMs();
    for (const GaitContact &c : m_contacts)
        drawContact(c, tMs, out);
    return out;
}

std::vector<uint8_t> GaitModel::images() const
{
    std::vector<uint8_t> all;
    all.reserve(static_cast<size_t>(imageSize()) * static_cast<size_t>(m_imageCount));
    for (int i = 0; i < m_imageCount; ++i) {
        const std::vector<uint8_t> one = image(i);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

} // namespace pressure
