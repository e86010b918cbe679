// What the player reads, measured on rendered windows: the contrast of the displays' text against
// their own background in the default and in a dark palette, the digits of the score boxes in
// lining figures, and every letter of every control, of the category list's rows and of the
// message boxes drawn whole, its accents and descenders included.

#include "FixedRandom.h"
#include "RecordedEnds.h"
#include "TopListFileBytes.h"

#include "forms/Face.h"
#include "forms/MessageBox.h"
#include "toplist/TopListFile.h"
#include "windows/FrmFolap.h"
#include "windows/FrmInfo.h"
#include "windows/FrmTopLista.h"
#include "windows/FrmTopListaMutat.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace vurmalo;
using vurmalo::test::FixedRandom;
using vurmalo::test::RecordedEnds;

namespace {

// The WCAG contrast ratio, computed here on its own so that the check does not lean on the
// program's arithmetic.
double relativeLuminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a text box shows inside its frame: the background (its commonest colour), the ink that
// stands out most from it, and the rectangle of the pixels that clearly belong to the text.
struct Rendering {
    QColor background;
    QColor strongestInk;
    double strongestContrast = 1;
    QRect inkBounds;
};

// Pixels whose contrast to the background reaches this are the body of a glyph, not the faint
// edge the antialiasing leaves around it.
constexpr double inkThreshold = 1.5;
// The frame of a box is drawn within this many pixels of its edge.
constexpr int frameWidth = 3;

QColor commonestColour(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

Rendering rendered(QWidget& box) {
    const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = image.rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    Rendering result;
    result.background = commonestColour(image, inside);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel(image.pixel(x, y));
            const double contrast = contrastRatio(pixel, result.background);
            if (contrast > result.strongestContrast) {
                result.strongestContrast = contrast;
                result.strongestInk = pixel;
            }
            if (contrast >= inkThreshold) {
                result.inkBounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return result;
}

// A Fusion palette with a dark window and base, as dark desktop themes give it: light text, and
// the disabled texts a middle grey.
QPalette darkPalette() {
    // The factory hands over the style it makes; only its palette is kept.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark = fusion->standardPalette();
    const QColor window(53, 53, 53);
    const QColor base(42, 42, 42);
    const QColor light(255, 255, 255);
    const QColor grey(127, 127, 127);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, light);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, light);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, light);
    dark.setColor(QPalette::Disabled, QPalette::Text, grey);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    return dark;
}

// The main window's displays by name, as the game addresses them.
const std::map<QString, Control> mainDisplays{
    {QStringLiteral("txtTitok"), Control::txtTitok},
    {QStringLiteral("txtEzMarVolt"), Control::txtEzMarVolt},
    {QStringLiteral("txtOsszesPontszam"), Control::txtOsszesPontszam},
    {QStringLiteral("txtAktualisPontszam"), Control::txtAktualisPontszam},
};

// The ink of a text on a rendered image, compared with the image without the text.
struct Ink {
    // The rows and the columns that hold at least a pixel's worth of ink, summed over their
    // pixels: the partly covered pixels of an antialiased edge add up to about the same amount
    // wherever the glyph stands within a pixel, where a threshold on each pixel would gain or
    // lose a faint row.
    QRect bounds;
    // The colour of the pixel that differs most from the image without the text: the text's own.
    QColor colour;
};

// Below this share of a pixel a difference is no ink but a shade of the background.
constexpr double faintestInk = 0.05;

