// The reference change assistant TfmChangeRef: before a pathology, prescriber, profession or
// norm that rows still use is deleted, those rows are moved to another reference (or left
// without one), then the old reference row is deleted, all in one transaction.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace practice {

class TF_Data;

// The kinds of reference; the values are those the callers pass.
enum class RefKind { Pathology = 0, Prescriber = 1, Profession = 2, Norm = 3 };

class TfmChangeRef : public QDialog
{
    Q_OBJECT

public:
    enum Page { PageReference = 0, PageOptions = 1, PageChoice = 2, PageLast = 3 };

    TfmChangeRef(TF_Data *dataModule, RefKind kind, int oldKey, const QString &oldName,
                 QWidget *parent = nullptr);

    int currentPage() const;
    bool deleteChosen() const { return m_delete; }
    int newKey() const { return m_newKey; }
    // The key of the candidate reference selected in the list (0 when none).
    int selectedCandidate() const;

    // The navigation buttons, callable from the program and tests.
    void nextClick();
    void previousClick();
    void finishClick();
    void cancelClick();
    // Choice page: positions the list on the nearest name.
    void searchCandidate(const QString &text);

Q_SIGNALS:
    // The change was made: the caller refreshes its list and the table of the moved rows.
    void changed(RefKind kind);

private:
    void buildUses();
    void buildCandidates();
    bool acceptChoice();
    void showLastPage();
    void goTo(int page);

    TF_Data *m_data;
    RefKind m_kind;
    int m_oldKey;
    QString m_oldName;
    bool m_delete = false;
    int m_newKey = 0;
    QString m_newName;
    int m_oldRow = -1;
    QList<int> m_history;

    QStackedWidget *m_pages;
    QTableWidget *m_uses;
    QRadioButton *m_associate;
    QRadioButton *m_deleteOption;
    QLineEdit *m_search;
    QListWidget *m_candidates;
    QLabel *m_lastLine1;
    QLabel *m_lastLine2;
    QLabel *m_lastLine3;
    QPushButton *m_next;
    QPushButton *m_previous;
    QPushButton *m_finish;
    QPushButton *m_close;
    QPushButton *m_cancel;
};

} // namespace practice
