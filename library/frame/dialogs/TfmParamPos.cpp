/*
 * Lets the user set up a positional recording and derives its image count and image rate. Changes
 * of the duration, scan or frequency field lead to recount(), which computes the count as duration
 * times frequency divided by scans per image; okClicked() then checks the limits and derives the
 * images per second. A walkway hides the scan field, fixes it at 1 and opens the frequency field
 * for typing; on other plates the frequency is read-only. recount() writes a readable frequency to
 * the shared settings as it is typed, so Cancel does not take it back.
 */
#include "TfmParamPos.h"

#include "AcquisitionSettings.h"
#include "DialogSupport.h"
#include "MessageHelper.h"
#include "PlateInfo.h"
#include "PlateModels.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace vt {

namespace {

// Scans averaged into one image: at most this many.
constexpr int kMaxScansPerImage = 100;

// Changes only the Base role in a copy of the edit's own palette, so its other colours stay.
void setBase(QLineEdit *edit, const QColor &colour)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour);
    edit->setPalette(p);
}

} // namespace

TfmParamPos::TfmParamPos(AcquisitionSettings &settings, const PlateInfo &plate, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_settings(settings),
      m_plate(plate),
      m_labDuree(new QLabel(this)),
      m_editDuree(new QLineEdit(this)),
      m_labUnitDuree(new QLabel(this)),
      m_labScan(new QLabel(this)),
      m_editScan(new QLineEdit(this)),
      m_labNbImg(new QLabel(this)),
      m_editNbImage(new QLineEdit(this)),
      m_labFreq(new QLabel(this)),
      m_editFreq(new QLineEdit(this)),
      m_labHz(new QLabel(this)),
      m_lMaxImg(new QLabel(this)),
      m_chkVideo(new QCheckBox(this)),
      m_btnOk(new QPushButton(this)),
      m_btnCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("fmParamPos"));
    m_labDuree->setObjectName(QStringLiteral("labDuree"));
    m_editDuree->setObjectName(QStringLiteral("EditDuree"));
    m_labUnitDuree->setObjectName(QStringLiteral("labUnitDuree"));
    m_labScan->setObjectName(QStringLiteral("labScan"));
    m_editScan->setObjectName(QStringLiteral("EditScan"));
    m_labNbImg->setObjectName(QStringLiteral("labNBImg"));
    m_editNbImage->setObjectName(QStringLiteral("EditNbImage"));
    m_labFreq->setObjectName(QStringLiteral("labFreq"));
    m_editFreq->setObjectName(QStringLiteral("EditFreq"));
    m_labHz->setObjectName(QStringLiteral("labHz"));
    m_lMaxImg->setObjectName(QStringLiteral("lMaxImg"));
    m_chkVideo->setObjectName(QStringLiteral("chkVideo"));
    m_btnOk->setObjectName(QStringLiteral("btnOK"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *keys = new NumericKeyFilter(this);
    for (QLineEdit *edit : {m_editDuree, m_editScan, m_editFreq}) {
        edit->setMaxLength(3);
        edit->installEventFilter(keys);
    }
    m_editNbImage->setReadOnly(true);
    m_editFreq->setReadOnly(true);
    m_btnOk->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(m_labDuree, 0, 0);
    grid->addWidget(m_editDuree, 0, 1);
    grid->addWidget(m_labUnitDuree, 0, 2);
    grid->addWidget(m_labScan, 1, 0);
    grid->addWidget(m_editScan, 1, 1);
    grid->addWidget(m_labNbImg, 2, 0);
    grid->addWidget(m_editNbImage, 2, 1);
    grid->addWidget(m_labFreq, 3, 0);
    grid->addWidget(m_editFreq, 3, 1);
    grid->addWidget(m_labHz, 3, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_lMaxImg);
    layout->addWidget(m_chkVideo);
    layout->addLayout(buttons);

    for (QLineEdit *edit : {m_editDuree, m_editScan, m_editFreq}) {
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!m_settingUp)
                recount();
        });
    }
    connect(m_btnOk, &QPushButton::clicked, this, &TfmParamPos::okClicked);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The text signals are already connected; the guard holds recount() back until all fields are
    // filled, and the single call at the end computes the first count.
    m_settingUp = true;
    m_chkVideo->setChecked(m_chkVideo->isEnabled()
                           && m_settings.isVideoTicked(QStringLiteral("Posturo")));
    m_durationS = static_cast<int>(std::lround(m_settings.positionalDurationS));
    m_editDuree->setText(QString::number(m_durationS));
    m_maxImages = m_settings.positionalMaxImages;
    m_editFreq->setText(QString::number(m_settings.positionalFrequency));
    m_editScan->setText(QString::number(m_settings.scanFactor));
    if (m_plate.isWalkway()) {
        // Every scan of the walkway is an image; its frequency is typed instead.
        m_editScan->setText(QStringLiteral("1"));
        m_editScan->hide();
        m_labScan->hide();
        m_editFreq->setReadOnly(false);
        setBase(m_editFreq, Qt::white);
        // The walkway's limit comes from its memory size and replaces the one from the settings.
        const PlateModel &walkway = *plateModel(kPlateWalkway);
        m_maxImages = m_plate.hasLargeMemory() ? walkway.memoryImagesLarge
                                               : walkway.memoryImagesSmall;
        m_lMaxImg->show();
    } else {
        m_lMaxImg->hide();
    }
    m_settingUp = false;
    // Has to follow the walkway branch, because the text of m_lMaxImg includes m_maxImages.
    retranslateUi();
    recount();
}

