#include "forms/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace vurmalo {
namespace {

// The widget property that holds the role; the factory below reads it.
constexpr char roleProperty[] = "vurmaloAccessibleRole";

// Qt asks each factory in turn for an object's interface; this one answers for the widgets given
// a role and leaves every other object to Qt's own factories.
QAccessibleInterface* interfaceWithRole(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    const QVariant role = widget->property(roleProperty);
    if (!role.isValid()) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void setAccessibleRole(QWidget& widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(interfaceWithRole);
        return true;
    }();
    static_cast<void>(installed);
    widget.setProperty(roleProperty, static_cast<int>(role));
}

}  // namespace vurmalo
