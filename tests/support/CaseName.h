#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdio>
#include <string>

namespace vurmalo {

// The name of one case of a parameterised test, made from a text: ASCII letters and digits as
// they are, accented letters without their accents, blanks and punctuation by name and any other
// character by its code, the pieces joined by underscores: " Tárgy" gives "Space_Targy",
// "Ta\u0301rgy" gives "Ta_U0301_rgy" and the empty text "Empty". GoogleTest takes only letters,
// digits and underscores in a case name, and CTest names each test after it, so a name copied
// from a report selects the same case again with `ctest -R` or `--gtest_filter`.
[[nodiscard]] inline std::string caseName(QStringView text) {
    struct NamedCharacter {
        char16_t character;
        const char* name;
    };
    static constexpr NamedCharacter named[] = {
        {u' ', "Space"}, {u'\t', "Tab"},  {u'\n', "LF"},        {u'\r', "CR"},
        {u'-', "Minus"}, {u'+', "Plus"},  {u'.', "Dot"},        {u',', "Comma"},
        {u'/', "Slash"}, {u'"', "Quote"}, {u'_', "Underscore"},
    };
    const auto isAsciiLetterOrDigit = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    };

    std::string name;
    bool inWord = false;  // the last piece is a run of letters and digits that may go on
    const auto startPiece = [&](bool word) {
        if (!name.empty() && !(word && inWord)) {
            name += '_';
        }
        inWord = word;
    };
    for (const QChar c : text) {
        // An accented letter is its base letter followed by combining marks.
        QChar base = c;
        while (base.decompositionTag() == QChar::Canonical) {
            base = base.decomposition().front();
        }
        if (isAsciiLetterOrDigit(base.unicode())) {
            startPiece(true);
            name += static_cast<char>(base.unicode());
            continue;
        }
        startPiece(false);
        const char* known = nullptr;
        for (const NamedCharacter& n : named) {
            if (n.character == c.unicode()) {
                known = n.name;
            }
        }
        if (known != nullptr) {
            name += known;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "U%04X", static_cast<unsigned>(c.unicode()));
            name += code;
        }
    }
    return name.empty() ? std::string("Empty") : name;
}

[[nodiscard]] inline std::string caseName(const char* utf8) {
    return caseName(QString::fromUtf8(utf8));
}

}  // namespace vurmalo
