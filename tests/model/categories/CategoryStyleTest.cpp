/*
 * Checks how a category key becomes a name, a symbol and a colour. Names come from tables per kind
 * and language; symbols and colours are taken from the user's choices first, then from built-in
 * values, and last from a fallback symbol or a hash of the key. The tests of these rules hand in a
 * CategoryLooks value directly, while the store tests keep the choices in a settings file in a
 * temporary home. There the order counts: the active account is changed first, then load() is
 * called, and then the choices are read. Card rows add the sign of the amount and the description
 * to the same rules.
 */
#include "model/categories/CategoryCatalog.h"
#include "model/categories/CategoryOverrideStores.h"
#include "model/categories/CategoryStyle.h"
#include "platform/JsonReader.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace categoryStyleTest {

using namespace pennrook::model;
using pennrook::platform::UserDefaults;

TEST(CategoryCatalog, BuiltInKeysAndNames)
{
    EXPECT_EQ(categories::builtInCategories(categories::CategoryKind::expense).size(), 15);
    EXPECT_EQ(categories::builtInCategories(categories::CategoryKind::income).size(), 4);
    // Stops the test on a wrong size, because first() and last() below must not be called on an
    // empty list.
    ASSERT_EQ(categories::builtInCategories(categories::CategoryKind::asset).size(), 11);
    EXPECT_EQ(categories::builtInCategories(categories::CategoryKind::asset).first().key, "cash");
    EXPECT_EQ(categories::builtInCategories(categories::CategoryKind::asset).last().key, "other");

    const auto en = categories::BuiltInNames::english;
    const auto id = categories::BuiltInNames::indonesian;
    // value() gives an empty string for a key the table lacks, so a missing name shows up as a
    // failed comparison and not as a crash.
    EXPECT_EQ(categories::categoryNames(categories::CategoryKind::expense, en).value("foods_groceries"), "Foods");
    EXPECT_EQ(categories::categoryNames(categories::CategoryKind::expense, en).value("reward_redemption"), "Reward Redemption");
    EXPECT_EQ(categories::categoryNames(categories::CategoryKind::expense, id).value("mortgage_payment"), "KPR");
    EXPECT_EQ(categories::categoryNames(categories::CategoryKind::income, en).value("business_profit"), "Business Profit");
    // "investment" is a key of both income and assets, and each kind has its own table that must
    // hold it.
    EXPECT_EQ(categories::categoryNames(categories::CategoryKind::income, id).value("investment"), "Investasi");
    EXPECT_EQ(categories::categoryNames(categories::CategoryKind::asset, id).value("investment"), "Investasi");
    // The long and the short names are separate tables with the same keys: "kta" is "Pinjaman
    // Pribadi" in one and "Pinjaman" in the other.
    EXPECT_EQ(categories::creditLineTypeNames(id).value("kta"), "Pinjaman Pribadi");
    EXPECT_EQ(categories::creditLineTypeShortNames(id).value("kta"), "Pinjaman");
    EXPECT_EQ(categories::creditLineTypeShortNames(en).value("credit_card"), "Credit");
    EXPECT_EQ(categories::billFrequencyNames(id).value("monthly"), "Bulanan");
    EXPECT_EQ(categories::categoryLabelPrefix(categories::CategoryKind::asset), "categoryLabel.asset.");
    // Whether a key is built in depends on the kind: "investment" is for income and is not for
    // expenses, where it would be an ordinary own name.
    EXPECT_TRUE(categories::isBuiltInCategory(categories::CategoryKind::income, QStringLiteral("investment")));
    EXPECT_FALSE(categories::isBuiltInCategory(categories::CategoryKind::expense, QStringLiteral("investment")));
}

// The hash picks the colour of a category that has neither a chosen nor a fixed one, so a change
// in these results would recolour such categories for existing users.
TEST(CategoryStyle, HashMatchesPublishedFnv1a)
{
    EXPECT_EQ(categories::categoryHash(QString()), 5);
    // Worked modulo 8, where FNV-1a starts at 5 and its prime is 3: "a" gives (5 xor 1) * 3 = 12,
    // so 4; "b" gives (4 xor 2) * 3 = 18, so 2; "c" gives (2 xor 3) * 3 = 3.
    EXPECT_EQ(categories::categoryHash(QStringLiteral("abc")), 3);
    EXPECT_EQ(categories::categoryHash(QStringLiteral("credit_card_payment")), 2);
    EXPECT_EQ(categories::categoryHash(QStringLiteral("mortgage_payment")), 6);
    EXPECT_EQ(categories::categoryHash(QStringLiteral("installment_payment")), 5);
    EXPECT_EQ(categories::categoryHash(QStringLiteral("reward_redemption")), 6);
}

