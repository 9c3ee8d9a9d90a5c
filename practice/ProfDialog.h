// The profession list TfmProf ("Professions"). Deleting a profession that patients use
// goes through the reference change assistant (kind 2).
#pragma once

#include "ListDialog.h"

namespace practice {

class TfmProf : public ListDialog
{
    Q_OBJECT

public:
    explicit TfmProf(TF_Data *dataModule, QWidget *parent = nullptr);

    void newClick() override;
    void modifyClick() override;
    void deleteClick() override;
    void done(int result) override;

Q_SIGNALS:
    // The list was closed: the patient page refills its profession list.
    void professionsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int keyOfName(const QString &name) const;
};

} // namespace practice
