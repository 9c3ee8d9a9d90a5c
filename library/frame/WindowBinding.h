// Drawing into host windows.
//
// A host passes a QWidget* as its window handle. The library keeps one backing image per
// bound widget, draws into it with QPainter, and an event filter paints it on the
// widget's paint events (the widget's own painting is replaced). The binding is a child
// object of the widget: when the widget is destroyed the binding goes with it, so a
// destroyed window can never be drawn into. Handles are checked against the living
// widgets before use, so a stale handle from a host is refused instead of dereferenced.
//
// The drawing target is the window (and the rectangle in it) that VTInitDraw registers;
// exports that draw into it return VT_ERR_NO_DRAWING_WINDOW when there is none.
#pragma once

#include "veltra.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

class QImage;
class QPainter;
class QWidget;

namespace vt {

// The widget behind a host handle, or nullptr when the handle is null, negative, or not a
// living widget of this application.
QWidget *liveWidget(VTWindow handle);

// Binds widget (once) and returns its backing image; nullptr for a null widget.
QImage *backingImage(QWidget *widget);

// True when widget currently has a backing image.
bool isBound(const QWidget *widget);

// Removes the binding of widget (its own painting shows again).
void unbindWindow(QWidget *widget);

// Draws into the backing image of widget and schedules a repaint. Returns false (nothing
// drawn) for a null widget.
bool drawInWindow(QWidget *widget, const std::function<void(QPainter &)> &draw);

// Fills area of widget (the whole window when area is null) with colour.
bool eraseWindow(QWidget *widget, const QColor &colour, const QRect &area = {});

// Writes area of the window's picture (all of it when area is null) to file: a ".bmp"
// name (any case) gives a BMP file, any other name a JPEG file. False on failure.
bool saveWindowImage(QWidget *widget, const QString &file, const QRect &area = {});

// Puts area of the window's picture (all of it when area is null) on the clipboard.
bool copyWindowToClipboard(QWidget *widget, const QRect &area = {});

// Writes image to file with the same format rule as saveWindowImage.
bool saveImageFile(const QImage &image, const QString &file);

// Registers the drawing target (VTInitDraw). A null, negative or stale handle clears it.
void setDrawingTarget(VTWindow handle, const QRect &rect);

// The registered drawing window, nullptr when none (or destroyed since).
QWidget *drawingWindow();

// The drawing rectangle in the drawing window's coordinates.
QRect drawingRect();

} // namespace vt
