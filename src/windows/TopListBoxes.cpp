/*
 * Builds the top-list controls from the row table, keeps pointers to the ten boxes by place, and
 * moves the list between those boxes and the top-list file. Places run from 1 to placeCount,
 * index() turns a place into a 0-based slot, and the box accessors check bounds with at().
 */
#include "windows/TopListBoxes.h"

#include "toplist/TopListFile.h"
#include "windows/NameValidator.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace vurmalo {
namespace {

// Where topListControlRows() puts the name box and the score box of a place.
[[nodiscard]] constexpr std::size_t nameRow(std::size_t index) {
    // Row 0 is the heading and each place then takes three rows (label, name, score): place index
    // 1 gives name row 5 and score row 6.
    return 2 + 3 * index;
}
[[nodiscard]] constexpr std::size_t scoreRow(std::size_t index) {
    return 3 + 3 * index;
}

// Fails the build if topListControlRows() stops putting display boxes at the rows nameRow() and
// scoreRow() give, which the constructor's casts rely on.
[[nodiscard]] consteval bool boxesWhereExpected() {
    const auto rows = topListControlRows({0, 0, 1, 1}, {0, 0, 0, 0, 0});
    for (std::size_t i = 0; i < placeCount; ++i) {
        if (rows[nameRow(i)].name != nameBoxNames[i] || rows[nameRow(i)].kind != Kind::Display ||
            rows[scoreRow(i)].name != scoreBoxNames[i] || rows[scoreRow(i)].kind != Kind::Display) {
            return false;
        }
    }
    return true;
}
static_assert(boxesWhereExpected());

// Place 1 maps to slot 0; place 0 wraps to a huge size_t, which at() in the box accessors rejects.
[[nodiscard]] std::size_t index(int place) {
    return static_cast<std::size_t>(place - 1);
}

}  // namespace

TopListBoxes::TopListBoxes(QWidget& window, const QDir& dir,
                           std::span<const ControlRow, topListRowCount> rows)
    : dir_(dir) {
    std::array<QWidget*, topListRowCount> made{};
    createControls(window, rows, made);
    for (std::size_t i = 0; i < placeCount; ++i) {
        names_[i] = static_cast<QLineEdit*>(made[nameRow(i)]);
        scores_[i] = static_cast<QLineEdit*>(made[scoreRow(i)]);
    }
}

void TopListBoxes::chainTabOrderAfter(QWidget& first) {
    QWidget* previous = &first;
    for (int place = 1; place <= placeCount; ++place) {
        QWidget::setTabOrder(previous, &nameBox(place));
        QWidget::setTabOrder(&nameBox(place), &scoreBox(place));
        previous = &scoreBox(place);
    }
}

std::optional<FileError> TopListBoxes::TopListaFrissites() {
    const TopListRead read = TopListaBeolvasas(dir_);
    if (read.error) {
        return read.error;
    }
    setList(read.list);
    return std::nullopt;
}

TopList TopListBoxes::list() const {
    TopList list;
    for (int place = 1; place <= placeCount; ++place) {
        list[index(place)] = {nameBox(place).text(), scoreBox(place).text()};
    }
    return list;
}

void TopListBoxes::setList(const TopList& list) {
    for (int place = 1; place <= placeCount; ++place) {
        // Going through showName() lets a box with a NameValidator keep the name whole, even when
        // it is longer than the typing limit or holds a quote.
        showName(nameBox(place), list[index(place)].name);
        scoreBox(place).setText(list[index(place)].score);
    }
}

QString TopListBoxes::spokenList() const {
    QStringList places;
    for (int place = 1; place <= placeCount; ++place) {
        places.append(QStringLiteral("%1. %2, %3 pont.")
                          .arg(place)
                          .arg(nameBox(place).text(), scoreBox(place).text()));
    }
    return places.join(u' ');
}

QLineEdit& TopListBoxes::nameBox(int place) const {
    return *names_.at(index(place));
}

QLineEdit& TopListBoxes::scoreBox(int place) const {
    return *scores_.at(index(place));
}

}  // namespace vurmalo
