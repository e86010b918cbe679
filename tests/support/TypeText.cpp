/*
 * Sends the text as one key click per code point, each event carrying that single character.
 */
#include "TypeText.h"

#include <QTest>
#include <QWidget>

namespace vurmalo::test {

void typeText(QWidget* widget, const QString& text) {
    for (const char32_t codePoint : text.toUcs4()) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&codePoint, 1),
                            Qt::NoModifier);
    }
}

}  // namespace vurmalo::test
