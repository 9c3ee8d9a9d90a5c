// The graph page over measures recorded from the simulated force plate: two real
// recordings replayed (tests/data/cop-bds) and a sine, loaded eight times into the measure
// set. Every graph kind gives each measure the series its kind has, the spectrum of the
// sine peaks at the sine's frequency, the analysis window shortens the series, the popup
// lays the charts out, the series export opens in an independent reader with every value,
// and the spectral windows show bands and peaks. Screenshots go to build/screenshots.
#include "BodySilhouettes.h"
#include "RecordedMeasures.h"

#include "TMesures.h"
#include "TfmGraph.h"
#include "TfmSpectral.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QValueAxis>

#include <cmath>

namespace {

using clinical::TfmGraph;
using clinical::TMesures;
using vt::test::ChosenSource;
using vt::test::kSineXHz;
using vt::test::kSineYHz;
using vt::test::screenshot;

constexpr int kFrequencyHz = vt::test::kRecordedFrequencyHz;
constexpr int kReplayMs = 10000; // 400 samples
constexpr int kSineMs = 12800;   // 512 samples: the sines fall on spectrum lines
constexpr int kSlots = 8;
constexpr int kDeadlineMs = 60000;

class GraphPage : public vt::test::RecordedMeasures
{
protected:
    // Three recordings, then copies of them: eight trials of their own.
    static void SetUpTestSuite()
    {
        startRecorded({{ChosenSource::ReplayA, kReplayMs},
                       {ChosenSource::ReplayB, kReplayMs},
                       {ChosenSource::Sines, kSineMs}},
                      kSlots);
    }

