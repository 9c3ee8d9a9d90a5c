/*
 * Lists the stored protocols and edits one at a time in widgets that are separate from the table
 * model. showRow copies a model row into the fields and panels; newClick and modifyClick open the
 * edit state, and validateClick writes the widgets back with its own SQL, reloads the model and
 * selects the row by key. m_editing decides which controls work and whether the window may close,
 * while m_editKey chooses between INSERT and UPDATE. Each situation travels as a string of '0' and
 * '1' digits, which decodePanel spreads over the combos and panelCode collects again.
 */
#include "TfmGestionTypes.h"
#include "Database.h"

#include "FormSupport.h"
#include "Situation.h"
#include "TfmDefNormes.h"

#include "Dialogs.h"
#include "MessageBoxes.h"
#include "PatientModel.h"
#include "SqlWrites.h"
#include "TF_Data.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace clinical {

namespace {

// Durations offered for a measure, s: whole numbers of the library's sample blocks.
const char *const kDurationChoices[] = {"25.6", "31.6", "51.2", "102.4", "204.8", "409.6"};
// Put in the edit field by newClick as text, so the field holds it without an item being looked
// up.
const char *const kDefaultDuration = "51.2";
// Sampling frequencies the force plate runs at, Hz.
const char *const kFrequencyChoices[] = {"5", "40"};
// Tied to the panel count so that each number of measures on offer has a panel to show for every
// measure.
constexpr int kMaxMeasures = TfmGestionTypes::kPanelCount;

// These item indexes are also the digits stored in a situation code: panelCode writes the index
// and decodePanel selects by it. Reordering the items would change the meaning of the rows already
// saved.
constexpr int kItemOff = 0; // "Ouverts" / "Sans"
constexpr int kItemOn = 1;  // "Fermés" / "Avec"

} // namespace

// The order matters: buildForm reads the model's columns, retranslateUi needs the widgets, and
// fillNorms must run before showRow, which looks up each stored norm among the combo items. With
// an empty table no row is shown and all panels are hidden.
TfmGestionTypes::TfmGestionTypes(practice::TF_Data *dataModule, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("fmGestionTypes"));
    m_model = new QSqlTableModel(this, m_data->database());
    m_model->setTable(vt::storage::modelTableName(m_model->database(), QStringLiteral("Type")));
    m_model->setSort(m_model->fieldIndex(QStringLiteral("PK_TYPE")), Qt::AscendingOrder);
    m_model->select();
    // An SQL model's rowCount() covers just the rows fetched so far. selectKey and the wheel
    // handling take it as the size of the whole list, so this follows each select().
    practice::fetchAllAndRelease(m_model);
    buildForm();
    retranslateUi();
    fillNorms();
    setEditing(false);
    if (m_model->rowCount() > 0) {
        m_list->selectRow(0);
        showRow(0);
    } else {
        showPanels(0);
    }
}

