/*
 * Edits the rows of the BilanParam table: a radio button picks the parameter (TYPE), and its title
 * and its left and right choices are the rows with that TYPE and a different COTE. The current
 * parameter, m_parameter, is shared state: lookups, inserts and list fills all use it, so it must
 * be set before any of them runs. Additions and changes go through store(), which rejects a name
 * already present, while deletions run their own statement. Each successful write adds the
 * parameter to m_changed, and closing the dialog emits that set.
 */
#include "TfmBilan.h"

#include "Dialogs.h"
#include "MessageBoxes.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace clinical {

namespace {

// Values of the COTE column. The constructor also derives left and right from a button index plus
// 1, so 1 and 2 must stay consecutive and in this order.
constexpr int kSideTitle = 0;
constexpr int kSideLeft = 1;
constexpr int kSideRight = 2;
constexpr int kNameWidth = 20; // NOM of "BilanParam"

} // namespace

TfmBilan::TfmBilan(practice::TF_Data *dataModule, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("fmBilan"));
    auto *layout = new QHBoxLayout(this);
    m_parameters = new QGroupBox(this);
    m_parameters->setObjectName(QStringLiteral("rgParametres"));
    auto *radios = new QVBoxLayout(m_parameters);
    m_parameterButtons = new QButtonGroup(this);
    for (int i = 1; i <= kParameterCount; ++i) {
        auto *button = new QRadioButton(m_parameters);
        button->setObjectName(QStringLiteral("rbParam_%1").arg(i));
        // The button id is the TYPE value itself, from 1, so fillTitles() and selectParameter()
        // can find a button straight from the number.
        m_parameterButtons->addButton(button, i);
        radios->addWidget(button);
    }
    radios->addStretch();
    // idClicked comes only from a user's click, so the setChecked() inside selectParameter() does
    // not call back into it.
    connect(m_parameterButtons, &QButtonGroup::idClicked, this,
            [this](int id) { selectParameter(id); });
    layout->addWidget(m_parameters);

    auto *right = new QGridLayout;
    m_titleLabel = new QLabel(this);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("eNom"));
    m_title->setReadOnly(true);
    m_modifyTitle = new QPushButton(this);
    m_modifyTitle->setObjectName(QStringLiteral("btModifierTitre"));
    m_modifyTitle->setAutoDefault(false);
    connect(m_modifyTitle, &QPushButton::clicked, this, [this] { modifyTitleClick(); });
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(m_titleLabel);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_modifyTitle);
    right->addLayout(titleRow, 0, 0, 1, 2);
    m_leftLabel = new QLabel(this);
    m_leftLabel->setObjectName(QStringLiteral("labGauche"));
    m_rightLabel = new QLabel(this);
    m_rightLabel->setObjectName(QStringLiteral("labDroite"));
    right->addWidget(m_leftLabel, 1, 0);
    right->addWidget(m_rightLabel, 1, 1);
    m_left = new QListWidget(this);
    m_left->setObjectName(QStringLiteral("dbgGauche"));
    m_right = new QListWidget(this);
    m_right->setObjectName(QStringLiteral("dbgDroite"));
    // Wheel events of a scroll area are delivered to its viewport, so the filter goes there and
    // not on the list itself.
    m_left->viewport()->installEventFilter(this);
    m_right->viewport()->installEventFilter(this);
    right->addWidget(m_left, 2, 0);
    right->addWidget(m_right, 2, 1);
    const char *const names[2][3] = {{"btNouveauG", "btModifierG", "btSupprimerG"},
                                     {"btNouveauD", "btModifierD", "btSupprimerD"}};
    for (int s = 0; s < 2; ++s) {
        // m_buttons counts from 0 and COTE from 1: s = 0 is the left column with side 1, s = 1 the
        // right one with side 2. The lambdas copy side, as the loop variable is gone when a button
        // is clicked.
        const int side = s + 1;
        auto *row = new QHBoxLayout;
        for (int b = 0; b < 3; ++b) {
            m_buttons[s][b] = new QPushButton(this);
            m_buttons[s][b]->setObjectName(QLatin1String(names[s][b]));
            m_buttons[s][b]->setAutoDefault(false);
            row->addWidget(m_buttons[s][b]);
        }
        connect(m_buttons[s][0], &QPushButton::clicked, this, [this, side] { newClick(side); });
        connect(m_buttons[s][1], &QPushButton::clicked, this, [this, side] { modifyClick(side); });
        connect(m_buttons[s][2], &QPushButton::clicked, this, [this, side] { deleteClick(side); });
        right->addLayout(row, 3, s);
    }
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("btFermer"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    closing->addWidget(m_close);
    right->addLayout(closing, 4, 0, 1, 2);
    layout->addLayout(right, 1);

    // All widgets must exist by now, since this sets a text on nearly every one. fillTitles() then
    // has to come before selectParameter(), which copies the title from the radio button's text.
    retranslateUi();
    fillTitles();
    selectParameter(1);
}