    void SetUp() override
    {
        RecordedMeasures::SetUp();
        if (HasFatalFailure())
            return;
        const QString app = qEnvironmentVariable("EQUORIX_HOME");
        QFile ini(app + QStringLiteral("/Equorix.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Graphes]\r\nborne1=0.5\r\nborne2=1\r\nborne3=2\r\nborne4=0\r\n"
                  "Histo_YMin=-60\r\nHisto_YMax=60\r\nFFT_XAuto=1\r\nFFT_YAuto=1\r\n");
        ini.close();
        ASSERT_TRUE(clinical::writeSilhouettes(app));
        m_set = std::make_unique<TMesures>(vt::test::ClinicalBed::db().db());
        m_set->setReferenceKind(0);
        // As in the main window, the form exists before measures are loaded: it gives the
        // library its spectrum options, which the peaks computed at loading follow.
        m_form = std::make_unique<TfmGraph>(*m_set, app);
        ASSERT_EQ(m_set->load(s_patient.measures), kSlots);
        m_form->measuresChanged();
        m_form->resize(1400, 900);
        m_form->show();
        m_form->showOnPage();
    }
    void TearDown() override
    {
        m_form.reset();
        VTCutPosturo(0, 0);
        m_set.reset();
    }

    std::unique_ptr<TMesures> m_set;
    std::unique_ptr<TfmGraph> m_form;
};

TEST_F(GraphPage, EveryKindGivesEachMeasureTheSeriesOfItsKind)
{
    ASSERT_EQ(samples(1), 400);
    ASSERT_EQ(samples(3), 512);
    struct Case
    {
        int kind;
        bool twoCharts;
        std::function<int(int n)> lateral, anteroPosterior;
        const char *shot;
    };
    const Case cases[] = {
        {0, true, [](int n) { return n; }, [](int n) { return n; }, "graph_stabilograms"},
        {1, true, [](int) { return 961; }, [](int) { return 961; }, "graph_histograms"},
        {2, false, [](int) { return 0; }, [](int) { return 0; }, "graph_sector"},
        {3, true, [](int n) { return n / 2; }, [](int n) { return n / 2; }, "graph_fft"},
        {4, true, [](int n) { return n / 2; }, [](int n) { return n / 2; }, "graph_autocorr"},
        {5, false, [](int n) { return n; }, [](int) { return 0; }, "graph_intercorr"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        m_form->chooseKind(c.kind);
        EXPECT_EQ(m_form->displayMode(), c.twoCharts ? TfmGraph::ShowBoth : TfmGraph::LateralOnly);
        EXPECT_EQ(m_form->chartView(1)->isVisible(), c.twoCharts);
        for (int n = 1; n <= kSlots; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(m_form->signalSeries(0, n)->count(), c.lateral(samples(n)));
            EXPECT_EQ(m_form->signalSeries(1, n)->count(), c.anteroPosterior(samples(n)));
            EXPECT_EQ(m_form->overlaySeries(0, n)->count(), 0);
            EXPECT_EQ(m_form->sectorPoints(n).size(), c.kind == 2 ? 37 : 0);
        }
        screenshot(*m_form, QLatin1String(c.shot));
    }

    // Stabilograms over time in seconds, titled with their units.
    m_form->chooseKind(0);
    const QList<QPointF> points = m_form->signalSeries(0, 1)->points();
    EXPECT_DOUBLE_EQ(points.at(40).x(), 1.0);
    EXPECT_EQ(m_form->chart(0)->title(), QStringLiteral("Stabilogramme - Latéro-latéral"));
    const auto *position = qobject_cast<QValueAxis *>(m_form->chart(0)->axes(Qt::Vertical).at(0));
    EXPECT_EQ(position->titleText(), QStringLiteral("mm"));
    EXPECT_DOUBLE_EQ(position->min(), -35.0);
    EXPECT_DOUBLE_EQ(position->max(), 35.0);
    EXPECT_EQ(m_form->chart(0)->axes(Qt::Horizontal).at(0)->titleText(),
              QStringLiteral("Temps (s)"));

    // The body silhouettes stand behind the stabilograms drawn downwards in time, and only
    // there.
    auto *skeleton = m_form->findChild<QCheckBox *>(QStringLiteral("cbSquelette"));
    EXPECT_TRUE(skeleton->isVisible());
    EXPECT_FALSE(skeleton->isEnabled());
    EXPECT_FALSE(m_form->silhouetteShown(0));
    m_form->setOrientation(1);
    EXPECT_TRUE(skeleton->isEnabled());
    ASSERT_TRUE(skeleton->isChecked());
    EXPECT_TRUE(m_form->silhouetteShown(0));
    EXPECT_TRUE(m_form->silhouetteShown(1));
    EXPECT_EQ(m_form->chart(0)->backgroundBrush().texture().size(),
              m_form->chart(0)->size().toSize());
    screenshot(*m_form, QStringLiteral("graph_silhouette"));
    skeleton->setChecked(false);
    EXPECT_FALSE(m_form->silhouetteShown(0));
    skeleton->setChecked(true);
    m_form->chooseKind(1);
    EXPECT_FALSE(m_form->silhouetteShown(1));
    m_form->chooseKind(0);
    m_form->setOrientation(0);
    EXPECT_FALSE(m_form->silhouetteShown(0));

    // "Avec CG" overlays the centre of gravity without its first and last 3 s.
    m_form->findChild<QCheckBox *>(QStringLiteral("cbGraphCG"))->setChecked(true);
    for (int n = 1; n <= kSlots; ++n)
        EXPECT_EQ(m_form->overlaySeries(0, n)->count(), samples(n) - 6 * kFrequencyHz) << n;
    m_form->findChild<QCheckBox *>(QStringLiteral("cbGraphCG"))->setChecked(false);

    // "Raies" draws the spectrum as bars: three points per line.
    m_form->chooseKind(3);
    m_form->findChild<QCheckBox *>(QStringLiteral("cbRaies"))->setChecked(true);
    EXPECT_EQ(m_form->signalSeries(0, 1)->count(), 0);
    EXPECT_EQ(m_form->barSeries(0, 1)->count(), 3 * 200);
    m_form->findChild<QCheckBox *>(QStringLiteral("cbRaies"))->setChecked(false);

    // A hidden measure is not drawn.
    m_form->setSlotShown(2, false);
    EXPECT_EQ(m_form->signalSeries(0, 2)->count(), 0);
    EXPECT_FALSE(m_form->signalSeries(0, 2)->isVisible());
    EXPECT_EQ(m_form->signalSeries(0, 1)->count(), 200);
}

TEST_F(GraphPage, TheSpectrumOfTheSinePeaksAtItsFrequency)
{
    m_set->setActiveSlot(3);
    m_form->chooseKind(3);
    const double df = double(kFrequencyHz) / samples(3);
    auto peakAt = [](const QList<QPointF> &points) {
        QPointF best(0.0, -1.0);
        for (const QPointF &p : points)
            if (p.x() > 0.0 && p.y() > best.y())
                best = p;
        return best.x();
    };
    // The library's output line h holds the frequency (h - 1) x df: the peak shows one
    // line above the sine's.
    EXPECT_NEAR(peakAt(m_form->signalSeries(0, 3)->points()), kSineXHz, 1.5 * df);
    EXPECT_NEAR(peakAt(m_form->signalSeries(1, 3)->points()), kSineYHz, 1.5 * df);
    // The frequency axis of a 40 Hz measure runs from 0.02 to 16 Hz.
    const auto *f = qobject_cast<QValueAxis *>(m_form->chart(0)->axes(Qt::Horizontal).at(0));
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(f->min(), 0.02);
    EXPECT_DOUBLE_EQ(f->max(), 16.0);
    EXPECT_EQ(f->titleText(), QStringLiteral("Fréquence (Hertz)"));

    // The energy tables of the active measure: the lateral sine lies in the band 1 -> 2,
    // the antero-posterior one in 0.5 -> 1.
    auto *tx = m_form->findChild<QTableWidget *>(QStringLiteral("sgFFT_X"));
    auto *ty = m_form->findChild<QTableWidget *>(QStringLiteral("sgFFT_Y"));
    ASSERT_TRUE(tx && ty);
    EXPECT_TRUE(tx->isVisible());
    auto biggestBand = [](QTableWidget *t) {
        int best = 0;
        double share = -1.0;
        for (int c = 1; c < clinical::kTotalColumn; ++c) {
            const QTableWidgetItem *item = t->item(2, c);
            if (item && !item->text().isEmpty() && item->text().toDouble() > share) {
                share = item->text().toDouble();
                best = c;
            }
        }
        return t->item(0, best)->text();
    };
    EXPECT_EQ(biggestBand(tx), QStringLiteral("1 -> 2"));
    EXPECT_EQ(biggestBand(ty), QStringLiteral("0.5 -> 1"));
    EXPECT_EQ(tx->item(2, clinical::kTotalColumn)->text(), QStringLiteral("100"));
    // The bands without a title take no column: the last one used stands next to the total,
    // and the table stays whole inside its chart.
    for (const QTableWidget *t : {tx, ty}) {
        for (int c = 1; c < clinical::kTotalColumn; ++c) {
            const QTableWidgetItem *title = t->item(0, c);
            EXPECT_EQ(t->isColumnHidden(c), !title || title->text().isEmpty())
                << t->objectName().toStdString() << " column " << c;
        }
        EXPECT_TRUE(t->isColumnHidden(clinical::kTotalColumn - 1));
        EXPECT_EQ(t->width(), t->horizontalHeader()->length() + 2 * t->frameWidth());
        EXPECT_LE(t->geometry().right(), t->parentWidget()->width());
    }
    // "T" hides them.
    m_form->findChild<QCheckBox *>(QStringLiteral("cbTab"))->setChecked(false);
    EXPECT_FALSE(tx->isVisible());
    m_form->findChild<QCheckBox *>(QStringLiteral("cbTab"))->setChecked(true);
}

TEST_F(GraphPage, TheAnalysisWindowShortensEverySeriesAndCancelRestoresThem)
{
    m_form->chooseKind(0);
    int applied = 0;
    QObject::connect(m_form.get(), &TfmGraph::windowApplied, [&] { ++applied; });
    auto *deb = m_form->findChild<QCheckBox *>(QStringLiteral("cbDeb"));
    auto *fin = m_form->findChild<QCheckBox *>(QStringLiteral("cbFin"));
    auto *ok = m_form->findChild<QToolButton *>(QStringLiteral("B_Limit_OK"));
    auto *cancel = m_form->findChild<QToolButton *>(QStringLiteral("B_Limit_Cancel"));
    ASSERT_TRUE(deb && fin && ok && cancel);

    // A click on the lateral chart at 2.5 s with "Définir le début" sets the start.
    deb->click();
    {
        QChart *chart = m_form->chart(0);
        const QPointF inChart = chart->mapToPosition(QPointF(2.5, 0.0), m_form->signalSeries(0, 1));
        const QPoint at = m_form->chartView(0)->mapFromScene(chart->mapToScene(inChart));
        QTest::mouseClick(m_form->chartView(0)->viewport(), Qt::LeftButton, {}, at);
    }
    EXPECT_NEAR(m_form->windowStart(), 2.5, 0.05);
    EXPECT_FALSE(m_form->findChild<QLabel *>(QStringLiteral("lX"))->text().isEmpty());

    struct Case
    {
        double start, end;
        double appliedStart, appliedEnd;
    };
    // Start alone: up to the end of the active measure (10 s); reversed bounds swap.
    const Case cases[] = {{2.5, 0.0, 2.5, 10.0}, {8.0, 3.0, 3.0, 8.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        m_form->chartClicked(0, QPointF(c.start, 0.0));
        fin->click();
        if (c.end != 0.0)
            m_form->chartClicked(0, QPointF(c.end, 0.0));
        deb->click();
        ok->click();
        EXPECT_TRUE(m_form->truncated());
        EXPECT_FALSE(deb->isEnabled());
        EXPECT_DOUBLE_EQ(m_form->windowStart(), c.appliedStart);
        EXPECT_DOUBLE_EQ(m_form->windowEnd(), c.appliedEnd);
        const int window = int(std::lround((c.appliedEnd - c.appliedStart) * kFrequencyHz));
        for (int n = 1; n <= kSlots; ++n) {
            EXPECT_EQ(m_set->slot(n).imageCount, window) << n;
            EXPECT_EQ(m_form->signalSeries(0, n)->count(), window) << n;
        }
        if (c.start == cases[0].start)
            screenshot(*m_form, QStringLiteral("graph_truncated"));
        cancel->click();
        EXPECT_FALSE(m_form->truncated());
        EXPECT_TRUE(deb->isEnabled());
        for (int n = 1; n <= kSlots; ++n)
            EXPECT_EQ(m_form->signalSeries(0, n)->count(), samples(n)) << n;
    }
    EXPECT_EQ(applied, 4);
}

TEST_F(GraphPage, ThePopupLaysOutCopiesAndSavesTheCharts)
{
    m_form->chooseKind(4);
    EXPECT_EQ(m_form->displayMode(), TfmGraph::ShowBoth);
    m_form->setDisplayMode(TfmGraph::ShowAnteroPosterior); // "Pleine page" on grY
    EXPECT_FALSE(m_form->chartView(0)->isVisible());
    EXPECT_TRUE(m_form->chartView(1)->isVisible());
    screenshot(*m_form, QStringLiteral("graph_full_page"));
    m_form->chooseKind(5); // one chart only
    EXPECT_TRUE(m_form->chartView(0)->isVisible());
    EXPECT_FALSE(m_form->chartView(1)->isVisible());
    m_form->chooseKind(0); // back to two charts
    EXPECT_EQ(m_form->displayMode(), TfmGraph::ShowBoth);
    EXPECT_TRUE(m_form->chartView(1)->isVisible());

    QApplication::clipboard()->clear();
    m_form->copyChart(0);
    EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("grX.bmp"));
    m_form->setFileChooser([&](const QString &, const QString &, const QString &) { return bmp; });
    ASSERT_TRUE(m_form->saveChart(0, bmp));
    EXPECT_EQ(QImage(bmp).size(), m_form->chartView(0)->size());

    for (int clicks : {-20, 20}) {
        m_form->setPenWidth(m_form->penWidth() + clicks);
        EXPECT_EQ(m_form->penWidth(), clicks < 0 ? 1 : 10);
        EXPECT_EQ(m_form->signalSeries(0, 1)->pen().width(), m_form->penWidth());
    }
}

TEST_F(GraphPage, TheSeriesWorkbookHoldsEveryValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("series.xlsx"));
    QString error;
    ASSERT_TRUE(m_form->exportSeries(path, &error)) << error.toStdString();

    // Read back by openpyxl, every cell as JSON.
    const QString script =
        QStringLiteral("import json, sys, openpyxl\n"
                       "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
                       "out = {}\n"
                       "for ws in wb.worksheets:\n"
                       "    out[ws.title] = [list(r) for r in ws.iter_rows(values_only=True)]\n"
                       "print(json.dumps({'order': wb.sheetnames, 'sheets': out}))\n");
    QProcess python;
    python.start(QStringLiteral(VT_PYTHON), {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(python.waitForFinished(kDeadlineMs));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject book = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    const QStringList order = book.value(QStringLiteral("order")).toVariant().toStringList();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Stabilogrammes"), QStringLiteral("Histogrammes"),
                                  QStringLiteral("FFT"), QStringLiteral("Auto Corrélation"),
                                  QStringLiteral("Inter Corrélation")}));
    const QJsonObject sheets = book.value(QStringLiteral("sheets")).toObject();

