// Linked into the test programs of the areas: before the first test, every area registers with the
// program's registry as main() does it, so that a sheet reaches the other areas' parts through the
// registry as it does in the application.

#include "program/Composition.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace areasRegistered {

class AreasRegistered : public ::testing::Environment {
public:
    void SetUp() override
    {
        const auto registered = pennrook::program::registerAreas();
        if (!registered) std::fprintf(stderr, "the areas do not fit together:\n%s\n", qPrintable(registered.error().message()));
        ASSERT_TRUE(registered.has_value());
    }
};

[[maybe_unused]] const auto* const kAreasRegisteredEnvironment = ::testing::AddGlobalTestEnvironment(new AreasRegistered);

}  // namespace areasRegistered
