#pragma once

#include "forms/ControlTable.h"
#include "forms/Face.h"
#include "toplist/TopList.h"

#include <QDir>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

class QLineEdit;
class QWidget;

namespace vurmalo {

// The names and texts of the controls of place 1 to 5 in both top-list windows.
inline constexpr std::array<std::u16string_view, placeCount> placeLabelNames{
    u"Label2", u"Label3", u"Label4", u"Label5", u"Label6"};
inline constexpr std::array<std::u16string_view, placeCount> placeCaptions{u"1.", u"2.", u"3.",
                                                                           u"4.", u"5."};
inline constexpr std::array<std::u16string_view, placeCount> nameBoxNames{
    u"txtTopNev1", u"txtTopNev2", u"txtTopNev3", u"txtTopNev4", u"txtTopNev5"};
inline constexpr std::array<std::u16string_view, placeCount> scoreBoxNames{
    u"txtTopPont1", u"txtTopPont2", u"txtTopPont3", u"txtTopPont4", u"txtTopPont5"};
// The place number alone would be read out as "1." for both boxes of a row, so each box says
// which place and what it holds.
inline constexpr std::array<std::u16string_view, placeCount> nameBoxAccessibleNames{
    u"1. helyezett neve", u"2. helyezett neve", u"3. helyezett neve", u"4. helyezett neve",
    u"5. helyezett neve"};
inline constexpr std::array<std::u16string_view, placeCount> scoreBoxAccessibleNames{
    u"1. helyezett pontszáma", u"2. helyezett pontszáma", u"3. helyezett pontszáma",
    u"4. helyezett pontszáma", u"5. helyezett pontszáma"};

// The heading, then the place label, the name box and the score box of each place.
inline constexpr std::size_t topListRowCount = 1 + 3 * std::size_t{placeCount};

// The rows of the heading, the place labels and the ten boxes in which a top-list window shows
// the list: the heading at its rectangle (running past the client area where it overhangs),
// place i's row at the i-th top, and the same columns in both windows. Every text is in the
// large size; the boxes are displays until the window opens one.
[[nodiscard]] constexpr std::array<ControlRow, topListRowCount> topListControlRows(
    TwipsRect heading, std::array<int, placeCount> rowTops, bool headingOverhangs = false) {
    // Columns of a row, in twips: the place label, the name box and the score box.
    constexpr int labelLeft = 120;
    constexpr int labelSize = 375;
    constexpr int nameLeft = 600;
    constexpr int nameWidth = 3015;
    constexpr int scoreLeft = 3720;
    constexpr int scoreWidth = 855;
    constexpr int boxHeight = 390;
    constexpr Qt::Alignment centredOnTop = Qt::AlignHCenter | Qt::AlignTop;

    std::array<ControlRow, topListRowCount> rows{};
    rows[0] = {.name = u"Label1",
               .kind = Kind::Label,
               .rect = heading,
               .text = u"Vurmalo Top Lista",
               .alignment = centredOnTop,
               .pointSize = largePointSize,
               .overhangs = headingOverhangs};
    for (std::size_t i = 0; i < placeCount; ++i) {
        const int top = rowTops[i];
        rows[1 + 3 * i] = {.name = placeLabelNames[i],
                           .kind = Kind::Label,
                           .rect = {labelLeft, top, labelSize, labelSize},
                           .text = placeCaptions[i],
                           .alignment = centredOnTop,
                           .pointSize = largePointSize,
                           .captionOf = nameBoxNames[i]};
        rows[2 + 3 * i] = {.name = nameBoxNames[i],
                           .kind = Kind::Display,
                           .rect = {nameLeft, top, nameWidth, boxHeight},
                           .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                           .pointSize = largePointSize,
                           .accessibleName = nameBoxAccessibleNames[i]};
        rows[3 + 3 * i] = {.name = scoreBoxNames[i],
                           .kind = Kind::Display,
                           .rect = {scoreLeft, top, scoreWidth, boxHeight},
                           .alignment = Qt::AlignRight | Qt::AlignVCenter,
                           .pointSize = largePointSize,
                           .accessibleName = scoreBoxAccessibleNames[i]};
    }
    return rows;
}

// The heading, the place labels and the ten boxes in which both top-list windows show the list,
// and the reading of the file into them that the two windows share.
class TopListBoxes {
public:
    // Makes the controls of the rows, which topListControlRows() gave.
    TopListBoxes(QWidget& window, const QDir& dir,
                 std::span<const ControlRow, topListRowCount> rows);

    // Puts the boxes into the tab order after the given control: name 1, score 1, name 2, ...
    void chainTabOrderAfter(QWidget& first);

    // Reads the file and puts place i's name and score into the boxes of row i; whether a box is
    // enabled or editable stays as it was. A failed read changes no box and gives its error.
    [[nodiscard]] std::optional<FileError> TopListaFrissites();

    // The list as the boxes show it, and the boxes set from a list.
    [[nodiscard]] TopList list() const;
    void setList(const TopList& list);

    // The list as a screen reader says it: "1. Anna, 75 pont. 2. ...".
    [[nodiscard]] QString spokenList() const;

    // The boxes of place 1 to 5.
    [[nodiscard]] QLineEdit& nameBox(int place) const;
    [[nodiscard]] QLineEdit& scoreBox(int place) const;

private:
    QDir dir_;
    std::array<QLineEdit*, placeCount> names_{};
    std::array<QLineEdit*, placeCount> scores_{};
};

}  // namespace vurmalo
