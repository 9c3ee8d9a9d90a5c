/*
 * Runs a ball chase on the playfield: it loads a level, steers the character from the incoming
 * samples and shows what the round reports. loadLevel clears the old level, reads the settings,
 * lets the subclass place the balls and build the round, then puts the character on the centre.
 * After that onSample moves the character, passes its new rectangle to the round and turns the
 * answer into sounds, marker changes and the subclass hooks. The round and the steered object
 * exist only while a playable level is loaded, and onSample ignores samples without them.
 */
#include "TfmBallChase.h"

#include "BallPictures.h"
#include "GameAssets.h"

#include <QLabel>
#include <QPainter>

namespace training::balls {

namespace {

// Most trail pictures behind the character: a trail of 10 images, the head included.
constexpr int kMaxTrailPictures = 9;

// The label belongs to parent, which deletes it. It starts hidden, lets mouse events through and
// stretches its picture to its geometry.
QLabel *newPicture(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setScaledContents(true);
    label->hide();
    return label;
}

} // namespace

// With twoDigits a 5 becomes "05", while 12 stays "12".
QStringList choiceTexts(std::span<const int> values, bool twoDigits)
{
    constexpr int kSpeedDigits = 2;
    QStringList texts;
    for (int value : values)
        texts << (twoDigits ? QStringLiteral("%1").arg(value, kSpeedDigits, 10, QLatin1Char('0'))
                            : QString::number(value));
    return texts;
}

TfmBallChase::TfmBallChase(int type, games::LevelLayout layout, int balls,
                           const games::GameContext &context, QWidget *parent)
    : TfmGame(type, std::move(layout), context, parent)
{
    // Sibling widgets stack in order of creation, so the marker starts at the bottom, with the
    // balls and their numbers above it, then the trail, and the character on top.
    QWidget *field = playfield();
    m_marker = newPicture(field, QStringLiteral("imCentre"));
    for (int i = 0; i < balls; ++i) {
        m_balls.push_back(newPicture(field, QStringLiteral("imBalle%1").arg(i + 1)));
        QLabel *number = newPicture(field, QStringLiteral("lbBalle%1").arg(i + 1));
        number->setScaledContents(false);
        number->setAlignment(Qt::AlignCenter);
        m_numbers.push_back(number);
    }
    for (int i = 0; i < kMaxTrailPictures; ++i)
        m_trail.push_back(newPicture(field, QStringLiteral("imTraine%1").arg(i + 1)));
    m_character = newPicture(field, QStringLiteral("imPerso"));
}

QStringList TfmBallChase::moveModeNames()
{
    return {tr("Absolu"), tr("Différentiel"), tr("Absolu & Traine"), tr("Différentiel & Traine")};
}

QStringList TfmBallChase::clockLayoutNames()
{
    return {tr("Cercle"), tr("1/4 de Cercle Avant"), tr("1/4 de Cercle Arrière"),
            tr("1/4 de Cercle Gauche"), tr("1/4 de Cercle Droit")};
}

// The switch has no default, so a compiler that checks enum switches can point out a fault without
// a text.
QString TfmBallChase::levelFaultText(const LevelCheck &check)
{
    switch (check.fault) {
    case LevelFault::None:
        return QString();
    case LevelFault::FieldCount:
        return tr("nombre de valeurs incorrect");
    case LevelFault::NotANumber:
        return tr("Valeur %1 : nombre entier attendu").arg(check.field);
    case LevelFault::OutOfRange:
        return tr("Valeur %1 : valeur hors limites").arg(check.field);
    case LevelFault::BallNumbers:
        return tr("Veuillez remplir tous les numéros de balle !");
    case LevelFault::Grid:
        return tr("Valeur %1 : grille illisible").arg(check.field);
    case LevelFault::GridNumbers:
        return tr("Les cibles doivent être numérotées à la suite à partir de 1.");
    }
    return QString();
}

// The rectangle is null while no level is loaded.
QRect TfmBallChase::characterRect() const
{
    return m_steered ? m_steered->head() : QRect();
}

// Reads into a scratch copy, so checking a level leaves the loaded one's settings alone. An empty
// text means that the level can be played.
QString TfmBallChase::levelProblem(const games::LevelRecord &level) const
{
    ChaseSettings settings;
    QString why;
    return readLevel(level.param, &settings, &why) ? QString() : why;
}

// Dropping the round and the steered object also makes onSample ignore further samples until a
// level loads.
void TfmBallChase::clearLevel()
{
    m_round.reset();
    m_steered.reset();
    for (size_t i = 0; i < m_balls.size(); ++i)
        showBall(int(i), false);
    m_marker->hide();
    m_character->hide();
    for (QLabel *image : m_trail)
        image->hide();
    // No cross nor diagonals either.
    m_settings = ChaseSettings();
}

void TfmBallChase::loadLevel(const games::LevelRecord &level)
{
    // A level that cannot be played draws nothing of the level before it.
    clearLevel();
    QString why;
    if (!readLevel(level.param, &m_settings, &why))
        return;

    const QSize field = playfield()->size();
    const QFont numberFont(font().family(), numberFontSize(m_settings.ballSize), QFont::Bold);
    for (QLabel *number : m_numbers) {
        number->setFont(numberFont);
        number->setStyleSheet(
            QStringLiteral("color: %1; background: transparent")
                .arg(games::colourFromValue(int(m_settings.numberColour)).name()));
    }
    // placeBalls may rely on readLevel having accepted the same text just above, and it parses
    // that text again without a check.
    m_round = placeBalls(level.param, field);

    // The character and its trail start on the playfield's centre.
    const int side = m_settings.characterPx;
    const QRect start(field.width() / 2 - side / 2, field.height() / 2 - side / 2, side, side);
    m_steered.emplace(m_settings.mode, start, m_settings.trail, m_settings.speedPx);
    // The trail shares the head's picture, so it is fetched once.
    const QPixmap character = characterPixmap(context().appFolder, level.file, side);
    m_character->setPixmap(character);
    for (QLabel *image : m_trail)
        image->setPixmap(character);
    const int ballPx = ballPixels(m_settings.ballSize);
    m_marker->setPixmap(centreMarkerPixmap(ballPx));
    m_marker->setGeometry(centreMarkerRect(field, ballPx));
    placeCharacter();
}

// Needs m_steered to be set. The head is raised at each call because showBall raises number
// labels, which would otherwise cover it.
void TfmBallChase::placeCharacter()
{
    const std::vector<QRect> &images = m_steered->images();
    m_character->setGeometry(images.front());
    m_character->show();
    m_character->raise();
    // The trail follows the head, farthest last; only its first trail - 1 pictures show.
    for (size_t i = 0; i < m_trail.size(); ++i) {
        // Picture i shows image i + 1, since image 0 is the head: with three images, pictures 0
        // and 1 show and the others hide.
        const bool shown = i + 1 < images.size();
        if (shown)
            m_trail[i]->setGeometry(images[i + 1]);
        m_trail[i]->setVisible(shown);
    }
}

void TfmBallChase::onSample(float xMm, float yMm)
{
    if (!m_round || !m_steered || m_round->finished())
        return;
    // The position is taken before move() changes it. The difference is then the distance the head
    // really went, which the rectangular marker's test needs to step back.
    const QPoint before = m_steered->head().topLeft();
    if (!m_steered->move(xMm, yMm, playfield()->size()))
        return;
    placeCharacter();
    const QPoint lastMove = m_steered->head().topLeft() - before;

    switch (m_round->step(m_steered->head(), lastMove)) {
    case ChaseRound::Event::None:
        return;
    // step() has already counted the ball, so the first catch passes 1 to onCaught.
    case ChaseRound::Event::Caught: {
        if (m_settings.sound)
            playSound(QString::fromLatin1(games::kSoundBallGot));
        // After the last ball the round is not returning, so the marker stays hidden.
        if (m_round->returning())
            m_marker->show();
        onCaught(m_round->caught());
        break;
    }
    case ChaseRound::Event::Returned:
        if (m_settings.sound)
            playSound(QString::fromLatin1(games::kSoundBallGot));
        m_marker->hide();
        onReturned();
        break;
    }
    // The end comes after the hooks, so the last ball is already hidden. The finished() test at
    // the top keeps later samples from ending the game again.
    if (m_round->finished())
        endGame();
}

void TfmBallChase::drawPlayfield(QPainter &painter)
{
    const QRect area = playfield()->rect();
    painter.setPen(QPen(Qt::black, 1));
    // A cleared level has default settings, with both flags off, so nothing is drawn.
    if (m_settings.crossHair) {
        painter.drawLine(0, area.height() / 2, area.width(), area.height() / 2);
        painter.drawLine(area.width() / 2, 0, area.width() / 2, area.height());
    }
    if (m_settings.diagonals) {
        painter.drawLine(0, 0, area.width(), area.height());
        painter.drawLine(area.width(), 0, 0, area.height());
    }
}

// The label is raised so that its number lies over the ball. An index out of range throws, because
// at() checks it.
void TfmBallChase::showBall(int index, bool visible)
{
    m_balls.at(size_t(index))->setVisible(visible);
    m_numbers.at(size_t(index))->setVisible(visible);
    if (visible)
        m_numbers.at(size_t(index))->raise();
}

// The picture is made at the ball's current width, so placeBall must come first.
void TfmBallChase::paintBall(int index, uint32_t colour)
{
    QLabel *ball = m_balls.at(size_t(index));
    ball->setPixmap(ballPixmap(context().appFolder, int(colour), ball->width()));
}

void TfmBallChase::placeBall(int index, const QRect &rect, int number)
{
    m_balls.at(size_t(index))->setGeometry(rect);
    QLabel *label = m_numbers.at(size_t(index));
    label->setText(QString::number(number));
    label->setGeometry(rect);
}

} // namespace training::balls
