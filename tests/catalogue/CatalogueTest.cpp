/*
 * Checks the game's catalogue of draw numbers through catalogueEntry, which gives an optional
 * entry with a text and a category, and findCategory, which gives a block's first number and span.
 * Samples pin single entries, the written-out Zene block pins band names and open places, and the
 * empty ranges cover each block's tail and numbers beyond both ends. A full sweep from
 * lowestDrawNumber to highestDrawNumber checks the block layout against catalogueSize, the form of
 * every text, and which texts hold digits, signs or repeats. The tests only read the catalogue and
 * share no state.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/Categories.h"

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <climits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace vurmalo {
namespace {

// QString::toStdString yields UTF-8, so entries compare directly with the UTF-8 literals below and
// failures print readable Hungarian text.
[[nodiscard]] std::string utf8(QStringView text) {
    return text.toString().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Entries at chosen numbers: the ends of every block, every repeated text, the shortest and the
// longest texts and every text with a digit, hyphen, comma, full stop or slash.

struct EntryRow {
    // The draw number passed to catalogueEntry; text and category are compared as UTF-8 against
    // what that entry holds.
    int number;
    const char* text;
    const char* category;
};

// GoogleTest prints a failing parameter this way, e.g. 17 "HÓFEHÉRKE ÉS A HÉT TÖRPE" Filmcím,
// instead of a byte dump.
void PrintTo(const EntryRow& row, std::ostream* out) {
    *out << row.number << " \"" << row.text << "\" " << row.category;
}

class CatalogueEntryAt : public testing::TestWithParam<EntryRow> {};

TEST_P(CatalogueEntryAt, HoldsTheTextAndTheBlockName) {
    const EntryRow& row = GetParam();
    const auto entry = catalogueEntry(row.number);
    // ASSERT rather than EXPECT: the checks below dereference entry, which must not happen when it
    // is empty.
    ASSERT_TRUE(entry.has_value()) << "draw number " << row.number << " is empty";
    EXPECT_EQ(utf8(entry->text), row.text);
    EXPECT_EQ(utf8(entry->category), row.category);
}

// Each repeated text appears here at every one of its numbers (85, 89 and 90 for one title), so
// each copy is checked on its own.
constexpr EntryRow sampleEntries[] = {
    {1, "MÚMIA", "Filmcím"},
    {2, "A MÚMIA VISSZATÉR", "Filmcím"},
    {17, "HÓFEHÉRKE ÉS A HÉT TÖRPE", "Filmcím"},
    {29, "101 KISKUTYA", "Filmcím"},
    {34, "ALUDJ CSAK ÉN ÁLMODOM", "Filmcím"},
    {39, "KARDHAL", "Filmcím"},
    {44, "KING-KONG", "Filmcím"},
    {50, "APÁD, ANYÁD IDEJÖJJÖN", "Filmcím"},
    {58, "CSODA A NYOLCADIK UTCÁBAN", "Filmcím"},
    {64, "13. EMELET", "Filmcím"},
    {78, "8 MILIMÉTER", "Filmcím"},
    {85, "CSUPASZ PISZTOLY 2 1/2", "Filmcím"},
    {88, "ALUDJ CSAK ÉN ÁLMODOM", "Filmcím"},
    {89, "CSUPASZ PISZTOLY 2 1/2", "Filmcím"},
    {90, "CSUPASZ PISZTOLY 2 1/2", "Filmcím"},
    {102, "12 DÜHÖS EMBER", "Filmcím"},
    {106, "PÉNTEK 13", "Filmcím"},
    {113, "NEKEM 8", "Filmcím"},
    {117, "SZENTFAZÉK", "Filmcím"},
    {120, "SZENTFAZÉK", "Filmcím"},
    {121, "LILA AKÁC", "Filmcím"},
    {201, "MAGYARORSZÁG", "Ország, Város"},
    {219, "EGYESÜLT ÁLLAMOK", "Ország, Város"},
    {246, "SZENTFAZÉK", "Ország, Város"},
    {264, "ÓZD", "Ország, Város"},
    {278, "SZENT PÉTERVÁR", "Ország, Város"},
    {283, "SZENTFAZÉK", "Ország, Város"},
    {285, "ÉRSEKÚJVÁR", "Ország, Város"},
    {292, "MANHATTAN", "Ország, Város"},
    {294, "LONDON", "Ország, Város"},
    {306, "GÖDÖLLŐ", "Ország, Város"},
    {312, "LONDON", "Ország, Város"},
    {324, "LONDON", "Ország, Város"},
    {346, "MÁTÉSZALKA", "Ország, Város"},
    {364, "ÉRSEKÚJVÁR", "Ország, Város"},
    {383, "MÁTÉSZALKA", "Ország, Város"},
    {393, "BÉKÉSSZENTANDRÁS", "Ország, Város"},
    {400, "SÜMEG", "Ország, Város"},
    {401, "QUEEN", "Zene"},
    {430, "MANHATTAN", "Zene"},
    {542, "HUPIKÉK TÖRPIKÉK", "Zene"},
    {601, "RAJZSZÖG", "Tárgy"},
    {618, "SZERSZÁMOS LÁDA", "Tárgy"},
    {668, "RÁDIÓ ÉS TELEVÍZIÓ UJSÁG", "Tárgy"},
    {706, "MIKROFON", "Tárgy"},
    {739, "SZAKASZÁTSZÁLLÓJEGY", "Tárgy"},
    {774, "WC KEFE", "Tárgy"},
    {843, "NYOMTATÓ", "Tárgy"},
    {854, "MONITOR", "Tárgy"},
    {859, "ELLENÖRZŐ FÜZET", "Tárgy"},
    {860, "SZÉKTÁMLA", "Tárgy"},
    {1001, "VESZETT BALTA FANYELE", "Fogalom"},
    {1013, "HIT", "Fogalom"},
    {1032, "ÁLTALÁNOS FORGALMI ADÓ", "Fogalom"},
    {1035, "TÉRERŐ", "Fogalom"},
    {1201, "BÁLNA", "Növény, Állat"},
    {1222, "LÓ", "Növény, Állat"},
    {1272, "PISZTRÁNG", "Növény, Állat"},
    {1282, "ŐZ", "Növény, Állat"},
    {1296, "KARDHAL", "Növény, Állat"},
    {1305, "FŰ", "Növény, Állat"},
    {1309, "GALAGONYA", "Növény, Állat"},
    {1326, "GALAGONYA", "Növény, Állat"},
    {1335, "KACSACSŐRÜ EMLŐS", "Növény, Állat"},
    {1365, "PISZTRÁNG", "Növény, Állat"},
    {1373, "HARANGVIRÁG", "Növény, Állat"},
    {1401, "BILLENTYŰZET", "Hardware"},
    {1412, "MIKROFON", "Hardware"},
    {1414, "MONITOR", "Hardware"},
    {1415, "NYOMTATÓ", "Hardware"},
    {1420, "WEBKAMERA", "Hardware"},
};

// Each number appears once in the table, so names such as Number1296 stay unique as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(Samples, CatalogueEntryAt, testing::ValuesIn(sampleEntries),
                         [](const testing::TestParamInfo<EntryRow>& row) {
                             return "Number" + std::to_string(row.param.number);
                         });

// ---------------------------------------------------------------------------------------------
// The "Zene" block written out, with the places of the performers' names left open (nullptr).

constexpr std::array<const char*, 142> zeneBlock{
    "QUEEN", "MODERN TALKING", "BEE GEES", "BEATLES", "BACKSTREET BOYS", nullptr, "SIMPLY RED",
    "IRIGY HÓNALJMIRIRGY", nullptr, nullptr,
    // 411
    nullptr, "IRON MAIDEN", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "LOCOMOTIV GT",
    nullptr,
    // 421
    "ENIGMA", "SCOOTER", "PÁL UTCAI FIUK", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "MANHATTAN",
    // 431
    "HIP-HOP BOYS", "ANIMAL CANIBALS", "HAPIGANG", "FLM", "BON-BON", nullptr, nullptr, nullptr,
    nullptr, "REPUBLIC",
    // 441
    "HUNGÁRIA", "DOLLY ROLL", nullptr, nullptr, "U2", nullptr, nullptr, nullptr, "DEPECHE MODE",
    "THE SPICE GIRLS",
    // 451
    nullptr, nullptr, "VENGABOYS", nullptr, nullptr, nullptr, nullptr, "THE SHADOWS", "AQUA",
    nullptr,
    // 461
    "PET SHOP BOYS", "SIMPLE MINDS", nullptr, "ZZ TOP", "KRAFTWERK", nullptr, "GENESIS", nullptr,
    "PINK FLOYD", nullptr,
    // 471
    nullptr, "THE ANIMALS", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // 481
    nullptr, "A-HA", "BEATRICE", "BIKINI", "R.E.M.", nullptr, nullptr, "BESTIÁK", nullptr, nullptr,
    // 491
    nullptr, "R-GO", nullptr, "AD STUDIO", nullptr, "LADÁNYBENE 27", "RAPÜLŐK", nullptr,
    "SUB BASS MONSTERS", "YES",
    // 501
    "NO", "THE DOORS", "DIRE STRAITS", nullptr, "ALPHA VILLE", nullptr, "BLACK MACHINE", nullptr,
    "THE CURE", nullptr,
    // 511
    "ACE OF BASE", nullptr, nullptr, "KOTO", "ATOMIC KITTEN", nullptr, "BONANZA BANZAI", nullptr,
    nullptr, "APOSTOL",
    // 521
    "SAFRI DUO", "OMEGA", "KFT", nullptr, nullptr, "WET WET WET", nullptr, nullptr, nullptr,
    nullptr,
    // 531
    nullptr, nullptr, "SARAGOSA BAND", nullptr, "ABBA", "DEEP PURPLE", nullptr, nullptr, "PA-DÖ-DÖ",
    "FEKETE VONAT",
    // 541
    nullptr, "HUPIKÉK TÖRPIKÉK"};

// Counts the nullptr slots at compile time; with 142 slots and 76 open places, 66 band names
// remain.
constexpr int performerPlaces() {
    int places = 0;
    for (const char* name : zeneBlock) {
        places += name == nullptr ? 1 : 0;
    }
    return places;
}
static_assert(performerPlaces() == 76);

// Performers' names are not spelled out; the test only asks that each open place has an entry in
// Zene whose text is not one of the block's band names.
TEST(CatalogueZene, BandNamesStandAtTheirNumbersAndPerformersFillTheOtherPlaces) {
    std::set<std::string> bandNames;
    for (const char* name : zeneBlock) {
        if (name != nullptr) {
            bandNames.insert(name);
        }
    }
    for (std::size_t i = 0; i < zeneBlock.size(); ++i) {
        // Slot i stands for draw number 401 + i: slot 0 is 401 QUEEN, slot 141 is 542 HUPIKÉK
        // TÖRPIKÉK, matching the samples above.
        const int number = 401 + static_cast<int>(i);
        const auto entry = catalogueEntry(number);
        ASSERT_TRUE(entry.has_value()) << "draw number " << number << " is empty";
        EXPECT_EQ(utf8(entry->category), "Zene") << "at " << number;
        if (zeneBlock[i] != nullptr) {
            EXPECT_EQ(utf8(entry->text), zeneBlock[i]) << "at " << number;
        } else {
            EXPECT_EQ(bandNames.count(utf8(entry->text)), 0u)
                << "the performer's place " << number
                << " holds a band name of the block: " << utf8(entry->text);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Empty numbers: the tail of every block's range and everything outside 1 to 1600.

struct EmptyRange {
    int from;
    int to;
};

void PrintTo(const EmptyRange& range, std::ostream* out) {
    *out << range.from << ".." << range.to;
}

class CatalogueEmpty : public testing::TestWithParam<EmptyRange> {};

TEST_P(CatalogueEmpty, HasNoEntry) {
    const EmptyRange& range = GetParam();
    // The bounds are inclusive, so a single-number range such as INT_MIN..INT_MIN still checks one
    // number.
    for (int number = range.from; number <= range.to; ++number) {
        const auto entry = catalogueEntry(number);
        EXPECT_FALSE(entry.has_value())
            << "draw number " << number << " holds " << utf8(entry->text);
        // Stops before ++number, which would overflow a signed int when the range ends at INT_MAX.
        if (number == INT_MAX) {
            break;
        }
    }
}

// Tails follow the entry counts below: Filmcím fills 1..121 and leaves 122..200; Tárgy fills
// 601..860 and leaves 861..1000. Ország, Város fills all 200 numbers, so it has no tail here.
constexpr EmptyRange emptyRanges[] = {
    {122, 200},   {543, 600}, {861, 1000},  {1036, 1200},       {1374, 1400},
    {1421, 1600}, {-5, 0},    {1601, 1700}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX},
};

// Named after the numbers, a minus sign spelt out: "From1421To1600", "NumberMinus2147483648".
[[nodiscard]] std::string rangeName(const EmptyRange& range) {
    // The number is widened to long long before negating, since negating INT_MIN as an int
    // overflows. The word Minus stands in for a minus sign, which is not allowed in a GoogleTest
    // parameter name.
    const auto number = [](int n) {
        return n < 0 ? "Minus" + std::to_string(-static_cast<long long>(n)) : std::to_string(n);
    };
    return range.from == range.to ? "Number" + number(range.from)
                                  : "From" + number(range.from) + "To" + number(range.to);
}

INSTANTIATE_TEST_SUITE_P(Ranges, CatalogueEmpty, testing::ValuesIn(emptyRanges),
                         [](const testing::TestParamInfo<EmptyRange>& row) {
                             return rangeName(row.param);
                         });

// ---------------------------------------------------------------------------------------------
// The layout over all 1600 numbers: each block fills its numbers from the first one upward with
// its own name as category, and leaves the rest of its range empty.

struct BlockLayout {
    QStringView category;
    int entries;
};

// The counts add up to 121 + 200 + 142 + 260 + 35 + 173 + 20 = 951, the total checked at the end
// of the test.
constexpr BlockLayout blockLayouts[] = {
    {u"Filmcím", 121}, {u"Ország, Város", 200}, {u"Zene", 142},    {u"Tárgy", 260},
    {u"Fogalom", 35},  {u"Növény, Állat", 173}, {u"Hardware", 20},
};

TEST(CatalogueLayout, EveryBlockFillsItsRangeFromTheFirstNumberWithItsOwnName) {
    int total = 0;
    int numbersSeen = 0;
    for (const BlockLayout& layout : blockLayouts) {
        const Category* category = findCategory(layout.category);
        // findCategory gives null for an unknown name; ASSERT stops before category is
        // dereferenced.
        ASSERT_NE(category, nullptr) << utf8(layout.category);
        int entries = 0;
        for (int number = category->first; number < category->first + category->span; ++number) {
            ++numbersSeen;
            const auto entry = catalogueEntry(number);
            // Entries must run without gaps from the first number. For Fogalom, numbers 1001..1035
            // hold entries and 1036 up to the end of its span hold none.
            const bool shouldHaveEntry = number < category->first + layout.entries;
            ASSERT_EQ(entry.has_value(), shouldHaveEntry)
                << "draw number " << number << " of " << utf8(layout.category);
            if (entry) {
                ++entries;
                EXPECT_EQ(utf8(entry->category), utf8(layout.category)) << "at " << number;
            }
        }
        EXPECT_EQ(entries, layout.entries) << utf8(layout.category);
        total += entries;
    }
    // The spans of all blocks together must count exactly as many numbers as the draw range holds.
    EXPECT_EQ(numbersSeen, highestDrawNumber - lowestDrawNumber + 1);
    EXPECT_EQ(total, catalogueSize);
    EXPECT_EQ(total, 951);
}

// ---------------------------------------------------------------------------------------------
// The form of every text.

[[nodiscard]] bool isLetter(QChar c) {
    // Comparison is by UTF-16 code unit: only the capitals A–Z and these accented capitals count
    // as letters, so lowercase text fails.
    static constexpr QStringView hungarianCapitals = u"ÁÉÍÓÖŐÚÜŰ";
    return (c >= u'A' && c <= u'Z') || hungarianCapitals.contains(c);
}

[[nodiscard]] bool isDigit(QChar c) {
    // The only digits the puzzles use.
    static constexpr QStringView digits = u"012378";
    return digits.contains(c);
}

[[nodiscard]] bool isSign(QChar c) {
    static constexpr QStringView signs = u" -,./";
    return signs.contains(c);
}

TEST(CatalogueTexts, EveryTextIsAWellFormedPuzzle) {
    for (int number = lowestDrawNumber; number <= highestDrawNumber; ++number) {
        const auto entry = catalogueEntry(number);
        if (!entry) {
            continue;
        }
        const QStringView text = entry->text;
        SCOPED_TRACE(testing::Message()
                     << "draw number " << number << ": \"" << utf8(text) << "\"");

        // Surrogates are rejected below, so the size in code units equals the number of
        // characters: 2 to 25.
        EXPECT_GE(text.size(), 2);
        EXPECT_LE(text.size(), 25);
        bool hasLetterOrDigit = false;
        for (const QChar c : text) {
            EXPECT_FALSE(c.isSurrogate()) << "a character outside the Basic Multilingual Plane";
            EXPECT_TRUE(isLetter(c) || isDigit(c) || isSign(c))
                << "character U+" << std::hex << static_cast<int>(c.unicode()) << std::dec;
            // A text made only of signs, such as "-" or "./", leaves this false and fails.
            hasLetterOrDigit = hasLetterOrDigit || isLetter(c) || isDigit(c);
        }
        EXPECT_TRUE(hasLetterOrDigit);
        EXPECT_FALSE(text.startsWith(u' '));
        EXPECT_FALSE(text.endsWith(u' '));
        EXPECT_FALSE(text.contains(u"  "));
    }
}

// Digits and signs other than the space stand only in the film titles and band names listed
// here; every other block has only letters and spaces.
TEST(CatalogueTexts, DigitsAndSignsOnlyWhereTheyBelong) {
    // Beyond the film titles these are band names, e.g. 431 HIP-HOP BOYS, 445 U2, 485 R.E.M., 496
    // LADÁNYBENE 27 and 539 PA-DÖ-DÖ.
    const std::set<int> expected{29,  44,  50,  64,  78,  85,  89,  90,  102, 106,
                                 113, 431, 435, 445, 482, 485, 492, 496, 539};
    std::set<int> found;
    for (int number = lowestDrawNumber; number <= highestDrawNumber; ++number) {
        const auto entry = catalogueEntry(number);
        if (!entry) {
            continue;
        }
        for (const QChar c : entry->text) {
            // Any character that is neither a letter nor a space, digit or sign, marks the number;
            // the set keeps a number once however many such characters it has.
            if (!isLetter(c) && c != u' ') {
                found.insert(number);
            }
        }
    }
    EXPECT_EQ(found, expected);
}

// Every text that stands at more than one number, with all its numbers; nothing else repeats,
// within a block or across blocks (so no performer's name repeats either).
TEST(CatalogueTexts, RepeatedTextsAreExactlyTheKnownOnes) {
    const std::map<std::string, std::vector<int>> expected{
        {"ALUDJ CSAK ÉN ÁLMODOM", {34, 88}},
        {"KARDHAL", {39, 1296}},
        {"CSUPASZ PISZTOLY 2 1/2", {85, 89, 90}},
        {"SZENTFAZÉK", {117, 120, 246, 283}},
        {"ÉRSEKÚJVÁR", {285, 364}},
        {"MANHATTAN", {292, 430}},
        {"LONDON", {294, 312, 324}},
        {"MÁTÉSZALKA", {346, 383}},
        {"MIKROFON", {706, 1412}},
        {"NYOMTATÓ", {843, 1415}},
        {"MONITOR", {854, 1414}},
        {"PISZTRÁNG", {1272, 1365}},
        {"GALAGONYA", {1309, 1326}},
    };

    // Numbers are pushed in ascending order, so each list matches the ascending lists written in
    // expected.
    std::map<std::string, std::vector<int>> numbersOfText;
    for (int number = lowestDrawNumber; number <= highestDrawNumber; ++number) {
        if (const auto entry = catalogueEntry(number)) {
            numbersOfText[utf8(entry->text)].push_back(number);
        }
    }
    std::map<std::string, std::vector<int>> repeated;
    // Only texts with two or more numbers are kept. The equality then requires every listed text
    // to repeat at exactly those numbers, and no other text to repeat.
    for (const auto& [text, numbers] : numbersOfText) {
        if (numbers.size() > 1) {
            repeated.emplace(text, numbers);
        }
    }
    EXPECT_EQ(repeated, expected);
}

}  // namespace
}  // namespace vurmalo
