#include "DialogSupport.h"

#include <QKeyEvent>
#include <QWidget>

namespace vt {

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            QWidget *window = widget->window();
            for (QWidget *next = widget->nextInFocusChain(); next != nullptr && next != widget;
                 next = next->nextInFocusChain()) {
                if (next->isEnabled() && next->isVisibleTo(window)
                    && (next->focusPolicy() & Qt::TabFocus) != 0) {
                    next->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const bool accepted = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                              || c == QLatin1Char('.') || c == QLatin1Char(',')
                              || c == QLatin1Char('\b');
        if (!accepted)
            return true;
    }
    return false;
}

int readWholeNumber(const QString &text, bool *ok)
{
    QString normalised = text;
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    return normalised.trimmed().toInt(ok);
}

int readInteger(const QString &text, int emptyValue, bool *ok)
{
    *ok = true;
    if (text.trimmed().isEmpty())
        return emptyValue;
    const int value = text.trimmed().toInt(ok);
    return *ok ? value : 0;
}

} // namespace vt
