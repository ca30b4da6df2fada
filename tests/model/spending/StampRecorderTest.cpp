#include "model/spending/StampRecorder.h"

#include "model/document/AppData.h"
#include "model/document/ListChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace stampRecorderTest {

using namespace pennrook::model;

namespace {

SpendingEntry entry(QString id, std::optional<qint64> recorder = {}, std::optional<QString> source = {})
{
    SpendingEntry e;
    e.id = std::move(id);
    e.category = QStringLiteral("food");
    e.amount = 10;
    e.date = QStringLiteral("2025-03-01");
    e.recordedByAccountId = recorder;
    e.captureSource = std::move(source);
    return e;
}

Transaction charge(QString id, double amount = 50, std::optional<qint64> recorder = {})
{
    Transaction t;
    t.id = std::move(id);
    t.date = QStringLiteral("2025-03-01");
    t.description = QStringLiteral("Shop");
    t.amount = amount;
    t.recordedByAccountId = recorder;
    return t;
}

CreditLine line(QString id, TransactionList transactions)
{
    CreditLine l;
    l.id = std::move(id);
    l.bankName = QStringLiteral("Bank");
    l.productName = QStringLiteral("Card");
    l.totalLimit = 1000;
    l.transactions = TransactionList(std::move(transactions));
    return l;
}

AppData withEntries(QList<SpendingEntry> entries, QList<CreditLine> lines = {})
{
    return AppData::empty().withSpendingEntries(std::move(entries)).withCreditLines(std::move(lines));
}

}  // namespace

TEST(StampRecorder, AChangeOutsideCardsAndEntriesComesBackAsItIs)
{
    const AppData before = withEntries({entry("e1")});
    Budget budget;
    budget.id = QStringLiteral("b");
    budget.categoryKey = QStringLiteral("food");
    budget.month = QStringLiteral("2025-03");
    budget.amount = 5;
    const AppData after = before.withBudgets({budget});
    EXPECT_EQ(spending::stampRecorder(before, after, 7), after);
}

TEST(StampRecorder, NewEntriesTakeTheAccountAndKnownOnesKeepTheirRecorder)
{
    struct Case {
        const char* name;
        QList<SpendingEntry> before;
        SpendingEntry changed;
        std::optional<qint64> account;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"new entry, signed in as 7", {}, entry("n"), 7, 7},
        {"new entry, no account", {}, entry("n"), std::nullopt, std::nullopt},
        {"recorded by 7, edited by 9 who sends 9", {entry("e", 7)}, entry("e", 9), 9, 7},
        {"recorded by 7, edited by 9 who sends nothing", {entry("e", 7)}, entry("e"), 9, 7},
        {"saved before recorders existed", {entry("e")}, entry("e"), 9, std::nullopt},
    };
    for (const auto& c : cases) {
        const AppData after = spending::stampRecorder(withEntries(c.before), withEntries({c.changed}), c.account);
        EXPECT_EQ(after.spendingEntries.at(0).recordedByAccountId, c.expected) << c.name;
    }
}

TEST(StampRecorder, RecorderAndSourceFollowARecordThatChangesKind)
{
    Transaction captured = charge("x", 50, 4);
    captured.captureSource = QStringLiteral("receipt");
    const AppData before = withEntries({}, {line("card", {captured})});

    // The charge becomes a spending entry under the same id.
    const AppData after = spending::stampRecorder(before, withEntries({entry("x")}, {line("card", {})}), 9);
    EXPECT_EQ(after.spendingEntries.at(0).recordedByAccountId, 4);
    EXPECT_EQ(after.spendingEntries.at(0).captureSource, QStringLiteral("receipt"));

    // Two previous transactions with the id: no single previous record, and no recorder at all.
    const AppData twice = withEntries({}, {line("a", {charge("d", 1, 1)}), line("b", {charge("d", 2, 2)})});
    EXPECT_EQ(spending::stampRecorder(twice, withEntries({entry("d")}), 9).spendingEntries.at(0).recordedByAccountId, std::nullopt);
}

