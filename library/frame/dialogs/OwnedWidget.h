// Ownership of a library window created by VTInit and released by VTExit.
//
// A widget can only be deleted while the Qt application object exists; a host that never
// calls VTExit may have destroyed it before the library unloads, and the window is then
// left to the end of the process. A window already deleted by someone else is not
// deleted twice.
#pragma once

#include <QCoreApplication>
#include <QPointer>

namespace vt {

template <typename T>
class OwnedWidget
{
public:
    OwnedWidget() = default;
    ~OwnedWidget() { reset(); }
    OwnedWidget(const OwnedWidget &) = delete;
    OwnedWidget &operator=(const OwnedWidget &) = delete;

    // Takes widget (may be null), deleting the previous one.
    void reset(T *widget = nullptr)
    {
        T *previous = m_widget.data();
        m_widget = widget;
        if (previous != nullptr && previous != widget && QCoreApplication::instance() != nullptr)
            delete previous;
    }
    T *get() const { return m_widget.data(); }
    T *operator->() const { return m_widget.data(); }
    explicit operator bool() const { return !m_widget.isNull(); }

private:
    QPointer<T> m_widget;
};

} // namespace vt
