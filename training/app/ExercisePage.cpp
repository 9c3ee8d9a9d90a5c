/*
 * Builds the exercise page: toolbar buttons choose a local game or a 3D exercise, a grid lists the
 * patient's records of it and a chart shows their history. Choosing, sorting, playing and deleting
 * all lead to readRecords, which loads m_records, refills the grid and redraws the chart, so grid
 * rows and m_records share their indices. Local games and their level editors open through two
 * replaceable callbacks, while 3D exercises run through TfmParam3D, which hands its scores back to
 * write3DRecord. The toolbar and body must exist before the first selectGame, which touches
 * widgets of both.
 */
#include "ExercisePage.h"

#include "GameCatalogue.h"
#include "LevelText.h"
#include "TfmParam3D.h"

#include "Dialogs.h"
#include "MessageBoxes.h"
#include "PracticeSettings.h"
#include "TF_Data.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#if __has_include("TfmGame.h") && __has_include("TfmGameParam.h")
#include "TfmGame.h"
#include "TfmGameParam.h"
// Set only when both game headers exist. Without it openRegistered compiles to an empty body, so
// the default openers show no window; the grid, chart and 3D path still build.
#define LUDORA_HAS_GAME_WINDOWS 1
#endif

namespace training {

namespace {

constexpr int kConfirmOk = 1; // TF_Confirm's "&Ok"

// The local games of the page's buttons, in their order, with the buttons' names.
struct GameButton
{
    // Also the button's id in the m_games group, which lets selectGame find the button from the
    // type alone.
    int type;
    const char *name;
};
constexpr GameButton kGameButtons[] = {
    {games::kTypePingPong, "B_PingPong"}, {games::kTypeClock, "B_Clock"},
    {games::kTypeTarget, "B_Target"},     {games::kTypePacMan, "B_PacMan"},
    {games::kTypeStabi, "B_Stabi"},       {games::kTypeMarche, "B_Marche"},
};

// One drop-down of 3D exercises; its entries come from games::menuTypes(menu) when the toolbar is
// built.
struct Menu3DButton
{
    games::Menu3D menu;
    const char *name;
    const char *caption;
    // Stored untranslated. QT_TRANSLATE_NOOP only marks the text for extraction, and build3DMenus
    // translates it with tr(), so the context named in the table must stay that of this class.
    const char *hint;
};
constexpr Menu3DButton kMenuButtons[] = {
    {games::Menu3D::Stabilisation, "B_3D_S", "S",
     QT_TRANSLATE_NOOP("training::ExercisePage", "Stabilisation 3D")},
    {games::Menu3D::Transfer, "B_3D_T", "T",
     QT_TRANSLATE_NOOP("training::ExercisePage", "Transfert d'appuis 3D")},
    {games::Menu3D::Mixed, "B_3D_M", "M",
     QT_TRANSLATE_NOOP("training::ExercisePage", "Stabilisation et Transfert d'appuis 3D")},
};

// Opens a registered game window or level editor modally; nothing for a game that has
// not registered one. openGame: the game window open meanwhile, kept up to date.
void openRegistered(int type, const games::GameContext &context, bool editor, QWidget *parent,
                    QPointer<QDialog> &openGame)
{
#ifdef LUDORA_HAS_GAME_WINDOWS
    const games::GameFactories *factories = games::gameFactories(type);
    if (!factories)
        return;
    // A game registered with only one of the two factories falls through both branches for the
    // other request, and nothing opens.
    if (editor && factories->editor) {
        // The dialog has a parent but is owned here: it is destroyed on leaving the block and
        // removes itself from the parent's children, so closed dialogs don't pile up on the page.
        std::unique_ptr<games::TfmGameParam> dialog(factories->editor(context, parent));
        if (!dialog)
            return;
        // The open window of the same game lists the levels as the editor leaves them.
        auto *game = qobject_cast<games::TfmGame *>(openGame.data());
        // The type test matters because another game's window may be the open one; its level list
        // has nothing to do with this editor. The connection ends when the editor is destroyed.
        if (game && game->gameType() == type)
            QObject::connect(dialog.get(), &games::TfmGameParam::levelsChanged, game,
                             &games::TfmGame::refreshLevels);
        dialog->exec();
    } else if (!editor && factories->window) {
        std::unique_ptr<games::TfmGame> dialog(factories->window(context, parent));
        if (!dialog)
            return;
        // Remembered so that a window opened while another is running gives the pointer back to
        // the outer one when it closes.
        const QPointer<QDialog> before = openGame;
        openGame = dialog.get();
        // Blocks until the window closes. Meanwhile openGame points at it, which is how an editor
        // opened from inside the game finds the window to refresh.
        dialog->exec();
        openGame = before;
    }
#else
    Q_UNUSED(type);
    Q_UNUSED(context);
    Q_UNUSED(editor);
    Q_UNUSED(parent);
    Q_UNUSED(openGame);
#endif
}

} // namespace

// Members are initialised in their declared order, whatever the order written here. The settings
// are read through m_host.appFolder, since host has been moved from by then, so m_host must stay
// declared before m_settings.
ExercisePage::ExercisePage(Host host, QFrame *titleBar, QWidget *parent)
    : QWidget(parent)
    , m_host(std::move(host))
    , m_bar(titleBar)
    , m_settings(readHistorySettings(m_host.appFolder))
{
    setObjectName(QStringLiteral("P_Exos"));
    m_openWindow = [this](int type, const games::GameContext &context) {
        openRegistered(type, context, false, this, m_openGame);
    };
    m_openEditor = [this](int type, const games::GameContext &context) {
        openRegistered(type, context, true, this, m_openGame);
    };
    // The 3D dialog is created once and reused for each launch; prepare() gives it the exercise
    // and limits. It reports a score through this callback and learns from the result whether the
    // record was stored.
    m_param3D = new TfmParam3D(
        m_host.appFolder,
        [this](int type, const QString &level, const QString &score) {
            return write3DRecord(type, level, score);
        },
        this);
    buildToolbar();
    buildBody();
    selectGame(games::kTypePingPong);
}

ExercisePage::~ExercisePage() = default;

// ---- Building -------------------------------------------------------------------------------

QToolButton *ExercisePage::addButton(const QString &name, const QString &caption)
{
    auto *button = new QToolButton(m_bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(caption);
    button->setAutoRaise(true);
    // The cast is unchecked: the title bar must arrive with a QHBoxLayout already set. Inserting
    // at count - 1 keeps the layout's last item last, so with 3 items a button goes to index 2 and
    // the old last item moves to 3. Buttons therefore appear in the order of the calls.
    auto *layout = static_cast<QHBoxLayout *>(m_bar->layout());
    layout->insertWidget(layout->count() - 1, button);
    return button;
}

void ExercisePage::buildToolbar()
{
    m_games = new QButtonGroup(this);
    m_games->setExclusive(true);
    for (const GameButton &b : kGameButtons) {
        QToolButton *button = addButton(QLatin1String(b.name), games::gameName(b.type));
        button->setCheckable(true);
        button->setProperty("tag", b.type);
        m_games->addButton(button, b.type);
        // Uses clicked, not toggled: selectGame calls setChecked itself, which emits toggled but
        // not clicked, so it isn't entered again.
        connect(button, &QToolButton::clicked, this, [this, type = b.type] { selectGame(type); });
    }
    build3DMenus();
    auto *separator = new QFrame(m_bar);
    separator->setFrameShape(QFrame::VLine);
    static_cast<QHBoxLayout *>(m_bar->layout())
        ->insertWidget(m_bar->layout()->count() - 1, separator);
    m_param = addButton(QStringLiteral("B_Exos_Param"), tr("Paramètres"));
    m_launch = addButton(QStringLiteral("B_Exos_Lancer"), tr("Lancer"));
    m_delete = addButton(QStringLiteral("B_Exos_Delete"), tr("Supprimer"));
    // Printing and the plate's calibration come with their own parts of the program.
    addButton(QStringLiteral("B_Exos_Print"), tr("Imprimer"))->setEnabled(false);
    addButton(QStringLiteral("B_Exos_Calibration"), tr("Calibration"))->setEnabled(false);
    connect(m_param, &QToolButton::clicked, this, &ExercisePage::B_ParamClick);
    connect(m_launch, &QToolButton::clicked, this, &ExercisePage::B_LancerClick);
    connect(m_delete, &QToolButton::clicked, this, &ExercisePage::B_DeleteClick);
}

void ExercisePage::build3DMenus()
{
    for (const Menu3DButton &b : kMenuButtons) {
        QToolButton *button = addButton(QLatin1String(b.name), QLatin1String(b.caption));
        button->setToolTip(tr(b.hint));
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(button);
        // Drops the "B_" of the button's name: "B_3D_S" gives the menu name "PM_3D_S".
        menu->setObjectName(QStringLiteral("PM_") + QLatin1String(b.name).mid(2));
        for (const int type : games::menuTypes(b.menu)) {
            QAction *item = menu->addAction(games::menuItemText(type));
            item->setObjectName(QStringLiteral("MI_3D_%1").arg(type));
            item->setData(type);
            connect(item, &QAction::triggered, this, [this, type] { selectGame(type); });
        }
        button->setMenu(menu);
    }
}

void ExercisePage::buildBody()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("L_Titre"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    m_title->setFont(big);
    layout->addWidget(m_title);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_model = new QStandardItemModel(0, kColumnCount, this);
    m_model->setHorizontalHeaderLabels({tr("Date"), tr("Heure"), tr("Niveau"), tr("Score")});
    m_grid = new QTableView(splitter);
    m_grid->setObjectName(QStringLiteral("DBGridJeu"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setMinimumWidth(360);
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { drawChart(); });
    // Clicks on the time and score headers leave the order as it is.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == ColumnDate)
            setOrder(Order::Play);
        else if (section == ColumnLevel)
            setOrder(Order::Level);
    });

    auto *group = new QGroupBox(tr("Historique de progression"), splitter);
    group->setObjectName(QStringLiteral("GB_Historique"));
    auto *groupLayout = new QVBoxLayout(group);
    m_chart = new QChart;
    m_chart->setObjectName(QStringLiteral("ChartHistorique"));
    // The view takes ownership of the chart; m_chart is only a pointer for drawing into it.
    m_chartView = new QChartView(m_chart, group);
    m_chartView->setObjectName(QStringLiteral("DBChartHistorique"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    groupLayout->addWidget(m_chartView);
    splitter->addWidget(m_grid);
    splitter->addWidget(group);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);
}

// ---- Game and records ---------------------------------------------------------------------

void ExercisePage::setOpeners(Opener window, Opener editor)
{
    // Replaces the default openers set in the constructor. An empty function is allowed: the
    // commands test it before calling and then open nothing.
    m_openWindow = std::move(window);
    m_openEditor = std::move(editor);
}

// Redraws from the records already loaded; the database is not read again.
void ExercisePage::setChartSettings(const HistorySettings &settings)
{
    m_settings = settings;
    drawChart();
}

void ExercisePage::selectGame(int type)
{
    m_type = type;
    // The group knows only the local games, so a 3D type gives null here and takes the other
    // branch.
    if (QAbstractButton *button = m_games->button(type))
        button->setChecked(true);
    else if (m_games->checkedButton()) {
        // A 3D exercise: no game button stays down.
        m_games->setExclusive(false);
        // An exclusive group refuses to uncheck its checked button, hence the switch off and on
        // around this call.
        m_games->checkedButton()->setChecked(false);
        m_games->setExclusive(true);
    }
    m_param->setEnabled(games::isLocalGame(type));
    m_title->setText(games::gameName(type));
    refresh();
}

void ExercisePage::refresh()
{
    readRecords(selectedKey());
}

void ExercisePage::setOrder(Order order)
{
    // The key must be taken before the records are sorted anew, because the row number would then
    // point at another record.
    const int key = selectedKey();
    m_order = order;
    readRecords(key);
}

// Gives 0 when no row is current; deleteRecord refuses that value.
int ExercisePage::selectedKey() const
{
    const int row = selectedRow();
    return row >= 0 ? m_records[size_t(row)].key : 0;
}

int ExercisePage::selectedRow() const
{
    // The bound check covers a current index that lies beyond the records, so callers can index
    // m_records with any result that isn't -1.
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() && current.row() < int(m_records.size()) ? current.row() : -1;
}

void ExercisePage::selectRow(int row)
{
    if (row >= 0 && row < int(m_records.size()))
        m_grid->selectRow(row);
}

// Loads the records of the current patient and game, none without a patient. When selectKey
// matches no record, as callers passing 0 intend, fillGrid picks the one with the highest key.
void ExercisePage::readRecords(int selectKey)
{
    const int patient = m_host.data->currentPatient();
    m_records = patient > 0 ? games::gameRecords(m_host.data->database(), patient, m_type)
                            : std::vector<games::GameRecord>();
    if (m_order == Order::Level) {
        // A stable sort keeps records of the same level in the order gameRecords gave them.
        // Order::Play leaves that order untouched.
        std::stable_sort(m_records.begin(), m_records.end(),
                         [](const games::GameRecord &a, const games::GameRecord &b) {
                             return a.level < b.level;
                         });
    }
    fillGrid(selectKey);
}

void ExercisePage::fillGrid(int selectKey)
{
    // m_records is already the new list while the rows are still the old ones, so a
    // currentRowChanged during the refill would draw the chart from a mismatched row. The signals
    // stay blocked to the end of the function, hence the explicit drawChart there.
    const QSignalBlocker block(m_grid->selectionModel());
    m_model->removeRows(0, m_model->rowCount());
    int selected = -1;
    for (const games::GameRecord &r : m_records) {
        if (r.key == selectKey)
            selected = m_model->rowCount();
        QList<QStandardItem *> row;
        for (const QString &text : {r.date, r.time, r.level, r.score})
            row << new QStandardItem(text);
        m_model->appendRow(row);
    }
    // The record kept selected, else the last one played.
    if (selected < 0 && !m_records.empty()) {
        // Searches by key because the last row isn't the newest when sorted by level: keys 7, 9, 8
        // select row 1.
        const auto last = std::max_element(
            m_records.begin(), m_records.end(),
            [](const games::GameRecord &a, const games::GameRecord &b) { return a.key < b.key; });
        selected = int(last - m_records.begin());
    }
    if (selected >= 0) {
        m_grid->selectRow(selected);
        m_grid->scrollTo(m_model->index(selected, 0));
    } else {
        // Leaves no current row, so selectedRow gives -1 and the chart is planned without a level.
        m_grid->setCurrentIndex(QModelIndex());
    }
    m_delete->setEnabled(!m_records.empty());
    drawChart();
}

void ExercisePage::drawChart()
{
    // The selected record supplies the level for the plan. No selection is passed as nullopt,
    // which stays distinct from a record whose level is an empty string.
    const int row = selectedRow();
    const std::optional<QString> level =
        row >= 0 ? std::optional<QString>(m_records[size_t(row)].level) : std::nullopt;
    m_plan = historyPlan(m_records, m_type, level, m_settings);
    drawHistory(m_chart, m_plan, m_settings);
}

// ---- Commands -------------------------------------------------------------------------------

games::GameContext ExercisePage::context() const
{
    games::GameContext c;
    c.database = m_host.data->database();
    c.appFolder = m_host.appFolder;
    c.patient = m_host.data->currentPatient();
    c.user = m_host.data->currentUser();
    c.dateFormat = m_host.data->dateFormat();
    // Read from the INI file on each call, so a changed colour applies to the next window opened.
    // A missing or non-numeric entry becomes 0.
    c.playfield = games::colourFromValue(
        practice::readIniValue(practice::equorixIniPath(m_host.appFolder),
                               QStringLiteral("Couleurs"), QStringLiteral("shBackGrdJeu"))
            .toInt());
    return c;
}

// A failed query also counts as 0, which makes B_LancerClick refuse to start the game.
int ExercisePage::levelCount(int type) const
{
    QSqlQuery query(m_host.data->database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM ParamJeu WHERE TYPE = ?"));
    query.addBindValue(type);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

// All four limits or nothing: a single null or non-integer column gives nullopt, and the 3D
// exercise is then not started. Text such as " 12 " is accepted as 12.
std::optional<StabilityLimits> ExercisePage::patientLimits() const
{
    QSqlQuery query(m_host.data->database());
    query.prepare(
        QStringLiteral("SELECT LIMIT_H, LIMIT_B, LIMIT_G, LIMIT_D FROM Patient WHERE PK_PAT = ?"));
    query.addBindValue(m_host.data->currentPatient());
    if (!query.exec() || !query.next())
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QVariant v = query.value(i);
        bool ok = false;
        values[i] = v.toString().trimmed().toInt(&ok);
        if (v.isNull() || !ok)
            return std::nullopt;
    }
    // Filled by position, so the column order of the SELECT must match the field order of
    // StabilityLimits.
    return StabilityLimits{values[0], values[1], values[2], values[3]};
}

void ExercisePage::B_ParamClick()
{
    // Only local games have levels to edit here; the check repeats the button's disabled state for
    // calls that don't come from a click.
    if (!games::isLocalGame(m_type))
        return;
    // The callback is optional. Each true must be followed by a false, so no return may be added
    // between the two calls.
    if (m_host.suspendIdleLock)
        m_host.suspendIdleLock(true);
    if (m_openEditor)
        m_openEditor(m_type, context());
    if (m_host.suspendIdleLock)
        m_host.suspendIdleLock(false);
}

void ExercisePage::B_LancerClick()
{
    if (m_host.data->currentPatient() <= 0) {
        practice::messages::show(practice::MessageKind::Warning, QString(),
                                 tr("Aucun patient n'est sélectionné !"));
        return;
    }
    // Only local games need rows in ParamJeu; 3D exercises depend on the patient's limits instead,
    // checked further down.
    if (games::isLocalGame(m_type)) {
        if (levelCount(m_type) == 0) {
            practice::messages::show(practice::MessageKind::Warning, QString(),
                                     tr("Aucun niveau n'est défini pour cet exercice !"));
            return;
        }
    }
    // Suspended only after the checks that return early, so every path from here reaches the
    // release at the end.
    if (m_host.suspendIdleLock)
        m_host.suspendIdleLock(true);
    if (games::isLocalGame(m_type)) {
        // The game preselects the level of the patient's last game of this type.
        games::GameContext c = context();
        // Read afresh rather than taken from m_records, which may be sorted by level; back() would
        // then be the highest level, not the last game.
        const std::vector<games::GameRecord> played =
            games::gameRecords(m_host.data->database(), c.patient, m_type);
        if (!played.empty())
            c.level = played.back().level;
        c.scenario = false;
        if (m_openWindow)
            m_openWindow(m_type, c);
    } else if (const std::optional<StabilityLimits> limits = patientLimits()) {
        // prepare must precede run, as the same dialog may still hold the previous exercise.
        // Scores are stored through write3DRecord, which doesn't touch the grid; the reload below
        // shows them.
        m_param3D->prepare(m_type, *limits);
        m_param3D->run();
    } else {
        practice::messages::show(practice::MessageKind::Warning, QString(),
                                 tr("Les LIMITES de stabilité du patient sont obligatoires. "
                                    "Merci de renseigner ces champs."));
    }
    // The page's order and selection stay; the new records join them.
    readRecords(0);
    if (m_host.suspendIdleLock)
        m_host.suspendIdleLock(false);
}

void ExercisePage::B_DeleteClick()
{
    // Taken before the deletion, since deleteRecord reloads the grid and moves the selection. With
    // 5 rows, deleting row 1 selects row 1 again, while deleting row 4 selects min(4, 3) = 3.
    const int row = selectedRow();
    if (!deleteRecord(selectedKey()))
        return;
    // The record that took the deleted one's place is selected.
    if (!m_records.empty())
        selectRow(std::min(row, int(m_records.size()) - 1));
}

// Returns true only once the record is gone and the grid reloaded. A missing key or a declined
// question returns false silently; a database failure shows its message first and leaves the grid
// as it was.
bool ExercisePage::deleteRecord(int key)
{
    if (key <= 0)
        return false;
    if (practice::TF_Confirm::ask(tr("Voulez-vous vraiment supprimer cette séquence ?"), this) !=
        kConfirmOk)
        return false;
    QString error;
    if (!games::deleteGameRecord(m_host.data->database(), key, &error)) {
        practice::messages::error(error, this);
        return false;
    }
    readRecords(0);
    return true;
}

// Stores a 3D score for the current patient and user, stamped with the present time. The type
// comes from the caller, not from m_type. On failure the user sees the database's message and the
// caller gets false.
bool ExercisePage::write3DRecord(int type, const QString &level, const QString &score)
{
    games::GameRecord record =
        games::finishedGame(m_host.data->currentPatient(), m_host.data->currentUser(), type, level,
                            score, QDateTime::currentDateTime(), m_host.data->dateFormat());
    QString error;
    if (games::appendGameRecord(m_host.data->database(), &record, &error))
        return true;
    practice::messages::error(
        tr("Le score n'a pas pu être enregistré :") + QLatin1Char('\n') + error, this);
    return false;
}

} // namespace training
