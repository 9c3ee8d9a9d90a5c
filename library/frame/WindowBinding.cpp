/*
 * Gives a host's window an off-screen image that drawing goes into and that paint events copy to
 * the screen. bindingOf creates the image on first use and enters it in registry(); drawInWindow
 * paints into it and asks for an update, and the event filter then shows it in place of the
 * widget's own painting. setDrawingTarget passes a host's handle through liveWidget before storing
 * the widget in the shared state. registry() has no lock, so these calls belong on the GUI thread.
 */
#include "WindowBinding.h"

#include "Guard.h"
#include "LibraryState.h"
#include "QtHost.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

namespace vt {

namespace {

class Binding;

// Bound widgets and their bindings; an entry lives exactly as long as its binding.
QHash<const QWidget *, Binding *> &registry()
{
    static QHash<const QWidget *, Binding *> bindings;
    return bindings;
}

// The backing image of one widget; a child of the widget, so it dies with it.
class Binding : public QObject
{
public:
    explicit Binding(QWidget *widget) : QObject(widget), m_widget(widget)
    {
        // A QImage without area cannot be painted on, so a 0 x 40 widget gets a 1 x 40 image.
        m_image = QImage(widget->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        m_image.fill(widget->palette().color(widget->backgroundRole()));
        registry().insert(widget, this);
        widget->installEventFilter(this);
    }
    // Uses the widget only as a key, since it may already be partly destroyed here. Without the
    // removal, a later widget at the same address would find a dangling binding.
    ~Binding() override { registry().remove(m_widget); }
    Binding(const Binding &) = delete;
    Binding &operator=(const Binding &) = delete;

    QImage &image() { return m_image; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_widget)
            return false;
        // The resize still reaches the widget, whereas the true returned for a paint event keeps
        // its own paintEvent from running over the image.
        if (event->type() == QEvent::Resize)
            resizeTo(static_cast<QResizeEvent *>(event)->size());
        if (event->type() == QEvent::Paint) {
            QPainter painter(m_widget);
            painter.drawImage(0, 0, m_image);
            return true;
        }
        return false;
    }

private:
    // Keeps what was drawn, anchored at the top left corner.
    void resizeTo(const QSize &size)
    {
        // Shrinking cuts for good: after going from 200 to 100 pixels wide and back, the right 100
        // columns hold only background.
        const QSize s = size.expandedTo(QSize(1, 1));
        if (s == m_image.size())
            return;
        QImage grown(s, QImage::Format_RGB32);
        if (grown.isNull())
            return;
        grown.fill(m_widget->palette().color(m_widget->backgroundRole()));
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
        painter.end();
        m_image = std::move(grown);
    }

    QWidget *m_widget; // the parent; outlives this object
    QImage m_image;
};

Binding *bindingOf(QWidget *widget)
{
    if (widget == nullptr)
        return nullptr;
    if (auto *b = registry().value(widget, nullptr))
        return b;
    // Owned by the widget through the parent link, so no caller deletes it except unbindWindow.
    return new Binding(widget);
}

QImage pictureOf(QWidget *widget, const QRect &area)
{
    Binding *b = bindingOf(widget);
    if (b == nullptr)
        return {};
    return area.isNull() ? b->image() : b->image().copy(area);
}

} // namespace

QWidget *liveWidget(VTWindow handle)
{
    if (handle == nullptr || reinterpret_cast<intptr_t>(handle) < 0)
        return nullptr;
    if (!ensureGuiApplication())
        return nullptr;
    // Compares addresses only: a stale handle is never dereferenced.
    auto *candidate = static_cast<QWidget *>(handle);
    const QWidgetList widgets = QApplication::allWidgets();
    return widgets.contains(candidate) ? candidate : nullptr;
}

QImage *backingImage(QWidget *widget)
{
    // The pointer holds until the widget is unbound or destroyed, but a resize replaces the
    // picture behind it, so no painter should stay open on it while events run.
    Binding *b = bindingOf(widget);
    return b != nullptr ? &b->image() : nullptr;
}

bool isBound(const QWidget *widget)
{
    return widget != nullptr && registry().contains(widget);
}

void unbindWindow(QWidget *widget)
{
    if (widget == nullptr)
        return;
    // Deleting null does nothing, so a widget that was never bound is accepted; the update lets
    // the widget paint itself again.
    delete registry().value(widget, nullptr);
    widget->update();
}

bool drawInWindow(QWidget *widget, const std::function<void(QPainter &)> &draw)
{
    Binding *b = bindingOf(widget);
    if (b == nullptr)
        return false;
    {
        // The inner block ends the painter before a paint event can read the image.
        QPainter painter(&b->image());
        draw(painter);
    }
    widget->update();
    return true;
}

bool eraseWindow(QWidget *widget, const QColor &colour, const QRect &area)
{
    return drawInWindow(widget, [&](QPainter &p) {
        const QRect whole(0, 0, p.device()->width(), p.device()->height());
        p.fillRect(area.isNull() ? whole : area, colour);
    });
}

bool saveImageFile(const QImage &image, const QString &file)
{
    if (image.isNull() || file.isEmpty())
        return false;
    // Another suffix, or none, is written as JPEG.
    const bool bitmap = QFileInfo(file).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    return image.save(file, bitmap ? "BMP" : "JPG");
}

bool saveWindowImage(QWidget *widget, const QString &file, const QRect &area)
{
    return saveImageFile(pictureOf(widget, area), file);
}

bool copyWindowToClipboard(QWidget *widget, const QRect &area)
{
    const QImage picture = pictureOf(widget, area);
    if (picture.isNull())
        return false;
    QApplication::clipboard()->setImage(picture);
    return true;
}

void setDrawingTarget(VTWindow handle, const QRect &rect)
{
    auto &st = state();
    QWidget *widget = liveWidget(handle);
    st.drawingWindow = widget;
    // A null or stale handle clears both the window and the rectangle, so no old target remains.
    st.drawingRect = widget != nullptr ? rect : QRect();
    if (widget != nullptr)
        bindingOf(widget);
}

QWidget *drawingWindow()
{
    return state().drawingWindow.data();
}

QRect drawingRect()
{
    return state().drawingRect;
}

} // namespace vt

VT_API void VTInitDraw(VTWindow window, int16_t top, int16_t left, int16_t bottom, int16_t right)
{
    vt::guardedVoid("VTInitDraw", [&] {
        if (QCoreApplication::closingDown())
            return;
        // right and bottom lie just outside the area, while QRect counts both corners: left 10 and
        // right 110 give columns 10 to 109, a width of 100.
        vt::setDrawingTarget(window, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    });
}
