// The window-system platform on Linux: X11 before Wayland.

#include "app/PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace vurmalo {

void choosePlatform() {
    // Qt tries the platforms of a ;-separated list in order and takes the first that starts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
    }
}

}  // namespace vurmalo
