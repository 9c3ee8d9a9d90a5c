/*
 * Turns what the user types into numbers and dates, and keeps unwanted characters out of fields.
 * The parsers answer std::nullopt for text they cannot read, so a caller can tell a refused entry
 * from an empty one; the two event filters act earlier, swallowing key presses before the watched
 * widget sees them.
 */
#include "FormSupport.h"

#include "MessageBoxes.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace clinical {

std::optional<double> typedNumber(const QString &text)
{
    QString value = text.trimmed();
    if (value.isEmpty())
        return 0.0;
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<QDate> typedDate(const QString &text, const QString &format, bool allowEmpty)
{
    QString value = text.trimmed();
    // A mask left blank holds only its separators.
    if (QString(value).remove(QLatin1Char('/')).remove(QLatin1Char('.')).trimmed().isEmpty()) {
        if (allowEmpty)
            return QDate();
        return std::nullopt;
    }
    const QDate date = QDate::fromString(value, format);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString dateText(const QDate &date, const QString &format)
{
    return date.isValid() ? date.toString(format) : QString();
}

bool NumericKeyFilter::accepted(const QString &typed) const
{
    for (const QChar c : typed) {
        if (!c.isDigit() && !m_extra.contains(c))
            return false;
    }
    return true;
}

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Backspace, Tab and Return carry control characters and the arrow keys carry no text, so
        // neither counts as printable and both reach the field.
        const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
        if (printable && !accepted(typed))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool ChoiceOnlyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (!typed.isEmpty() && typed.at(0).isPrint())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void refuseCloseWhileEditing(QWidget *parent)
{
    practice::messages::information(
        QCoreApplication::translate("clinical::Forms",
                                    "Mode édition activé ... Vous devez valider ou annuler !"),
        parent);
}

} // namespace clinical
