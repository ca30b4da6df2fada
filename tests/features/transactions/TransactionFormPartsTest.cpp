// The transaction form parts' own rules: which category chips show, and the owner's badge.

#include "features/transactions/TxOwnerAvatar.h"
#include "locale/LanguageStore.h"
#include "ui/page/TxCategoryChips.h"

#include <QtWidgets/QAbstractButton>

#include <gtest/gtest.h>

namespace transactionFormPartsTest {

using namespace pennrook;

TEST(FormParts, ChipsAndBadges)
{
    using features::transactions::TxCategoryChips;
    const QStringList six = {"a", "b", "c", "d", "e", "f"};
    const QStringList nine = six + QStringList{"g", "h", "i"};
    EXPECT_EQ(TxCategoryChips::visibleCategories(six, std::nullopt, false), six);
    EXPECT_EQ(TxCategoryChips::visibleCategories(nine, std::nullopt, false), six);
    EXPECT_EQ(TxCategoryChips::visibleCategories(nine, QStringLiteral("i"), false), six + QStringList{"i"});
    EXPECT_EQ(TxCategoryChips::visibleCategories(nine, QStringLiteral("i"), true), nine);

    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    using features::transactions::TxOwnerAvatar;
    const model::SyncPartnerRef partner{9, QStringLiteral("budi")};
    EXPECT_EQ(TxOwnerAvatar(partner, 9, QStringLiteral("A")).letter(), QStringLiteral("B"));
    EXPECT_EQ(TxOwnerAvatar(partner, std::nullopt, QStringLiteral("A")).letter(), QStringLiteral("A"));
    EXPECT_EQ(TxOwnerAvatar(partner, 3, QStringLiteral("A")).accessibleName(), QStringLiteral("You"));
    EXPECT_EQ(TxOwnerAvatar({9, QString()}, 9, QStringLiteral("A")).letter(), QStringLiteral("?"));
}

TEST(FormParts, CategoryChipsChooseAndToggle)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    features::transactions::TxCategoryChips chips(nullptr, model::SpendingType::expense);
    std::optional<QString> category;
    std::optional<QString> subcategory;
    chips.setOnChange([&](std::optional<QString> c, std::optional<QString> s) {
        category = c;
        subcategory = s;
    });
    chips.setState(model::SpendingType::expense, {QStringLiteral("food"), QStringLiteral("fun")}, QStringLiteral("food"),
                   QStringLiteral("Coffee"), {QStringLiteral("Coffee"), QStringLiteral("Tea")});
    chips.findChild<QAbstractButton*>(QStringLiteral("subcategory:Coffee"))->click();  // toggles off
    EXPECT_EQ(category, QStringLiteral("food"));
    EXPECT_FALSE(subcategory);
    QCoreApplication::processEvents();
    // The chips are rebuilt after each choice; the ones replaced are hidden until they go.
    const auto shown = [&chips](const char* name) -> QAbstractButton* {
        for (auto* b : chips.findChildren<QAbstractButton*>(QLatin1String(name)))
            if (b->isVisibleTo(&chips)) return b;
        return nullptr;
    };
    ASSERT_TRUE(shown("subcategory:Tea"));
    shown("subcategory:Tea")->click();
    EXPECT_EQ(subcategory, QStringLiteral("Tea"));
    QCoreApplication::processEvents();
    // The chosen category again, without clearing allowed: nothing changes.
    category.reset();
    ASSERT_TRUE(shown("category:food"));
    shown("category:food")->click();
    EXPECT_FALSE(category);
    // Another category clears the subcategory.
    ASSERT_TRUE(shown("category:fun"));
    shown("category:fun")->click();
    EXPECT_EQ(category, QStringLiteral("fun"));
    EXPECT_FALSE(subcategory);
}

}  // namespace transactionFormPartsTest
