/*
 * Tests drawNumber and drawEntry against the real category table. drawNumber maps r in [0, 1) to a
 * number in a category's range; it is checked at 0, at the largest double below one, and at the
 * middle and top edge of every 1/span slice. drawEntry is driven by ScriptedRandom, which logs R
 * for each reseed and N for each number. Each row therefore fixes the numbers fed, the entry text
 * and block name expected, and the number of attempts. drawValue gives the r that asks for a
 * chosen number.
 */
#include "catalogue/Draw.h"

#include "CaseName.h"
#include "ScriptedRandom.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vurmalo {
namespace {

using test::drawValue;
using test::ScriptedRandom;

// The largest number the generator may give.
const double justBelowOne = std::nextafter(1.0, 0.0);

// Throws instead of returning null, so a misspelt name in a table fails the test at once and no
// null pointer is dereferenced.
[[nodiscard]] const Category& category(QStringView name) {
    const Category* found = findCategory(name);
    if (found == nullptr) {
        throw std::invalid_argument("no such category");
    }
    return *found;
}

// Turns the text into a std::string, so that EXPECT_EQ compares it with the tables' narrow
// literals and prints both sides readably.
[[nodiscard]] std::string utf8(QStringView text) {
    return text.toString().toStdString();
}

// ---------------------------------------------------------------------------------------------
// drawNumber: the lowest and the highest r reach the two ends of every category's range, and no r
// leaves the range.

class DrawNumber : public testing::TestWithParam<std::size_t> {};

// The parameter is an index into categories.
TEST_P(DrawNumber, ZeroGivesTheFirstNumber) {
    const Category& c = categories[GetParam()];
    EXPECT_EQ(drawNumber(c, 0.0), c.first);
}

TEST_P(DrawNumber, TheLargestNumberBelowOneGivesTheLastNumberOfTheRange) {
    const Category& c = categories[GetParam()];
    // c.first + c.span - 1 is the top of the range. For Hardware that is 1401 + 200 - 1 = 1600.
    EXPECT_EQ(drawNumber(c, justBelowOne), c.first + c.span - 1);
}

// Each slice of [0, 1) gives its own number, also at the edges of the slices, where rounding
// could push a number into its neighbour.
TEST_P(DrawNumber, EverySliceOfTheUnitIntervalGivesItsOwnNumberWithinTheRange) {
    const Category& c = categories[GetParam()];
    for (int k = 0; k < c.span; ++k) {
        // This is the middle of slice k. For span 200 and k = 0, r = 0.0025, which must give
        // c.first.
        const double middle = (k + 0.5) / c.span;
        EXPECT_EQ(drawNumber(c, middle), c.first + k) << "r = " << middle;
        // This is the largest double below the slice's upper edge (k + 1) / span. Rounding may
        // lift it into the next slice, so the test asks only for at least c.first + k and at most
        // the top of the range.
        const double end = std::nextafter(static_cast<double>(k + 1) / c.span, 0.0);
        const int atEnd = drawNumber(c, end);
        EXPECT_GE(atEnd, c.first + k) << "r = " << end;
        EXPECT_LE(atEnd, c.first + c.span - 1) << "r = " << end;
    }
}

// One run per entry of categories, named after the category.
INSTANTIATE_TEST_SUITE_P(EveryCategory, DrawNumber,
                         testing::Range<std::size_t>(0, categories.size()),
                         [](const testing::TestParamInfo<std::size_t>& row) {
                             return caseName(categories[row.param].name);
                         });

// ---------------------------------------------------------------------------------------------
// drawEntry with a scripted generator: one reseed and one number per attempt, empty numbers lead
// to another attempt, and the entry's own block name comes with it.

struct DrawCase {
    const char* name;
    const char16_t* category;
    // The numbers ScriptedRandom hands out, in order. The test checks that every one of them is
    // used.
    std::vector<double> script;
    const char* text;
    const char* entryCategory;
    // The expected count of attempts. Each attempt is one reseed and one number, logged as RN.
    int attempts;
};

void PrintTo(const DrawCase& row, std::ostream* out) {
    *out << row.name;
}

class DrawEntry : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawEntry, TakesOneReseedAndOneNumberPerAttemptUntilAnEntry) {
    const DrawCase& row = GetParam();
    ScriptedRandom random(row.script);

    const CatalogueEntry entry = drawEntry(category(row.category), random);

    EXPECT_EQ(utf8(entry.text), row.text);
    EXPECT_EQ(utf8(entry.category), row.entryCategory);
    std::string expectedLog;
    // For example, three attempts give RNRNRN.
    for (int i = 0; i < row.attempts; ++i) {
        expectedLog += "RN";
    }
    EXPECT_EQ(random.log(), expectedLog);
    // Nothing left over means the draw stopped at the script's last number.
    EXPECT_EQ(random.numbersLeft(), 0u);
}

