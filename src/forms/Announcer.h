#pragma once

#include <QString>

class QWidget;

namespace vurmalo {

// Tells screen readers what changed without a move of the focus, such as what a key just did,
// so that a player who cannot see the window hears it at once.
//
// Qt from 6.8 on sends a control's new description with the event that tells of the change, and
// Orca speaks it when the control has the focus; news about no control goes as an announcement.
// Older Qt has no announcements and tells of a changed name or description without the new text
// (Orca 43 then speaks nothing), so there both go as a notification that appears in the window:
// an empty widget of no size, which Orca speaks as "értesítés" and the text.
class Announcer {
public:
    // What is told comes from the window, which gets nothing visible.
    explicit Announcer(QWidget& window);

    // Tells the news, whatever has the focus.
    void announce(const QString& news);
    // Gives the control a new description, which a screen reader reads when the control takes
    // the focus; when the control has the focus already, the player hears it at once. An
    // unchanged description tells nothing.
    void describe(QWidget& control, const QString& description);
    // Gives the control a new description as the answer to what the player just did with it:
    // as describe(), and where the control has the focus and its description is already this
    // one, the description is told again as news, so that a player who asks twice is answered
    // twice.
    void answer(QWidget& control, const QString& description);

private:
    QWidget& window_;
    // The notification of older Qt; null where Qt has announcements.
    QWidget* notification_ = nullptr;
};

}  // namespace vurmalo
