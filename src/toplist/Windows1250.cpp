#include "toplist/Windows1250.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace vurmalo {

namespace {

// Qt's name for the code page; on Qt built with ICU it also covers the five bytes that
// Windows-1250 leaves undefined, which decode to U+0081 and so on and encode back unchanged.
constexpr char codePage[] = "windows-1250";

[[nodiscard]] QStringEncoder encoder() {
    return QStringEncoder(codePage);
}

// The bytes of one code point, or "?" when the code page has none for it.
[[nodiscard]] QByteArray encodeCodePoint(QStringView codePoint) {
    // The encoder's error flag stays set once raised, so every code point gets its own encoder.
    QStringEncoder single = encoder();
    const QByteArray bytes = single.encode(codePoint);
    return single.hasError() ? QByteArrayLiteral("?") : bytes;
}

}  // namespace

QString fromWindows1250(const QByteArray& bytes) {
    QStringDecoder decoder(codePage);
    return decoder.decode(bytes);
}

QByteArray toWindows1250(const QString& text) {
    QStringEncoder whole = encoder();
    QByteArray bytes = whole.encode(text);
    if (!whole.hasError() && text.isValidUtf16()) {
        return bytes;
    }
    // Something did not fit: encode again code point by code point, so that each character the
    // code page cannot hold becomes one "?" (Qt alone would write the control byte 0x1A).
    bytes.clear();
    bytes.reserve(text.size());
    QHash<char32_t, QByteArray> seen;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair =
            i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
        const QStringView codePoint = QStringView(text).sliced(i, pair ? 2 : 1);
        i += codePoint.size();
        if (codePoint.size() == 1 && codePoint[0].unicode() < 0x80) {
            bytes.append(static_cast<char>(codePoint[0].unicode()));
            continue;
        }
        // A lone surrogate is no character at all; alone at the end of its input the encoder
        // would even wait for its other half and write nothing.
        if (codePoint.size() == 1 && codePoint[0].isSurrogate()) {
            bytes.append('?');
            continue;
        }
        const char32_t key =
            pair ? QChar::surrogateToUcs4(codePoint[0], codePoint[1]) : codePoint[0].unicode();
        auto found = seen.constFind(key);
        if (found == seen.constEnd()) {
            found = seen.insert(key, encodeCodePoint(codePoint));
        }
        bytes.append(*found);
    }
    return bytes;
}

bool fitsWindows1250(const QString& text) {
    if (!text.isValidUtf16()) {
        return false;
    }
    QStringEncoder check = encoder();
    // The encoder works when its result is taken, so the bytes are taken and dropped.
    const QByteArray bytes = check.encode(text);
    return !check.hasError();
}

}  // namespace vurmalo