Ink inkIn(const QImage& shown, const QImage& without, const QRect& area) {
    Ink ink;
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double contrast =
                contrastRatio(QColor(shown.pixel(x, y)), QColor(without.pixel(x, y)));
            if (contrast > strongest) {
                strongest = contrast;
                ink.colour = QColor(shown.pixel(x, y));
            }
        }
    }
    if (!ink.colour.isValid()) {
        return ink;
    }
    const double inkLuminance = relativeLuminance(ink.colour);
    std::map<int, double> rows;
    std::map<int, double> columns;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double background = relativeLuminance(QColor(without.pixel(x, y)));
            if (std::abs(inkLuminance - background) < 0.01) {
                continue;
            }
            const double covered =
                std::clamp((relativeLuminance(QColor(shown.pixel(x, y))) - background) /
                               (inkLuminance - background),
                           0.0, 1.0);
            if (covered >= faintestInk) {
                rows[y] += covered;
                columns[x] += covered;
            }
        }
    }
    const auto extent = [](const std::map<int, double>& masses) {
        std::pair<int, int> span{1, 0};
        for (const auto& [at, mass] : masses) {
            if (mass >= 1) {
                if (span.first > span.second) {
                    span = {at, at};
                }
                span.second = at;
            }
        }
        return span;
    };
    const auto [top, bottom] = extent(rows);
    const auto [left, right] = extent(columns);
    ink.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return ink;
}

QImage filled(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Where an empty control shows text: from the start point as far up, down, left and right as the
// pixels keep to the start's colour, so up to the frame of a box or a button, or to the edges of a
// label, which has none.
QRect insideFrame(const QImage& empty, QPoint start) {
    const QColor background(empty.pixel(start));
    const auto plain = [&](int x, int y) {
        return empty.rect().contains(x, y) &&
               contrastRatio(QColor(empty.pixel(x, y)), background) < inkThreshold;
    };
    QRect area(start, start);
    while (plain(area.left() - 1, start.y())) {
        area.setLeft(area.left() - 1);
    }
    while (plain(area.right() + 1, start.y())) {
        area.setRight(area.right() + 1);
    }
    while (plain(start.x(), area.top() - 1)) {
        area.setTop(area.top() - 1);
    }
    while (plain(start.x(), area.bottom() + 1)) {
        area.setBottom(area.bottom() + 1);
    }
    return area;
}

// The ink of the text drawn in the font and colours with room all round it, where nothing can cut
// it off, relative to the start of its baseline. Drawn on a pixmap, as the windows are.
QRect freeInk(const QFont& font, const QString& text, const QColor& background, const QColor& ink) {
    const QFontMetrics metrics(font);
    const int margin = metrics.height();
    const QPoint origin(margin, margin + metrics.ascent());
    QPixmap pixmap(metrics.horizontalAdvance(text) + 2 * margin, 3 * margin);
    pixmap.fill(background);
    {
        QPainter painter(&pixmap);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(origin, text);
    }
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    return inkIn(image, filled(image.size(), background), image.rect()).bounds.translated(-origin);
}

// Texts made of what reaches furthest from the baseline: the accented capitals above the ascent,
// the descenders below it. A narrow control shows the short one: the capital and the descender
// whose ink reaches furthest together.
const QString longProbe = QStringLiteral(u"ÁŐŰÉ gjpqy");

QString shortProbe(const QFont& font) {
    static std::map<QString, QString> probes;
    QString& furthest = probes[font.key()];
    if (!furthest.isEmpty()) {
        return furthest;
    }
    int furthestHeight = 0;
    for (const QChar capital : QStringLiteral(u"ÁÉÍÓÖŐÚÜŰ")) {
        for (const QChar descender : QStringLiteral(u"gjpqy")) {
            const QString pair = QString(capital) + descender;
            const int height = freeInk(font, pair, Qt::white, Qt::black).height();
            if (height > furthestHeight) {
                furthest = pair;
                furthestHeight = height;
            }
        }
    }
    return furthest;
}

// A text shown in a control, measured: whether its ink is whole and within the control's text
// area, and what was seen, for the failure message.
struct Measured {
    bool whole = false;
    QString seen;
};

// Whether the ink seen is the whole of the text's ink: the same height to the pixel (the accents
// and descenders are all there), and the same width but for a pixel that antialiasing may add or
// take at a side.
Measured compared(const QString& text, const QRect& seen, const QRect& area, const QRect& free) {
    return {!seen.isEmpty() && seen.height() == free.height() &&
                std::abs(seen.width() - free.width()) <= 1,
            QStringLiteral("\"%1\": ink %2x%3 at %4,%5 in the text area %6x%7 at %8,%9; "
                           "drawn freely %10x%11")
                .arg(text)
                .arg(seen.width())
                .arg(seen.height())
                .arg(seen.left())
                .arg(seen.top())
                .arg(area.width())
                .arg(area.height())
                .arg(area.left())
                .arg(area.top())
                .arg(free.width())
                .arg(free.height())};
}

// The control's text area found on its render without a text, then the ink of the text within
// that area, against the ink of the same text drawn freely in the same font and colours. Without
// a text given, the long probe where it fits and the short one where it does not.
Measured measureWholeText(QWidget& control, const std::function<void(const QString&)>& setText,
                          QString text = {}) {
    // No blinking text cursor in the pictures.
    control.clearFocus();
    setText(QString());
    const QImage empty = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = insideFrame(empty, empty.rect().center());
    const QColor background(empty.pixel(area.center()));
    if (text.isEmpty()) {
        text = freeInk(control.font(), longProbe, background, Qt::black).width() < area.width() - 2
                   ? longProbe
                   : shortProbe(control.font());
    }
    setText(text);
    const QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const Ink ink = inkIn(shown, empty, area);
    return compared(text, ink.bounds, area, freeInk(control.font(), text, background, ink.colour));
}

// How to put a text into a control that shows one; empty for the others.
std::function<void(const QString&)> textSetter(QWidget& control) {
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        return [label](const QString& text) { label->setText(text); };
    }
    if (auto* box = qobject_cast<QLineEdit*>(&control)) {
        return [box](const QString& text) { box->setText(text); };
    }
    if (auto* button = qobject_cast<QPushButton*>(&control)) {
        return [button](const QString& text) { button->setText(text); };
    }
    return {};
}

