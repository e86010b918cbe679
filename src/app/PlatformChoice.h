#pragma once

namespace vurmalo {

// Before the application object exists: when the player has chosen no window-system platform,
// asks Qt for X11 first and Wayland only where no X server can be reached. On a Wayland desktop
// with Xwayland the game then runs on X11, where it can centre its windows and show a close
// button only; a platform the player chooses (QT_QPA_PLATFORM, -platform) wins.
void preferX11Platform();

}  // namespace vurmalo
