#pragma once

#include <QAccessible>

class QWidget;

namespace vurmalo {

// Gives a widget the role that screen readers announce it by, where the role Qt guesses from its
// class is wrong: a picture drawn inside a frame is announced as a window frame, which Orca takes
// for a window of its own and says nothing of when it takes the focus. Set before anything asks
// for the widget's accessible interface: Qt makes that interface once.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

}  // namespace vurmalo
