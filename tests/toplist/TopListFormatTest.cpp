#include "toplist/TopListFormat.h"

#include "ListOf.h"
#include "TestPrinters.h"
#include "TopListFileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace vurmalo {
namespace {

const QByteArray defaultForm(defaultFormBytes);
const QByteArray savedForm(savedDefaultBytes);

[[nodiscard]] TopList parsedOk(const QByteArray& bytes) {
    const TopListRead read = parseTopList(bytes);
    EXPECT_FALSE(read.error.has_value()) << (read.error ? read.error->message.toStdString() : "");
    return read.list;
}

TEST(TopListFormatTest, WritesBothFormsByteForByte) {
    EXPECT_EQ(formatDefault(), defaultForm);
    EXPECT_EQ(formatSaved(defaultTopList()), savedForm);
}

TEST(TopListFormatTest, BothFormsReadAsTheDefaultList) {
    EXPECT_EQ(parsedOk(defaultForm), defaultTopList());
    EXPECT_EQ(parsedOk(savedForm), defaultTopList());
}

// Other layouts of the default list that must read exactly as the one-line forms.
struct SameListCase {
    const char* name;
    const char* bytes;
};

class SameListTest : public testing::TestWithParam<SameListCase> {};

TEST_P(SameListTest, ReadsAsTheDefaultList) {
    EXPECT_EQ(parsedOk(GetParam().bytes), defaultTopList());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SameListTest,
    testing::Values(
        // One item a line, with each kind of line end.
        SameListCase{"OneItemALineCRLF",
                     "\"Vexo\"\r\n75\r\n\"Vexo\"\r\n50\r\n\"Vexo\"\r\n30\r\n\"Vexo\"\r\n15\r\n"
                     "\"Vexo\"\r\n5\r\n"},
        SameListCase{"OneItemALineLF",
                     "\"Vexo\"\n75\n\"Vexo\"\n50\n\"Vexo\"\n30\n\"Vexo\"\n15\n\"Vexo\"\n5\n"},
        SameListCase{"OneItemALineCR",
                     "\"Vexo\"\r75\r\"Vexo\"\r50\r\"Vexo\"\r30\r\"Vexo\"\r15\r\"Vexo\"\r5\r"},
        // One place a line, the last line without its line end.
        SameListCase{"OnePlaceALineLastLineOpen",
                     "\"Vexo\",\"75\"\r\n\"Vexo\",\"50\"\r\n\"Vexo\",\"30\"\r\n\"Vexo\",\"15\"\r\n"
                     "\"Vexo\",\"5\""},
        // Leading spaces, spaces after bare items and between a closing quote and its comma.
        SameListCase{
            "SpacesAroundItems",
            "  \"Vexo\"  , 75  ,\"Vexo\",50 ,   \"Vexo\" ,30,\"Vexo\",15,\"Vexo\",   5   \r\n"},
        // Whatever follows the tenth item is not read.
        SameListCase{
            "MoreItemsOnTheLine",
            "\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\",5,\"Extra\",99,\"x\r\nmore"},
        SameListCase{
            "MoreLines",
            "\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\",5\r\n\"Extra\",\"99\"\r\n"}),
    [](const testing::TestParamInfo<SameListCase>& row) { return std::string(row.param.name); });

struct LayoutCase {
    const char* name;
    const char* bytes;
    TopList list;
};

class ItemTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ItemTest, CutsTheItemsAtTheirSeparators) {
    EXPECT_EQ(parsedOk(GetParam().bytes), GetParam().list);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, ItemTest,
    testing::Values(
        // Two commas in a row enclose an empty item, and so do a comma and a line end, or an
        // empty line: a line end separates items exactly as a comma does.
        LayoutCase{"EmptyItemsBetweenCommas", "\"A\",,\"B\",,\"C\",,\"D\",,\"E\",\r\n",
                   listOf({"A", "B", "C", "D", "E"}, {"", "", "", "", ""})},
        LayoutCase{"EmptyItemsAtLineEnds", "\"A\",1,\r\n\"B\",2\r\n\r\n\"C\",3,\"D\",4\r\n",
                   listOf({"A", "", "2", "C", "D"}, {"1", "B", "", "3", "4"})},
        // Quoted items keep commas and spaces; bare items lose their trailing spaces only;
        // whatever stands between a closing quote and the next separator is skipped.
        LayoutCase{"QuotedAndBareItems",
                   "\" Kiss, Anna \", 1 2 ,\"\",\"\",\"a,b,c\",x y  ,\"\"\"\",z,\"q\"r,s\r\n",
                   listOf({" Kiss, Anna ", "", "a,b,c", "", "q"}, {"1 2", "", "x y", "z", "s"})},
        // A CR LF counts once, an LF CR twice.
        LayoutCase{"CRLFOnceLFCRTwice", "A\r\n1\n\rB\r\r\nC\n\n\"D\"\n4\n5",
                   listOf({"A", "", "", "", "4"}, {"1", "B", "C", "D", "5"})},
        // A quote that is never closed takes the rest of the bytes as its item.
        LayoutCase{"UnclosedQuoteTakesTheRest", "A,1,B,2,C,3,D,4,E,\"5\r\nF,6\r\n",
                   listOf({"A", "B", "C", "D", "E"}, {"1", "2", "3", "4", "5\r\nF,6\r\n"})}),
    [](const testing::TestParamInfo<LayoutCase>& row) { return std::string(row.param.name); });