// A control by its name, or a nameless one (the text field of the list) by its parent's.
QString nameOf(const QWidget& control) {
    return control.objectName().isEmpty() && control.parentWidget() != nullptr
               ? control.parentWidget()->objectName() + QStringLiteral("'s field")
               : control.objectName();
}

enum class Window { Main, Closing, Viewer, Info };
enum class Box { Stop, Plain, Question };
enum class Palette { Default, DarkBefore, DarkAfter };

}  // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(Palette)
Q_DECLARE_METATYPE(Box)

class ReadableTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void measurementAgreesWithKnownRatios_data();
    void measurementAgreesWithKnownRatios();
    void displaysAreReadable_data();
    void displaysAreReadable();
    void digitsStandOnTheBaselineWithOneHeight_data();
    void digitsStandOnTheBaselineWithOneHeight();
    void probesReachAsFarAsEachOther();
    void everyControlShowsItsTextWhole_data();
    void everyControlShowsItsTextWhole();
    void categoryListRowsShowTheirTextWhole();
    void messageBoxesShowTheirTextWhole_data();
    void messageBoxesShowTheirTextWhole();

private:
    // Shows the window and makes it the active one, as the program does; the closing window
    // fills its boxes on its activation.
    void open(Window which);
    [[nodiscard]] QLineEdit& box(Window which, const QString& name);

    QPalette defaultPalette_;
    std::unique_ptr<QTemporaryDir> dir_;
    FixedRandom random_;
    RecordedEnds ends_;
    std::optional<vurmalo::OwnRow> ownRow_;
    std::map<Window, std::unique_ptr<QWidget>> windows_;
};

void ReadableTextTest::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    defaultPalette_ = QApplication::palette();
    installGameFace();
}

void ReadableTextTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(writeTopListBytes(QDir(dir_->path()), savedDefaultBytes));
}

void ReadableTextTest::cleanup() {
    windows_.clear();
    dir_.reset();
    QApplication::setPalette(defaultPalette_);
    QCOMPARE(ends_.codes(), QList<int>{});
}

