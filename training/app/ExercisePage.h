// The exercise page of Ludora's main window (TS_Exos): one button per local game and the
// three 3D menus "S", "T" and "M" choose the current game; "Paramètres" opens its level
// editor, "Lancer" its game window (or, for a 3D exercise, the dialog "Paramètres 3D"),
// "Supprimer" deletes the selected record; the grid lists the current patient's records
// of the game and the chart "Historique de progression" draws the scores of the selected
// record's level.
//
// The game windows and level editors are those the games registered in the catalogue;
// the page opens them modally through openers that tests may replace. A level editor
// opened while a window of its game is open hands that window its levels when it closes.
//
// Ownership: the main window owns the page; the data module is the main window's and
// outlives it.
#pragma once

#include "GameContext.h"
#include "GameRecords.h"
#include "ProgressHistory.h"
#include "TfmParam3D.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE
class QButtonGroup;
class QDialog;
class QFrame;
class QLabel;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace practice {
class TF_Data;
}

namespace training {

class ExercisePage : public QWidget
{
    Q_OBJECT

public:
    // Columns of the records grid.
    enum Column { ColumnDate, ColumnTime, ColumnLevel, ColumnScore, kColumnCount };
    // Orders of the records: of play (the "Date" column title), or by level then play
    // (the "Niveau" column title).
    enum class Order { Play, Level };

    struct Host
    {
        practice::TF_Data *data = nullptr;
        QString appFolder;
        // Stops the main window's idle lock while a game or an editor is open (true), and
        // lets it run again (false).
        std::function<void(bool suspended)> suspendIdleLock;
    };

    // Opens a game window or a level editor of a local game modally over context.
    using Opener = std::function<void(int type, const games::GameContext &context)>;

    ExercisePage(Host host, QFrame *titleBar, QWidget *parent = nullptr);
    ~ExercisePage() override;

    // The "Lancer" button, enabled by the main window as acquisitions allow.
    QToolButton *launchButton() const { return m_launch; }

    // Replaces how game windows and level editors are opened (tests).
    void setOpeners(Opener window, Opener editor);
    TfmParam3D *param3D() const { return m_param3D; }
    void setChartSettings(const HistorySettings &settings);

    int gameType() const { return m_type; }
    // A game button or a 3D menu item: the current game, its records and its chart.
    void selectGame(int type);
    // The records and chart read again (patient changed, page shown).
    void refresh();

    void setOrder(Order order);
    Order order() const { return m_order; }
    // The records listed, in the grid's order; the selected one (-1: none).
    const std::vector<games::GameRecord> &records() const { return m_records; }
    int selectedRow() const;
    void selectRow(int row);

    void B_ParamClick();
    void B_LancerClick();
    void B_DeleteClick();
    // Deletes a record of the patient after the question; true when it was deleted.
    bool deleteRecord(int key);

    QChart *chart() const { return m_chart; }
    const HistoryPlan &plan() const { return m_plan; }

private:
    QToolButton *addButton(const QString &name, const QString &caption);
    void buildToolbar();
    void build3DMenus();
    void buildBody();
    void readRecords(int selectKey);
    void fillGrid(int selectKey);
    void drawChart();
    games::GameContext context() const;
    bool write3DRecord(int type, const QString &level, const QString &score);
    std::optional<StabilityLimits> patientLimits() const;
    int levelCount(int type) const;
    int selectedKey() const;

    Host m_host;
    QFrame *m_bar;
    int m_type = 0;
    Order m_order = Order::Play;
    std::vector<games::GameRecord> m_records;
    HistorySettings m_settings;
    HistoryPlan m_plan;
    Opener m_openWindow;
    Opener m_openEditor;
    // The game window the page opened and that is still open; null when none.
    QPointer<QDialog> m_openGame;

    QLabel *m_title = nullptr;
    QButtonGroup *m_games = nullptr;
    QToolButton *m_param = nullptr;
    QToolButton *m_launch = nullptr;
    QToolButton *m_delete = nullptr;
    QStandardItemModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QChart *m_chart = nullptr;
    QChartView *m_chartView = nullptr;
    TfmParam3D *m_param3D = nullptr;
};

} // namespace training
