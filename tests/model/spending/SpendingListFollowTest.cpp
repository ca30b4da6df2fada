/*
 * Compares two routes from a changed document to its rows: `following`, which starts from an
 * earlier list, and `displayEntries`, which reads the document alone and serves as the reference.
 * A generated document full of ties is the start; each change returns a changed copy, so the start
 * can be used again. The changes run singly and also as a chain, with amounts in two main
 * currencies, and a second test counts how many are followed in a row. In a chain the document
 * must change first, and the list then follows it under the same rates.
 */
#include "model/TestDocuments.h"
#include "model/spending/SpendingList.h"

#include <gtest/gtest.h>

#include <functional>

namespace spendingListFollowTest {

using namespace pennrook::model;
using namespace testdocs;
using pennrook::currency::FxRates;

namespace {

// A document whose rows tie often: a few days, a few creation stamps shared by records of every
// card and by manual entries, cards in two currencies, records that make no row.
AppData tiedDocument()
{
    // A fixed seed makes the document repeatable. Each draw moves the state on, so adding or
    // removing a draw alters all the records after it.
    quint64 seed = 99;
    const auto next = [&](int below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 31 bits, so the result fits an int and is never negative; it
        // lies from 0 to below - 1, and below must be positive.
        return int((seed >> 33) % quint64(below));
    };
    const QStringList days = {"2025-03-01", "2025-03-02", "2025-02-28", "2025-3-5" /* not of the stored form */};
    // Gives a day just five outcomes: no stamp, 09:00, or one of 10:00, 11:00 and 12:00. With 280
    // records on four days, equal pairs of day and stamp are therefore plentiful.
    const auto stampOf = [&](const QString& day) -> std::optional<QString> {
        switch (next(4)) {
        case 0: return std::nullopt;
        case 1: return day + QStringLiteral("T09:00:00Z");
        default: return day + QStringLiteral("T1%1:00:00Z").arg(next(3));
        }
    };
    AppData d;
    for (int i = 0; i < 40; ++i) {
        SpendingEntry e;
        e.id = QStringLiteral("m%1").arg(i);
        e.type = next(4) == 0 ? SpendingType::income : SpendingType::expense;
        e.category = QStringLiteral("food");
        e.amount = 1000 + next(1000);
        e.date = days[next(int(days.size()))];
        e.createdAt = stampOf(e.date);
        d.spendingEntries.append(e);
    }
    const char* currencies[] = {nullptr, "USD", nullptr, "EUR"};
    for (int l = 0; l < 4; ++l) {
        CreditLine card = line(QStringLiteral("L%1").arg(l));
        card.bankName = QStringLiteral("Bank %1").arg(l);
        if (currencies[l]) card.currency = QLatin1String(currencies[l]);
        for (int i = 0; i < 60; ++i) {
            // The ids t0 to t59 repeat on every card, so only the card's id in the row id tells
            // such rows apart.
            Transaction t = tx(QStringLiteral("t%1").arg(i), days[next(int(days.size()))], 500 + next(5000), QStringLiteral("shopping"));
            t.createdAt = stampOf(t.date);
            // Payments make no row; some are needed here for the change that turns them into
            // charges.
            if (next(10) == 0) t.category = QStringLiteral("credit_card_payment");
            if (next(8) == 0) t.reimbursedAmount = next(400);
            if (currencies[l] && next(2)) t.currencyAmount = t.amount / 16000;
            card.transactions.append(t);
        }
        d.creditLines.append(card);
    }
    return d;
}

FxRates usdMain()
{
    // The rates of 1 March differ from today's, so amounts are really re-valued: a plain 1,550 of
    // that day becomes 1,550 / 15,500 * 16,000 = 1,600.
    FxRates r = rates({{"USD", 16'000}, {"EUR", 17'500}}, {{"USD", {{"2025-03-01", 15'500}}}, {"EUR", {{"2025-03-01", 17'000}}}});
    r.main = QStringLiteral("USD");
    return r;
}

// Changes one card in a copy of the lines, so the given document stays as it was. The index must
// be that of an existing card.
AppData withLine(const AppData& d, qsizetype at, const std::function<void(CreditLine&)>& change)
{
    auto lines = d.creditLines;
    change(lines[at]);
    return d.withCreditLines(lines);
}

void expectSameList(const spending::SpendingList& list, const AppData& d, const FxRates& rates, const std::string& name)
{
    const QList<spending::SpendingDisplayEntry> made = spending::displayEntries(d, rates);
    const QList<spending::SpendingDisplayEntry>& rows = list.rows();
    QStringList ids, madeIds;
    for (const auto& r : rows) ids << r.id();
    for (const auto& r : made) madeIds << r.id();
    // Fatal, because the loop below reads both lists by one index and needs them equally long. It
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(ids, madeIds) << name;
    for (qsizetype i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], made[i]) << name << " " << ids[i].toStdString();
}

}  // namespace

