/*
 * Stands in for a foreign program with a bare QWindow that takes the activation away from the
 * game's widgets.
 */
#include "AnotherApplication.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

namespace vurmalo::test {

AnotherApplication::AnotherApplication() : window_(std::make_unique<QWindow>()) {
    window_->setTitle(QStringLiteral("another application"));
    window_->resize(200, 100);
}

bool AnotherApplication::activate() {
    window_->show();
    window_->requestActivate();
    // Success needs both at once: the bare window is active, and no widget of the game is reported
    // as the active window.
    return QTest::qWaitForWindowActive(window_.get()) && QApplication::activeWindow() == nullptr;
}

}  // namespace vurmalo::test
