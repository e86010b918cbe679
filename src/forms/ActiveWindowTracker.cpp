#include "forms/ActiveWindowTracker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace vurmalo {
namespace {

// The one tracker of the running application; it goes with the application object.
QPointer<ActiveWindowTracker> tracker;

// A window of its own that can become the active window: popups and tool tips never do.
[[nodiscard]] bool isProgramWindow(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && type != Qt::Popup && type != Qt::ToolTip &&
           type != Qt::SplashScreen;
}

}  // namespace

ActiveWindowTracker::ActiveWindowTracker(QObject* parent) : QObject(parent) {}

void ActiveWindowTracker::install() {
    QCoreApplication* application = QCoreApplication::instance();
    if (tracker || application == nullptr) {
        return;
    }
    tracker = new ActiveWindowTracker(application);
    application->installEventFilter(tracker);
}

bool ActiveWindowTracker::cameFromAnotherWindow(const QWidget& window) {
    // Without a tracker nothing is known of earlier activations: every one counts as a change.
    if (!tracker) {
        return true;
    }
    return tracker->current_ == &window && tracker->previous_ != &window;
}

bool ActiveWindowTracker::eventFilter(QObject* watched, QEvent* event) {
    // The application's filters see an event before its receiver does, so the window's own
    // handling of this activation already finds the tracker up to date.
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isProgramWindow(*widget)) {
            previous_ = current_;
            current_ = widget;
        }
    }
    return false;
}

}  // namespace vurmalo
