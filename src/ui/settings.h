#pragma once

// Fixed at build time (CMake cache variables of the same names).
namespace vantelle::ui {

inline constexpr char HomePageUrl[] = VANTELLE_HOME_PAGE_URL;
inline constexpr char SupportMailAddress[] = VANTELLE_SUPPORT_MAIL;
inline constexpr char DownloadSite[] = VANTELLE_DOWNLOAD_SITE;
inline constexpr char Version[] = VANTELLE_VERSION; // the project's version, e.g. "3.6"

} // namespace vantelle::ui
