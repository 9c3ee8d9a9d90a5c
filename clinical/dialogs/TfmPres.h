// The correspondent list "Correspondants" and the pathology list "Pathologies": the
// practice module's list frame (search box, "Nouveau", "Modifier", "Supprimer", F2 to F6)
// over "Pres" and "Path". A reference that examinations still use is not deleted: the
// reference change assistant moves those examinations first.
#pragma once

#include "ListDialog.h"

class QPushButton;

namespace clinical {

class TfmPres : public practice::ListDialog
{
    Q_OBJECT

public:
    explicit TfmPres(practice::TF_Data *dataModule, QWidget *parent = nullptr);

    // True while a typed change of the grid is not posted yet.
    bool editing() const;

    void newClick() override;
    void modifyClick() override;
    void deleteClick() override;
    // "Valider": posts the pending change and closes with OK; false when the post failed.
    bool validateClick();
    // "Annuler": drops the pending change and closes.
    void cancelClick();

    void done(int result) override;

Q_SIGNALS:
    // The list closed; the examination form refills its correspondent box.
    void correspondentsChanged();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void functionKeyF5() override { close(); }

private:
    void retranslateUi();
    // The key of the correspondent (name, first name); 0 when none.
    int keyOfPair(const QString &name, const QString &firstName) const;

    QPushButton *m_validate;
    QPushButton *m_cancel;
};

class TfmPath : public practice::ListDialog
{
    Q_OBJECT

public:
    explicit TfmPath(practice::TF_Data *dataModule, QWidget *parent = nullptr);

    void newClick() override;
    void modifyClick() override;
    void deleteClick() override;

    void done(int result) override;

Q_SIGNALS:
    // The list closed; the examination form refills its pathology box.
    void pathologiesChanged();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void functionKeyF5() override { close(); }

private:
    void retranslateUi();
    int keyOfName(const QString &name) const;
};

} // namespace clinical
