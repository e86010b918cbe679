#include "forms/BusyWait.h"

#include "forms/Announcer.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <utility>

namespace vurmalo {

namespace {

// The window the player works in: the active one, or before any is active, the first one shown.
QWidget* windowOfTheWait() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

BusyWait::BusyWait(QString news) : news_(std::move(news)) {}

BusyWait::~BusyWait() {
    end();
}

void BusyWait::begin() {
    if (shown_) {
        return;
    }
    shown_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pointer's change goes to the window system with the painted windows.
    repaintWindows();
    announce();
}

void BusyWait::goOn() {
    if (shown_ && std::chrono::steady_clock::now() - painted_ >= repaintEvery) {
        repaintWindows();
    }
}

void BusyWait::end() {
    if (!std::exchange(shown_, false)) {
        return;
    }
    QApplication::restoreOverrideCursor();
}

void BusyWait::repaintWindows() {
    // A synchronous repaint draws each window whole and hands it to the window system at once,
    // without the event loop, which could run a handler of the player's in the middle of the
    // work that waits. What was uncovered meanwhile is drawn again too, as nothing else is.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible()) {
            window->repaint();
        }
    }
    painted_ = std::chrono::steady_clock::now();
}

void BusyWait::announce() {
    QWidget* window = windowOfTheWait();
    if (window == nullptr) {
        return;
    }
    if (announcedIn_ != window || !announcer_) {
        announcer_ = std::make_unique<Announcer>(*window);
        announcedIn_ = window;
    }
    announcer_->announce(news_);
}

}  // namespace vurmalo
