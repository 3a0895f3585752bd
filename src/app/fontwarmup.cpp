#include "fontwarmup.h"

#include <system_error>

#include <fontconfig/fontconfig.h>

namespace vantelle::app {

FontconfigWarmUp::FontconfigWarmUp()
{
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to be had: the font database loads the configuration when it must.
    }
}

FontconfigWarmUp::~FontconfigWarmUp()
{
    join();
}

void FontconfigWarmUp::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace vantelle::app
