#pragma once

#include <QSize>

class QShowEvent;
class QWidget;

namespace vurmalo {

// A top-level window with a title, an icon and a close button only, and a fixed client area.
void setUpFixedWindow(QWidget& window, QSize clientSize);
// The same with a sizable border, starting at the given client size.
void setUpSizableWindow(QWidget& window, QSize clientSize);
// Moves the window so that it stands in the middle of its screen.
void centreOnScreen(QWidget& window);
// On a show the program asked for (not one the window system sent), centres the window and makes
// it the active one, also where the window manager would leave the focus with its opener.
void centreAndActivate(QWidget& window, const QShowEvent& event);
// Shows the window, or brings it to the front and activates it when it is already shown.
void showOrRaise(QWidget& window);

}  // namespace vurmalo
