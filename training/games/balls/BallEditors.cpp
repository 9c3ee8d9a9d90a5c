/*
 * Builds the level editors of the two ball games and converts a level between its ";"-separated
 * text and the controls on screen. TfmBallParam adds the rows that both games share; TfmClockParam
 * and TfmTargetParam add their own, with a ClockPreview or a clickable TargetGrid. showValues()
 * reads the fields by position, collectValues() writes them back in the same order, and
 * checkValues() parses the collected text and turns a fault into a message that names the field's
 * label. A field that moves must therefore move in all three and in the game's layout. The
 * constructors create the controls before connecting those that refresh each other, then call
 * clearValues() to reach a first consistent state.
 */
#include "BallEditors.h"

#include "BallPictures.h"
#include "BallRules.h"
#include "GameCatalogue.h"
#include "LevelText.h"
#include "TfmBallChase.h"
#include "TfmClock.h"
#include "TfmColor.h"
#include "TfmTarget.h"

#include "MessageBoxes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace training::balls {

namespace messages = practice::messages;

namespace {

constexpr QChar kSeparator = QLatin1Char(';');
// Width of one ball number in the first field of a clock level. The boxes' maximum length, the
// padding when writing and the slicing when reading all rely on it.
constexpr int kDigitsPerBall = 2;
constexpr int kSpeedDigits = 2;
constexpr int kNumberBoxColumns = 4;
constexpr int kNumberBoxWidthPx = 34;
// The preview playfield of the ball layout, and the size of its balls, in pixels.
constexpr int kPreviewSidePx = 270;
constexpr int kPreviewBallPx = 26;
// Side of a grid cell of the target editor, in pixels.
constexpr int kGridCellPx = 34;
constexpr int kColourButtonWidthPx = 60;
// The editors' smallest size: the grid of levels, every control and the preview at once.
constexpr int kEditorWidthPx = 980;
constexpr int kEditorHeightPx = 780;
// Defaults of a new level (24-bit colours, blue most significant).
constexpr uint32_t kDefaultTargetColour = 255;    // red
constexpr uint32_t kDefaultNumberColour = 0;      // black
// 255 * 65536: blue fills the top byte, while red, the lowest byte, is plain 255.
constexpr uint32_t kDefaultBallColour = 16711680; // blue
// Written at the positions of the text that have no control, so that the later fields keep their
// numbers.
const QString kUnusedValue = QStringLiteral("0");

// Pads a whole number to two digits: "5" gives "05" and "10" stays "10". Text that is not a whole
// number, such as "2.5" or an empty box, comes back only trimmed, so the later check sees what was
// typed.
QString twoDigits(const QString &typed)
{
    bool isNumber = false;
    const int value = typed.trimmed().toInt(&isNumber);
    if (!isNumber)
        return typed.trimmed();
    return QStringLiteral("%1").arg(value, kSpeedDigits, 10, QLatin1Char('0'));
}

QString checkText(const QCheckBox *box)
{
    return games::checkText(box->isChecked());
}

// A stored check box value counts as ticked for any non-zero whole number. "0", an empty or
// missing field and text that is no number all leave the box clear.
bool ticked(const QString &text)
{
    bool isNumber = false;
    const int value = text.toInt(&isNumber);
    return isNumber && value != 0;
}

} // namespace

// ---- Colour button -------------------------------------------------------------------

class ColourButton : public QPushButton
{
public:
    // Panels opens the games' own TfmColor chooser; System opens Qt's colour dialog through
    // systemColour().
    enum class Chooser { Panels, System };

    ColourButton(const QString &name, Chooser chooser, QWidget *parent)
        : QPushButton(parent)
        , m_chooser(chooser)
    {
        setObjectName(name);
        setFixedWidth(kColourButtonWidthPx);
        connect(this, &QPushButton::clicked, this, &ColourButton::choose);
        // Gives the new button its style and a valid black until the editor sets a default or a
        // stored colour.
        setValue(0);
    }

