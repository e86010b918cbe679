#pragma once

#include <QIcon>

namespace vurmalo {

// The icon of the program and its main window: the stick figure on the gallows.
[[nodiscard]] QIcon programIcon();

// The icon of both top-list windows: a heading over five ruled rows.
[[nodiscard]] QIcon topListIcon();

// The icon of the information window: a red exclamation mark on blue.
[[nodiscard]] QIcon infoIcon();

}  // namespace vurmalo
