/*
 * Lets the user set the duration and image frequency of a dynamic recording and works out the
 * image count from them. The constructor fills the controls from the shared settings; after that,
 * edits of the duration and frequency choices go through recount(), and okClicked() checks the
 * results before it accepts. The chosen frequency is written to the settings at once, the duration
 * only on OK. While m_settingUp is true, changes made to the controls by code are ignored. A timer
 * blinks the message label while the dialog is open.
 */
#include "TfmParamDyn.h"

#include "AcquisitionSettings.h"
#include "DialogSupport.h"
#include "MessageHelper.h"
#include "PlateInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// Image frequencies of a walkway whose firmware can record faster, in images per second.
constexpr std::array<uint8_t, 4> kFastWalkwayFrequencies{40, 50, 100, 200};
constexpr int kFastWalkwayFirmware = 200;

constexpr int kBlinkStartMs = 500;
constexpr int kBlinkShownMs = 800;
constexpr int kBlinkHiddenMs = 250;

// Frequencies are kept as bytes, so values outside 0..255 are clamped instead of wrapping: 300
// becomes 255, where a plain cast would give 44.
uint8_t asByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

TfmParamDyn::TfmParamDyn(AcquisitionSettings &settings, const PlateInfo &plate, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_settings(settings),
      m_plate(plate),
      m_labMsg(new QLabel(this)),
      m_labDuree(new QLabel(this)),
      m_editDuree(new QLineEdit(this)),
      m_labUnitDuree(new QLabel(this)),
      m_labFreq(new QLabel(this)),
      m_cbType(new QComboBox(this)),
      m_labNbImg(new QLabel(this)),
      m_editNbImg(new QLineEdit(this)),
      m_chkVideo(new QCheckBox(this)),
      m_btnOk(new QPushButton(this)),
      m_btnCancel(new QPushButton(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("fmParamDyn"));
    m_labMsg->setObjectName(QStringLiteral("labMsg"));
    m_labDuree->setObjectName(QStringLiteral("labDuree"));
    m_editDuree->setObjectName(QStringLiteral("EditDuree"));
    m_labUnitDuree->setObjectName(QStringLiteral("labUnitDuree"));
    m_labFreq->setObjectName(QStringLiteral("labFreq"));
    m_cbType->setObjectName(QStringLiteral("cbType"));
    m_labNbImg->setObjectName(QStringLiteral("labNBImg"));
    m_editNbImg->setObjectName(QStringLiteral("EditNbImg"));
    m_chkVideo->setObjectName(QStringLiteral("chkVideo"));
    m_btnOk->setObjectName(QStringLiteral("btnOK"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_timer->setObjectName(QStringLiteral("Timer"));

    QFont bold = m_labMsg->font();
    bold.setBold(true);
    m_labMsg->setFont(bold);
    m_labMsg->setAlignment(Qt::AlignCenter);
    m_editDuree->setMaxLength(3);
    m_editDuree->installEventFilter(new NumericKeyFilter(this));
    m_btnOk->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(m_labDuree, 0, 0);
    grid->addWidget(m_editDuree, 0, 1);
    grid->addWidget(m_labUnitDuree, 0, 2);
    grid->addWidget(m_labFreq, 1, 0);
    grid->addWidget(m_cbType, 1, 1, 1, 2);
    grid->addWidget(m_labNbImg, 2, 0);
    grid->addWidget(m_editNbImg, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_labMsg);
    layout->addLayout(grid);
    layout->addWidget(m_chkVideo);
    layout->addLayout(buttons);

    m_timer->setInterval(kBlinkStartMs);
    connect(m_timer, &QTimer::timeout, this, &TfmParamDyn::blink);
    connect(m_editDuree, &QLineEdit::textChanged, this, [this] {
        if (!m_settingUp)
            recount();
    });
    connect(m_cbType, &QComboBox::currentIndexChanged, this, &TfmParamDyn::frequencyChosen);
    connect(m_btnOk, &QPushButton::clicked, this, &TfmParamDyn::okClicked);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    retranslateUi();

    // The signals are already connected, so m_settingUp keeps setText() from calling recount()
    // while m_frequency is still 0. The image count stays 0 until execute() recounts or
    // setParameters() sets it.
    m_settingUp = true;
    refreshFrequencyList();
    // Rounded to whole seconds, halves away from zero: 12.5 is shown as 13.
    m_durationS = static_cast<int>(std::lround(m_settings.dynamicDurationS));
    m_editDuree->setText(QString::number(m_durationS));
    m_maxImages = m_settings.dynamicMaxImages;
    m_frequency = m_settings.dynamicFrequency;
    m_settingUp = false;
}

void TfmParamDyn::retranslateUi()
{
    setWindowTitle(tr("Paramètres d'acquisition"));
    m_labMsg->setText(tr("Faites descendre le patient de la plateforme"));
    m_labDuree->setText(tr("Durée"));
    m_labUnitDuree->setText(tr("s"));
    m_labFreq->setText(tr("Fréquence"));
    m_labNbImg->setText(tr("Nombre d'images"));
    m_chkVideo->setText(tr("Enregistrement vidéo"));
    m_btnOk->setText(tr("&Ok"));
    m_btnCancel->setText(tr("&Annuler"));
}

void TfmParamDyn::refreshFrequencyList()
{
    m_offered = {asByte(m_settings.offeredFrequencies[0]), asByte(m_settings.offeredFrequencies[1]),
                 asByte(m_settings.offeredFrequencies[2]), asByte(m_settings.offeredFrequencies[3])};
    if (m_plate.isWalkway()) {
        const auto firmware = m_plate.firmwareVersion();
        if (firmware && *firmware >= kFastWalkwayFirmware)
            m_offered = kFastWalkwayFrequencies;
    }
    // clear() and the first addItem() move the current index, which would reach frequencyChosen()
    // and overwrite the stored frequency with the first of the list. The old flag value is
    // restored rather than false, because the constructor calls this with its own guard still set.
    const bool wasSettingUp = m_settingUp;
    m_settingUp = true;
    m_cbType->clear();
    // With no match the list shows no selection and the stored frequency stays in force; when a
    // frequency is offered twice, the first one is selected.
    int selected = -1;
    for (size_t i = 0; i < m_offered.size(); ++i) {
        m_cbType->addItem(QString::number(m_offered[i]) + QLatin1Char(' ') + tr("img/s"));
        if (selected < 0 && m_offered[i] == m_settings.dynamicFrequency)
            selected = static_cast<int>(i);
    }
    m_cbType->setCurrentIndex(selected);
    m_settingUp = wasSettingUp;
}

// Touches neither the controls nor the settings. A later execute() recounts from the duration
// field: after setParameters(100, 5, 500), a field holding 10 gives 10 s and 1000 images, with the
// frequency still 100.
void TfmParamDyn::setParameters(int frequency, int durationS, int imageCount)
{
    m_frequency = frequency;
    m_durationS = durationS;
    m_imageCount = imageCount;
}

bool TfmParamDyn::videoRequested() const
{
    return m_chkVideo->isChecked();
}

int TfmParamDyn::execute()
{
    // isHidden() is asked instead of isVisible(), which is false for a child until the dialog
    // itself is on screen.
    if (!m_chkVideo->isHidden() && m_chkVideo->isEnabled())
        m_chkVideo->setChecked(m_settings.isVideoTicked(QStringLiteral("Dynamic")));
    else
        m_chkVideo->setChecked(false);
    // blink() changes the interval, so each run sets the first delay again.
    m_timer->start(kBlinkStartMs);
    recount();
    const int result = execDialog(*this);
    m_timer->stop();
    m_labMsg->setVisible(true);
    return result;
}

void TfmParamDyn::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The entries carry a translated unit, so the list has to be rebuilt as well.
        refreshFrequencyList();
    }
    QDialog::changeEvent(event);
}

void TfmParamDyn::recount()
{
    bool ok = false;
    const int duration = readWholeNumber(m_editDuree->text(), &ok);
    // A text that cannot be read leaves the last duration and count in place.
    if (!ok)
        return;
    m_durationS = duration;
    // Counted in 32 bits: a long duration at a high frequency must not wrap to a small
    // count that would pass the maximum check.
    m_imageCount = duration * m_frequency;
    m_editNbImg->setText(QString::number(m_imageCount));
}

void TfmParamDyn::frequencyChosen(int index)
{
    if (m_settingUp || index < 0 || index >= static_cast<int>(m_offered.size()))
        return;
    m_frequency = m_offered[static_cast<size_t>(index)];
    m_settings.dynamicFrequency = m_frequency;
    recount();
}

void TfmParamDyn::blink()
{
    m_labMsg->setVisible(m_labMsg->isHidden());
    // isHidden() now tells the new state: the label disappears after the first 500 ms, stays away
    // for 250 ms, then shows for 800 ms, and so on.
    m_timer->setInterval(m_labMsg->isHidden() ? kBlinkHiddenMs : kBlinkShownMs);
}

void TfmParamDyn::refuse(const QString &text)
{
    showMessage({MessageKind::Critical, tr("Erreur"), text, QMessageBox::Ok, QMessageBox::Ok});
}

void TfmParamDyn::okClicked()
{
    // The limit itself is allowed: with a maximum of 1000, 1000 images pass and 1001 are refused.
    // A refusal returns without accept(), so the dialog stays open for a correction.
    if (m_imageCount <= 0 || m_imageCount > m_maxImages) {
        refuse(tr("Le nombre d'images est limité à %1").arg(m_maxImages));
        return;
    }
    if (m_frequency == 0) {
        refuse(tr("La fréquence doit être supérieure à zéro !"));
        return;
    }
    if (m_durationS <= 0) {
        refuse(tr("La durée doit être supérieure à zéro !"));
        return;
    }
    m_settings.dynamicDurationS = m_durationS;
    accept();
}

} // namespace vt