    uint32_t value() const { return m_value; }
    void setValue(uint32_t value)
    {
        // The mask keeps the number inside the colour range, whichever chooser it came from.
        m_value = value & uint32_t(games::kMaxColourValue);
        m_valid = true;
        // Removes the "?" that an earlier unreadable value may have left on the button.
        setText(QString());
        setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #404040")
                          .arg(games::colourFromValue(int(m_value)).name()));
    }
    // A stored value; one that is not a colour shows "?" and is written empty, so that
    // the level is refused until a colour is chosen.
    void setStoredText(const QString &text)
    {
        bool isNumber = false;
        const qlonglong value = text.toLongLong(&isNumber);
        if (isNumber && value >= 0 && value <= games::kMaxColourValue) {
            setValue(uint32_t(value));
            return;
        }
        // m_value keeps the previous colour here, so value() still answers with it; only
        // storedText() reports the fault, by returning an empty text.
        m_valid = false;
        setText(QStringLiteral("?"));
        setStyleSheet(QStringLiteral("border: 1px dashed #a00000"));
    }
    QString storedText() const { return m_valid ? QString::number(m_value) : QString(); }

private:
    void choose()
    {
        // Both choosers return an optional, because black is the value 0 and could not otherwise
        // be told from a cancelled choice. Without a choice the button keeps its colour, and its
        // "?" if it had one.
        const std::optional<int> chosen =
            m_chooser == Chooser::Panels ? games::TfmColor::choose(this) : systemColour();
        if (chosen)
            setValue(uint32_t(*chosen));
    }

    // The system's colour dialog, or a queued answer of the message helper (its first
    // text: the colour value).
    std::optional<int> systemColour()
    {
        // The title is also the key under which an answer is queued or recorded, so changing it
        // changes what queued answers must match. It goes through TfmBallParam::tr because this
        // class has no Q_OBJECT and its inherited tr() would look the text up under QPushButton.
        const QString title = TfmBallParam::tr("Couleur des chiffres");
        practice::Answer answer;
        // A queued answer is tried first, then the non-interactive mode, and only then the real
        // dialog, which would otherwise block a run that has nobody to close it.
        if (messages::takeAnswer(title, &answer)) {
            bool isNumber = false;
            const int value = answer.first.toInt(&isNumber);
            // Any button but Ok, or a text that is not a whole number, counts as a cancelled
            // choice.
            if (answer.button != QMessageBox::Ok || !isNumber)
                return std::nullopt;
            return value;
        }
        if (messages::nonInteractive()) {
            messages::record(title);
            return std::nullopt;
        }
        // The dialog starts from the button's current colour and returns an invalid QColor when it
        // is cancelled.
        const QColor colour =
            QColorDialog::getColor(games::colourFromValue(int(m_value)), this, title);
        if (!colour.isValid())
            return std::nullopt;
        return games::valueFromColour(colour);
    }

    Chooser m_chooser;
    uint32_t m_value = 0;
    bool m_valid = true;
};

// ---- Preview of the ball layout ------------------------------------------------------

class ClockPreview : public QWidget
{
public:
    ClockPreview(const QColor &background, const QString &appFolder, QWidget *parent)
        : QWidget(parent)
        , m_background(background)
        , m_appFolder(appFolder)
    {
        setObjectName(QStringLiteral("pbApercu"));
        setFixedSize(kPreviewSidePx, kPreviewSidePx);
    }

    // Stores what to draw and schedules a repaint; a count of 0 leaves only the background and the
    // axes. The name hides QWidget::show() for calls made through a ClockPreview pointer, which
    // then need these four arguments.
    void show(ClockLayout layout, int count, int distance, uint32_t colour)
    {
        m_layout = layout;
        m_count = count;
        m_distance = distance;
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        // The axes take a lighter grey on a dark playfield and a darker one on a light playfield,
        // so that they stay visible on either.
        painter.setPen(
            QPen(m_background.lightness() < 128 ? Qt::gray : Qt::darkGray, 1, Qt::DotLine));
        painter.drawLine(0, height() / 2, width(), height() / 2);
        painter.drawLine(width() / 2, 0, width() / 2, height());
        if (m_count <= 0)
            return;
        const QPixmap ball = ballPixmap(m_appFolder, int(m_colour), kPreviewBallPx);
        QFont numbers = font();
        numbers.setBold(true);
        painter.setFont(numbers);
        painter.setPen(Qt::white);
        // Balls are numbered from 1, both for clockBallRect() and for the digit drawn on them. The
        // digit shows the ball's position, not the number typed in its box.
        for (int k = 1; k <= m_count; ++k) {
            const QRect r = clockBallRect(k, m_count, m_layout, previewRadii(m_distance), size(),
                                          kPreviewBallPx);
            painter.drawPixmap(r, ball);
            painter.drawText(r, Qt::AlignCenter, QString::number(k));
        }
    }

private:
    QColor m_background;
    QString m_appFolder;
    ClockLayout m_layout = ClockLayout::Circle;
    int m_count = 0;
    int m_distance = kDistanceMin;
    uint32_t m_colour = kDefaultBallColour;
};

