// What the player reads in the displays, measured on rendered windows: the contrast of their
// text against their own background in the default and in a dark palette, and the digits of the
// score boxes in lining figures.

#include "FixedRandom.h"
#include "RecordedEnds.h"
#include "TopListFileBytes.h"

#include "forms/Face.h"
#include "toplist/TopListFile.h"
#include "windows/FrmFolap.h"
#include "windows/FrmTopLista.h"
#include "windows/FrmTopListaMutat.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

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

Rendering rendered(QWidget& box) {
    const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = image.rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    Rendering result;
    result.background =
        QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                   return a.second < b.second;
               })->first);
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

enum class Window { Main, Closing, Viewer };
enum class Palette { Default, DarkBefore, DarkAfter };

}  // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(Palette)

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

private:
    // Shows the window and makes it the active one, as the program does; the closing window
    // fills its boxes on its activation.
    void open(Window which);
    [[nodiscard]] QLineEdit& box(Window which, const QString& name);

    QPalette defaultPalette_;
    std::unique_ptr<QTemporaryDir> dir_;
    FixedRandom random_;
    RecordedEnds ends_;
    std::map<Window, std::unique_ptr<QWidget>> windows_;
};

void ReadableTextTest::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    defaultPalette_ = QApplication::palette();
    installFontSubstitutions();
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
        case Window::Closing:
            // No total yet: no place is taken, every box stays a display.
            window = std::make_unique<FrmTopLista>(
                dir, [] { return QString(); }, ends_);
            break;
        case Window::Viewer:
            window = std::make_unique<FrmTopListaMutat>(dir, ends_);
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

QTEST_MAIN(ReadableTextTest)
#include "ReadableTextTest.moc"
