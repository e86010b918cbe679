/*
 * Sets up the game's top-level windows and font: fixed or resizable windows with only a title and
 * a close button, centring on a screen, and bringing a window to the front. A bold serif Garamond
 * font is used, mapped to another installed family when Garamond is missing.
 */
#include "ui/WindowSetup.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace vurmalo {
namespace {

// CustomizeWindowHint drops the default buttons, so only the title and the close button remain.
constexpr Qt::WindowFlags closeButtonOnly =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

}  // namespace

void setUpFixedWindow(QWidget& window, QSize clientSize) {
    window.setWindowFlags(closeButtonOnly | Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(clientSize);
}

void setUpSizableWindow(QWidget& window, QSize clientSize) {
    window.setWindowFlags(closeButtonOnly);
    window.resize(clientSize);
}

void centreOnScreen(QWidget& window) {
    // With no screen, neither the window's own nor a primary one, the window stays where it is.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The whole frame, title bar included, is centred, not just the client area.
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void showOrRaise(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

void installFontSubstitutions() {
    const QStringList families = QFontDatabase::families();
    if (families.contains(QStringLiteral("Garamond"))) {
        return;
    }
    // The first installed candidate wins; if none is installed, the generic serif family is used.
    for (const QString& candidate : {QStringLiteral("EB Garamond"),
                                     QStringLiteral("EB Garamond 12"), QStringLiteral("Serif")}) {
        if (families.contains(candidate)) {
            QFont::insertSubstitution(QStringLiteral("Garamond"), candidate);
            return;
        }
    }
    QFont::insertSubstitution(QStringLiteral("Garamond"), QStringLiteral("serif"));
}

QFont garamond(double pointSize) {
    QFont font(QStringLiteral("Garamond"));
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

}  // namespace vurmalo
