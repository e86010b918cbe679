// Qt for Windows finds its own folders from the place of Qt6Core.dll, one folder up from it as Qt
// installs itself; the game keeps the DLL beside the program instead, so the catalogues are named
// from the program's folder.

#include "app/QtCatalogueFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace vurmalo {

QString qtCatalogueFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
}

}  // namespace vurmalo
