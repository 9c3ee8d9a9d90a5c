// Drawing into host windows: backing pictures, the drawing target, files and clipboard.
#include "ColorScale.h"
#include "LibraryState.h"
#include "TestSupport.h"
#include "WindowBinding.h"
#include "veltra.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

namespace {

// Follows one window from its first drawing to its deletion while the test keeps the raw handle.
// Every drawing call takes what liveWidget makes of that handle, so once the widget is gone the
// calls receive null and answer false.
TEST(WindowBinding, DrawsShowsAndForgetsADestroyedWindow)
{
    auto *widget = new QWidget;
    widget->resize(120, 80);
    VTWindow handle = widget;
    QWidget *live = vt::liveWidget(handle);
    ASSERT_EQ(live, widget);

    // The callback paints into the window's backing picture, not on the screen. The red square
    // covers x and y from 10 to 29, so (15, 15) lies inside it and (5, 5) outside.
    ASSERT_TRUE(vt::drawInWindow(live, [](QPainter &p) {
        p.fillRect(QRect(10, 10, 20, 20), Qt::red);
    }));
    ASSERT_TRUE(vt::isBound(widget));
    const QImage *image = vt::backingImage(widget);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(120, 80));
    EXPECT_EQ(image->pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_NE(image->pixel(5, 5), qRgb(255, 0, 0));

    // The widget's paint events show the picture.
    const QImage shown = widget->grab().toImage();
    EXPECT_EQ(shown.pixel(15, 15), qRgb(255, 0, 0));

    // A legend drawn through the export lands in the same picture.
    VTColorSample(handle, 50, 0, 120, 10, 0, 0, 0);
    // The legend starts at x = 50, so its leftmost column must carry scale colour 1. The red
    // square checked above ends at x = 29 and is not touched.
    EXPECT_EQ(vt::backingImage(widget)->pixel(50, 5),
              qRgb(vt::colors::redOf(vt::colors::color(1)), vt::colors::greenOf(vt::colors::color(1)),
                   vt::colors::blueOf(vt::colors::color(1))));

    delete widget;
    // The stale handle is recognised without being dereferenced; nothing is drawn.
    EXPECT_EQ(vt::liveWidget(handle), nullptr);
    EXPECT_FALSE(vt::isBound(static_cast<QWidget *>(handle)));
    // The callback fails the test if it ever runs, so the refusal must come before a painter is
    // handed out.
    EXPECT_FALSE(vt::drawInWindow(vt::liveWidget(handle), [](QPainter &) { FAIL(); }));
    VTColorSample(handle, 0, 0, 100, 10, 5, 0, 1);
    EXPECT_FALSE(vt::eraseWindow(vt::liveWidget(handle), Qt::black));
}

TEST(WindowBinding, InvalidHandlesAreRefused)
{
    EXPECT_EQ(vt::liveWidget(nullptr), nullptr);
    EXPECT_EQ(vt::liveWidget(reinterpret_cast<VTWindow>(intptr_t{-1})), nullptr);
    int notAWidget = 0;
    // The address of an int is readable memory but no widget, so ruling out null and -1 is not
    // enough to accept a handle.
    EXPECT_EQ(vt::liveWidget(&notAWidget), nullptr);
    EXPECT_EQ(vt::backingImage(nullptr), nullptr);
    EXPECT_FALSE(vt::saveWindowImage(nullptr, QStringLiteral("x.bmp")));
    EXPECT_FALSE(vt::copyWindowToClipboard(nullptr));
}

TEST(WindowBinding, ResizingKeepsWhatWasDrawn)
{
    QWidget widget;
    widget.resize(40, 40);
    // This first erase creates the picture at 40 x 40, before the window has been shown.
    vt::eraseWindow(&widget, Qt::blue);
    widget.resize(80, 60);
    QCoreApplication::processEvents();
    // Qt holds back the resize event of a hidden widget until it is shown, so the picture's size
    // is read only after show() and another round of events.
    widget.show();
    QCoreApplication::processEvents();
    const QImage *image = vt::backingImage(&widget);
    EXPECT_EQ(image->size(), QSize(80, 60));
    // (39, 39) is the last pixel of the old 40 x 40 picture, so blue here means the whole old area
    // was carried over.
    EXPECT_EQ(image->pixel(39, 39), qRgb(0, 0, 255));
    vt::eraseWindow(&widget, Qt::green, QRect(0, 0, 10, 10));
    // The pointer fetched before the erase is still used: a partial erase paints into the same
    // picture. The rectangle covers x from 0 to 9, so (15, 5) stays blue.
    EXPECT_EQ(image->pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(image->pixel(15, 5), qRgb(0, 0, 255));

    vt::unbindWindow(&widget);
    EXPECT_FALSE(vt::isBound(&widget));
}

TEST(WindowBinding, PictureGoesToFilesAndClipboard)
{
    vt::test::TempAppFolder folder;
    QWidget widget;
    widget.resize(64, 32);
    vt::eraseWindow(&widget, Qt::white);
    // The picture is now black for x below 32 and white from 32 on; the pixel checks below rely on
    // this edge.
    vt::eraseWindow(&widget, Qt::black, QRect(0, 0, 32, 32));

    // The mixed-case extension must still select BMP.
    const QString bmp = folder.file("picture.Bmp");
    ASSERT_TRUE(vt::saveWindowImage(&widget, bmp));
    QImageReader bmpReader(bmp);
    EXPECT_EQ(bmpReader.format(), "bmp");
    EXPECT_EQ(bmpReader.read().pixel(40, 10), qRgb(255, 255, 255));

    // An extension that names no picture format gives a JPEG. The reader learns this from the
    // contents, as the name gives no hint.
    const QString jpg = folder.file("picture.out");
    ASSERT_TRUE(vt::saveWindowImage(&widget, jpg, QRect(0, 0, 16, 16)));
    QImageReader jpgReader(jpg);
    EXPECT_EQ(jpgReader.format(), "jpeg");
    EXPECT_EQ(jpgReader.size(), QSize(16, 16));

    // The copied area starts at x = 24, so its column 2 is window column 26 (black) and its column
    // 12 is window column 36 (white).
    ASSERT_TRUE(vt::copyWindowToClipboard(&widget, QRect(24, 0, 16, 8)));
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(16, 8));
    EXPECT_EQ(copied.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(copied.pixel(12, 2), qRgb(255, 255, 255));
}

TEST(DrawingTarget, IsRegisteredAndGoneWithItsWindow)
{
    auto *widget = new QWidget;
    widget->resize(300, 200);
    VTInitDraw(widget, 10, 20, 110, 220);
    EXPECT_EQ(vt::drawingWindow(), widget);
    // VTInitDraw takes top, left, bottom, right: 10, 20, 110, 220 gives x = 20, y = 10, width 220
    // - 20 = 200 and height 110 - 10 = 100.
    EXPECT_EQ(vt::drawingRect(), QRect(20, 10, 200, 100));
    EXPECT_TRUE(vt::isBound(widget));

    delete widget;
    EXPECT_EQ(vt::drawingWindow(), nullptr) << "exports drawing now answer -2";

    QWidget other;
    VTInitDraw(&other, 0, 0, 10, 10);
    EXPECT_EQ(vt::drawingWindow(), &other);
    // A null window clears both the target and its rectangle, although the previous window still
    // exists.
    VTInitDraw(nullptr, 0, 0, 10, 10);
    EXPECT_EQ(vt::drawingWindow(), nullptr);
    EXPECT_EQ(vt::drawingRect(), QRect());
    VTInitDraw(reinterpret_cast<VTWindow>(intptr_t{-1}), 0, 0, 10, 10);
    EXPECT_EQ(vt::drawingWindow(), nullptr);
}

} // namespace
