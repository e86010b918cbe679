/*
 * Turns score texts into numbers and ranks a new total against the list. SzamErtek scans the text
 * once into sign, digits and exponent, then rebuilds them in a fixed form that std::from_chars
 * reads. When that form is out of a double's range, decimalMagnitude decides between infinity and
 * zero. TopListaBeszuras compares the total's value with each score from place 1 down. At the
 * first score it reaches, it shifts the places below down by one, dropping the last.
 */
#include "toplist/Ranking.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace vurmalo {

namespace {

// Carriage returns are not blanks, so they end the number: "1\r2" is worth 1. Blanks inside it are
// skipped, so "1 000" is worth 1000.
[[nodiscard]] constexpr bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

[[nodiscard]] constexpr bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The leading number of a text, blanks left out, split into its parts.
struct NumberText {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    bool negativeExponent = false;
    std::string exponentDigits;
};

// Walks the text once, skipping blanks, and keeps the characters that continue the number.
[[nodiscard]] NumberText scanNumber(QStringView text) {
    NumberText number;
    enum class Stage { Sign, Integer, Fraction, ExponentSign, Exponent };
    Stage stage = Stage::Sign;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isBlank(c)) {
            continue;
        }
        // The narrowed character is only kept after isDigit has passed, so the cast loses nothing.
        const char ascii = static_cast<char>(c);
        if (stage == Stage::Sign && (c == u'+' || c == u'-')) {
            number.negative = c == u'-';
            stage = Stage::Integer;
        } else if ((stage == Stage::Sign || stage == Stage::Integer) && isDigit(c)) {
            number.integerDigits += ascii;
            stage = Stage::Integer;
        } else if ((stage == Stage::Sign || stage == Stage::Integer) && c == u'.') {
            stage = Stage::Fraction;
        } else if (stage == Stage::Fraction && isDigit(c)) {
            number.fractionDigits += ascii;
        } else if ((stage == Stage::Integer || stage == Stage::Fraction) &&
                   (c == u'e' || c == u'E') &&
                   !(number.integerDigits.empty() && number.fractionDigits.empty())) {
            stage = Stage::ExponentSign;
        } else if (stage == Stage::ExponentSign && (c == u'+' || c == u'-')) {
            number.negativeExponent = c == u'-';
            stage = Stage::Exponent;
        } else if ((stage == Stage::ExponentSign || stage == Stage::Exponent) && isDigit(c)) {
            number.exponentDigits += ascii;
            stage = Stage::Exponent;
        } else {
            // Any other character ends the scan and what was gathered stands, so "12a3" is worth
            // 12.
            break;
        }
    }
    return number;
}

// Where the number stands in powers of ten, clamped far beyond what a double can hold: tells an
// overflow from an underflow when the conversion finds the value out of range.
[[nodiscard]] long long decimalMagnitude(const NumberText& number) {
    // Clamping at each step keeps exponent * 10 far from overflowing long long.
    constexpr long long limit = 1'000'000;
    long long exponent = 0;
    for (const char digit : number.exponentDigits) {
        exponent = std::min(limit, exponent * 10 + (digit - '0'));
    }
    if (number.negativeExponent) {
        exponent = -exponent;
    }
    // Integer digits after the leading zeros raise the magnitude: "00123e5" gives 3 + 5 = 8, an
    // overflow. Without them, the fraction's leading zeros lower it: "0.0001e-400" gives -400 - 3.
    const auto firstNonZero = number.integerDigits.find_first_not_of('0');
    if (firstNonZero != std::string::npos) {
        const auto digits = static_cast<long long>(number.integerDigits.size() - firstNonZero);
        return exponent + std::min(limit, digits);
    }
    const auto leadingZeros = number.fractionDigits.find_first_not_of('0');
    const auto zeros = static_cast<long long>(
        leadingZeros == std::string::npos ? number.fractionDigits.size() : leadingZeros);
    return exponent - std::min(limit, zeros);
}

}  // namespace

double SzamErtek(QStringView text) {
    const NumberText number = scanNumber(text);
    if (number.integerDigits.empty() && number.fractionDigits.empty()) {
        return 0.0;
    }
    // A plain form that std::from_chars reads the same in every locale: digits.digits[e[-]digits]
    std::string plain = number.integerDigits.empty() ? "0" : number.integerDigits;
    // Missing parts are filled with 0: "-.5e3" becomes "0.5e3", which is read as 500, and the sign
    // then makes it -500.
    plain += '.';
    plain += number.fractionDigits.empty() ? "0" : number.fractionDigits;
    // An exponent sign without digits is dropped: "5e-" is read as "5.0".
    if (!number.exponentDigits.empty()) {
        plain += number.negativeExponent ? "e-" : "e";
        plain += number.exponentDigits;
    }
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // std::from_chars leaves value untouched when out of range, so the magnitude's sign picks
    // infinity or zero here.
    if (result.ec == std::errc::result_out_of_range) {
        value = decimalMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return number.negative ? -value : value;
}

std::optional<int> TopListaBeszuras(TopList& list, const QString& total) {
    const double value = SzamErtek(total);
    for (std::size_t place = 0; place < list.size(); ++place) {
        // An equal total ranks above the score it ties: 30 against 75, 50, 30, 15, 5 takes place
        // 3. A score without a number is worth 0.
        if (value >= SzamErtek(list[place].score)) {
            // Copying from the bottom up moves each entry before it is overwritten; the entry on
            // the last place is lost.
            for (std::size_t below = list.size() - 1; below > place; --below) {
                list[below] = list[below - 1];
            }
            list[place] = {QString(), total};
            return static_cast<int>(place) + 1;
        }
    }
    // The total is below every score, and the list is left unchanged.
    return std::nullopt;
}

}  // namespace vurmalo
