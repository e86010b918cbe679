#include "app/SessionEnd.h"

#include "windows/FrmFolap.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace vurmalo {

SessionEnd::SessionEnd(FrmFolap& window) : window_(window) {
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { window_.saveBeforeSessionEnd(); });
    listenToSystem();
}

SessionEnd::~SessionEnd() {
    stopListening();
}

void SessionEnd::endForSystem() {
    // A second notice while the first is being handled (a message box of a failed save open)
    // adds nothing.
    if (ending_) {
        return;
    }
    ending_ = true;
    window_.saveAndEndForSession();
}

}  // namespace vurmalo
