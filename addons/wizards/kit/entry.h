#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>

namespace vantelle::wizards {

// Runs the body of an exported function: no exception may reach the host.
template <typename Body> void guarded(Body &&body) noexcept
{
    try {
        body();
    } catch (...) {
    }
}

// Lays the form over the whole panel, above the host's code box, and shows it.
void showInPanel(QWidget *form, QWidget *panel);

// Hands generated code to the host: Big5 bytes with CR LF line ends.
void assignCode(std::string *code, const QString &text);

// The one form a wizard shows. The weak pointer copes with a panel that is destroyed
// first; close() deletes synchronously so the library can be released right after.
template <typename Form> class FormSlot
{
public:
    void show(QWidget *panel)
    {
        close();
        if (!panel)
            return;
        m_form = new Form(panel);
        showInPanel(m_form, panel);
    }
    void close() { delete m_form.data(); }
    const Form *form() const { return m_form.data(); }

private:
    QPointer<Form> m_form;
};

} // namespace vantelle::wizards

// The three entry points of a wizard: `Form` has settings() returning `Settings`, and
// `codeOf(Settings)` gives the page fragment. Use once, in one source file of the wizard.
#define VANTELLE_WIZARD_ENTRY_POINTS(Form, Settings, codeOf)                                       \
    namespace {                                                                                    \
    vantelle::wizards::FormSlot<Form> wizardSlot;                                                  \
    }                                                                                              \
    VANTELLE_PLUGIN_EXPORT void ShowForm(QWidget *panel)                                           \
    {                                                                                              \
        vantelle::wizards::guarded([panel] { wizardSlot.show(panel); });                           \
    }                                                                                              \
    VANTELLE_PLUGIN_EXPORT void CloseForm()                                                        \
    {                                                                                              \
        vantelle::wizards::guarded([] { wizardSlot.close(); });                                    \
    }                                                                                              \
    VANTELLE_PLUGIN_EXPORT void OutputCode(std::string *code)                                      \
    {                                                                                              \
        vantelle::wizards::guarded([code] {                                                        \
            if (code)                                                                              \
                vantelle::wizards::assignCode(code,                                                \
                    codeOf(wizardSlot.form() ? wizardSlot.form()->settings() : Settings {}));      \
        });                                                                                        \
    }
