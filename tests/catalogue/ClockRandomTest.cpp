#include "catalogue/Draw.h"
#include "catalogue/RandomSource.h"

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <map>
#include <set>
#include <string>

namespace vurmalo {
namespace {

TEST(ClockRandom, GivesNumbersInTheUnitIntervalAroundOneHalfOnAverage) {
    ClockRandom random;
    random.reseed();
    constexpr int count = 100000;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const double r = random.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        sum += r;
    }
    // The standard deviation of the mean is about 0.0009.
    EXPECT_NEAR(sum / count, 0.5, 0.01);
}

// The draw takes only the first number after each reseed, so that number must spread evenly
// over [0, 1) however close together the reseeds come.
TEST(ClockRandom, FirstNumbersAfterReseedsInATightLoopAreAllDifferentAndEvenlySpread) {
    ClockRandom random;
    constexpr int count = 20000;
    std::set<double> firsts;
    std::array<int, 10> deciles{};
    for (int i = 0; i < count; ++i) {
        random.reseed();
        const double r = random.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        firsts.insert(r);
        ++deciles[static_cast<std::size_t>(r * 10)];
    }
    EXPECT_EQ(firsts.size(), static_cast<std::size_t>(count)) << "a reseed repeated a sequence";
    for (std::size_t d = 0; d < deciles.size(); ++d) {
        // 2000 expected, standard deviation about 42.
        EXPECT_GT(deciles[d], 1500) << "decile " << d;
        EXPECT_LT(deciles[d], 2500) << "decile " << d;
    }
}

TEST(ClockRandom, TwoImmediateReseedsGiveDifferentSequences) {
    ClockRandom random;
    std::array<double, 4> first{};
    std::array<double, 4> second{};
    random.reseed();
    for (double& r : first) {
        r = random.next();
    }
    random.reseed();
    for (double& r : second) {
        r = random.next();
    }
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(first[i], second[i]) << "number " << i;
    }
}

// Forwards to the real generator and counts the attempts of the draw.
class CountingRandom final : public RandomSource {
public:
    void reseed() override {
        ++reseeds_;
        clock_.reseed();
    }
    [[nodiscard]] double next() override { return clock_.next(); }
    [[nodiscard]] long long reseeds() const { return reseeds_; }

private:
    ClockRandom clock_;
    long long reseeds_ = 0;
};

[[nodiscard]] std::string utf8(QStringView text) {
    return text.toString().toStdString();
}

TEST(DrawWithClockRandom, HardwareGivesEachOfItsTwentyEntriesAboutEquallyOftenAndQuickly) {
    const Category* hardware = findCategory(u"Hardware");
    ASSERT_NE(hardware, nullptr);
    CountingRandom random;
    constexpr int draws = 20000;
    std::map<std::string, int> counts;
    for (int i = 0; i < draws; ++i) {
        const CatalogueEntry entry = drawEntry(*hardware, random);
        ASSERT_EQ(utf8(entry.category), utf8(hardware->name)) << utf8(entry.text);
        ++counts[utf8(entry.text)];
    }
    EXPECT_EQ(counts.size(), 20u);
    for (const auto& [text, count] : counts) {
        // 1000 expected, standard deviation about 31.
        EXPECT_GT(count, 700) << text;
        EXPECT_LT(count, 1300) << text;
    }
    // One number in ten has an entry: ten attempts a draw on average.
    const double attemptsPerDraw = static_cast<double>(random.reseeds()) / draws;
    EXPECT_GT(attemptsPerDraw, 8.0);
    EXPECT_LT(attemptsPerDraw, 12.0);
}

TEST(DrawWithClockRandom, MindenGivesEveryBlockButHardwareUnderItsOwnName) {
    const Category* minden = findCategory(u"Minden");
    ASSERT_NE(minden, nullptr);
    CountingRandom random;
    constexpr int draws = 20000;
    std::map<std::string, int> perCategory;
    for (int i = 0; i < draws; ++i) {
        const CatalogueEntry entry = drawEntry(*minden, random);
        ++perCategory[utf8(entry.category)];
        if (entry.text == u"MIKROFON" || entry.text == u"MONITOR" || entry.text == u"NYOMTATÓ") {
            EXPECT_EQ(utf8(entry.category), "Tárgy") << utf8(entry.text);
        }
    }
    EXPECT_EQ(perCategory.count("Hardware"), 0u);
    EXPECT_EQ(perCategory.count("Minden"), 0u);
    // Each block in proportion to its entries out of 931; all six well clear of zero.
    const std::map<std::string, int> entries{{"Filmcím", 121}, {"Ország, Város", 200},
                                             {"Zene", 142},    {"Tárgy", 260},
                                             {"Fogalom", 35},  {"Növény, Állat", 173}};
    EXPECT_EQ(perCategory.size(), entries.size());
    for (const auto& [name, blockEntries] : entries) {
        const double expected = static_cast<double>(draws) * blockEntries / 931;
        EXPECT_NEAR(perCategory[name], expected, 0.25 * expected) << name;
    }
    // 931 of the 1400 numbers have an entry.
    const double attemptsPerDraw = static_cast<double>(random.reseeds()) / draws;
    EXPECT_LT(attemptsPerDraw, 1.7);
}

}  // namespace
}  // namespace vurmalo