// A list that follows a change of the document is the list made afresh for the changed document,
// row for row and in the same order, whatever the change: the rows of what changed are made again
// and fall in among the kept ones, ties keeping the stored order (manual entries first, then the
// cards in order), and what rows read of a card (its name, owner, currency) is read anew.
TEST(SpendingList, FollowingAChangeGivesTheListMadeAfresh)
{
    using Change = std::function<AppData(const AppData&)>;
    // The order counts for the chain, where each change meets what the earlier ones left. Those
    // that edit card 1 at a later transaction come before the change that puts a card with a
    // single transaction in that place.
    const struct {
        const char* name;
        Change change;
    } changes[] = {
        {"nothing", [](const AppData& d) { return d; }},
        {"a description", [](const AppData& d) {
             return withLine(d, 1, [](CreditLine& l) { l.transactions.edit(3, [](Transaction& t) { t.description = QStringLiteral("Edited"); }); });
         }},
        {"two charges of a card trading their days and stamps", [](const AppData& d) {
             return withLine(d, 1, [](CreditLine& l) {
                 // Copies, not references: the first edit overwrites the day and stamp that the
                 // second one still has to hand over.
                 const Transaction first = l.transactions.at(2);
                 const Transaction second = l.transactions.at(9);
                 l.transactions.edit(2, [&](Transaction& t) {
                     t.date = second.date;
                     t.createdAt = second.createdAt;
                 });
                 l.transactions.edit(9, [&](Transaction& t) {
                     t.date = first.date;
                     t.createdAt = first.createdAt;
                 });
             });
         }},
        {"a charge moved onto a day and stamp other cards and entries have", [](const AppData& d) {
             // The moved charge now ties with one of card 0, and as a charge of card 2 it has to
             // come after it.
             const Transaction& other = d.creditLines[0].transactions.at(0);
             return withLine(d, 2, [&](CreditLine& l) {
                 l.transactions.edit(5, [&](Transaction& t) {
                     t.date = other.date;
                     t.createdAt = other.createdAt;
                 });
             });
         }},
        {"a charge that stops making a row", [](const AppData& d) {
             return withLine(d, 0, [](CreditLine& l) { l.transactions.edit(0, [](Transaction& t) { t.amount = 0; }); });
         }},
        {"a card payment that becomes a charge", [](const AppData& d) {
             return withLine(d, 3, [](CreditLine& l) {
                 for (qsizetype i = 0; i < l.transactions.size(); ++i)
                     if (l.transactions.at(i).category == u"credit_card_payment")
                         l.transactions.edit(i, [](Transaction& t) { t.category = QStringLiteral("fuel"); });
             });
         }},
        {"a charge added and one removed", [](const AppData& d) {
             return withLine(d, 1, [](CreditLine& l) {
                 // One out and one in leaves the count at 60, so the number of transactions alone
                 // does not show this change. The first seven records move on by one place, the
                 // later ones keep theirs.
                 l.transactions.removeAt(7);
                 Transaction t = tx(QStringLiteral("new"), QStringLiteral("2025-03-02"), 700, QStringLiteral("food"));
                 t.createdAt = QStringLiteral("2025-03-02T09:00:00Z");
                 l.transactions.insert(0, t);
             });
         }},
        {"a card renamed", [](const AppData& d) { return withLine(d, 2, [](CreditLine& l) { l.productName = QStringLiteral("Gold"); }); }},
        {"a card given an owner", [](const AppData& d) { return withLine(d, 0, [](CreditLine& l) { l.ownerAccountId = 42; }); }},
        {"a card kept in another currency", [](const AppData& d) {
             // This card starts in EUR. With USD as the main currency its charges lose their
             // native part, though no transaction was touched.
             return withLine(d, 3, [](CreditLine& l) { l.currency = QStringLiteral("USD"); });
         }},
        {"a card's id", [](const AppData& d) { return withLine(d, 1, [](CreditLine& l) { l.id = QStringLiteral("L1b"); }); }},
        {"a manual entry", [](const AppData& d) {
             auto entries = d.spendingEntries;
             entries[4].date = QStringLiteral("2025-03-01");
             entries[4].createdAt = QStringLiteral("2025-03-01T09:00:00Z");
             return d.withSpendingEntries(entries);
         }},
        {"an entry and a charge", [](const AppData& d) {
             auto entries = d.spendingEntries;
             entries.removeAt(0);
             // Entries and a card change in one step, so the list has to take up both at once.
             return withLine(d.withSpendingEntries(entries), 2, [](CreditLine& l) {
                 l.transactions.edit(1, [](Transaction& t) { t.amount *= 2; });
             });
         }},
        {"a card added", [](const AppData& d) {
             auto lines = d.creditLines;
             CreditLine card = line(QStringLiteral("L9"));
             card.transactions = {tx(QStringLiteral("x"), QStringLiteral("2025-03-01"), 10, QStringLiteral("food"))};
             // Put in between, so that the cards behind it move to new positions while their
             // records stay the same.
             lines.insert(1, card);
             return d.withCreditLines(lines);
         }},
        {"two cards swapped", [](const AppData& d) {
             auto lines = d.creditLines;
             // No record changes here, yet ties between charges of these two cards turn round,
             // since they follow the order of the cards.
             lines.swapItemsAt(0, 3);
             return d.withCreditLines(lines);
         }},
        {"a card removed", [](const AppData& d) {
             auto lines = d.creditLines;
             lines.removeAt(2);
             return d.withCreditLines(lines);
         }},
        {"every card's transactions", [](const AppData& d) {
             auto lines = d.creditLines;
             for (CreditLine& l : lines) l.transactions.edit(0, [](Transaction& t) { t.amount += 1; });
             return d.withCreditLines(lines);
         }},
    };
    const AppData start = tiedDocument();
    for (const auto& [ratesName, rates] : {std::pair{"main IDR", FxRates{}}, std::pair{"main USD", usdMain()}}) {
        const spending::SpendingList before = spending::SpendingList::make(start, rates);
        // Checks the list as made first, so that a later failure points to the following and not
        // to the start.
        expectSameList(before, start, rates, std::string(ratesName) + ", made");
        AppData chained = start;
        spending::SpendingList followed = before;
        for (const auto& [name, change] : changes) {
            const std::string what = std::string(ratesName) + ", " + name;
            const AppData changed = change(start);
            // Each change starts again from the same earlier list, so following must leave that
            // list as it was.
            expectSameList(before.following(changed, rates), changed, rates, what);
            // One change after another, each list following the one before.
            chained = change(chained);
            followed = followed.following(chained, rates);
            // Here rows kept over several changes are checked, which a single step from the start
            // cannot show.
            expectSameList(followed, chained, rates, what + ", in a row");
        }
    }
}

// A list follows only so many changes before it is made whole again, so that its kept rows never
// hold many old versions of the document; the list is the same either way.
TEST(SpendingList, IsMadeWholeAgainAfterManyChanges)
{
    AppData d = tiedDocument();
    spending::SpendingList list = spending::SpendingList::make(d, FxRates{});
    for (int round = 1; round <= spending::SpendingList::kMostChangesFollowed + 1; ++round) {
        // The rounds go through the four cards in turn, and 50 stays below the 60 transactions
        // each of them has.
        d = withLine(d, round % 4, [round](CreditLine& l) {
            l.transactions.edit(round % 50, [round](Transaction& t) { t.description = QStringLiteral("Edit %1").arg(round); });
        });
        list = list.following(d, FxRates{});
        // The count rises by one a round up to the limit and is 0 in the round after it, when the
        // list is made whole: a limit of 3 would give 1, 2, 3, 0.
        EXPECT_EQ(list.changesFollowed(), round % (spending::SpendingList::kMostChangesFollowed + 1)) << round;
    }
    expectSameList(list, d, FxRates{}, "after the changes");
}

}  // namespace spendingListFollowTest
