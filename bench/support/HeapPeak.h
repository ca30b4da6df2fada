#pragma once

#include <cstddef>

namespace pennrook::bench {

// Measures the most heap memory a piece of work held at once, beyond what was held when it began.
// The benchmark programs route malloc and friends through a counter (see HeapPeak.cpp) that only
// counts between `start` and `stop`, so timings are not affected outside a measurement.
class HeapPeak {
public:
    static void start();
    // The peak growth in bytes since `start`.
    static std::size_t stop();
};

}  // namespace pennrook::bench
