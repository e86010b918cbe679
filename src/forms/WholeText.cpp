#include "forms/WholeText.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace vurmalo {
namespace {

// A text box as screen readers read it: its text, cursor and selection, and editing by a
// screen reader, as Qt tells them, with the text's attributes in one run.
class WholeTextBox final : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit WholeTextBox(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        QString told;
        if (t == QAccessible::Value) {
            told = shown(box().text());
        }
        return told.isEmpty() ? QAccessibleWidget::text(t) : told;
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (!acceptable(text)) {
            return;
        }
        box().setText(text);
    }

    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (box().isReadOnly()) {
            state.readOnly = true;
        } else {
            state.editable = true;
        }
        if (box().echoMode() != QLineEdit::Normal) {
            state.passwordEdit = true;
        }
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (t == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    // The text.
    [[nodiscard]] QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) {
            return {};
        }
        return shown(box().text()).mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override {
        return static_cast<int>(box().text().size());
    }
    // A box has no attributes: the one run of them is its whole text.
    [[nodiscard]] QString attributes(int /*offset*/, int* startOffset,
                                     int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // The cursor and the selection.
    [[nodiscard]] int cursorPosition() const override { return box().cursorPosition(); }
    void setCursorPosition(int position) override { box().setCursorPosition(position); }
    [[nodiscard]] int selectionCount() const override { return box().hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0) {
            return;
        }
        *startOffset = box().selectionStart();
        *endOffset = *startOffset + static_cast<int>(box().selectedText().size());
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            box().deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            box().setSelection(startOffset, endOffset - startOffset);
        }
    }

    // Where the characters stand: the box lays its one line out in the room inside its frame
    // and margins, by its alignment.
    [[nodiscard]] QRect characterRect(int offset) const override {
        const QString line = shown(box().text());
        if (offset < 0 || offset >= line.size()) {
            return {};
        }
        const QFontMetrics metrics(box().font());
        const QRect room = box().contentsRect().marginsRemoved(box().textMargins());
        const int width = metrics.horizontalAdvance(line);
        int left = room.left();
        if ((box().alignment() & Qt::AlignHCenter) != 0) {
            left += (room.width() - width) / 2;
        } else if ((box().alignment() & Qt::AlignRight) != 0) {
            left = room.right() - width;
        }
        const QRect character(left + metrics.horizontalAdvance(line.left(offset)),
                              room.top() + (room.height() - metrics.height()) / 2,
                              metrics.horizontalAdvance(line.mid(offset, 1)), metrics.height());
        return character.translated(box().mapToGlobal(QPoint(0, 0)));
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
        return box().cursorPositionAt(box().mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        box().setCursorPosition(endIndex);
        box().setCursorPosition(startIndex);
    }

    // Editing by a screen reader, as far as the box allows it.
    void deleteText(int startOffset, int endOffset) override {
        edit(box().text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        edit(box().text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit(box().text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    [[nodiscard]] QLineEdit& box() const { return *static_cast<QLineEdit*>(widget()); }

    // The text as the box shows it: a box that hides what is typed tells no text.
    [[nodiscard]] QString shown(const QString& text) const {
        return box().echoMode() == QLineEdit::Normal ? text : QString();
    }

    [[nodiscard]] bool acceptable(QString text) const {
        const QValidator* validator = box().validator();
        int position = 0;
        return validator == nullptr ||
               validator->validate(text, position) == QValidator::Acceptable;
    }

    void edit(const QString& text) {
        if (!box().isReadOnly() && acceptable(text)) {
            box().setText(text);
        }
    }
};

// Qt asks each factory in turn for an object's interface, the last installed first, by the names
// of the object's classes from its own on; this one answers for the text box, which Qt's own
// factory would, and leaves every other object, kinds of text boxes of their own too, to Qt.
QAccessibleInterface* wholeTextInterface(const QString& className, QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    if (box == nullptr || className != u"QLineEdit") {
        return nullptr;
    }
    return new WholeTextBox(box);
}

}  // namespace

void tellTextBoxesWhole() {
    static const bool installed = [] {
        QAccessible::installFactory(wholeTextInterface);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace vurmalo
