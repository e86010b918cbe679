#include "forms/Face.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QResource>
#include <QStringList>
#include <QSysInfo>

namespace vurmalo {
namespace {

// The letters of the program's texts beyond plain ASCII.
constexpr char16_t hungarianLetters[] = u"ÁÉÍÓÖŐÚÜŰáéíóöőúüű";

// Asks the face the font resolves to itself, not the fallback fonts behind it.
[[nodiscard]] bool hasEveryLetter(const QFont& font) {
    const QRawFont face = QRawFont::fromFont(font);
    for (const QChar letter : QStringView(hungarianLetters)) {
        if (!face.supportsCharacter(letter)) {
            return false;
        }
    }
    return true;
}

// Some builds of EB Garamond ship a bold face with the basic Latin letters only, so the accented
// letters of the texts would come from another font. Then a regular, upright face of the same
// family that has them all is named, which the renderer makes bold. Styles are tried in the order
// of their names, which puts EB Garamond's 8-point design, the narrowest, first; the search stops
// at the first complete face, since every face it opens costs time at start-up.
// Empty when the bold face is complete.
[[nodiscard]] QString emboldenedStyleFor(const QFont& bold) {
    if (hasEveryLetter(bold)) {
        return {};
    }
    const QString family = QFontInfo(bold).family();
    QStringList styles = QFontDatabase::styles(family);
    styles.sort();
    for (const QString& style : styles) {
        if (QFontDatabase::italic(family, style) ||
            QFontDatabase::weight(family, style) >= QFont::DemiBold) {
            continue;
        }
        QFont candidate = bold;
        candidate.setStyleName(style);
        if (hasEveryLetter(candidate)) {
            return style;
        }
    }
    return {};
}

// The family under which the program registers its own face, which has every letter.
const QString ownFamily = QStringLiteral("Vurmalo Garamond");

// The family the windows ask for; "Garamond" until installGameFace() has chosen another.
QString& gameFamily() {
    static QString family = QStringLiteral("Garamond");
    return family;
}

}  // namespace

void installGameFace() {
    // A face named "Garamond" is installed, or the choice is made already.
    if (QFontDatabase::families().contains(gameFamily())) {
        return;
    }
    // The program's own face: EB Garamond with lining figures, so that scores and places read as
    // numbers ("1." and "15", not "I." and "ɪ5").
    // Handed over as the program's own bytes: the resource is stored uncompressed, so that Qt
    // reads it where it lies, where by its resource name the font database would copy the file
    // once to register it and once more to open it.
    QFontDatabase::addApplicationFontFromData(
        QResource(QStringLiteral(":/fonts/VurmaloGaramond.otf")).uncompressedData());
    const QStringList families = QFontDatabase::families();
    for (const QString& candidate : {ownFamily, QStringLiteral("EB Garamond"),
                                     QStringLiteral("EB Garamond 12"), QStringLiteral("Serif")}) {
        if (families.contains(candidate)) {
            gameFamily() = candidate;
            return;
        }
    }
    gameFamily() = QStringLiteral("serif");
}

QFont garamond(double pointSize) {
    QFont font(gameFamily());
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    // On Windows Qt's renderers (GDI, and FreeType, which the offscreen platform uses there) round
    // the advance of every letter to whole pixels under full hinting, which lays a caption out
    // several pixels wider than the Debian game does and breaks "Ezeket  a betüket már
    // próbáltad" into a second line that its label cuts off. Asked for vertical hinting only, Qt
    // there lays the texts out by the face's own advances.
    if (QSysInfo::productType() == QLatin1String("windows")) {
        font.setHintingPreference(QFont::PreferVerticalHinting);
    }
    // The program's own face needs no search: it has every letter, and opening it to look would
    // cost time at start-up.
    static const QString fallbackStyle =
        gameFamily() == ownFamily ? QString() : emboldenedStyleFor(font);
    if (!fallbackStyle.isEmpty()) {
        font.setStyleName(fallbackStyle);
    }
    return font;
}

}  // namespace vurmalo
