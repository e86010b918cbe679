#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vurmalo::test {
class MessageBoxAnswerer;
}
class QWidget;

// Checks shared by the tests of the closing window and the viewer. They report through Qt Test
// and stop at their first failure; a caller that goes on afterwards tests
// QTest::currentTestFailed() first.

// The texts of the ten boxes: name 1, score 1, name 2, ... score 5.
[[nodiscard]] QStringList topListBoxTexts(const QWidget& window);

// Titled "Top Lista", at the given client size, with an icon, a sizable border and a close button
// only.
void verifyTopListWindow(const QWidget& window, QSize size);

// A control in bold Garamond at the given place and point size: a label centred with the caption,
// a button with the caption that Enter does not click, a box aligned left (names) or right
// (scores, "txtTopPont...").
void verifyTopListControl(const QWidget& control, const QRect& geometry, const QString& caption,
                          double pointSize);

// A failed read or write of the top-list file: an error box naming the file, and one end of the
// program with a non-zero code.
void verifyFileErrorEnded(const vurmalo::test::MessageBoxAnswerer& answerer,
                          const QList<int>& ends);
