#include "toplist/Windows1250.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>

namespace vurmalo {

namespace {

// The characters of the bytes 0x80 to 0xFF; the bytes below are ASCII. The code page is a table
// here rather than Qt's QStringEncoder and QStringDecoder because Qt converts it through ICU, and
// opening ICU's converter reads its data into the program's memory at every start (about a
// megabyte more at its peak) for the few names of the top list. The five bytes the code page
// leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) stand for the C1 controls of the same numbers,
// as in ICU's table, so that every byte reads and writes back unchanged.
constexpr std::array<char16_t, 128> upperHalf{
    u'\u20AC', u'\u0081', u'\u201A', u'\u0083', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u0088', u'\u2030', u'\u0160', u'\u2039', u'\u015A', u'\u0164', u'\u017D', u'\u0179',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u0098', u'\u2122', u'\u0161', u'\u203A', u'\u015B', u'\u0165', u'\u017E', u'\u017A',
    u'\u00A0', u'\u02C7', u'\u02D8', u'\u0141', u'\u00A4', u'\u0104', u'\u00A6', u'\u00A7',
    u'\u00A8', u'\u00A9', u'\u015E', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u017B',
    u'\u00B0', u'\u00B1', u'\u02DB', u'\u0142', u'\u00B4', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u00B8', u'\u0105', u'\u015F', u'\u00BB', u'\u013D', u'\u02DD', u'\u013E', u'\u017C',
    u'\u0154', u'\u00C1', u'\u00C2', u'\u0102', u'\u00C4', u'\u0139', u'\u0106', u'\u00C7',
    u'\u010C', u'\u00C9', u'\u0118', u'\u00CB', u'\u011A', u'\u00CD', u'\u00CE', u'\u010E',
    u'\u0110', u'\u0143', u'\u0147', u'\u00D3', u'\u00D4', u'\u0150', u'\u00D6', u'\u00D7',
    u'\u0158', u'\u016E', u'\u00DA', u'\u0170', u'\u00DC', u'\u00DD', u'\u0162', u'\u00DF',
    u'\u0155', u'\u00E1', u'\u00E2', u'\u0103', u'\u00E4', u'\u013A', u'\u0107', u'\u00E7',
    u'\u010D', u'\u00E9', u'\u0119', u'\u00EB', u'\u011B', u'\u00ED', u'\u00EE', u'\u010F',
    u'\u0111', u'\u0144', u'\u0148', u'\u00F3', u'\u00F4', u'\u0151', u'\u00F6', u'\u00F7',
    u'\u0159', u'\u016F', u'\u00FA', u'\u0171', u'\u00FC', u'\u00FD', u'\u0163', u'\u02D9',
};

constexpr char16_t firstNonAscii = 0x80;

// The character of a byte of the code page.
[[nodiscard]] QChar characterOf(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < firstNonAscii ? QChar(byte) : QChar(upperHalf[byte - std::size_t{firstNonAscii}]);
}

// The byte of a UTF-16 code unit, or none for a character the code page cannot hold (a surrogate
// among them: it is half of a character, and the other half has no byte either).
[[nodiscard]] std::optional<char> byteOf(char16_t unit) {
    if (unit < firstNonAscii) {
        return static_cast<char>(unit);
    }
    const auto* found = std::find(upperHalf.begin(), upperHalf.end(), unit);
    if (found == upperHalf.end()) {
        return std::nullopt;
    }
    return static_cast<char>(firstNonAscii + std::distance(upperHalf.begin(), found));
}

}  // namespace

QString fromWindows1250(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        *out++ = characterOf(c);
    }
    return text;
}

QByteArray toWindows1250(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // Each character the code page cannot hold becomes one "?": a pair of surrogates is one
        // character, a lone surrogate is one too.
        const bool pair =
            i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
        bytes.append(pair ? '?' : byteOf(text[i].unicode()).value_or('?'));
        i += pair ? 2 : 1;
    }
    return bytes;
}

bool fitsWindows1250(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return byteOf(c.unicode()).has_value(); });
}

}  // namespace vurmalo