void TfmGestionTypes::buildForm()
{
    auto *layout = new QHBoxLayout(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("dbgCode"));
    m_list->setModel(m_model);
    // Needs the table already set on the model, since columnCount() and fieldIndex() depend on it.
    // The hidden columns stay readable through the model, which is where showRow and currentKey
    // get their values.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_list->setColumnHidden(c, c != m_model->fieldIndex(QStringLiteral("Code")));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setMinimumWidth(160);
    m_list->setMaximumWidth(220);
    // Wheel events of a scroll area arrive at its viewport, so a filter on the view itself would
    // miss them.
    m_list->viewport()->installEventFilter(this);
    // A click made while editing must not overwrite the typed values with those of another row.
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (!m_editing)
            showRow(index.row());
    });
    layout->addWidget(m_list);

    auto *right = new QVBoxLayout;
    auto *fields = new QGridLayout;
    m_codeLabel = new QLabel(this);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("T_Code"));
    m_code->setMaxLength(30);
    m_durationLabel = new QLabel(this);
    m_duration = new QComboBox(this);
    m_duration->setObjectName(QStringLiteral("T_Duree"));
    m_duration->setEditable(true);
    // A typed duration is used as it stands and is not added to the choices.
    m_duration->setInsertPolicy(QComboBox::NoInsert);
    for (const char *choice : kDurationChoices)
        m_duration->addItem(QLatin1String(choice));
    // Five characters are just enough for the longest choices, such as "409.6".
    m_duration->lineEdit()->setMaxLength(5);
    // Both the point and the locale's own separator can be typed; validateClick turns a comma into
    // a point before saving.
    m_duration->lineEdit()->installEventFilter(
        new NumericKeyFilter(this, QStringLiteral(".") + QLocale().decimalPoint()));
    // textEdited and activated come from user actions only. The setEditText calls in showRow,
    // newClick and checkDuration itself therefore do not start another check.
    connect(m_duration->lineEdit(), &QLineEdit::textEdited, this, [this] { checkDuration(); });
    connect(m_duration, &QComboBox::activated, this, [this] { checkDuration(); });
    m_frequencyLabel = new QLabel(this);
    m_frequency = new QComboBox(this);
    m_frequency->setObjectName(QStringLiteral("T_Freq"));
    for (const char *choice : kFrequencyChoices)
        m_frequency->addItem(QLatin1String(choice));
    m_countLabel = new QLabel(this);
    m_count = new QComboBox(this);
    m_count->setObjectName(QStringLiteral("T_NbMes"));
    // The items start at 1, so the index is the count minus one, and index -1 (nothing chosen)
    // reads as zero measures.
    for (int n = 1; n <= kMaxMeasures; ++n)
        m_count->addItem(QString::number(n));
    auto *choiceOnly = new ChoiceOnlyFilter(this);
    m_frequency->installEventFilter(choiceOnly);
    m_count->installEventFilter(choiceOnly);
    connect(m_count, &QComboBox::currentIndexChanged, this,
            [this](int index) { showPanels(index + 1); });
    fields->addWidget(m_codeLabel, 0, 0);
    fields->addWidget(m_code, 0, 1, 1, 3);
    fields->addWidget(m_durationLabel, 1, 0);
    fields->addWidget(m_duration, 1, 1);
    fields->addWidget(m_frequencyLabel, 1, 2);
    fields->addWidget(m_frequency, 1, 3);
    fields->addWidget(m_countLabel, 2, 0);
    fields->addWidget(m_count, 2, 1);
    right->addLayout(fields);

    auto *panels = new QGridLayout;
    for (int k = 0; k < kPanelCount; ++k) {
        Panel &panel = m_panels[k];
        panel.frame = new QFrame(this);
        panel.frame->setObjectName(QStringLiteral("p%1").arg(k + 1));
        panel.frame->setFrameShape(QFrame::StyledPanel);
        auto *grid = new QGridLayout(panel.frame);
        for (int j = 0; j < kCombosPerPanel; ++j) {
            panel.labels[j] = new QLabel(panel.frame);
            panel.combos[j] = new QComboBox(panel.frame);
            panel.combos[j]->setObjectName(QStringLiteral("cbStimu_%1%2").arg(k + 1).arg(j + 1));
            // Two blank items fix the indexes 0 and 1; retranslateUi writes their texts in place,
            // so a language change keeps the selection.
            panel.combos[j]->addItem(QString());
            panel.combos[j]->addItem(QString());
            panel.combos[j]->installEventFilter(choiceOnly);
            // The lambda needs its own copy of the pointer, because j moves on while the
            // connection lives.
            QComboBox *combo = panel.combos[j];
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this, combo] { colourCombo(combo); });
            // Adding the first item already made index 0 current before the signal was connected,
            // so the initial colours are set by hand.
            colourCombo(combo);
            grid->addWidget(panel.labels[j], j, 0);
            grid->addWidget(panel.combos[j], j, 1);
        }
        panel.normLabel = new QLabel(panel.frame);
        panel.norm = new QComboBox(panel.frame);
        panel.norm->setObjectName(QStringLiteral("T_Norm%1").arg(k + 1));
        panel.norm->installEventFilter(choiceOnly);
        grid->addWidget(panel.normLabel, kCombosPerPanel, 0);
        grid->addWidget(panel.norm, kCombosPerPanel, 1);
        panels->addWidget(panel.frame, 0, k);
    }
    right->addLayout(panels);

    auto *buttons = new QHBoxLayout;
    // Pairs each button member with its object name and handler. validateClick returns bool and
    // does not fit the void member pointer, so its entry is null and it is connected after the
    // loop.
    const struct
    {
        QPushButton **button;
        const char *name;
        void (TfmGestionTypes::*slot)();
    } kButtons[] = {
        {&m_new, "btNouveau", &TfmGestionTypes::newClick},
        {&m_modify, "btModifier", &TfmGestionTypes::modifyClick},
        {&m_delete, "btSupprimer", &TfmGestionTypes::deleteClick},
        {&m_validate, "btValider", nullptr},
        {&m_cancel, "btAnnuler", &TfmGestionTypes::cancelClick},
        {&m_norms, "B_Normes", &TfmGestionTypes::normsClick},
    };
    // autoDefault is turned off for each button so that Enter in a field does not press one of
    // them.
    for (const auto &b : kButtons) {
        *b.button = new QPushButton(this);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setAutoDefault(false);
        if (b.slot) {
            // Copied out of the table because kButtons is local: it is gone when buildForm
            // returns, long before a click.
            const auto slot = b.slot;
            connect(*b.button, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        }
        buttons->addWidget(*b.button);
    }
    connect(m_validate, &QPushButton::clicked, this, [this] { validateClick(); });
    buttons->addStretch();
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("btFermer"));
    m_close->setAutoDefault(false);
    // accept() ends in done(), which refuses to close during an edit and otherwise emits
    // protocolsChanged.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_close);
    right->addLayout(buttons);
    layout->addLayout(right, 1);
}

