#include "support/DeathTests.h"

#include <gtest/gtest.h>

namespace testsupport {

QString handedToDeathTest(const char* name, const QString& value)
{
    if (::testing::internal::InDeathTestChild()) return qEnvironmentVariable(name);
    // The test main puts the environment back after the test.
    qputenv(name, value.toUtf8());
    return value;
}

}  // namespace testsupport
