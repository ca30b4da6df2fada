#include "model/cards/KeptCardFigures.h"
#include "model/categories/CategoryLooks.h"

#include "currency/FxRates.h"
#include "model/cards/CardHistory.h"
#include "model/cards/CardInspection.h"
#include "model/document/CreditLineOperations.h"
#include "model/TestDocuments.h"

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

// The inspector's history: kept while the card and how it is listed stand, worked out again on
// any change to either; a searched history reads the language's words and is never kept.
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
    expectListed(cards::kAllTime, {}, HistorySort::amountAsc, HistoryGrouping::category, 1);
    expectListed(cards::kAllTime, QStringLiteral("a"), HistorySort::amountAsc, HistoryGrouping::category, 1);
    expectListed(cards::kAllTime, QStringLiteral("a"), HistorySort::amountAsc, HistoryGrouping::category, 1);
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