void TfmParamPos::retranslateUi()
{
    setWindowTitle(tr("Paramètres d'acquisition"));
    m_labDuree->setText(tr("Durée"));
    m_labUnitDuree->setText(tr("s"));
    m_labScan->setText(tr("Facteur de moyennage"));
    m_labNbImg->setText(tr("Nombre d'images"));
    m_labFreq->setText(tr("Fréquence"));
    m_labHz->setText(tr("Hz"));
    if (m_plate.isWalkway())
        m_lMaxImg->setText(tr("Nb max Images :") + QString::number(m_maxImages));
    else
        m_lMaxImg->setText(tr("Nb max images :"));
    m_chkVideo->setText(tr("Enregistrement vidéo"));
    m_btnOk->setText(tr("&Ok"));
    m_btnCancel->setText(tr("&Annuler"));
}

void TfmParamPos::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

bool TfmParamPos::videoRequested() const
{
    return m_chkVideo->isChecked();
}

// The frequency field is left out: on a walkway it keeps the white set by the constructor.
void TfmParamPos::setEditColor(const QColor &colour)
{
    setBase(m_editDuree, colour);
    setBase(m_editScan, colour);
}

// Nothing is reloaded from the settings here, so a dialog shown again starts with the fields as
// they were last left.
int TfmParamPos::execute()
{
    return execDialog(*this);
}

void TfmParamPos::recount()
{
    bool frequencyRead = false;
    const int frequency = readInteger(m_editFreq->text(), m_settings.positionalFrequency,
                                      &frequencyRead);
    bool durationRead = false;
    const int duration = readWholeNumber(m_editDuree->text(), &durationRead);
    // An unreadable duration counts as 0, which makes the image count 0, and okClicked() refuses
    // that.
    m_durationS = durationRead ? duration : 0;
    bool scansRead = false;
    m_scansPerImage = readInteger(m_editScan->text(), m_settings.scanFactor, &scansRead);
    // Guards the division below; with 0 scans the count is 0 and okClicked() refuses the scan
    // number first.
    if (m_scansPerImage != 0) {
        // The settings keep the last frequency that was read, and the count uses that one: while
        // the field is unreadable, the earlier value still applies. Typing 150 into an empty field
        // stores 1, 15 and 150 in turn.
        if (frequencyRead && scansRead)
            m_settings.positionalFrequency = frequency;
        // Rounded to the nearest image: 5 s at 50 Hz with 4 scans per image is 62.5, so 63 images.
        m_imageCount = static_cast<int>(std::lround(
            static_cast<double>(m_durationS) * m_settings.positionalFrequency / m_scansPerImage));
    } else {
        m_imageCount = 0;
    }
    m_editNbImage->setText(QString::number(m_imageCount));
}

void TfmParamPos::refuse(const QString &text)
{
    showMessage({MessageKind::Critical, tr("Erreur"), text, QMessageBox::Ok, QMessageBox::Ok});
}

void TfmParamPos::okClicked()
{
    // Comes first, since the division further down relies on a scan number from 1 to 100.
    if (m_scansPerImage <= 0 || m_scansPerImage > kMaxScansPerImage) {
        refuse(tr("Paramètre hors limite"));
        return;
    }
    if (m_imageCount <= 0 || m_imageCount > m_maxImages) {
        refuse(tr("Le nombre d'images est limité à %1").arg(m_maxImages));
        return;
    }
    // The minimum is checked only on OK: while typing, recount() takes lower frequencies too, as
    // the first digits of 100 would be.
    if (m_plate.isWalkway()) {
        bool read = false;
        const int typed = readInteger(m_editFreq->text(), m_settings.positionalFrequency, &read);
        if (typed < m_settings.minimumFrequency) {
            refuse(tr("La fréquence minimale est limitée à ")
                   + QString::number(m_settings.minimumFrequency) + QStringLiteral(" !"));
            return;
        }
    }
    // Becomes 0 when the scans exceed twice the frequency: 40 Hz with 100 scans is 0.4 and is
    // refused, while 50 Hz with 100 scans is 0.5 and rounds to 1. The value is set only here, so
    // it is meaningful after an accepted dialog.
    m_imagesPerSecond = static_cast<int>(
        std::lround(static_cast<double>(m_settings.positionalFrequency) / m_scansPerImage));
    if (m_imagesPerSecond == 0) {
        refuse(tr("La fréquence doit être supérieure à zéro !"));
        return;
    }
    if (m_durationS <= 0) {
        refuse(tr("La durée doit être supérieure à zéro !"));
        return;
    }
    accept();
}

} // namespace vt