// ---- Shared editor -------------------------------------------------------------------

TfmBallParam::TfmBallParam(int type, games::LevelLayout layout, const games::GameContext &context,
                           QWidget *parent)
    : TfmGameParam(type, std::move(layout), context, true, parent)
{
    setMinimumSize(kEditorWidthPx, kEditorHeightPx);
}

// Must run before addSizes(), whose last step reads m_mode. The signal is connected only after the
// drop-down is filled, so filling it does not call updateModeRows().
void TfmBallParam::addMovement()
{
    m_mode = addDropDown(QStringLiteral("cbMouvement"), tr("Mouvement :"),
                         TfmBallChase::moveModeNames(), DropDown::ListOnly);
    connect(m_mode, &QComboBox::currentIndexChanged, this, &TfmBallParam::updateModeRows);
}

// withRandom is set for the clock game only; the target editor gets no m_random and neither reads
// nor writes such a field.
void TfmBallParam::addOptions(bool withRandom)
{
    m_cross = addCheck(QStringLiteral("cbMire"), tr("Mire :"));
    m_centred = addCheck(QStringLiteral("cbCentre"), tr("Centré :"));
    m_diagonals = addCheck(QStringLiteral("cbDiagonales"), tr("Diagonales :"));
    m_sound = addCheck(QStringLiteral("cbSon"), tr("Son :"));
    if (withRandom)
        m_random = addCheck(QStringLiteral("cbAleatoire"), tr("Aléatoire :"));
}

void TfmBallParam::addSizes(bool withDelay)
{
    // The hidden defaults are the texts that "Valider" puts into the trail and speed boxes while
    // the mode hides them, so the test for empty drop-downs does not stop on a box the user cannot
    // see.
    const QString hidden = QString::number(kHiddenTrail);
    m_trail = addDropDown(QStringLiteral("cbChenille"), tr("Chenille :"),
                          choiceTexts(kTrailLengths), DropDown::Numeric, hidden);
    m_character = addDropDown(QStringLiteral("cbTaillePerso"), tr("Taille Personnage :"),
                              choiceTexts(kCharacterSizesPx), DropDown::Numeric);
    m_speed =
        addDropDown(QStringLiteral("cbVitesse"), tr("Vitesse :"), choiceTexts(kSpeedsPx, true),
                    DropDown::Numeric, twoDigits(QString::number(kHiddenSpeedPx)));
    // Only the target game has a delay. Without it m_delay is not created, so code shared by both
    // editors must not use it.
    if (withDelay)
        m_delay = addDropDown(QStringLiteral("cbTempo"), tr("Temporisation (s) :"),
                              choiceTexts(kDelaysS), DropDown::Numeric);
    m_ballSize = addDropDown(QStringLiteral("cbTailleBalles"), tr("Taille Balles :"),
                             choiceTexts(kBallSizes), DropDown::Numeric);
    // Hides at once the rows that the current mode does not use, now that both boxes exist.
    updateModeRows();
}

// Shows the speed row for differential modes only and the trail row for modes with a trail only.
// It runs on each change of mode and again after values are loaded or cleared, because setting a
// drop-down to the index it already has sends no signal.
void TfmBallParam::updateModeRows()
{
    // Until addSizes() has created both boxes there is nothing to show or hide.
    if (!m_speed || !m_trail)
        return;
    const MoveMode mode = moveModeFromValue(m_mode->currentIndex());
    paramForm()->setRowVisible(m_speed, isDifferential(mode));
    paramForm()->setRowVisible(m_trail, hasTrail(mode));
}

// Selects a stored text in a drop-down. If the list lacks it, say "12", an editable box shows "12"
// as typed text, while a list-only box ends with no selection and is refused by "Valider" as
// empty.
void TfmBallParam::setDropDown(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    // Index -1 clears the selection and the edit text, so setEditText() has to come after it.
    box->setCurrentIndex(index);
    if (index < 0 && box->isEditable())
        box->setEditText(text);
}

