#include "forms/FixedWindowSizer.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace vurmalo {
namespace {

[[nodiscard]] bool fillsTheScreen(Qt::WindowStates states) {
    return (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

}  // namespace

FixedWindowSizer::FixedWindowSizer(QWidget& window, QSize size)
    : QObject(&window), window_(window), size_(size) {
    window_.setFixedSize(size_);
    window_.installEventFilter(this);
}

void FixedWindowSizer::fix(QWidget& window, QSize size) {
    new FixedWindowSizer(window, size);  // a child of the window, which deletes it
}

bool FixedWindowSizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) {
        return false;
    }
    if (event->type() == QEvent::Show && !followingRequests_ && window_.windowHandle() != nullptr) {
        // The window exists on the window system now. A maximise asked for by its title bar
        // changes the requested state at once, before the window system's answer arrives.
        connect(window_.windowHandle(), &QWindow::windowStateChanged, this,
                &FixedWindowSizer::followRequestedState);
        followingRequests_ = true;
    } else if (event->type() == QEvent::WindowStateChange &&
               !fillsTheScreen(window_.windowState())) {
        // The window system has made the window normal (or minimised) again.
        window_.setFixedSize(size_);
    }
    return false;
}

void FixedWindowSizer::followRequestedState(Qt::WindowState state) {
    // Only growing happens here: shrinking must wait until the window system has ended the
    // maximised state, which the window's state change then tells.
    if (fillsTheScreen(state)) {
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

}  // namespace vurmalo
