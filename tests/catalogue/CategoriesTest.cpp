/*
 * Checks findCategory against a fixed table. Each of the eight known names must give a Category
 * whose name, span and first number match its row. Look-alike texts must give null: other letter
 * case, missing accents, changed spaces, a decomposed accent, a prefix or an extension. caseName
 * turns each row into the test's name.
 */
#include "catalogue/Categories.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <string>

namespace vurmalo {
namespace {

// One expected category: its name as UTF-16 text, how many numbers its range holds, and the lowest
// of them.
struct NamedCategory {
    const char16_t* name;
    int span;
    int first;
};

// gtest calls this to show a failing row, so the row appears as its name in UTF-8.
void PrintTo(const NamedCategory& row, std::ostream* out) {
    *out << QString::fromUtf16(row.name).toStdString();
}

class FindCategoryFound : public testing::TestWithParam<NamedCategory> {};

TEST_P(FindCategoryFound, GivesTheNameWithItsSpanAndFirstNumber) {
    const NamedCategory& row = GetParam();
    const Category* category = findCategory(row.name);
    ASSERT_NE(category, nullptr);
    // Both sides are compared as std::string so that a mismatch prints readable text.
    EXPECT_EQ(category->name.toString().toStdString(), QString::fromUtf16(row.name).toStdString());
    EXPECT_EQ(category->span, row.span);
    EXPECT_EQ(category->first, row.first);
}

// The ranges follow one another. Filmcím is 1–200, Ország, Város 201–400, Zene 401–600, Tárgy
// 601–1000, Fogalom 1001–1200 and Növény, Állat 1201–1400. Hardware, 1401–1600, lies outside
// Minden's 1–1400.
constexpr NamedCategory categoryTable[] = {
    {u"Minden", 1400, 1},          {u"Filmcím", 200, 1},     {u"Ország, Város", 200, 201},
    {u"Zene", 200, 401},           {u"Tárgy", 400, 601},     {u"Fogalom", 200, 1001},
    {u"Növény, Állat", 200, 1201}, {u"Hardware", 200, 1401},
};

INSTANTIATE_TEST_SUITE_P(EightNames, FindCategoryFound, testing::ValuesIn(categoryTable),
                         [](const testing::TestParamInfo<NamedCategory>& row) {
                             return caseName(row.param.name);
                         });

// Texts that resemble a category name but are none: the comparison is exact.
class FindCategoryNotFound : public testing::TestWithParam<const char16_t*> {};

TEST_P(FindCategoryNotFound, GivesNothing) {
    // The parameter is a pointer, so the streamed text is what names the input on failure.
    EXPECT_EQ(findCategory(GetParam()), nullptr) << QString::fromUtf16(GetParam()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(NearMisses, FindCategoryNotFound,
                         testing::Values(u"minden", u"MINDEN", u"Filmcim", u"Orszag, Varos",
                                         u"Ország,Város", u"ZENE", u"", u" ", u"Tárgy ", u" Tárgy",
                                         u"Ta\u0301rgy", u"Növény", u"Hard", u"Hardwares",
                                         u"Mindenki"),
                         [](const testing::TestParamInfo<const char16_t*>& row) {
                             return caseName(row.param);
                         });

}  // namespace
}  // namespace vurmalo