QString TfmBallParam::faultMessage(const LevelCheck &check, const QStringList &labels)
{
    switch (check.fault) {
    case LevelFault::None:
        return QString();
    case LevelFault::NotANumber:
    case LevelFault::OutOfRange:
        // Fields without a control have an empty label; for those, and for a field number outside
        // the list, the general text of levelFaultText() is used instead.
        if (check.field >= 1 && check.field <= labels.size() &&
            !labels.at(check.field - 1).isEmpty())
            return tr("%1 valeur incorrecte.").arg(labels.at(check.field - 1));
        break;
    case LevelFault::GridNumbers:
        return tr("Veuillez remplir tous les champs !");
    default:
        break;
    }
    return TfmBallChase::levelFaultText(check);
}

// ---- "Poursuite de Balles" -----------------------------------------------------------

TfmClockParam::TfmClockParam(const games::GameContext &context, QWidget *parent)
    : TfmBallParam(games::kTypeClock, clockLayout(), context, parent)
{
    setObjectName(QStringLiteral("fmClockParam"));
    setWindowTitle(tr("Paramètres de Poursuite de Balles"));
    QWidget *group = paramForm()->parentWidget();

    auto *boxes = new QWidget(group);
    auto *boxGrid = new QGridLayout(boxes);
    boxGrid->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < kClockBalls; ++k) {
        auto *box = new QLineEdit(boxes);
        box->setObjectName(QStringLiteral("edBalle%1").arg(k + 1));
        box->setMaxLength(kDigitsPerBall);
        box->setFixedWidth(kNumberBoxWidthPx);
        box->setAlignment(Qt::AlignCenter);
        box->setToolTip(tr("Balle %1").arg(k + 1));
        // Digits and "." can be typed, as in the numeric drop-downs. The validator does not ensure
        // a usable number; that is left to checkValues().
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), box));
        // Fills row by row, four to a row: k = 5 lands in row 1, column 1, both counted from 0.
        boxGrid->addWidget(box, k / kNumberBoxColumns, k % kNumberBoxColumns);
        m_numbers[size_t(k)] = box;
    }
    paramForm()->addRow(tr("Numéros des balles :"), boxes);

    addMovement();
    addOptions(true);
    addSizes(false);
    m_layoutBox = addDropDown(QStringLiteral("cbType"), tr("Type :"),
                              TfmBallChase::clockLayoutNames(), DropDown::ListOnly);
    // Starts empty, because the counts on offer depend on the layout; fillBallCounts() supplies
    // them.
    m_count = addDropDown(QStringLiteral("cbNombreBalles"), tr("Nombre Balles :"), {},
                          DropDown::ListOnly);
    QStringList distances;
    for (int d = kDistanceMin; d <= kDistanceMax; d += kDistanceStep)
        distances << QString::number(d);
    m_distance =
        addDropDown(QStringLiteral("cbDistance"), tr("Distance :"), distances, DropDown::Numeric);
    m_targetColour =
        new ColourButton(QStringLiteral("pnCouleurCible"), ColourButton::Chooser::Panels, group);
    paramForm()->addRow(tr("Couleur Cible :"), m_targetColour);
    m_numberColour =
        new ColourButton(QStringLiteral("pnCouleurChiffres"), ColourButton::Chooser::System, group);
    paramForm()->addRow(tr("Couleur Chiffres :"), m_numberColour);
    m_ballColour =
        new ColourButton(QStringLiteral("pnCouleurBalles"), ColourButton::Chooser::Panels, group);
    paramForm()->addRow(tr("Couleur Balles :"), m_ballColour);

    m_preview = new ClockPreview(context.playfield, context.appFolder, this);
    previewArea()->addWidget(m_preview);
    previewArea()->addStretch(1);

    // These connections come last, since their handlers use the number boxes, the colour buttons
    // and the preview, which must all exist by then.
    connect(m_layoutBox, &QComboBox::currentIndexChanged, this, [this] {
        fillBallCounts();
        updatePreview();
    });
    connect(m_count, &QComboBox::currentTextChanged, this, [this] {
        updateNumberBoxes();
        updatePreview();
    });
    connect(m_distance, &QComboBox::currentTextChanged, this, &TfmClockParam::updatePreview);
    connect(m_random, &QCheckBox::toggled, this, &TfmClockParam::updateNumberBoxes);
    // Inside a constructor this call reaches the version of this class, not one of a class derived
    // from it.
    clearValues();
}

