// The page "Analyse détaillée" over eight measures: two recordings replayed from the
// simulated force plate (tests/data/cop-bds) and copies of them, with a norm whose length
// range no measure meets. The parameter grid shows the library's values in their formats,
// coloured and hinted by the norm; the drawing switches give their flags; hiding, making
// active and unloading move the active measure as the buttons show; the zoom rectangle,
// the animation interval, the filters and their twins on the graph page, and the popup's
// files. The rules that need no window are checked on their own first. A screenshot of
// the page goes to build/screenshots.
#include "RecordedMeasures.h"

#include "AnalysisPage.h"
#include "GraphOptions.h"
#include "MessageBoxes.h"
#include "Norms.h"
#include "TMesures.h"
#include "TfmGraph.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using clinical::AnalysisPage;
using clinical::DrawingZoom;
using clinical::MeasureButtons;
using clinical::TfmGraph;
using clinical::TMesures;
using vt::test::ChosenSource;
using vt::test::ClinicalBed;
using vt::test::Recording;
using vt::test::screenshot;

constexpr int kReplayMs = 8000; // 320 samples at 40 Hz: 2 s beyond the 6 s the CG drops
// Two trials are recorded and six copied in turn, so odd slots hold the first replay and even
// slots the second.
constexpr int kSlots = 8;
constexpr int kDeadlineMs = 30000;
constexpr int kReference = 3;        // "Centre du Polygone", the page's first reference
constexpr double kLengthMaxMm = 1.0; // no trajectory is that short: length outside
constexpr double kSurfaceMaxMm2 = 1.0e6;

// ---- Rules without a window -----------------------------------------------------------------