// Each script ends on a number that has an entry, with numbers that have none before it, such as
// 1421 and 1500 in Hardware. The Minden rows show that an entry keeps its own block's name; for
// example, MONITOR comes as Tárgy.
const DrawCase drawCases[] = {
    {"HardwareFirstNumber", u"Hardware", {0.0}, "BILLENTYŰZET", "Hardware", 1},
    {"HardwareAsksFor1401",
     u"Hardware",
     {drawValue(u"Hardware", 1401)},
     "BILLENTYŰZET",
     "Hardware",
     1},
    {"HardwareLastEntry", u"Hardware", {drawValue(u"Hardware", 1420)}, "WEBKAMERA", "Hardware", 1},
    {"HardwareSkipsEmptyNumbers",
     u"Hardware",
     {drawValue(u"Hardware", 1421), justBelowOne, drawValue(u"Hardware", 1500),
      drawValue(u"Hardware", 1412)},
     "MIKROFON",
     "Hardware",
     4},
    {"FilmcimFirst", u"Filmcím", {drawValue(u"Filmcím", 1)}, "MÚMIA", "Filmcím", 1},
    {"FilmcimSkipsEmptyTail",
     u"Filmcím",
     {drawValue(u"Filmcím", 122), drawValue(u"Filmcím", 200), drawValue(u"Filmcím", 121)},
     "LILA AKÁC",
     "Filmcím",
     3},
    {"FilmcimSzentfazek", u"Filmcím", {drawValue(u"Filmcím", 117)}, "SZENTFAZÉK", "Filmcím", 1},
    {"OrszagSzentfazek",
     u"Ország, Város",
     {drawValue(u"Ország, Város", 283)},
     "SZENTFAZÉK",
     "Ország, Város",
     1},
    {"OrszagLastNumberAtTheTopOfTheInterval",
     u"Ország, Város",
     {justBelowOne},
     "SÜMEG",
     "Ország, Város",
     1},
    {"ZeneSkipsEmptyTail",
     u"Zene",
     {justBelowOne, drawValue(u"Zene", 543), drawValue(u"Zene", 542)},
     "HUPIKÉK TÖRPIKÉK",
     "Zene",
     3},
    {"TargyTopOfTheIntervalIsEmpty",
     u"Tárgy",
     {justBelowOne, drawValue(u"Tárgy", 860)},
     "SZÉKTÁMLA",
     "Tárgy",
     2},
    {"FogalomSkipsEmptyTail",
     u"Fogalom",
     {justBelowOne, drawValue(u"Fogalom", 1036), drawValue(u"Fogalom", 1035)},
     "TÉRERŐ",
     "Fogalom",
     3},
    {"NovenyAllatNeverReachesHardware",
     u"Növény, Állat",
     {justBelowOne, drawValue(u"Növény, Állat", 1373)},
     "HARANGVIRÁG",
     "Növény, Állat",
     2},
    {"NovenyAllatKardhal",
     u"Növény, Állat",
     {drawValue(u"Növény, Állat", 1296)},
     "KARDHAL",
     "Növény, Állat",
     1},
    {"MindenFirst", u"Minden", {0.0}, "MÚMIA", "Filmcím", 1},
    {"MindenNeverReachesHardware",
     u"Minden",
     {justBelowOne, drawValue(u"Minden", 1374), drawValue(u"Minden", 706)},
     "MIKROFON",
     "Tárgy",
     3},
    {"MindenMonitorIsTargy", u"Minden", {drawValue(u"Minden", 854)}, "MONITOR", "Tárgy", 1},
    {"MindenLastEntry", u"Minden", {drawValue(u"Minden", 1373)}, "HARANGVIRÁG", "Növény, Állat", 1},
    {"MindenKardhalFromFilms", u"Minden", {drawValue(u"Minden", 39)}, "KARDHAL", "Filmcím", 1},
    {"MindenSkipsEveryEmptyTail",
     u"Minden",
     {drawValue(u"Minden", 150), drawValue(u"Minden", 600), drawValue(u"Minden", 999),
      drawValue(u"Minden", 1100), drawValue(u"Minden", 430)},
     "MANHATTAN",
     "Zene",
     5},
};

INSTANTIATE_TEST_SUITE_P(Scripted, DrawEntry, testing::ValuesIn(drawCases),
                         [](const testing::TestParamInfo<DrawCase>& row) {
                             return std::string(row.param.name);
                         });

// "Ország, Város" has no empty number: every value of the generator gives an entry at once.
TEST(DrawEntryOrszagVaros, FindsAnEntryAtTheFirstAttemptForEveryNumber) {
    const Category& c = category(u"Ország, Város");
    // k runs up to span inclusive. For k < span, r = k / span is the lower edge of each slice. The
    // extra step uses justBelowOne for the top of the interval, since r = 1 lies outside [0, 1).
    for (int k = 0; k <= c.span; ++k) {
        const double r = k < c.span ? static_cast<double>(k) / c.span : justBelowOne;
        ScriptedRandom random({r});
        const CatalogueEntry entry = drawEntry(c, random);
        EXPECT_EQ(utf8(entry.category), utf8(c.name))
            << "r = " << r << " gave " << utf8(entry.text);
        // A single RN proves that there was no second attempt.
        EXPECT_EQ(random.log(), "RN") << "r = " << r;
    }
}

}  // namespace
}  // namespace vurmalo
