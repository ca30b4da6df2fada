/*
 * Checks how the wallet screen splits credit lines into pages, orders them and picks the card to
 * show. `walletKind` decides a line's page, `pageLines` gathers and sorts that page's lines, and
 * `currentLine` and `focusStep` then work on the list it returned. Sorting takes limits, balances
 * and last use from a separate map of figures by id, and counts of use from the lines themselves.
 * The calls that take the document by pointer accept null and answer with nothing to show or do.
 */
#include "model/cards/WalletOrder.h"

#include "model/document/AppData.h"
#include "model/document/CreditLineOperations.h"

#include <gtest/gtest.h>

namespace walletOrderTest {

using namespace pennrook::model;
using namespace pennrook::model::cards;

namespace {

CreditLine line(const char* id, CreditLineType type, std::optional<bool> cash = std::nullopt, int transactions = 0)
{
    CreditLine l;
    l.id = QString::fromLatin1(id);
    l.type = type;
    l.bankName = QString::fromLatin1(id);
    l.cashWallet = cash;
    for (int i = 0; i < transactions; ++i) l.transactions.append(Transaction{});
    return l;
}

// An empty `last` stands for a card that has no transaction yet.
CreditLineFigures::Figure figure(double limit, double remaining, double utilization, const char* last = "")
{
    CreditLineFigures::Figure f;
    f.limit = limit;
    f.remaining = remaining;
    f.utilization = utilization;
    f.mostRecentTransaction = QString::fromLatin1(last);
    return f;
}

QStringList ids(const QList<CreditLine>& lines)
{
    QStringList out;
    for (const CreditLine& l : lines) out.append(l.id);
    return out;
}

}  // namespace

// Every line type and cash flag lands on exactly one page; the five orders are stable, a line
// without a figure counts as 0 and as never used.
TEST(WalletOrder, KindsAndOrders)
{
    // The cash flag counts only for a debit card, which it moves to the page of other cards; a
    // credit card carrying it stays on the credit page. Pay-later and loan lines go to the other
    // page without it.
    const struct {
        CreditLineType type;
        std::optional<bool> cash;
        WalletKind kind;
    } kinds[] = {
        {CreditLineType::creditCard, std::nullopt, WalletKind::credit}, {CreditLineType::creditCard, true, WalletKind::credit},
        {CreditLineType::debitCard, std::nullopt, WalletKind::debit},   {CreditLineType::debitCard, false, WalletKind::debit},
        {CreditLineType::debitCard, true, WalletKind::other},           {CreditLineType::paylater, std::nullopt, WalletKind::other},
        {CreditLineType::kta, false, WalletKind::other},
    };
    for (const auto& c : kinds)
        EXPECT_EQ(walletKind(line("x", c.type, c.cash)), c.kind) << rawTypeName(c.type).toStdString() << c.cash.value_or(false);

    // a and b tie on every number; c has no figure; d is negative.
    QList<CreditLine> lines = {line("a", CreditLineType::creditCard, {}, 12), line("b", CreditLineType::creditCard, {}, 12),
                               line("c", CreditLineType::creditCard, {}, 0), line("d", CreditLineType::creditCard, {}, 3),
                               line("e", CreditLineType::creditCard, {}, 0)};
    lines[0].bankName = QStringLiteral("alpha");
    lines[0].productName = QStringLiteral("Everyday");
    lines[1].bankName = QStringLiteral("ALPHA");
    lines[1].productName = QStringLiteral("Everyday");
    lines[2].bankName = QStringLiteral("Beta");
    lines[2].productName = QStringLiteral("Gold");
    // With an empty bank name the card sorts by its product name alone, so `Zeta` comes last,
    // after `Beta Gold`.
    lines[3].bankName = QStringLiteral("");
    lines[3].productName = QStringLiteral("Zeta");
    lines[4].bankName = QStringLiteral("Amex");
    // c is left out of the map on purpose. The last uses of a and b mix a full timestamp with a
    // bare date, and the later day must still win.
    const FigureMap byID = {
        {QStringLiteral("a"), figure(100, 40, 0.6, "2025-02-28T10:00:00Z")},
        {QStringLiteral("b"), figure(100, 40, 0.6, "2025-03-01")},
        {QStringLiteral("d"), figure(50, -20, 1.4, "2025-01-01")},
        {QStringLiteral("e"), figure(300, 10, 0.1)},
    };
    // By remaining amount the order is 40, 40, 10, then 0 for the missing figure, then minus 20: a
    // card without a figure ranks above an overdrawn one. By limit the same 0 puts c last, behind
    // 50.
    const struct {
        WalletSort sort;
        QStringList order;
    } orders[] = {
        {WalletSort::highestLimit, {"e", "a", "b", "d", "c"}},
        {WalletSort::highestRemaining, {"a", "b", "e", "c", "d"}},
        // equal counts: the later last transaction first; no transactions keep list order
        {WalletSort::mostUsed, {"b", "a", "d", "c", "e"}},
        {WalletSort::highestUtilization, {"d", "a", "b", "e", "c"}},
        // "alpha Everyday" and "ALPHA Everyday" compare equal and keep their order
        {WalletSort::name, {"a", "b", "e", "c", "d"}},
    };
    for (const auto& o : orders) {
        EXPECT_EQ(ids(order(o.sort, lines, byID)), o.order) << walletRawValue(o.sort).toStdString();
        // The figures still hold entries here, so the order must come from the lines given and not
        // from the map.
        EXPECT_TRUE(order(o.sort, {}, byID).isEmpty());
    }
}

TEST(WalletOrder, PageLinesCurrentCardAndFocus)
{
    AppData doc;
    // `late` has more transactions and `soon` the nearer due day, 2 days off against 18, so the
    // first card of the page and the soonest due are different cards and the rules below can be
    // told apart.
    CreditLine soon = line("soon", CreditLineType::creditCard, {}, 0);
    CreditLine late = line("late", CreditLineType::creditCard, {}, 5);
    const calendar::Clock clock = calendar::Clock::atDay(QDate(2025, 3, 10));
    soon.dueDay = 12;
    late.dueDay = 28;
    doc.creditLines = {late, soon, line("debit", CreditLineType::debitCard), line("cash", CreditLineType::debitCard, true),
                       line("later", CreditLineType::paylater)};
    // No figures are given, so the number of transactions alone puts `late`, with 5, before
    // `soon`, with none.
    const QList<CreditLine> credit = pageLines(&doc, WalletKind::credit, WalletSort::mostUsed, {});
    EXPECT_EQ(ids(credit), QStringList({"late", "soon"}));
    // Neither line has a transaction, so the two keep the document's order; the plain debit card
    // between them and the credit cards is left out.
    EXPECT_EQ(ids(pageLines(&doc, WalletKind::other, WalletSort::mostUsed, {})), QStringList({"cash", "later"}));
    EXPECT_TRUE(pageLines(nullptr, WalletKind::credit, WalletSort::mostUsed, {}).isEmpty());

    // The chosen card while listed; else the spotlight's soonest due; else the first line.
    EXPECT_EQ(currentLine(credit, QStringLiteral("soon"), cards::CardStackStyle::compact, WalletKind::credit, clock)->id, "soon");
    // Without a choice the compact style takes the first line of the page, although `soon` is due
    // earlier.
    EXPECT_EQ(currentLine(credit, std::nullopt, cards::CardStackStyle::compact, WalletKind::credit, clock)->id, "late");
    // A chosen id that is not on the page counts as no choice, and the spotlight rule decides.
    EXPECT_EQ(currentLine(credit, QStringLiteral("gone"), cards::CardStackStyle::spotlight, WalletKind::credit, clock)->id, "soon");
    // Equal days to due: the first in the page's order.
    QList<CreditLine> tie = credit;
    // `tie[1]` is `soon`, now due on the 28th like `late`.
    tie[1].dueDay = 28;
    EXPECT_EQ(currentLine(tie, std::nullopt, cards::CardStackStyle::spotlight, WalletKind::credit, clock)->id, "late");
    // No spotlight rule on the page of other cards.
    QList<CreditLine> others = {late, soon};
    EXPECT_EQ(currentLine(others, std::nullopt, cards::CardStackStyle::spotlight, WalletKind::other, clock)->id, "late");
    // An empty page has no current line, so the result must be tested before it is read.
    EXPECT_FALSE(currentLine({}, std::nullopt, cards::CardStackStyle::compact, WalletKind::credit, clock));

    using A = FocusStep::Action;
    // A line on the page shown is selected at once; for one on another page the step names that
    // page instead, and the line itself is not selected by this step.
    EXPECT_EQ(focusStep(&doc, WalletKind::credit, credit, QStringLiteral("soon")), (FocusStep{A::select, WalletKind::credit}));
    EXPECT_EQ(focusStep(&doc, WalletKind::credit, credit, QStringLiteral("debit")), (FocusStep{A::showPage, WalletKind::debit}));
    EXPECT_EQ(focusStep(&doc, WalletKind::debit, {}, QStringLiteral("cash")), (FocusStep{A::showPage, WalletKind::other}));
    // Only the action is compared where there is nothing to do: an unknown id, no document or no
    // id asked for.
    EXPECT_EQ(focusStep(&doc, WalletKind::credit, credit, QStringLiteral("nobody")).action, A::none);
    EXPECT_EQ(focusStep(nullptr, WalletKind::credit, {}, QStringLiteral("soon")).action, A::none);
    EXPECT_EQ(focusStep(&doc, WalletKind::credit, credit, std::nullopt).action, A::none);
}

TEST(WalletOrder, TransferOffer)
{
    AppData doc;
    doc.creditLines = {line("d1", CreditLineType::debitCard), line("c1", CreditLineType::creditCard)};
    // One debit card beside a credit card is not enough, since a credit card is no end for a
    // transfer.
    EXPECT_FALSE(pageOffersTransfer(&doc));
    Asset bond;
    bond.instrument = AssetInstrument{};
    bond.instrument->kind = InstrumentKind::bond;
    Asset deposit = bond;
    deposit.instrument->kind = InstrumentKind::deposit;
    doc.assets = {bond, deposit};
    // A bond and a deposit do not count as a second end, so the offer stays off with both present.
    EXPECT_FALSE(pageOffersTransfer(&doc));
    doc.assets.append(Asset{});  // no instrument: a plain holding
    EXPECT_TRUE(pageOffersTransfer(&doc));
    // The plain holding goes as well, so the offer below rests on the cash wallet as the second
    // end.
    doc.assets.clear();
    doc.creditLines.prepend(line("cash", CreditLineType::debitCard, true));
    EXPECT_TRUE(pageOffersTransfer(&doc));
    // The cash wallet was put at the front of the document, yet it is listed after the debit card:
    // transfer cards are grouped by kind, not taken in document order.
    EXPECT_EQ(ids(transferCards(&doc)), QStringList({"d1", "cash"}));
    EXPECT_FALSE(pageOffersTransfer(nullptr));
    EXPECT_TRUE(transferCards(nullptr).isEmpty());
}

// Texts that name no case read as the default; a choice is written back at once, one key for all
// pages.
TEST(WalletOrder, OtherCardsAlwaysShowTheStack)
{
    // The choice of a grid is overruled only on the page of other cards; the debit page keeps it.
    EXPECT_EQ(displayInForce(WalletKind::other, WalletDisplay::grid), WalletDisplay::stack);
    EXPECT_EQ(displayInForce(WalletKind::debit, WalletDisplay::grid), WalletDisplay::grid);
}

}  // namespace walletOrderTest
