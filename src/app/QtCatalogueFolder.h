#pragma once

#include <QString>

namespace vurmalo {

// The folder that holds Qt's own translation catalogues for the program: on Linux where the Qt
// installation keeps them; on Windows the folder "translations" beside the program, where the
// game ships the catalogues with Qt's DLLs.
[[nodiscard]] QString qtCatalogueFolder();

}  // namespace vurmalo