TEST(MeasureButtonRules, HidingTheActiveMeasureMovesTheActiveSlot)
{
    struct Case
    {
        const char *what;
        int count;
        QList<int> hiddenBefore;
        int active;
        int toggled;
        int expectedActive;
    };
    // Slots count from 1. The search goes upwards first and then downwards: of four measures with
    // 3 hidden, hiding the active 2 gives 4; with 4 hidden instead, hiding the active 3 finds
    // nothing above and gives 2.
    const Case cases[] = {
        {"the next shown one", 3, {}, 2, 2, 3},
        {"the last one: the previous shown one", 3, {}, 3, 3, 2},
        {"the next is hidden: the one after it", 4, {3}, 2, 2, 4},
        {"none after: the nearest before", 4, {4}, 3, 3, 2},
        {"none shown at all: it stays", 2, {1}, 2, 2, 2},
        {"another measure: the active one stays", 3, {}, 1, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MeasureButtons b;
        b.setCount(c.count);
        for (int n : c.hiddenBefore)
            b.toggle(n);
        // Set after the earlier ones are hidden, so that whatever those toggles did to the active
        // slot does not count.
        b.setActive(c.active);
        b.toggle(c.toggled);
        EXPECT_FALSE(b.shown(c.toggled));
        EXPECT_EQ(b.active(), c.expectedActive);
        // A hidden measure cannot be made active.
        EXPECT_FALSE(b.makeActive(c.toggled));
    }
}

TEST(MeasureButtonRules, UnloadingMovesTheLaterMeasuresWithTheirState)
{
    MeasureButtons b;
    b.setCount(3);
    b.toggle(3);
    b.setActive(2);
    // Slot 3 moves down to 2 and keeps its hidden state. The active number stays 2, so here the
    // active measure is a hidden one.
    b.unload(2);
    EXPECT_EQ(b.count(), 2);
    EXPECT_EQ(b.active(), 2);
    EXPECT_TRUE(b.shown(1));
    EXPECT_FALSE(b.shown(2)); // measure 3, hidden, is now slot 2
    b.unload(2);              // the last one: the one before becomes active
    EXPECT_EQ(b.active(), 1);
    // Slot 2 was hidden before it was unloaded; growing the count again must not bring that state
    // back.
    b.setCount(3); // loaded again: new slots are shown
    EXPECT_TRUE(b.shown(2) && b.shown(3));
}

TEST(AnalysisRules, DrawingFlagsAndThePointsRule)
{
    clinical::DrawingSwitches s;
    // The defaults give 0x59. The last case below, where ellipse, axes and slope are off, shows
    // that these three make up its bits.
    EXPECT_EQ(clinical::drawingFlags(s), 0x59);
    s.points = true;
    EXPECT_EQ(clinical::drawingFlags(s), 0x5d);
    // The points need one of the two trajectories. With both off their bit 0x04 is left out,
    // although s.points is still true; turning statoCG on brings it back without touching
    // s.points.
    s.stato = false;
    EXPECT_FALSE(clinical::pointsAllowed(s));
    EXPECT_EQ(clinical::drawingFlags(s), 0x59);
    s.statoCG = true;
    EXPECT_EQ(clinical::drawingFlags(s), 0x5d);
    s = {};
    s.ellipse = s.axes = s.slope = false;
    s.grid = s.feet = true;
    // Grid is 0x02 and feet 0x20. The trajectory switch is still on here and adds no bit of its
    // own.
    EXPECT_EQ(clinical::drawingFlags(s), 0x22);
}

TEST(AnalysisRules, AnimationInterval)
{
    struct Case
    {
        int frequencyHz, speed, current, expectedMs;
    };
    // The rows fit 1000 / frequency - 65 x speed, at least 1 ms: 40 Hz at speed -10 gives 25 + 650
    // = 675, 5 Hz at speed 2 gives 200 - 130 = 70, and 40 Hz at speed 1 would be -40 and becomes
    // 1. At 0 Hz there is nothing to divide by, and the current interval is kept.
    const Case cases[] = {
        {40, 0, 99, 25}, {40, 10, 99, 1}, {40, -10, 99, 675},
        {5, 2, 99, 70},  {40, 1, 99, 1},  {0, 3, 99, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequencyHz << " Hz, speed " << c.speed);
        EXPECT_EQ(clinical::animationIntervalMs(c.frequencyHz, c.speed, c.current), c.expectedMs);
    }
}

TEST(AnalysisRules, ZoomRectangle)
{
    constexpr int kBox = 440;
    const DrawingZoom zoomed{-30, 12, 2.0f};
    struct Case
    {
        const char *what;
        DrawingZoom before;
        QPoint start, end;
        float expectedScale;
        bool unchanged;
    };
    // The new scale is the old one times the box over the rectangle's larger side: 440 / 110 = 4
    // from scale 1, and 2 x 440 / 88 = 10 for the rectangle of 22 by 88 px.
    const Case cases[] = {
        {"20 px is a click", zoomed, {100, 100}, {120, 110}, 2.0f, true},
        {"leftwards gives 1:1", zoomed, {200, 100}, {150, 200}, 1.0f, false},
        {"at the largest scale nothing more", {0, 0, 100.0f}, {10, 10}, {60, 60}, 100.0f, true},
        {"a rectangle of 110 px: x4", {}, {100, 100}, {210, 150}, 4.0f, false},
        {"its larger side counts", zoomed, {100, 100}, {122, 188}, 10.0f, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const DrawingZoom z = clinical::zoomForRectangle(c.before, c.start, c.end, kBox);
        EXPECT_FLOAT_EQ(z.scale, c.expectedScale);
        // Here the offsets must stay as well; in the other cases the loop checks the scale alone.
        if (c.unchanged) {
            EXPECT_EQ(z, c.before);
        }
    }
    // A leftward drag clears the offsets too, not just the scale.
    EXPECT_EQ(clinical::zoomForRectangle(zoomed, {200, 100}, {150, 200}, kBox), DrawingZoom{});
    // The rectangle's corner becomes the box's corner: with the library's mapping
    // (pixel = origin + offset + mm x scale), the point under the corner lands on (0, 0).
    const double originX = kBox / 2.0;
    const double originY = kBox * (1.0 - 135.47 / 440.0);
    const QPoint corner(100, 100);
    const DrawingZoom z = clinical::zoomForRectangle(zoomed, corner, {210, 150}, kBox);
    // The rectangle is 110 px wide, so the scale goes from 2 to 8 and k is 4. In x the corner lies
    // 100 - 220 + 30 = -90 px from the old origin; four times that is -360, so an offset of about
    // 140 brings it to 0. One pixel of tolerance leaves room for whole-pixel offsets.
    const double k = z.scale / zoomed.scale;
    EXPECT_NEAR(originX + z.offsetX + k * (corner.x() - originX - zoomed.offsetX), 0.0, 1.0);
    EXPECT_NEAR(originY + z.offsetY + k * (corner.y() - originY - zoomed.offsetY), 0.0, 1.0);
}

// ---- The page over recorded measures --------------------------------------------------------

class AnalysisPageTest : public vt::test::RecordedMeasures
{
protected:
    static void SetUpTestSuite()
    {
        // The recordings take real time, so they are made once for the suite; the tests share the
        // trials and differ in what they load.
        startRecorded({Recording{ChosenSource::ReplayA, kReplayMs},
                       Recording{ChosenSource::ReplayB, kReplayMs}},
                      kSlots);
        // Nothing to add a norm to; the base class's SetUp reports the stored error for each test.
        if (!s_started)
            return;
        // A norm whose surface range holds every measure and whose length range none.
        vt::storage::Connection &c = ClinicalBed::db();
        c.exec(QStringLiteral("INSERT INTO Norme (NOM, SURF_Min, SURF_Max, SURF_Moy, LONG_Min, "
                              "LONG_Max, LONG_Moy) VALUES ('Analyse', 0, ?, 500, 0, ?, 0.5)"),
               {kSurfaceMaxMm2, kLengthMaxMm});
        // The row just inserted has the highest key, which is how it is found again.
        QSqlQuery key = c.query(QStringLiteral("SELECT MAX(PK_NORME) FROM Norme"));
        s_normKey = key.next() ? key.value(0).toInt() : 0;
        // The norm hangs on the trial, not on the measure. It is set before a test loads its set,
        // so that the loaded slots already carry it.
        for (int id : s_trials)
            c.exec(QStringLiteral("UPDATE Posturo SET FK_Norm = ? WHERE ID_Acq = ?"),
                   {s_normKey, id});
    }

    void SetUp() override
    {
        RecordedMeasures::SetUp();
        const QString app = qEnvironmentVariable("EQUORIX_HOME");
        // Built in order of dependence: both the form and the page are given the set, and the page
        // is then given the form.
        m_set = std::make_unique<TMesures>(ClinicalBed::db().db());
        m_graph = std::make_unique<TfmGraph>(*m_set, app);
        m_page = std::make_unique<AnalysisPage>(*m_set, ClinicalBed::db().db(), app);
        m_page->setGraphForm(m_graph.get());
        m_page->resize(1280, 820);
        m_page->show();
        // The tests ask isVisible(), send mouse events and grab the drawing, so the window has to
        // be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the page holds a pointer to the graph form, and both were given
        // the set.
        m_page.reset();
        m_graph.reset();
        m_set.reset();
        // The filter is set in the library, which outlives the page and the set; left on, it would
        // change the values the next test reads.
        VTSetFilterPost(std::array<int32_t, kSlots>{}.data(), 0);
    }

    void load(int count)
    {
        // The return value is the number of measures loaded by this call, not the size of the set.
        ASSERT_EQ(m_set->load(s_patient.measures.mid(0, count)), count);
        // The set is shared by both pages, and each is told of the change by its own call.
        m_page->measuresChanged();
        m_graph->measuresChanged();
    }
    template <typename T> T *child(const QString &name) const
    {
        T *w = m_page->findChild<T *>(name);
        // The filter buttons of the graph page sit in a widget outside m_page's own children, so
        // that is searched second.
        if (!w)
            w = m_page->graphFilterControls()->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QToolButton *button(const QString &name) const { return child<QToolButton>(name); }

    // The library's parameters of slot n's trial, computed here.
    static std::pair<std::array<float, 41>, std::array<float, 46>> libraryValues(int32_t id)
    {
        // The argument is a trial's ID_Acq, not a slot number. The array sizes match what
        // VTCalculPost writes, and the page's parameter entries index straight into them.
        std::array<float, 41> stabilo{};
        std::array<float, 46> spectral{};
        // Computed for kReference: a comparison with the grid holds only while the page shows that
        // reference.
        EXPECT_EQ(VTCalculPost(id, kReference, stabilo.data(), spectral.data()), 1);
        return {stabilo, spectral};
    }
    void expectGridOf(int32_t id)
    {
        // Values are taken afresh under the filter now in force, so the same check serves for raw
        // and for filtered measures. Comparing the formatted text tests the rounding and the unit
        // as well.
        const auto [stabilo, spectral] = libraryValues(id);
        for (const clinical::AnalysisParameter &p : clinical::analysisParameters()) {
            SCOPED_TRACE(p.name);
            const float v = p.spectral ? spectral[size_t(p.entry)] : stabilo[size_t(p.entry)];
            EXPECT_EQ(child<QLabel>(QLatin1String(p.name))->text(),
                      QString::asprintf(p.format, double(v)));
        }
    }
    QColor valueColour(const char *name) const
    {
        return child<QLabel>(QLatin1String(name))->palette().color(QPalette::WindowText);
    }
    QImage drawing() const { return m_page->drawingBox()->grab().toImage(); }
    static int inkPixels(const QImage &image)
    {
        int ink = 0;
        // The background is sampled near the right edge at half height, where no trace is
        // expected. Only every second pixel in each direction is looked at, so a count of 200
        // stands for some 800 pixels.
        const QRgb background = image.pixel(image.width() - 2, image.height() / 2);
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                ink += image.pixel(x, y) != background;
        return ink;
    }

    // Pixels of slot n's screen line colour in the drawing.
    int slotPixels(const QImage &image, int n) const
    {
        // The colour comes from the options in the same folder the page was given. Slot n is entry
        // n - 1, and a pixel counts on an exact match, so blended edge pixels are left out.
        const QRgb colour = clinical::readGraphOptions(qEnvironmentVariable("EQUORIX_HOME"))
                                .screenLine[size_t(n - 1)]
                                .rgb();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == colour;
        return count;
    }

    // The bounding box of the pixels that are neither grey nor white: the trajectories.
    static QRect colouredArea(const QImage &image)
    {
        // Starts as a null rectangle, which the first coloured pixel replaces; a picture in greys
        // alone leaves it null.
        QRect area;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() != c.green() || c.green() != c.blue())
                    area |= QRect(x, y, 1, 1);
            }
        }
        return area;
    }

    static inline int s_normKey = 0;
    // Declared so that plain destruction also takes the page first and the set last.
    std::unique_ptr<TMesures> m_set;
    std::unique_ptr<TfmGraph> m_graph;
    std::unique_ptr<AnalysisPage> m_page;
};

