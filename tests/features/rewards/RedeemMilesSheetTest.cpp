// The redeem-to-miles sheet: what it offers for each card, what "Use max" writes and redeems, and
// the miles it shows.

#include "features/rewards/RewardsTestSupport.h"
#include "ui/entry/EntryHints.h"

#include "features/rewards/RedeemMilesSheet.h"
#include "features/rewards/RewardSheets.h"
#include "ui/entry/EntryChips.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/ShellKit.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace redeemMilesSheetTest {

using namespace rewardstest;
using features::rewards::RedeemMilesSheet;

class RedeemMilesSheetTest : public RewardsSheetTest {
protected:
    RedeemMilesSheet* open(const model::AppData& d, const QString& lineId = {})
    {
        install(d);
        QDialog* dialog = features::rewards::makeRedeemMilesSheet(*model, *model, store(), areaContext().services().cards(),
            lineId, nullptr);
        dialog->show();
        QCoreApplication::processEvents();
        return qobject_cast<RedeemMilesSheet*>(dialog);
    }
    QAbstractButton* useMax(RedeemMilesSheet* sheet)
    {
        return sheet->findChild<QAbstractButton*>(QStringLiteral("redeemUseMax"));
    }
};

// The amount field, which has the keyboard from the moment the sheet opens, still shows its prompt
// while it has it: Qt leaves out the prompt of a focused field whose text is centred.
TEST_F(RedeemMilesSheetTest, TheFocusedEmptyAmountStillShowsItsPrompt)
{
    RedeemMilesSheet* sheet = open(rewardsHousehold());
    ASSERT_NE(sheet, nullptr);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("redeemAmount"));
    ASSERT_TRUE(field);
    field->setFocus();
    ASSERT_TRUE(testsupport::eventually([&] { return field->hasFocus(); }));
    ASSERT_TRUE(field->text().isEmpty());
    ASSERT_FALSE(field->placeholderText().isEmpty());
    QImage image(field->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    field->render(&image, {}, {}, QWidget::DrawChildren);
    // The prompt's columns of ink, more than a caret's.
    int inked = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y) ink = qGray(image.pixel(x, y)) < 220;
        inked += ink;
    }
    EXPECT_GT(inked, 8);
}

TEST_F(RedeemMilesSheetTest, OffersWhatEachCardCanRedeemAndStartsFromTheAskedCard)
{
    // Without a card that has a programme and a balance, the sheet says how to get there.
    model::AppData nothing = rewardsHousehold();
    nothing.creditLines[0].milesPrograms->clear();
    nothing.creditLines[1].cashbackProgram->enabled = false;
    install(nothing);
    QDialog* empty = features::rewards::makeRedeemMilesSheet(*model, *model, store(), areaContext().services().cards(),
        {}, nullptr);
    EXPECT_EQ(qobject_cast<RedeemMilesSheet*>(empty), nullptr);
    ASSERT_NE(empty->findChild<features::EmptyState*>(QStringLiteral("redeemEmpty")), nullptr);
    empty->close();

    RedeemMilesSheet* sheet = open(rewardsHousehold());
    ASSERT_NE(sheet, nullptr);
    QStringList ids;
    for (const auto& e : sheet->entries()) ids << e.id();
    EXPECT_EQ(ids, (QStringList{"points-points", "cashback-cashback"}));
    // The first card is chosen; with two programmes none of them is.
    EXPECT_EQ(sheet->cardTokenTitle(), "Bank Sky Card");
    EXPECT_EQ(sheet->programTokenTitle(), "Choose program");
    EXPECT_EQ(sheet->captionText(), "12,345.7 points available");
    EXPECT_EQ(sheet->chipTitles(), (QStringList{"5,000", "10,000", "Use max"}));
    EXPECT_EQ(sheet->unitText(), "Points");
    EXPECT_FALSE(sheet->canSave());
    sheet->close();

    // Asked for the cashback card: its only programme is chosen at once; no quick amounts.
    sheet = open(rewardsHousehold(), QStringLiteral("cashback"));
    EXPECT_EQ(sheet->cardTokenTitle(), "Bank Cash Card");
    EXPECT_EQ(sheet->programTokenTitle(), "Asia Miles");
    EXPECT_EQ(sheet->chipTitles(), (QStringList{"Use max"}));
    // Cashback is whole rupiah: a point typed goes like any other mark ("12.500" is twelve thousand
    // five hundred, as Indonesian grouping writes it).
    QLineEdit* amount = sheet->findChild<QLineEdit*>(QStringLiteral("redeemAmount"));
    ASSERT_NE(amount, nullptr);
    QTest::keyClicks(amount, QStringLiteral("12.500"));
    EXPECT_EQ(sheet->amountText(), "12,500");
}

