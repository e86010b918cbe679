/*
 * Checks two ranking functions against tables of cases. SzamErtek must read the number at the
 * start of a text, and the rows fix which blanks it skips, where it stops and that it yields 0
 * when no number is found. Two plain tests cover overflow to infinity and very long inputs. For
 * TopListaBeszuras, both the returned place and the list it leaves behind are compared with each
 * case.
 */
#include "toplist/Ranking.h"

#include "CaseName.h"
#include "RankingCases.h"
#include "TestPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vurmalo {
namespace {

struct ValueCase {
    const char16_t* text;
    double value;
};

class SzamErtekTest : public testing::TestWithParam<ValueCase> {};

TEST_P(SzamErtekTest, ReadsTheLeadingNumber) {
    const ValueCase& c = GetParam();
    EXPECT_DOUBLE_EQ(SzamErtek(QStringView(c.text)), c.value)
        << QString::fromUtf16(c.text).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SzamErtekTest,
    testing::Values(ValueCase{u"75", 75}, ValueCase{u" -3", -3}, ValueCase{u"1 2", 12},
                    ValueCase{u"3.5x", 3.5}, ValueCase{u"1e2", 100}, ValueCase{u"1e", 1},
                    ValueCase{u"+7", 7}, ValueCase{u".5", 0.5}, ValueCase{u"abc", 0},
                    ValueCase{u"\t4\n2", 42}, ValueCase{u"", 0}, ValueCase{u"-", 0},
                    ValueCase{u".", 0}, ValueCase{u"-.", 0}, ValueCase{u"+-3", 0},
                    ValueCase{u"e5", 0}, ValueCase{u"1e+", 1}, ValueCase{u"1e-", 1},
                    ValueCase{u"2E-1", 0.2}, ValueCase{u"-3.5e1", -35}, ValueCase{u"1.e2", 100},
                    ValueCase{u"1e2e3", 100}, ValueCase{u"1.2.3", 1.2}, ValueCase{u"3,5", 3},
                    ValueCase{u"- 1 . 5 e 1", -15}, ValueCase{u"007", 7}, ValueCase{u"12abc", 12},
                    ValueCase{u"\r5", 0}, ValueCase{u"\u00A05", 0}, ValueCase{u"\uFF15", 0},
                    ValueCase{u"1e-999", 0}, ValueCase{u"0.000e999", 0}),
    [](const testing::TestParamInfo<ValueCase>& row) { return caseName(row.param.text); });

TEST(SzamErtekOverflowTest, HugeNumbersAreInfinite) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(SzamErtek(u"1e999"), infinity);
    EXPECT_EQ(SzamErtek(u"-1e999"), -infinity);
    EXPECT_EQ(SzamErtek(QString(400, QLatin1Char('9'))), infinity);
    EXPECT_EQ(SzamErtek(u"1e99999999999999999999999"), infinity);
}

TEST(SzamErtekOverflowTest, LongTextsAreReadInOnePass) {
    // A 1 with two million zeros, cancelled by the exponent, must come back as exactly 1.0.
    const QString manyDigits =
        QLatin1String("1") + QString(2'000'000, QLatin1Char('0')) + QLatin1String("e-2000000");
    EXPECT_DOUBLE_EQ(SzamErtek(manyDigits), 1.0);
    const QString manyBlanks = QString(5'000'000, QLatin1Char(' ')) + QLatin1String("42");
    EXPECT_DOUBLE_EQ(SzamErtek(manyBlanks), 42.0);
}

using test::RankingCase;

class TopListaBeszurasTest : public testing::TestWithParam<RankingCase> {};

TEST_P(TopListaBeszurasTest, InsertsTheTotalAtTheFirstPlaceItReaches) {
    const RankingCase& c = GetParam();
    // TopListaBeszuras changes the list it is given, so it gets a copy of the case's list.
    TopList list = c.before;
    EXPECT_EQ(TopListaBeszuras(list, QString::fromUtf8(c.total)), c.place);
    EXPECT_EQ(list, c.after);
}

INSTANTIATE_TEST_SUITE_P(Totals, TopListaBeszurasTest, testing::ValuesIn(test::rankingCases()),
                         [](const testing::TestParamInfo<RankingCase>& row) {
                             const RankingCase& c = row.param;
                             // The suffix, the expected place or RanksNowhere, keeps cases that
                             // share a total apart.
                             return "Total" + caseName(c.total) +
                                    (c.place ? "TakesPlace" + std::to_string(*c.place)
                                             : std::string("RanksNowhere"));
                         });

}  // namespace
}  // namespace vurmalo