TEST_F(AnalysisPageTest, ParameterGridShowsTheLibraryValuesAgainstTheNorm)
{
    // Empty set: nothing shown, no hint.
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lSurface"))->text().isEmpty());
    EXPECT_FALSE(button(QStringLiteral("B_Ana_1"))->isVisible());
    load(kSlots);
    // Loading makes the last measure active.
    EXPECT_EQ(m_set->activeSlot(), kSlots);
    // Slot 8 is active already, so the first click must leave it so. Ending on slot 1 makes it the
    // active one for the checks after the loop.
    for (int n : {kSlots, 1}) {
        SCOPED_TRACE(n);
        QTest::mouseClick(button(QStringLiteral("B_Ana_%1").arg(n)), Qt::LeftButton);
        EXPECT_EQ(m_set->activeSlot(), n);
        EXPECT_TRUE(
            m_graph->findChild<QToolButton *>(QStringLiteral("B_Graph_%1").arg(n))->isChecked());
        expectGridOf(m_set->slot(n).id);
    }
    // Surface within its range, length outside, the others without a range.
    const std::optional<clinical::NormRow> norm =
        clinical::readNorm(ClinicalBed::db().db(), s_normKey);
    // Fatal, because the norm is dereferenced below.
    ASSERT_TRUE(norm.has_value());
    // Black stands for a value within its range and also for one without a range; red is for one
    // outside. The norm gives 0 to 1000000 for the surface and 0 to 1 mm for the length.
    EXPECT_EQ(valueColour("lSurface"), QColor(Qt::black));
    EXPECT_EQ(valueColour("lLongueur"), QColor(Qt::red));
    EXPECT_EQ(valueColour("lXMoyen"), QColor(Qt::black));
    // The hint reads minimum, mean, maximum, straight from the row inserted for the suite.
    EXPECT_EQ(child<QLabel>(QStringLiteral("lSurface"))->toolTip(),
              QStringLiteral("(0.00 > 500.00 < 1000000.00)"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lLongueur_Caption"))->toolTip(),
              clinical::normText(&*norm, int(clinical::NormParameter::Length)));
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lXMoyen"))->toolTip().isEmpty());
    // Shown in seconds: the trials last 8000 ms.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("eDuration"))->text(), QStringLiteral("8"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("eFrequence"))->text(), QStringLiteral("40"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("eType"))->text(), m_set->slot(1).protocolCode);
    EXPECT_EQ(button(QStringLiteral("B_Ana_3"))->toolTip(), clinical::measureHint(m_set->slot(3)));

    // Another reference: the values follow, and the graph page's reference with them.
    auto *reference = child<QComboBox>(QStringLiteral("cbBaseAna"));
    EXPECT_EQ(reference->currentText(), QStringLiteral("Centre du Polygone"));
    m_page->setReferenceKind(0);
    EXPECT_EQ(m_graph->referenceKind(), 0);
    std::array<float, 41> stabilo{};
    // The spectral values are not needed, so null is passed for them; lYMoyen shows entry 12 of
    // the other array.
    VTCalculPost(m_set->slot(1).id, 0, stabilo.data(), nullptr);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lYMoyen"))->text(),
              QString::asprintf("%.01f mm", double(stabilo[12])));
    // Back to the first reference before the pictures are taken.
    m_page->setReferenceKind(kReference);

    screenshot(*m_page, QStringLiteral("analysis_page"));
    EXPECT_GT(inkPixels(drawing()), 200) << "the statokinesigram is drawn";
    // Each measure in its own colour. Measures 1 to 6 copy the two recordings of 7 and 8
    // and lie under them; hiding measure 8 uncovers measure 6.
    const QImage all = drawing();
    EXPECT_GT(slotPixels(all, kSlots - 1), 0);
    EXPECT_GT(slotPixels(all, kSlots), 0);
    EXPECT_EQ(slotPixels(all, kSlots - 2), 0);
    m_page->toggleMeasure(kSlots);
    const QImage hidden = drawing();
    EXPECT_EQ(slotPixels(hidden, kSlots), 0) << "a hidden measure is not drawn";
    EXPECT_GT(slotPixels(hidden, kSlots - 2), 0);
    // Shown again, so that the coloured area below takes in both recordings.
    m_page->toggleMeasure(kSlots);
    // The trajectories zoomed: a rectangle around their coloured pixels.
    const QRect traces = colouredArea(drawing()).adjusted(-30, -30, 30, 30);
    ASSERT_FALSE(traces.isEmpty());
    // Pressed at the top left and released at the bottom right, since a leftward drag would reset
    // the zoom. A scale above 2 means the framed traces took up less than half of the box.
    QTest::mousePress(m_page->drawingBox(), Qt::LeftButton, {}, traces.topLeft());
    QTest::mouseRelease(m_page->drawingBox(), Qt::LeftButton, {}, traces.bottomRight());
    EXPECT_GT(m_page->zoom().scale, 2.0f);
    screenshot(*m_page, QStringLiteral("analysis_page_zoomed"));
}

