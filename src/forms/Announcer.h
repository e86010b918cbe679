#pragma once

#include <QString>

class QWidget;

namespace vurmalo {

// Tells screen readers news that reaches the player without a move of the focus, such as what a
// key just did, so that a player who cannot see the window hears it at once. Qt from 6.8 on sends
// it as an announcement, which Orca speaks. Older Qt has no announcements, and the change of a
// control's name or description reaches a screen reader without the new text (Orca 43 speaks
// nothing then), so there the news is a notification that appears in the window: an empty widget
// of no size, which Orca speaks as "értesítés" followed by the news.
class Announcer {
public:
    // The news comes from the window; it gets nothing visible.
    explicit Announcer(QWidget& window);

    void announce(const QString& news);

private:
    QWidget& window_;
    // The notification of older Qt; null where Qt has announcements.
    QWidget* notification_ = nullptr;
};

}  // namespace vurmalo
