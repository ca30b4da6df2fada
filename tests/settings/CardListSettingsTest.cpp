/*
 * Drives the card list page through one test against a real store: empty at first, then filled by
 * a commit, then edited and deleted from. The page is built once and kept throughout, so each
 * later check also shows that it follows changes in the store. Widgets are looked up by object
 * name, and the lines by the ids given in the commit, so both must match.
 */
#include "app/AppModelTestSupport.h"
#include "features/cards/CardFormSheet.h"
#include "settings/SectionContext.h"
#include "settings/cards/CardListSettings.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace cardListSettingsTest {

using namespace apptest;
using namespace pennrook;

namespace {

model::CreditLine line(const char* id, model::CreditLineType type, double limit, bool cash = false)
{
    model::CreditLine l;
    l.id = QString::fromLatin1(id);
    l.type = type;
    l.bankName = QStringLiteral("Bank ") + l.id;
    l.productName = QStringLiteral("Product");
    l.totalLimit = limit;
    l.dueDay = 5;
    l.createdAt = QStringLiteral("2024-01-01T00:00:00Z");
    // Set only on request, so other lines keep the field's default.
    if (cash) l.cashWallet = true;
    return l;
}

class CardListSettingsTest : public settingstest::WithSectionContext<AppModelTest> {};

}  // namespace

TEST_F(CardListSettingsTest, ListsLinesByKindEditsWalletsInTheirFormAndDeletesOnlyWhenConfirmed)
{
    settings::CardListSettings page(context());
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("emptyState")));

    store::AppDataStore::Change change = [](const model::AppData& d) {
        // The cash wallet shares the debit card's type and differs by its flag; no line is a
        // credit card, so that group must stay absent.
        return d.withCreditLines({line("debit", model::CreditLineType::debitCard, 2'000'000),
                                  line("cash", model::CreditLineType::debitCard, 150'000, true),
                                  line("loan", model::CreditLineType::kta, 10'000'000)});
    };
    ASSERT_TRUE(run(store().commit(std::move(change))));
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("emptyState")));
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("group:cards.debit")));
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("group:cards.other")));
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("group:cards.credit")));
    auto* loan = page.findChild<QWidget*>(QStringLiteral("line:loan"));
    ASSERT_TRUE(loan);
    EXPECT_EQ(loan->findChild<QLabel*>(QStringLiteral("figure"))->text(), QStringLiteral("0% used"));

    page.edit(*model->creditLine(QStringLiteral("cash")));
    ASSERT_TRUE(page.openSheet());
    // The cast gives null for any other form, so this proves the wallet flag, not the debit type,
    // picked the sheet.
    EXPECT_TRUE(qobject_cast<features::CashFormSheet*>(page.openSheet().data()));
    page.openSheet()->reject();
    QCoreApplication::processEvents();

    page.confirmDelete(*model->creditLine(QStringLiteral("loan")));
    ASSERT_TRUE(page.openConfirmation());
    page.openConfirmation()->reject();
    QCoreApplication::processEvents();
    // Rejecting the question must leave the line in the model.
    EXPECT_TRUE(model->creditLine(QStringLiteral("loan")));

    page.confirmDelete(*model->creditLine(QStringLiteral("loan")));
    ASSERT_TRUE(page.openConfirmation());
    page.openConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    // The deletion may end after the click returns, so wait up to 10 seconds for the model before
    // looking at the row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->creditLine(QStringLiteral("loan")); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("line:loan")));
}

}  // namespace cardListSettingsTest