TEST(CategoryStyle, SymbolsAndColoursFallBackThroughTheirRules)
{
    categories::CategoryLooks looks;
    // With empty looks the built-in symbol of the key applies. "My Hobby" is no built-in key and
    // gets the fallback.
    EXPECT_EQ(categories::categoryIcon(categories::CategoryKind::expense, QStringLiteral("foods_groceries"), looks), "fork.knife");
    EXPECT_EQ(categories::categoryIcon(categories::CategoryKind::asset, QStringLiteral("investment"), looks), "chart.line.uptrend.xyaxis");
    EXPECT_EQ(categories::categoryIcon(categories::CategoryKind::income, QStringLiteral("investment"), looks), "chart.line.uptrend.xyaxis");
    EXPECT_EQ(categories::categoryIcon(categories::CategoryKind::expense, QStringLiteral("My Hobby"), looks), "tag.fill");
    // "baby_kids" has a fixed colour although its hash would give 7.
    EXPECT_EQ(categories::categoryHash(QStringLiteral("baby_kids")), 7);
    EXPECT_EQ(categories::categoryColorIndex(QStringLiteral("baby_kids"), looks), 4);
    EXPECT_EQ(categories::categoryColorIndex(QStringLiteral("credit_card_payment"), looks), 2);

    // A symbol is chosen per kind; an empty name chooses nothing.
    looks.icons.insert(categories::categoryIconOverrideKey(categories::CategoryKind::income, QStringLiteral("salary")),
                       QStringLiteral("cart.fill"));
    // An entry is present here but its symbol is empty, to show that finding the key is not
    // enough: the built-in "fork.knife" must still come through.
    looks.icons.insert(categories::categoryIconOverrideKey(categories::CategoryKind::expense, QStringLiteral("foods_groceries")),
                       QString());
    EXPECT_EQ(categories::categoryIcon(categories::CategoryKind::income, QStringLiteral("salary"), looks), "cart.fill");
    // The choice was made for the income category, so the asset lookup of the same key does not
    // see it. "salary" has no built-in asset symbol either, which leaves the fallback.
    EXPECT_EQ(categories::categoryIcon(categories::CategoryKind::asset, QStringLiteral("salary"), looks), "tag.fill");
    EXPECT_EQ(categories::categoryIcon(categories::CategoryKind::expense, QStringLiteral("foods_groceries"), looks), "fork.knife");

    // A colour is chosen per key, clamped into the palette.
    looks.colors.insert(QStringLiteral("salary"), 3);
    // Unlike a symbol, a colour is looked up without a kind, so a key that exists in two kinds,
    // such as "investment", shares one colour choice.
    EXPECT_EQ(categories::categoryColor(QStringLiteral("salary"), looks), categories::categoryPalette()[3]);
    looks.colors.insert(QStringLiteral("k"), 9);
    // The index is clamped here already (9 becomes 7 and -1 becomes 0), whereas
    // subcategoryColorIndex returns the stored number as it is.
    EXPECT_EQ(categories::categoryColorIndex(QStringLiteral("k"), looks), 7);
    looks.colors.insert(QStringLiteral("k"), -1);
    EXPECT_EQ(categories::categoryColorIndex(QStringLiteral("k"), looks), 0);
}

TEST(CategoryStyle, DefaultSubcategoryIcons)
{
    const QString food = QStringLiteral("foods_groceries");
    // The Indonesian and the English name lead to the same symbol, so a subcategory keeps it
    // whichever language it was created in.
    EXPECT_EQ(categories::defaultSubcategoryIcon(food, QStringLiteral("Kopi & Jajan")), std::optional<QString>("cup.and.saucer.fill"));
    EXPECT_EQ(categories::defaultSubcategoryIcon(food, QStringLiteral("Coffee & Snacks")), std::optional<QString>("cup.and.saucer.fill"));
    // Names are matched with their letter case; the lower-case spelling counts as a name of the
    // user's own.
    EXPECT_EQ(categories::defaultSubcategoryIcon(food, QStringLiteral("coffee & snacks")), std::nullopt);
    // The category is part of the lookup: "Fuel" gives no symbol under a category without such a
    // default, be it a built-in one or the user's own.
    EXPECT_EQ(categories::defaultSubcategoryIcon(QStringLiteral("credit_card_payment"), QStringLiteral("Fuel")), std::nullopt);
    EXPECT_EQ(categories::defaultSubcategoryIcon(QStringLiteral("Mine"), QStringLiteral("Fuel")), std::nullopt);
    // Eleven keys have default names against fifteen built-in expense categories, so callers must
    // expect a category without any.
    EXPECT_EQ(categories::defaultSubcategoryNamesEN().size(), 11);
    EXPECT_EQ(categories::defaultSubcategorySymbols().value(QStringLiteral("transportation")).size(), 6);
}