void ReadableTextTest::open(Window which) {
    const QDir dir(dir_->path());
    std::unique_ptr<QWidget>& window = windows_[which];
    switch (which) {
        case Window::Main:
            window = std::make_unique<FrmFolap>(dir, ends_, &random_);
            break;
        case Window::Closing: {
            // No total yet: no place is taken, every box stays a display.
            const auto totalText = [] { return QString(); };
            window = std::make_unique<FrmTopLista>(dir, totalText, ownRow_, ends_);
            break;
        }
        case Window::Viewer:
            window = std::make_unique<FrmTopListaMutat>(dir, ends_);
            break;
        case Window::Info:
            window = std::make_unique<FrmInfo>();
            break;
    }
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) {
        qWarning("the window did not become active");
    }
}

QLineEdit& ReadableTextTest::box(Window which, const QString& name) {
    auto* found = windows_.at(which)->findChild<QLineEdit*>(name);
    if (found == nullptr) {
        qFatal("no box %s", qPrintable(name));
    }
    return *found;
}

void ReadableTextTest::measurementAgreesWithKnownRatios_data() {
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(0, 0, 0) << QColor(255, 255, 255) << 21.0;
    QTest::newRow("the toolkit's disabled grey")
        << QColor(0xbe, 0xbe, 0xbe) << QColor(0xef, 0xef, 0xef) << 1.61;
    QTest::newRow("#767676 on white, just AA")
        << QColor(0x76, 0x76, 0x76) << QColor(255, 255, 255) << 4.54;
    QTest::newRow("same colour") << QColor(10, 120, 200) << QColor(10, 120, 200) << 1.0;
}

void ReadableTextTest::measurementAgreesWithKnownRatios() {
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(contrastRatio(first, second) - ratio) < 0.01,
             qPrintable(QString::number(contrastRatio(first, second))));
    QCOMPARE(contrastRatio(first, second), contrastRatio(second, first));
}

void ReadableTextTest::displaysAreReadable_data() {
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");  // empty: what the window shows by itself
    QTest::addColumn<Palette>("palette");

    struct Case {
        const char* tag;
        Window window;
        const char* name;
        const char16_t* text;
    };
    const Case cases[] = {
        {"masked puzzle", Window::Main, "txtTitok", u""},
        {"wrong guesses", Window::Main, "txtEzMarVolt", u" Q; X; Ő;"},
        {"total score", Window::Main, "txtOsszesPontszam", u"-3"},
        {"achievable points", Window::Main, "txtAktualisPontszam", u"7"},
        {"viewer name", Window::Viewer, "txtTopNev1", u""},
        {"viewer score", Window::Viewer, "txtTopPont2", u""},
        {"closing window name", Window::Closing, "txtTopNev3", u""},
        {"closing window score", Window::Closing, "txtTopPont5", u""},
    };
    const std::pair<const char*, Palette> palettes[] = {
        {"default palette", Palette::Default},
        {"dark palette from the start", Palette::DarkBefore},
        {"dark palette set while open", Palette::DarkAfter},
    };
    for (const auto& [paletteTag, palette] : palettes) {
        for (const Case& c : cases) {
            QTest::addRow("%s, %s", c.tag, paletteTag)
                << c.window << QString::fromLatin1(c.name) << QString::fromUtf16(c.text) << palette;
        }
    }
}

void ReadableTextTest::displaysAreReadable() {
    QFETCH(Window, window);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(Palette, palette);

    if (palette == Palette::DarkBefore) {
        QApplication::setPalette(darkPalette());
    }
    open(window);
    QLineEdit& display = box(window, name);
    if (!text.isEmpty()) {
        // As the game shows its texts in the main window.
        static_cast<FrmFolap&>(*windows_.at(window)).setText(mainDisplays.at(name), text);
    }
    if (palette == Palette::DarkAfter) {
        // The windows take up a new palette of the application in the event loop.
        QApplication::setPalette(darkPalette());
        QCoreApplication::processEvents();
    }
    // Still a display: disabled and read-only.
    QVERIFY(!display.isEnabled());
    QVERIFY(display.isReadOnly());
    QVERIFY2(!display.text().isEmpty(), "the display shows nothing to measure");

    const Rendering shown = rendered(display);
    const QColor base = display.palette().color(QPalette::Disabled, QPalette::Base);
    // The background is the toolkit's disabled one, of the palette in force.
    QCOMPARE(shown.background, base);
    if (palette != Palette::Default) {
        QVERIFY2(relativeLuminance(shown.background) < 0.1, "the dark palette is not in force");
    }
    QVERIFY2(shown.strongestContrast >= 4.5,
             qPrintable(QStringLiteral("%1 on %2: %3 : 1")
                            .arg(shown.strongestInk.name(), shown.background.name())
                            .arg(shown.strongestContrast, 0, 'f', 2)));
}

