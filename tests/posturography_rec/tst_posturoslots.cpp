// Comparison slots, the main stream and the trajectory drawing on stored trials.
#include "RecordingFixture.h"

#include "AcquisitionStore.h"
#include "CentreOfGravity.h"
#include "ColorScale.h"
#include "PosturoState.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using vt::test::GuardedBuffer;
using vt::test::RecordingFixture;

class SlotsTest : public RecordingFixture
{
protected:
    void SetUp() override { startLibrary(2); }

    // Stores a trial of n samples at f Hz: a slow circle of radius 10 mm around
    // (cx, cy); returns its ID_Acq.
    int32_t storeTrial(int n, int f, float cx = 0.0f, float cy = -30.0f, int normKey = 0)
    {
        std::vector<float> samples;
        for (int i = 0; i < n; ++i) {
            const double t = 2.0 * M_PI * i / (4.0 * f);
            samples.push_back(cx + static_cast<float>(10.0 * std::cos(t)));
            samples.push_back(cy + static_cast<float>(10.0 * std::sin(t)));
        }
        return storeSamples(samples, f, normKey);
    }
    int32_t storeSamples(const std::vector<float> &samples, int f, int normKey = 0)
    {
        vt::PosturoRow row;
        row.durationMs = static_cast<int32_t>(samples.size() / 2 * 1000 / f);
        row.frequencyHz = f;
        row.situation = QStringLiteral("0000000");
        row.shoeSize = QStringLiteral("42");
        row.heightCm = QStringLiteral("175");
        row.data = QByteArray(reinterpret_cast<const char *>(samples.data()),
                              static_cast<qsizetype>(samples.size() * sizeof(float)));
        const int32_t id = vt::openTables()->insertPosturo(row);
        if (normKey > 0)
            vt::openTables()->connection().exec(
                QStringLiteral("UPDATE Posturo SET FK_Norm = ? WHERE ID_Acq = ?"), {normKey, id});
        return id;
    }
    static int countPixels(const QImage &image, QRgb colour, const QRect &area)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixel(x, y) == colour ? 1 : 0;
        return n;
    }
};

