// Parameters dialog of a dynamic recording: duration, image frequency, resulting image
// count, video recording.
//
// The library's dialogs live in library/frame/dialogs/, beside the lifecycle that creates
// and releases them. Controls carry their documented names as object names.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vt {

struct AcquisitionSettings;
class PlateInfo;

class TfmParamDyn : public QDialog
{
    Q_OBJECT

public:
    // settings and plate must outlive the dialog.
    TfmParamDyn(AcquisitionSettings &settings, const PlateInfo &plate, QWidget *parent = nullptr);

    // Shows the dialog modally; QDialog::Accepted or QDialog::Rejected.
    int execute();

    // Rebuilds the frequency list (at creation, on a language change, when the host
    // selects a language slot directly).
    void refreshFrequencyList();

    // Sets the parameters without showing the dialog (frequency in images per second,
    // duration in seconds, image count).
    void setParameters(int frequency, int durationS, int imageCount);

    int frequency() const { return m_frequency; }
    int durationS() const { return m_durationS; }
    int imageCount() const { return m_imageCount; }
    int maxImages() const { return m_maxImages; }
    bool videoRequested() const;
    std::array<uint8_t, 4> offeredFrequencies() const { return m_offered; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void recount();
    void frequencyChosen(int index);
    void blink();
    void okClicked();
    void refuse(const QString &text);

    AcquisitionSettings &m_settings;
    const PlateInfo &m_plate;

    QLabel *m_labMsg;
    QLabel *m_labDuree;
    QLineEdit *m_editDuree;
    QLabel *m_labUnitDuree;
    QLabel *m_labFreq;
    QComboBox *m_cbType;
    QLabel *m_labNbImg;
    QLineEdit *m_editNbImg;
    QCheckBox *m_chkVideo;
    QPushButton *m_btnOk;
    QPushButton *m_btnCancel;
    QTimer *m_timer;

    std::array<uint8_t, 4> m_offered{};
    int m_imageCount = 0;  // images
    int m_maxImages = 0;   // images
    int m_frequency = 0;   // images per second
    int m_durationS = 0;   // seconds
    bool m_settingUp = false;
};

} // namespace vt