// The amount is kept in one form as the user types: grouped as it goes, at most 15 whole digits
// and 2 decimals for points, letters and a second point never taking; a digit typed inside the
// figure lands where the caret is and the caret stays after it.
TEST_F(RedeemMilesSheetTest, TheTypedAmountRegroupsAndKeepsFifteenWholeDigits)
{
    RedeemMilesSheet* sheet = open(rewardsHousehold(), QStringLiteral("points"));
    QLineEdit* amount = sheet->findChild<QLineEdit*>(QStringLiteral("redeemAmount"));
    ASSERT_NE(amount, nullptr);
    const struct {
        const char* typed;
        const char* shown;
    } typings[] = {
        {"1234", "1,234"},
        {"1234567890123456789", "123,456,789,012,345"},
        {"1x2,3.4.567", "123.45"},
        {"0007.5", "7.5"},
        {".", "0."},
    };
    for (const auto& t : typings) {
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClicks(amount, QString::fromUtf8(t.typed));
        EXPECT_EQ(amount->text(), t.shown) << t.typed;
        EXPECT_EQ(sheet->amountText(), t.shown) << t.typed;
    }

    amount->selectAll();
    QTest::keyClick(amount, Qt::Key_Backspace);
    QTest::keyClicks(amount, QStringLiteral("1234"));
    amount->setCursorPosition(1);  // after the "1"
    QTest::keyClick(amount, Qt::Key_9);
    EXPECT_EQ(amount->text(), "19,234");
    QTest::keyClick(amount, Qt::Key_5);
    EXPECT_EQ(amount->text(), "195,234");
    QTest::keyClick(amount, Qt::Key_A);
    EXPECT_EQ(amount->text(), "195,234");
    QTest::keyClick(amount, Qt::Key_0);
    EXPECT_EQ(amount->text(), "1,950,234");
}

TEST_F(RedeemMilesSheetTest, UseMaxRedeemsTheWholeFractionalBalance)
{
    RedeemMilesSheet* sheet = open(rewardsHousehold(), QStringLiteral("points"));
    sheet->selectProgram(QStringLiteral("krisflyer"));
    ASSERT_NE(useMax(sheet), nullptr);
    useMax(sheet)->click();
    EXPECT_EQ(sheet->amountText(), "12,345.68");
    EXPECT_EQ(sheet->resultText(), "= 6,172 miles · KrisFlyer");
    EXPECT_TRUE(static_cast<ui::EntrySelectChip*>(useMax(sheet))->isSelected());
    ASSERT_TRUE(sheet->canSave());

    bool done = false;
    QObject::connect(sheet, &RedeemMilesSheet::redeemed, [&](bool ok) { done = ok; });
    sheet->redeem();
    ASSERT_TRUE(testsupport::eventually([&] { return done; }));
    // Not a hundredth of a point is left behind.
    EXPECT_EQ(points("points"), 0);
    const model::RewardRedemption& r = store().state()->rewardRedemptions.first();
    EXPECT_EQ(r.sourceAmount, 12'345.678);
    EXPECT_DOUBLE_EQ(*r.miles, 12'345.678 / 2);
    EXPECT_EQ(r.catalogId, "krisflyer");
}

TEST_F(RedeemMilesSheetTest, AnAmountAboveTheBalanceWarnsAndCannotBeRedeemed)
{
    model::AppData d = rewardsHousehold();
    d.creditLines[0].pointsProgram->adjustment = 25'000;
    RedeemMilesSheet* sheet = open(d);
    sheet->selectProgram(QStringLiteral("krisflyer"));
    sheet->setAmountText(QStringLiteral("25000"));
    EXPECT_EQ(sheet->amountText(), "25,000");
    EXPECT_EQ(sheet->resultText(), "= 12,500 miles · KrisFlyer");
    EXPECT_FALSE(sheet->captionWarns());
    EXPECT_TRUE(sheet->canSave());

    const auto* issue = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("redeemAmountIssue"));
    ASSERT_NE(issue, nullptr);
    EXPECT_TRUE(issue->isHidden());

    // Typed as a user types, above the balance: the miles are those of the typed amount, and the
    // line under it says why Save refuses.
    sheet->setAmountText(QString());
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("redeemAmount")), QStringLiteral("30000"));
    EXPECT_EQ(sheet->amountText(), "30,000");
    EXPECT_EQ(sheet->resultText(), "= 15,000 miles · KrisFlyer");
    EXPECT_TRUE(sheet->captionWarns());
    EXPECT_FALSE(sheet->canSave());
    EXPECT_FALSE(issue->isHidden());
    EXPECT_EQ(issue->text(), "More than the 25,000 points available");

    // Another entry starts over: programme and amount are cleared.
    sheet->select({QStringLiteral("cashback"), model::RewardSource::cashback});
    EXPECT_EQ(sheet->amountText(), "");
    EXPECT_EQ(sheet->selection().catalogId, "asiamiles");
}

}  // namespace redeemMilesSheetTest
