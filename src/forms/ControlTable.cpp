#include "forms/ControlTable.h"

#include "forms/DisplayContrast.h"
#include "forms/Face.h"
#include "forms/WholeLetters.h"
#include "forms/WholeText.h"

#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <stdexcept>

namespace vurmalo {
namespace {

// The text field of an editable list. setEditable() would prepare the list's popup and make a
// completer over its items, which together cost more at start than the rest of the list; a list
// given a text field that has a completer (here an empty one) makes none, and it makes its popup
// when the popup is first opened.
[[nodiscard]] QLineEdit* textFieldWithoutCompletion(QComboBox& combo) {
    auto* field = new QLineEdit(&combo);
    // As setEditable() makes its field.
    field->setPalette(combo.palette());
    field->setCompleter(new QCompleter(field));
    return field;
}

// Keeps the list's current item on the name its text field shows, however the text got there
// (typed, set by the program, picked): the arrow keys and the open list then move from the name
// the player sees, not from an item the text no longer shows. A text that is no item leaves the
// current item as it was. The field keeps its text and its cursor: the list only writes an item
// into the field where the two differ.
void keepCurrentItemOnText(QComboBox& combo) {
    QObject::connect(
        combo.lineEdit(), &QLineEdit::textChanged, &combo, [&combo](const QString& text) {
            const int shown = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (shown >= 0 && shown != combo.currentIndex()) {
                combo.setCurrentIndex(shown);
            }
        });
}

[[nodiscard]] QWidget* createOfKind(QWidget& window, const ControlRow& row) {
    // Screen readers read the text of every box and list whole, from the first box made on.
    tellTextBoxesWhole();
    switch (row.kind) {
        case Kind::Picture:
            if (row.makePicture == nullptr) {
                throw std::logic_error("a picture without a maker");
            }
            return row.makePicture(window);
        case Kind::Label: {
            auto* label = new QLabel(fromView(row.text), &window);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(row.alignment);
            WholeLetters::keep(*label);
            return label;
        }
        case Kind::Display:
        case Kind::Edit: {
            auto* box = new QLineEdit(fromView(row.text), &window);
            box->setAlignment(row.alignment);
            if (row.kind == Kind::Display) {
                box->setReadOnly(true);
                box->setEnabled(false);
                DisplayContrast::keepReadable(*box);
            }
            WholeLetters::keep(*box);
            // A box tells screen readers where its cursor stands the first time the cursor
            // moves, and a box nothing was written into first moves it when it first takes the
            // focus, just before Qt tells the focus: Orca then takes the box for the focus
            // silently and never announces it. Placed once here, the cursor is no news then. A
            // display takes the focus only once a window has written into it and opened it.
            if (row.kind == Kind::Edit) {
                box->setCursorPosition(box->cursorPosition());
            }
            return box;
        }
        case Kind::Combo: {
            // Enter must not add the typed text to the list, and nothing completes a half-typed
            // name: whoever reads the list takes its text exactly as typed. The window puts in
            // the items and then the text.
            auto* combo = new QComboBox(&window);
            combo->setLineEdit(textFieldWithoutCompletion(*combo));
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The empty completer only kept the list from making one; this takes it away.
            combo->setCompleter(nullptr);
            keepCurrentItemOnText(*combo);
            WholeLetters::keep(*combo);
            return combo;
        }
        case Kind::Button: {
            auto* button = new QPushButton(fromView(row.text), &window);
            button->setAutoDefault(false);
            button->setDefault(false);
            return button;
        }
        case Kind::Shape: {
            auto* shape = new QFrame(&window);
            shape->setFrameStyle(QFrame::Box | QFrame::Plain);
            shape->setLineWidth(1);
            shape->setAttribute(Qt::WA_TransparentForMouseEvents);
            return shape;
        }
    }
    throw std::logic_error("unknown kind of control");
}

}  // namespace

QString fromView(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* createControl(QWidget& window, const ControlRow& row) {
    QWidget* control = createOfKind(window, row);
    control->setObjectName(fromView(row.name));
    if (row.pointSize > 0) {
        control->setFont(garamond(row.pointSize));
    }
    control->setGeometry(row.rect.pixels());
    if (!row.accessibleName.empty()) {
        control->setAccessibleName(fromView(row.accessibleName));
    }
    return control;
}

void createControls(QWidget& window, std::span<const ControlRow> rows,
                    std::span<QWidget*> widgets) {
    if (widgets.size() != rows.size()) {
        throw std::logic_error("one widget for each row");
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        widgets[i] = createControl(window, rows[i]);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].captionOf.empty()) {
            continue;
        }
        auto* label = static_cast<QLabel*>(widgets[i]);
        QWidget* captioned = widgets[rowOf(rows, rows[i].captionOf)];
        label->setBuddy(captioned);
        if (auto* list = qobject_cast<QComboBox*>(captioned)) {
            list->lineEdit()->setAccessibleName(label->text());
        }
    }
}

}  // namespace vurmalo
