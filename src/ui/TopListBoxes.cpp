#include "ui/TopListBoxes.h"

#include "toplist/TopListFile.h"
#include "ui/DisplayContrast.h"
#include "ui/NameValidator.h"
#include "ui/ProgramEnd.h"
#include "ui/Twips.h"
#include "ui/WindowSetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace vurmalo {
namespace {

// Columns of a row, in twips: the place label, the name box and the score box.
constexpr int labelLeft = 120;
constexpr int labelSize = 375;
constexpr int nameLeft = 600;
constexpr int nameWidth = 3015;
constexpr int scoreLeft = 3720;
constexpr int scoreWidth = 855;
constexpr int boxHeight = 390;

constexpr double textPointSize = 12;

QLabel* makeLabel(QWidget& window, const QString& name, const QString& caption, QRect rect) {
    auto* label = new QLabel(caption, &window);
    label->setObjectName(name);
    label->setFont(garamond(textPointSize));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(rect);
    return label;
}

// A box that shows a text and cannot be reached until the window enables it.
QLineEdit* makeBox(QWidget& window, const QString& name, QRect rect, Qt::Alignment alignment) {
    auto* box = new QLineEdit(&window);
    box->setObjectName(name);
    box->setFont(garamond(textPointSize));
    box->setAlignment(alignment | Qt::AlignVCenter);
    box->setGeometry(rect);
    box->setEnabled(false);
    box->setReadOnly(true);
    DisplayContrast::keepReadable(*box);
    return box;
}

[[nodiscard]] std::size_t index(int place) {
    return static_cast<std::size_t>(place - 1);
}

}  // namespace

TopListBoxes::TopListBoxes(QWidget& window, const QDir& dir, const Layout& layout)
    : window_(window), dir_(dir) {
    makeLabel(window, QStringLiteral("Label1"), QStringLiteral("Vurmalo Top Lista"),
              twipsRect(layout.heading.x(), layout.heading.y(), layout.heading.width(),
                        layout.heading.height()));
    for (int place = 1; place <= 5; ++place) {
        const int top = layout.rowTops[index(place)];
        QLabel* label = makeLabel(window, QStringLiteral("Label%1").arg(place + 1),
                                  QStringLiteral("%1.").arg(place),
                                  twipsRect(labelLeft, top, labelSize, labelSize));
        QLineEdit* name = makeBox(window, QStringLiteral("txtTopNev%1").arg(place),
                                  twipsRect(nameLeft, top, nameWidth, boxHeight), Qt::AlignLeft);
        QLineEdit* score =
            makeBox(window, QStringLiteral("txtTopPont%1").arg(place),
                    twipsRect(scoreLeft, top, scoreWidth, boxHeight), Qt::AlignRight);
        // The place number alone would be read out as "1." for both boxes of the row, so each
        // box says which place and what it holds.
        label->setBuddy(name);
        name->setAccessibleName(QStringLiteral("%1. helyezett neve").arg(place));
        score->setAccessibleName(QStringLiteral("%1. helyezett pontszáma").arg(place));
        names_[index(place)] = name;
        scores_[index(place)] = score;
    }
}

void TopListBoxes::chainTabOrderAfter(QWidget& first) {
    QWidget* previous = &first;
    for (int place = 1; place <= 5; ++place) {
        QWidget::setTabOrder(previous, names_[index(place)]);
        QWidget::setTabOrder(names_[index(place)], scores_[index(place)]);
        previous = scores_[index(place)];
    }
}

bool TopListBoxes::TopListaFrissites() {
    const TopListRead read = TopListaBeolvasas(dir_);
    if (read.error) {
        // Before the window is shown (the viewer reads while it is being created) the report
        // stands on its own in the middle of the screen.
        reportFileErrorAndEnd(window_.isVisible() ? &window_ : nullptr, read.error->message);
        return false;
    }
    setList(read.list);
    return true;
}

TopList TopListBoxes::list() const {
    TopList list;
    for (int place = 1; place <= 5; ++place) {
        list[index(place)] = {nameBox(place).text(), scoreBox(place).text()};
    }
    return list;
}

void TopListBoxes::setList(const TopList& list) {
    for (int place = 1; place <= 5; ++place) {
        showName(nameBox(place), list[index(place)].name);
        scoreBox(place).setText(list[index(place)].score);
    }
}

QLineEdit& TopListBoxes::nameBox(int place) const {
    return *names_.at(index(place));
}

QLineEdit& TopListBoxes::scoreBox(int place) const {
    return *scores_.at(index(place));
}

}  // namespace vurmalo
