/*
 * Tests the gallows drawing in two layers: the fixed stage data returned by gallowsStage, and the
 * GallowsPicture widget that paints those stages into an off-screen image. The data checks compare
 * the primitive count of each stage and keep every primitive inside the drawing area in twips. The
 * widget checks call Hibarajz with a stage number to add it and Rajztorles to clear. They then
 * sample the image near points lying on each primitive, converting twips to image pixels with the
 * image's device pixel ratio so the same checks hold on a screen scaled by two.
 */
#include "forms/Twips.h"
#include "windows/Gallows.h"
#include "windows/GallowsPicture.h"

#include <QImage>
#include <QPointF>
#include <QTest>

#include <cmath>
#include <vector>

using namespace vurmalo;

namespace {

// Points that lie on a primitive: the middle of a line; the leftmost and rightmost points of a
// circle. In twips.
std::vector<QPointF> pointsOn(const GallowsPrimitive& primitive) {
    // For a line the sample is its midpoint; the ground line from (200, 2700) to (3100, 2700)
    // gives (1650, 2700), the point checked after clearing.
    if (primitive.kind == GallowsPrimitive::Kind::Line) {
        return {{(primitive.x1 + primitive.x2) / 2.0, (primitive.y1 + primitive.y2) / 2.0}};
    }
    // For a circle x1, y1 is the centre and r the radius; the body (1800, 1550, r 350) gives
    // (1450, 1550) and (2150, 1550).
    return {{static_cast<double>(primitive.x1 - primitive.r), static_cast<double>(primitive.y1)},
            {static_cast<double>(primitive.x1 + primitive.r), static_cast<double>(primitive.y1)}};
}

// Whether a pixel of the pen colour lies within one pixel of the point given in twips.
bool blackNear(const QImage& image, QPointF twipsPoint) {
    // Twips divided by twipsPerPixel give logical pixels, and the ratio turns them into image
    // pixels, so the same twips point lands correctly at any scale.
    const double ratio = image.devicePixelRatio();
    // The search square widens with the ratio: at ratio 1 it is 3×3 pixels, at ratio 2 it is 5×5,
    // covering rounding and pen width.
    const int reach = static_cast<int>(std::ceil(ratio));
    const int cx = static_cast<int>(std::lround(twipsPoint.x() / twipsPerPixel * ratio));
    const int cy = static_cast<int>(std::lround(twipsPoint.y() / twipsPerPixel * ratio));
    for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            // valid() keeps samples near the image edge from reading outside it; an off-image
            // pixel simply does not count.
            if (image.valid(x, y) && image.pixelColor(x, y) == GallowsPicture::penColour()) {
                return true;
            }
        }
    }
    return false;
}

bool allBackground(const QImage& image) {
    // Packed colours are compared exactly, so any differing pixel, including a blended edge pixel,
    // counts as drawn.
    const QRgb yellow = GallowsPicture::backgroundColour().rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != yellow) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

class GallowsPictureTest : public QObject {
    Q_OBJECT

private slots:
    void stagesHaveTheirSizesAndStayInsideTheArea();
    void stageNumbersOutsideOneToEightAreRefused();
    void startsEmptyAtTheScreensPixelRatio();
    void eachStageAddsExactlyItsPrimitives();
    void clearingRemovesEveryStage();
    void theDrawingSurvivesBeingCoveredAndRepainted();
};

void GallowsPictureTest::stagesHaveTheirSizesAndStayInsideTheArea() {
    // Indexed by stage minus one; stage 7 alone has twelve primitives.
    const std::vector<std::size_t> sizes{2, 1, 1, 4, 1, 1, 12, 4};
    for (int stage = 1; stage <= gallowsStageCount; ++stage) {
        const auto primitives = gallowsStage(stage);
        QCOMPARE(primitives.size(), sizes[static_cast<std::size_t>(stage - 1)]);
        for (const GallowsPrimitive& p : primitives) {
            const bool isLine = p.kind == GallowsPrimitive::Kind::Line;
            // Lines are bounded by their endpoints, circles by the centre plus or minus the
            // radius.
            const int left = isLine ? std::min(p.x1, p.x2) : p.x1 - p.r;
            const int right = isLine ? std::max(p.x1, p.x2) : p.x1 + p.r;
            const int top = isLine ? std::min(p.y1, p.y2) : p.y1 - p.r;
            const int bottom = isLine ? std::max(p.y1, p.y2) : p.y1 + p.r;
            // The drawing area is 200–3100 across and 300–2700 down in twips; the widget test
            // later checks that its contents exceed 3100 by 2700.
            QVERIFY2(left >= 200 && right <= 3100 && top >= 300 && bottom <= 2700,
                     qPrintable(QStringLiteral("stage %1").arg(stage)));
        }
    }
    // Spot checks against the drawing: the ground line first, the body alone in stage 6, the
    // right foot last.
    const GallowsPrimitive ground = gallowsStage(1).front();
    QCOMPARE(ground.kind, GallowsPrimitive::Kind::Line);
    QCOMPARE((std::array{ground.x1, ground.y1, ground.x2, ground.y2}),
             (std::array{200, 2700, 3100, 2700}));
    const GallowsPrimitive body = gallowsStage(6).front();
    QCOMPARE(body.kind, GallowsPrimitive::Kind::Circle);
    QCOMPARE((std::array{body.x1, body.y1, body.r}), (std::array{1800, 1550, 350}));
    const GallowsPrimitive foot = gallowsStage(8).back();
    QCOMPARE((std::array{foot.x1, foot.y1, foot.x2, foot.y2}),
             (std::array{2100, 2400, 2300, 2400}));
}

