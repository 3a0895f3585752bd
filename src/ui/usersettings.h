#pragma once

namespace vantelle::ui {

// What the program remembers between runs, in the user's configuration folder
// ($XDG_CONFIG_HOME/vantelle/vantelle.conf).
namespace usersettings {

bool syntaxColouring(); // on unless turned off
void setSyntaxColouring(bool on);

} // namespace usersettings

} // namespace vantelle::ui
