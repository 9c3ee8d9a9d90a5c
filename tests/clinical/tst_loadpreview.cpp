// The measure page of the search dialog over the library on the simulated force plate: an
// Equora measure is described from its recording and its trajectory drawn by the library
// into the page's preview (screenshot in build/screenshots).
#include "LoadExaminations.h"
#include "MeasureSetFixture.h"

#include "Program.h"
#include "TF_Data.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>

#include <memory>

namespace {

using vt::test::MeasureSetFixture;
using vt::test::Patient;

int drawnPixels(const QImage &picture)
{
    const QRgb background = picture.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixel(x, y) != background ? 1 : 0;
    return n;
}

TEST_F(MeasureSetFixture, MeasurePageDescribesAndDrawsAnEquoraMeasure)
{
    practice::setProgram(practice::Program::Equora);
    const Patient p = addPatient(QStringLiteral("GIRARD"), {2});
    practice::TF_Data data(dataFolder(), QStringLiteral("load-preview"));
    QString error;
    ASSERT_TRUE(data.open(&error)) << error.toStdString();
    std::unique_ptr<practice::TfmLoad> dialog(
        clinical::LoadExaminations::createDialog(&data, [] { return 0; }, {}));
    dialog->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog->selectPatient(p.key));
    auto *detail = static_cast<clinical::LoadExaminations *>(dialog->detail());

    // The second measure is eyes closed on foam: its recording says so.
    detail->measureClicked(1);
    QCoreApplication::processEvents();
    auto *situation = dialog->findChild<QLabel *>(QStringLiteral("lbSituation"));
    ASSERT_NE(situation, nullptr);
    EXPECT_TRUE(situation->text().contains(QStringLiteral("Yeux Fermés")))
        << situation->text().toStdString();
    EXPECT_EQ(detail->previewImage(), vt::test::kSamples);

    auto *preview = dialog->findChild<QWidget *>(QStringLiteral("pbMesure"));
    ASSERT_NE(preview, nullptr);
    const QImage second = preview->grab().toImage();
    EXPECT_GT(drawnPixels(second), 100);
    // The other trial draws another trajectory under the same captions.
    detail->measureClicked(0);
    QCoreApplication::processEvents();
    EXPECT_NE(preview->grab().toImage(), second);
    detail->measureClicked(1);
    QCoreApplication::processEvents();

    const QString folder = QStringLiteral(VT_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/load_measure_preview.png")));
    dialog.reset();
}

} // namespace
