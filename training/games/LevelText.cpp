/*
 * Converts a level's stored text into checked values and back. A layout built from the LevelField
 * factories says what each position may hold, and fieldFault tests one text against one field for
 * both parseLevel and writeLevel, so reading and writing apply the same rules. parseLevel stops at
 * the first fault; otherwise it wraps the texts in a LevelValues, which keeps them as written and
 * converts them at each access. Colours go through colourFromValue and valueFromColour, which must
 * stay inverse to each other.
 */
#include "LevelText.h"

#include <QCoreApplication>

namespace training::games {

namespace {

constexpr QChar kSeparator = QLatin1Char(';');
constexpr int kTicked = -1;
constexpr int kUnticked = 0;
// Digits that a whole number may hold: far beyond any level value, and within an int.
constexpr int kMaxDigits = 9;

// A whole number: an optional "-" then 1 to kMaxDigits decimal digits, nothing else (no
// blank, no "+", no decimal separator).
std::optional<int> wholeNumber(const QString &text)
{
    // The sign is not counted as a digit: "-5" has one digit, while "-" alone has none and is
    // refused.
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digits = text.size() - start;
    if (digits < 1 || digits > kMaxDigits)
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        // Compared with '0' and '9' because QChar::isDigit would also accept the digits of other
        // scripts.
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    // The conversion cannot overflow: at most nine digits are left, and 999999999 is below the
    // largest 32-bit int.
    return text.toInt();
}

// Why text does not fit field; empty when it does.
QString fieldFault(const QString &text, const LevelField &field)
{
    switch (field.kind) {
    case FieldKind::Whole: {
        const std::optional<int> value = wholeNumber(text);
        if (!value)
            return QCoreApplication::translate("training::games::LevelText",
                                               "nombre entier attendu");
        // Both limits are allowed values. With limits 1 to 10, "010" is read as 10 and passes,
        // while "0" and "11" are refused.
        if (*value < field.minimum || *value > field.maximum)
            return QCoreApplication::translate("training::games::LevelText",
                                               "valeur hors limites (%1 à %2)")
                .arg(field.minimum)
                .arg(field.maximum);
        return QString();
    }
    case FieldKind::Check:
        return wholeNumber(text) ? QString()
                                 : QCoreApplication::translate("training::games::LevelText",
                                                               "case à cocher attendue (-1 ou 0)");
    case FieldKind::Colour: {
        const std::optional<int> value = wholeNumber(text);
        // The largest colour, 16777215, has eight digits, so the digit limit of wholeNumber never
        // cuts off a valid one.
        if (!value || *value < 0 || *value > kMaxColourValue)
            return QCoreApplication::translate("training::games::LevelText",
                                               "couleur attendue (0 à 16777215)");
        return QString();
    }
    case FieldKind::ChoiceIndex: {
        const std::optional<int> value = wholeNumber(text);
        // Three choices allow the indexes 0 to 2; an empty list refuses every index.
        if (!value || *value < 0 || *value >= field.choices.size())
            return QCoreApplication::translate("training::games::LevelText", "choix hors liste");
        return QString();
    }
    case FieldKind::ChoiceText:
        // The text must equal a choice exactly, including case.
        return field.choices.contains(text)
                   ? QString()
                   : QCoreApplication::translate("training::games::LevelText", "choix hors liste");
    case FieldKind::Text:
        // The length is tested before the characters. For length 3 and the set "AB", "ABA" passes
        // since repeats are allowed, "AB" fails on its length and "ABC" on its last character.
        if (text.size() != field.length)
            return QCoreApplication::translate("training::games::LevelText",
                                               "%1 caractères attendus")
                .arg(field.length);
        for (const QChar c : text) {
            if (!field.characters.contains(c))
                return QCoreApplication::translate("training::games::LevelText",
                                                   "caractère non permis");
        }
        return QString();
    }
    // Reached only by a kind outside the enumeration, since each case above returns.
    return QCoreApplication::translate("training::games::LevelText", "champ inconnu");
}

// Positions count from 0 in the code but from 1 in the message: index 2 is shown as "Valeur 3".
QString fieldReason(int index, const QString &fault)
{
    return QCoreApplication::translate("training::games::LevelText", "Valeur %1 : %2")
        .arg(index + 1)
        .arg(fault);
}

} // namespace

LevelField LevelField::whole(int minimum, int maximum)
{
    LevelField f;
    f.kind = FieldKind::Whole;
    f.minimum = minimum;
    f.maximum = maximum;
    return f;
}

LevelField LevelField::check()
{
    LevelField f;
    f.kind = FieldKind::Check;
    return f;
}

LevelField LevelField::colour()
{
    LevelField f;
    f.kind = FieldKind::Colour;
    return f;
}

LevelField LevelField::choiceIndex(const QStringList &choices)
{
    LevelField f;
    f.kind = FieldKind::ChoiceIndex;
    f.choices = choices;
    return f;
}

LevelField LevelField::choiceText(const QStringList &choices)
{
    LevelField f;
    f.kind = FieldKind::ChoiceText;
    f.choices = choices;
    return f;
}

LevelField LevelField::text(int length, const QString &characters)
{
    LevelField f;
    f.kind = FieldKind::Text;
    f.length = length;
    f.characters = characters;
    return f;
}

// Bits above the lowest 24 are dropped, so an int of any size or sign gives a valid colour. For
// example 32768 is 0x008000, which gives red 0, green 128, blue 0.
QColor colourFromValue(int value)
{
    const auto v = unsigned(value) & unsigned(kMaxColourValue);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023. The alpha channel is not kept.
int valueFromColour(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QString checkText(bool ticked)
{
    return QString::number(ticked ? kTicked : kUnticked);
}

// Checks nothing itself: parseLevel calls it only after each text has passed fieldFault, and any
// other caller has to ensure the same.
LevelValues::LevelValues(LevelLayout layout, QStringList texts)
    : m_layout(std::move(layout))
    , m_texts(std::move(texts))
{
}

QString LevelValues::text(int i) const
{
    return i >= 0 && i < m_texts.size() ? m_texts.at(i) : QString();
}

// Falls back to 0 for a position out of range or a text that is no whole number. For a choice
// text, "B" among "A", "B", "C" gives 1, and a text not in the list gives -1.
int LevelValues::whole(int i) const
{
    if (i < 0 || i >= m_texts.size())
        return 0;
    // The layout has its own bound check because the constructor does not require as many fields
    // as texts.
    if (i < int(m_layout.size()) && m_layout[size_t(i)].kind == FieldKind::ChoiceText)
        return int(m_layout[size_t(i)].choices.indexOf(m_texts.at(i)));
    return wholeNumber(m_texts.at(i)).value_or(0);
}

// A position out of range reads as unticked, because whole gives 0 for it.
bool LevelValues::checked(int i) const
{
    return whole(i) != kUnticked;
}

QColor LevelValues::colour(int i) const
{
    return colourFromValue(whole(i));
}

int LevelValues::colourValue(int i) const
{
    return whole(i);
}

// Either values is set or reason is, not both. With three fields, "1;2" is incomplete, and
// "1;2;3;" is malformed because the final separator makes a fourth, empty value.
LevelParse parseLevel(const QString &param, const LevelLayout &layout)
{
    LevelParse result;
    // An empty text holds no value at all (split would give one empty value).
    const QStringList texts = param.isEmpty() ? QStringList() : param.split(kSeparator);
    if (texts.size() < qsizetype(layout.size())) {
        result.reason = QCoreApplication::translate("training::games::LevelText",
                                                    "Niveau incomplet : %1 valeurs sur %2")
                            .arg(texts.size())
                            .arg(layout.size());
        return result;
    }
    if (texts.size() > qsizetype(layout.size())) {
        result.reason = QCoreApplication::translate("training::games::LevelText",
                                                    "Niveau mal formé : %1 valeurs au lieu de %2")
                            .arg(texts.size())
                            .arg(layout.size());
        return result;
    }
    // The counts are equal from here on, so each index is valid in both lists.
    for (size_t i = 0; i < layout.size(); ++i) {
        const QString fault = fieldFault(texts.at(qsizetype(i)), layout[i]);
        if (!fault.isEmpty()) {
            result.reason = fieldReason(int(i), fault);
            result.field = int(i);
            return result;
        }
    }
    result.values = LevelValues(layout, texts);
    return result;
}

// Stops at the first fault. On success *reason and *field are left untouched, so the returned
// optional is what tells the outcome.
std::optional<QString> writeLevel(const QStringList &texts, const LevelLayout &layout,
                                  QString *reason, int *field)
{
    const auto refuse = [&](const QString &why, int at) -> std::optional<QString> {
        if (reason)
            *reason = why;
        if (field)
            *field = at;
        return std::nullopt;
    };
    if (texts.size() != qsizetype(layout.size()))
        return refuse(QCoreApplication::translate("training::games::LevelText",
                                                  "Niveau mal formé : %1 valeurs au lieu de %2")
                          .arg(texts.size())
                          .arg(layout.size()),
                      -1);
    for (size_t i = 0; i < layout.size(); ++i) {
        const QString &text = texts.at(qsizetype(i));
        // The separator inside a value would shift every value after it.
        QString fault =
            text.contains(kSeparator)
                ? QCoreApplication::translate("training::games::LevelText", "caractère non permis")
                : fieldFault(text, layout[i]);
        if (!fault.isEmpty())
            return refuse(fieldReason(int(i), fault), int(i));
    }
    // The texts are joined as given, without normalising: "1", "07" and "-1" become "1;07;-1".
    return texts.join(kSeparator);
}

} // namespace training::games
