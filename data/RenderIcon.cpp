// Build-time tool: renders the program's XPM icon as a PNG of a given size for the desktop's icon
// theme. The picture is pixel art, so it is only ever enlarged by a whole factor, each pixel
// becoming a square block; the PNG at the XPM's own size has exactly its pixels.
//
// Usage: vurmalo_render_icon INPUT.xpm OUTPUT.png SIZE

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

int failure(const QString& message) {
    std::fprintf(stderr, "vurmalo_render_icon: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        return failure(QStringLiteral("usage: vurmalo_render_icon INPUT.xpm OUTPUT.png SIZE"));
    }
    const QString& input = args.at(1);
    const QString& output = args.at(2);
    bool sizeOk = false;
    const int size = args.at(3).toInt(&sizeOk);

    const QImage picture(input, "XPM");
    if (picture.isNull()) {
        return failure(QStringLiteral("cannot read %1 as XPM").arg(input));
    }
    if (picture.width() != picture.height()) {
        return failure(QStringLiteral("%1 is not square").arg(input));
    }
    if (!sizeOk || size <= 0 || size % picture.width() != 0) {
        return failure(QStringLiteral("size %1 is not a whole multiple of %2")
                           .arg(args.at(3))
                           .arg(picture.width()));
    }

    const QImage rendered = picture.convertToFormat(QImage::Format_ARGB32)
                                .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!rendered.save(output, "PNG")) {
        return failure(QStringLiteral("cannot write %1").arg(output));
    }
    return 0;
}