    // Each sheet against the form's own series of that kind.
    const int kinds[] = {0, 1, 3, 4, 5};
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        m_form->chooseKind(kinds[s]);
        const bool two = kinds[s] != 5;
        const int width = two ? 4 : 2;
        const QJsonArray rows = sheets.value(order.at(s)).toArray();
        ASSERT_GT(rows.size(), 1);
        const QJsonArray titles = rows.at(0).toArray();
        for (int n = 1; n <= kSlots; ++n) {
            SCOPED_TRACE(n);
            const int col = (n - 1) * width;
            EXPECT_EQ(titles.at(col + 1).toString(),
                      m_form->chart(0)->axes(Qt::Vertical).at(0)->titleText());
            for (int tag = 0; tag < (two ? 2 : 1); ++tag) {
                const QList<QPointF> points = m_form->signalSeries(tag, n)->points();
                int checked = 0;
                for (int r = 0; r < points.size(); ++r) {
                    const QJsonArray row = rows.at(r + 1).toArray();
                    const double x = row.at(col + 2 * tag).toDouble();
                    const double y = row.at(col + 2 * tag + 1).toDouble();
                    // The series are singles: each comes back to the same single.
                    if (float(y) != float(points.at(r).y()) ||
                        std::abs(x - points.at(r).x()) > 1e-12 * std::max(1.0, std::abs(x))) {
                        ADD_FAILURE() << "row " << r << " chart " << tag << ": " << x << ", " << y
                                      << " for " << points.at(r).x() << ", " << points.at(r).y();
                        break;
                    }
                    ++checked;
                }
                EXPECT_EQ(checked, points.size());
                // Nothing below the block.
                if (points.size() + 1 < rows.size()) {
                    EXPECT_TRUE(rows.at(points.size() + 1).toArray().at(col + 2 * tag).isNull());
                }
            }
        }
    }

