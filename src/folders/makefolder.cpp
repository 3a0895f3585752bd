/*
 * Creates a folder tree through std::filesystem; the returned string carries the outcome, and
 * reasonText() words the system error inside it.
 */
#include "makefolder.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace vantelle {

namespace {

QString reasonText(const std::error_code &error)
{
    switch (static_cast<std::errc>(error.value())) {
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
        return u"權限不足，您沒有在那裡建立資料夾的權限。"_s;
    case std::errc::file_exists:
    case std::errc::not_a_directory:
        return u"路徑上有一個同名的檔案，它不是資料夾。"_s;
    case std::errc::no_space_on_device:
        return u"磁碟已滿。"_s;
    case std::errc::read_only_file_system:
        return u"磁碟是唯讀的。"_s;
    default:
        return QString::fromLocal8Bit(error.message());
    }
}

} // namespace

QString makeFolder(const QString &folder)
{
    namespace fs = std::filesystem;
    // cleanPath drops a trailing '/', so "a/b/" is created as "a/b".
    const fs::path path(QFile::encodeName(QDir::cleanPath(folder)).toStdString());
    std::error_code error;
    if (fs::is_directory(path, error))
        return {};
    fs::create_directories(path, error);
    // Success counts when a folder is really there afterwards; otherwise the error becomes
    // not_a_directory, which reasonText() words as a file in the way.
    if (!error && !fs::is_directory(path, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error)
        return {};
    return u"無法建立資料夾「%1」：%2"_s.arg(QDir::toNativeSeparators(folder), reasonText(error));
}

} // namespace vantelle
