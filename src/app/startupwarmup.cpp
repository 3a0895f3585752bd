#include "startupwarmup.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

namespace vantelle::app {

namespace {

// The plug-ins whose accessibility bridge connects to the session bus.
bool bridgeUsesSessionBus()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

constexpr char BusAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

// Whether libdbus could reach a session bus only by starting one with dbus-launch, and
// none is installed: it would fork the process to look for it in every PATH folder, and
// the fork stalls the main thread (it holds the memory map and the heap while it copies
// them, and every page the main thread writes afterwards faults once more).
bool sessionBusOutOfReach()
{
    if (std::getenv(BusAddressVariable))
        return false;
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        if (::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0)
            return false;
    }
    // libdbus tries its own folder first, then PATH.
    std::string folders = "/usr/bin:/bin";
    if (const char *path = std::getenv("PATH"))
        folders.append(":").append(path);
    std::string_view rest = folders;
    while (!rest.empty()) {
        const size_t end = rest.find(':');
        const std::string_view folder = rest.substr(0, end);
        if (!folder.empty() && ::access((std::string(folder) + "/dbus-launch").c_str(), X_OK) == 0)
            return false;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return true;
}

} // namespace

StartupWarmUp::StartupWarmUp()
    : m_fonts(m_fontsPromise.get_future())
{
    // With no bus to be had, an address that libdbus refuses at once gives the same
    // outcome as its attempt to start one, without the fork; set while no other thread
    // reads the environment, and taken back before the program starts any process.
    if (sessionBusOutOfReach()) {
        ::setenv(BusAddressVariable, "disabled:", 1);
        m_busAddressSet = true;
    }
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
    bool built = false;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_applicationBuilt || m_finishing; });
        built = !m_finishing;
    }
    if (built && bridgeUsesSessionBus())
        QDBusConnection::sessionBus();
    {
        const std::lock_guard lock(m_mutex);
        m_busTried = true;
    }
    m_changed.notify_all();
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
    m_changed.notify_all();
}

void StartupWarmUp::restoreEnvironment()
{
    if (!m_busAddressSet)
        return;
    if (m_thread.joinable()) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_busTried; });
    }
    // Qt keeps the connection it tried (libdbus the address it read): neither looks again.
    qunsetenv(BusAddressVariable);
    m_busAddressSet = false;
}

void StartupWarmUp::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    restoreEnvironment();
}

} // namespace vantelle::app
