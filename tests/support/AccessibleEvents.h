#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

#include <vector>

namespace vurmalo::test {

// Stands in for the platform's screen-reader bridge while it lives: switches Qt's accessibility
// on and records every event Qt would send to a screen reader, with what the object says then.
class AccessibleEvents {
public:
    struct Event {
        QAccessible::Event type;
        QAccessible::Role role;
        QString objectName;
        // What the event tells: the message of an announcement, the new description of a
        // changed one, otherwise the object's name.
        QString text;
        // Whether the object had the focus then.
        bool focused = false;
    };

    AccessibleEvents() {
        current() = this;
        previous_ = QAccessible::installUpdateHandler(&AccessibleEvents::record);
        QAccessible::setActive(true);
    }
    ~AccessibleEvents() {
        QAccessible::installUpdateHandler(previous_);
        current() = nullptr;
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    [[nodiscard]] const std::vector<Event>& events() const { return events_; }
    void clear() { events_.clear(); }

    // What a screen reader speaks without a move of the focus: from Qt 6.8 on the announcements
    // and the new descriptions of the control with the focus, which Qt sends with their text;
    // before it, the notifications that appeared, as older Qt sends no text with a changed
    // description. Each with its text, in the order told.
    [[nodiscard]] QStringList news() const {
        QStringList told;
        for (const Event& event : events_) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            if (event.type == QAccessible::Announcement ||
                (event.type == QAccessible::DescriptionChanged && event.focused)) {
                told.append(event.text);
            }
#else
            if (event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification) {
                told.append(event.text);
            }
#endif
        }
        return told;
    }

private:
    static AccessibleEvents*& current() {
        static AccessibleEvents* recorder = nullptr;
        return recorder;
    }

    static void record(QAccessibleEvent* event) {
        AccessibleEvents* recorder = current();
        if (recorder == nullptr) {
            return;
        }
        Event seen{event->type(), QAccessible::NoRole, {}, {}, false};
        if (QAccessibleInterface* accessible = event->accessibleInterface()) {
            seen.role = accessible->role();
            seen.focused = accessible->state().focused;
            seen.text = accessible->text(event->type() == QAccessible::DescriptionChanged
                                             ? QAccessible::Description
                                             : QAccessible::Name);
        }
        if (QObject* object = event->object()) {
            seen.objectName = object->objectName();
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            seen.text = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
        }
#endif
        recorder->events_.push_back(seen);
    }

    QAccessible::UpdateHandler previous_ = nullptr;
    std::vector<Event> events_;
};

}  // namespace vurmalo::test
