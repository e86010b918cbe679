#include "windows/WindowIcons.h"

#include <QPixmap>

namespace vurmalo {
namespace {

// The pictures are compiled in as XPM data, which Qt reads directly, without looking for an
// image format plugin at start-up.
#include "windows/icons/info.xpm"
#include "windows/icons/toplist.xpm"
#include "windows/icons/vurmalo.xpm"

}  // namespace

QIcon programIcon() {
    return QIcon(QPixmap(vurmalo_icon));
}

QIcon topListIcon() {
    return QIcon(QPixmap(toplist));
}

QIcon infoIcon() {
    return QIcon(QPixmap(info));
}

}  // namespace vurmalo