// Offers the ball counts of the chosen layout, or none without a layout. The previous count stays
// selected if the new list still has it; otherwise the box becomes empty and a count must be
// chosen again.
void TfmClockParam::fillBallCounts()
{
    const QString kept = m_count->currentText();
    // Clearing and refilling would send passing counts to the handlers, as addItems() on an empty
    // box selects its first entry. With signals blocked the callers redraw the preview themselves.
    const QSignalBlocker block(m_count);
    m_count->clear();
    // The index is cast straight to ClockLayout, so the names in the "Type" box must stand in the
    // order of the enum.
    if (m_layoutBox->currentIndex() >= 0)
        m_count->addItems(choiceTexts(ballCountsOf(ClockLayout(m_layoutBox->currentIndex()))));
    // findText() returns -1 for a count that is no longer offered, which also undoes the automatic
    // selection of the first entry.
    m_count->setCurrentIndex(m_count->findText(kept));
}

void TfmClockParam::updatePreview()
{
    const int layout = m_layoutBox->currentIndex();
    // toInt() gives 0 for an empty or unreadable text. A count of 0 empties the preview, whereas
    // an empty distance is drawn as 0.
    const int count = m_count->currentText().toInt();
    const int distance = m_distance->currentText().toInt();
    if (layout < 0 || count <= 0 || count > kClockBalls || distance < 0 ||
        distance > kDistanceMax) {
        m_preview->show(ClockLayout::Circle, 0, kDistanceMin, m_ballColour->value());
        return;
    }
    m_preview->show(ClockLayout(layout), count, distance, m_ballColour->value());
}

void TfmClockParam::updateNumberBoxes()
{
    // Only the boxes of the balls on the playfield show (all of them before a count).
    const int count = m_count->currentText().toInt();
    for (int k = 0; k < kClockBalls; ++k) {
        QLineEdit *box = m_numbers[size_t(k)];
        // With random order the numbers can be read but not typed; their texts stay in place and
        // are still collected.
        box->setReadOnly(m_random->isChecked());
        box->setVisible(count <= 0 || k < count);
    }
}

// Besides "Nouveau", the constructor uses this for its first state. The refresh calls at the end
// are explicit because a control that was already empty sends no change signal.
void TfmClockParam::clearValues()
{
    for (QLineEdit *box : m_numbers)
        box->clear();
    m_targetColour->setValue(kDefaultTargetColour);
    m_numberColour->setValue(kDefaultNumberColour);
    m_ballColour->setValue(kDefaultBallColour);
    fillBallCounts();
    updateModeRows();
    updateNumberBoxes();
    updatePreview();
}

void TfmClockParam::showValues(const games::LevelRecord &level)
{
    // By position, as far as the text goes: a value that is missing or not offered leaves
    // its control empty, so that "Valider" refuses it.
    const QStringList values = level.param.split(kSeparator);
    // Fields count from 1, as in the layout. One beyond the end of a short text reads as empty
    // instead of indexing past the list.
    const auto value = [&values](int field) {
        return field <= values.size() ? values.at(field - 1) : QString();
    };
    const QString numbers = value(1);
    for (int k = 0; k < kClockBalls; ++k) {
        // Ball k owns the two characters from 2 * k: in "0507" the first box gets "05", shown as
        // "5", and the second gets "07", shown as "7". Past the end of the text mid() returns an
        // empty string. "00" and unreadable pairs are shown unchanged.
        const QString pair = numbers.mid(k * kDigitsPerBall, kDigitsPerBall);
        bool isNumber = false;
        const int number = pair.toInt(&isNumber);
        m_numbers[size_t(k)]->setText(isNumber && number > 0 ? QString::number(number) : pair);
    }
    bool isNumber = false;
    const int mode = value(2).toInt(&isNumber);
    // A mode outside the known range selects nothing, which "Valider" then refuses as an empty
    // drop-down.
    m_mode->setCurrentIndex(isNumber && mode >= 0 && mode < kMoveModes ? mode : -1);
    m_cross->setChecked(ticked(value(3)));
    m_centred->setChecked(ticked(value(4)));
    m_diagonals->setChecked(ticked(value(5)));
    // Fields 6 and 9 are skipped: they have no control, and collectValues() writes "0" there.
    m_sound->setChecked(ticked(value(7)));
    m_random->setChecked(ticked(value(8)));
    setDropDown(m_trail, value(10));
    setDropDown(m_character, value(11));
    setDropDown(m_speed, value(12));
    setDropDown(m_ballSize, value(13));
    const int layout = value(14).toInt(&isNumber);
    m_layoutBox->setCurrentIndex(isNumber && layout >= 0 && layout < kClockLayouts ? layout : -1);
    // The layout must be set and its counts listed before the count is looked up. The call is
    // explicit because choosing the layout already shown sends no signal and would leave the list
    // as it was.
    fillBallCounts();
    setDropDown(m_count, value(15));
    setDropDown(m_distance, value(16));
    m_targetColour->setStoredText(value(17));
    m_numberColour->setStoredText(value(18));
    m_ballColour->setStoredText(value(19));
    updateModeRows();
    updateNumberBoxes();
    updatePreview();
}

