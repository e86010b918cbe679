// The window-system platform on Windows: Qt's "windows" platform, the only one there.

#include "app/PlatformChoice.h"

namespace vurmalo {

void choosePlatform() {}

}  // namespace vurmalo
