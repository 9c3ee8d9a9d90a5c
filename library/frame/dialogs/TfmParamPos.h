// Parameters dialog of a positional recording (a sequence of averaged images on the
// pressure plate): duration, scans averaged per image, resulting image count and
// frequency, video recording. With the walkway the scan frequency is typed instead and
// every scan is an image.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vt {

struct AcquisitionSettings;
class PlateInfo;

class TfmParamPos : public QDialog
{
    Q_OBJECT

public:
    // settings and plate must outlive the dialog.
    TfmParamPos(AcquisitionSettings &settings, const PlateInfo &plate, QWidget *parent = nullptr);

    // Shows the dialog modally; QDialog::Accepted or QDialog::Rejected.
    int execute();

    int imageCount() const { return m_imageCount; }
    int maxImages() const { return m_maxImages; }
    int scansPerImage() const { return m_scansPerImage; }
    int durationS() const { return m_durationS; }
    int imagesPerSecond() const { return m_imagesPerSecond; }
    bool videoRequested() const;

    // Background colour of the duration and scan edits (palette entry 35).
    void setEditColor(const QColor &colour);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void recount();
    void okClicked();
    void refuse(const QString &text);

    AcquisitionSettings &m_settings;
    const PlateInfo &m_plate;

    QLabel *m_labDuree;
    QLineEdit *m_editDuree;
    QLabel *m_labUnitDuree;
    QLabel *m_labScan;
    QLineEdit *m_editScan;
    QLabel *m_labNbImg;
    QLineEdit *m_editNbImage;
    QLabel *m_labFreq;
    QLineEdit *m_editFreq;
    QLabel *m_labHz;
    QLabel *m_lMaxImg;
    QCheckBox *m_chkVideo;
    QPushButton *m_btnOk;
    QPushButton *m_btnCancel;

    int m_scansPerImage = 0;   // scans averaged into one image
    int m_imageCount = 0;      // images
    int m_maxImages = 0;       // images
    int m_imagesPerSecond = 0; // images per second
    int m_durationS = 0;       // seconds
    bool m_settingUp = false;
};

} // namespace vt