// Writes the 19 fields in the positions that showValues() reads. Nothing is refused here: a
// drop-down read by index gives "-1" without a selection, and an unreadable colour gives an empty
// field, both left for the parser to judge.
QStringList TfmClockParam::collectValues() const
{
    const int count = m_count->currentText().toInt();
    QString numbers;
    for (int k = 0; k < kClockBalls; ++k) {
        const QString typed = m_numbers[size_t(k)]->text().trimmed();
        // A hidden ball carries its own position; an empty box of a visible one, none.
        if (count > 0 && k >= count)
            numbers += QStringLiteral("%1").arg(k + 1, kDigitsPerBall, 10, QLatin1Char('0'));
        else
            numbers += typed.rightJustified(kDigitsPerBall, QLatin1Char('0'), true);
    }
    return {numbers,
            QString::number(m_mode->currentIndex()),
            checkText(m_cross),
            checkText(m_centred),
            checkText(m_diagonals),
            kUnusedValue,
            checkText(m_sound),
            checkText(m_random),
            kUnusedValue,
            m_trail->currentText().trimmed(),
            m_character->currentText().trimmed(),
            twoDigits(m_speed->currentText()),
            m_ballSize->currentText().trimmed(),
            QString::number(m_layoutBox->currentIndex()),
            m_count->currentText().trimmed(),
            m_distance->currentText().trimmed(),
            m_targetColour->storedText(),
            m_numberColour->storedText(),
            m_ballColour->storedText()};
}

QString TfmClockParam::checkValues() const
{
    // One label per field, in the order of collectValues(); the empty ones hold the places of the
    // two unused fields. Being static, the list is translated once, at the first check.
    static const QStringList labels = {tr("Numéros des balles :"),
                                       tr("Mouvement :"),
                                       tr("Mire :"),
                                       tr("Centré :"),
                                       tr("Diagonales :"),
                                       QString(),
                                       tr("Son :"),
                                       tr("Aléatoire :"),
                                       QString(),
                                       tr("Chenille :"),
                                       tr("Taille Personnage :"),
                                       tr("Vitesse :"),
                                       tr("Taille Balles :"),
                                       tr("Type :"),
                                       tr("Nombre Balles :"),
                                       tr("Distance :"),
                                       tr("Couleur Cible :"),
                                       tr("Couleur Chiffres :"),
                                       tr("Couleur Balles :")};
    LevelCheck check;
    // Parses the very text that collectValues() supplies; only the fault report is used, not the
    // parsed level.
    parseClockLevel(collectValues().join(kSeparator), &check);
    return faultMessage(check, labels);
}

// ---- "Apparition de Balles" ----------------------------------------------------------

TargetGrid::TargetGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("grGrille"));
    setFixedSize(sizeHint());
}

QSize TargetGrid::sizeHint() const
{
    // The extra pixel makes room for the right and bottom lines of the last cells, since
    // drawRect() paints its outline one pixel beyond the rectangle's width and height.
    return {kGridSide * kGridCellPx + 1, kGridSide * kGridCellPx + 1};
}

void TargetGrid::setCells(const std::array<int, kGridCells> &cells)
{
    m_cells = cells;
    update();
}