// Replaces texts in place and creates nothing, so it can run again on each language change without
// losing selections or typed values.
void TfmGestionTypes::retranslateUi()
{
    setWindowTitle(tr("Protocoles d'Acquisition"));
    m_model->setHeaderData(m_model->fieldIndex(QStringLiteral("Code")), Qt::Horizontal, tr("Code"));
    m_codeLabel->setText(tr("Code"));
    m_durationLabel->setText(tr("Durée (s)"));
    m_frequencyLabel->setText(tr("Fréquence (Hz)"));
    m_countLabel->setText(tr("Nombre de mesures"));
    // Read again on each call, so the labels follow the names that currentStimulationNames gives
    // at that moment.
    const StimulationNames names = currentStimulationNames(m_data->database());
    for (int k = 0; k < kPanelCount; ++k) {
        Panel &panel = m_panels[k];
        panel.frame->setToolTip(tr("Mesure %1").arg(k + 1));
        panel.labels[0]->setText(tr("Mesure %1 - Yeux").arg(k + 1));
        panel.combos[0]->setItemText(kItemOff, tr("Ouverts"));
        panel.combos[0]->setItemText(kItemOn, tr("Fermés"));
        for (int j = 1; j < kCombosPerPanel; ++j) {
            // Combo 0 is the eyes, so stimulation names lag by one: combo 3 takes names[2], or
            // "Stimulation 3" when that name is empty.
            const QString name = names.names[j - 1];
            panel.labels[j]->setText(name.isEmpty() ? tr("Stimulation %1").arg(j) : name);
            panel.combos[j]->setItemText(kItemOff, tr("Sans"));
            panel.combos[j]->setItemText(kItemOn, tr("Avec"));
        }
        panel.normLabel->setText(tr("Norme"));
    }
    m_new->setText(tr("Nouveau"));
    m_modify->setText(tr("Modifier"));
    m_delete->setText(tr("Supprimer"));
    m_validate->setText(tr("Valider"));
    m_cancel->setText(tr("Annuler"));
    m_norms->setText(tr("Gestion des normes"));
    m_close->setText(tr("Fermer"));
}

