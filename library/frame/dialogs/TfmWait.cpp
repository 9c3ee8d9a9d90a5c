/*
 * Shows a small black window that plays a GIF during a wait. loadAnimation must succeed before
 * showAnimation, which otherwise returns without showing anything.
 */
#include "TfmWait.h"

#include "LibraryState.h"

#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QScreen>

namespace vt {

namespace {
constexpr int kWidth = 115;  // pixels
constexpr int kHeight = 83;  // pixels
constexpr int kPicture = 64; // pixels, square
} // namespace

TfmWait::TfmWait(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_picture(new QLabel(this))
{
    setObjectName(QStringLiteral("fmWait"));
    m_picture->setObjectName(QStringLiteral("Image1"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    m_picture->setAttribute(Qt::WA_TranslucentBackground);
    // Integer division places the picture at x = (115 - 64) / 2 = 25 and y = (83 - 64) / 2 = 9.
    m_picture->setGeometry((kWidth - kPicture) / 2, (kHeight - kPicture) / 2, kPicture, kPicture);
}

bool TfmWait::loadAnimation()
{
    const QString file = state().appFile(QStringLiteral("anim1.gif"));
    if (!QFileInfo(file).isFile())
        return false;
    auto *movie = new QMovie(file, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    // The old movie is freed only once the new one has proved valid, so a failed reload keeps the
    // previous animation. QLabel does not take ownership of its movie.
    delete m_movie;
    m_movie = movie;
    m_picture->setMovie(m_movie);
    return true;
}

void TfmWait::showAnimation()
{
    if (m_movie == nullptr)
        return;
    if (QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
    show();
    m_movie->start();
}

} // namespace vt
