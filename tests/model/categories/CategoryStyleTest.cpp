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
    EXPECT_EQ(builtInCategories(CategoryKind::expense).size(), 15);
    EXPECT_EQ(builtInCategories(CategoryKind::income).size(), 4);
    ASSERT_EQ(builtInCategories(CategoryKind::asset).size(), 11);
    EXPECT_EQ(builtInCategories(CategoryKind::asset).first().key, "cash");
    EXPECT_EQ(builtInCategories(CategoryKind::asset).last().key, "other");

    const auto en = BuiltInNames::english;
    const auto id = BuiltInNames::indonesian;
    EXPECT_EQ(categoryNames(CategoryKind::expense, en).value("foods_groceries"), "Foods");
    EXPECT_EQ(categoryNames(CategoryKind::expense, en).value("reward_redemption"), "Reward Redemption");
    EXPECT_EQ(categoryNames(CategoryKind::expense, id).value("mortgage_payment"), "KPR");
    EXPECT_EQ(categoryNames(CategoryKind::income, en).value("business_profit"), "Business Profit");
    EXPECT_EQ(categoryNames(CategoryKind::income, id).value("investment"), "Investasi");
    EXPECT_EQ(categoryNames(CategoryKind::asset, id).value("investment"), "Investasi");
    EXPECT_EQ(creditLineTypeNames(id).value("kta"), "Pinjaman Pribadi");
    EXPECT_EQ(creditLineTypeShortNames(id).value("kta"), "Pinjaman");
    EXPECT_EQ(creditLineTypeShortNames(en).value("credit_card"), "Credit");
    EXPECT_EQ(billFrequencyNames(id).value("monthly"), "Bulanan");
    EXPECT_EQ(categoryLabelPrefix(CategoryKind::asset), "categoryLabel.asset.");
    EXPECT_TRUE(isBuiltInCategory(CategoryKind::income, QStringLiteral("investment")));
    EXPECT_FALSE(isBuiltInCategory(CategoryKind::expense, QStringLiteral("investment")));
}

TEST(CategoryStyle, HashMatchesPublishedFnv1a)
{
    EXPECT_EQ(categoryHash(QString()), 5);
    EXPECT_EQ(categoryHash(QStringLiteral("abc")), 3);
    EXPECT_EQ(categoryHash(QStringLiteral("credit_card_payment")), 2);
    EXPECT_EQ(categoryHash(QStringLiteral("mortgage_payment")), 6);
    EXPECT_EQ(categoryHash(QStringLiteral("installment_payment")), 5);
    EXPECT_EQ(categoryHash(QStringLiteral("reward_redemption")), 6);
}

class CategoryStyleOverrides : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        CategoryIconStore::shared().setOverrides({});
        CategoryColorStore::shared().setOverrides({});
    }
    void TearDown() override { SetUp(); }
};

TEST_F(CategoryStyleOverrides, SymbolsAndColoursFallBackThroughTheirRules)
{
    EXPECT_EQ(categoryIcon(CategoryKind::expense, QStringLiteral("foods_groceries")), "fork.knife");
    EXPECT_EQ(categoryIcon(CategoryKind::asset, QStringLiteral("investment")), "chart.line.uptrend.xyaxis");
    EXPECT_EQ(categoryIcon(CategoryKind::income, QStringLiteral("investment")), "chart.line.uptrend.xyaxis");
    EXPECT_EQ(categoryIcon(CategoryKind::expense, QStringLiteral("My Hobby")), "tag.fill");
    // "baby_kids" has a fixed colour although its hash would give 7.
    EXPECT_EQ(categoryHash(QStringLiteral("baby_kids")), 7);
    EXPECT_EQ(categoryColorIndex(QStringLiteral("baby_kids")), 4);
    EXPECT_EQ(categoryColorIndex(QStringLiteral("credit_card_payment")), 2);

    CategoryIconStore::shared().setIcon(QStringLiteral("cart.fill"), CategoryKind::income, QStringLiteral("salary"));
    EXPECT_EQ(categoryIcon(CategoryKind::income, QStringLiteral("salary")), "cart.fill");
    EXPECT_EQ(categoryIcon(CategoryKind::asset, QStringLiteral("salary")), "tag.fill");

    CategoryColorStore::shared().setColor(3, QStringLiteral("salary"));
    EXPECT_EQ(categoryColor(QStringLiteral("salary")), categoryPalette()[3]);
    CategoryColorStore::shared().setColor(9, QStringLiteral("k"));
    EXPECT_EQ(categoryColorIndex(QStringLiteral("k")), 7);
    CategoryColorStore::shared().setColor(-1, QStringLiteral("k"));
    EXPECT_EQ(categoryColorIndex(QStringLiteral("k")), 0);
}

TEST(CategoryStyle, DefaultSubcategoryIcons)
{
    const QString food = QStringLiteral("foods_groceries");
    EXPECT_EQ(defaultSubcategoryIcon(food, QStringLiteral("Kopi & Jajan")), std::optional<QString>("cup.and.saucer.fill"));
    EXPECT_EQ(defaultSubcategoryIcon(food, QStringLiteral("Coffee & Snacks")), std::optional<QString>("cup.and.saucer.fill"));
    EXPECT_EQ(defaultSubcategoryIcon(food, QStringLiteral("coffee & snacks")), std::nullopt);
    EXPECT_EQ(defaultSubcategoryIcon(QStringLiteral("credit_card_payment"), QStringLiteral("Fuel")), std::nullopt);
    EXPECT_EQ(defaultSubcategoryIcon(QStringLiteral("Mine"), QStringLiteral("Fuel")), std::nullopt);
    EXPECT_EQ(defaultSubcategoryNamesEN().size(), 11);
    EXPECT_EQ(defaultSubcategorySymbols().value(QStringLiteral("transportation")).size(), 6);
}

