// Where the list lives on Linux: the folder the game runs in, which the menu's start script
// (data/start-from-menu.sh) chooses before it starts the game.

#include "app/ListPlace.h"

namespace vurmalo {

void enterListPlace(const QStringList&) {}

}  // namespace vurmalo
