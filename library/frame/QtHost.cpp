#include "QtHost.h"

#include <QApplication>
#include <QGuiApplication>

namespace vt {

namespace {
int g_argc = 1;
char g_arg0[] = "veltra";
char *g_argv[] = {g_arg0, nullptr};
} // namespace

bool ensureGuiApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Kept until the process ends: destroying it while the host may still hold Qt objects
    // created through the library would be unsafe.
    new QApplication(g_argc, g_argv);
    return true;
}

bool hasInteractiveDisplay()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void processEvents()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace vt