TEST(CategoryStyle, TemplateMatching)
{
    const QString t = QStringLiteral("Transfer to {name}");
    EXPECT_TRUE(textMatchesTemplate(t, QStringLiteral("Transfer to BCA")));
    EXPECT_FALSE(textMatchesTemplate(t, QStringLiteral("Transfer to    ")));
    EXPECT_FALSE(textMatchesTemplate(t, QStringLiteral("Transfer to ")));
    EXPECT_FALSE(textMatchesTemplate(t, QStringLiteral("Payment to BCA")));
    EXPECT_TRUE(textMatchesTemplate(QStringLiteral("Balance adjustment"), QStringLiteral("Balance adjustment")));
    EXPECT_FALSE(textMatchesTemplate(QStringLiteral("{name} and {name}"), QStringLiteral("a and b")));
}

class CategoryOverrideStoreTest : public testsupport::TempHomeTest {
protected:
    UserDefaults defaults{home.path() + QStringLiteral("/d.json")};
    CategoryIconStore::Suite suite = [this]() -> UserDefaults& { return defaults; };
};

TEST_F(CategoryOverrideStoreTest, SavesPerAccountAndReloadsOnSwitch)
{
    CategoryIconStore icons(suite);
    CategoryColorStore colors(suite);
    EXPECT_TRUE(icons.overrides().isEmpty());

    icons.setIcon(QStringLiteral("cart.fill"), CategoryKind::expense, QStringLiteral("foods_groceries"));
    colors.setSubcategoryColor(3, QStringLiteral("foods_groceries"), QStringLiteral("Groceries"));
    const auto stored = defaults.dataValue(QStringLiteral("app.pennrook.categoryIconOverrides.signed-out"));
    ASSERT_TRUE(stored);
    const auto map = pennrook::platform::decodeJson<QMap<QString, QString>>(*stored);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->value(QStringLiteral("expense::foods_groceries")), "cart.fill");
    EXPECT_EQ(colors.color(QStringLiteral("sub::foods_groceries::Groceries")), std::optional<qint64>(3));

    // Resetting a key that has no entry still tells observers and rewrites the same map.
    QSignalSpy spy(&colors, &CategoryOverrideStoreBase::overridesChanged);
    colors.resetColor(QStringLiteral("nothing"));
    EXPECT_EQ(spy.count(), 1);

    defaults.setString(QStringLiteral("app.pennrook.activeLocalAccount"), QStringLiteral("acct2"));
    icons.load();
    EXPECT_TRUE(icons.overrides().isEmpty());
    icons.setIcon(QStringLiteral("star"), CategoryKind::income, QStringLiteral("salary"));
    defaults.remove(QStringLiteral("app.pennrook.activeLocalAccount"));
    icons.load();
    EXPECT_EQ(icons.icon(CategoryKind::expense, QStringLiteral("foods_groceries")), std::optional<QString>("cart.fill"));
    EXPECT_EQ(icons.icon(CategoryKind::income, QStringLiteral("salary")), std::nullopt);

    // A stored value of the wrong shape loads as empty.
    defaults.setData(QStringLiteral("app.pennrook.categoryColorOverrides.signed-out"), QByteArray("{\"a\":\"x\"}"));
    colors.load();
    EXPECT_TRUE(colors.overrides().isEmpty());
    // Assigning the same map again tells nobody.
    QSignalSpy quiet(&icons, &CategoryOverrideStoreBase::overridesChanged);
    icons.setOverrides(icons.overrides());
    EXPECT_EQ(quiet.count(), 0);
}

TEST_F(CategoryStyleOverrides, CardTransactionRows)
{
    const auto row = [](double amount, std::optional<QString> category, const char* description = "Something") {
        Transaction t;
        t.amount = amount;
        t.category = std::move(category);
        t.description = QString::fromUtf8(description);
        return cardTransactionIcon(t);
    };
    EXPECT_EQ(row(-100, QStringLiteral("credit_card_payment")), (TransactionIcon{"checkmark", accentBlueColor()}));
    EXPECT_EQ(row(100, QStringLiteral("credit_card_payment")).symbol, "creditcard.fill");
    EXPECT_EQ(row(50, QStringLiteral("foods_groceries")),
              (TransactionIcon{"fork.knife", categoryPalette()[3]}));
    EXPECT_EQ(row(-100, std::nullopt), (TransactionIcon{"arrow.down.left", accentBlueColor()}));
    EXPECT_EQ(row(100, std::nullopt), (TransactionIcon{"tag.fill", categoryPalette()[5]}));
    EXPECT_EQ(row(100, QString()), (TransactionIcon{"tag.fill", categoryPalette()[5]}));
    // Descriptions the program wrote are recognised in any language.
    EXPECT_EQ(row(100, std::nullopt, "Transfer to Gold").symbol, "arrow.up.right");
    EXPECT_EQ(row(100, std::nullopt, "  Transfer ke Emas ").symbol, "arrow.up.right");
    EXPECT_EQ(row(100, std::nullopt, "Transfer to  ").symbol, "tag.fill");
}

}  // namespace categoryStyleTest