TEST(StampRecorder, CardFactsAnEditFormDropsAreCarriedForward)
{
    Transaction old = charge("t", 50, 4);
    old.captureSource = QStringLiteral("receipt");
    old.billed = true;
    old.currencyAmount = 3.5;
    CreditLine card = line("card", {old});
    card.currency = QStringLiteral("USD");
    card.currencyLimit = 70;
    const AppData before = withEntries({}, {card});

    Transaction edited = charge("t", 50);
    edited.captureSource = QStringLiteral("typed");
    CreditLine form = line("card", {edited});  // the form lost currency and limit in it
    AppData after = spending::stampRecorder(before, withEntries({}, {form}), 9);
    const CreditLine& l = after.creditLines.at(0);
    EXPECT_EQ(l.currency, QStringLiteral("USD"));
    EXPECT_EQ(l.currencyLimit, 70.0);
    const Transaction& t = l.transactions.at(0);
    EXPECT_EQ(t.recordedByAccountId, 4);
    EXPECT_EQ(t.captureSource, QStringLiteral("receipt"));
    EXPECT_EQ(t.billed, true);
    EXPECT_EQ(t.currencyAmount, 3.5);

    // An explicit false stays; a changed amount drops the old amount in the card's currency; a
    // changed total limit does not bring the old limit in that currency back.
    Transaction changed = charge("t", 60);
    changed.billed = false;
    form = line("card", {changed});
    form.totalLimit = 2000;
    after = spending::stampRecorder(before, withEntries({}, {form}), 9);
    EXPECT_EQ(after.creditLines.at(0).transactions.at(0).billed, false);
    EXPECT_EQ(after.creditLines.at(0).transactions.at(0).currencyAmount, std::nullopt);
    EXPECT_EQ(after.creditLines.at(0).currencyLimit, std::nullopt);
    EXPECT_EQ(after.creditLines.at(0).currency, QStringLiteral("USD"));
}

TEST(StampRecorder, DeletingAnEntryRestampsNothingElse)
{
    const AppData before = withEntries({entry("a", 1), entry("b")});
    const AppData after = spending::stampRecorder(before, withEntries({entry("b")}), 9);
    ASSERT_EQ(after.spendingEntries.size(), 1);
    EXPECT_EQ(after.spendingEntries.at(0), entry("b"));
}

TEST(StampRecorder, OnlyChangedCardsAreSettledAndMovedChargesKeepTheirRecorder)
{
    // Three cards; the charge "m" moves from the first to the second, which also gains a new one,
    // and the third is left alone although one of its charges has no recorder.
    const AppData before = withEntries({entry("e")}, {line("a", {charge("m", 5, 3), charge("k", 6, 3)}),
                                                      line("b", {charge("b1", 7, 3)}), line("c", {charge("u", 8)})});
    const AppData changed = withEntries({entry("e")}, {line("a", {charge("k", 6, 3)}),
                                                       line("b", {charge("b1", 7, 3), charge("m", 5), charge("n", 9)}),
                                                       before.creditLines.at(2)});
    const AppData after = spending::stampRecorder(before, changed, 9);
    const TransactionList& moved = after.creditLines.at(1).transactions;
    EXPECT_EQ(moved.at(1).recordedByAccountId, 3);  // found on the card it came from
    EXPECT_EQ(moved.at(2).recordedByAccountId, 9);  // new to the document
    EXPECT_EQ(after.creditLines.at(2).transactions.at(0).recordedByAccountId, std::nullopt);
    // Untouched records keep sharing storage with the change's result.
    EXPECT_EQ(after.creditLines.at(2).transactions.storage(), changed.creditLines.at(2).transactions.storage());
    EXPECT_EQ(after.spendingEntries.constData(), changed.spendingEntries.constData());
}

