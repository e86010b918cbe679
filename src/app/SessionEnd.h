#pragma once

#include <QObject>

namespace vurmalo {

class FrmFolap;

// The end of the desktop session as the program hears of it. The session manager's save request
// (a logout on Linux, Windows' WM_QUERYENDSESSION at a sign-out or shutdown, both of which Qt
// hands over as commitDataRequest) saves a name typed in the closing window as Enter would, and
// the program goes on until the session ends it. On Linux SIGTERM and SIGHUP, which a session or
// a terminal sends as it ends, save the name too and end the program with 0; they reach the
// event loop through a pipe, so no work is done inside the signal handler. Windows sends a
// windowed program no signals. What the system does is in posix/ and win32/.
class SessionEnd : public QObject {
    Q_OBJECT

public:
    explicit SessionEnd(FrmFolap& window);
    // The system's own handling of its notices comes back.
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    // Starts and stops listening to the system's own notices of the end, beside the session
    // manager's request.
    void listenToSystem();
    void stopListening();
    // A notice of the end from the system: the typed name is saved and the program ends, once.
    void endForSystem();

    FrmFolap& window_;
    bool ending_ = false;
};

}  // namespace vurmalo
