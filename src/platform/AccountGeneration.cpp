/*
 * Keeps one atomic counter whose increments, paired with acquiring loads, let a guard on any
 * thread notice a change.
 */
#include "platform/AccountGeneration.h"

#include <atomic>

namespace pennrook::platform {

namespace {
std::atomic<quint64> g_generation{0};
}

quint64 currentAccountGeneration() { return g_generation.load(std::memory_order_acquire); }

void advanceAccountGeneration() { g_generation.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace pennrook::platform
