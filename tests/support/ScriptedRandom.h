#pragma once

#include "catalogue/Categories.h"
#include "catalogue/RandomSource.h"

#include <QStringView>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace vurmalo::test {

// The generator value that makes the category's draw give the draw number: the middle of the
// number's slice of [0, 1). An unknown category name throws.
[[nodiscard]] inline double drawValue(QStringView categoryName, int drawNumber) {
    const Category* category = findCategory(categoryName);
    if (category == nullptr) {
        throw std::invalid_argument("drawValue: no such category");
    }
    return (drawNumber - category->first + 0.5) / category->span;
}

// A random source for tests: hands out the numbers of its script one by one and logs every call,
// "R" for a reseed and "N" for a number, so a test sees how the draw used it. Asked for a number
// after the last one, it throws: a test that scripted too few numbers fails there, with this
// message, instead of going on with a puzzle it did not choose.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(const std::vector<double>& numbers)
        : numbers_(numbers.begin(), numbers.end()) {}

    void reseed() override { log_ += 'R'; }

    [[nodiscard]] double next() override {
        log_ += 'N';
        if (numbers_.empty()) {
            throw std::out_of_range("the scripted random source ran out: the test asked for " +
                                    std::to_string(handedOut_ + 1) + " numbers and scripted " +
                                    std::to_string(handedOut_));
        }
        const double r = numbers_.front();
        numbers_.pop_front();
        ++handedOut_;
        return r;
    }

    // Appends a number to the script.
    void queue(double r) { numbers_.push_back(r); }

    // Appends the number that makes the category's draw give the draw number.
    void queueDrawNumber(int drawNumber, QStringView categoryName = u"Minden") {
        queue(drawValue(categoryName, drawNumber));
    }

    [[nodiscard]] const std::string& log() const { return log_; }
    [[nodiscard]] std::size_t numbersLeft() const { return numbers_.size(); }

private:
    std::deque<double> numbers_;
    std::size_t handedOut_ = 0;
    std::string log_;
};

}  // namespace vurmalo::test
