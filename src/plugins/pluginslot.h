#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

#include "vantelle_plugin.h"

namespace vantelle::plugins {

// The one place where a plug-in (a wizard or the personal box) is loaded and shown.
// Every call into a plug-in is guarded: a C++ exception never unwinds through the host.
class PluginSlot
{
public:
    enum class Kind { Wizard, PersonalBox };

    PluginSlot() = default;
    ~PluginSlot();
    PluginSlot(const PluginSlot &) = delete;
    PluginSlot &operator=(const PluginSlot &) = delete;

    // Loads the library at `path`, resolves its entries (ShowForm, CloseForm and, for a
    // wizard, OutputCode, in that order) and calls ShowForm(panel). Does nothing and
    // returns true when a plug-in is already shown. On failure the library is released
    // and the slot stays empty; the caller shows the message.
    bool start(Kind kind, const QString &path, QWidget *panel);

    // CloseForm, then release the library. Harmless when nothing is shown.
    void UnloadPlugin();

    bool shown() const { return PluginShown; }
    // A wizard whose OutputCode was resolved is loaded right now.
    bool canOutput() const { return PluginShown && m_outputModule == PluginModule; }
    // Asks the loaded wizard for its code; nothing when no wizard can answer or it threw.
    std::optional<std::string> outputCode();

private:
    void release();
    void removeLeftovers();

    void *PluginModule = nullptr;
    VantelleShowFormProc ShowFormProc = nullptr;
    VantelleCloseFormProc CloseFormProc = nullptr;
    VantelleOutputCodeProc OutputCodeProc = nullptr;
    bool PluginShown = false;
    void *m_outputModule = nullptr; // the library that OutputCodeProc came from
    QString m_path; // of PluginModule
    QPointer<QWidget> m_panel;
    QList<QPointer<QWidget>> m_hostChildren; // the panel's own widgets, before ShowForm
};

} // namespace vantelle::plugins