// Gives the cell under a point, counted row by row, or -1 outside the grid. With cells of 34
// pixels the point (40, 70) is column 1, row 2, so cell 2 * kGridSide + 1.
int TargetGrid::cellAt(QPoint point) const
{
    const int column = point.x() / kGridCellPx;
    const int row = point.y() / kGridCellPx;
    // Negative coordinates need their own test, because integer division rounds towards zero and
    // -5 / 34 would pass as column 0.
    if (point.x() < 0 || point.y() < 0 || column >= kGridSide || row >= kGridSide)
        return -1;
    return row * kGridSide + column;
}

QRect TargetGrid::cellRect(int cell) const
{
    return {(cell % kGridSide) * kGridCellPx, (cell / kGridSide) * kGridCellPx, kGridCellPx,
            kGridCellPx};
}

// The largest target number, which is 0 for an empty grid. clickCell(), removeLast() and the
// editor's check all derive their state from it, so no separate counter has to be kept in step.
int TargetGrid::highest() const
{
    return *std::max_element(m_cells.begin(), m_cells.end());
}

// Gives a free cell the next number: after 1, 2 and 3 a click places 4. An occupied cell, a full
// set of kMaxTargets and the -1 that cellAt() returns outside the grid are ignored.
void TargetGrid::clickCell(int cell)
{
    if (cell < 0 || cell >= kGridCells || m_cells[size_t(cell)] != 0 || highest() >= kMaxTargets)
        return;
    m_cells[size_t(cell)] = highest() + 1;
    update();
}

// Clears the highest number, so the next click hands it out again and removal leaves no gap in the
// numbering.
void TargetGrid::removeLast()
{
    const int last = highest();
    // On an empty grid the highest number is 0, the mark of a free cell, so there is nothing to
    // remove.
    if (last == 0)
        return;
    std::replace(m_cells.begin(), m_cells.end(), last, 0);
    update();
}

void TargetGrid::clearAll()
{
    m_cells.fill(0);
    update();
}

void TargetGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        clickCell(cellAt(event->position().toPoint()));
}

void TargetGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled parent disables the grid too; the duller colours then show that it takes no
    // clicks, as Qt sends no mouse presses to a disabled widget.
    const bool enabled = isEnabled();
    painter.fillRect(rect(), enabled ? QColor(250, 250, 245) : QColor(235, 235, 235));
    QFont numbers = font();
    numbers.setBold(true);
    painter.setFont(numbers);
    for (int cell = 0; cell < kGridCells; ++cell) {
        const QRect r = cellRect(cell);
        painter.setPen(QColor(170, 170, 170));
        // The disc of an earlier cell leaves its brush set; without this reset drawRect() would
        // fill the next cells with the disc's colour.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        const int number = m_cells[size_t(cell)];
        if (number == 0)
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? QColor(200, 40, 40) : QColor(150, 90, 90));
        painter.drawEllipse(r.adjusted(4, 4, -4, -4));
        painter.setPen(Qt::white);
        painter.drawText(r, Qt::AlignCenter, QString::number(number));
    }
}

TfmTargetParam::TfmTargetParam(const games::GameContext &context, QWidget *parent)
    : TfmBallParam(games::kTypeTarget, targetLayout(), context, parent)
{
    setObjectName(QStringLiteral("fmTargetParam"));
    setWindowTitle(tr("Paramètres d'Apparition de Balles"));
    QWidget *group = paramForm()->parentWidget();

    // The movement row comes first because addSizes() reads the mode. This game has no random
    // option but does have a delay, hence false and true.
    addMovement();
    addOptions(false);
    addSizes(true);
    m_targetColour =
        new ColourButton(QStringLiteral("pnCouleurCibles"), ColourButton::Chooser::Panels, group);
    paramForm()->addRow(tr("Couleur Cibles :"), m_targetColour);
    m_numberColour =
        new ColourButton(QStringLiteral("pnCouleurChiffres"), ColourButton::Chooser::System, group);
    paramForm()->addRow(tr("Couleur Chiffres :"), m_numberColour);

    auto *gridBox = new QWidget(group);
    auto *gridLayout = new QVBoxLayout(gridBox);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new TargetGrid(gridBox);
    gridLayout->addWidget(m_grid);
    auto *buttons = new QHBoxLayout;
    auto *removeLast = new QPushButton(tr("Effacer &dernier"), gridBox);
    removeLast->setObjectName(QStringLiteral("btEffacerDernier"));
    auto *clearAll = new QPushButton(tr("&Tout effacer"), gridBox);
    clearAll->setObjectName(QStringLiteral("btToutEffacer"));
    buttons->addWidget(removeLast);
    buttons->addWidget(clearAll);
    gridLayout->addLayout(buttons);
    paramForm()->addRow(tr("Cibles :"), gridBox);
    connect(removeLast, &QPushButton::clicked, this, &TfmTargetParam::btEffacerDernierClick);
    connect(clearAll, &QPushButton::clicked, this, &TfmTargetParam::btToutEffacerClick);
    clearValues();
}

