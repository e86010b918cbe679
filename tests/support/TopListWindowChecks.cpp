/*
 * Checks for the closing window and the viewer, built on Qt Test: the ten boxes are read by object
 * name, and window, control and error-box properties are compared with expected values. Because
 * QCOMPARE and QVERIFY return from the function on the first mismatch, later checks in the same
 * function do not run after a failure.
 */
#include "TopListWindowChecks.h"

#include "MessageBoxAnswerer.h"

#include "forms/Face.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

QStringList topListBoxTexts(const QWidget& window) {
    QStringList texts;
    // Place by place, name before score: place 3's name lands at index 4 and its score at index 5.
    for (int place = 1; place <= 5; ++place) {
        for (const QString& name :
             {QStringLiteral("txtTopNev%1"), QStringLiteral("txtTopPont%1")}) {
            texts << window.findChild<QLineEdit*>(name.arg(place))->text();
        }
    }
    return texts;
}

void verifyTopListWindow(const QWidget& window, QSize size) {
    QCOMPARE(window.windowTitle(), QStringLiteral("Top Lista"));
    QCOMPARE(window.size(), size);
    QVERIFY(!window.windowIcon().isNull());
    // Sizable: no fixed size.
    QVERIFY(window.minimumSize() != window.maximumSize());
    // The close button must be present, but the minimize and maximize buttons must be absent.
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void verifyTopListControl(const QWidget& control, const QRect& geometry, const QString& caption,
                          double pointSize) {
    QCOMPARE(control.geometry(), geometry);
    // Both fonts are compared by their resolved family, so a system that substitutes a font for
    // Garamond still matches.
    QCOMPARE(QFontInfo(control.font()).family(), QFontInfo(vurmalo::garamond(pointSize)).family());
    QVERIFY(control.font().bold());
    QCOMPARE(control.font().pointSizeF(), pointSize);
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        QCOMPARE(label->text(), caption);
        // The mask drops the vertical bits, so only the horizontal centring is compared.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    } else if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        // Score boxes are told apart by their object-name prefix.
        const Qt::Alignment side = edit->objectName().startsWith(QStringLiteral("txtTopPont"))
                                       ? Qt::AlignRight
                                       : Qt::AlignLeft;
        QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, side);
    }
}

void verifyFileErrorEnded(const vurmalo::test::MessageBoxAnswerer& answerer,
                          const QList<int>& ends) {
    // This check comes first so that last() is never reached on an empty list.
    QVERIFY(!answerer.seen().empty());
    QCOMPARE(answerer.last().icon, QMessageBox::Critical);
    QCOMPARE(answerer.last().title, QStringLiteral("Vurmalo"));
    // On failure, the box's actual text is printed.
    QVERIFY2(answerer.last().text.contains(QStringLiteral("vurmalo.pont")),
             qPrintable(answerer.last().text));
    QCOMPARE(ends.size(), 1);
    QVERIFY(ends.front() != 0);
}
