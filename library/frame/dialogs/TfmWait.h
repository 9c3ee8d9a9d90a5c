// Wait window: a small borderless black window with an animation, shown around a wait
// that the host cannot see (the walkway positional reading). Created and freed around
// each use.
#pragma once

#include <QWidget>

class QLabel;
class QMovie;

namespace vt {

class TfmWait : public QWidget
{
    Q_OBJECT

public:
    explicit TfmWait(QWidget *parent = nullptr);

    // Loads "anim1.gif" from the application folder into the picture. False (and the
    // window stays hidden) when the file is missing or is no readable animation.
    bool loadAnimation();

    // Shows the window centred on the screen and runs the animation, when one was loaded.
    void showAnimation();

    QMovie *movie() const { return m_movie; }

private:
    QLabel *m_picture;
    QMovie *m_movie = nullptr;
};

} // namespace vt
