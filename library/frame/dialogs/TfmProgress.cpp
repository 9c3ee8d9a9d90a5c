/*
 * Shows the state of a running acquisition in a fixed-size window and lets the user end it.
 * showProgress() writes the image count and the bar in percent; showNotice() uses the same bar and
 * the state label for a text with a count of seconds. The buttons do not close the window
 * themselves: both set the shared acquisitionIdle flag, and m_cancelled records which way the
 * recording was ended.
 */
#include "TfmProgress.h"

#include "LibraryState.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <algorithm>

namespace vt {

namespace {
// Fixed layout, in pixels.
constexpr int kFormWidth = 320;
constexpr int kFormHeight = 120;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;
constexpr int kButtonTop = 82;
// The state label beside the count, and the notice over the two lines above the bar.
const QRect kStateLabelRect(10, 10, 150, 20);
// Reaches down to 42, just above the bar at 45, and covers the place of the image count.
const QRect kNoticeRect(10, 4, kFormWidth - 20, 38);
} // namespace

TfmProgress::TfmProgress(bool posturographyMode, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_labNbImg(new QLabel(this)),
      m_nbImg(new QLabel(this)),
      m_progress(new QProgressBar(this)),
      m_btnStop(new QPushButton(this)),
      m_btnCancel(new QPushButton(this)),
      m_timerCouplag(new QTimer(this))
{
    setObjectName(QStringLiteral("fmProgress"));
    m_labNbImg->setObjectName(QStringLiteral("labNbImg"));
    m_nbImg->setObjectName(QStringLiteral("NbImg"));
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_btnStop->setObjectName(QStringLiteral("btnStop"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_timerCouplag->setObjectName(QStringLiteral("TimerCouplag"));

    setFixedSize(kFormWidth, kFormHeight);
    setCursor(Qt::WaitCursor);
    m_labNbImg->setGeometry(kStateLabelRect);
    m_labNbImg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nbImg->setGeometry(170, 10, 140, 20);
    QFont bold = m_nbImg->font();
    bold.setBold(true);
    m_nbImg->setFont(bold);
    m_progress->setGeometry(10, 45, kFormWidth - 20, 20);
    m_progress->setRange(0, 100);
    m_btnStop->setGeometry(kFormWidth / 2 - kButtonWidth - 10, kButtonTop, kButtonWidth,
                           kButtonHeight);
    m_btnStop->setDefault(true);
    m_btnCancel->setGeometry(kFormWidth / 2 + 10, kButtonTop, kButtonWidth, kButtonHeight);

    if (posturographyMode) {
        m_btnStop->show();
    } else {
        m_btnStop->hide();
        // Alone, the button is centred: (320 - 90) / 2 = 115. width() is already the final one,
        // since setFixedSize() ran first.
        m_btnCancel->move((width() - m_btnCancel->width()) / 2, kButtonTop);
    }

    connect(m_btnStop, &QPushButton::clicked, this, &TfmProgress::stopClicked);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfmProgress::cancelClicked);
    retranslateUi();
}

void TfmProgress::retranslateUi()
{
    setWindowTitle(tr("Progression"));
    m_labNbImg->setText(tr("Numéro d'image :"));
    m_btnStop->setText(tr("&Terminer"));
    m_btnCancel->setText(tr("&Annuler"));
}

void TfmProgress::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TfmProgress::showNotice(const QString &text, int elapsedS, int periodS)
{
    const bool notice = !text.isEmpty();
    m_labNbImg->setText(text);
    m_labNbImg->setWordWrap(notice);
    m_labNbImg->setGeometry(notice ? kNoticeRect : kStateLabelRect);
    m_labNbImg->setAlignment(notice ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter);
    // The notice lies over the count, so the two are not shown together.
    m_nbImg->setVisible(!notice);
    if (notice) {
        // At least 1, because a range of 0 to 0 turns QProgressBar into a busy indicator. The
        // elapsed time is held within the range: 12 s of a 10 s period shows as 10 / 10 s.
        m_progress->setRange(0, std::max(periodS, 1));
        m_progress->setValue(std::clamp(elapsedS, 0, std::max(periodS, 1)));
        m_progress->setFormat(QStringLiteral("%v / %m s"));
    } else {
        m_progress->setFormat(QStringLiteral("%p%"));
    }
}

void TfmProgress::showProgress(int position, int total)
{
    m_nbImg->setText(QString::number(position) + QStringLiteral(" / ") + QString::number(total));
    // In 64 bits, because position * 100 overflows 32 bits from 21474837 on. The division drops
    // the fraction, so 37 of 150 gives 24; a total of 0 gives 0 instead of a division by zero.
    const qint64 percent = total > 0 ? qint64{position} * 100 / total : 0;
    // Only the bar is limited; the text above shows the position as given, even past the total.
    m_progress->setValue(static_cast<int>(std::clamp<qint64>(percent, 0, 100)));
}

void TfmProgress::stopClicked()
{
    // The recording ends normally and keeps what it recorded.
    state().acquisitionIdle = true;
    m_cancelled = false;
}

void TfmProgress::cancelClicked()
{
    state().acquisitionIdle = true;
    m_cancelled = true;
}

} // namespace vt
