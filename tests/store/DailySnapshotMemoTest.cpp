/*
 * Runs one DailySnapshotMemo through a chain of document edits and compares each result with a
 * direct call to recordingNetWorthSnapshot for the same document, day and partner value. Each step
 * edits the document the memo returned for the step before, so the histories build up and the
 * order of the steps matters. Equality covers the result alone; it does not show whether the memo
 * reused its entries or made them again.
 */
#include "currency/FxContext.h"
#include "model/assets/NetWorth.h"
#include "store/StoreDependencies.h"

#include <gtest/gtest.h>

#include <functional>

namespace dailySnapshotMemoTest {

using namespace pennrook;
using model::AppData;

namespace {

model::CreditLine card(QList<model::Transaction> transactions)
{
    model::CreditLine l;
    l.id = QStringLiteral("card");
    l.bankName = QStringLiteral("Bank");
    l.productName = QStringLiteral("Card");
    l.totalLimit = 1000;
    l.transactions = model::TransactionList(std::move(transactions));
    return l;
}

// The charges share a fixed date that lies before both days the steps record.
model::Transaction charge(const char* id, double amount)
{
    model::Transaction t;
    t.id = QLatin1String(id);
    t.date = QStringLiteral("2025-03-01");
    t.description = QStringLiteral("Shop");
    t.amount = amount;
    return t;
}

}  // namespace

// Commit after commit, what the memo gives is what recording the entries again would give: kept
// when nothing they are made from changed, made again when anything did (a figure, the day, the
// partner, the histories themselves).
TEST(DailySnapshotMemo, GivesWhatRecordingAgainGivesCommitAfterCommit)
{
    // The transaction at index 1 is b, with 20, which is the one the steps edit.
    AppData d = AppData::empty().withCreditLines({card({charge("a", 50), charge("b", 20)})});
    model::Asset savings;
    savings.id = QStringLiteral("s");
    savings.name = QStringLiteral("Savings");
    savings.category = QStringLiteral("savings");
    savings.value = 900;
    d = d.withAssets({savings});

    struct Step {
        const char* what;
        std::function<AppData(const AppData&)> edit;
        const char* day;
        // Empty means that no partner value is passed to either side.
        std::optional<qint64> partner;
    };
    // Sets the amount and the description together, so a step changes just one of them by
    // repeating the other: (20, "Edited") alters only the description of b, and (35, "Again")
    // after (20, "Again") only its amount.
    const auto onCharge = [](double amount, const char* description) {
        return [=](const AppData& doc) {
            auto lines = doc.creditLines;
            lines[0].transactions.edit(1, [&](auto& t) { t.amount = amount; });
            lines[0].transactions.edit(1, [&](auto& t) { t.description = QLatin1String(description); });
            return doc.withCreditLines(lines);
        };
    };
    const auto same = [](const AppData& doc) { return doc; };
    const Step steps[] = {
        {"the day's first commit", same, "2025-03-10", std::nullopt},
        {"a description", onCharge(20, "Edited"), "2025-03-10", std::nullopt},
        {"another description", onCharge(20, "Again"), "2025-03-10", std::nullopt},
        {"an amount", onCharge(35, "Again"), "2025-03-10", std::nullopt},
        {"a description after it", onCharge(35, "Once more"), "2025-03-10", std::nullopt},
        {"an amount back to an earlier one", onCharge(20, "Back"), "2025-03-10", std::nullopt},
        {"a description after that", onCharge(20, "Back again"), "2025-03-10", std::nullopt},
        {"the histories copied anew, equal", [](const AppData& doc) {
             // Appending one by one builds new lists with equal contents, so the result must stay
             // right even though the lists are no longer the ones the memo returned.
             QList<model::NetWorthSnapshot> worth;
             for (const auto& e : doc.netWorthHistory) worth.append(e);
             QList<model::AssetCategorySnapshot> categories;
             for (const auto& e : doc.assetCategoryHistory) categories.append(e);
             return doc.withNetWorthHistory(worth).withAssetCategoryHistory(categories);
         }, "2025-03-10", std::nullopt},
        {"an amount after the copies", onCharge(25, "Back again"), "2025-03-10", std::nullopt},
        {"the next day", same, "2025-03-11", std::nullopt},
        {"a partner", same, "2025-03-11", 7},
        {"an asset", [](const AppData& doc) {
             auto assets = doc.assets;
             assets[0].value = 1200;
             return doc.withAssets(assets);
         }, "2025-03-11", 7},
        {"the histories emptied (a pull)", [](const AppData& doc) { return doc.withNetWorthHistory({}).withAssetCategoryHistory({}); },
         "2025-03-11", 7},
    };
    // One memo serves all the steps; a new one for each would have nothing from an earlier commit
    // to reuse.
    store::deps::DailySnapshotMemo memo;
    AppData document = d;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const AppData edited = step.edit(document);
        // Worked out from the edited document before the memo is asked, with the rates of the
        // shared context.
        const AppData expected = model::assets::recordingNetWorthSnapshot(edited, QLatin1String(step.day), step.partner,
                                                                           *currency::FxContext::shared().snapshot());
        // The memo's own result is carried into the next step, so a wrong entry would also reach
        // the steps after it.
        document = memo.record(edited, QLatin1String(step.day), step.partner);
        EXPECT_EQ(document, expected);
    }
}

}  // namespace dailySnapshotMemoTest