TEST_F(AnalysisPageTest, DrawingSwitchesGiveTheirFlags)
{
    load(2);
    EXPECT_EQ(m_page->drawingFlags(), 0x59);
    auto *stato = child<QCheckBox>(QStringLiteral("cbStato"));
    auto *cg = child<QCheckBox>(QStringLiteral("cbCG"));
    auto *points = child<QCheckBox>(QStringLiteral("cbRisque"));
    child<QCheckBox>(QStringLiteral("cbGrille"))->click();
    points->click();
    // The grid adds 2 and the points 4 to the default 0x59.
    EXPECT_EQ(m_page->drawingFlags(), 0x59 + 2 + 4);
    const QImage withGrid = drawing();
    stato->click();
    // With both trajectories off the page itself unchecks the points and disables the box, so
    // their 4 is gone and the grid's 2 remains.
    EXPECT_FALSE(points->isChecked());
    EXPECT_FALSE(points->isEnabled());
    EXPECT_EQ(m_page->drawingFlags(), 0x59 + 2);
    cg->click();
    // Showing the CG allows the points again but does not check them: the user has to choose them
    // anew.
    EXPECT_TRUE(points->isEnabled());
    EXPECT_FALSE(points->isChecked());
    child<QCheckBox>(QStringLiteral("cbGrille"))->click();
    EXPECT_TRUE(drawing() != withGrid) << "a switch repaints the drawing";
}

