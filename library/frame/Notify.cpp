/*
 * Carries library notifications to the host window as a custom Qt event and lets the host unpack
 * them through the C interface. postNotification() queues the event; the host compares its type
 * with VTNotificationEventType() and passes it to VTNotificationRead(), which copies out the
 * fields it was given pointers for.
 */
#include "Notify.h"

#include "Guard.h"
#include "LibraryState.h"
#include "veltra.h"

#include <QCoreApplication>

namespace vt {

NotifyEvent::NotifyEvent(int32_t message, intptr_t wParam, intptr_t lParam)
    : QEvent(eventType())
    , m_message(message)
    , m_wParam(wParam)
    , m_lParam(lParam)
{
}

QEvent::Type NotifyEvent::eventType()
{
    // Registered once, on the first call; a fresh number per call would leave posted events
    // unrecognisable.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void postNotification(int32_t message, intptr_t wParam, intptr_t lParam)
{
    QWidget *host = state().hostWindow.data();
    if (host == nullptr || QCoreApplication::instance() == nullptr)
        return;
    // Qt owns the event once posted and deletes it after delivery, hence the plain new.
    QCoreApplication::postEvent(host, new NotifyEvent(message, wParam, lParam));
}

} // namespace vt

VT_API int32_t VTNotificationEventType(void)
{
    return vt::guarded("VTNotificationEventType", VT_ERR_INTERNAL,
                       [] { return static_cast<int32_t>(vt::NotifyEvent::eventType()); });
}

VT_API int32_t VTNotificationRead(const void *event, int32_t *message, intptr_t *wParam,
                                  intptr_t *lParam)
{
    return vt::guarded("VTNotificationRead", VT_ERR_BAD_ARGUMENT, [&]() -> int32_t {
        if (event == nullptr)
            return VT_ERR_BAD_ARGUMENT;
        const auto *e = static_cast<const QEvent *>(event);
        // This test must precede the downcast below, which checks nothing itself.
        if (e->type() != vt::NotifyEvent::eventType())
            return VT_NOT_NOTIFICATION;
        const auto *n = static_cast<const vt::NotifyEvent *>(e);
        if (message)
            *message = n->message();
        if (wParam)
            *wParam = n->wParam();
        if (lParam)
            *lParam = n->lParam();
        return VT_OK;
    });
}
