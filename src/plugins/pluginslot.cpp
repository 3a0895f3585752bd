/*
 * Loads one plug-in library at a time, shows its form in a panel of the host and unloads it again.
 * start checks the file before dlopen, then the interface version, then the entry points, and
 * calls ShowForm last; a failure after dlopen goes through release. UnloadPlugin runs the reverse
 * order: CloseForm, deletion of the widgets left behind, then dlclose, because those widgets need
 * the library's code for their destructors. Calls into the plug-in run under guarded, so a C++
 * exception becomes a failed result.
 */
#include "pluginslot.h"

#include <QFile>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdio>

#include <dlfcn.h>

#include "libraryfile.h"
#include "mappedlibrary.h"

namespace vantelle::plugins {

namespace {

template <typename F> bool guarded(F &&call)
{
    try {
        call();
        return true;
    } catch (...) {
        return false;
    }
}

// Null when the library does not export the name. Proc must match the function's real signature,
// which dlsym cannot check.
template <typename Proc> Proc resolve(void *module, const char *name)
{
    return reinterpret_cast<Proc>(dlsym(module, name));
}

// The interface version the library was built for: its VantellePluginApiVersion() if it
// exports one, else 1, the interface before the function existed.
bool apiVersionSupported(void *module, const QString &path)
{
    const auto version = resolve<VantellePluginApiVersionProc>(module, "VantellePluginApiVersion");
    int wanted = 1;
    // A version function that throws gives 0, which lies below the accepted range and so refuses
    // the library.
    if (version && !guarded([&] { wanted = version(); }))
        wanted = 0;
    if (wanted >= 1 && wanted <= VANTELLE_PLUGIN_API_VERSION)
        return true;
    std::fprintf(stderr,
        "vantelle: %s was built for plug-in interface version %d; this program knows versions 1 to "
        "%d\n",
        QFile::encodeName(path).constData(), wanted, VANTELLE_PLUGIN_API_VERSION);
    return false;
}

} // namespace

PluginSlot::~PluginSlot()
{
    UnloadPlugin();
}

// With a plug-in already shown this returns true and leaves it in place, whatever the kind and
// path; UnloadPlugin has to come first to change it.
bool PluginSlot::start(Kind kind, const QString &path, QWidget *panel)
{
    if (PluginShown)
        return true;

    const QList<QByteArray> exports = kind == Kind::Wizard
        ? QList<QByteArray> { "ShowForm", "CloseForm", "OutputCode" }
        : QList<QByteArray> { "ShowForm", "CloseForm" };
    if (!isLoadableLibraryFile(path, exports))
        return false;
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a later call;
    // RTLD_LOCAL keeps the plug-in's symbols from resolving those of libraries loaded later.
    PluginModule = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!PluginModule)
        return false;
    m_path = path;
    if (!apiVersionSupported(PluginModule, path)) {
        release();
        return false;
    }

    ShowFormProc = resolve<VantelleShowFormProc>(PluginModule, "ShowForm");
    CloseFormProc = resolve<VantelleCloseFormProc>(PluginModule, "CloseForm");
    if (kind == Kind::Wizard) {
        OutputCodeProc = resolve<VantelleOutputCodeProc>(PluginModule, "OutputCode");
        m_outputModule = OutputCodeProc ? PluginModule : nullptr;
    }
    if (!ShowFormProc || !CloseFormProc || (kind == Kind::Wizard && !OutputCodeProc)) {
        release();
        return false;
    }

    m_panel = panel;
    // The host's own children are recorded before ShowForm adds any, so that removeLeftovers can
    // tell the two apart.
    m_hostChildren.clear();
    for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        m_hostChildren.append(child);
    if (!guarded([&] { ShowFormProc(panel); })) {
        // ShowForm may have built part of its form before it threw, so CloseForm still gets its
        // chance to clean up; an exception from it is ignored.
        guarded([&] { CloseFormProc(); });
        removeLeftovers();
        release();
        return false;
    }
    PluginShown = true;
    return true;
}

void PluginSlot::UnloadPlugin()
{
    if (!PluginShown)
        return;
    guarded([&] { CloseFormProc(); });
    removeLeftovers();
    release();
    PluginShown = false;
}

void PluginSlot::removeLeftovers()
{
    // Widgets of the plug-in still in the panel would outlive its code.
    if (!m_panel)
        return;
    for (QWidget *child : m_panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!m_hostChildren.contains(child))
            delete child;
    }
}

std::optional<std::string> PluginSlot::outputCode()
{
    if (!canOutput())
        return std::nullopt;
    std::string code;
    // Text written before an exception is discarded with the local string.
    if (!guarded([&] { OutputCodeProc(&code); }))
        return std::nullopt;
    return code;
}

void PluginSlot::release()
{
    if (PluginModule) {
        dlclose(PluginModule);
        // Nothing fails for the user, but the next start would reuse the old image
        // instead of loading the file afresh: say so where the author will look.
        if (isLibraryMapped(m_path).value_or(false))
            std::fprintf(stderr,
                "vantelle: %s is still mapped after dlclose, so it is not loaded afresh "
                "next time; build it as vantelle_plugin.h says (hidden visibility, "
                "-fno-gnu-unique)\n",
                QFile::encodeName(m_path).constData());
    }
    // Compared before PluginModule is cleared, while the two can still be matched.
    if (m_outputModule == PluginModule)
        m_outputModule = nullptr;
    PluginModule = nullptr;
}

} // namespace vantelle::plugins