void TfmGestionTypes::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Rebuilds the norm choices of all panels and keeps each panel's selection by key, so it can run
// in the middle of an edit. If the query fails, the blank item is the one choice left.
void TfmGestionTypes::fillNorms()
{
    QSqlQuery query(m_data->database());
    query.exec(QStringLiteral("SELECT PK_NORME, NOM FROM Norme ORDER BY PK_NORME"));
    QList<QPair<int, QString>> norms;
    while (query.next())
        norms.append({query.value(0).toInt(), query.value(1).toString()});
    for (Panel &panel : m_panels) {
        // Taken before clear() drops it. On the first call the combo is empty and its data
        // converts to 0, the key of the blank item.
        const int kept = panel.norm->currentData().toInt();
        panel.norm->clear();
        panel.norm->addItem(QString(), 0); // no norm
        for (const auto &norm : norms)
            panel.norm->addItem(norm.second, norm.first);
        // findData gives -1 for a norm that is no longer in the table; qMax turns that into item
        // 0, no norm.
        panel.norm->setCurrentIndex(qMax(0, panel.norm->findData(kept)));
    }
}

// Switches the controls between showing and editing, and can be called again with the same value
// to refresh the buttons. The norms button is left out, so it works in both states.
void TfmGestionTypes::setEditing(bool on)
{
    m_editing = on;
    m_list->setEnabled(!on);
    // Read-only rather than disabled, so the code can still be selected and copied.
    m_code->setReadOnly(!on);
    m_duration->setEnabled(on);
    m_frequency->setEnabled(on);
    m_count->setEnabled(on);
    for (Panel &panel : m_panels) {
        for (QComboBox *combo : panel.combos)
            combo->setEnabled(on);
        panel.norm->setEnabled(on);
    }
    m_new->setEnabled(!on);
    // These two act on the current row, so they also need one with a key; showRow calls setEditing
    // again for that reason.
    m_modify->setEnabled(!on && currentKey() != 0);
    m_delete->setEnabled(!on && currentKey() != 0);
    m_validate->setEnabled(on);
    m_cancel->setEnabled(on);
    m_close->setEnabled(!on);
}

// Shows the first count frames and hides the rest. Hidden panels keep their combo values, and
// validateClick saves those too.
void TfmGestionTypes::showPanels(int count)
{
    for (int k = 0; k < kPanelCount; ++k)
        m_panels[k].frame->setVisible(k < count);
}

// panel counts from 1, like the MES_1 to MES_4 columns, while m_panels counts from 0.
void TfmGestionTypes::decodePanel(int panel, const QString &code)
{
    // A code that is not seven '0'/'1' leaves the panel as it is.
    if (code.size() != kSituationLength)
        return;
    // All characters are checked before the first combo moves, so a bad code is never applied in
    // part.
    for (const QChar c : code) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return;
    }
    // Digit j goes to combo j: "1010000" gives closed eyes, stimulation 2 applied and the others
    // off.
    for (int j = 0; j < kCombosPerPanel; ++j)
        m_panels[panel - 1].combos[j]->setCurrentIndex(code.at(j) == QLatin1Char('1') ? kItemOn
                                                                                      : kItemOff);
}

QString TfmGestionTypes::panelCode(int panel) const
{
    QString code;
    // Combo order is digit order, the reverse of decodePanel: closed eyes with stimulation 6 gives
    // "1000001". A combo without a selection has index -1 and counts as 0.
    for (const QComboBox *combo : m_panels[panel - 1].combos)
        code += QString::number(qMax(kItemOff, combo->currentIndex()));
    return code;
}

