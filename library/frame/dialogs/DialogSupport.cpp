/*
 * Gives dialogs their numeric key handling, number parsing and tool-tip timing. The key filter
 * limits what is typed, yet text such as "1.2.3" can still arise, so the read functions report
 * failure through ok. Tool-tip timing needs two mechanisms: a shared proxy style for the wake-up
 * delay and a per-widget duration for the display time.
 */
#include "DialogSupport.h"

#include "Lifecycle.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

#include <QKeyEvent>

namespace vt {

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            QWidget *window = widget->window();
            // The focus chain is a ring, so the search stops when it is back at the starting
            // widget; if no other control qualifies, the focus stays put.
            for (QWidget *next = widget->nextInFocusChain(); next != nullptr && next != widget;
                 next = next->nextInFocusChain()) {
                if (next->isEnabled() && next->isVisibleTo(window)
                    && (next->focusPolicy() & Qt::TabFocus) != 0) {
                    next->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
        // Enter is consumed even when the focus did not move; otherwise it could reach the dialog
        // and press its default button.
        return true;
    }
    // Characters are filtered, not keys: Tab, Esc, Delete, Backspace and the shortcuts
    // carry control characters (or none) and keep their meaning.
    for (const QChar c : key->text()) {
        if (!c.isPrint())
            continue;
        const bool accepted = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                              || c == QLatin1Char('.') || c == QLatin1Char(',');
        // Returning true swallows the whole key press, so one refused character blocks all the
        // text that came with it.
        if (!accepted)
            return true;
    }
    return false;
}

int readWholeNumber(const QString &text, bool *ok)
{
    QString normalised = text;
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    // A separator makes the conversion fail even before a zero: "2,0" becomes "2.0", which toInt
    // does not accept.
    return normalised.trimmed().toInt(ok);
}

int readInteger(const QString &text, int emptyValue, bool *ok)
{
    *ok = true;
    if (text.trimmed().isEmpty())
        return emptyValue;
    // A number too large for int also counts as unreadable: "3000000000" gives 0 with ok false.
    const int value = text.trimmed().toInt(ok);
    return *ok ? value : 0;
}

namespace {

// The application's style with the library's tool-tip wake-up delay.
class ToolTipTimingStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return kToolTipWakeUpMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle *toolTipTimingStyle()
{
    // Owned by the application object, so it outlives every library window.
    static QPointer<QStyle> style;
    // The QPointer becomes null when the application object deletes the style, so a later call
    // builds a new one instead of using a dangling pointer.
    if (style.isNull()) {
        style = new ToolTipTimingStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

} // namespace

void applyToolTipTimings(QWidget *window)
{
    if (window == nullptr)
        return;
    QStyle *style = toolTipTimingStyle();
    // Finds nested children too, but not the window itself, hence the prepend. Controls created
    // after this call are not covered.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        // setStyle does not take ownership, which lets all the widgets share one style object.
        w->setStyle(style);
        w->setToolTipDuration(kToolTipDisplayMs);
    }
}

} // namespace vt
