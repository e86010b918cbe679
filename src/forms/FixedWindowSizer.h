#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace vurmalo {

// Keeps a window at its fixed size, except while the window system has it maximised or full
// screen. A Wayland compositor maximises a window whose title bar asks for it (Qt draws that
// title bar itself there, with a maximise button, whatever the window's flags say) and ends the
// connection of a client whose window then keeps another size. So the window may grow while it
// is maximised, and is fixed again once the window system has made it normal.
class FixedWindowSizer : public QObject {
    Q_OBJECT

public:
    // Fixes the window at the size and follows its maximising from then on; owned by the window.
    static void fix(QWidget& window, QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FixedWindowSizer(QWidget& window, QSize size);
    // Follows the state the window is asked to take, before the window system answers.
    void followRequestedState(Qt::WindowState state);

    QWidget& window_;
    QSize size_;
    bool followingRequests_ = false;
};

}  // namespace vurmalo
