#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vurmalo {

// Follows which of the program's own windows (the game's windows, its message boxes and dialogs;
// not popups such as a drop-down list) was made active last. Qt reports a window's activation
// also when the player comes back from another application; a window asks
// cameFromAnotherWindow() to tell a real change of the program's active window from such a return.
class ActiveWindowTracker : public QObject {
    Q_OBJECT

public:
    // Makes sure the tracker watches the application; windows call it when they are created.
    static void install();

    // Asked while the window handles its activation: true when it became the program's active
    // window for the first time, or after another window of the program (one since closed
    // included); false when it was the program's last active window already, as after the
    // player used another application or the screen was locked.
    [[nodiscard]] static bool cameFromAnotherWindow(const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ActiveWindowTracker(QObject* parent);

    // The window that was the program's active window before the latest activation, and the
    // one activated then. Guarded pointers: a window deleted since counts as another window.
    QPointer<QWidget> previous_;
    QPointer<QWidget> current_;
};

}  // namespace vurmalo
