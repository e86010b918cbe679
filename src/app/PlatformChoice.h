#pragma once

namespace vurmalo {

// Before the application object exists: chooses the window-system platform Qt is asked for. On
// Linux, when the player has chosen none, X11 first and Wayland only where no X server can be
// reached: on a Wayland desktop with Xwayland the game then runs on X11, where it can centre its
// windows and show a close button only; a platform the player chooses (QT_QPA_PLATFORM,
// -platform) wins. Windows has one window system, and Qt's own choice stands; there the controls
// are drawn in the Fusion style, as on Debian, unless the player chose a style (QT_STYLE_OVERRIDE,
// -style).
void choosePlatform();

}  // namespace vurmalo