    // A folder that cannot take the file: refused, nothing left behind.
    EXPECT_FALSE(m_form->exportSeries(dir.filePath(QStringLiteral("none/series.xlsx")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none/series.xlsx"))));
}

TEST_F(GraphPage, TheSpectralWindowsShowFourMeasuresAndTheirBandsAndPeaks)
{
    m_form->chooseKind(3);
    clinical::TfmInfosFFT energy(*m_set, *m_form);
    energy.prepare();
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(energy.panelSlot(k), k);
    auto button = [&](QWidget &w, int n) {
        return w.findChild<QToolButton *>(QStringLiteral("B_Calcul_%1").arg(n));
    };
    EXPECT_TRUE(button(energy, 1)->isChecked());
    EXPECT_FALSE(button(energy, 5)->isChecked());
    // Four shown: a fifth changes nothing until one is taken out.
    button(energy, 5)->click();
    EXPECT_FALSE(button(energy, 5)->isChecked());
    button(energy, 2)->click();
    EXPECT_EQ(energy.panelSlot(2), 0);
    EXPECT_FALSE(energy.table(2, 0)->item(1, clinical::kTotalColumn));
    button(energy, 5)->click();
    EXPECT_EQ(energy.panelSlot(2), 5);
    EXPECT_TRUE(button(energy, 5)->isChecked());
    // Panel 3 holds the sine: its bands are those of the graph form's table.
    m_set->setActiveSlot(3);
    m_form->drawCurrentKind();
    auto *graphTable = m_form->findChild<QTableWidget *>(QStringLiteral("sgFFT_X"));
    for (int c = 1; c <= clinical::kTotalColumn; ++c) {
        const QTableWidgetItem *a = graphTable->item(1, c);
        const QTableWidgetItem *b = energy.table(3, 0)->item(1, c);
        EXPECT_EQ(a ? a->text() : QString(), b ? b->text() : QString()) << c;
    }
    EXPECT_TRUE(energy.findChild<QGroupBox *>(QStringLiteral("GroupBox3"))
                    ->title()
                    .startsWith(QStringLiteral("Mesure 3")));
    energy.show();
    screenshot(energy, QStringLiteral("graph_fft_bands"));
    // Every cell shows in full, and with the bounds 0.5, 1 and 2 the four bands stand next
    // to the total: no empty fifth column before it.
    const auto wholeCells = [](const QTableWidget *t) {
        const int row = t->rowCount() - 1;
        const int col = t->columnCount() - 1;
        EXPECT_LE(t->rowViewportPosition(row) + t->rowHeight(row), t->viewport()->height())
            << t->objectName().toStdString();
        EXPECT_LE(t->columnViewportPosition(col) + t->columnWidth(col), t->viewport()->width())
            << t->objectName().toStdString();
        // A cell's text with the margins of its frame.
        const QFontMetrics metrics(t->font());
        for (int r = 0; r <= row; ++r) {
            for (int c = 0; c <= col; ++c) {
                const QTableWidgetItem *item = t->item(r, c);
                if (item && !t->isColumnHidden(c)) {
                    EXPECT_LE(metrics.horizontalAdvance(item->text()) + 6, t->columnWidth(c))
                        << t->objectName().toStdString() << " " << item->text().toStdString();
                }
            }
        }
    };
    for (int k = 1; k <= clinical::SpectralWindow::kPanels; ++k) {
        for (int axis = 0; axis < 2; ++axis) {
            const QTableWidget *t = energy.table(k, axis);
            wholeCells(t);
            for (int c = 1; c < clinical::kTotalColumn; ++c) {
                const QTableWidgetItem *title = t->item(0, c);
                EXPECT_EQ(t->isColumnHidden(c), !title || title->text().isEmpty())
                    << t->objectName().toStdString() << " column " << c;
            }
            EXPECT_TRUE(t->isColumnHidden(clinical::kTotalColumn - 1));
        }
    }
    energy.hide();

    clinical::TfmPicsFFT peaks(*m_set, *m_form);
    peaks.prepare();
    // The strongest lateral peak of the sine measure near 1.25 Hz.
    const double first = peaks.table(3, 0)->item(1, 1)->text().toDouble();
    EXPECT_NEAR(first, kSineXHz, 2.0 * kFrequencyHz / samples(3));
    const double second = peaks.table(3, 0)->item(2, 2)->text().toDouble();
    EXPECT_LE(second, peaks.table(3, 0)->item(1, 2)->text().toDouble());
    peaks.show();
    screenshot(peaks, QStringLiteral("graph_fft_peaks"));
    for (int k = 1; k <= clinical::SpectralWindow::kPanels; ++k) {
        wholeCells(peaks.table(k, 0));
        wholeCells(peaks.table(k, 1));
    }
    peaks.hide();
}

} // namespace
