#include "forms/Announcer.h"

#include "forms/AccessibleRole.h"

#include <QAccessible>
#include <QWidget>
#include <QtGlobal>

namespace vurmalo {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

Announcer::Announcer(QWidget& window) : window_(window) {}

void Announcer::announce(const QString& news) {
    QAccessibleAnnouncementEvent event(&window_, news);
    QAccessible::updateAccessibility(&event);
}

void Announcer::describe(QWidget& control, const QString& description) {
    // Qt tells of the change even where nothing changed.
    if (control.accessibleDescription() == description) {
        return;
    }
    // The event of the change carries the new description, which Orca speaks for the control
    // with the focus and ignores for the others.
    control.setAccessibleDescription(description);
}

#else

Announcer::Announcer(QWidget& window) : window_(window), notification_(new QWidget(&window_)) {
    setAccessibleRole(*notification_, QAccessible::Notification);
    notification_->setGeometry(0, 0, 0, 0);
    notification_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notification_->hide();
}

void Announcer::announce(const QString& news) {
    // A notification that appears is spoken with its name; hidden and shown again, it appears
    // anew for every piece of news.
    notification_->hide();
    notification_->setAccessibleName(news);
    notification_->show();
}

void Announcer::describe(QWidget& control, const QString& description) {
    if (control.accessibleDescription() == description) {
        return;
    }
    control.setAccessibleDescription(description);
    if (control.hasFocus()) {
        announce(description);
    }
}

#endif

void Announcer::answer(QWidget& control, const QString& description) {
    // An unchanged description tells nothing, on any Qt.
    if (control.hasFocus() && control.accessibleDescription() == description) {
        announce(description);
        return;
    }
    describe(control, description);
}

}  // namespace vurmalo