void GallowsPictureTest::stageNumbersOutsideOneToEightAreRefused() {
    // The cast discards the returned value, leaving only the throw to check; 0 and 9 sit just
    // outside the valid stages.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, static_cast<void>(gallowsStage(0)));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, static_cast<void>(gallowsStage(9)));
}

void GallowsPictureTest::startsEmptyAtTheScreensPixelRatio() {
    GallowsPicture picture;
    picture.setGeometry(twipsRect(120, 120, 3375, 3015));
    const QImage image = picture.image();
    // blackNear reads the ratio from the image, so it must carry the widget's own ratio.
    QCOMPARE(image.devicePixelRatio(), picture.devicePixelRatioF());
    // The second run of these tests asks for a screen scaled by two.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        QCOMPARE(image.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    // The image covers only the contents rectangle scaled by the ratio, not the frame.
    QCOMPARE(image.size(), picture.contentsRect().size() * picture.devicePixelRatioF());
    // The frame takes room of its own, and the drawing's extent still fits inside it.
    QVERIFY(picture.contentsRect().width() < picture.width());
    QVERIFY(picture.contentsRect().width() > twips(3100));
    QVERIFY(picture.contentsRect().height() > twips(2700));
    QVERIFY(allBackground(image));
}

void GallowsPictureTest::eachStageAddsExactlyItsPrimitives() {
    GallowsPicture picture;
    picture.setGeometry(twipsRect(120, 120, 3375, 3015));
    for (int stage = 1; stage <= gallowsStageCount; ++stage) {
        // Checking before drawing proves that each stage's points appear only through its own
        // stage, not as a side effect of an earlier one.
        const QImage before = picture.image();
        for (const GallowsPrimitive& primitive : gallowsStage(stage)) {
            for (const QPointF point : pointsOn(primitive)) {
                QVERIFY2(
                    !blackNear(before, point),
                    qPrintable(QStringLiteral("stage %1 shows before it is drawn").arg(stage)));
            }
        }
        picture.Hibarajz(stage);
        const QImage after = picture.image();
        for (const GallowsPrimitive& primitive : gallowsStage(stage)) {
            for (const QPointF point : pointsOn(primitive)) {
                QVERIFY2(blackNear(after, point),
                         qPrintable(QStringLiteral("stage %1 misses (%2, %3)")
                                        .arg(stage)
                                        .arg(point.x())
                                        .arg(point.y())));
            }
        }
        // Earlier stages stay.
        QVERIFY(blackNear(after, pointsOn(gallowsStage(1).front()).front()));
    }
    // Circles are outlines: the middle of the body stays yellow.
    QVERIFY(!blackNear(picture.image(), QPointF(1800, 1550)));
}

void GallowsPictureTest::clearingRemovesEveryStage() {
    GallowsPicture picture;
    picture.setGeometry(twipsRect(120, 120, 3375, 3015));
    // Clearing a picture with nothing drawn must still leave it all background.
    picture.Rajztorles();
    QVERIFY(allBackground(picture.image()));
    for (int stage = 1; stage <= gallowsStageCount; ++stage) {
        picture.Hibarajz(stage);
    }
    QVERIFY(!allBackground(picture.image()));
    picture.Rajztorles();
    QVERIFY(allBackground(picture.image()));
    // A new round draws on the empty picture again.
    picture.Hibarajz(1);
    QVERIFY(blackNear(picture.image(), QPointF(1650, 2700)));
    // (1200, 300) is found black only once stage 2 is drawn, so it stays empty after stage 1
    // alone.
    QVERIFY(!blackNear(picture.image(), QPointF(1200, 300)));
}

void GallowsPictureTest::theDrawingSurvivesBeingCoveredAndRepainted() {
    QWidget window;
    window.resize(400, 300);
    auto* picture = new GallowsPicture(&window);
    picture->setGeometry(twipsRect(120, 120, 3375, 3015));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    picture->Hibarajz(1);
    picture->Hibarajz(2);

    const auto shownDrawing = [picture] {
        // Grabbing the contents rectangle yields an image with the widget's ratio, so twips sample
        // points map as they do for image().
        const QImage shot = picture->grab(picture->contentsRect()).toImage();
        return shot;
    };
    const QImage first = shownDrawing();
    QVERIFY(blackNear(first, QPointF(1200, 300)));

    // Another window over it, then away again: the area repaints from its off-screen image.
    QWidget cover;
    cover.setGeometry(window.geometry());
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    cover.hide();
    // repaint() paints at once, so the grab sees the freshly repainted area rather than a pending
    // update.
    picture->repaint();
    const QImage again = shownDrawing();
    QVERIFY(blackNear(again, QPointF(1200, 300)));
    QVERIFY(blackNear(again, QPointF(1650, 2700)));
    // Beyond the two spot checks, the repainted image must match the first pixel for pixel.
    QCOMPARE(again, first);
}

QTEST_MAIN(GallowsPictureTest)
#include "GallowsPictureTest.moc"