TEST_F(AnalysisPageTest, HidingMeasuresHidesThemOnTheGraphPageToo)
{
    load(kSlots);
    // Created after the load, so it counts just the changes made from here on.
    QSignalSpy active(m_page.get(), &AnalysisPage::activeSlotChanged);
    // Right button on the active (last) measure: the one before becomes active.
    m_page->toggleMeasure(kSlots);
    EXPECT_EQ(m_set->activeSlot(), kSlots - 1);
    EXPECT_FALSE(child<QFrame>(QStringLiteral("P_Ana_8"))->isVisible());
    EXPECT_FALSE(m_graph->slotShown(kSlots));
    // Hiding the active measure announces the new slot once, with its number as the argument.
    ASSERT_EQ(active.count(), 1);
    EXPECT_EQ(active.at(0).at(0).toInt(), kSlots - 1);
    // A hidden measure's button does not make it active.
    QTest::mouseClick(button(QStringLiteral("B_Ana_8")), Qt::LeftButton);
    EXPECT_EQ(m_set->activeSlot(), kSlots - 1);
    EXPECT_TRUE(button(QStringLiteral("B_Ana_7"))->isChecked());
    // Right button on the graph page's button shows it again everywhere.
    Q_EMIT m_graph->measureToggled(kSlots);
    EXPECT_TRUE(child<QFrame>(QStringLiteral("P_Ana_8"))->isVisible());
    EXPECT_TRUE(m_graph->slotShown(kSlots));
    // Hiding a measure in the middle: the next one.
    m_page->makeActive(4);
    m_page->toggleMeasure(4);
    // All eight are shown again by now, so the search upwards stops at the very next slot.
    EXPECT_EQ(m_set->activeSlot(), 5);
}

