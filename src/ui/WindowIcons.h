#pragma once

#include <QIcon>

namespace vurmalo {

// The icon of both top-list windows: a heading over five ruled rows.
[[nodiscard]] inline QIcon topListIcon() {
    return QIcon(QStringLiteral(":/icons/toplist.xpm"));
}

// The icon of the information window: a red exclamation mark on blue.
[[nodiscard]] inline QIcon infoIcon() {
    return QIcon(QStringLiteral(":/icons/info.xpm"));
}

}  // namespace vurmalo
