#pragma once

#include "forms/Twips.h"

#include <QString>
#include <Qt>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vurmalo {

// What a control is. A display is a text box that is disabled (it takes no focus and shows its
// text in the disabled style) and read-only. A picture is a widget of the window's own.
enum class Kind { Picture, Label, Display, Edit, Combo, Button, Shape };

// Makes the widget of a picture as a child of the window.
using PictureMaker = QWidget* (*)(QWidget& window);

// One control of a window: each window's table of these rows is the one place that says what its
// controls are. A row leaves out what does not apply to it.
struct ControlRow {
    // The control's name, which is also its Qt object name.
    std::u16string_view name;
    Kind kind;
    TwipsRect rect;
    // The caption of a label or a button, the starting text of a box or a list.
    std::u16string_view text = {};
    // Where a label or a text box puts its text.
    Qt::Alignment alignment = {};
    // The size of its "Garamond" in points; 0 keeps the window's font.
    double pointSize = 0;
    // A label: the control it captions, which a screen reader then announces by the caption.
    std::u16string_view captionOf = {};
    // A control that no caption names alone: what a screen reader announces for it.
    std::u16string_view accessibleName = {};
    // Whether it may run past the right edge of the client area, as one heading always has.
    bool overhangs = false;
    // A picture: what makes its widget.
    PictureMaker makePicture = nullptr;
};

// The class each kind of control is made as.
template <Kind kind>
struct WidgetOfKind;
template <>
struct WidgetOfKind<Kind::Picture> {
    using type = QWidget;
};
template <>
struct WidgetOfKind<Kind::Label> {
    using type = QLabel;
};
template <>
struct WidgetOfKind<Kind::Display> {
    using type = QLineEdit;
};
template <>
struct WidgetOfKind<Kind::Edit> {
    using type = QLineEdit;
};
template <>
struct WidgetOfKind<Kind::Combo> {
    using type = QComboBox;
};
template <>
struct WidgetOfKind<Kind::Button> {
    using type = QPushButton;
};
template <>
struct WidgetOfKind<Kind::Shape> {
    using type = QFrame;
};
template <Kind kind>
using WidgetOf = typename WidgetOfKind<kind>::type;

// Checks of a table, for static_assert.

// The index of the named row. Where a constant is needed (a template argument, a constexpr
// variable), a name that no row has does not compile.
[[nodiscard]] constexpr std::size_t rowOf(std::span<const ControlRow> rows,
                                          std::u16string_view name) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == name) {
            return i;
        }
    }
    throw "no control of that name";
}

[[nodiscard]] consteval bool hasRow(std::span<const ControlRow> rows, std::u16string_view name) {
    for (const ControlRow& row : rows) {
        if (row.name == name) {
            return true;
        }
    }
    return false;
}

[[nodiscard]] consteval bool namesAreUnique(std::span<const ControlRow> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name.empty()) {
            return false;
        }
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[i].name == rows[j].name) {
                return false;
            }
        }
    }
    return true;
}

// Every control has a size and lies within the client area; one that overhangs may run past its
// right edge.
[[nodiscard]] consteval bool insideClientArea(std::span<const ControlRow> rows, TwipsSize client) {
    for (const ControlRow& row : rows) {
        const TwipsRect& r = row.rect;
        const bool fitsAcross = row.overhangs || r.left + r.width <= client.width;
        if (r.left < 0 || r.top < 0 || r.width <= 0 || r.height <= 0 || !fitsAcross ||
            r.top + r.height > client.height) {
            return false;
        }
    }
    return true;
}

// Every caption names a control of the table, and only labels caption.
[[nodiscard]] consteval bool captionsNameControls(std::span<const ControlRow> rows) {
    for (const ControlRow& row : rows) {
        if (!row.captionOf.empty() && (row.kind != Kind::Label || !hasRow(rows, row.captionOf))) {
            return false;
        }
    }
    return true;
}

// The controls of the rows can take the focus.
[[nodiscard]] consteval bool canTakeFocus(std::span<const ControlRow> rows,
                                          std::span<const std::size_t> order) {
    for (const std::size_t row : order) {
        const Kind kind = rows[row].kind;
        if (kind == Kind::Label || kind == Kind::Display || kind == Kind::Shape) {
            return false;
        }
    }
    return true;
}

// Every picture names what makes it, and only pictures do.
[[nodiscard]] consteval bool picturesHaveMakers(std::span<const ControlRow> rows) {
    for (const ControlRow& row : rows) {
        if ((row.kind == Kind::Picture) != (row.makePicture != nullptr)) {
            return false;
        }
    }
    return true;
}

// A text of a table as a QString.
[[nodiscard]] QString fromView(std::u16string_view text);

// Checks a window's table in a static_assert: names unique, controls inside the client area,
// captions naming controls of the table, pictures naming their makers. A fault stops the compiler
// at the line that says it.
[[nodiscard]] consteval bool tableIsSound(std::span<const ControlRow> rows, TwipsSize client) {
    if (!namesAreUnique(rows)) {
        throw "two controls of the table share a name, or one has none";
    }
    if (!insideClientArea(rows, client)) {
        throw "a control of the table lies outside the client area";
    }
    if (!captionsNameControls(rows)) {
        throw "a caption of the table names no control of the table";
    }
    if (!picturesHaveMakers(rows)) {
        throw "a picture of the table names nothing that makes it, or another control does";
    }
    return true;
}

// Creates the control of a row as a child of the window: named, placed, with its text, alignment
// and font size, and what its kind implies (a display is disabled and read-only and keeps its text
// readable, a button is never the default one, a list is editable and adds nothing typed to its
// items, an outline is one plain pixel and lets clicks through, and the letters of a label, a
// box and a list stay whole). The look particular to a window is the window's to add.
QWidget* createControl(QWidget& window, const ControlRow& row);

// Makes the controls of the rows in their order, as createControl() does, and gives each caption
// the control it names: a screen reader then announces that control by the caption, and the text
// field inside a list by the list's caption.
void createControls(QWidget& window, std::span<const ControlRow> rows, std::span<QWidget*> widgets);

// Each window's file instantiates Controls on a table of its own, of the same name as other
// files' tables (controlRows, ownRows) in its unnamed namespace. GCC 14 gives such instantiations
// one shared name across files and the linker keeps only one of them, so a window whose
// constructor is not inlined (a debug build) fills the controls of another window's table. In an
// unnamed namespace of its own, the template belongs to each file alone.
namespace {

// The controls of a window's table, made in the order of its rows. Each is reached by its row as
// the class its kind makes, so a member bound to a row whose kind changes no longer compiles.
template <const auto& table>
class Controls {
public:
    explicit Controls(QWidget& window) { createControls(window, table, widgets_); }

    template <std::size_t row>
    [[nodiscard]] WidgetOf<table[row].kind>* get() const {
        return static_cast<WidgetOf<table[row].kind>*>(widgets_[row]);
    }

    [[nodiscard]] QWidget* operator[](std::size_t row) const { return widgets_.at(row); }

private:
    std::array<QWidget*, table.size()> widgets_{};
};

}  // namespace

// The rows of two tables one after the other.
template <std::size_t first, std::size_t second>
[[nodiscard]] constexpr std::array<ControlRow, first + second> joinedRows(
    const std::array<ControlRow, first>& a, const std::array<ControlRow, second>& b) {
    std::array<ControlRow, first + second> rows{};
    for (std::size_t i = 0; i < first; ++i) {
        rows[i] = a[i];
    }
    for (std::size_t i = 0; i < second; ++i) {
        rows[first + i] = b[i];
    }
    return rows;
}

}  // namespace vurmalo