// The placeholder stands for text that is not blank, so the fixed part alone, with or without
// spaces after it, is no match.
TEST(CategoryStyle, TemplateMatching)
{
    const QString t = QStringLiteral("Transfer to {name}");
    EXPECT_TRUE(categories::textMatchesTemplate(t, QStringLiteral("Transfer to BCA")));
    EXPECT_FALSE(categories::textMatchesTemplate(t, QStringLiteral("Transfer to    ")));
    EXPECT_FALSE(categories::textMatchesTemplate(t, QStringLiteral("Transfer to ")));
    EXPECT_FALSE(categories::textMatchesTemplate(t, QStringLiteral("Payment to BCA")));
    // A template without a placeholder matches the identical text.
    EXPECT_TRUE(categories::textMatchesTemplate(QStringLiteral("Balance adjustment"), QStringLiteral("Balance adjustment")));
    // A template with two placeholders is refused, even for a text that would fit both.
    EXPECT_FALSE(categories::textMatchesTemplate(QStringLiteral("{name} and {name}"), QStringLiteral("a and b")));
}

class CategoryOverrideStoreTest : public testsupport::TempHomeTest {
protected:
    // The settings file lies in the temporary home of the fixture, so the tests do not touch the
    // settings of the person running them.
    UserDefaults defaults{home.path() + QStringLiteral("/d.json")};
    // Hands out the same object on each call, so what a store saves can be read back through
    // defaults, and what a test writes there is what the next load() finds. It refers to the
    // fixture, which outlives the stores created in a test body.
    categories::CategoryIconStore::Suite suite = [this]() -> UserDefaults& { return defaults; };
};

