#pragma once

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace vantelle::app {

// Start-up work that needs nothing of the main thread, done on a thread of its own while
// the main thread connects to the display and builds the window:
// - fontconfig's configuration and font caches, which the main thread would otherwise
//   load alone at the window's first font (fontconfig is thread-safe and keeps what it
//   loaded; Qt's font database takes it as it is);
// - once the application exists, the session bus connection that the accessibility
//   bridge of the X11 and Wayland plug-ins makes, and waits for, at the first
//   accessibility event. Qt keeps the bus connection it made, so the bridge finds it.
//   When no session bus can be reached and none can be started, the attempt is
//   refused at once rather than made with a fork; see restoreEnvironment().
class StartupWarmUp
{
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    // Waits until fontconfig is loaded; call before the first font is resolved, so that
    // the main thread does not load a second configuration beside the one being loaded.
    void waitForFonts();
    // The application exists: the thread may go on to the bus.
    void applicationBuilt();
    // Waits until the bus connection was tried, then gives the environment back as the
    // program was started with; before the program starts any process of its own.
    void restoreEnvironment();
    // Waits for the thread to end; before the application is destroyed.
    void finish();

private:
    void run();

    std::promise<void> m_fontsPromise;
    std::future<void> m_fonts;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_applicationBuilt = false;
    bool m_finishing = false;
    bool m_busTried = false;
    bool m_busAddressSet = false; // an address of its own is in the environment
    std::thread m_thread;
};

} // namespace vantelle::app
