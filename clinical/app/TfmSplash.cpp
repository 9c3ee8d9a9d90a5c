/*
 * Builds one dialog that serves both as the loading splash and as the about box. setLoading()
 * switches between the two by showing either the bar and its label or the OK button, and the
 * constructor leaves the about box showing. A loader calls setLoading(true) first, which also sets
 * the bar back to 0, then advance() after each step of its work; the bar's own value is the only
 * record of progress.
 */
#include "TfmSplash.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace clinical {

namespace {

constexpr int kPictureSizePx = 96;
constexpr int kProgressMax = 100;

} // namespace

QPixmap equoraPicture(int size)
{
    return QIcon(QStringLiteral(":/equora/equora.svg")).pixmap(size, size);
}

TfmSplash::TfmSplash(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmAPropos"));
    setWindowTitle(tr("A propos"));
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imLogo"));
    picture->setPixmap(equoraPicture(kPictureSizePx));
    head->addWidget(picture);
    auto *texts = new QVBoxLayout;
    auto *name = new QLabel(QStringLiteral("Equora"), this);
    name->setObjectName(QStringLiteral("lbProgramme"));
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    texts->addWidget(name);
    auto *what = new QLabel(tr("Posturologie clinique"), this);
    what->setObjectName(QStringLiteral("lbDescription"));
    texts->addWidget(what);
    auto *version = new QLabel(tr("Version %1").arg(QStringLiteral(EQUORA_VERSION)), this);
    version->setObjectName(QStringLiteral("lbVersion"));
    texts->addWidget(version);
    texts->addStretch();
    head->addLayout(texts, 1);
    layout->addLayout(head);

    m_loadingLabel = new QLabel(tr("Chargement en cours ... Patientez S.V.P."), this);
    m_loadingLabel->setObjectName(QStringLiteral("lbChargement"));
    layout->addWidget(m_loadingLabel);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pbChargement"));
    m_bar->setRange(0, kProgressMax);
    m_bar->setValue(0);
    layout->addWidget(m_bar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("btOk"));
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    setLoading(false);
}

void TfmSplash::setLoading(bool loading)
{
    m_loadingLabel->setVisible(loading);
    m_bar->setVisible(loading);
    m_ok->setVisible(!loading);
    if (loading)
        m_bar->setValue(0);
}

bool TfmSplash::loading() const
{
    // isVisibleTo() reads the bar's own hidden state, so the answer is right even before the
    // dialog is shown, when isVisible() would be false.
    return m_bar->isVisibleTo(this);
}

void TfmSplash::advance(int percent)
{
    // percent is a step, not a position: at 95, advance(10) gives 105, held at 100.
    m_bar->setValue(qMin(kProgressMax, m_bar->value() + percent));
    // Lets the bar repaint while the caller is still busy; user input stays queued, so no click is
    // handled in the middle of loading.
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int TfmSplash::progress() const
{
    return m_bar->value();
}

} // namespace clinical
