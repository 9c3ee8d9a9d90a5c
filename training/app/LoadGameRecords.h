// Ludora's part of the patient search dialog TfmLoad: the game records of the selected
// patient, of every game (the newest first), and the record page ("Date", "Heure" and
// "Type", the game's name). The patient chosen becomes current whatever the dialog's
// result.
#pragma once

#include "TfmLoad.h"

#include <QPointer>
#include <QString>

#include <vector>

class QLabel;
class QStandardItemModel;
class QTableView;

namespace practice {
class TF_Data;
}

namespace training {

// The record page, after the patient page.
inline constexpr int kGameRecordPage = 1;

class LoadGameRecords : public practice::LoadDetail
{
    Q_OBJECT

public:
    enum Column { ColumnDate, ColumnTime, ColumnGame, ColumnLevel, ColumnScore, kColumnCount };

    explicit LoadGameRecords(practice::TF_Data *dataModule, QObject *parent = nullptr);
    ~LoadGameRecords() override;

    QWidget *lists() override;
    QList<QWidget *> pages() override;
    void patientChanged(int patientKey) override;
    int patientResult() const override { return practice::kLoadOk; }
    std::optional<int> accept(int page) override;
    bool keepsPatientOnCancel() const override { return true; }
    practice::DeleteRequest deleteRequest(int page) const override;

    // The records listed (keys, in the list's order); a click on row.
    QList<int> listedKeys() const;
    QTableView *recordList() const { return m_list; }
    void recordClicked(int row);
    // The "Date" column title: the newest first; "Niveau": by level, then the newest first.
    void orderByLevel(bool byLevel);

private:
    struct Record
    {
        int key = 0;
        QString date, time, level, score;
        int type = 0;
    };
    void fill();
    void showRecord(int row);

    practice::TF_Data *m_data;
    int m_patient = 0;
    bool m_byLevel = false;
    std::vector<Record> m_records;
    QPointer<QWidget> m_lists;
    QStandardItemModel *m_model = nullptr;
    QTableView *m_list = nullptr;
    QPointer<QWidget> m_page;
    QLabel *m_date = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_game = nullptr;
};

} // namespace training