void TfmGestionTypes::colourCombo(QComboBox *combo)
{
    // Red marks an applied condition; the others keep the style's colours (grey when the
    // protocol is only shown).
    QPalette palette = combo->style()->standardPalette();
    // The palette starts from the style's standard one, so an earlier red does not linger.
    // setColor without a group covers all colour groups, which keeps the red visible while the
    // combo is disabled.
    if (combo->currentIndex() == kItemOn) {
        for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            palette.setColor(role, Qt::red);
    }
    combo->setPalette(palette);
}

// Caps the duration at kMaxDurationS: 409.7 becomes 4097 tenths against 4096, so the user is told
// and the field is set to 409.6. Rounding to whole tenths keeps binary fractions out of the
// comparison.
void TfmGestionTypes::checkDuration()
{
    // Text that does not read as a number, such as a field just emptied, is left alone here;
    // validateClick refuses it later.
    const auto value = typedNumber(m_duration->currentText());
    if (!value)
        return;
    // Compared in tenths of a second, as the choices are written.
    if (std::lround(*value * 10.0) > std::lround(kMaxDurationS * 10.0)) {
        const QString limit = QString::number(kMaxDurationS, 'f', 1);
        practice::messages::information(tr("La durée est limitée à ") + limit + tr(" s !"), this);
        m_duration->setEditText(limit);
    }
}

// Gives the primary key of the list's current row, or 0 when there is none. The callers use 0 as
// "no protocol", so a real key must not be 0.
int TfmGestionTypes::currentKey() const
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return 0;
    return m_model->data(m_model->index(current.row(), m_model->fieldIndex("PK_TYPE"))).toInt();
}

// Looks for the key in the loaded rows and shows that protocol. A key that is not there leads to
// the first row, which is what deleteClick wants when it passes 0.
void TfmGestionTypes::selectKey(int key)
{
    const int column = m_model->fieldIndex(QStringLiteral("PK_TYPE"));
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->data(m_model->index(row, column)).toInt() == key) {
            m_list->selectRow(row);
            showRow(row);
            return;
        }
    }
    if (m_model->rowCount() > 0) {
        m_list->selectRow(0);
        showRow(0);
    } else {
        showPanels(0);
    }
}

void TfmGestionTypes::showRow(int row)
{
    // Reads by column name from the loaded model, so it sees the state of the last select() and
    // not later changes in the database.
    const auto field = [this, row](const char *name) {
        return m_model->data(m_model->index(row, m_model->fieldIndex(QLatin1String(name))));
    };
    // Also moves the current index, so currentKey agrees with the fields when the call comes from
    // the wheel and not from a click.
    m_list->selectRow(row);
    m_code->setText(field("Code").toString());
    m_duration->setEditText(field("Duree").toString());
    // A stored frequency that is not among the choices gives -1 and a blank combo, which
    // validateClick will not accept.
    m_frequency->setCurrentIndex(m_frequency->findText(field("Freq").toString()));
    const QVariant stored = field("Nb_Mesures");
    // NULL and negative counts become 0, and 6 becomes 4. The combo index is then count - 1, so 0
    // clears the combo.
    const int count = stored.isNull() ? 0 : qBound(0, stored.toInt(), kMaxMeasures);
    {
        // Blocked because the panels still hold the previous protocol at this point; showPanels
        // runs once at the end, after they are decoded.
        const QSignalBlocker blocker(m_count);
        m_count->setCurrentIndex(count - 1);
    }
    for (int k = 1; k <= kPanelCount; ++k) {
        decodePanel(k, field(QStringLiteral("MES_%1").arg(k).toLatin1().constData()).toString());
        QComboBox *norm = m_panels[k - 1].norm;
        // A NULL norm converts to 0 and selects the blank item, as does a key that is missing from
        // the combo.
        const int key = field(QStringLiteral("FK_NORM_%1").arg(k).toLatin1().constData()).toInt();
        norm->setCurrentIndex(qMax(0, norm->findData(key)));
    }
    showPanels(count);
    // The state does not change; this updates the Modify and Delete buttons for the row that is
    // now current.
    setEditing(m_editing);
}

