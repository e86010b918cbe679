#pragma once

#include "toplist/TopList.h"

#include <QDir>
#include <QRect>

#include <array>

class QLineEdit;
class QWidget;

namespace vurmalo {

// The heading, the place labels and the ten boxes in which both top-list windows show the list,
// and the reading of the file into them that the two windows share.
class TopListBoxes {
public:
    // The heading's rectangle and the tops of the five rows, in twips.
    struct Layout {
        QRect heading;
        std::array<int, 5> rowTops;
    };

    TopListBoxes(QWidget& window, const QDir& dir, const Layout& layout);

    // Puts the boxes into the tab order after the given control: name 1, score 1, name 2, ...
    void chainTabOrderAfter(QWidget& first);

    // Reads the file and puts place i's name and score into the boxes of row i; whether a box is
    // enabled or editable stays as it was. A failed read is reported, the program end is
    // requested and false is returned.
    bool TopListaFrissites();

    // The list as the boxes show it, and the boxes set from a list.
    [[nodiscard]] TopList list() const;
    void setList(const TopList& list);

    // The boxes of place 1 to 5.
    [[nodiscard]] QLineEdit& nameBox(int place) const;
    [[nodiscard]] QLineEdit& scoreBox(int place) const;

private:
    QWidget& window_;
    QDir dir_;
    std::array<QLineEdit*, 5> names_{};
    std::array<QLineEdit*, 5> scores_{};
};

}  // namespace vurmalo
