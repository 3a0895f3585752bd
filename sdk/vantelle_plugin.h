// Vantelle plug-in interface: wizards and the personal effects box.
//
// A plug-in is a shared library that exports exactly these three C functions. The host
// loads it by full path from its "system" folder when its form is to be shown, looks the
// names up in the order ShowForm, CloseForm, OutputCode, and releases it as soon as the
// form is closed.
//
//   ShowForm(panel)   called once, right after loading. `panel` is the host's code panel;
//                     create your form as a child of it (it fills the panel, on top of the
//                     host's code box, which stays where it is; see Geometry below).
//                     If ShowForm throws, the host still calls CloseForm once, right after,
//                     so that you can free what you made: CloseForm must cope with a form
//                     that is half built or missing. Then the host deletes what of yours is
//                     left in the panel and releases the library.
//   CloseForm()       called once, just before the library is released. Delete your form
//                     synchronously (plain `delete`, never deleteLater()): nothing of the
//                     plug-in may run after this returns.
//   OutputCode(code)  wizards only. `code` points to the host's empty std::string; assign
//                     the effect's complete generated code to it, as Big5 (CP950) bytes with
//                     CR LF line ends. The host puts it into its code box and releases it.
//                     vantelle_big5.h turns a QString into those bytes.
//
// Host and plug-ins share Qt 6 and libstdc++ as shared libraries, so QWidget and
// std::string cross the boundary as they are. No result of the three is used.
//
// Interface version. A library may also export `int VantellePluginApiVersion()` (write
// VANTELLE_PLUGIN_DEFINE_API_VERSION() in one source file): the host loads it only when it
// knows that version, and reports on standard error when it does not. A library without
// the function is taken as version 1.
//
// Threads. Every call comes on the host's GUI thread, one at a time, and the plug-in's
// widgets may be touched only there. Start no threads of your own.
//
// Geometry. The form fills the panel: give it panel->rect() in ShowForm and keep it so
// when the panel is resized (the user drags the splitter beside it). Install the form
// itself as an event filter on the panel and follow QEvent::Resize: the filter then goes
// with the form in CloseForm. Do not put the form into the panel's layout, which holds the
// host's code box.
//
// Q_OBJECT. Classes with Q_OBJECT are allowed (run moc: CMake's AUTOMOC), as are signals,
// slots and lambdas connected with a context object that belongs to the form. Their meta
// objects live in the library, so every such object must be gone when CloseForm returns:
// parent them to the form, and register no meta types (no qRegisterMetaType, no
// Q_DECLARE_METATYPE type stored in a QVariant, no queued connection with your own
// argument types); a registered type outlives the library and crashes the host later.
//
// Rules that make unloading safe (the library is really unmapped after CloseForm):
//   - Build with hidden visibility (CMake: CXX_VISIBILITY_PRESET hidden,
//     VISIBILITY_INLINES_HIDDEN ON); only the three functions below are exported.
//     Link static libraries with -Wl,--exclude-libs,ALL so their symbols stay hidden too.
//   - Compile with g++'s -fno-gnu-unique. Otherwise the inline variables of libstdc++
//     (std::to_string uses some) and of your own headers become STB_GNU_UNIQUE symbols,
//     which keep the library mapped for the life of the process: the next start then
//     reuses the old image instead of loading the file afresh. The host says so on
//     standard error when a library stays mapped after it was released.
//   - find_package(VantellePlugin) and vantelle_add_wizard(name sources...) set all of
//     the above; see sdk/examples/hello-wizard.
//   - Start no threads and leave no timers, event filters or objects behind after CloseForm.
//   - No thread_local objects with destructors, in your code or in what you link
//     statically: they pin the library until the thread ends.
//   - Never let a C++ exception leave one of the three functions.
// The host loads plug-ins with RTLD_NOW | RTLD_LOCAL. The file name is the one the
// catalogue record names (for instance "banner.vrn"); the extension does not matter.
#pragma once

#include <QtGlobal>

#include <string>

#if QT_VERSION_MAJOR != 6
#error "Vantelle plug-ins are built against Qt 6, the Qt the host runs on"
#endif
#if !defined(_GLIBCXX_USE_CXX11_ABI) || !_GLIBCXX_USE_CXX11_ABI
#error                                                                                             \
    "Vantelle plug-ins need libstdc++ with the C++11 string ABI: std::string crosses the boundary"
#endif

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// The interface this header describes.
#define VANTELLE_PLUGIN_API_VERSION 1

#define VANTELLE_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

VANTELLE_PLUGIN_EXPORT void ShowForm(QWidget *panel);
VANTELLE_PLUGIN_EXPORT void CloseForm();
VANTELLE_PLUGIN_EXPORT void OutputCode(std::string *code);
// Optional; see "Interface version" above.
VANTELLE_PLUGIN_EXPORT int VantellePluginApiVersion();

#define VANTELLE_PLUGIN_DEFINE_API_VERSION()                                                       \
    VANTELLE_PLUGIN_EXPORT int VantellePluginApiVersion()                                          \
    {                                                                                              \
        return VANTELLE_PLUGIN_API_VERSION;                                                        \
    }

// The host's view of the entry points.
using VantelleShowFormProc = void (*)(QWidget *panel);
using VantelleCloseFormProc = void (*)();
using VantelleOutputCodeProc = void (*)(std::string *code);
using VantellePluginApiVersionProc = int (*)();