void TfmBilan::retranslateUi()
{
    setWindowTitle(tr("Examen clinique"));
    m_parameters->setTitle(tr("Paramètres"));
    m_titleLabel->setText(tr("Titre"));
    m_modifyTitle->setText(tr("Modifier"));
    m_leftLabel->setText(tr("Gauche"));
    m_rightLabel->setText(tr("Droite"));
    for (auto &side : m_buttons) {
        side[0]->setText(tr("Nouveau"));
        side[1]->setText(tr("Modifier"));
        side[2]->setText(tr("Supprimer"));
    }
    m_close->setText(tr("Fermer"));
}

void TfmBilan::changeEvent(QEvent *event)
{
    // Only the fixed texts are translated again; titles and choices come from the table and stay
    // as they are.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

bool TfmBilan::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel moves to the next choice (turned towards the user) or the previous one.
    for (QListWidget *choices : {m_left, m_right}) {
        if (watched == choices->viewport() && event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
            // A negative delta goes down one row. With 3 choices and row 2 current, it gives row
            // 3, which fails the range test, so the selection stays at the end instead of wrapping
            // round.
            const int row = choices->currentRow() + (delta < 0 ? 1 : -1);
            if (row >= 0 && row < choices->count())
                choices->setCurrentRow(row);
            // The event is consumed even when the row did not move, so the list does not also
            // scroll by itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QListWidget *TfmBilan::list(int side) const
{
    return side == kSideRight ? m_right : m_left;
}

void TfmBilan::fillTitles()
{
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT TYPE, NOM FROM BilanParam WHERE COTE=:cote "
                                 "ORDER BY PK_PARAM"));
    query.bindValue(QStringLiteral(":cote"), kSideTitle);
    if (!query.exec())
        return;
    while (query.next()) {
        if (QAbstractButton *button = m_parameterButtons->button(query.value(0).toInt()))
            button->setText(query.value(1).toString());
    }
}

// Makes parameter current and refreshes everything that depends on it; a number outside 1 to
// kParameterCount leaves the dialog unchanged.
void TfmBilan::selectParameter(int parameter)
{
    if (parameter < 1 || parameter > kParameterCount)
        return;
    m_parameter = parameter;
    m_parameterButtons->button(parameter)->setChecked(true);
    m_title->setText(m_parameterButtons->button(parameter)->text());
    // Parameters above kTwoSidedParameters use the left list alone. The left caption is hidden
    // with the right-hand widgets, because a single list has no side to name.
    const bool twoSided = parameter <= kTwoSidedParameters;
    m_right->setVisible(twoSided);
    m_rightLabel->setVisible(twoSided);
    m_leftLabel->setVisible(twoSided);
    for (QPushButton *button : m_buttons[1])
        button->setVisible(twoSided);
    fillChoices();
}

// Reloads both lists for the current parameter, including the right one while it is hidden, and
// keeps each selection by its text because row numbers can shift.
void TfmBilan::fillChoices()
{
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT NOM FROM BilanParam WHERE TYPE=:type AND COTE=:cote "
                                 "ORDER BY PK_PARAM"));
    for (int side : {kSideLeft, kSideRight}) {
        QListWidget *choices = list(side);
        // The text has to be copied before clear(), which deletes the items.
        const QString kept = choices->currentItem() ? choices->currentItem()->text() : QString();
        choices->clear();
        // The statement is prepared once and run per side with new values. If a run fails, that
        // list stays empty, as it was cleared before.
        query.bindValue(QStringLiteral(":type"), m_parameter);
        query.bindValue(QStringLiteral(":cote"), side);
        if (!query.exec())
            continue;
        while (query.next())
            choices->addItem(query.value(0).toString());
        const auto found = choices->findItems(kept, Qt::MatchExactly);
        // Falls back to the first row when the kept text is gone, as after a deletion or a change
        // of parameter.
        choices->setCurrentRow(found.isEmpty() ? 0 : choices->row(found.first()));
    }
}

// Finds the key of a name within the current parameter and one side. The result 0 means that no
// row was found: the modify and delete handlers stop there, while store() takes it as a free name.
int TfmBilan::keyOf(int side, const QString &text) const
{
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT PK_PARAM FROM BilanParam WHERE TYPE=:type AND "
                                 "COTE=:cote AND NOM=:nom"));
    query.bindValue(QStringLiteral(":type"), m_parameter);
    query.bindValue(QStringLiteral(":cote"), side);
    query.bindValue(QStringLiteral(":nom"), text);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Inserts a row when key is 0 and otherwise renames the row with that key. Returns true only after