TEST(StampRecorder, ATouchedChargeIsSettledWhereverTheEditPutsIt)
{
    // A long card whose charges all carry what an edit form drops; each change touches one charge
    // ("t", recorded by 4 and billed) around untouched neighbours, and that charge alone is settled.
    TransactionList charges;
    for (int i = 0; i < 12; ++i) charges.append(charge(QStringLiteral("c%1").arg(i), 10 + i, 1));
    Transaction kept = charge("t", 50, 4);
    kept.billed = true;
    kept.captureSource = QStringLiteral("receipt");
    TransactionList withT = charges;
    withT.insert(6, kept);
    const AppData before = withEntries({entry("e", 2)}, {line("card", withT), line("other", {charge("o", 3, 5)})});

    Transaction edited = charge("t", 50);  // the form dropped recorder, source and billed state
    edited.description = QStringLiteral("Edited");
    struct Case {
        const char* name;
        std::function<TransactionList(TransactionList)> card;
        std::function<TransactionList(TransactionList)> other;
    };
    const auto same = [](TransactionList list) { return list; };
    const auto replaceT = [&](TransactionList list) {
        list.replaceEach([](const Transaction& t) { return t.id == QStringLiteral("t"); }, edited);
        return list;
    };
    const Case cases[] = {
        {"edited in place", replaceT, same},
        {"edited after a charge before it was removed",
         [&](TransactionList list) { list.removeAt(2); return replaceT(list); }, same},
        {"edited after a charge was added before it",
         [&](TransactionList list) { list.insert(1, charge("n", 1)); return replaceT(list); }, same},
        {"edited and moved to the front", [&](TransactionList list) {
             list.removeAt(6);
             list.prepend(edited);
             return list;
         }, same},
        {"edited after two charges before it were removed",
         [&](TransactionList list) { list.remove(1, 2); return replaceT(list); }, same},
        {"moved to the other card", [&](TransactionList list) { list.removeAt(6); return list; },
         [&](TransactionList list) { list.append(edited); return list; }},
    };
    for (const auto& c : cases) {
        const TransactionList card = c.card(withT);
        const TransactionList other = c.other(before.creditLines.at(1).transactions);
        const AppData changed = withEntries({entry("e", 2)}, {line("card", card), line("other", other)});
        const AppData after = spending::stampRecorder(before, changed, 9);
        const Transaction* t = nullptr;
        for (const auto& l : after.creditLines)
            for (const auto& x : l.transactions)
                if (x.id == QStringLiteral("t")) t = &x;
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->recordedByAccountId, 4) << c.name;
        EXPECT_EQ(t->captureSource, QStringLiteral("receipt")) << c.name;
        EXPECT_EQ(t->billed, true) << c.name;
        EXPECT_EQ(t->description, QStringLiteral("Edited")) << c.name;
        // A charge new to the document takes the account; every other charge stays as the change left it.
        for (qsizetype li = 0; li < after.creditLines.size(); ++li) {
            for (qsizetype i = 0; i < after.creditLines.at(li).transactions.size(); ++i) {
                const Transaction& x = after.creditLines.at(li).transactions.at(i);
                if (x.id == QStringLiteral("t")) continue;
                Transaction expected = changed.creditLines.at(li).transactions.at(i);
                if (x.id == QStringLiteral("n")) expected.recordedByAccountId = 9;
                EXPECT_EQ(x, expected) << c.name << " " << x.id.toStdString();
            }
        }
        EXPECT_EQ(after.spendingEntries.constData(), changed.spendingEntries.constData()) << c.name;
    }
}

TEST(StampRecorder, AnUntouchedRecordIsNotSettledAgain)
{
    // Saved before recorders existed and left alone by the change: it keeps having none, though an
    // entry of the same id was recorded.
    const AppData before = withEntries({entry("x", 3)}, {line("card", {charge("x"), charge("y", 5, 1)})});
    const AppData changed = withEntries({entry("x", 3)}, {line("card", {charge("x"), charge("y", 6, 1)})});
    const AppData after = spending::stampRecorder(before, changed, 9);
    EXPECT_EQ(after.creditLines.at(0).transactions.at(0).recordedByAccountId, std::nullopt);
    // The touched one takes the entry's recorder when it has none of its own.
    const AppData touched = withEntries({entry("x", 3)}, {line("card", {charge("x", 51), charge("y", 5, 1)})});
    EXPECT_EQ(spending::stampRecorder(before, touched, 9).creditLines.at(0).transactions.at(0).recordedByAccountId, 3);
}

