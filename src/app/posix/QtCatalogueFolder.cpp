/*
 * On Linux, Qt's catalogues are read from the Qt installation's own translations folder.
 */
#include "app/QtCatalogueFolder.h"

#include <QLibraryInfo>

namespace vurmalo {

QString qtCatalogueFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

}  // namespace vurmalo
