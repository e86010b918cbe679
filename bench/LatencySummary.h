// The median and spread of a benchmark's timed spans, in microseconds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The median and spread of a set of timed spans, in microseconds.
struct LatencySummary {
    double median;
    double p10;
    double p90;
    double max;
};

[[nodiscard]] inline LatencySummary summariseLatencies(std::vector<double> microseconds) {
    std::sort(microseconds.begin(), microseconds.end());
    const std::size_t n = microseconds.size();
    // With an even count the median averages the two middle samples, so 300 samples average
    // indices 149 and 150.
    const double median =
        n % 2 == 1 ? microseconds[n / 2] : (microseconds[n / 2 - 1] + microseconds[n / 2]) / 2.0;
    // The percentiles are read at indices n/10 and 9n/10 with no interpolation, so 300 samples
    // give indices 30 and 270.
    return {median, microseconds[n / 10], microseconds[(n * 9) / 10], microseconds.back()};
}
