/*
 * Reads a patient's game records from the database, lists them in a sortable grid and shows one of
 * them in three labels. patientChanged() fills m_records; fill() then sorts that vector and
 * rebuilds the grid from it, so a grid row number is also an index into m_records.
 * recordClicked(), showRecord() and deleteRequest() rely on that match. lists() and pages() have
 * to run before patientChanged() or orderByLevel(), because fill() uses the model, the grid and
 * the labels without a null check.
 */
#include "LoadGameRecords.h"

#include "GameCatalogue.h"
#include "TF_Data.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace training {

LoadGameRecords::LoadGameRecords(practice::TF_Data *dataModule, QObject *parent)
    : practice::LoadDetail(parent)
    , m_data(dataModule)
{
}

LoadGameRecords::~LoadGameRecords()
{
    // Widgets the dialog never took are this part's.
    delete m_lists;
    delete m_page;
}

QWidget *LoadGameRecords::lists()
{
    m_lists = new QWidget;
    auto *layout = new QVBoxLayout(m_lists);
    layout->setContentsMargins(0, 0, 0, 0);
    m_model = new QStandardItemModel(0, kColumnCount, this);
    m_model->setHorizontalHeaderLabels(
        {tr("Date"), tr("Heure"), tr("Exercice"), tr("Niveau"), tr("Score")});
    m_list = new QTableView(m_lists);
    m_list->setObjectName(QStringLiteral("DBGridJeu"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    connect(m_list, &QTableView::clicked, this,
            [this](const QModelIndex &index) { recordClicked(index.row()); });
    // A click on a title other than these two leaves the current order as it is.
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == ColumnDate)
            orderByLevel(false);
        else if (section == ColumnLevel)
            orderByLevel(true);
    });
    practice::installWheelRule(m_list, [this](int row) { recordClicked(row); });
    layout->addWidget(m_list);
    return m_lists;
}

QList<QWidget *> LoadGameRecords::pages()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("TS_Jeu"));
    auto *form = new QFormLayout(m_page);
    const auto value = [this](const char *name) {
        auto *label = new QLabel(m_page);
        label->setObjectName(QLatin1String(name));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    };
    m_date = value("T_DATE_JEU");
    m_time = value("T_TIME");
    m_game = value("T_TYPE");
    form->addRow(tr("Date"), m_date);
    form->addRow(tr("Heure"), m_time);
    form->addRow(tr("Type"), m_game);
    return {m_page};
}

void LoadGameRecords::patientChanged(int patientKey)
{
    // A key of 0 or less means no patient: the query is skipped, but fill() still runs so that the
    // previous patient's rows and labels disappear.
    m_patient = patientKey;
    m_records.clear();
    if (patientKey > 0) {
        // The patient's records of every game, the newest first.
        QSqlQuery query(m_data->database());
        query.prepare(QStringLiteral(
            "SELECT Jeu.PK_JEU, Jeu.DATE_JEU, Jeu.\"TIME\", Jeu.TYPE, Jeu.NIVEAU, Jeu.SCORE "
            "FROM Jeu INNER JOIN Patient ON Jeu.FK_PAT = Patient.PK_PAT "
            "WHERE Patient.PK_PAT = :patient ORDER BY Jeu.PK_JEU DESC"));
        query.bindValue(QStringLiteral(":patient"), patientKey);
        if (query.exec()) {
            while (query.next()) {
                // The values follow the field order of Record, not that of the SELECT: TYPE is
                // column 3 of the query but the last field, after NIVEAU (4) and SCORE (5).
                m_records.push_back({query.value(0).toInt(), query.value(1).toString(),
                                     query.value(2).toString(), query.value(4).toString(),
                                     query.value(5).toString(), query.value(3).toInt()});
            }
        }
    }
    fill();
}

void LoadGameRecords::orderByLevel(bool byLevel)
{
    m_byLevel = byLevel;
    fill();
}

void LoadGameRecords::fill()
{
    // Levels are compared as text, and equal levels fall back to the higher key first. Records 7
    // (level B), 9 (A) and 4 (A) come out as 9, 4, 7 by level and as 9, 7, 4 otherwise.
    std::stable_sort(m_records.begin(), m_records.end(), [this](const Record &a, const Record &b) {
        if (m_byLevel && a.level != b.level)
            return a.level < b.level;
        return a.key > b.key;
    });
    m_model->removeRows(0, m_model->rowCount());
    for (const Record &r : m_records) {
        QList<QStandardItem *> row;
        for (const QString &text : {r.date, r.time, games::gameName(r.type), r.level, r.score})
            row << new QStandardItem(text);
        m_model->appendRow(row);
    }
    m_list->resizeColumnsToContents();
    if (!m_records.empty())
        m_list->selectRow(0);
    // Row -1 makes showRecord() empty the labels. listsChanged is emitted last, when the grid, the
    // selection and the labels already agree.
    showRecord(m_records.empty() ? -1 : 0);
    Q_EMIT listsChanged();
}

QList<int> LoadGameRecords::listedKeys() const
{
    QList<int> keys;
    for (const Record &r : m_records)
        keys << r.key;
    return keys;
}

void LoadGameRecords::recordClicked(int row)
{
    // An invalid model index has row -1, so this check must come before the row is used as an
    // index.
    if (row < 0 || row >= int(m_records.size()))
        return;
    m_list->selectRow(row);
    showRecord(row);
    Q_EMIT pageRequested(kGameRecordPage);
}

void LoadGameRecords::showRecord(int row)
{
    const bool shown = row >= 0 && row < int(m_records.size());
    m_date->setText(shown ? m_records[size_t(row)].date : QString());
    m_time->setText(shown ? m_records[size_t(row)].time : QString());
    m_game->setText(shown ? games::gameName(m_records[size_t(row)].type) : QString());
}

std::optional<int> LoadGameRecords::accept(int page)
{
    Q_UNUSED(page);
    return practice::kLoadOk;
}

practice::DeleteRequest LoadGameRecords::deleteRequest(int page) const
{
    // Without a grid, a current row or the record page, the request carries key 0 in place of a
    // record's key.
    const int row = m_list ? m_list->currentIndex().row() : -1;
    if (page != kGameRecordPage || row < 0 || row >= int(m_records.size()))
        return {practice::DeleteTarget::GameRecord, 0};
    return {practice::DeleteTarget::GameRecord, m_records[size_t(row)].key};
}

} // namespace training