// a successful write, so callers refresh the display on true alone; the user has already been told
// of a failure.
bool TfmBilan::store(int key, int side, const QString &text)
{
    const int other = keyOf(side, text);
    // A match on the row being renamed is no duplicate. With key 7, a name found at key 7 passes
    // and one found at key 9 is refused.
    if (other != 0 && other != key) {
        practice::messages::information(tr("Référence existante !"), this);
        return false;
    }
    QSqlQuery write(m_data->database());
    if (key == 0) {
        write.prepare(QStringLiteral("INSERT INTO BilanParam (TYPE, COTE, NOM) VALUES (?, ?, ?)"));
        write.bindValue(0, m_parameter);
        write.bindValue(1, side);
        write.bindValue(2, text);
    } else {
        write.prepare(QStringLiteral("UPDATE BilanParam SET NOM=? WHERE PK_PARAM=?"));
        write.bindValue(0, text);
        write.bindValue(1, key);
    }
    QString error;
    if (!practice::execOneRow(write, &error)) {
        practice::messages::error(error, this);
        return false;
    }
    m_changed.insert(m_parameter);
    return true;
}

void TfmBilan::newClick(int side)
{
    const auto answer = practice::TfmInputBox::ask(m_title->text(), QString(), false, QString(),
                                                   QString(), true, this);
    // Spaces are trimmed before the cut to 20 characters, so leading blanks do not use up the
    // width, and an answer of blanks alone counts as empty.
    const QString text = answer.first.trimmed().left(kNameWidth);
    if (!answer.accepted || text.isEmpty())
        return;
    if (store(0, side, text)) {
        fillChoices();
        // fillChoices() restores the earlier selection, so the new entry has to be selected
        // afterwards.
        const auto found = list(side)->findItems(text, Qt::MatchExactly);
        if (!found.isEmpty())
            list(side)->setCurrentItem(found.first());
    }
}

void TfmBilan::modifyClick(int side)
{
    QListWidgetItem *item = list(side)->currentItem();
    if (!item)
        return;
    const QString old = item->text();
    const int key = keyOf(side, old);
    if (key == 0)
        return;
    const auto answer =
        practice::TfmInputBox::ask(m_title->text(), QString(), false, QString(), old, true, this);
    const QString text = answer.first.trimmed().left(kNameWidth);
    if (!answer.accepted || text.isEmpty() || text == old)
        return;
    if (store(key, side, text)) {
        // Renaming the item first lets fillChoices() keep the new text as the selection; with the
        // old text it would find nothing and jump to the first row.
        item->setText(text);
        fillChoices();
    }
}

void TfmBilan::modifyTitleClick()
{
    const QString old = m_title->text();
    const int key = keyOf(kSideTitle, old);
    if (key == 0)
        return;
    const auto answer =
        practice::TfmInputBox::ask(old, QString(), false, QString(), old, true, this);
    const QString text = answer.first.trimmed().left(kNameWidth);
    if (!answer.accepted || text.isEmpty() || text == old)
        return;
    if (store(key, kSideTitle, text)) {
        // The radio button needs the new title too: selectParameter() reads it from there, and the
        // old one would otherwise return the next time this parameter is chosen.
        m_parameterButtons->button(m_parameter)->setText(text);
        m_title->setText(text);
    }
}

void TfmBilan::deleteClick(int side)
{
    QListWidgetItem *item = list(side)->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    const int key = keyOf(side, text);
    if (key == 0)
        return;
    // Only the answer 1 goes on to delete; any other result leaves the row in place.
    if (practice::TF_Confirm::ask(
            tr("Voulez-vous vraiment supprimer ") + text + QStringLiteral(" ?"), this) != 1)
        return;
    QSqlQuery remove(m_data->database());
    remove.prepare(QStringLiteral("DELETE FROM BilanParam WHERE PK_PARAM=:pk"));
    remove.bindValue(QStringLiteral(":pk"), key);
    if (!remove.exec()) {
        practice::messages::error(remove.lastError().text(), this);
        return;
    }
    m_changed.insert(m_parameter);
    fillChoices();
}

// Close button, Escape and the window's close box all end here, so the set is emitted once
// whichever way the dialog is closed, and also when it is empty. The result code does not matter,
// because each change was written when it was made.
void TfmBilan::done(int result)
{
    Q_EMIT parametersChanged(m_changed);
    QDialog::done(result);
}

} // namespace clinical
