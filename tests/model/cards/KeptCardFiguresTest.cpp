#include "model/cards/KeptCardFigures.h"
#include "model/categories/CategoryLooks.h"

#include "currency/FxRates.h"
#include "model/cards/CardHistory.h"
#include "model/cards/CardInspection.h"
#include "model/document/CreditLineOperations.h"
#include "model/TestDocuments.h"
#include "support/RecordPatchCases.h"

#include <gtest/gtest.h>

#include <functional>

namespace keptCardFiguresTest {

using namespace pennrook;
using namespace pennrook::model;
using namespace testdocs;
using cards::KeptCardFigures;

namespace {

using Rates = KeptCardFigures::Rates;

// Two cards sharing a limit, each with a statement on the 5th, and a card of its own.
struct Wallet {
    QList<CreditLine> lines;
    Rates rates = std::make_shared<const currency::FxRates>(testdocs::rates({{"USD", 16'000}}));
    calendar::Clock clock = calendar::Clock::atDay(QDate(2025, 3, 10));

    Wallet()
    {
        CreditLine a = line(QStringLiteral("a"), CreditLineType::creditCard, 10'000'000,
                            {tx("a1", "2025-02-20", 400), tx("a2", "2025-03-04", 250), tx("a3", "2025-03-08", 90)});
        a.statementDay = 5;
        a.billedAfterDays = 3;
        a.sharedLimitGroupId = QStringLiteral("g");
        CreditLine b = line(QStringLiteral("b"), CreditLineType::creditCard, 10'000'000, {tx("b1", "2025-03-01", 1'000)});
        b.statementDay = 5;
        b.sharedLimitGroupId = QStringLiteral("g");
        CreditLine c = line(QStringLiteral("c"), CreditLineType::creditCard, 5'000'000, {tx("c1", "2025-03-09", 70)});
        lines = {a, b, c};
    }
};

// What the inspector asks for of card "a", kept and worked out afresh side by side.
struct Figures {
    double unbilled = 0;
    double statement = 0;
    QStringList months;
};

Figures kept(KeptCardFigures& keeper, const Wallet& w)
{
    const CreditLine& a = w.lines[0];
    return {keeper.unbilledAmount(a, w.rates, w.clock), keeper.statementBalance(a, w.lines, w.rates, w.clock),
            keeper.historyMonths(a)};
}

Figures afresh(const Wallet& w)
{
    const CreditLine& a = w.lines[0];
    return {cards::unbilledAmount(a, *w.rates, w.clock), statementBalance(a, w.lines, *w.rates, w.clock), cards::historyMonths(a)};
}

void expectSame(const Figures& got, const Figures& want)
{
    EXPECT_DOUBLE_EQ(got.unbilled, want.unbilled);
    EXPECT_DOUBLE_EQ(got.statement, want.statement);
    EXPECT_EQ(got.months, want.months);
}

}  // namespace

// A change to anything a figure reads gives the figure worked out afresh; a change it does not read
// (another card, a copy of the same document, an amount for the months) reuses what was kept.
TEST(KeptCardFigures, FollowsWhatEachFigureReadsAndKeepsItThroughOtherChanges)
{
    struct Case {
        const char* name;
        std::function<void(Wallet&)> change;
        quint64 workedOut;  // figures worked out again, of the three
    };
    const Case cases[] = {
        {"a charge added to the card", [](Wallet& w) { w.lines[0].transactions.append(tx("a4", "2025-01-15", 30)); }, 3},
        {"a charge's amount changed", [](Wallet& w) {
             Transaction t = w.lines[0].transactions.at(2);
             t.amount = 95;
             w.lines[0].transactions.replace(2, t);
         }, 2},
        {"a charge moved to another month", [](Wallet& w) {
             Transaction t = w.lines[0].transactions.at(2);
             t.date = QStringLiteral("2024-12-30");
             w.lines[0].transactions.replace(2, t);
         }, 3},
        {"the card's statement day", [](Wallet& w) { w.lines[0].statementDay = 9; }, 2},
        {"the card's own currency", [](Wallet& w) { w.lines[0].currency = QStringLiteral("USD"); }, 2},
        {"a charge on the other card of the limit", [](Wallet& w) { w.lines[1].transactions.append(tx("b2", "2025-03-02", 60)); }, 1},
        {"another card of the limit added", [](Wallet& w) {
             CreditLine d = line(QStringLiteral("d"), CreditLineType::creditCard, 0, {tx("d1", "2025-03-01", 5)});
             d.sharedLimitGroupId = QStringLiteral("g");
             w.lines.append(d);
         }, 1},
        {"new rates", [](Wallet& w) { w.rates = std::make_shared<const currency::FxRates>(testdocs::rates({{"USD", 16'500}})); }, 2},
        {"the next day", [](Wallet& w) { w.clock = calendar::Clock::atDay(QDate(2025, 3, 11)); }, 2},
        {"a card outside the limit", [](Wallet& w) { w.lines[2].transactions.append(tx("c2", "2025-03-09", 10)); }, 0},
        {"the same document copied", [](Wallet& w) { w.lines = QList<CreditLine>(w.lines.begin(), w.lines.end()); }, 0},
        {"the card's bank name", [](Wallet& w) { w.lines[0].bankName = QStringLiteral("Renamed"); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptCardFigures keeper;
        Wallet w;
        expectSame(kept(keeper, w), afresh(w));
        EXPECT_EQ(keeper.workedOut(), 3u);
        expectSame(kept(keeper, w), afresh(w));
        EXPECT_EQ(keeper.workedOut(), 3u) << "asked again with nothing changed";
        c.change(w);
        expectSame(kept(keeper, w), afresh(w));
        EXPECT_EQ(keeper.workedOut(), 3u + c.workedOut);
    }
}

// The inspector's history: kept while the card's records and how they are listed stand, worked out
// again on any change to either that moves a row; the card's kind only words a row, which the
// history leaves to its caller. A searched history reads the language's words and is never kept.
TEST(KeptCardFigures, KeepsTheHistoryWhileTheCardAndItsListingStand)
{
    const auto rowsOf = [](const cards::CardHistoryView& view) {
        QStringList rows;
        for (const auto& group : view.groups) {
            rows.append(group.id + QLatin1Char(':'));
            for (const qsizetype i : group.rows) rows.append(view.records.at(i).id);
        }
        return rows;
    };
    KeptCardFigures keeper;
    Wallet w;
    const auto expectListed = [&](const QString& period, const QString& search, HistorySort sort, HistoryGrouping grouping,
                                  quint64 workedOut) {
        const quint64 before = keeper.workedOut();
        const CreditLine& a = w.lines[0];
        EXPECT_EQ(rowsOf(keeper.historyView(a, period, search, pennrook::locale::AppLanguage::en, {}, sort, grouping)),
                  rowsOf(cards::historyView(a, period, search, pennrook::locale::AppLanguage::en, {}, sort, grouping)));
        EXPECT_EQ(keeper.workedOut(), before + workedOut);
    };
    const QString march = QStringLiteral("2025-03");
    expectListed(march, {}, HistorySort::dateDesc, HistoryGrouping::byDate, 1);
    expectListed(march, {}, HistorySort::dateDesc, HistoryGrouping::byDate, 0);
    w.lines[1].transactions.append(tx("b2", "2025-03-02", 60));
    expectListed(march, {}, HistorySort::dateDesc, HistoryGrouping::byDate, 0);
    w.lines[0].transactions.append(tx("a4", "2025-03-09", 30));
    expectListed(march, {}, HistorySort::dateDesc, HistoryGrouping::byDate, 1);
    expectListed(cards::kAllTime, {}, HistorySort::dateDesc, HistoryGrouping::byDate, 1);
    expectListed(cards::kAllTime, {}, HistorySort::amountAsc, HistoryGrouping::byDate, 1);
    expectListed(cards::kAllTime, {}, HistorySort::amountAsc, HistoryGrouping::category, 1);
    w.lines[0].type = CreditLineType::debitCard;
    expectListed(cards::kAllTime, {}, HistorySort::amountAsc, HistoryGrouping::category, 0);
    expectListed(cards::kAllTime, QStringLiteral("a"), HistorySort::amountAsc, HistoryGrouping::category, 1);
    expectListed(cards::kAllTime, QStringLiteral("a"), HistorySort::amountAsc, HistoryGrouping::category, 1);
}

// An edit of any one field of a record, in a card of several blocks, listed in every period, order
// and grouping: the kept history lists what a history worked out afresh lists, record for record
// (each the card's own), and one that leaves every record where it was listed (a description) is
// followed without listing the card again.
TEST(KeptCardFigures, HistoryFollowsAnEditOfAnyFieldAsAFreshOneListsIt)
{
    const Transaction was = everyFieldTransaction(0);
    const Transaction other = everyFieldTransaction(1);
    QStringList alike;
    testsupport::record_patch_cases::alikeRows(was, other, QString(), alike);
    ASSERT_TRUE(alike.isEmpty()) << "fill the fixtures in: " << alike.join(u", ").toStdString();

    // 700 records over March and February, the edited one in the middle of the third block, with
    // neighbours of its day, amount and category on either side.
    CreditLine card = line(QStringLiteral("a"), CreditLineType::creditCard, 10'000'000);
    const QStringList categories = {QStringLiteral("foods_dining"), QStringLiteral("shopping"), QStringLiteral("transport")};
    constexpr qsizetype edited = 2 * TransactionList::blockSize + 100;
    for (qsizetype i = 0; i < 700; ++i) {
        if (i == edited) {
            card.transactions.append(was);
            continue;
        }
        const QString day = QStringLiteral("2025-%1-%2").arg(i % 2 ? 3 : 2, 2, 10, QChar(u'0')).arg(1 + i % 27, 2, 10, QChar(u'0'));
        card.transactions.append(tx(QString::number(i), day, double(40'000 + (i * 7919) % 50'000), categories[i % 3]));
    }
    const auto listing = [](const cards::CardHistoryView& view) {
        QStringList rows;
        for (const auto& group : view.groups) {
            rows.append(group.id + QLatin1Char(':'));
            for (const qsizetype i : group.rows) rows.append(view.records.at(i).id + QLatin1Char('/') + view.records.at(i).description);
        }
        return rows;
    };
    const QString periods[] = {QStringLiteral("2025-03"), QStringLiteral("2025-02"), cards::kAllTime};
    const HistorySort sorts[] = {HistorySort::dateDesc, HistorySort::dateAsc, HistorySort::amountDesc, HistorySort::amountAsc};
    const HistoryGrouping groupings[] = {HistoryGrouping::byDate, HistoryGrouping::category};
    QStringList fields;
    testsupport::record_patch_cases::leafRows<Transaction>(QString(), fields);
    for (const QString& field : fields) {
        CreditLine after = card;
        after.transactions.edit(edited, [&](Transaction& t) { testsupport::record_patch_cases::takeRow(t, other, QString(), field); });
        const bool stays = cards::listedAlike(was, after.transactions.at(edited));
        for (const QString& period : periods)
            for (const HistorySort sort : sorts)
                for (const HistoryGrouping grouping : groupings) {
                    SCOPED_TRACE(QString(field + u' ' + period).toStdString() + " sort " + std::to_string(int(sort)) + " grouping " +
                                 std::to_string(int(grouping)));
                    KeptCardFigures keeper;
                    keeper.historyView(card, period, {}, pennrook::locale::AppLanguage::en, {}, sort, grouping);
                    const auto kept = keeper.historyView(after, period, {}, pennrook::locale::AppLanguage::en, {}, sort, grouping);
                    const auto fresh = cards::historyView(after, period, {}, pennrook::locale::AppLanguage::en, {}, sort, grouping);
                    EXPECT_EQ(listing(kept), listing(fresh));
                    ASSERT_EQ(kept.records.size(), fresh.records.size());
                    for (qsizetype i = 0; i < kept.records.size(); ++i)
                        ASSERT_TRUE(kept.records.sameRecord(i, fresh.records, i)) << "record " << i << " is not the card's";
                    EXPECT_EQ(keeper.workedOut(), stays ? 1u : 2u);
                }
    }
}

TEST(KeptCardFigures, KeepsAtMostItsBoundOfCards)
{
    KeptCardFigures keeper;
    const Wallet w;
    for (int i = 0; i < 3 * KeptCardFigures::kCards; ++i) {
        CreditLine l = w.lines[2];
        l.id = QStringLiteral("card-%1").arg(i);
        keeper.unbilledAmount(l, w.rates, w.clock);
        keeper.historyMonths(l);
        EXPECT_LE(keeper.cardCount(), KeptCardFigures::kCards);
    }
    // The newest card is still kept.
    CreditLine last = w.lines[2];
    last.id = QStringLiteral("card-%1").arg(3 * KeptCardFigures::kCards - 1);
    const quint64 before = keeper.workedOut();
    keeper.unbilledAmount(last, w.rates, w.clock);
    EXPECT_EQ(keeper.workedOut(), before);
}

}  // namespace keptCardFiguresTest
