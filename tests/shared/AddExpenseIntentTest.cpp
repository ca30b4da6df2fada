/*
 * Checks a request that one side writes to a preferences file and announces over the bus, and that
 * the other side takes and clears. The fixture opens two UserDefaults on the same path, so what
 * extensionGroup writes through perform reaches appGroup in takePending by way of the file, not
 * through a shared object. Bus connections are drawn by name from one PrivateBus, each standing
 * for a separate process.
 */
#include "shared/AddExpenseIntent.h"

#include "platform/IntentsBus.h"
#include "platform/UserDefaults.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace addExpenseIntentTest {

using pennrook::platform::IntentsBus;
using pennrook::platform::UserDefaults;
using pennrook::shared::AddExpenseIntent;
using testsupport::PrivateBus;

namespace {

// The application and the widget extension, as two parties: each its own connection to the bus and
// its own copy of the shared preferences file.
class AddExpenseIntentTest : public testsupport::TempHomeTest {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on with a bus that
    // did not start.
    void SetUp() override { ASSERT_TRUE(bus.isReady()) << bus.error().toStdString(); }

    PrivateBus bus;
    UserDefaults appGroup{UserDefaults::appGroupSuitePath()};
    UserDefaults extensionGroup{UserDefaults::appGroupSuitePath()};
};

}  // namespace

TEST_F(AddExpenseIntentTest, TheRunningApplicationHearsOfTheRequestAndTakesItOnce)
{
    IntentsBus service(bus.connect(QStringLiteral("app")));
    ASSERT_TRUE(service.publish());
    // The spy is attached before the first request, because it records only signals emitted after
    // it connects.
    QSignalSpy requested(&service, &IntentsBus::addExpenseRequested);

    const QDBusConnection extension = bus.connect(QStringLiteral("extension"));
    AddExpenseIntent::perform(extensionGroup, extension);
    AddExpenseIntent::perform(extensionGroup, extension);
    ASSERT_TRUE(requested.wait(20000));

    // Two presses before the application looked are one request.
    EXPECT_TRUE(AddExpenseIntent::takePending(appGroup));
    EXPECT_FALSE(AddExpenseIntent::takePending(appGroup));
    // This copy has to read the file again to see that the other copy removed the key.
    extensionGroup.reload();
    EXPECT_FALSE(extensionGroup.contains(QString::fromLatin1(AddExpenseIntent::kPendingKey)));
}

TEST_F(AddExpenseIntentTest, WithoutARunningApplicationTheRequestWaitsInThePreferences)
{
    AddExpenseIntent::perform(extensionGroup, bus.connect(QStringLiteral("extension")));
    EXPECT_TRUE(AddExpenseIntent::takePending(appGroup));
}

TEST_F(AddExpenseIntentTest, OnlyOneProcessHoldsTheService)
{
    IntentsBus first(bus.connect(QStringLiteral("first")));
    IntentsBus second(bus.connect(QStringLiteral("second")));
    ASSERT_TRUE(first.publish());
    EXPECT_FALSE(second.publish());
}

}  // namespace addExpenseIntentTest
