// The redemption history: its days and rows, and deleting a redemption, which gives the card back
// what it spent.

#include "features/rewards/RewardsTestSupport.h"

#include "features/rewards/RedemptionHistorySheet.h"
#include "features/rewards/RewardSheetParts.h"
#include "features/rewards/RewardSheets.h"

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace redemptionHistorySheetTest {

using namespace rewardstest;
using features::rewards::RedemptionHistorySheet;

// Checks the history against a document built with the model's own redemption functions, so the
// rows, the total and the amounts given back rest on what those functions record. A test installs
// a document and opens the sheet on it; a deletion runs from the sheet's question to the shared
// store and comes back as one row fewer and a larger card balance. The document has to be
// installed before the sheet is made, and a deletion has to be waited for before balances are
// read.
class RedemptionHistorySheetTest : public RewardsSheetTest {
protected:
    RedemptionHistorySheet* open(const model::AppData& d)
    {
        install(d);
        auto* sheet = static_cast<RedemptionHistorySheet*>(features::rewards::makeRedemptionHistorySheet(*model, *model, store(), nullptr));
        sheet->show();
        QCoreApplication::processEvents();
        return sheet;
    }
    // Two redemptions on 18 March and one, recorded later, on 5 March; and a hand-kept balance.
    model::AppData redeemed()
    {
        namespace RR = model::rewards;
        const auto at = [](const char* day) { return model::calendar::Clock::atDay(QDate::fromString(QString::fromUtf8(day), Qt::ISODate)); };
        model::AppData d = rewardsHousehold();
        d = RR::redeemMiles(d, QStringLiteral("points"), model::RewardSource::points, QStringLiteral("krisflyer"),
                            QStringLiteral("2025-03-18"), 2'469, {QStringLiteral("r1"), QStringLiteral("2025-03-18T10:00:00Z")},
                            at("2025-03-18"));
        d = RR::redeemMiles(d, QStringLiteral("cashback"), model::RewardSource::cashback, QStringLiteral("asiamiles"),
                            QStringLiteral("2025-03-18"), 120'000, {QStringLiteral("r2"), QStringLiteral("2025-03-18T11:00:00Z")},
                            at("2025-03-18"));
        // Each call works on the document the one before returned, so this one draws on the
        // 12,345.678 − 2,469 = 9,876.678 points that r1 left. Its record time is the latest of the
        // three and its date the earliest, which tells ordering by date from ordering by
        // recording.
        d = RR::redeemMiles(d, QStringLiteral("points"), model::RewardSource::points, QStringLiteral("garudamiles"),
                            QStringLiteral("2025-03-05"), 3'000, {QStringLiteral("r3"), QStringLiteral("2025-03-19T10:00:00Z")},
                            at("2025-03-05"));
        return RR::setLoyaltyBalance(d, QStringLiteral("hilton_honors"), QStringLiteral("2025-03-01"), 500);
    }
};

TEST_F(RedemptionHistorySheetTest, ShowsDaysNewestFirstAndEmptyWithoutRedemptions)
{
    // The hand-kept balance is stored among the redemptions too, so the list is not empty here;
    // the sheet must still count it as no redemption.
    RedemptionHistorySheet* sheet = open(model::rewards::setLoyaltyBalance(
        rewardsHousehold(), QStringLiteral("hilton_honors"), QStringLiteral("2025-03-01"), 500));
    EXPECT_TRUE(sheet->showsEmptyState());
    sheet->close();

    sheet = open(redeemed());
    EXPECT_FALSE(sheet->showsEmptyState());
    EXPECT_EQ(sheet->dayTitles().size(), 2);
    EXPECT_TRUE(sheet->dayTitles()[0].contains(QStringLiteral("18"))) << sheet->dayTitles()[0].toStdString();
    const QList<QStringList> rows = sheet->rowTexts();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].mid(0, 1), QStringList{"Redeemed to KrisFlyer"});
    EXPECT_EQ(rows[0][2], "1,234.5 miles");
    EXPECT_EQ(rows[1][0], "Redeemed to Asia Miles");
    EXPECT_EQ(rows[2][0], "Redeemed to GarudaMiles");
    EXPECT_EQ(rows[2][2], "1,000 miles");
    // 2,469 / 2 + 120,000 / 100 + 3,000 / 3 = 1,234.5 + 1,200 + 1,000; the hand-kept 500 stays out
    // of the total.
    EXPECT_EQ(sheet->totals()->leftFigure(), "3,434.5");
}

TEST_F(RedemptionHistorySheetTest, DeletingAfterTheQuestionGivesThePointsBack)
{
    RedemptionHistorySheet* sheet = open(redeemed());
    // 12,345.678 − 2,469 − 3,000 = 6,876.678 at this point; deleting r1 brings it to 9,345.678.
    const double before = points("points");
    QDialog* question = sheet->askDelete(QStringLiteral("r1"));
    ASSERT_NE(question, nullptr);
    auto* box = qobject_cast<QMessageBox*>(question);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("goes back to"))) << box->informativeText().toStdString();
    box->findChild<QPushButton*>(QStringLiteral("confirmDelete"))->click();
    ASSERT_TRUE(testsupport::eventually([&] { return sheet->rowTexts().size() == 2; }));
    EXPECT_DOUBLE_EQ(points("points"), before + 2'469);
    EXPECT_TRUE(sheet->isVisible());

    // A redemption whose card is gone says nothing goes back.
    model::AppData without = *store().state();
    // The cashback card is the household's last, and r2 was paid from it.
    without.creditLines.removeLast();
    install(without);
    QCoreApplication::processEvents();
    box = qobject_cast<QMessageBox*>(sheet->askDelete(QStringLiteral("r2")));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("nothing goes back")));
    // With r1 deleted, r2 is the first row; it stays listed without its card.
    EXPECT_EQ(sheet->rowTexts()[0][1], "Removed card");
    box->close();
}

}  // namespace redemptionHistorySheetTest
