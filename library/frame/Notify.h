// Notification events posted to the host window.
#pragma once

#include <QEvent>
#include <cstdint>

class QObject;

namespace vt {

class NotifyEvent : public QEvent
{
public:
    NotifyEvent(int32_t message, intptr_t wParam, intptr_t lParam);

    static QEvent::Type eventType();

    int32_t message() const { return m_message; }
    intptr_t wParam() const { return m_wParam; }
    intptr_t lParam() const { return m_lParam; }

private:
    int32_t m_message;
    intptr_t m_wParam;
    intptr_t m_lParam;
};

// Posts (never sends) a notification to the host window given at VTInit; does nothing
// when there is none or it was destroyed.
void postNotification(int32_t message, intptr_t wParam, intptr_t lParam);

} // namespace vt
