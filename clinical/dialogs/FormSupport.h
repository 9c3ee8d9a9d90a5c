// Small pieces shared by the clinical program's forms: typed numbers and dates, the key
// filter of numeric fields, and the refusal to close a form while a row is being edited.
#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace clinical {

// A number typed by the user: the comma is read as the decimal separator and an empty
// text reads as 0. Nothing when the text is not a number.
std::optional<double> typedNumber(const QString &text);

// A date typed in format (the data module's, which follows the language); an empty (or
// blank mask) text is a null date, which is valid when allowEmpty. Nothing when the text
// is not a date.
std::optional<QDate> typedDate(const QString &text, const QString &format, bool allowEmpty);
QString dateText(const QDate &date, const QString &format);

// Keeps the characters typed into a field to digits and extra; backspace, deletion and
// cursor keys pass.
class NumericKeyFilter : public QObject
{
public:
    NumericKeyFilter(QObject *parent, const QString &extra)
        : QObject(parent)
        , m_extra(extra)
    {
    }
    bool accepted(const QString &typed) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_extra;
};

// Drops every typed character: a box that is a choice only, where a typed letter or digit
// would otherwise pick an item by its text. Arrow keys and the mouse still choose.
class ChoiceOnlyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// "Mode édition activé ..." shown when a form is closed while a row is edited.
void refuseCloseWhileEditing(QWidget *parent);

} // namespace clinical
