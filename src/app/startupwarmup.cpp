#include "startupwarmup.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <system_error>

#include <fontconfig/fontconfig.h>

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