// Returns 0 when no protocol is found for the code. validateClick compares the result with
// m_editKey to tell another protocol from the edited one.
int TfmGestionTypes::keyOfCode(const QString &code) const
{
    QSqlQuery query(m_data->database());
    query.prepare(QStringLiteral("SELECT PK_TYPE FROM Type WHERE Code=:code"));
    query.bindValue(QStringLiteral(":code"), code);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

void TfmGestionTypes::newClick()
{
    // Key 0 makes validateClick insert. The list's current row stays where it was, so cancelClick
    // can go back to it.
    m_editKey = 0;
    setEditing(true);
    m_code->clear();
    m_code->setFocus();
    for (Panel &panel : m_panels) {
        for (QComboBox *combo : panel.combos)
            combo->setCurrentIndex(kItemOff);
        panel.norm->setCurrentIndex(0);
    }
    // Frequency and count start unselected, and validateClick refuses them until the user chooses
    // both.
    m_frequency->setCurrentIndex(-1);
    {
        // showPanels(0) follows in any case, because setting -1 on a combo already at -1 would
        // emit nothing.
        const QSignalBlocker blocker(m_count);
        m_count->setCurrentIndex(-1);
    }
    showPanels(0);
    m_duration->setEditText(QLatin1String(kDefaultDuration));
}

void TfmGestionTypes::modifyClick()
{
    // The key is remembered here, so the later UPDATE does not depend on the list's selection.
    m_editKey = currentKey();
    if (m_editKey == 0)
        return;
    setEditing(true);
    m_code->setFocus();
}

bool TfmGestionTypes::validateClick()
{
    if (!m_editing)
        return false;
    const QString code = m_code->text().trimmed();
    const QString durationText = m_duration->currentText().trimmed();
    // With no selection the index is -1 and the count 0, which the next test refuses.
    const int count = m_count->currentIndex() + 1;
    if (code.isEmpty() || durationText.isEmpty() || m_frequency->currentIndex() < 0 || count < 1 ||
        count > kMaxMeasures) {
        practice::messages::information(tr("Veuillez remplir tous les champs !"), this);
        return false;
    }
    const auto duration = typedNumber(durationText);
    if (!duration || *duration <= 0.0) {
        practice::messages::information(tr("Format incorrect pour la durée ... Corrigez S.V.P. !"),
                                        this);
        return false;
    }
    // May shorten the text in the field, so the value written below is read from the combo again
    // and not from durationText.
    checkDuration();
    // Finding the edited protocol's own key just means that its code was kept; a different key is
    // a duplicate.
    const int other = keyOfCode(code);
    if (other != 0 && other != m_editKey) {
        practice::messages::information(tr("Ce code est déjà utilisé ! Veuillez le modifier."),
                                        this);
        return false;
    }
    QSqlQuery write(m_data->database());
    const QString columns = QStringLiteral("Code, Duree, Freq, Nb_Mesures, MES_1, MES_2, MES_3, "
                                           "MES_4, FK_NORM_1, FK_NORM_2, FK_NORM_3, FK_NORM_4");
    // Both statements take the same twelve values in the same order; UPDATE adds the key as a
    // thirteenth. A new column has to go into both and into values at the same place.
    if (m_editKey == 0) {
        write.prepare(QStringLiteral("INSERT INTO Type (") + columns +
                      QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    } else {
        write.prepare(QStringLiteral("UPDATE Type SET Code=?, Duree=?, Freq=?, Nb_Mesures=?, "
                                     "MES_1=?, MES_2=?, MES_3=?, MES_4=?, FK_NORM_1=?, "
                                     "FK_NORM_2=?, FK_NORM_3=?, FK_NORM_4=? WHERE PK_TYPE=?"));
    }
    // The duration is stored as text with a point, so "51,2" is saved as "51.2".
    QVariantList values{code, QString(m_duration->currentText().trimmed()).replace(',', '.'),
                        m_frequency->currentText().toInt(), count};
    // All four codes are written whatever the count: with two measures, MES_3 and MES_4 still
    // receive the values of their hidden panels.
    for (int k = 1; k <= kPanelCount; ++k)
        values.append(panelCode(k));
    for (const Panel &panel : m_panels)
        values.append(panel.norm->currentData().toInt());
    if (m_editKey != 0)
        values.append(m_editKey);
    for (int i = 0; i < values.size(); ++i)
        write.bindValue(i, values.at(i));
    QString error;
    // On failure the method returns while still editing, so the typed values remain for another
    // try.
    if (!practice::execOneRow(write, &error)) {
        practice::messages::error(error, this);
        return false;
    }
    const int key = m_editKey != 0 ? m_editKey : write.lastInsertId().toInt();
    // Must come before selectKey: showRow applies m_editing again, and a true value would keep the
    // form in the edit state.
    setEditing(false);
    // Reloading resets the model and the list loses its current row, hence the search by key
    // afterwards.
    m_model->select();
    practice::fetchAllAndRelease(m_model);
    selectKey(key);
    return true;
}

void TfmGestionTypes::cancelClick()
{
    if (!m_editing)
        return;
    setEditing(false);
    // Editing touched the widgets and not the model, so showing the row again restores the old
    // values. After newClick the key is 0 and the row still current in the list is used.
    selectKey(m_editKey != 0 ? m_editKey : currentKey());
}

void TfmGestionTypes::deleteClick()
{
    const int key = currentKey();
    if (key == 0 || m_editing)
        return;
    const QString code = m_code->text();
    if (practice::TF_Confirm::ask(
            tr("Voulez-vous vraiment supprimer ") + code + QStringLiteral(" ?"), this) != 1)
        return;
    QSqlQuery remove(m_data->database());
    remove.prepare(QStringLiteral("DELETE FROM Type WHERE PK_TYPE=:pk"));
    remove.bindValue(QStringLiteral(":pk"), key);
    if (!remove.exec()) {
        practice::messages::error(remove.lastError().text(), this);
        return;
    }
    m_model->select();
    practice::fetchAllAndRelease(m_model);
    // No protocol has key 0, so the first remaining row is shown, or no panel when the table is
    // now empty.
    selectKey(0);
}

void TfmGestionTypes::normsClick()
{
    TfmDefNormes norms(m_data, this);
    practice::messages::record(norms.windowTitle());
    if (!practice::messages::nonInteractive())
        norms.exec();
    // Norms may have been added, renamed or removed in that dialog; the refill keeps each panel's
    // choice where its key still exists.
    fillNorms();
}

// accept() and reject() both end here, so Escape and the close button meet the same check.
void TfmGestionTypes::done(int result)
{
    if (m_editing) {
        refuseCloseWhileEditing(this);
        return;
    }
    // Emitted at each completed close, whether or not a protocol was changed.
    Q_EMIT protocolsChanged();
    QDialog::done(result);
}

void TfmGestionTypes::closeEvent(QCloseEvent *event)
{
    // Checked here as well, since the close event has to be ignored for the window to stay open.
    if (m_editing) {
        refuseCloseWhileEditing(this);
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TfmGestionTypes::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel moves to the next or the previous protocol.
    if (event->type() == QEvent::Wheel && !m_editing) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // A negative delta moves down one row. With no current row, row() is -1, so turning down
        // reaches row 0 and turning up gives -2, which the range test drops.
        const int row = m_list->currentIndex().row() + (delta < 0 ? 1 : -1);
        if (row >= 0 && row < m_model->rowCount())
            showRow(row);
        // Consumed at both ends of the list too, so the view does not scroll by itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace clinical
