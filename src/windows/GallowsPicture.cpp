#include "windows/GallowsPicture.h"

#include "forms/Twips.h"
#include "windows/Gallows.h"

#include <QPainter>
#include <QPen>

namespace vurmalo {
namespace {

[[nodiscard]] QPointF pixelPoint(int x, int y) {
    return {static_cast<double>(x) / twipsPerPixel, static_cast<double>(y) / twipsPerPixel};
}

[[nodiscard]] double pixelLength(int length) {
    return static_cast<double>(length) / twipsPerPixel;
}

}  // namespace

GallowsPicture::GallowsPicture(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, backgroundColour());
    setPalette(yellow);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Akasztófa"));
    updateDescription();
}

QString GallowsPicture::describe(int drawnStages) {
    if (drawnStages == 0) {
        return QStringLiteral("Akasztófa: még üres");
    }
    return QStringLiteral("Akasztófa: %1 részből %2 kirajzolva")
        .arg(gallowsStageCount)
        .arg(drawnStages);
}

void GallowsPicture::Hibarajz(int stage) {
    ensureImage();
    drawStage(image_, stage);
    drawnStages_.push_back(stage);
    update();
    updateDescription();
}

void GallowsPicture::Rajztorles() {
    drawnStages_.clear();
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
    const QSize size = contentsRect().size() * ratio;
    if (!image_.isNull() && image_.size() == size && image_.devicePixelRatio() == ratio) {
        return;
    }
    QPixmap fresh(size);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(backgroundColour());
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
