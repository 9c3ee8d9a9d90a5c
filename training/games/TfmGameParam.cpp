/*
 * Edits the stored levels of one game type, switching between browsing and editing through
 * m_editing. While browsing, the current grid row is copied into the fields; "Nouveau" or
 * "Modifier" locks the grid and notes the key being edited. "Valider" checks the fields, turns
 * them into a parameter text, saves it and reads the table again, while "Annuler" rebuilds the
 * grid from the levels in memory. Derived editors add their controls through the helper methods,
 * which also register them for clearing and checking, and supply the hooks that show, collect and
 * check values.
 */
#include "TfmGameParam.h"

#include "GameCatalogue.h"

#include "Dialogs.h"
#include "MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

namespace training::games {

namespace {

namespace messages = practice::messages;

constexpr int kConfirmOk = 1;
// The title bar's colour: dark blue, as every title bar of the program.
const QColor kTitleColour(0, 0, 0x40);
constexpr int kGridWidthPx = 200;
constexpr int kMinimumWidthPx = 640;
constexpr int kMinimumHeightPx = 420;

} // namespace

TfmGameParam::TfmGameParam(int type, LevelLayout layout, const GameContext &context,
                           bool usesCharacter, QWidget *parent)
    : QDialog(parent)
    , m_type(type)
    , m_layout(std::move(layout))
    , m_context(context)
    , m_usesCharacter(usesCharacter)
{
    setModal(true);
    setMinimumSize(kMinimumWidthPx, kMinimumHeightPx);
    setWindowTitle(tr("Paramètres de %1").arg(gameName(type)));
    auto *outer = new QVBoxLayout(this);

    m_title = new QLabel(windowTitle(), this);
    m_title->setObjectName(QStringLiteral("L_Titre"));
    m_title->setAutoFillBackground(true);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::Window, kTitleColour);
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(titlePalette);
    m_title->setMargin(6);
    outer->addWidget(m_title);

    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);
    m_grid = new QTableWidget(0, 1, this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setHorizontalHeaderLabels({tr("Niveau")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be typed into; a name is edited in the form, where it is checked before saving.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setFixedWidth(kGridWidthPx);
    body->addWidget(m_grid);

    m_group = new QGroupBox(tr("Paramètres"), this);
    m_group->setObjectName(QStringLiteral("GB_Param"));
    m_form = new QFormLayout(m_group);
    m_name = new QLineEdit(m_group);
    m_name->setObjectName(QStringLiteral("E_Niveau"));
    m_name->setMaxLength(kLevelNameMaxLength);
    m_form->addRow(tr("Niveau :"), m_name);
    // The file field exists only for games that use a character, so the rest of the class tests
    // m_file before touching it.
    if (m_usesCharacter) {
        auto *row = new QHBoxLayout;
        m_file = new QLineEdit(m_group);
        m_file->setObjectName(QStringLiteral("E_Fichier"));
        m_btFile = new QPushButton(QStringLiteral("..."), m_group);
        m_btFile->setObjectName(QStringLiteral("B_Fichier"));
        row->addWidget(m_file, 1);
        row->addWidget(m_btFile);
        m_form->addRow(tr("Personnage :"), row);
        connect(m_btFile, &QPushButton::clicked, this, &TfmGameParam::B_FichierClick);
    }
    body->addWidget(m_group, 1);
    m_preview = new QVBoxLayout;
    body->addLayout(m_preview);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Keeps Enter in a text field from clicking one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_btNew = button("B_Nouveau", tr("Nouveau"));
    m_btModify = button("B_Modifier", tr("Modifier"));
    m_btValidate = button("B_Valider", tr("Valider"));
    m_btCancel = button("B_Annuler", tr("Annuler"));
    m_btDelete = button("B_Supprimer", tr("Supprimer"));
    buttons->addStretch(1);
    outer->addLayout(buttons);

    connect(m_btNew, &QPushButton::clicked, this, &TfmGameParam::B_NouveauClick);
    connect(m_btModify, &QPushButton::clicked, this, &TfmGameParam::B_ModifierClick);
    connect(m_btValidate, &QPushButton::clicked, this, &TfmGameParam::B_ValiderClick);
    connect(m_btCancel, &QPushButton::clicked, this, &TfmGameParam::B_AnnulerClick);
    connect(m_btDelete, &QPushButton::clicked, this, &TfmGameParam::B_SupprimerClick);
    // A row change during editing must not overwrite what has been typed, so the fields follow the
    // grid only while browsing.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_editing)
            displayCurrent();
    });
    setEditMode(false);
}

TfmGameParam::~TfmGameParam() = default;

// Rows appear in the form in the order of the calls. Registration is what makes the box take part
// in clearing, hidden defaults and the check for empty fields.
QComboBox *TfmGameParam::addDropDown(const QString &objectName, const QString &label,
                                     const QStringList &items, DropDown kind,
                                     const QString &hiddenDefault)
{
    auto *box = new QComboBox(m_group);
    box->setObjectName(objectName);
    box->addItems(items);
    m_form->addRow(label, box);
    registerDropDown(box, kind, hiddenDefault);
    return box;
}

