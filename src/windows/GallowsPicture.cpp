/*
 * Draws the gallows into a cached pixmap that matches the frame's contents size and pixel ratio,
 * and paints that pixmap inside the sunken frame. Hibarajz adds one stage to the pixmap and to the
 * list of drawn stages, and Rajztorles empties both. ensureImage rebuilds the pixmap from that
 * list whenever the size or the ratio changes, so the list is the record and the pixmap is only a
 * copy of it. After each change the accessible description is rebuilt from the count of drawn
 * stages.
 */
#include "windows/GallowsPicture.h"

#include "forms/AccessibleRole.h"
#include "forms/Twips.h"
#include "windows/Gallows.h"

#include <QPainter>
#include <QPen>
#include <QStringList>

#include <array>

namespace vurmalo {
namespace {

[[nodiscard]] QPointF pixelPoint(int x, int y) {
    return {static_cast<double>(x) / twipsPerPixel, static_cast<double>(y) / twipsPerPixel};
}

// What each stage adds to the picture, as a screen reader says it.
constexpr std::array<const char16_t*, gallowsStageCount> stageParts{
    u"a talaj és az oszlop",
    u"a gerenda",
    u"a kötél",
    u"a fej",
    u"a nyak",
    u"a test",
    u"a két kar",
    u"a két láb",
};

[[nodiscard]] double pixelLength(int length) {
    return static_cast<double>(length) / twipsPerPixel;
}

}  // namespace

GallowsPicture::GallowsPicture(QWidget* parent) : QFrame(parent) {
    // A picture, announced as one: as a frame, Orca would take it for a window.
    setAccessibleRole(*this, QAccessible::Graphic);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Tab and click both give it the focus, so a keyboard user can reach the picture and hear its
    // description.
    setFocusPolicy(Qt::StrongFocus);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, backgroundColour());
    setPalette(yellow);
    // Without this the palette's yellow Window colour would not be painted behind the drawing.
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Akasztófa"));
    updateDescription();
}

QString GallowsPicture::describe(int drawnStages) {
    if (drawnStages == 0) {
        return QStringLiteral("Még üres, nincs hiba.");
    }
    QStringList parts;
    // With 3 stages drawn, the ground and post, the beam and the rope are joined in that order.
    for (int stage = 1; stage <= drawnStages; ++stage) {
        parts.append(QString::fromUtf16(stageParts.at(static_cast<std::size_t>(stage - 1))));
    }
    return QStringLiteral("%1 hiba a %2-ból: %3.")
        .arg(drawnStages)
        .arg(gallowsStageCount)
        .arg(parts.join(QStringLiteral(", ")));
}

void GallowsPicture::Hibarajz(int stage) {
    // The pixmap is brought up to date before the stage is recorded, so that a rebuild here does
    // not draw the new stage twice.
    ensureImage();
    drawStage(image_, stage);
    // Recorded after drawing, so a stage outside 1 to 8 throws before it enters the list.
    drawnStages_.push_back(stage);
    update();
    updateDescription();
}

void GallowsPicture::Rajztorles() {
    drawnStages_.clear();
    // The pixmap may already be the right size and keep old strokes, so it is filled over as well.
    ensureImage();
    image_.fill(backgroundColour());
    update();
    updateDescription();
}

void GallowsPicture::updateDescription() {
    // A changed description is sent to screen readers as a QAccessible::DescriptionChanged
    // event by the setter itself; an unchanged one sends nothing.
    setAccessibleDescription(describe(static_cast<int>(drawnStages_.size())));
}

QImage GallowsPicture::image() const {
    ensureImage();
    return image_.toImage();
}

void GallowsPicture::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    ensureImage();
    QPainter painter(this);
    painter.drawPixmap(contentsRect().topLeft(), image_);
}

void GallowsPicture::ensureImage() const {
    const qreal ratio = devicePixelRatioF();
    // For example, 200×180 contents at a ratio of 2 need a 400×360 pixmap.
    const QSize size = contentsRect().size() * ratio;
    if (!image_.isNull() && image_.size() == size && image_.devicePixelRatio() == ratio) {
        return;
    }
    QPixmap fresh(size);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(backgroundColour());
    // Stages are replayed in the order they were first drawn.
    for (const int stage : drawnStages_) {
        drawStage(fresh, stage);
    }
    image_ = fresh;
}

void GallowsPicture::drawStage(QPixmap& target, int stage) const {
    QPainter painter(&target);
    // Without smoothing the one-pixel lines stay crisp and fully black on the yellow ground.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(penColour(), 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    for (const GallowsPrimitive& primitive : gallowsStage(stage)) {
        if (primitive.kind == GallowsPrimitive::Kind::Line) {
            painter.drawLine(pixelPoint(primitive.x1, primitive.y1),
                             pixelPoint(primitive.x2, primitive.y2));
        } else {
            const double radius = pixelLength(primitive.r);
            painter.drawEllipse(pixelPoint(primitive.x1, primitive.y1), radius, radius);
        }
    }
}

}  // namespace vurmalo
