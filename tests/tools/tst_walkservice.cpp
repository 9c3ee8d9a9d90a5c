// veltra-service walk results and walk chart, run as programs on a walk of the gait model
// stored in a data folder made by the database tool: the gait they print against the
// model's, the chart they write, and a non-zero exit with a message for every failure.
#include "AcquisitionTables.h"
#include "GaitModel.h"
#include "ImageStream.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Applies to each child process separately; past it, run() kills the program and the result keeps
// exit code -1.
constexpr int kProcessDeadlineMs = 60000;
constexpr int kStridex = 12;
// Used both to build the model's gait and as the walk row's frequency. The two must agree, because
// the expected times are image numbers converted at this rate: one image is 10 ms.
constexpr int kRateHz = 100;

QString bin(const char *name)
{
    return QStringLiteral(VT_BIN_DIR "/") + QLatin1String(name);
}

struct ProcessRun
{
    // Stays -1 when the program did not start, ran past the deadline or crashed, so such a run
    // cannot pass a check for exit code 0.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end and collects what it printed. QProcess keeps reading both channels
// during the wait, so a long output does not block the child on a full pipe.
ProcessRun run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    ProcessRun r;
    if (!p.waitForFinished(kProcessDeadlineMs)) {
        p.kill();
        // The second wait lets the killed process end before p is destroyed at the return.
        p.waitForFinished();
        r.err = QStringLiteral("did not finish");
        return r;
    }
    // QProcess gives a meaningful exit code for a normal exit only, hence the replacement after a
    // crash.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

pressure::GaitOptions walkOptions()
{
    pressure::GaitOptions o;
    o.modules = 4;
    o.frameRateHz = kRateHz;
    o.firstHeelMm = 60.0; // three prints on the mat, left foot first
    return o;
}

// The number after label in text ("Speed: 1.21 m/s"), NaN when absent.
double numberAfter(const QString &text, const QString &label)
{
    // The label is escaped because labels such as "step length (mm)" hold parentheses, which would
    // otherwise form a group and not match the printed ones. The first match counts, so a table
    // row yields its first column.
    const QRegularExpression re(QRegularExpression::escape(label) +
                                QStringLiteral("\\s*(-?[0-9.]+)"));
    const QRegularExpressionMatch m = re.match(text);
    // NaN makes EXPECT_NEAR fail whatever the tolerance, so a missing label cannot pass as a value
    // of 0.
    return m.hasMatch() ? m.captured(1).toDouble() : std::numeric_limits<double>::quiet_NaN();
}

class WalkServiceTest : public ::testing::Test
{
protected:
    // VELTRA.INI names the walkway, which is not connected; the database EQUORIX holds the
    // model's walk and a static image.
    void SetUp() override
    {
        m_app.write(QStringLiteral("VELTRA.INI"),
                    QByteArray("[PLATE]\r\nInterface=USB\r\nNAME=STRIDEX\r\n"));
        const ProcessRun init =
            run(bin("equorix-db"), {"init", m_app.file("DATA"), "--alias", "EQUORIX"});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();

        std::vector<uint8_t> stream = m_model.images();
        const size_t size = size_t(m_model.imageSize());
        // The cell-by-cell maximum over the whole walk: a cell reading 3, 9 and 5 in three images
        // gets 9. It is appended after the last image, so the stream holds imageCount + 1 images
        // while the row's imageCount leaves it out.
        std::vector<uint8_t> maximum(size, 0);
        for (int i = 0; i < m_model.imageCount(); ++i)
            for (size_t c = 0; c < size; ++c)
                maximum[c] = std::max(maximum[c], stream[size_t(i) * size + c]);
        stream.insert(stream.end(), maximum.begin(), maximum.end());

        vt::AcquisitionTables tables;
        tables.open(m_app.file("DATA"));
        vt::DataRow walk;
        walk.kind = vt::kKindSteps;
        walk.imageCount = m_model.imageCount();
        walk.imageSize = m_model.imageSize();
        walk.plateType = kStridex;
        walk.weight = 70.0;
        walk.frequencyHz = kRateHz;
        walk.data = vt::compressStream(
            QByteArray(reinterpret_cast<const char *>(stream.data()), qsizetype(stream.size())));
        // Must go with the compressed data above. The static row below stores its bytes raw and
        // leaves this field at its default.
        walk.zipped = 1;
        m_walk = tables.insertData(walk);
        vt::DataRow still;
        still.kind = vt::kKindStatic;
        still.imageCount = 1;
        // One image of 64 x 64 cells, the same 4096 bytes as the data set below.
        still.imageSize = 64 * 64;
        still.plateType = kStridex;
        still.data = QByteArray(64 * 64, '\0');
        m_static = tables.insertData(still);
        ASSERT_GT(m_walk, 0);
        ASSERT_GT(m_static, 0);
    }

    ProcessRun service(const QStringList &arguments) const
    {
        return run(bin("veltra-service"), arguments);
    }

