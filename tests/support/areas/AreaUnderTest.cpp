// Compiled into each area's test program on its own, which names its area: PENNROOK_AREA_UNDER_TEST
// (the name the program files it under), PENNROOK_AREA_UNDER_TEST_HEADER (its `registerArea`'s
// header) and PENNROOK_AREA_UNDER_TEST_REGISTER (that function). Before the first test the area
// registers as the program registers it and stand-ins lend what the other areas would, so that the
// area's views reach their own pages and sheets and the other areas' parts through the registry as
// in the application; the registry is the one the views read for the whole program.

#include PENNROOK_AREA_UNDER_TEST_HEADER

#include "support/areas/StandInServices.h"
#include "ui/page/Registry.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace areaUnderTest {

class AreaUnderTest : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Once per process: a repeated run sets the environment up again.
        static pennrook::features::Registry registry;
        static const auto verified = [] {
            registry.addArea(QStringLiteral(PENNROOK_AREA_UNDER_TEST), PENNROOK_AREA_UNDER_TEST_REGISTER);
            registry.addArea(QStringLiteral("stand-ins"), testsupport::standInForTheOtherAreas);
            return registry.verify();
        }();
        if (!verified) std::fprintf(stderr, "the area does not register:\n%s\n", qPrintable(verified.error().message()));
        ASSERT_TRUE(verified.has_value());
        pennrook::features::Registry::activate(&registry);
    }
};

[[maybe_unused]] const auto* const kAreaUnderTestEnvironment = ::testing::AddGlobalTestEnvironment(new AreaUnderTest);

}  // namespace areaUnderTest
