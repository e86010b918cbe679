#pragma once

#include "catalogue/RandomSource.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace vurmalo {

// A random source for tests: hands out a fixed queue of numbers and logs every call, "R" for a
// reseed and "N" for a number, so a test sees how the draw used it.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(const std::vector<double>& numbers)
        : numbers_(numbers.begin(), numbers.end()) {}

    void reseed() override { log_ += 'R'; }

    [[nodiscard]] double next() override {
        log_ += 'N';
        if (numbers_.empty()) {
            throw std::out_of_range("the draw asked for more numbers than the script holds");
        }
        const double r = numbers_.front();
        numbers_.pop_front();
        return r;
    }

    [[nodiscard]] const std::string& log() const { return log_; }
    [[nodiscard]] std::size_t numbersLeft() const { return numbers_.size(); }

private:
    std::deque<double> numbers_;
    std::string log_;
};

}  // namespace vurmalo