    vt::test::TempAppFolder m_app;
    // Built before SetUp() runs. The stored images and the expected values come from this same
    // object, so the tests compare the service with the gait it was really given.
    const pressure::GaitModel m_model{walkOptions()};
    int32_t m_walk = 0;
    int32_t m_static = 0;
};

TEST_F(WalkServiceTest, ResultsAreTheModelsGait)
{
    const ProcessRun r = service({"walk", "results", QString::number(m_walk)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const std::string out = r.out.toStdString();
    // Three contacts, left, right, left, make two steps (one between each pair of neighbours) and
    // one stride (from the first left to the next left).
    EXPECT_TRUE(r.out.contains("Contacts: 3 (first foot: left)\n")) << out;
    EXPECT_TRUE(r.out.contains("Steps: 2\n")) << out;
    EXPECT_TRUE(r.out.contains("Strides: 1\n")) << out;
    EXPECT_NEAR(numberAfter(r.out, "Speed:"), 1.2, 0.04) << out;
    EXPECT_TRUE(r.out.contains(" m/s\n"));
    EXPECT_NEAR(numberAfter(r.out, "Cadence:"), 110.0, 2.5) << out;
    EXPECT_TRUE(r.out.contains(" steps/min\n"));
    // The per-foot table: left value first, with its unit.
    const double stepMm = m_model.stepLengthMm();
    EXPECT_NEAR(numberAfter(r.out, "step length (mm)"), stepMm, 7.8125) << out;
    // The tolerance is one image at 100 Hz.
    EXPECT_NEAR(numberAfter(r.out, "step time (ms)"), m_model.stepTimeMs(), 10.0) << out;
    EXPECT_NEAR(numberAfter(r.out, "foot angle (deg)"), 7.0, 2.0) << out;
    // The contacts in order, alternating feet, each struck where the model struck it.
    int line = 0;
    for (const pressure::GaitContact &c : m_model.contacts()) {
        if (!c.onMat)
            continue;
        // Matches one contact row: its number, the foot, an image range that is not captured, then
        // the start and end times in ms. The leading line break ties the number to the first
        // column, so the same digit elsewhere in the output is not taken for it. A print from
        // image 37 is expected at 370 ms, within 10.
        const QRegularExpression row(QStringLiteral("\\n\\s+%1\\s+(left|right)\\s+\\d+ -\\s+\\d+"
                                                    "\\s+(\\d+)\\s+(\\d+)")
                                         .arg(line));
        const QRegularExpressionMatch m = row.match(r.out);
        ASSERT_TRUE(m.hasMatch()) << "contact " << line << "\n" << out;
        EXPECT_EQ(m.captured(1), c.left ? "left" : "right");
        EXPECT_NEAR(m.captured(2).toDouble(), c.firstImage * 1000.0 / kRateHz, 10.0);
        EXPECT_NEAR(m.captured(3).toDouble(), c.endImage * 1000.0 / kRateHz, 10.0);
        ++line;
    }
    // Also fails if the model had no print on the mat, when the loop would have checked nothing.
    EXPECT_EQ(line, 3);
}

TEST_F(WalkServiceTest, ChartIsWrittenWithTheWalksBars)
{
    const QString file = m_app.file(QStringLiteral("chart.png"));
    const ProcessRun r = service({"walk", "chart", QString::number(m_walk), "--out", file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("written to")) << r.out.toStdString();
    // In RGB32 each pixel reads back with full alpha, as qRgb() builds it, so colours compare
    // exactly. A file that cannot be read gives a null image, which the size check stops.
    const QImage chart = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(chart.size(), QSize(900, 125));
    QDir().mkpath(QStringLiteral(VT_BIN_DIR "/../screenshots"));
    EXPECT_TRUE(chart.save(QStringLiteral(VT_BIN_DIR "/../screenshots/walk-chart-service.png")));
    // Red bars of the left foot in band 0 (from y 25), a green one in band 1 (from y 49),
    // each at the model's strike of that print.
    const double pxPerImage = 900.0 / m_model.imageCount();
    for (const pressure::GaitContact &c : m_model.contacts()) {
        if (!c.onMat)
            continue;
        // Five images after the strike, to sample inside the bar and not on its edge. With 300
        // images a pixel step is 3, so a strike at image 40 is read at x = 135. The rows 26 and 50
        // lie one pixel below the tops of their bands.
        const int x = int((c.firstImage + 5) * pxPerImage);
        EXPECT_EQ(chart.pixel(x, c.left ? 26 : 50), c.left ? qRgb(255, 0, 0) : qRgb(0, 128, 0))
            << "print at image " << c.firstImage;
    }
}

TEST_F(WalkServiceTest, EveryFailureExitsNonZeroWithItsMessage)
{
    const QString walk = QString::number(m_walk);
    const struct
    {
        const char *what;
        QStringList arguments;
        int exitCode; // -1: any non-zero code
        const char *message;
    } cases[] = {
        {"no such acquisition", {"walk", "results", "999"}, -1, "no acquisition 999"},
        {"a static image", {"walk", "results", QString::number(m_static)}, -1, "is not a walk"},
        {"a chart of a static image",
         {"walk", "chart", QString::number(m_static), "--out", m_app.file("s.png")},
         -1,
         "is not a walk"},
        {"an unwritable file",
         {"walk", "chart", walk, "--out", m_app.file("missing/folder/c.png")},
         1,
         "cannot write"},
        {"no --out", {"walk", "chart", walk}, 2, "usage: veltra-service walk"},
        {"not an identifier", {"walk", "results", "abc"}, 2, "usage: veltra-service walk"},
        {"another walk command", {"walk", "draw", walk}, 2, "usage: veltra-service walk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessRun r = service(c.arguments);
        // A crashed or timed-out run also reports -1 and would pass as non-zero; the message check
        // that follows asks for the expected refusal as well.
        if (c.exitCode < 0)
            EXPECT_NE(r.exitCode, 0);
        else
            EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
    // The refused chart of the static image must not leave a file behind.
    EXPECT_FALSE(QFile::exists(m_app.file("s.png")));

    // Without the database nothing is read.
    ASSERT_TRUE(QDir(m_app.file("DATA")).removeRecursively());
    // Comes last because the cases above need the database. The identifier is the one stored in
    // SetUp(), so the failure comes from the removed folder and not from a wrong argument.
    const ProcessRun r = service({"walk", "results", walk});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("is not usable")) << r.err.toStdString();
}

} // namespace
