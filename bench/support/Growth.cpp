/*
 * Remembers the time and bytes of each size while the program runs, so that the run at the larger
 * size can work out its growth against the smaller.
 */
#include "support/Growth.h"

#include <cmath>
#include <map>
#include <utility>

namespace pennrook::bench {

namespace {

struct Figure {
    double bytes = 0;
    double seconds = 0;
};

std::map<std::pair<std::string, long long>, Figure>& kept()
{
    static std::map<std::pair<std::string, long long>, Figure> figures;
    return figures;
}

constexpr long long kFrom = 10000;
constexpr long long kTo = 40000;
constexpr double kGoal = 1.0;

}  // namespace

void reportGrowth(benchmark::State& state, const std::string& name, long long transactions, double bytes,
                  double seconds, const std::string& counter)
{
    // A later call with the same key overwrites the figure, so the latest one counts.
    kept()[{name + '/' + counter, transactions}] = {bytes, seconds};
    if (transactions != kTo) return;
    const auto smaller = kept().find({name + '/' + counter, kFrom});
    if (smaller == kept().end() || smaller->second.seconds <= 0 || smaller->second.bytes <= 0 || seconds <= 0
        || bytes <= smaller->second.bytes)
        return;
    // For four times the bytes, four times the time gives log 4 / log 4 = 1, and sixteen times
    // gives log 16 / log 4 = 2.
    state.counters[counter] = std::log(seconds / smaller->second.seconds) / std::log(bytes / smaller->second.bytes);
    state.counters["goal_" + counter] = kGoal;
}

}  // namespace pennrook::bench
