// The comparison page over measures recorded from the simulated force plate (two real
// recordings replayed, tests/data/cop-bds, and copies of them): the ratios are those of
// the library's parameters, the frames fill and empty as the buttons, the layout and the
// measure set say, a frame dragged onto another swaps with it, and the situations are
// written beside the frames. Screenshots of both layouts go to build/screenshots.
#include "RecordedMeasures.h"

#include "ComparePage.h"
#include "GraphOptions.h"
#include "TMesures.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <array>
#include <functional>
#include <optional>

namespace {

using clinical::ComparePage;
using clinical::TMesures;
using vt::test::ChosenSource;
using vt::test::ClinicalBed;

constexpr int kReplayMs = 5000; // 200 samples at 40 Hz
constexpr int kMeasures = 6;
constexpr int kRombergNormA = 1; // norms of the replays and of their copies
constexpr int kRombergNormB = 2;
constexpr int32_t kDrawingFlags = 0x59 | 0x02;

class ComparePageTest : public vt::test::RecordedMeasures
{
protected:
    static void SetUpTestSuite()
    {
        startRecorded({{ChosenSource::ReplayA, kReplayMs}, {ChosenSource::ReplayB, kReplayMs}},
                      kMeasures);
        if (!s_started)
            return;
        // Measures of replay A keep norm 1, those of B norm 2, each with its Romberg range.
        vt::storage::Connection &db = ClinicalBed::db();
        db.exec(QStringLiteral("UPDATE Norme SET ROMBERG_Min = 10, ROMBERG_Max = 300, "
                               "ROMBERG_Moy = 150 WHERE PK_NORME = ?"),
                {kRombergNormA});
        db.exec(QStringLiteral("UPDATE Norme SET ROMBERG_Min = 20, ROMBERG_Max = 400, "
                               "ROMBERG_Moy = 200 WHERE PK_NORME = ?"),
                {kRombergNormB});
        for (int n = 1; n <= kMeasures; ++n) {
            db.exec(QStringLiteral("UPDATE Posturo SET FK_Norm = ?, Situation = ? "
                                   "WHERE ID_Acq = ?"),
                    {n % 2 == 1 ? kRombergNormA : kRombergNormB,
                     n % 2 == 1 ? QStringLiteral("0000000") : QStringLiteral("1000000"),
                     s_trials.at(n - 1)});
        }
    }

    void SetUp() override
    {
        RecordedMeasures::SetUp();
        if (HasFatalFailure())
            return;
        m_set = std::make_unique<TMesures>(ClinicalBed::db().db());
        m_set->setReferenceKind(0);
        ASSERT_EQ(m_set->load(s_patient.measures), kMeasures);
        m_page = std::make_unique<ComparePage>(*m_set, ClinicalBed::db().db(),
                                               qEnvironmentVariable("EQUORIX_HOME"));
        QObject::connect(m_page.get(), &ComparePage::measureActivated, m_page.get(),
                         [this](int slot) { m_set->setActiveSlot(slot); });
        // The analysis page's drawing switches as they start (ellipse, axes, slope), with
        // the grid.
        VTSetOutilsDraw(kDrawingFlags, 1, nullptr, nullptr);
        m_page->resize(1180, 700);
        m_page->show();
    }
    void TearDown() override
    {
        m_page.reset();
        m_set.reset();
    }

