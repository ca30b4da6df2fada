/*
 * Runs one chain of edited documents through a single KeptDailySnapshot and compares each result
 * with recordingNetWorthSnapshot, which works from the same edited document. A step edits what the
 * step before returned, so the histories written by one commit are input to the next and the order
 * of the steps matters. Besides equal documents, a step checks whether the builds() counter rose,
 * which tells entries that were kept from entries that were recorded again with the same outcome.
 */
#include "model/assets/KeptDailySnapshot.h"
#include "model/assets/NetWorth.h"
#include "currency/FxContext.h"

#include <gtest/gtest.h>

#include <functional>

namespace keptDailySnapshotTest {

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

// Commit after commit, what the kept entries give is what recording the entries again would give: kept
// when nothing they are made from changed, made again when anything did (a figure, the day, the
// partner, the histories themselves). The commit after one that changed the entries holds the new
// histories, so it records once more; from then on its histories are the ones kept.
TEST(KeptDailySnapshot, GivesWhatRecordingAgainGivesCommitAfterCommit)
{
    // Charge "b" at index 1 is the one edited below. It starts at 20, so the step that sets 20
    // with a new description changes no figure.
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
        std::optional<qint64> partner;
        // Whether builds() must rise in this step; equal documents alone could not show that the
        // kept entries were reused.
        bool recordedAnew;
    };
    const auto onCharge = [](double amount, const char* description) {
        // The returned edit is called after this lambda has ended, so it captures by value. The
        // description is copied as a pointer, which holds because the table passes string
        // literals.
        return [=](const AppData& doc) {
            auto lines = doc.creditLines;
            lines[0].transactions.edit(1, [&](auto& t) { t.amount = amount; });
            lines[0].transactions.edit(1, [&](auto& t) { t.description = QLatin1String(description); });
            return doc.withCreditLines(lines);
        };
    };
    const auto same = [](const AppData& doc) { return doc; };
    const Step steps[] = {
        {"the day's first commit", same, "2025-03-10", std::nullopt, true},
        {"a description", onCharge(20, "Edited"), "2025-03-10", std::nullopt, true},
        {"another description", onCharge(20, "Again"), "2025-03-10", std::nullopt, false},
        {"an amount", onCharge(35, "Again"), "2025-03-10", std::nullopt, true},
        {"a description after it", onCharge(35, "Once more"), "2025-03-10", std::nullopt, true},
        {"an amount back to an earlier one", onCharge(20, "Back"), "2025-03-10", std::nullopt, true},
        {"a description after that", onCharge(20, "Back again"), "2025-03-10", std::nullopt, true},
        {"the histories copied anew, equal", [](const AppData& doc) {
             // Appending entry by entry gives lists with storage of their own. Assigning the lists
             // would share storage, as Qt containers do, and the step would not show that equal
             // content counts as unchanged.
             QList<model::NetWorthSnapshot> worth;
             for (const auto& e : doc.netWorthHistory) worth.append(e);
             QList<model::AssetCategorySnapshot> categories;
             for (const auto& e : doc.assetCategoryHistory) categories.append(e);
             return doc.withNetWorthHistory(worth).withAssetCategoryHistory(categories);
         }, "2025-03-10", std::nullopt, false},
        {"an amount after the copies", onCharge(25, "Back again"), "2025-03-10", std::nullopt, true},
        {"the next day", same, "2025-03-11", std::nullopt, true},
        {"a partner", same, "2025-03-11", 7, true},
        {"an asset", [](const AppData& doc) {
             auto assets = doc.assets;
             assets[0].value = 1200;
             return doc.withAssets(assets);
         }, "2025-03-11", 7, true},
        {"the histories emptied (a pull)", [](const AppData& doc) { return doc.withNetWorthHistory({}).withAssetCategoryHistory({}); },
         "2025-03-11", 7, true},
    };
    model::assets::KeptDailySnapshot kept;
    // Taken once before the loop, so no step's rebuild comes from different rates.
    const auto rates = currency::FxContext::shared().snapshot();
    AppData document = d;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const AppData edited = step.edit(document);
        const AppData expected = model::assets::recordingNetWorthSnapshot(edited, QLatin1String(step.day), step.partner, *rates);
        // Read just before record, so a rise belongs to that call; how far it rises is not
        // checked.
        const int builds = kept.builds();
        document = kept.record(edited, QLatin1String(step.day), step.partner, rates);
        EXPECT_EQ(document, expected);
        EXPECT_EQ(kept.builds() > builds, step.recordedAnew);
    }
}

}  // namespace keptDailySnapshotTest
