#pragma once

#include <thread>

namespace vantelle::app {

// Loads fontconfig's configuration and font caches on a thread of its own while the main
// thread connects to the display and builds the application: the main thread would
// otherwise do it, alone, at the window's first font. fontconfig is thread-safe and keeps
// the configuration it loaded, which Qt's font database then takes as it is.
class FontconfigWarmUp
{
public:
    FontconfigWarmUp();
    ~FontconfigWarmUp();
    FontconfigWarmUp(const FontconfigWarmUp &) = delete;
    FontconfigWarmUp &operator=(const FontconfigWarmUp &) = delete;

    // Waits for the loading to end; call before the first font is resolved, so that the
    // main thread does not load a second configuration beside the one being loaded.
    void join();

private:
    std::thread m_thread;
};

} // namespace vantelle::app
