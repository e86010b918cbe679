/*
 * Sets the window flags and sizes of top-level windows and places them on screen. A fixed window
 * adds the fixed-size dialog hint and leaves its size to FixedWindowSizer; a sizable one is only
 * resized. Centring uses the window's own screen, or the primary screen when it has none.
 */
#include "forms/WindowPlacement.h"

#include "forms/FixedWindowSizer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

namespace vurmalo {
namespace {

// With CustomizeWindowHint only the title and close-button hints given here are applied, so no
// minimize or maximize button appears.
constexpr Qt::WindowFlags closeButtonOnly =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

}  // namespace

void setUpFixedWindow(QWidget& window, QSize clientSize) {
    window.setWindowFlags(closeButtonOnly | Qt::MSWindowsFixedSizeDialogHint);
    FixedWindowSizer::fix(window, clientSize);
}

void setUpSizableWindow(QWidget& window, QSize clientSize) {
    window.setWindowFlags(closeButtonOnly);
    window.resize(clientSize);
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The frame geometry includes the title bar and border, so the whole window is centred, not
    // only its client area.
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void centreAndActivate(QWidget& window, const QShowEvent& event) {
    if (!event.spontaneous()) {
        centreOnScreen(window);
        window.activateWindow();
    }
}

void showOrRaise(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace vurmalo