    template <class T> T *child(const QString &name) const
    {
        T *w = m_page->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QToolButton *button(int n) const
    {
        return child<QToolButton>(QStringLiteral("B_Comp_%1").arg(n));
    }
    std::array<int, 4> cells() const
    {
        return {m_page->cell(0), m_page->cell(1), m_page->cell(2), m_page->cell(3)};
    }
    std::array<bool, kMeasures + 1> pressed() const
    {
        std::array<bool, kMeasures + 1> down{};
        for (int n = 1; n <= kMeasures; ++n)
            down[size_t(n)] = button(n)->isChecked();
        return down;
    }
    // Moves the frames to the given slots: empties them, then presses the buttons in order.
    void arrange(bool four, const std::vector<int> &slots)
    {
        child<QToolButton>(four ? QStringLiteral("B_Comp4") : QStringLiteral("B_Comp2"))->click();
        button(1)->click(); // measure 1 out of A
        for (int n : slots)
            button(n)->click();
    }
    // What the library gives for the trial of measure n: length (entry 0) and surface (1).
    static std::array<float, 2> lengthAndSurface(int n)
    {
        std::array<float, 41> stabilo{};
        std::array<float, 46> spectral{};
        EXPECT_EQ(VTCalculPost(s_trials.at(n - 1), 0, stabilo.data(), spectral.data()), 1);
        return {stabilo[0], stabilo[1]};
    }
    static QString ratio(float num, float den)
    {
        return QString::asprintf("%.02f", 100.0 * double(num) / double(den));
    }

    std::unique_ptr<TMesures> m_set;
    std::unique_ptr<ComparePage> m_page;
};

TEST_F(ComparePageTest, TheRatiosAreThoseOfTheLibrarysParameters)
{
    // Measures 1, 3, 5 are replay A (norm 1), 2, 4, 6 replay B (norm 2).
    const auto a = lengthAndSurface(1);
    const auto b = lengthAndSurface(2);
    ASSERT_NE(a[1], b[1]);
    const QString normA = QStringLiteral("(10.00 > 150.00 < 300.00)");
    const QString normB = QStringLiteral("(20.00 > 200.00 < 400.00)");
    struct Expected
    {
        std::optional<std::array<float, 2>> num, den; // nothing: the field stays empty
        QString hint;                                 // Romberg norm of the numerator
    };
    struct Case
    {
        const char *name;
        bool four;
        std::vector<int> pressed; // after the layout is chosen and measure 1 taken out
        std::vector<int> takenOut;
        std::array<int, 4> cells;
        std::array<Expected, 4> ratios; // B / A, D / C, C/A, D/B
    };
    const Case cases[] = {
        {"four frames",
         true,
         {2, 1, 4, 3},
         {},
         {2, 1, 4, 3},
         {{{a, b, normA}, {a, b, normA}, {b, b, normB}, {a, a, normA}}}},
        {"two frames", false, {2, 3}, {}, {2, 3, 0, 0}, {{{a, b, normA}, {}, {}, {}}}},
        {"an empty denominator",
         true,
         {6, 2, 3, 4},
         {6},
         {0, 2, 3, 4},
         {{{b, std::nullopt, normB}, {b, a, normB}, {a, std::nullopt, normA}, {b, b, normB}}}},
        {"empty numerators", true, {4, 6, 5}, {6}, {4, 0, 5, 0}, {{{}, {}, {a, b, normA}, {}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        arrange(c.four, c.pressed);
        for (int n : c.takenOut)
            button(n)->click();
        EXPECT_EQ(cells(), c.cells);
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(r + 1);
            auto *surface = child<QLineEdit>(QStringLiteral("eSurf%1").arg(r + 1));
            auto *length = child<QLineEdit>(QStringLiteral("eLong%1").arg(r + 1));
            EXPECT_EQ(surface->isVisible(), c.four || r == 0);
            const Expected &e = c.ratios[size_t(r)];
            const bool filled = e.num && e.den;
            EXPECT_EQ(surface->text(), filled ? ratio((*e.num)[1], (*e.den)[1]) : QString());
            EXPECT_EQ(length->text(), filled ? ratio((*e.num)[0], (*e.den)[0]) : QString());
            if (c.four || r == 0) {
                EXPECT_EQ(surface->toolTip(), e.hint);
                EXPECT_EQ(length->toolTip(), e.hint);
            }
        }
    }
}

TEST_F(ComparePageTest, TheButtonsFillTheFramesTheLayoutHasRoomFor)
{
    // Loaded in four frames: measures 1 to 4 in A to D, 5 and 6 shown but in none.
    EXPECT_TRUE(m_page->fourFrames());
    EXPECT_EQ(cells(), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(pressed(),
              (std::array<bool, kMeasures + 1>{false, true, true, true, true, false, false}));
    EXPECT_TRUE(button(6)->isVisible());
    EXPECT_FALSE(button(7)->isVisibleTo(m_page.get()));
    auto *sgPanel = child<QTableWidget>(QStringLiteral("sgPanel"));
    EXPECT_FALSE(sgPanel->isVisible());
    EXPECT_EQ(sgPanel->item(2, 0)->text(), QStringLiteral("3"));

    // A fifth measure waits until a frame is free; it then takes the first free one.
    button(5)->click();
    EXPECT_FALSE(button(5)->isChecked());
    EXPECT_EQ(cells(), (std::array<int, 4>{1, 2, 3, 4}));
    button(2)->click();
    EXPECT_EQ(cells(), (std::array<int, 4>{1, 0, 3, 4}));
    EXPECT_EQ(sgPanel->item(1, 0)->text(), QStringLiteral("0"));
    EXPECT_FALSE(button(2)->isChecked());
    button(5)->click();
    EXPECT_EQ(cells(), (std::array<int, 4>{1, 5, 3, 4}));
    EXPECT_TRUE(button(5)->isChecked());

    // Two frames: a third press does nothing.
    QSignalSpy activated(m_page.get(), &ComparePage::measureActivated);
    QSignalSpy stopped(m_page.get(), &ComparePage::animationStopRequested);
    child<QToolButton>(QStringLiteral("B_Comp2"))->click();
    EXPECT_EQ(cells(), (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_EQ(m_set->activeSlot(), 1);
    EXPECT_FALSE(stopped.isEmpty());
    button(4)->click();
    button(3)->click();
    EXPECT_EQ(cells(), (std::array<int, 4>{1, 4, 0, 0}));
    EXPECT_EQ(pressed(),
              (std::array<bool, kMeasures + 1>{false, true, false, false, true, false, false}));
    // The swatch does what its button does.
    QTest::mouseClick(child<QFrame>(QStringLiteral("P_Comp_4")), Qt::LeftButton);
    EXPECT_EQ(cells(), (std::array<int, 4>{1, 0, 0, 0}));
    for (const char *name : {"pDessin5", "pDessin6", "gbRapport2", "gbRapport3", "gbRapport4"})
        EXPECT_FALSE(child<QWidget>(QLatin1String(name))->isVisible()) << name;
    EXPECT_TRUE(child<QWidget>(QStringLiteral("gbRapport1"))->isVisible());

    // Back to four frames (choosing the layout shown also starts afresh).
    for (const char *layout : {"B_Comp4", "B_Comp4"}) {
        m_set->setActiveSlot(3);
        activated.clear();
        arrange(true, {3, 2});
        child<QToolButton>(QLatin1String(layout))->click();
        EXPECT_EQ(cells(), (std::array<int, 4>{1, 0, 0, 0}));
        EXPECT_EQ(pressed(), (std::array<bool, kMeasures + 1>{false, true}));
        ASSERT_FALSE(activated.isEmpty());
        EXPECT_EQ(activated.last().at(0).toInt(), 1);
        EXPECT_EQ(m_set->activeSlot(), 1);
    }
}

TEST_F(ComparePageTest, TheFramesFollowTheMeasureSet)
{
    button(1)->click();
    button(3)->click();
    button(3)->click(); // frames: 3, 2, 0, 4
    EXPECT_EQ(cells(), (std::array<int, 4>{3, 2, 0, 4}));
    // A new run of two measures: the frames keep the slots the set still holds.
    m_set->clear();
    ASSERT_EQ(m_set->load(s_patient.measures.mid(0, 2)), 2);
    m_page->measuresChanged();
    EXPECT_EQ(cells(), (std::array<int, 4>{0, 2, 0, 0}));
    EXPECT_EQ(pressed(), (std::array<bool, kMeasures + 1>{false, false, true}));
    EXPECT_FALSE(button(3)->isVisibleTo(m_page.get()));
    // Measures loaded after them take their own frames.
    ASSERT_EQ(m_set->load(s_patient.measures.mid(2, 3)), 3);
    m_page->measuresChanged();
    EXPECT_EQ(cells(), (std::array<int, 4>{0, 2, 3, 4}));
    EXPECT_TRUE(button(5)->isVisible());
    EXPECT_FALSE(button(5)->isChecked());
    // Nothing loaded: every frame empty, navigation off.
    m_set->clear();
    m_page->measuresChanged();
    EXPECT_EQ(cells(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(child<QToolButton>(QStringLiteral("B_Comp_Img_Suiv"))->isEnabled());
    EXPECT_FALSE(child<QToolButton>(QStringLiteral("B_Comp_Anime"))->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("eSurf1"))->text().isEmpty());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lStimu_41"))->text().isEmpty());
}

TEST_F(ComparePageTest, AFrameDraggedOntoAnotherSwapsAndAClickMakesItsMeasureActive)
{
    QSignalSpy activated(m_page.get(), &ComparePage::measureActivated);
    QWidget *a = m_page->frameBox(0);
    QWidget *d = m_page->frameBox(3);
    const auto drag = [](QWidget *from, QWidget *to) {
        const QPoint start = from->rect().center();
        QTest::mousePress(from, Qt::LeftButton, {}, start);
        QTest::mouseMove(from, start + QPoint(30, 30));
        QTest::mouseMove(from, from->mapFromGlobal(to->mapToGlobal(to->rect().center())));
        QTest::mouseRelease(from, Qt::LeftButton, {},
                            from->mapFromGlobal(to->mapToGlobal(to->rect().center())));
    };
    drag(a, d);
    EXPECT_EQ(cells(), (std::array<int, 4>{4, 2, 3, 1}));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.last().at(0).toInt(), 1); // the measure now in D
    EXPECT_EQ(m_set->activeSlot(), 1);

    // A click on a frame makes its measure active.
    QTest::mouseClick(m_page->frameBox(1), Qt::LeftButton);
    EXPECT_EQ(m_set->activeSlot(), 2);
    EXPECT_EQ(cells(), (std::array<int, 4>{4, 2, 3, 1}));

    // Onto an empty frame, or from one, nothing moves.
    button(3)->click();
    activated.clear();
    QWidget *emptyC = child<QWidget>(QStringLiteral("pDessin5"));
    drag(m_page->frameBox(1), emptyC);
    drag(emptyC, m_page->frameBox(1));
    EXPECT_EQ(cells(), (std::array<int, 4>{4, 2, 0, 1}));
    EXPECT_TRUE(activated.isEmpty());
}

TEST_F(ComparePageTest, TheSituationsOfTheFramesAndTheScreenshots)
{
    const clinical::MeasureSlot &s1 = m_set->slot(1);
    const clinical::MeasureSlot &s2 = m_set->slot(2);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lStimu_41"))->text(),
              QStringLiteral("MARTIN Anne\n03/02/2026\n10:00:00\n5s - 40Hz\n\nYeux Ouverts"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lStimu_42"))->text(),
              s2.name + QStringLiteral("\n03/02/2026\n10:01:00\n5s - 40Hz\n\n") +
                  s2.situationLabel);
    EXPECT_TRUE(s2.situationLabel.startsWith(QStringLiteral("Yeux Fermés")));
    EXPECT_EQ(m_set->slot(1).measureTime, QStringLiteral("10:00:00"));
    // Each frame is drawn in its measure's colour.
    const clinical::GraphOptions options =
        clinical::readGraphOptions(qEnvironmentVariable("EQUORIX_HOME"));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const QImage image = m_page->frameBox(k)->grab().toImage();
        const QRgb line = options.screenLine[size_t(m_page->cell(k) - 1)].rgb();
        int traced = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                traced += image.pixel(x, y) == line ? 1 : 0;
        EXPECT_GT(traced, 0);
    }
    vt::test::screenshot(*m_page, QStringLiteral("compare_four_frames"));

    child<QToolButton>(QStringLiteral("B_Comp2"))->click();
    button(2)->click();
    EXPECT_EQ(child<QLabel>(QStringLiteral("lStimu_21"))->text(),
              s1.name + QStringLiteral(" - 03/02/2026 - 10:00:00 - 5s - 40Hz\nYeux Ouverts"));
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lStimu_22"))->text().endsWith(s2.situationLabel));
    EXPECT_FALSE(child<QLabel>(QStringLiteral("lStimu_41"))->isVisible());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lStimu_21"))->isVisible());
    vt::test::screenshot(*m_page, QStringLiteral("compare_two_frames"));
    // An empty frame clears its label.
    button(2)->click();
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lStimu_22"))->text().isEmpty());
}

TEST_F(ComparePageTest, TheNavigationMovesEveryMeasure)
{
    struct Case
    {
        const char *button;
        std::function<int(int images)> image;
    };
    const Case cases[] = {
        {"B_Comp_Prem_Img", [](int) { return 1; }},
        {"B_Comp_Img_Suiv", [](int) { return 2; }},
        {"B_Comp_Img_Prec", [](int) { return 1; }},
        {"B_Comp_Img_Prec", [](int images) { return images; }},
        {"B_Comp_Prem_Img", [](int) { return 1; }},
        {"B_Comp_Last_Img", [](int images) { return images; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        child<QToolButton>(QLatin1String(c.button))->click();
        for (int n = 1; n <= kMeasures; ++n)
            EXPECT_EQ(m_set->slot(n).currentImage, c.image(m_set->slot(n).imageCount)) << n;
    }
    // "Animer" asks the host, which answers with the button's state.
    QSignalSpy toggled(m_page.get(), &ComparePage::animationToggled);
    child<QToolButton>(QStringLiteral("B_Comp_Anime"))->click();
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_TRUE(toggled.last().at(0).toBool());
    m_page->setAnimating(false);
    EXPECT_FALSE(child<QToolButton>(QStringLiteral("B_Comp_Anime"))->isChecked());
}

} // namespace