TEST(StampRecorder, AMemoReadsOnlyTheListsThatChangedAndSettlesAsAWholePassDoes)
{
    // Commits one after another, each stamped with the memo and without it from the document the
    // one before left: the results agree at every step, and past the first search of a list only
    // the lists changed since are read again.
    const int perCard = 200;
    const int entryCount = 300;
    const auto card = [&](const QString& id, std::optional<qint64> recorder) {
        TransactionList charges;
        for (int i = 0; i < perCard; ++i) charges.append(charge(QStringLiteral("%1-%2").arg(id).arg(i), 10 + i, recorder));
        return line(id, charges);
    };
    QList<SpendingEntry> entries;
    for (int i = 0; i < entryCount; ++i) entries.append(entry(QStringLiteral("entry-%1").arg(i), 2));
    const AppData start = withEntries(entries, {card("a", 3), card("b", 4), card("c", std::nullopt)});

    const auto editCard = [](AppData d, int li, const std::function<void(TransactionList&)>& edit) {
        QList<CreditLine> lines = d.creditLines;
        edit(lines[li].transactions);
        return d.withCreditLines(lines);
    };
    const auto describe = [&](int li, int i) {
        return [=](const AppData& d) {
            return editCard(d, li, [&](TransactionList& list) { list.edit(i, [&](auto& t) { t.description = QStringLiteral("Edited"); }); });
        };
    };
    const auto add = [&](int li, const char* id) {
        return [=](const AppData& d) {
            return editCard(d, li, [&](TransactionList& list) { list.append(charge(QString::fromLatin1(id), 7)); });
        };
    };
    struct Step {
        const char* name;
        std::function<AppData(const AppData&)> change;
        qsizetype mostRead;  // records of the previous document read, at most
        bool freshMemo = false;
    };
    const Step steps[] = {
        {"an edit, nothing kept yet: the entries are read whole", describe(0, 5), entryCount},
        {"another edit of a charge reads no list", describe(0, 7), 0},
        {"a charge added: the cards are read whole", add(1, "new-1"), 3 * perCard},
        {"another charge added: only the card changed since", add(1, "new-2"), perCard + 1},
        {"a card added", [&](const AppData& d) {
             QList<CreditLine> lines = d.creditLines;
             lines.append(line("d", {charge("d-0", 1), charge("d-1", 2)}));
             return d.withCreditLines(lines);
         }, perCard + 2},
        {"a list replaced by an equal copy, and a charge added elsewhere", [&](const AppData& d) {
             QList<CreditLine> lines = d.creditLines;
             TransactionList copy;
             for (const Transaction& t : lines.at(2).transactions) copy.append(t);
             lines[2].transactions = copy;
             lines[3].transactions.append(charge("d-2", 3));
             return d.withCreditLines(lines);
         }, perCard + 2},
        {"a charge moved to another card keeps its recorder", [&](const AppData& d) {
             QList<CreditLine> lines = d.creditLines;
             Transaction moved = lines[0].transactions.takeAt(9);
             moved.recordedByAccountId.reset();
             lines[2].transactions.append(moved);
             return d.withCreditLines(lines);
         }, 2 * perCard + 3},
        {"an entry with the id of a charge on an unchanged card", [&](const AppData& d) {
             return d.withSpendingEntries(d.spendingEntries + QList<SpendingEntry>{entry("b-3")});
         }, 3 * perCard + 4 + entryCount},
        {"the previous document unknown: a whole pass", describe(1, 2), entryCount + 1, true},
    };
    spending::StampMemo memo;
    AppData previous = start;
    for (const Step& step : steps) {
        spending::StampMemo fresh;
        spending::StampMemo& used = step.freshMemo ? fresh : memo;
        const AppData changed = step.change(previous);
        const AppData stamped = spending::stampRecorder(previous, changed, 9, used);
        EXPECT_EQ(stamped, spending::stampRecorder(previous, changed, 9)) << step.name;
        EXPECT_LE(used.recordsRead(), step.mostRead) << step.name;
        {
            // As a commit stamps: the edited cards' lists compared once for everything that follows,
            // which then asks about them without walking them again; the result is the same.
            ListComparisons comparisons;
            for (qsizetype li = 0; li < std::min(previous.creditLines.size(), changed.creditLines.size()); ++li)
                transactionEnds(previous.creditLines.at(li).transactions, changed.creditLines.at(li).transactions);
            const int walked = comparisons.walks();
            EXPECT_EQ(spending::stampRecorder(previous, changed, 9), stamped) << step.name;
            // Only a card that moved to another place in the list is compared anew.
            if (previous.creditLines.size() == changed.creditLines.size()) {
                EXPECT_EQ(comparisons.walks(), walked) << step.name;
            }
        }
        previous = stamped;
        used.releaseRetired();  // as the store does behind each write
    }
    // The moved charge was found where it came from, the entry took its charge's recorder, and the
    // new ones took the account.
    EXPECT_EQ(previous.creditLines.at(2).transactions.last().recordedByAccountId, 3);
    EXPECT_EQ(previous.spendingEntries.last().recordedByAccountId, 4);
    EXPECT_EQ(previous.creditLines.at(3).transactions.at(2).recordedByAccountId, 9);
}

// The entries a stamp searched stay held while they are the previous document's; once a later stamp
// searches other entries they are given up, yet held until `releaseRetired` (a commit lets go of
// them behind its write, not while it waits).
TEST(StampRecorder, ListsGivenUpAreLetGoOfOnlyWhenReleased)
{
    spending::StampMemo memo;
    QList<SpendingEntry> searched;
    AppData previous;
    {
        const AppData first = withEntries({entry("e1", 2), entry("e2", 3)}, {line("card", {charge("t1")})});
        searched = first.spendingEntries;
        AppData changed = first.withSpendingEntries(first.spendingEntries + QList<SpendingEntry>{entry("e3")});
        previous = spending::stampRecorder(first, changed, 9, memo);
    }
    ASSERT_FALSE(previous.spendingEntries.isSharedWith(searched));
    EXPECT_FALSE(searched.isDetached()) << "held while it is what the memo knows";
    memo.releaseRetired();
    EXPECT_FALSE(searched.isDetached()) << "nothing given up yet";

    const AppData changed = previous.withSpendingEntries(previous.spendingEntries + QList<SpendingEntry>{entry("e4")});
    const AppData stamped = spending::stampRecorder(previous, changed, 9, memo);
    EXPECT_EQ(stamped.spendingEntries.last().recordedByAccountId, 9);
    EXPECT_FALSE(searched.isDetached()) << "given up, but held until released";
    memo.releaseRetired();
    EXPECT_TRUE(searched.isDetached());
}

}  // namespace stampRecorderTest
