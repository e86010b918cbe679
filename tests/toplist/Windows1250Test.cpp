#include "toplist/Windows1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace vurmalo {
namespace {

struct AccentCase {
    const char* utf8;
    QByteArray windows1250;
};

TEST(Windows1250Test, HungarianLettersHaveTheirCodePageBytes) {
    const AccentCase cases[] = {
        {"ő", QByteArray("\xF5")}, {"ű", QByteArray("\xFB")},
        {"Ő", QByteArray("\xD5")}, {"Ű", QByteArray("\xDB")},
        {"á", QByteArray("\xE1")}, {"É", QByteArray("\xC9")},
        {"ö", QByteArray("\xF6")}, {"Ü", QByteArray("\xDC")},
        {"€", QByteArray("\x80")}, {"Kőműves Ű", QByteArray("K\xF5m\xFBves \xDB")},
    };
    for (const AccentCase& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(toWindows1250(text), c.windows1250) << c.utf8;
        EXPECT_EQ(fromWindows1250(c.windows1250), text) << c.utf8;
        EXPECT_TRUE(fitsWindows1250(text)) << c.utf8;
    }
}

TEST(Windows1250Test, EveryByteSurvivesDecodingAndEncoding) {
    // The five bytes the code page leaves undefined included: 0x81, 0x83, 0x88, 0x90, 0x98.
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    const QString text = fromWindows1250(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(fitsWindows1250(text));
    EXPECT_EQ(toWindows1250(text), all);

    const QString undefined = fromWindows1250(QByteArray("\x81\x83\x88\x90\x98"));
    EXPECT_EQ(undefined, QString::fromUtf16(u"\u0081\u0083\u0088\u0090\u0098"));
}

TEST(Windows1250Test, AgreesWithQtsOwnConverterOnEveryByteAndEveryCharacter) {
    // Qt's converter, where Qt has one for the code page, is the reference: each byte reads as
    // the same character, each character it writes without an error is written as the same
    // byte, and each one it reports as an error (writing the control byte 0x1A for it) is
    // refused and becomes "?".
    constexpr char codePage[] = "windows-1250";
    if (!QStringDecoder(codePage).isValid()) {
        GTEST_SKIP() << "this Qt has no converter for " << codePage;
    }
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        QStringDecoder decoder(codePage);
        const QString expected = decoder.decode(byte);
        ASSERT_EQ(fromWindows1250(byte), expected) << "byte " << b;
    }
    for (char32_t codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
        if (QChar::isSurrogate(codePoint)) {
            continue;
        }
        const QString text(QChar{static_cast<char16_t>(codePoint)});
        // The converter's error flag stays raised, so each character gets a converter of its own.
        QStringEncoder encoder(codePage);
        const QByteArray written = encoder.encode(text);
        const bool fits = !encoder.hasError();
        ASSERT_EQ(fitsWindows1250(text), fits) << "U+" << std::hex << unsigned{codePoint};
        ASSERT_EQ(toWindows1250(text), fits ? written : QByteArray("?"))
            << "U+" << std::hex << unsigned{codePoint};
    }
    // Beyond the Basic Multilingual Plane no character has a byte.
    for (char32_t codePoint = 0x10000; codePoint <= 0x10FFFF; ++codePoint) {
        const QString text = QStringView(QChar::fromUcs4(codePoint)).toString();
        ASSERT_FALSE(fitsWindows1250(text)) << "U+" << std::hex << unsigned{codePoint};
        ASSERT_EQ(toWindows1250(text), QByteArray("?")) << "U+" << std::hex << unsigned{codePoint};
    }
}

struct UnencodableCase {
    QString text;
    QByteArray expected;
};

TEST(Windows1250Test, UnencodableCharactersBecomeOneQuestionMarkEach) {
    const UnencodableCase cases[] = {
        {QString::fromUtf8("Anna😀"), QByteArray("Anna?")},
        {QString::fromUtf8("😀😀x"), QByteArray("??x")},
        {QString::fromUtf8("漢字ő"), QByteArray("??\xF5")},
        {QString::fromUtf8("ñ\x1A"), QByteArray("?\x1A")},
        {QString(QChar(0xD800)) + QLatin1Char('a'), QByteArray("?a")},
        {QString(QChar(0xDC00)), QByteArray("?")},
        {QString(QChar(0xD800)), QByteArray("?")},
        {QStringLiteral("ab") + QChar(0xD83D), QByteArray("ab?")},
        {QString(QChar(0xDE00)) + QChar(0xD83D) + QChar(0xD83D) + QChar(0xDE00), QByteArray("???")},
    };
    for (const UnencodableCase& c : cases) {
        EXPECT_EQ(toWindows1250(c.text), c.expected) << c.text.toStdString();
        EXPECT_FALSE(fitsWindows1250(c.text)) << c.text.toStdString();
    }
}

TEST(Windows1250Test, EmptyAndPlainTextsFit) {
    EXPECT_TRUE(fitsWindows1250(QString()));
    EXPECT_TRUE(fitsWindows1250(QStringLiteral("Vexo 75")));
    EXPECT_EQ(toWindows1250(QString()), QByteArray());
    EXPECT_EQ(fromWindows1250(QByteArray()), QString());
}

}  // namespace
}  // namespace vurmalo