TEST_F(AnalysisPageTest, UnloadingTheMiddleOfThreeAndEveryMeasure)
{
    load(3);
    // Read before the unload, because the slots are renumbered by it and the third measure has to
    // be recognised in slot 2.
    const int32_t first = m_set->slot(1).id;
    const int32_t third = m_set->slot(3).id;
    const QString thirdHint = clinical::measureHint(m_set->slot(3));
    QSignalSpy changed(m_page.get(), &AnalysisPage::measureSetChanged);
    m_page->makeActive(2);

    // Cancelled: nothing moves.
    practice::messages::queueAnswer(QMessageBox::Cancel);
    QTest::mouseClick(button(QStringLiteral("B_Ana_Del")), Qt::LeftButton);
    // Count and signal are both checked, since a cancelled question must leave the set as it was
    // and tell nobody.
    EXPECT_EQ(m_set->count(), 3);
    EXPECT_EQ(changed.count(), 0);

    practice::messages::queueAnswer(QMessageBox::Ok);
    QTest::mouseClick(button(QStringLiteral("B_Ana_Del")), Qt::LeftButton);
    // Nothing left in the queue means that the question really was asked and took the answer.
    EXPECT_EQ(practice::messages::pendingAnswers(), 0);
    EXPECT_EQ(m_set->count(), 2);
    EXPECT_EQ(m_set->slot(1).id, first);
    EXPECT_EQ(m_set->slot(2).id, third);
    // A slot beyond the count can still be read; its id is 0.
    EXPECT_EQ(m_set->slot(3).id, 0);
    // The number stays 2 but now means the former third measure, which is why its hint and its
    // values are expected below.
    EXPECT_EQ(m_set->activeSlot(), 2);
    EXPECT_EQ(button(QStringLiteral("B_Ana_2"))->toolTip(), thirdHint);
    EXPECT_FALSE(button(QStringLiteral("B_Ana_3"))->isVisible());
    EXPECT_FALSE(m_graph->findChild<QToolButton *>(QStringLiteral("B_Graph_3"))->isVisible());
    EXPECT_EQ(changed.count(), 1);
    expectGridOf(third);

    // Shift held on release: every measure after one question.
    practice::messages::queueAnswer(QMessageBox::Ok);
    QTest::mouseClick(button(QStringLiteral("B_Ana_Del")), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(practice::messages::pendingAnswers(), 0);
    // One answer was queued and both remaining measures are gone, so the question is not repeated
    // for each.
    EXPECT_EQ(m_set->count(), 0);
    EXPECT_EQ(m_set->slot(1).id, 0);
    EXPECT_FALSE(button(QStringLiteral("B_Ana_1"))->isVisible());
    EXPECT_FALSE(button(QStringLiteral("B_Ana_Del"))->isEnabled());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lSurface"))->text().isEmpty());
    // One signal for the whole unload, although two measures went.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(AnalysisPageTest, ZoomRectangleAndReset)
{
    load(2);
    QWidget *box = m_page->drawingBox();
    // Kept to show later that the picture changes, not just the stored zoom.
    const QImage before = drawing();
    // A small rectangle does not zoom.
    QTest::mousePress(box, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(box, {115, 112});
    QTest::mouseRelease(box, Qt::LeftButton, {}, {115, 112});
    // The rectangle is 15 by 12 px, within the 20 px that count as a click.
    EXPECT_EQ(m_page->zoom(), DrawingZoom{});
    // A real one does, and the picture changes.
    QTest::mousePress(box, Qt::LeftButton, {}, {60, 60});
    QTest::mouseMove(box, {160, 120});
    QTest::mouseRelease(box, Qt::LeftButton, {}, {160, 120});
    // The rectangle is 100 by 60 px from scale 1, so the scale is the box's width over 100.
    EXPECT_FLOAT_EQ(m_page->zoom().scale, float(box->width()) / 100.0f);
    EXPECT_NE(drawing(), before);
    // Right-button drag pans.
    const DrawingZoom zoomed = m_page->zoom();
    QTest::mousePress(box, Qt::RightButton, {}, {100, 100});
    QTest::mouseMove(box, {130, 90});
    QTest::mouseRelease(box, Qt::RightButton, {}, {130, 90});
    // The drag's 30 px right and 10 px up go into the offsets as they are, not multiplied by the
    // scale.
    EXPECT_EQ(m_page->zoom().offsetX, zoomed.offsetX + 30);
    EXPECT_EQ(m_page->zoom().offsetY, zoomed.offsetY - 10);
    // Leftwards gives 1:1 back, and so does B_Zoom.
    QTest::mousePress(box, Qt::LeftButton, {}, {200, 100});
    QTest::mouseRelease(box, Qt::LeftButton, {}, {120, 160});
    EXPECT_EQ(m_page->zoom(), DrawingZoom{});
    QTest::mousePress(box, Qt::LeftButton, {}, {60, 60});
    QTest::mouseRelease(box, Qt::LeftButton, {}, {160, 160});
    // Zoomed again first, as otherwise the button would have nothing to undo.
    EXPECT_NE(m_page->zoom(), DrawingZoom{});
    QTest::mouseClick(button(QStringLiteral("B_Zoom")), Qt::LeftButton);
    EXPECT_EQ(m_page->zoom(), DrawingZoom{});
}

TEST_F(AnalysisPageTest, NavigationAndAnimation)
{
    load(2);
    // A loaded measure starts out drawn whole. Slot 2 is used because it is drawn last and no
    // other trace covers it.
    const int wholeTrace = slotPixels(drawing(), 2);
    QTest::mouseClick(button(QStringLiteral("B_Ana_Prem_Img")), Qt::LeftButton);
    EXPECT_EQ(m_set->slot(1).currentImage, 1);
    EXPECT_EQ(m_set->slot(2).currentImage, 1);
    EXPECT_LT(slotPixels(drawing(), 2), wholeTrace / 4)
        << "every measure is drawn up to its current image";
    QTest::mouseClick(button(QStringLiteral("B_Ana_Img_Prec")), Qt::LeftButton);
    // Going back from image 1 wraps round to the last one, and going forward from there returns to
    // 1.
    EXPECT_EQ(m_set->slot(2).currentImage, m_set->slot(2).imageCount);
    QTest::mouseClick(button(QStringLiteral("B_Ana_Img_Suiv")), Qt::LeftButton);
    EXPECT_EQ(m_set->slot(2).currentImage, 1);

    m_page->setSpeed(0);
    // The trials run at 40 Hz, so speed 0 plays them in real time, 1000 / 40 = 25 ms an image.
    EXPECT_EQ(m_page->animationInterval(), 25);
    m_page->setSpeed(10);
    EXPECT_EQ(m_page->animationInterval(), 1);
    QTest::mouseClick(button(QStringLiteral("B_Ana_Anime")), Qt::LeftButton);
    EXPECT_TRUE(m_page->animating());
    // Both measures start from image 1, so passing 3 takes several steps of the timer. The wait
    // ends as soon as the condition holds, and at the latest after the deadline.
    QTRY_VERIFY_WITH_TIMEOUT(m_set->slot(1).currentImage > 3 && m_set->slot(2).currentImage > 3,
                             kDeadlineMs);
    // Any command of the page stops it and releases "Animer".
    QTest::mouseClick(button(QStringLiteral("B_Ana_Last_Img")), Qt::LeftButton);
    EXPECT_FALSE(m_page->animating());
    EXPECT_FALSE(button(QStringLiteral("B_Ana_Anime"))->isChecked());
    EXPECT_EQ(m_set->slot(1).currentImage, m_set->slot(1).imageCount);
}

TEST_F(AnalysisPageTest, FiltersAreOneGroupWithTheirTwinsOnTheGraphPage)
{
    load(2);
    auto *group = child<QGroupBox>(QStringLiteral("gbParamStabilo"));
    // Kept before a filter is on, to prove later that filtering changes the value and that
    // releasing it restores it.
    const QString rawLength = child<QLabel>(QStringLiteral("lLongueur"))->text();
    QToolButton *pb = button(QStringLiteral("B_Ana_Filtre1"));
    QToolButton *ph = button(QStringLiteral("B_Ana_Filtre2"));
    QToolButton *graphPb = button(QStringLiteral("B_Graph_Filtre1"));
    QToolButton *graphPh = button(QStringLiteral("B_Graph_Filtre2"));
    EXPECT_EQ(pb->toolTip(), QStringLiteral("Filtre Passe Bas < 0.4 Hz"));

    QTest::mouseClick(pb, Qt::LeftButton);
    EXPECT_TRUE(pb->isChecked() && graphPb->isChecked());
    EXPECT_EQ(group->title(), QStringLiteral("Paramètres stabilométriques - PB"));
    expectGridOf(m_set->slot(2).id);
    // The grid check alone would also pass if neither side were filtered; this one shows that the
    // value moved.
    EXPECT_NE(child<QLabel>(QStringLiteral("lLongueur"))->text(), rawLength);

    // PH on the graph page releases PB on both pages.
    QTest::mouseClick(graphPh, Qt::LeftButton);
    EXPECT_FALSE(pb->isChecked() || graphPb->isChecked());
    EXPECT_TRUE(ph->isChecked() && graphPh->isChecked());
    EXPECT_EQ(group->title(), QStringLiteral("Paramètres stabilométriques - PH"));
    expectGridOf(m_set->slot(2).id);

    // Both up: the raw measures again.
    QTest::mouseClick(ph, Qt::LeftButton);
    // Clicking the pressed button releases it, and its twin follows.
    EXPECT_FALSE(ph->isChecked() || graphPh->isChecked());
    EXPECT_EQ(group->title(), QStringLiteral("Paramètres stabilométriques"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lLongueur"))->text(), rawLength);

    // A measure loaded while a filter is down is filtered like the others: slot 3 holds a
    // copy of slot 1's trial.
    QTest::mouseClick(pb, Qt::LeftButton);
    // The reference value has to come from slot 1, whose trial slot 3 is a copy of.
    m_page->makeActive(1);
    const QString filteredLength = child<QLabel>(QStringLiteral("lLongueur"))->text();
    // Adds to the two measures already there and returns 1 for this call; the new one lands in
    // slot 3 and becomes active.
    ASSERT_EQ(m_set->load({s_patient.measures.at(2)}), 1);
    m_page->measuresChanged();
    ASSERT_EQ(m_set->activeSlot(), 3);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lLongueur"))->text(), filteredLength);
}

TEST_F(AnalysisPageTest, PopupCopiesSavesAndExports)
{
    load(2);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString app = qEnvironmentVariable("EQUORIX_HOME");

    const QString bmp = out.filePath(QStringLiteral("stato.bmp"));
    ASSERT_TRUE(m_page->saveDrawing(bmp));
    const QImage saved(bmp);
    EXPECT_EQ(saved.size(), m_page->drawingBox()->size());
    EXPECT_GT(inkPixels(saved), 200);
    // The picture goes to the chosen file, and no working copy may stay behind in the application
    // folder.
    EXPECT_FALSE(QFile::exists(app + QStringLiteral("/_system.bmp")));

    // Emptied first, so that an image left from before cannot pass the check.
    QApplication::clipboard()->clear();
    m_page->copyDrawing();
    EXPECT_EQ(QApplication::clipboard()->image().size(), m_page->drawingBox()->size());

    const QString xlsx = out.filePath(QStringLiteral("series.xlsx"));
    QString error;
    EXPECT_TRUE(m_page->exportSeries(xlsx, &error)) << error.toStdString();
    // Shows that a file with content was written; the series inside are not read back.
    EXPECT_GT(QFileInfo(xlsx).size(), 0);
}

} // namespace