TEST_F(CategoryOverrideStoreTest, SavesPerAccountAndReloadsOnSwitch)
{
    categories::CategoryIconStore icons(suite);
    categories::CategoryColorStore colors(suite);
    EXPECT_TRUE(icons.overrides().isEmpty());

    // No account is active yet, so this is saved under the "signed-out" suffix that the raw read
    // below uses.
    icons.setIcon(QStringLiteral("cart.fill"), categories::CategoryKind::expense, QStringLiteral("foods_groceries"));
    colors.setSubcategoryColor(3, QStringLiteral("foods_groceries"), QStringLiteral("Groceries"));
    // Reads the stored bytes without the store, which pins the storage key and the JSON form.
    // Changing either would leave choices saved earlier unread.
    const auto stored = defaults.dataValue(QStringLiteral("app.pennrook.categoryIconOverrides.signed-out"));
    ASSERT_TRUE(stored);
    const auto map = pennrook::platform::decodeJson<QMap<QString, QString>>(*stored);
    ASSERT_TRUE(map);
    // The map's keys are the kind and the category joined by "::". Subcategories use "sub", the
    // category and the name, as in the line below.
    EXPECT_EQ(map->value(QStringLiteral("expense::foods_groceries")), "cart.fill");
    EXPECT_EQ(colors.color(QStringLiteral("sub::foods_groceries::Groceries")), std::optional<qint64>(3));

    // Resetting a key that has no entry still tells observers and rewrites the same map.
    QSignalSpy spy(&colors, &categories::CategoryOverrideStoreBase::overridesChanged);
    colors.resetColor(QStringLiteral("nothing"));
    EXPECT_EQ(spy.count(), 1);

    // Changing the account does not reload the store by itself; load() must follow, or a later
    // setIcon would work on the map of the previous account.
    defaults.setString(QStringLiteral("app.pennrook.activeLocalAccount"), QStringLiteral("acct2"));
    icons.load();
    // The new account has nothing stored, and the choices of the one before must not remain in
    // memory.
    EXPECT_TRUE(icons.overrides().isEmpty());
    icons.setIcon(QStringLiteral("star"), categories::CategoryKind::income, QStringLiteral("salary"));
    // Removing the setting goes back to the signed-out choices. The icon saved at the start
    // returns, and the one made under "acct2" is not among them.
    defaults.remove(QStringLiteral("app.pennrook.activeLocalAccount"));
    icons.load();
    EXPECT_EQ(icons.icon(categories::CategoryKind::expense, QStringLiteral("foods_groceries")), std::optional<QString>("cart.fill"));
    EXPECT_EQ(icons.icon(categories::CategoryKind::income, QStringLiteral("salary")), std::nullopt);

    // A stored value of the wrong shape loads as empty.
    defaults.setData(QStringLiteral("app.pennrook.categoryColorOverrides.signed-out"), QByteArray("{\"a\":\"x\"}"));
    // Colours are whole numbers and "x" is text, so decoding fails and the store starts with no
    // choices. The 3 saved earlier was overwritten by this value.
    colors.load();
    EXPECT_TRUE(colors.overrides().isEmpty());
    // An empty symbol name kept by another program chooses nothing: the category keeps its own.
    defaults.setData(QStringLiteral("app.pennrook.categoryIconOverrides.signed-out"),
                     QByteArray(R"({"expense::foods_groceries":"","sub::foods_groceries::Lunch":""})"));
    icons.load();
    // The answer is no value and not an empty name, so a caller can go on to the built-in symbol.
    // The entry for the subcategory is treated the same way.
    EXPECT_EQ(icons.icon(categories::CategoryKind::expense, QStringLiteral("foods_groceries")), std::nullopt);
    EXPECT_EQ(icons.subcategoryIcon(QStringLiteral("foods_groceries"), QStringLiteral("Lunch")), std::nullopt);
    // Assigning the same map again tells nobody.
    QSignalSpy quiet(&icons, &categories::CategoryOverrideStoreBase::overridesChanged);
    // setOverrides compares before it signals, whereas the reset above signals even when nothing
    // was removed.
    icons.setOverrides(icons.overrides());
    EXPECT_EQ(quiet.count(), 0);
}

TEST(CategoryStyle, CardTransactionRows)
{
    // Builds a transaction from the three fields that vary in this test and asks for its icon with
    // empty looks. The default description matches none of the texts the program writes, so the
    // category and the sign decide.
    const auto row = [](double amount, std::optional<QString> category, const char* description = "Something") {
        Transaction t;
        t.amount = amount;
        t.category = std::move(category);
        t.description = QString::fromUtf8(description);
        return categories::cardTransactionIcon(t, {});
    };
    // For a card payment the sign decides: -100 is shown as a check mark in the accent colour,
    // while 100 shows the category's own symbol.
    EXPECT_EQ(row(-100, QStringLiteral("credit_card_payment")), (categories::TransactionIcon{"checkmark", categories::accentBlueColor()}));
    EXPECT_EQ(row(100, QStringLiteral("credit_card_payment")).symbol, "creditcard.fill");
    EXPECT_EQ(row(50, QStringLiteral("foods_groceries")),
              (categories::TransactionIcon{"fork.knife", categories::categoryPalette()[3]}));
    // Without a category, a negative amount gets the incoming arrow and a positive one the look of
    // an uncategorised expense. An empty category is treated like a missing one.
    EXPECT_EQ(row(-100, std::nullopt), (categories::TransactionIcon{"arrow.down.left", categories::accentBlueColor()}));
    EXPECT_EQ(row(100, std::nullopt), (categories::TransactionIcon{"tag.fill", categories::categoryPalette()[5]}));
    EXPECT_EQ(row(100, QString()), (categories::TransactionIcon{"tag.fill", categories::categoryPalette()[5]}));
    // Descriptions the program wrote are recognised in any language.
    EXPECT_EQ(row(100, std::nullopt, "Transfer to Gold").symbol, "arrow.up.right");
    // The spaces around the text are ignored, and the Indonesian wording is recognised as well as
    // the English one.
    EXPECT_EQ(row(100, std::nullopt, "  Transfer ke Emas ").symbol, "arrow.up.right");
    // Nothing but blanks follows the fixed words, so this is no transfer, by the same rule as in
    // the template test, and the row falls back to the tag.
    EXPECT_EQ(row(100, std::nullopt, "Transfer to  ").symbol, "tag.fill");
}

}  // namespace categoryStyleTest