TEST(TopListFormatTest, NulBytesStayInTheirItems) {
    constexpr char raw[] = "\"A\0B\",1,\0,2,C,3,D,4,E,5";
    const QByteArray bytes(raw, sizeof raw - 1);
    const TopList list = parsedOk(bytes);
    EXPECT_EQ(list[0].name, QString::fromUtf16(u"A\0B", 3));
    EXPECT_EQ(list[1].name, QString(QChar(0)));
    EXPECT_EQ(list[4].score, QStringLiteral("5"));
}

TEST(TopListFormatTest, DecodesWindows1250) {
    const TopList list =
        parsedOk(QByteArray("\"K\xF5m\xFB\x76\x65s \xD5\",\"\xDB\",a,b,c,d,e,f,g,h"));
    EXPECT_EQ(list[0].name, QString::fromUtf8("Kőműves Ő"));
    EXPECT_EQ(list[0].score, QString::fromUtf8("Ű"));
}

struct ShortFileCase {
    const char* name;
    const char* bytes;
    int found;
};

class ShortFileTest : public testing::TestWithParam<ShortFileCase> {};

TEST_P(ShortFileTest, FewerThanTenItemsAreAnError) {
    const ShortFileCase& c = GetParam();
    const TopListRead read = parseTopList(QByteArray(c.bytes));
    ASSERT_TRUE(read.error.has_value());
    const QString& message = read.error->message;
    EXPECT_TRUE(message.contains(QLatin1String("vurmalo.pont"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("tíz tétel helyett %1 tételt").arg(c.found)))
        << message.toStdString();
    EXPECT_EQ(read.list, TopList{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShortFileTest,
    testing::Values(
        ShortFileCase{"Empty", "", 0}, ShortFileCase{"Blanks", "   ", 0},
        ShortFileCase{"OneLineEnd", "\r\n", 1},
        ShortFileCase{"NineItems", "\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\"", 9},
        ShortFileCase{"NineItemsLineEnd",
                      "\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\"\r\n", 9},
        ShortFileCase{"NineItemsComma", "\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\",",
                      9},
        ShortFileCase{"NineItemsCommaBlanks",
                      "\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\",  ", 9},
        ShortFileCase{"ThreeItemsCutInAName", "\"Vexo\",75,\"Vex", 3},
        ShortFileCase{"OneQuote", "\"", 1}),
    [](const testing::TestParamInfo<ShortFileCase>& row) { return std::string(row.param.name); });

TEST(TopListFormatTest, HugeInputsAreReadInOnePass) {
    constexpr qsizetype tenMegabytes = 10 * 1024 * 1024;

    const TopListRead oneLongItem = parseTopList(QByteArray(tenMegabytes, 'a'));
    ASSERT_TRUE(oneLongItem.error.has_value());
    EXPECT_TRUE(oneLongItem.error->message.contains(QStringLiteral("1 tételt")));

    const QByteArray longName(tenMegabytes, 'n');
    const TopList list = parsedOk("\"" + longName + "\",1,b,2,c,3,d,4,e,5\r\n");
    EXPECT_EQ(list[0].name.size(), tenMegabytes);
    EXPECT_EQ(list[4].score, QStringLiteral("5"));

    const TopList afterSpaces = parsedOk(QByteArray(tenMegabytes, ' ') + defaultForm);
    EXPECT_EQ(afterSpaces, defaultTopList());

    EXPECT_TRUE(parseTopList(QByteArray(tenMegabytes, '"')).error.has_value());
    EXPECT_EQ(parsedOk(QByteArray(tenMegabytes, ',')), TopList{});
    EXPECT_EQ(parsedOk(QByteArray(tenMegabytes, '\n')), TopList{});
}

TEST(TopListFormatTest, SavedListsReadBackUnchanged) {
    const TopList lists[] = {
        defaultTopList(),
        listOf({"Kiss, Anna", "", "  két  szó  ", "Őrült Űrhajós", "a,b\r\nc"},
               {"", "-3", "0", "\t7", " 12 "}),
        listOf({"\x01", ",", ",,", "\r", "\n"}, {"€", "\xC2\x81", "x y", "", ""}),
    };
    for (const TopList& list : lists) {
        EXPECT_EQ(parsedOk(formatSaved(list)), list);
    }
}

// Random bytes built mostly from the characters that steer the reader: every outcome must be
// either an error or a list that, saved again, reads back the same whenever no item holds a quote.
TEST(TopListFormatTest, RandomBytesGiveAnErrorOrAListThatSurvivesASave) {
    std::mt19937 random(20240611);
    const QByteArray alphabet("\",\r\n \0aZ9\xF5\x81", 11);
    std::uniform_int_distribution<int> length(0, 120);
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    int lists = 0;
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes;
        for (int i = length(random); i > 0; --i) {
            bytes.append(alphabet[pick(random)]);
        }
        const TopListRead read = parseTopList(bytes);
        if (read.error) {
            EXPECT_EQ(read.list, TopList{});
            continue;
        }
        const bool hasQuote = std::any_of(read.list.begin(), read.list.end(), [](const auto& e) {
            return e.name.contains(QLatin1Char('"')) || e.score.contains(QLatin1Char('"'));
        });
        if (!hasQuote) {
            ++lists;
            EXPECT_EQ(parsedOk(formatSaved(read.list)), read.list) << bytes.toHex().toStdString();
        }
    }
    EXPECT_GT(lists, 100);
}

}  // namespace
}  // namespace vurmalo
