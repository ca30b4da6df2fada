/*
 * Pins the raw names of the add forms in both directions: matching is case-sensitive, so
 * "Transaction" gives no value, and neither does an unknown name such as "loan".
 */
#include "interface/AddForm.h"

#include <gtest/gtest.h>

namespace addFormTest {

using namespace pennrook;

TEST(AddFormKinds, RawValuesAreExact)
{
    EXPECT_EQ(app::addFormFromRaw(QStringLiteral("transaction")), app::AddForm::transaction);
    EXPECT_EQ(app::addFormFromRaw(QStringLiteral("installment")), app::AddForm::installment);
    EXPECT_EQ(app::addFormFromRaw(QStringLiteral("Transaction")), std::nullopt);
    EXPECT_EQ(app::addFormFromRaw(QStringLiteral("loan")), std::nullopt);
    EXPECT_EQ(app::rawValue(app::AddForm::mortgage), QStringLiteral("mortgage"));
}

}  // namespace addFormTest