TEST_F(SlotsTest, LoadsSlotsWithTheirCentreOfGravityEstimate)
{
    const int32_t a = storeTrial(400, 40);
    const int32_t b = storeTrial(200, 20, 5.0f);
    int32_t ids[8] = {a, 0, b, 0, 0, 0, 0, 0};
    ASSERT_EQ(VTLoadMultiPost(ids), 1);
    const auto &ps = vt::posturo::posturoState();
    EXPECT_EQ(ps.slots[0].id, a);
    EXPECT_EQ(ps.slots[2].id, b);
    EXPECT_EQ(ps.slots[2].frequencyHz, 20);
    ASSERT_EQ(ps.slots[0].raw.size(), 800u);
    const auto expected = vt::posturo::estimateCentreOfGravity(
        ps.slots[0].raw, vt::posturo::kPosturoLayout, 1.75, 40,
        vt::posturo::CgSolver::GaussJordan);
    ASSERT_EQ(ps.slots[0].filtered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(ps.slots[0].filtered[i], expected[i], 1e-3) << i;

    // A missing trial empties its slot, clears the window and fails; 0 empties a slot.
    ids[0] = 0;
    ids[2] = 999999;
    EXPECT_EQ(VTLoadMultiPost(ids), -1);
    EXPECT_EQ(ps.slots[0].id, 0);
    EXPECT_EQ(ps.slots[2].id, 0);
    EXPECT_TRUE(ps.slots[2].raw.empty());
}

// Every graph kind whose series hold one value per sample of the window.
constexpr uint8_t kPerSampleGraphs[] = {0, 3, 4, 5, 7, 8};

TEST_F(SlotsTest, CopiesStayWithinTheCountTheSizingExportsGive)
{
    struct Case
    {
        const char *name;
        int durationMs;
        int samplesHeld;
    };
    // 40 Hz; the blob may hold more or fewer samples than Duree says.
    const Case cases[] = {
        {"count rounded from the duration", 1013, 41},
        {"blob longer than announced", 1000, 45},
        {"blob shorter than announced", 1000, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> samples;
        for (int i = 0; i < c.samplesHeld; ++i) {
            samples.push_back(static_cast<float>(i % 7));
            samples.push_back(static_cast<float>(-(i % 5)));
        }
        const int32_t id = storeSamples(samples, 40);
        vt::openTables()->connection().exec(
            QStringLiteral("UPDATE Posturo SET Duree = ? WHERE ID_Acq = ?"), {c.durationMs, id});
        // A longer trial first fills the main and working streams.
        const int32_t longer = storeTrial(400, 40);
        int32_t ids[8] = {longer, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_EQ(VTLoadMultiPost(ids), 1);
        ASSERT_EQ(VTLoadDataPost(longer, nullptr), 0);
        ASSERT_EQ(VTGraphPost(longer, 0, 0, nullptr, nullptr), 1);

        const int32_t n = VTNbImg(id);
        ASSERT_GT(n, 0);
        EXPECT_LE(n, c.samplesHeld);
        EXPECT_NEAR(VTGetDuree(id) * VTGetFreq(id), n, 1e-9);
        const auto count = static_cast<size_t>(n);

        // Not loaded: the library answers from the longer trial's streams.
        GuardedBuffer stale(2 * count);
        EXPECT_EQ(VTLoadDataPost(id, stale.data()), 0);
        EXPECT_TRUE(stale.guardIntact());
        for (uint8_t kind : kPerSampleGraphs) {
            GuardedBuffer first(count), second(count);
            EXPECT_EQ(VTGraphPost(id, kind, 0, first.data(), second.data()), 1);
            EXPECT_TRUE(first.guardIntact() && second.guardIntact()) << int(kind);
        }

        // Loaded: exactly its n samples.
        ids[1] = id;
        ASSERT_EQ(VTLoadMultiPost(ids), 1);
        GuardedBuffer copy(2 * count);
        EXPECT_EQ(VTLoadDataPost(id, copy.data()), 0);
        EXPECT_TRUE(copy.guardIntact());
        EXPECT_EQ(copy.values(), std::vector<float>(samples.begin(), samples.begin() + 2 * n));
        for (uint8_t kind : kPerSampleGraphs) {
            GuardedBuffer first(count), second(count);
            EXPECT_EQ(VTGraphPost(id, kind, 0, first.data(), second.data()), 1);
            EXPECT_TRUE(first.guardIntact() && second.guardIntact()) << int(kind);
        }
        // A window of the first second: (1 - 0) x 40 samples at most.
        VTCutPosturo(0.0f, 1.0f);
        const size_t window = std::min<size_t>(count, 40);
        for (uint8_t kind : kPerSampleGraphs) {
            GuardedBuffer first(window), second(window);
            EXPECT_EQ(VTGraphPost(id, kind, 0, first.data(), second.data()), 1);
            EXPECT_TRUE(first.guardIntact() && second.guardIntact()) << int(kind);
        }
        VTCutPosturo(0.0f, 0.0f);
    }
}

TEST_F(SlotsTest, LoadDataPostRefusesFarSamples)
{
    const int32_t good = storeTrial(100, 20);
    std::vector<float> far(200, 1.0f);
    far[2 * 37] = 1200.0f;
    const int32_t bad = storeSamples(far, 20);
    int32_t ids[8] = {good, bad, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(VTLoadMultiPost(ids), 1);

    std::vector<float> out(200, -7.0f);
    EXPECT_EQ(VTLoadDataPost(bad, out.data()), -2);
    EXPECT_EQ(out, std::vector<float>(200, -7.0f));
    EXPECT_EQ(VTLoadDataPost(good, out.data()), 0);
    EXPECT_EQ(out, vt::posturo::posturoState().slots[0].raw);
    EXPECT_EQ(VTLoadDataPost(good, nullptr), 0);
}

TEST_F(SlotsTest, LoadDataPostCopiesTheSlotEvenWhenItsTrialIsCurrent)
{
    std::vector<float> samples;
    for (int i = 0; i < 200; ++i) {
        samples.push_back(static_cast<float>(10.0 * std::sin(i * 0.05)));
        samples.push_back(-30.0f + static_cast<float>(i % 9));
    }
    samples[2 * 50] = 300.0f; // beyond the plate: a drawing sets it to 0
    const int32_t id = storeSamples(samples, 20);
    int32_t ids[8] = {id, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(VTLoadMultiPost(ids), 1);
    const auto &ps = vt::posturo::posturoState();

    // Drawn first: the current trial holds the same trial, validated.
    ASSERT_EQ(VTDrawCG(id, 200, 0, 0, 1.0f, 0, 2), 1);
    ASSERT_EQ(ps.main.id, id);
    std::vector<float> out(400, 0.0f);
    EXPECT_EQ(VTLoadDataPost(id, out.data()), 0);
    EXPECT_EQ(out, samples);

    // Filtered in its slot: the copy is the filtered trial.
    VTSetFilterPost(ids, 1);
    ASSERT_NE(ps.slots[0].raw, samples);
    EXPECT_EQ(VTLoadDataPost(id, out.data()), 0);
    EXPECT_EQ(out, ps.slots[0].raw);
    EXPECT_EQ(ps.main.raw, ps.slots[0].raw);

    // A slot refused for a far sample still becomes the current trial; the destination
    // is left alone.
    std::vector<float> far(200, 1.0f);
    far[2 * 37] = 1200.0f;
    ids[1] = storeSamples(far, 20);
    ASSERT_EQ(VTLoadMultiPost(ids), 1);
    std::vector<float> untouched(200, -7.0f);
    EXPECT_EQ(VTLoadDataPost(ids[1], untouched.data()), -2);
    EXPECT_EQ(untouched, std::vector<float>(200, -7.0f));
    EXPECT_EQ(ps.main.id, ids[1]);
    EXPECT_EQ(ps.main.raw, far);
}

TEST_F(SlotsTest, CutWindowTruncatesAndSwaps)
{
    struct Case
    {
        float first, second;
        int32_t start, end, result;
    };
    const Case cases[] = {
        {8.7f, 3.2f, 3, 8, 8},
        {-4.0f, 10.9f, 0, 10, 10},
        {0.0f, 0.0f, 0, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VTCutPosturo(c.first, c.second), c.result);
        EXPECT_EQ(vt::posturo::posturoState().cut.startS, c.start);
        EXPECT_EQ(vt::posturo::posturoState().cut.endS, c.end);
    }
}

TEST_F(SlotsTest, DrawCGChecksItsArgumentsAndDraws)
{
    const int32_t id = storeTrial(160, 40);
    // Nothing loaded yet.
    vt::messages::reset();
    EXPECT_EQ(VTDrawCG(0, 10, 0, 0, 1.0f, 0, 2), -5);
    ASSERT_EQ(vt::messages::shown().size(), 1);
    EXPECT_TRUE(vt::messages::shown().front().startsWith("Acqui not loaded : 10\n\r"));
    EXPECT_EQ(VTDrawCG(999999, 10, 0, 0, 1.0f, 0, 2), -1);

    // A count beyond the trial: the message with its line layout, then one sample.
    vt::messages::reset();
    EXPECT_EQ(VTDrawCG(id, 500, 0, 0, 1.0f, 0, 2), 1);
    ASSERT_EQ(vt::messages::shown().size(), 1);
    EXPECT_EQ(vt::messages::shown().front(),
              QStringLiteral("Invalid img nr : 500\n\rFunction       :VTDrawCG\n\r"
                             "Acqui ID       :%1\n\rAcqui type     :6\n\r"
                             "Acqui NbImg    :160")
                  .arg(id));
    EXPECT_EQ(vt::posturo::posturoState().lastDrawnSample, 1);

    // The whole trial with the red centre mark and the grid.
    vt::messages::reset();
    VTSetOutilsDraw(0x40 | 0x02, 0, nullptr, nullptr);
    ASSERT_EQ(VTDrawCG(id, 160, 0, 0, 1.0f, 0, 2), 1);
    EXPECT_TRUE(vt::messages::shown().isEmpty());
    const QImage picture = m_window->grab().toImage();
    // The plate origin: middle, 135.47/440 of the height above the bottom.
    const QPoint origin(300, static_cast<int>(600 - 600 * 135.47 / 440.0));
    EXPECT_GT(countPixels(picture, qRgb(255, 0, 0), QRect(origin - QPoint(8, 8), QSize(17, 17))),
              5);
    // The trajectory circle (radius 10 mm around (0, -30)) lies in its box.
    const double px = 600.0 / 440.0;
    const QRect box(static_cast<int>(300 - 12 * px),
                    static_cast<int>(origin.y() + (30 - 12) * px), static_cast<int>(24 * px),
                    static_cast<int>(24 * px));
    const QRgb background = picture.pixel(590, 590);
    EXPECT_LT(countPixels(picture, background, box), box.width() * box.height());

    VTInitDraw(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(VTDrawCG(id, 10, 0, 0, 1.0f, 0, 2), -2);
    int32_t four[4] = {id, 0, 0, 0};
    EXPECT_EQ(VTDrawMultiCG(four, id, 0, 0, 1.0f, 0, 2), -2);
}

// Each trial of a multiple drawing in its own colours, up to its own sample: the analysis
// page's animation shows on every measure.
TEST_F(SlotsTest, MultiDrawingUsesEachTrialsColoursAndSampleCount)
{
    // Two circles of radius 10 mm, one turn in 160 samples, left and right of the axis.
    const int32_t a = storeTrial(160, 40, -60.0f);
    const int32_t b = storeTrial(160, 40, 60.0f);
    const int32_t ids[8] = {a, b};
    ASSERT_EQ(VTLoadMultiPost(ids), 1);
    const QRgb green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), magenta = qRgb(255, 0, 255);
    const int32_t all[8] = {};
    const int32_t noTools[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    const double px = 600.0 / 440.0;
    // The pixel box of a circle's quarter around (cxMm, -30): dx, dy = +1 right or up.
    const auto quarter = [&](double cxMm, int dx, int dy) {
        const QPointF centre(300 + cxMm * px, 600 - 600 * 135.47 / 440.0 + 30 * px);
        const double r = 12 * px;
        return QRectF(centre, centre + QPointF(dx * r, -dy * r)).normalized().toRect();
    };
    const auto whole = [&](double cxMm) {
        return quarter(cxMm, 1, 1).united(quarter(cxMm, -1, -1));
    };
    const auto draw = [&](const int32_t *counts, const int32_t *lines, const int32_t *tools) {
        EXPECT_EQ(VTDrawMultiCGColors(ids, counts, lines, tools, a, 0, 0, 1.0f, 0, 2), 1);
        return m_window->grab().toImage();
    };

    // The hosts' drawing: both trials in the palette's pens.
    VTSetOutilsDraw(0, 0, nullptr, nullptr);
    const int32_t four[4] = {a, b, 0, 0};
    ASSERT_EQ(VTDrawMultiCG(four, a, 0, 0, 1.0f, 0, 2), 1);
    QImage picture = m_window->grab().toImage();
    const QRgb background = picture.pixel(590, 590);
    for (double cx : {-60.0, 60.0}) {
        const QRect box = whole(cx);
        EXPECT_LT(countPixels(picture, background, box), box.width() * box.height()) << cx;
    }

    // Two colours, two trials.
    const int32_t lines[8] = {0x00FF00, 0xFF0000, -1, -1, -1, -1, -1, -1};
    picture = draw(all, lines, noTools);
    EXPECT_GT(countPixels(picture, green, whole(-60)), 20);
    EXPECT_EQ(countPixels(picture, blue, whole(-60)), 0);
    EXPECT_GT(countPixels(picture, blue, whole(60)), 20);
    EXPECT_EQ(countPixels(picture, green, whole(60)), 0);

    // A line colour -1 hides its trial, its ellipse too.
    VTSetOutilsDraw(0x01, 0, nullptr, nullptr);
    const int32_t firstOnly[8] = {0x00FF00, -1, -1, -1, -1, -1, -1, -1};
    const int32_t tools[8] = {0xFF00FF, 0xFF00FF, -1, -1, -1, -1, -1, -1};
    picture = draw(all, firstOnly, tools);
    EXPECT_GT(countPixels(picture, magenta, whole(-60).adjusted(-30, -30, 30, 30)), 20)
        << "the ellipse in the tool colour";
    const QRect right = whole(60).adjusted(-30, -30, 30, 30);
    EXPECT_EQ(countPixels(picture, background, right), right.width() * right.height());
    VTSetOutilsDraw(0, 0, nullptr, nullptr);

    // A quarter turn (40 samples from angle 0) stays in the upper right quarter; the
    // second trial, drawn whole, goes round.
    const int32_t counts[8] = {40, 0};
    picture = draw(counts, lines, noTools);
    EXPECT_GT(countPixels(picture, green, quarter(-60, 1, 1)), 5);
    EXPECT_EQ(countPixels(picture, green, quarter(-60, -1, -1)), 0);
    EXPECT_GT(countPixels(picture, blue, quarter(60, -1, -1)), 5);
}

// The clinical program hands the foot pictures over once and passes no file afterwards:
// a picture stays until another file is given.
TEST_F(SlotsTest, BackgroundPicturesStayUntilAnotherFileIsGiven)
{
    const int32_t id = storeTrial(160, 40);
    const auto picture = [this](const char *name, QRgb colour) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_app.file(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, "BMP")) << name;
        return path.toStdString();
    };
    const QRgb left = qRgb(10, 200, 30);
    const QRgb right = qRgb(200, 10, 30);
    const QRgb other = qRgb(20, 30, 220);
    // Colour of the bottom right corner of the drawing, away from the trajectory and the
    // texts, in background mode 1 (first picture) or 3 (second).
    const auto corner = [&](uint8_t background) {
        EXPECT_EQ(VTDrawCG(id, 160, 0, 0, 1.0f, 0, background), 1);
        return m_window->grab().toImage().pixel(590, 590);
    };

    VTSetOutilsDraw(0, 0, picture("PG.BMP", left).c_str(), picture("PD.BMP", right).c_str());
    EXPECT_EQ(corner(1), left);
    EXPECT_EQ(corner(3), right);

    VTSetOutilsDraw(0x40, 0, nullptr, nullptr);
    EXPECT_EQ(corner(1), left) << "no file: the first picture stays";
    EXPECT_EQ(corner(3), right) << "no file: the second picture stays";
    VTSetOutilsDraw(0x40, 0, "", "");
    EXPECT_EQ(corner(1), left) << "an empty name gives no file either";

    VTSetOutilsDraw(0, 0, picture("other.bmp", other).c_str(), nullptr);
    EXPECT_EQ(corner(1), other) << "a new file replaces the picture";
    EXPECT_EQ(corner(3), right);

    // A file that cannot be read leaves no picture rather than the previous one.
    VTSetOutilsDraw(0, 0, m_app.file("missing.bmp").toUtf8().constData(), nullptr);
    EXPECT_EQ(corner(1), qRgb(0, 0, 0)) << "the background colour";
}

TEST_F(SlotsTest, MainStreamValidatesSamplesAndNormRectangleIsDrawn)
{
    std::vector<float> samples(80, 2.0f);
    samples[10] = 300.0f;          // sample 5, X beyond the plate
    samples[21] = std::nanf("");   // sample 10, Y not a number
    vt::openTables()->connection().exec(
        QStringLiteral("INSERT INTO Norme (NOM, XMoy_Min, XMoy_Max, YMoy_Min, YMoy_Max) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {QStringLiteral("Adulte"), -20.0, 20.0, -40.0, 10.0});
    const int32_t id = storeSamples(samples, 20, 1);
    ASSERT_EQ(VTDrawCG(id, 40, 0, 0, 1.0f, 0, 2), 1);
    const auto &main = vt::posturo::posturoState().main;
    EXPECT_EQ(main.raw[10], 0.0f);
    EXPECT_EQ(main.raw[21], 0.0f);
    EXPECT_EQ(main.raw[11], 2.0f);

    vt::colors::setColor(vt::colors::kOverlay, vt::colors::rgb(0, 200, 0));
    VTSetOutilsDraw(0x80, 0, nullptr, nullptr);
    int32_t four[4] = {id, 0, 0, 0};
    ASSERT_EQ(VTDrawMultiCG(four, 0, 0, 0, 1.0f, 0, 2), 1);
    const QImage picture = m_window->grab().toImage();
    const double px = 600.0 / 440.0;
    const int originY = static_cast<int>(600 - 600 * 135.47 / 440.0);
    // Left edge of the rectangle at X = -20 mm, between Y = -40 and 10 mm.
    const int x = static_cast<int>(std::lround(300 - 20 * px));
    EXPECT_GT(countPixels(picture, qRgb(0, 200, 0),
                          QRect(x - 2, static_cast<int>(originY - 5 * px), 5, 10)),
              5);
    vt::colors::resetPalette();
}

} // namespace