void ReadableTextTest::digitsStandOnTheBaselineWithOneHeight_data() {
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("name");
    QTest::newRow("total score, 9.75 points") << Window::Main << "txtOsszesPontszam";
    QTest::newRow("top-list score, 12 points") << Window::Viewer << "txtTopPont1";
}

void ReadableTextTest::digitsStandOnTheBaselineWithOneHeight() {
    QFETCH(Window, window);
    QFETCH(QString, name);

    open(window);
    QLineEdit& display = box(window, name);
    QRect bounds[10];
    for (int digit = 0; digit <= 9; ++digit) {
        display.setText(QString::number(digit));
        bounds[digit] = rendered(display).inkBounds;
        QVERIFY2(!bounds[digit].isEmpty(), qPrintable(QString::number(digit)));
    }
    QString measured;
    for (int digit = 0; digit <= 9; ++digit) {
        measured += QStringLiteral(" %1: rows %2-%3")
                        .arg(digit)
                        .arg(bounds[digit].top())
                        .arg(bounds[digit].bottom());
    }
    const auto [lowestTop, highestTop] =
        std::minmax_element(std::begin(bounds), std::end(bounds),
                            [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    const auto [lowestBottom, highestBottom] =
        std::minmax_element(std::begin(bounds), std::end(bounds),
                            [](const QRect& a, const QRect& b) { return a.bottom() < b.bottom(); });
    // Round digits overshoot the baseline and the top by a hair; a pixel allows for it. An
    // old-style figure stands on the x-height or reaches below the baseline by several pixels.
    QVERIFY2(highestBottom->bottom() - lowestBottom->bottom() <= 1, qPrintable(measured));
    QVERIFY2(highestTop->top() - lowestTop->top() <= 1, qPrintable(measured));
}

void ReadableTextTest::probesReachAsFarAsEachOther() {
    // Both probes reach above the face's ascent, where a control that leaves no room for the
    // accents cuts them off, and as far below the baseline. The long one may reach a faint row
    // higher, where the accents of several capitals together leave a pixel's worth of ink.
    for (const double size : {standardPointSize, largePointSize}) {
        const QFont font = garamond(size);
        const QRect longInk = freeInk(font, longProbe, Qt::white, Qt::black);
        const QRect shortInk = freeInk(font, shortProbe(font), Qt::white, Qt::black);
        const int ascent = QFontMetrics(font).ascent();
        QVERIFY2(-longInk.top() > ascent, qPrintable(QString::number(longInk.top())));
        QVERIFY2(-shortInk.top() > ascent, qPrintable(QString::number(shortInk.top())));
        QCOMPARE(shortInk.bottom(), longInk.bottom());
    }
}

void ReadableTextTest::everyControlShowsItsTextWhole_data() {
    QTest::addColumn<Window>("window");
    QTest::newRow("main window") << Window::Main;
    QTest::newRow("closing window") << Window::Closing;
    QTest::newRow("top-list viewer") << Window::Viewer;
    QTest::newRow("information window") << Window::Info;
}

// Every label, text box and button of the window, each showing the accented capitals and the
// descenders in turn.
void ReadableTextTest::everyControlShowsItsTextWhole() {
    QFETCH(Window, window);

    open(window);
    QStringList cut;
    QStringList whole;
    for (QWidget* control : windows_.at(window)->findChildren<QWidget*>()) {
        const std::function<void(const QString&)> setText = textSetter(*control);
        if (!setText || !control->isVisible()) {
            continue;
        }
        const Measured measured = measureWholeText(*control, setText);
        (measured.whole ? whole : cut) << nameOf(*control) + QStringLiteral(": ") + measured.seen;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    QVERIFY2(!whole.isEmpty(), "the window has no text to measure");
}

// The open category list, each row with its name and then a row of the accented capitals and the
// descenders: the ink of each lies within its row, which the list draws it in, highlighted or not.
void ReadableTextTest::categoryListRowsShowTheirTextWhole() {
    open(Window::Main);
    auto* list =
        windows_.at(Window::Main)->findChild<QComboBox*>(QStringLiteral("txtMufajValaszto"));
    QVERIFY(list != nullptr);
    const QFontInfo shownFace(list->view()->font());
    const QFontInfo givenFace(garamond(standardPointSize));
    QCOMPARE(shownFace.family(), givenFace.family());
    QCOMPARE(shownFace.pointSizeF(), givenFace.pointSizeF());
    QCOMPARE(shownFace.bold(), true);

    list->addItem(longProbe);
    list->showPopup();
    QAbstractItemView& rows = *list->view();
    QVERIFY(QTest::qWaitForWindowExposed(rows.window()));
    // The rows as they are shown, and once more with their texts emptied: the same rows, the
    // highlighted one with its shading, without a letter.
    const auto grabRows = [&rows] {
        return rows.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage shown = grabRows();
    QStringList names;
    {
        // The field follows the emptied current item, and the list would then take the first
        // empty row for the name shown and move the highlight: the field is kept quiet, so that
        // both pictures show the same row highlighted.
        const QSignalBlocker quiet(list->lineEdit());
        for (int row = 0; row < list->count(); ++row) {
            names << list->itemText(row);
            list->setItemText(row, QString());
        }
    }
    const QImage without = grabRows();
    QStringList cut;
    QSet<QRgb> backgrounds;
    for (int row = 0; row < list->count(); ++row) {
        const QRect area = rows.visualRect(rows.model()->index(row, 0)) & shown.rect();
        QVERIFY2(area.height() > 0, qPrintable(names[row]));
        const QColor background = commonestColour(without, area);
        backgrounds << background.rgb();
        const Ink ink = inkIn(shown, without, area);
        const Measured measured = compared(
            names[row], ink.bounds, area, freeInk(rows.font(), names[row], background, ink.colour));
        if (!measured.whole) {
            cut << measured.seen;
        }
    }
    list->hidePopup();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    QVERIFY2(backgrounds.size() == 2, "not one row highlighted and the others plain");
}

void ReadableTextTest::messageBoxesShowTheirTextWhole_data() {
    QTest::addColumn<Box>("box");
    QTest::newRow("stop box") << Box::Stop;
    QTest::newRow("plain box") << Box::Plain;
    QTest::newRow("question") << Box::Question;
}

void ReadableTextTest::messageBoxesShowTheirTextWhole() {
    QFETCH(Box, box);

    open(Window::Main);
    QWidget* parent = windows_.at(Window::Main).get();
    std::optional<Measured> measured;
    // Measured once the box is up, then closed.
    QTimer::singleShot(0, this, [&measured] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr) {
            return;
        }
        if (auto* label = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            // The box is as wide as the text it was opened with.
            measured = measureWholeText(
                *label, [label](const QString& text) { label->setText(text); }, longProbe);
        }
        shown->reject();
    });
    if (box == Box::Question) {
        (void)askYesNo(parent, u"Vurmalo", longProbe);
    } else {
        showMessageBox(parent, u"Vurmalo", longProbe,
                       box == Box::Stop ? MessageIcon::Stop : MessageIcon::None);
    }
    QVERIFY2(measured.has_value(), "no box with a text was seen");
    QVERIFY2(measured->whole, qPrintable(measured->seen));
}

QTEST_MAIN(ReadableTextTest)
#include "ReadableTextTest.moc"