// Check boxes are remembered only to be cleared for a new level; unticked is a proper value, so
// they are not part of the check for empty fields.
QCheckBox *TfmGameParam::addCheck(const QString &objectName, const QString &label)
{
    auto *check = new QCheckBox(m_group);
    check->setObjectName(objectName);
    m_form->addRow(label, check);
    m_checks.push_back(check);
    return check;
}

// Hides the label together with its control. A drop-down hidden this way then receives its hidden
// default.
void TfmGameParam::setRowVisible(QWidget *control, bool visible)
{
    m_form->setRowVisible(control, visible);
}

void TfmGameParam::registerDropDown(QComboBox *box, DropDown kind, const QString &hiddenDefault)
{
    // Numeric boxes accept typed values besides their items; the other kind can only be chosen
    // from the list.
    box->setEditable(kind == DropDown::Numeric);
    if (kind == DropDown::Numeric) {
        // Digits and "." only; backspace and the editing keys are not characters.
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), box));
        // Without this, Enter would add the typed number to the list of choices. The validator
        // also lets an empty text through, which anyDropDownEmpty() catches on "Valider".
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    m_dropDowns.push_back({box, hiddenDefault});
}

int TfmGameParam::currentRow() const
{
    return m_grid->currentRow();
}

// A row outside the grid is ignored and the current one stays.
void TfmGameParam::selectRow(int row)
{
    if (row >= 0 && row < m_grid->rowCount())
        m_grid->setCurrentCell(row, 0);
}

void TfmGameParam::reloadLevels()
{
    QString error;
    if (!readLevels(m_context.database, m_type, m_layout, &m_levels, &error))
        messages::error(error, this);
    fillGrid();
}

void TfmGameParam::fillGrid()
{
    // Read before the row count changes, because shrinking the grid can move the current cell.
    const int row = m_grid->currentRow();
    {
        // Filling would otherwise display levels while the grid is half built; displayCurrent()
        // runs once at the end.
        const QSignalBlocker block(m_grid);
        m_grid->setRowCount(int(m_levels.size()));
        for (size_t i = 0; i < m_levels.size(); ++i)
            m_grid->setItem(int(i), 0, new QTableWidgetItem(m_levels[i].name));
        const int last = int(m_levels.size()) - 1;
        // Keeps the old row where possible. With five levels and row 4 deleted, last is 3 and row
        // 3 becomes current; with no row chosen before, -1 is raised to 0. An empty list gives
        // last = -1, so no cell is current.
        m_grid->setCurrentCell(std::min(std::max(row, 0), last), 0);
    }
    displayCurrent();
}

void TfmGameParam::displayCurrent()
{
    const int row = m_grid->currentRow();
    // An empty grid has no current row, and a row appended for a new level lies beyond m_levels;
    // in both cases the fields are left as they are.
    if (row < 0 || row >= int(m_levels.size()))
        return;
    const LevelRecord &level = m_levels[size_t(row)];
    m_name->setText(level.name);
    if (m_file)
        m_file->setText(level.file);
    showValues(level);
}

// The two modes enable opposite sets of controls. The grid is locked while editing so that the
// current row keeps matching m_editKey.
void TfmGameParam::setEditMode(bool editing)
{
    m_editing = editing;
    m_group->setEnabled(editing);
    m_grid->setEnabled(!editing);
    m_btNew->setEnabled(!editing);
    m_btModify->setEnabled(!editing);
    m_btDelete->setEnabled(!editing);
    m_btValidate->setEnabled(editing);
    m_btCancel->setEnabled(editing);
}

void TfmGameParam::B_NouveauClick()
{
    if (m_editing)
        return;
    // Zero means that the level has no stored key yet; "Modifier" puts the key of an existing
    // level here.
    m_editKey = 0;
    setEditMode(true);
    {
        // The new row has no entry in m_levels until it is saved, so its selection is kept from
        // the grid's signal handler.
        const QSignalBlocker block(m_grid);
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setItem(row, 0, new QTableWidgetItem);
        m_grid->setCurrentCell(row, 0);
    }
    m_name->clear();
    if (m_file)
        m_file->clear();
    for (const Registered &r : m_dropDowns) {
        // Index -1 empties a box of either kind; setEditText() acts only on editable ones and
        // removes typed text that matched no item.
        r.box->setCurrentIndex(-1);
        r.box->setEditText(QString());
    }
    for (QCheckBox *check : m_checks)
        check->setChecked(false);
    clearValues();
    // Comes after the clearing, which has emptied the hidden boxes too and would wipe defaults set
    // earlier.
    applyHiddenDefaults();
    m_name->setFocus();
}

void TfmGameParam::B_ModifierClick()
{
    const int row = currentRow();
    if (m_editing || row < 0 || row >= int(m_levels.size()))
        return;
    // The fields already show this level from displayCurrent(), so only the key has to be noted.
    m_editKey = m_levels[size_t(row)].key;
    setEditMode(true);
    m_name->setFocus();
}

