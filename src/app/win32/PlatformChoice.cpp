// The window-system platform on Windows: Qt's "windows" platform, the only one there, with the
// controls drawn in the Fusion style.

#include "app/PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace vurmalo {

void choosePlatform() {
    // The windows are laid out to the pixel, for the controls as the Fusion style draws them on
    // Debian; Windows' own style would draw sunken three-dimensional boxes with other frames.
    if (qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) {
        qputenv("QT_STYLE_OVERRIDE", QByteArrayLiteral("Fusion"));
    }
}

}  // namespace vurmalo
