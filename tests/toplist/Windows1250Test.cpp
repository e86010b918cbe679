#include "toplist/Windows1250.h"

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
