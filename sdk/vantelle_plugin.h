// Vantelle plug-in interface: wizards and the personal effects box.
//
// A plug-in is a shared library that exports exactly these three C functions. The host
// loads it by full path from its "system" folder when its form is to be shown, looks the
// names up in the order ShowForm, CloseForm, OutputCode, and releases it as soon as the
// form is closed.
//
//   ShowForm(panel)   called once, right after loading. `panel` is the host's code panel;
//                     create your form as a child of it (it fills the panel, on top of the
//                     host's code box, which stays where it is). The user can resize the
//                     panel (the splitter beside it): keep the form the panel's size, for
//                     instance with an event filter on `panel` that sets the form's geometry
//                     to panel->rect() on QEvent::Resize. Do not put the form into the
//                     panel's layout, which holds the code box.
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
//
// Host and plug-ins share Qt 6 and libstdc++ as shared libraries, so QWidget and
// std::string cross the boundary as they are. No result of the three is used.
//
// Rules that make unloading safe (the library is really unmapped after CloseForm):
//   - Build with hidden visibility (CMake: CXX_VISIBILITY_PRESET hidden,
//     VISIBILITY_INLINES_HIDDEN ON); only the three functions below are exported.
//     With default visibility, STB_GNU_UNIQUE symbols silently keep the library mapped.
//   - Register no meta types (no qRegisterMetaType, no Q_DECLARE_METATYPE used at run time).
//   - Start no threads and leave no timers, event filters or objects behind after CloseForm.
//   - No thread_local objects with destructors, in your code or in what you link
//     statically: they pin the library until the thread ends.
//   - Never let a C++ exception leave one of the three functions.
// The host loads plug-ins with RTLD_NOW | RTLD_LOCAL. The file name is the one the
// catalogue record names (for instance "banner.vrn"); the extension does not matter.
#pragma once

#include <string>

class QWidget;

#define VANTELLE_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

VANTELLE_PLUGIN_EXPORT void ShowForm(QWidget *panel);
VANTELLE_PLUGIN_EXPORT void CloseForm();
VANTELLE_PLUGIN_EXPORT void OutputCode(std::string *code);

// The host's view of the entry points.
using VantelleShowFormProc = void (*)(QWidget *panel);
using VantelleCloseFormProc = void (*)();
using VantelleOutputCodeProc = void (*)(std::string *code);
