// The level text of a game (PARAM of ParamJeu): the level's values in the fixed order of
// the game's layout, joined with ";" and no final separator, read back by position.
//
//   whole number  decimal digits, an optional leading "-" ("07" reads as 7)
//   check box     "-1" ticked, "0" not; any other whole number reads as ticked
//   colour        decimal value of a 24-bit colour, blue in the most significant byte,
//                 red in the least (255 red, 32768 green, 16711680 blue)
//   list choice   its index from 0, or its text, as the game's layout says
//   text          a fixed number of characters of a given set (a game's grid or order)
//
// A text that is malformed, too short or out of range is refused with a reason (French,
// for the editor's message); a reader never gets a value it did not check.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace training::games {

enum class FieldKind {
    Whole,       // a whole number from minimum to maximum
    Check,       // a check box
    Colour,      // a 24-bit colour
    ChoiceIndex, // the index of one of choices
    ChoiceText,  // one of choices, as its text
    Text,        // exactly length characters, each one of characters
};

struct LevelField
{
    FieldKind kind = FieldKind::Whole;
    int minimum = 0;
    int maximum = 0;
    QStringList choices;
    int length = 0;
    QString characters;

    static LevelField whole(int minimum, int maximum);
    static LevelField check();
    static LevelField colour();
    static LevelField choiceIndex(const QStringList &choices);
    static LevelField choiceText(const QStringList &choices);
    static LevelField text(int length, const QString &characters);
};

// The fields of a game's level, in the stored order.
using LevelLayout = std::vector<LevelField>;

// Largest colour value: 24 bits.
inline constexpr int kMaxColourValue = 0xFFFFFF;

// A stored colour value as a colour, and back (blue in the most significant byte).
QColor colourFromValue(int value);
int valueFromColour(const QColor &colour);

// The checked values of one level, by position.
class LevelValues
{
public:
    LevelValues() = default;
    LevelValues(LevelLayout layout, QStringList texts);

    int count() const { return int(m_texts.size()); }
    // The stored text of value i (as written, e.g. "07").
    QString text(int i) const;
    // Value i as a whole number (whole, check, colour and choice-index fields; a choice
    // text reads as its index among the choices).
    int whole(int i) const;
    bool checked(int i) const;
    QColor colour(int i) const;
    int colourValue(int i) const;

    const QStringList &texts() const { return m_texts; }
    const LevelLayout &layout() const { return m_layout; }

private:
    LevelLayout m_layout;
    QStringList m_texts;
};

struct LevelParse
{
    std::optional<LevelValues> values; // set when the text was accepted
    QString reason;                    // why it was refused (translated)
    int field = -1;                    // the position (from 0) at fault, -1 for the count
};

// Reads a level text against a layout: exactly as many values as fields, each valid.
LevelParse parseLevel(const QString &param, const LevelLayout &layout);

// Checks texts (one per field, as the editor collects them) and joins them; empty with
// *reason when one is invalid or the count differs. Check box texts may be "-1"/"0" or
// any whole number; they are written as given.
std::optional<QString> writeLevel(const QStringList &texts, const LevelLayout &layout,
                                  QString *reason = nullptr, int *field = nullptr);

// The text of a check box value.
QString checkText(bool ticked);

} // namespace training::games