void TfmTargetParam::btEffacerDernierClick()
{
    m_grid->removeLast();
}

void TfmTargetParam::btToutEffacerClick()
{
    m_grid->clearAll();
}

// Resets what "Nouveau" does not clear by itself: the target grid and the two colours. The
// constructor calls it too.
void TfmTargetParam::clearValues()
{
    m_grid->clearAll();
    m_targetColour->setValue(kDefaultTargetColour);
    m_numberColour->setValue(kDefaultNumberColour);
    updateModeRows();
}

void TfmTargetParam::showValues(const games::LevelRecord &level)
{
    const QStringList values = level.param.split(kSeparator);
    const auto value = [&values](int field) {
        return field <= values.size() ? values.at(field - 1) : QString();
    };
    // A grid text that cannot be parsed shows as an empty grid, since the braces set every cell to
    // 0, and checkValues() then refuses it until targets are placed.
    m_grid->setCells(parseGrid(value(1)).value_or(std::array<int, kGridCells>{}));
    bool isNumber = false;
    const int mode = value(2).toInt(&isNumber);
    m_mode->setCurrentIndex(isNumber && mode >= 0 && mode < kMoveModes ? mode : -1);
    m_cross->setChecked(ticked(value(3)));
    m_centred->setChecked(ticked(value(4)));
    m_diagonals->setChecked(ticked(value(5)));
    // Field 6 has no control and is skipped. There is no random field here, so the trail is field
    // 8, not 10 as in the clock level.
    m_sound->setChecked(ticked(value(7)));
    setDropDown(m_trail, value(8));
    setDropDown(m_character, value(9));
    setDropDown(m_speed, value(10));
    setDropDown(m_delay, value(11));
    setDropDown(m_ballSize, value(12));
    m_targetColour->setStoredText(value(13));
    m_numberColour->setStoredText(value(14));
    updateModeRows();
}

// Writes the 14 fields in the positions that showValues() reads, with "0" in the unused sixth. The
// speed is padded to two digits; the other sizes and the delay go out as typed, without
// surrounding spaces.
QStringList TfmTargetParam::collectValues() const
{
    return {formatGrid(m_grid->cells()),
            QString::number(m_mode->currentIndex()),
            checkText(m_cross),
            checkText(m_centred),
            checkText(m_diagonals),
            kUnusedValue,
            checkText(m_sound),
            m_trail->currentText().trimmed(),
            m_character->currentText().trimmed(),
            twoDigits(m_speed->currentText()),
            m_delay->currentText().trimmed(),
            m_ballSize->currentText().trimmed(),
            m_targetColour->storedText(),
            m_numberColour->storedText()};
}

QString TfmTargetParam::checkValues() const
{
    static const QStringList labels = {tr("Cibles :"),
                                       tr("Mouvement :"),
                                       tr("Mire :"),
                                       tr("Centré :"),
                                       tr("Diagonales :"),
                                       QString(),
                                       tr("Son :"),
                                       tr("Chenille :"),
                                       tr("Taille Personnage :"),
                                       tr("Vitesse :"),
                                       tr("Temporisation (s) :"),
                                       tr("Taille Balles :"),
                                       tr("Couleur Cibles :"),
                                       tr("Couleur Chiffres :")};
    // An empty grid is caught before parsing, so the user is asked to fill in the fields, whatever
    // faults the other values may have.
    if (m_grid->highest() == 0)
        return tr("Veuillez remplir tous les champs !");
    LevelCheck check;
    parseTargetLevel(collectValues().join(kSeparator), &check);
    return faultMessage(check, labels);
}

} // namespace training::balls
