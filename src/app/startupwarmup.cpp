#include "startupwarmup.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <clocale>
#include <system_error>

#include <fontconfig/fontconfig.h>
#if VANTELLE_XLIB_LOCALE
#include <X11/Xlib.h>
#endif

namespace vantelle::app {

namespace {

// The plug-ins whose accessibility bridge connects to the session bus.
bool bridgeUsesSessionBus()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace

StartupWarmUp::StartupWarmUp()
    : m_fonts(m_fontsPromise.get_future())
{
#if VANTELLE_XLIB_LOCALE
    // Before any other thread exists: the locale the application sets from the
    // environment (it sets the same again), and Xlib's locks, which the X11 plug-in
    // would turn on later (once on, further calls change nothing).
    std::setlocale(LC_ALL, "");
    XInitThreads();
#endif
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // No thread to be had: each part is done where it is first needed.
        m_fontsPromise.set_value();
    }
}

StartupWarmUp::~StartupWarmUp()
{
    finish();
}

void StartupWarmUp::run()
{
#if VANTELLE_XLIB_LOCALE
    // Xlib reads its locale tables the first time it converts a text, which the X11
    // plug-in does while it connects (the caption of its selection window); read here,
    // the main thread finds them ready, for as long as the locale stays the same.
    XSupportsLocale();
#endif
    FcInit();
    m_fontsPromise.set_value();
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_applicationBuilt || m_finishing; });
        if (m_finishing)
            return;
    }
    if (bridgeUsesSessionBus())
        QDBusConnection::sessionBus();
}

void StartupWarmUp::waitForFonts()
{
    m_fonts.wait();
}

void StartupWarmUp::applicationBuilt()
{
    {
        const std::lock_guard lock(m_mutex);
        m_applicationBuilt = true;
    }
    m_changed.notify_one();
}

void StartupWarmUp::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_changed.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace vantelle::app
