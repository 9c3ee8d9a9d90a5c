// The live centre-of-pressure window: it traces the centre of pressure of a patient
// standing on the pressure plate, one point per freshly read static image, lets the
// practitioner draw a rectangle of allowed positions with the mouse, and warns (a picture
// and, on request, a sound) when the centre leaves it.
//
// Created and run modally by VTLive (LiveExports.cpp) over the host window; the sampling
// loop runs inside "&Commencer" on the caller's thread and keeps the events running. The
// loop ends on the library's stop flag (the acquisition-idle flag: "&Quitter", VTCancel,
// closing the window, VTExit). Every way of closing the window posts VT_MSG_WINDOW_CLOSED
// to the host once. The trace is kept in a backing image of the paint area, so a repaint
// shows all of it.
//
// Pixels are those of the paint area `panTrace`: x to the right, y downwards.
#pragma once

#include "LiveSounds.h"
#include "LiveTrace.h"
#include "TAcqui.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vt::podo {

struct TResults;
class LiveTraceArea;

class TfmLive : public QDialog
{
    Q_OBJECT

public:
    // The modal results: closed with "&Quitter", or in any other way.
    static constexpr int kQuit = QDialog::Accepted;
    static constexpr int kClosed = QDialog::Rejected;

    explicit TfmLive(QWidget *parent = nullptr);
    ~TfmLive() override;

    // The trace as drawn (the paint area's backing image).
    const QImage &traceImage() const;
    // The rectangle of allowed positions, once drawn.
    const std::optional<LiveLimits> &limits() const { return m_limits; }
    // The sampling loop is running.
    bool running() const { return m_running; }

    // Stops the sampling loop and closes the window (VTExit: the library is closing).
    void closeFromLibrary();

    // Any close stops the sampling loop and tells the host once.
    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class LiveTraceArea;

    void retranslateUi();
    void btStartClick();
    void btRAZClick();
    void Button3Click();
    void btRazLimitsClick();
    void btCloseClick();

    // Reads and draws points until the stop flag is set.
    void run();
    void stopMeasuring();
    // One point from the results of one image.
    void drawPoint(const TResults &results);
    void clearTrace();
    void drawLimits();
    void showWarning(LiveWarning warning);
    void playAlarm(LiveAlarm alarm);

    // Mouse on the paint area: the rectangle of allowed positions.
    void limitsPressed(QPoint at);
    void limitsMoved(QPoint at);
    void limitsReleased(QPoint at);

    LiveTraceArea *m_panTrace;
    QPushButton *m_btStart;
    QPushButton *m_btRAZ;
    QPushButton *m_button3;
    QPushButton *m_btRazLimits;
    QPushButton *m_btClose;
    QCheckBox *m_cbSound;
    QCheckBox *m_cbLR;
    QCheckBox *m_cbLine;
    // Left, right, above, below.
    std::array<QLabel *, 4> m_warnings{};
    std::unique_ptr<AlarmPlayer> m_alarmAnt;
    std::unique_ptr<AlarmPlayer> m_alarmLat;

    TAcqui m_image; // the last image read (the host's current acquisition stays as it is)
    LivePen m_pen;
    std::optional<LiveLimits> m_limits;
    bool m_drawingLimits = false;
    QPoint m_limitsStart;
    bool m_pausedBeforeLimits = false;
    bool m_running = false;
    bool m_measuring = false; // this window started the plate's continuous measuring
    bool m_closed = false;    // the host was told
};

} // namespace vt::podo
