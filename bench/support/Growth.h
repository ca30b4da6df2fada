#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace pennrook::bench {

// How a figure grows with the document: between the smaller and the larger of two sizes of one
// benchmark, the log ratio of its time over the log ratio of the size (1 is linear, 2 quadratic).
// Each instance keeps its figure under `name` and `counter`; the instance at 40,000 transactions
// reports the counter ("growth_exponent" unless named) from the figure kept at 10,000, beside
// "goal_" and the counter's name, the most it may be (1: the figure grows no faster than the
// document). Both sizes must run in this program, the smaller first (the sizes of a benchmark run
// in the order they are declared).
void reportGrowth(benchmark::State& state, const std::string& name, long long transactions, double bytes,
                  double seconds, const std::string& counter = "growth_exponent");

}  // namespace pennrook::bench
