#pragma once

#include <QStringList>

namespace vurmalo {

// Before the main window: goes into the folder where the game keeps its top list, since the game
// names the list relative to the folder it runs in. A game started from a folder stays in it, on
// every system; on Linux the menu's start script has chosen the folder already. On Windows the
// Start-menu shortcut adds --start-menu, and the game then enters the list folder for every
// account that the installer recorded, where the player may write, or else the player's own
// %APPDATA%\Vurmalo, made if missing; where neither can be had it stays where it was started.
// Takes the program's arguments.
void enterListPlace(const QStringList& arguments);

}  // namespace vurmalo
