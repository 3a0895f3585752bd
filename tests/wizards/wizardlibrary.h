/*
 * Lets a test open one wizard library, call its entry points and compare the code it emits. The
 * constructor opens the library and looks up three functions, and the wrappers call them without a
 * null check, so complete() must hold first. After unload(), or once the object is destroyed,
 * those pointers are gone and no wrapper may be called.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string>

#include <dlfcn.h>

#include "vantelle_plugin.h"

// One wizard library loaded the way the host loads it.
class WizardLibrary
{
public:
    explicit WizardLibrary(const QString &path)
        : m_handle(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_handle) {
            m_error = QString::fromLocal8Bit(dlerror());
            return;
        }
        // A missing entry point leaves a null pointer but no error text, because m_error is set
        // only when dlopen fails.
        m_show = reinterpret_cast<VantelleShowFormProc>(dlsym(m_handle, "ShowForm"));
        m_close = reinterpret_cast<VantelleCloseFormProc>(dlsym(m_handle, "CloseForm"));
        m_output = reinterpret_cast<VantelleOutputCodeProc>(dlsym(m_handle, "OutputCode"));
    }
    ~WizardLibrary() { unload(); }
    WizardLibrary(const WizardLibrary &) = delete;
    WizardLibrary &operator=(const WizardLibrary &) = delete;

    bool loaded() const { return m_handle; }
    bool complete() const { return m_show && m_close && m_output; }
    const QString &error() const { return m_error; }

    void showForm(QWidget *panel) const { m_show(panel); }
    void closeForm() const { m_close(); }
    std::string outputCode() const
    {
        std::string code;
        m_output(&code);
        return code;
    }

    // True when dlclose succeeded.
    bool unload()
    {
        if (!m_handle)
            return true;
        // The handle is dropped even when dlclose fails, so the destructor cannot close it twice
        // and a second call returns true.
        const bool ok = dlclose(m_handle) == 0;
        m_handle = nullptr;
        m_show = nullptr;
        m_close = nullptr;
        m_output = nullptr;
        return ok;
    }

private:
    void *m_handle = nullptr;
    VantelleShowFormProc m_show = nullptr;
    VantelleCloseFormProc m_close = nullptr;
    VantelleOutputCodeProc m_output = nullptr;
    QString m_error;
};

// A form change shows in the code: each of `present` only after it, each of `gone` only before.
inline void verifyCodeChanged(const QString &before, const QString &after,
    const QStringList &present, const QStringList &gone)
{
    // QVERIFY2 returns from this helper only, so the calling test carries on after a failure
    // recorded here.
    for (const QString &s : present) {
        QVERIFY2(!before.contains(s), qPrintable(u"already there: " + s));
        QVERIFY2(after.contains(s), qPrintable(u"missing: " + s));
    }
    for (const QString &s : gone) {
        QVERIFY2(before.contains(s), qPrintable(u"not there before: " + s));
        QVERIFY2(!after.contains(s), qPrintable(u"still there: " + s));
    }
}