void TfmGameParam::applyHiddenDefaults()
{
    for (const Registered &r : m_dropDowns) {
        // isHidden() tells whether the box itself was hidden; isVisible() would also be false for
        // a box whose window is not on screen yet.
        if (!r.hiddenDefault.isEmpty() && r.box->isHidden()) {
            const int index = r.box->findText(r.hiddenDefault);
            r.box->setCurrentIndex(index);
            // A default missing from the items can still be set as text, but only in an editable
            // box; elsewhere the box stays empty.
            if (index < 0)
                r.box->setEditText(r.hiddenDefault);
        }
    }
}

// Hidden boxes count as well, so the defaults have to be applied before this is asked.
bool TfmGameParam::anyDropDownEmpty() const
{
    for (const Registered &r : m_dropDowns) {
        if (r.box->currentText().isEmpty())
            return true;
    }
    return false;
}

// Checks run from cheap to final: empty fields, the game's own rules, conversion by the layout,
// then the database. Each failure returns before setEditMode(false), so the typed values stay for
// correction.
void TfmGameParam::B_ValiderClick()
{
    if (!m_editing)
        return;
    applyHiddenDefaults();
    if (m_name->text().trimmed().isEmpty() || anyDropDownEmpty()) {
        messages::information(tr("Veuillez remplir tous les champs !"), this);
        return;
    }
    const QString gameFault = checkValues();
    if (!gameFault.isEmpty()) {
        messages::information(gameFault, this);
        return;
    }
    QString reason;
    const std::optional<QString> param = writeLevel(collectValues(), m_layout, &reason);
    if (!param) {
        messages::error(tr("Niveau invalide : %1").arg(reason), this);
        return;
    }
    LevelRecord level;
    level.key = m_editKey;
    level.type = m_type;
    level.name = m_name->text().trimmed();
    level.file = m_file ? m_file->text() : QString();
    level.param = *param;
    QString error;
    // The level goes in by pointer, and its key is read again below to find the saved row.
    switch (saveLevel(m_context.database, &level, &error)) {
    case LevelSave::Saved:
        break;
    case LevelSave::NameUsed:
        messages::information(tr("Ce code est déjà utilisé ! Veuillez le modifier."), this);
        return;
    case LevelSave::Invalid:
        messages::information(tr("Veuillez remplir tous les champs !"), this);
        return;
    case LevelSave::Failed:
        messages::error(error, this);
        return;
    }
    setEditMode(false);
    reloadLevels();
    // The table has been read again and the row may have moved, for example after a new name, so
    // it is searched by key and not by its old position.
    for (size_t i = 0; i < m_levels.size(); ++i) {
        if (m_levels[i].key == level.key)
            selectRow(int(i));
    }
}

// For a new level appended as row 4 after four stored ones, fillGrid() cuts the grid back to four
// rows and selects row 3.
void TfmGameParam::B_AnnulerClick()
{
    if (!m_editing)
        return;
    setEditMode(false);
    // The appended row goes; the stored values come back.
    fillGrid();
}

void TfmGameParam::B_SupprimerClick()
{
    const int row = currentRow();
    if (m_editing || row < 0 || row >= int(m_levels.size()))
        return;
    // This reference points into m_levels and holds until reloadLevels() below; the name and key
    // are used before that.
    const LevelRecord &level = m_levels[size_t(row)];
    if (practice::TF_Confirm::ask(
            tr("Voulez-vous vraiment supprimer ") + level.name + QStringLiteral(" ?"), this) !=
        kConfirmOk)
        return;
    QString error;
    if (!deleteLevel(m_context.database, level.key, &error))
        messages::error(error, this);
    // Runs after a failure too, so the grid shows what the table really holds.
    reloadLevels();
}

void TfmGameParam::B_FichierClick()
{
    if (!m_file)
        return;
    const QString title = tr("Choix du personnage");
    QString path;
    practice::Answer answer;
    // A queued answer replaces the file dialog, and in non-interactive mode no dialog opens. Those
    // cases and a cancelled dialog can leave path empty, which keeps the field's old text.
    if (messages::takeAnswer(title, &answer)) {
        if (answer.button == QMessageBox::Ok)
            path = answer.first;
    } else if (!messages::nonInteractive()) {
        path =
            QFileDialog::getOpenFileName(this, title, m_context.appFolder, tr("Bitmaps (*.bmp)"));
    }
    if (!path.isEmpty())
        m_file->setText(path);
}

// Escape and the close box arrive here as well, so unsaved input cannot be lost by closing.
// levelsChanged() is emitted at every accepted closing, whether or not a level was changed, so a
// listener should simply read the levels again.
void TfmGameParam::reject()
{
    if (m_editing) {
        messages::information(tr("Mode édition activé ... Vous devez valider ou annuler !"), this);
        return;
    }
    QDialog::reject();
    Q_EMIT levelsChanged();
}

void TfmGameParam::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window title may have been changed since construction, so the label takes it over at
    // each show.
    m_title->setText(windowTitle());
    // A show event can also come when a minimised window is restored; reloading then would remove
    // the row being added and overwrite the typed values.
    if (!m_editing)
        reloadLevels();
}

} // namespace training::games
