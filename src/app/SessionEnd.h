#pragma once

#include <QObject>

class QSocketNotifier;

namespace vurmalo {

class FrmFolap;

// The end of the desktop session as the program hears of it: the session manager's save request
// at a logout, and SIGTERM and SIGHUP, which a session or a terminal sends as it ends. The signals
// reach the event loop through a pipe, so no work is done inside the signal handler. A name typed
// in the closing window is saved as Enter would save it; the program then ends with 0, after the
// save request when the session manager tells it to.
class SessionEnd : public QObject {
    Q_OBJECT

public:
    explicit SessionEnd(FrmFolap& window);
    // The signals' own handling comes back.
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    void signalArrived();

    FrmFolap& window_;
    QSocketNotifier* notifier_ = nullptr;
    bool ending_ = false;
};

}  // namespace vurmalo
