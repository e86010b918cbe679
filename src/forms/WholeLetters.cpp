#include "forms/WholeLetters.h"

#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>
#include <vector>

namespace vurmalo {
namespace {

// The letters that reach furthest from the baseline: the accented capitals of Hungarian above it,
// the descenders below it.
constexpr char16_t highestLetters[] = u"ÁÉÍÓÖŐÚÜŰ";
constexpr char16_t lowestLetters[] = u"gjpqy";

// The rows of a list as the toolkit draws them, with room for the ink of the face's letters: the
// style centres a row's line in the row and clips the text to it. Where the face's descent holds
// its descenders, as it mostly does, the row grows by the room for the accents and its line stands
// at its bottom, right under that room; otherwise the line stays centred, with the larger
// overhang's room on both sides of it.
class RoomyRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const WholeLetters::Overhang room = WholeLetters::overhang(option.font);
        size.rheight() += room.below == 0 ? room.above : 2 * std::max(room.above, room.below);
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (WholeLetters::overhang(option->font).below == 0) {
            option->displayAlignment =
                (option->displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignBottom;
        }
    }
};

// How far the letters of a font reach, measured once for each font: the windows ask it of every
// control they make.
struct Reach {
    WholeLetters::Overhang overhang;
    int ascent = 0;
    // Rows of the highest letters' ink above the baseline.
    int inkAbove = 0;
    // The height of the glyphs of the highest and the lowest letters together, at least the
    // line's.
    int glyphsHeight = 0;
};

[[nodiscard]] Reach reachOf(const QFont& font) {
    // A font by what it asks for and the face it resolves to: "Garamond" is another face before
    // and after the program names its substitute. Kept as texts, which outlive the fonts.
    static std::vector<std::pair<QString, Reach>> measured;
    const QString key = font.key() + u'/' + QFontInfo(font).family();
    for (const auto& [known, reach] : measured) {
        if (known == key) {
            return reach;
        }
    }
    const QFontMetrics metrics(font);
    const QRect highest = metrics.tightBoundingRect(QString::fromUtf16(highestLetters));
    const QRect lowest = metrics.tightBoundingRect(QString::fromUtf16(lowestLetters));
    Reach reach;
    // Rows above the baseline are negative, the first row below it is 0.
    reach.overhang = {std::max(0, -highest.top() - metrics.ascent()),
                      std::max(0, lowest.bottom() + 1 - metrics.descent())};
    reach.ascent = metrics.ascent();
    reach.inkAbove = -highest.top();
    reach.glyphsHeight = std::max(
        metrics.height(),
        metrics.boundingRect(QString::fromUtf16(highestLetters) + QString::fromUtf16(lowestLetters))
            .height());
    measured.emplace_back(key, reach);
    return reach;
}

// The height of the area inside the box's frame that the box lays its text out in and clips it
// to, as it gives its style the box to measure.
[[nodiscard]] int textAreaHeight(const QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box).height();
}

// How many pixels the line of a box's text must come down so that the accents stay within its
// text area. The box centres its line by the height of the glyphs of its text, at least the
// line's height, and draws the line from the top of that height: so a text with accents above
// the ascent stands highest. Lowering the line by n pixels is asking for a text area 2n pixels
// taller at the bottom, where the line then is centred n pixels lower.
[[nodiscard]] int lineLowering(const QLineEdit& box) {
    const Reach reach = reachOf(box.font());
    const int height = textAreaHeight(box);
    int lowering = 0;
    while ((height + 2 * lowering - reach.glyphsHeight + 1) / 2 + reach.ascent - reach.inkAbove <
           0) {
        ++lowering;
    }
    return lowering;
}

}  // namespace

WholeLetters::Overhang WholeLetters::overhang(const QFont& font) {
    return reachOf(font).overhang;
}

void WholeLetters::keep(QLabel& label) {
    auto* watcher = new WholeLetters(label);
    label.installEventFilter(watcher);
    watcher->update();
}

void WholeLetters::keep(QLineEdit& box) {
    auto* watcher = new WholeLetters(box);
    box.installEventFilter(watcher);
    watcher->update();
}

void WholeLetters::keep(QComboBox& list) {
    if (QLineEdit* field = list.lineEdit()) {
        keep(*field);
    }
    // Styles whose lists open as menus draw menu rows of their own, which have the room.
    if (qobject_cast<QStyledItemDelegate*>(list.itemDelegate()) != nullptr) {
        list.setItemDelegate(new RoomyRows(&list));
    }
}

WholeLetters::WholeLetters(QWidget& control) : QObject(&control), control_(control) {}

bool WholeLetters::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &control_ &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
         event->type() == QEvent::Resize)) {
        update();
    }
    return false;
}

void WholeLetters::update() {
    if (auto* label = qobject_cast<QLabel*>(&control_)) {
        const Overhang room = overhang(label->font());
        label->setContentsMargins(0, room.above, 0, room.below);
    } else if (auto* box = qobject_cast<QLineEdit*>(&control_)) {
        box->setTextMargins(0, 0, 0, -2 * lineLowering(*box));
    }
}

}  // namespace vurmalo
