#pragma once

#include <QString>

class QWidget;

namespace vurmalo::test {

// Types the text into the widget one character at a time, as key events carrying the character.
// QTest::keyClicks cannot send characters outside Latin-1 (ő, ű, emoji), so each goes as its text.
void typeText(QWidget* widget, const QString& text);

}  // namespace vurmalo::test
