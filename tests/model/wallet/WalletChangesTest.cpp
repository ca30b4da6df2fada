/*
 * Checks the changes made to a card: reward totals, miles programmes, balance adjustments,
 * transfers, statement imports and redemptions. A change takes an AppData and returns a changed
 * copy, so the tests keep the input document and compare the result with it, often to show that
 * other lines stayed as they were. Ids, timestamps, the day and exchange rates are handed in from
 * fixed helpers, which lets the expected amounts be exact. Transfers and statement imports run in
 * two steps: transactions are prepared first and then put into a document, from which a line may
 * have gone in between.
 */
#include "model/rewards/RewardRedemptions.h"
#include "model/rewards/RewardProgrammeChanges.h"
#include "model/rewards/Rewards.h"
#include "model/wallet/BalanceChanges.h"
#include "model/wallet/StatementImport.h"
#include "model/wallet/TransferChanges.h"

#include "../TestDocuments.h"

#include <gtest/gtest.h>

namespace walletChangesTest {

using namespace pennrook::model;
using pennrook::currency::FxRates;
using testdocs::line;
using testdocs::tx;

namespace {

// A fixed day instead of the system's date: the January purchase in pointsCard is billed by then,
// so its 1,000 points hold whenever the tests run.
const QDate kToday(2025, 3, 1);

// Rates are rupiah for one unit of the currency, keyed by upper-case code: with USD at 16000,
// 16,000,000 rupiah are 1,000 dollars. The date matches kToday, so these count as that day's
// rates.
FxRates ratesWith(std::initializer_list<std::pair<const char*, double>> today)
{
    FxRates r;
    r.todayDate = QStringLiteral("2025-03-01");
    for (const auto& [code, rate] : today) r.today.insert(QLatin1String(code), rate);
    return r;
}

// A card whose rules give 1,000 points: one billed purchase of 1,000,000 at 1 point per 1,000.
CreditLine pointsCard(std::optional<double> adjustment)
{
    CreditLine c = line(QStringLiteral("card"), CreditLineType::creditCard, 10'000'000,
                        {tx(QStringLiteral("buy"), QStringLiteral("2025-01-05"), 1'000'000)});
    PointsProgram p;
    p.enabled = true;
    p.pointsPerAmount = 1000;
    // Empty and 0 are kept apart here, since a programme that was never adjusted must take a typed
    // total just as one adjusted to 0 does.
    p.adjustment = adjustment;
    c.pointsProgram = p;
    return c;
}

// Carries what the caller fixes before the change: id, day, creation time and text. The amount is
// left out because adjustingBalance works it out from the document it is given, and the category
// stays unset so that the adjustment has none.
Transaction adjustmentStamp()
{
    Transaction t;
    t.id = QStringLiteral("ADJ");
    t.date = QStringLiteral("2025-03-01");
    t.createdAt = QStringLiteral("2025-03-01T01:00:00Z");
    t.description = QStringLiteral("Balance adjustment");
    return t;
}

}  // namespace

TEST(RewardTotals, TheTypedTotalBecomesTheAdjustmentOverTheRules)
{
    struct Case {
        const char* name;
        std::optional<double> adjustment;
        double total;
        double expected;
    };
    // The new adjustment is the typed total minus what the rules give, and the old adjustment
    // plays no part. In the first case that is 1,500 - 1,000 = 500, not the 300 by which the total
    // shown (1,200) rises. Neither the total nor the adjustment is held at zero: -50 typed gives
    // -1,050.
    const Case cases[] = {
        {"rules 1,000 + 200, typed 1,500", 200, 1500, 500},
        {"the total it shows already", 200, 1200, 200},
        {"no adjustment yet, same total", std::nullopt, 1000, 0},
        {"below the rules", 0, 400, -600},
        {"a negative total", 0, -50, -1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData d;
        d.creditLines = {pointsCard(c.adjustment)};
        const AppData out = rewards::settingRewardTotal(d, QStringLiteral("card"), RewardSource::points,
                                                                       c.total, kToday);
        // An empty optional is unequal to any number, so the case without an adjustment also
        // proves that a 0 is written.
        EXPECT_EQ(out.creditLines.first().pointsProgram->adjustment, c.expected);
        // Reads the total back through the rules: 1,000 earned plus the new adjustment must give
        // the typed number again.
        EXPECT_EQ(rewards::earnedPoints(out.creditLines.first(), kToday), c.total);
    }

    // Only the adjustment is written: a setting changed meanwhile stays, and no transaction moves.
    AppData d;
    d.creditLines = {pointsCard(0)};
    d.creditLines[0].pointsProgram->rupiahPerPoint = 12;
    const AppData out = rewards::settingRewardTotal(d, QStringLiteral("card"), RewardSource::points, 1500, kToday);
    EXPECT_EQ(out.creditLines.first().pointsProgram->rupiahPerPoint, 12);
    EXPECT_EQ(out.creditLines.first().transactions.storage(), d.creditLines.first().transactions.storage());

    // No cashback programme, or no such card: nothing changes.
    EXPECT_EQ(rewards::settingRewardTotal(d, QStringLiteral("card"), RewardSource::cashback, 10, kToday), d);
    // An unknown card is no error here, unlike in settingMilesPrograms: the document comes back
    // equal to the input.
    EXPECT_EQ(rewards::settingRewardTotal(d, QStringLiteral("gone"), RewardSource::points, 10, kToday), d);

    // A disabled cashback programme's rules give nothing: the adjustment is the total.
    CashbackProgram cb;
    cb.adjustment = 40;
    d.creditLines[0].cashbackProgram = cb;
    const AppData cash = rewards::settingRewardTotal(d, QStringLiteral("card"), RewardSource::cashback, 75, kToday);
    // The typed 75 replaces the old 40 and is not added to it: 75 minus 0 from the rules.
    EXPECT_EQ(cash.creditLines.first().cashbackProgram->adjustment, 75);
}

TEST(MilesPrograms, ListAndPointValue)
{
    // settingMilesPrograms takes the current document, the card as the sheet opened on it, the
    // settings the sheet opened with and the settings it saves. The difference between the last
    // two is what the user changed, and that alone is written.
    AppData d;
    d.creditLines = {pointsCard(0), line(QStringLiteral("plain"))};
    const QList<CardMilesProgram> one{{QStringLiteral("m"), QStringLiteral("krisflyer"), 2}};
    const rewards::MilesSettings opened{one, std::nullopt};
    const AppData empty = *rewards::settingMilesPrograms(d, d.creditLines[0], opened, {{}, 15});
    EXPECT_EQ(empty.creditLines[0].milesPrograms, QList<CardMilesProgram>{});
    EXPECT_EQ(empty.creditLines[0].pointsProgram->rupiahPerPoint, 15);
    // Going from 15 to no value is an edit too, so the stored value is cleared rather than left at
    // 15.
    const AppData cleared = *rewards::settingMilesPrograms(empty, d.creditLines[0], {{}, 15}, {{}, std::nullopt});
    EXPECT_FALSE(cleared.creditLines[0].pointsProgram->rupiahPerPoint.has_value());
    // The value of a point lives in the points programme. This card has none, and saving a value
    // must not create one.
    const AppData plain = *rewards::settingMilesPrograms(d, d.creditLines[1], opened, {{}, 15});
    EXPECT_FALSE(plain.creditLines[1].pointsProgram.has_value());

    // Only what the sheet's user changed: the programmes or the value set elsewhere meanwhile stay.
    AppData meanwhile = d;
    meanwhile.creditLines[0].milesPrograms = one;
    meanwhile.creditLines[0].pointsProgram->rupiahPerPoint = 12.5;
    // The sheet's programme list is empty both at opening and at saving, which means untouched,
    // not emptied, so the programme added meanwhile stays. The value went from none to 20, an
    // edit, and so replaces the 12.5 set elsewhere.
    const AppData valueOnly = *rewards::settingMilesPrograms(meanwhile, d.creditLines[0], {{}, std::nullopt}, {{}, 20});
    EXPECT_EQ(valueOnly.creditLines[0].milesPrograms, one);
    EXPECT_EQ(valueOnly.creditLines[0].pointsProgram->rupiahPerPoint, 20);
    const AppData untouched = *rewards::settingMilesPrograms(meanwhile, d.creditLines[0], {{}, std::nullopt}, {{}, std::nullopt});
    EXPECT_EQ(untouched, meanwhile);

    // A card deleted while the sheet was open is not brought back.
    const auto gone = rewards::settingMilesPrograms(d, line(QStringLiteral("gone")), opened, {{}, 15});
    ASSERT_FALSE(gone.has_value());
    EXPECT_EQ(gone.error(), SaveOverRecordError::recordDeleted);
}

// The sheet opened on [m1 at 2.5]; another device meanwhile added, changed or removed m2, and the
// user changed m1 to 3 (or added a programme of their own): each programme keeps what its last
// editor made of it.
TEST(MilesPrograms, TheSheetsSaveKeepsAProgrammeChangedElsewhereMeanwhile)
{
    using Programs = QList<CardMilesProgram>;
    const auto p = [](const char* id, const char* airline, double units) {
        return CardMilesProgram{QString::fromLatin1(id), QString::fromLatin1(airline), units};
    };
    AppData d;
    d.creditLines = {pointsCard(0)};
    // The creation time is part of what identifies the card: the last check of this test replaces
    // the card with one that differs from it in this field alone.
    d.creditLines[0].createdAt = QStringLiteral("2024-05-01T00:00:00Z");
    const CreditLine opening = d.creditLines[0];
    // The common starting point of the merge. It is passed beside the opening card, which has no
    // programmes of its own here, so the merge has to work from this list and not from the card.
    const Programs opened{p("m1", "krisflyer", 2.5), p("m2", "asiamiles", 4)};
    struct Case {
        const char* name;
        Programs meanwhile;  // the card's programmes when the save comes
        Programs sheet;      // what the sheet saves
        Programs saved;
    };
    // Programmes are matched by id against the opened list. In "m2 changed meanwhile" the sheet
    // still holds m2 at 4 as it opened, so that 4 is no edit and the document's 5 stays, while m1
    // went from 2.5 to 3 and is written. An id that was opened but is missing on one side was
    // removed there and stays removed. The order follows the sheet, with programmes added
    // elsewhere after it: m1, m4, m2, then m3.
    const Case cases[] = {
        {"m2 added meanwhile", {p("m1", "krisflyer", 2.5), p("m2", "asiamiles", 4), p("m3", "garuda", 6)},
         {p("m1", "krisflyer", 3), p("m2", "asiamiles", 4)},
         {p("m1", "krisflyer", 3), p("m2", "asiamiles", 4), p("m3", "garuda", 6)}},
        {"m2 changed meanwhile", {p("m1", "krisflyer", 2.5), p("m2", "asiamiles", 5)},
         {p("m1", "krisflyer", 3), p("m2", "asiamiles", 4)},
         {p("m1", "krisflyer", 3), p("m2", "asiamiles", 5)}},
        {"m2 removed meanwhile", {p("m1", "krisflyer", 2.5)}, {p("m1", "krisflyer", 3), p("m2", "asiamiles", 4)},
         {p("m1", "krisflyer", 3)}},
        {"the user removes m2 while m1 changed meanwhile", {p("m1", "krisflyer", 2), p("m2", "asiamiles", 4)},
         {p("m1", "krisflyer", 2.5)},
         {p("m1", "krisflyer", 2)}},
        {"each side adds a programme", {p("m1", "krisflyer", 2.5), p("m2", "asiamiles", 4), p("m3", "garuda", 6)},
         {p("m1", "krisflyer", 2.5), p("m4", "qantas", 1), p("m2", "asiamiles", 4)},
         {p("m1", "krisflyer", 2.5), p("m4", "qantas", 1), p("m2", "asiamiles", 4), p("m3", "garuda", 6)}},
        // One programme per airline, as the sheet keeps them: both added one, the user's stays.
        {"each side adds the same airline", {p("m1", "krisflyer", 2.5), p("m2", "asiamiles", 4), p("m3", "garuda", 6)},
         {p("m1", "krisflyer", 2.5), p("m2", "asiamiles", 4), p("m4", "garuda", 7)},
         {p("m1", "krisflyer", 2.5), p("m2", "asiamiles", 4), p("m4", "garuda", 7)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData now = d;
        now.creditLines[0].milesPrograms = c.meanwhile;
        now.creditLines[0].pointsProgram->rupiahPerPoint = 12.5;  // the value of a point, set elsewhere
        // The value of a point is empty at opening and at saving, so it counts as untouched and
        // the 12.5 in the document must survive a save that changes programmes.
        const auto saved = rewards::settingMilesPrograms(now, opening, {opened, std::nullopt}, {c.sheet, std::nullopt});
        // Ends the test on a refusal, since the next lines dereference the result.
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->creditLines[0].milesPrograms, c.saved);
        EXPECT_EQ(saved->creditLines[0].pointsProgram->rupiahPerPoint, 12.5);
    }

    // The card deleted and another made under its id while the sheet was open: the save is
    // refused rather than set on the other card.
    AppData again = d;
    // Same id and same content as the opening card; only the creation time set next tells the two
    // apart.
    again.creditLines[0] = pointsCard(0);
    again.creditLines[0].createdAt = QStringLiteral("2025-03-01T09:00:00Z");
    const auto refused = rewards::settingMilesPrograms(again, opening, {opened, std::nullopt}, {{p("m1", "krisflyer", 3)}, std::nullopt});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), SaveOverRecordError::recordDeleted);
}

TEST(BalanceAdjustment, TheAdjustmentMakesTheRemainingLimitReadWhatWasTyped)
{
    const FxRates none;
    // The arguments are the typed total limit and the typed remaining limit. The adjustment is
    // total - remaining - used, with used taken from the document passed in, and a result of 0
    // adds no transaction.
    const auto adjust = [&](const AppData& d, double total, double remaining, const FxRates& rates = {}) {
        return wallet::adjustingBalance(d, QStringLiteral("card"), total, remaining, adjustmentStamp(), kToday, rates);
    };

    // Limit 10,000,000 with 2,500,000 in use; typed 12,000,000 and 9,000,000.
    AppData d;
    d.creditLines = {line(QStringLiteral("card"), CreditLineType::creditCard, 10'000'000,
                          {tx(QStringLiteral("t"), QStringLiteral("2025-02-01"), 2'500'000)}),
                     line(QStringLiteral("other"))};
    const auto out = adjust(d, 12'000'000, 9'000'000);
    ASSERT_TRUE(out);
    const CreditLine& card = out->creditLines.first();
    EXPECT_EQ(card.totalLimit, 12'000'000);
    ASSERT_EQ(card.transactions.size(), 2);
    // 12,000,000 - 9,000,000 means 3,000,000 in use; the card holds 2,500,000, so the adjustment
    // is 500,000. It goes in front of the older transaction.
    EXPECT_EQ(card.transactions.first().amount, 500'000);
    EXPECT_EQ(card.transactions.first().id, QStringLiteral("ADJ"));
    EXPECT_FALSE(card.transactions.first().category.has_value());
    EXPECT_EQ(out->creditLines[1].transactions.storage(), d.creditLines[1].transactions.storage());

    // A charge committed between the sheet's opening and the save is taken into account.
    AppData later = d;
    later.creditLines[0].transactions.prepend(tx(QStringLiteral("late"), QStringLiteral("2025-02-28"), 300'000));
    // Used is now 2,800,000, so only 200,000 is missing from the typed 3,000,000. A difference
    // worked out when the sheet opened would have counted the late charge twice.
    EXPECT_EQ(adjust(later, 12'000'000, 9'000'000)->creditLines.first().transactions.first().amount, 200'000);

    // Remaining equal to total minus used: only the limit.
    EXPECT_EQ(adjust(d, 10'000'000, 7'500'000)->creditLines.first().transactions.size(), 1);
    // Freeing limit gives a negative adjustment.
    EXPECT_EQ(adjust(d, 10'000'000, 8'000'000)->creditLines.first().transactions.first().amount, -500'000);

    // A debit card: used is 0 whatever its transactions.
    AppData debit = d;
    debit.creditLines[0].type = CreditLineType::debitCard;
    // 1,000,000 - 400,000 - 0 = 600,000: the 2,500,000 on the line is not subtracted.
    EXPECT_EQ(adjust(debit, 1'000'000, 400'000)->creditLines.first().transactions.first().amount, 600'000);

    // A shared group: the group's limit changes, the line's does not; the adjustment goes on the line.
    AppData grouped = d;
    grouped.creditLines[0].sharedLimitGroupId = QStringLiteral("g");
    grouped.sharedLimitGroups = {SharedLimitGroup{QStringLiteral("g"), QStringLiteral("G"), 10'000'000, std::nullopt}};
    const auto g = adjust(grouped, 15'000'000, 12'500'000);
    EXPECT_EQ(g->sharedLimitGroups.first().totalLimit, 15'000'000);
    EXPECT_EQ(g->creditLines.first().totalLimit, 10'000'000);
    // 15,000,000 - 12,500,000 is exactly the 2,500,000 in use, so no adjustment is added and the
    // line keeps its one transaction.
    EXPECT_EQ(g->creditLines.first().transactions.size(), 1);

    // A USD card: the limit in its currency follows a known rate and stays without one.
    AppData usd = d;
    // Lower case on purpose: the rate is stored under "USD" and must still be found.
    usd.creditLines[0].currency = QStringLiteral("usd");
    usd.creditLines[0].currencyLimit = 625;
    // With nothing in use, total equal to remaining needs no adjustment, which leaves the limit in
    // dollars as the only point of the check: 16,000,000 / 16,000 = 1,000.
    usd.creditLines[0].transactions.clear();
    EXPECT_EQ(adjust(usd, 16'000'000, 16'000'000, ratesWith({{"USD", 16000}}))->creditLines.first().currencyLimit, 1000);
    EXPECT_EQ(adjust(usd, 16'000'000, 16'000'000, none)->creditLines.first().currencyLimit, 625);

    // The card deleted before the save: refused, not half-applied to a group.
    AppData gone = grouped;
    gone.creditLines.removeFirst();
    EXPECT_FALSE(adjust(gone, 15'000'000, 12'500'000).has_value());
}

TEST(CardBalance, TheLimitIsTheBalancePlusWhatTheLineHolds)
{
    AppData d;
    d.creditLines = {line(QStringLiteral("wallet"), CreditLineType::debitCard, 0,
                          {tx(QStringLiteral("a"), QStringLiteral("2025-02-01"), 300), tx(QStringLiteral("b"), QStringLiteral("2025-02-02"), -100)})};
    // The line holds 300 - 100 = 200. A limit of 200 leaves a balance of 0, and 1,200 leaves
    // 1,000, so the typed balance is what remains once the transactions are taken off.
    EXPECT_EQ(wallet::settingCardBalance(d, QStringLiteral("wallet"), 0, {}).creditLines.first().totalLimit, 200);
    EXPECT_EQ(wallet::settingCardBalance(d, QStringLiteral("wallet"), 1000, {}).creditLines.first().totalLimit, 1200);
    EXPECT_EQ(wallet::settingCardBalance(d, QStringLiteral("gone"), 1000, {}), d);

    CreditLine usd = line(QStringLiteral("usd"), CreditLineType::debitCard);
    usd.currency = QStringLiteral("USD");
    Transaction spent = tx(QStringLiteral("s"), QStringLiteral("2025-02-01"), 160'000);
    spent.currencyAmount = 10;
    usd.transactions = {spent};
    d.creditLines = {usd};
    const CreditLine out =
        wallet::settingCardBalance(d, QStringLiteral("usd"), 1'600'000, ratesWith({{"USD", 16000}})).creditLines.first();
    // 1,600,000 typed plus 160,000 spent. In dollars that is 100 + 10 = 110, the same as 1,760,000
    // / 16,000.
    EXPECT_EQ(out.totalLimit, 1'760'000);
    EXPECT_EQ(out.currencyLimit, 110);
}

namespace {

// Ids, day and creation time are fixed in the request, so preparing a transfer draws nothing from
// a clock or an id source. Amount and fee are what leaves the first line, received is what reaches
// the second.
wallet::TransferRequest request(const char* from, const char* to, double amount, double fee, double received)
{
    wallet::TransferRequest r;
    r.fromId = QLatin1String(from);
    r.toId = QLatin1String(to);
    r.day = QStringLiteral("2025-01-10");
    r.createdAt = QStringLiteral("2025-01-10T02:00:00Z");
    r.outgoingId = QStringLiteral("OUT");
    r.incomingId = QStringLiteral("IN");
    r.amount = amount;
    r.fee = fee;
    r.received = received;
    return r;
}

// The rate is units of the display currency for one rupiah, the inverse of the rates in ratesWith:
// 1 for rupiah, 1/16000 for dollars.
pennrook::currency::MoneyDisplay display(const char* code, double rate = 1)
{
    pennrook::currency::MoneyDisplay d;
    d.code = QLatin1String(code);
    d.rate = rate;
    return d;
}

// The tests reach these lines by position: 0 is the debit line, 1 the cash wallet and 4 the line
// no transfer may touch. Add new lines at the end.
AppData transferDocument()
{
    CreditLine debit = line(QStringLiteral("debit"), CreditLineType::debitCard);
    debit.bankName = QStringLiteral("BCA");
    debit.productName = QStringLiteral("Tahapan");
    CreditLine wallet = line(QStringLiteral("wallet"), CreditLineType::debitCard);
    wallet.bankName = QString();
    wallet.productName = QStringLiteral("Cash");
    wallet.cashWallet = true;
    CreditLine usd = line(QStringLiteral("usd"), CreditLineType::debitCard);
    usd.bankName = QStringLiteral("Wise");
    usd.productName = QStringLiteral("USD");
    usd.currency = QStringLiteral("USD");
    // Copied only after the wallet's fields are set, so it is a cash wallet with the same name and
    // differs in id and currency.
    CreditLine usdWallet = wallet;
    usdWallet.id = QStringLiteral("usdwallet");
    usdWallet.currency = QStringLiteral("USD");
    AppData d;
    d.creditLines = {debit, wallet, usd, usdWallet, line(QStringLiteral("untouched"))};
    return d;
}

}  // namespace

TEST(Transfer, BothSidesInOneChange)
{
    const AppData d = transferDocument();
    const auto prepared = wallet::prepareTransfer(d, request("debit", "wallet", 500'000, 2'500, 500'000), {}, display("IDR"));
    ASSERT_TRUE(prepared);
    const auto out = wallet::applyingTransfer(d, *prepared, {});
    ASSERT_TRUE(out);
    const Transaction& o = out->creditLines[0].transactions.first();
    EXPECT_EQ(o.id, QStringLiteral("OUT"));
    // The fee is part of the amount, 500,000 + 2,500, and is also noted in adminFee. The receiving
    // side gets -500,000, negative because money coming in lowers what the line has used.
    EXPECT_EQ(o.amount, 502'500);
    EXPECT_EQ(o.adminFee, 2'500);
    EXPECT_EQ(o.description, QStringLiteral("Transfer to Cash"));
    EXPECT_EQ(o.date, QStringLiteral("2025-01-10"));
    EXPECT_FALSE(o.category.has_value());
    const Transaction& i = out->creditLines[1].transactions.first();
    EXPECT_EQ(i.amount, -500'000);
    EXPECT_EQ(i.description, QStringLiteral("Top Up from BCA Tahapan"));
    EXPECT_EQ(i.createdAt, o.createdAt);
    EXPECT_EQ(out->creditLines[4].transactions.storage(), d.creditLines[4].transactions.storage());

    // One side deleted before the commit: nothing at all.
    AppData gone = d;
    gone.creditLines.removeAt(1);
    // The transfer was prepared while both lines existed, so applying has to look them up again.
    // Writing the one side still there would make money vanish.
    EXPECT_FALSE(wallet::applyingTransfer(gone, *prepared, {}).has_value());
}

TEST(Transfer, CurrenciesRatesAndRefusals)
{
    const AppData d = transferDocument();
    const FxRates usd = ratesWith({{"USD", 16000}});
    // An empty refusal means the transfer must succeed. For a refused case the amounts and texts
    // are placeholders that the loop does not read.
    struct Case {
        const char* name;
        wallet::TransferRequest request;
        FxRates rates;
        pennrook::currency::MoneyDisplay display;
        std::optional<wallet::TransferRefusal> refusal;
        double outgoing;
        std::optional<double> outgoingCurrency;
        double incoming;
        std::optional<double> incomingCurrency;
        const char* outgoingText;
        const char* incomingText;
    };
    // Typed money is turned into rupiah by the display's rate: in the USD display 10 + 1 fee is 11
    // x 16,000 = 176,000 out and 160,000 in. The receiving dollar line also records -10 in its own
    // currency. Both sides count as USD there, so the text says Transfer; from rupiah to dollars
    // it says Exchange, except that a cash wallet's incoming side reads Top Up either way.
    const Case cases[] = {
        {"exchange IDR to USD", request("debit", "usd", 1'600'000, 0, 100), usd, display("IDR"), std::nullopt, 1'600'000,
         std::nullopt, -1'600'000, -100, "Exchange to Wise USD", "Exchange from BCA Tahapan"},
        {"USD display: a line without currency counts as USD", request("debit", "usd", 10, 1, 10), usd,
         display("USD", 1 / 16000.0), std::nullopt, 176'000, std::nullopt, -160'000, -10, "Transfer to Wise USD",
         "Transfer from BCA Tahapan"},
        {"a USD cash wallet from IDR", request("debit", "usdwallet", 1'600'000, 0, 100), usd, display("IDR"),
         std::nullopt, 1'600'000, std::nullopt, -1'600'000, -100, "Exchange to Cash", "Top Up from BCA Tahapan"},
        {"display currency known only to the display: read as typed money", request("debit", "wallet", 10, 0, 10),
         FxRates{}, display("EUR", 1 / 17000.0), std::nullopt, 170'000, std::nullopt, -170'000, std::nullopt,
         "Transfer to Cash", "Top Up from BCA Tahapan"},
        {"no USD rate: refused, never stored as rupiah", request("debit", "usd", 1'600'000, 0, 100), FxRates{},
         display("IDR"), wallet::TransferRefusal::noRate, 0, std::nullopt, 0, std::nullopt, "", ""},
        {"zero received", request("debit", "wallet", 1, 0, 0), FxRates{}, display("IDR"),
         wallet::TransferRefusal::notPositive, 0, std::nullopt, 0, std::nullopt, "", ""},
        {"same line", request("debit", "debit", 1, 0, 1), FxRates{}, display("IDR"), wallet::TransferRefusal::sameLine,
         0, std::nullopt, 0, std::nullopt, "", ""},
        {"unknown line", request("debit", "nowhere", 1, 0, 1), FxRates{}, display("IDR"),
         wallet::TransferRefusal::unknownLine, 0, std::nullopt, 0, std::nullopt, "", ""},
        {"a negative fee adds to the amount without an admin fee", request("debit", "wallet", 1000, -10, 990), FxRates{},
         display("IDR"), std::nullopt, 990, std::nullopt, -990, std::nullopt, "Transfer to Cash", "Top Up from BCA Tahapan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = wallet::prepareTransfer(d, c.request, c.rates, c.display);
        if (c.refusal) {
            ASSERT_FALSE(p);
            EXPECT_EQ(p.error(), *c.refusal);
            continue;
        }
        ASSERT_TRUE(p);
        // Compared with a tolerance because dividing by a rate such as 1/16000 is not exact in
        // binary.
        EXPECT_DOUBLE_EQ(p->outgoing.amount, c.outgoing);
        EXPECT_EQ(p->outgoing.currencyAmount, c.outgoingCurrency);
        EXPECT_DOUBLE_EQ(p->incoming.amount, c.incoming);
        EXPECT_EQ(p->incoming.currencyAmount, c.incomingCurrency);
        EXPECT_EQ(p->outgoing.description, QLatin1String(c.outgoingText));
        EXPECT_EQ(p->incoming.description, QLatin1String(c.incomingText));
        // An admin fee may be recorded only when the fee is above zero, which the cases with 0 and
        // -10 put to the test.
        EXPECT_FALSE(p->outgoing.adminFee.has_value() && c.request.fee <= 0);
    }
}

TEST(StatementImport, RowsBecomeTransactionsInOnePass)
{
    using Row = wallet::StatementRow;
    // The flag after the amount tells a charge (true) from money coming back (false). Rows with a
    // zero or negative amount, or with only white space as description, are dropped, so three of
    // the six remain.
    const QList<Row> rows{
        {QStringLiteral("2025-02-01"), QStringLiteral("  Coffee\t"), 50'000, true, QStringLiteral("food"), std::nullopt},
        {QStringLiteral("2025-02-02"), QStringLiteral("Refund"), 20'000, false, QStringLiteral("food"), 12.5},
        {QStringLiteral("2025-02-03"), QStringLiteral("Zero"), 0, true, std::nullopt, std::nullopt},
        {QStringLiteral("2025-02-03"), QStringLiteral("Negative"), -5, true, std::nullopt, std::nullopt},
        {QStringLiteral("2025-02-04"), QStringLiteral(" \t "), 10, true, std::nullopt, std::nullopt},
        {QStringLiteral("2025-02-05"), QStringLiteral("Two\nlines "), 16'000, true, std::nullopt, std::nullopt},
    };
    int next = 0;
    // The id source is called only for rows that are kept, in row order: the last kept row gets
    // ID3 although it is the sixth.
    const auto txs = wallet::statementTransactions(rows, QStringLiteral("2025-03-01T00:00:00Z"),
                                                   [&] { return QStringLiteral("ID%1").arg(++next); });
    ASSERT_EQ(txs.size(), 3);
    EXPECT_EQ(txs[0].description, QStringLiteral("Coffee"));
    EXPECT_EQ(txs[0].category, QStringLiteral("food"));
    // Money coming back is stored negative, its amount in the card's currency turns negative with
    // it, and the category given in the row is dropped.
    EXPECT_EQ(txs[1].amount, -20'000);
    EXPECT_FALSE(txs[1].category.has_value());
    EXPECT_EQ(txs[1].currencyAmount, -12.5);
    // White space is trimmed at the ends only; the line break inside the text stays.
    EXPECT_EQ(txs[2].description, QStringLiteral("Two\nlines"));

    CreditLine usd = line(QStringLiteral("usd"), CreditLineType::creditCard, 0, {tx(QStringLiteral("old"), QStringLiteral("2025-01-01"), 1)});
    usd.currency = QStringLiteral("USD");
    AppData d;
    d.creditLines = {usd, line(QStringLiteral("plain")), line(QStringLiteral("untouched"), CreditLineType::creditCard, 0,
                                                              {tx(QStringLiteral("u"), QStringLiteral("2025-01-01"), 1)})};
    const AppData out = wallet::importingStatement(d, QStringLiteral("usd"), txs, ratesWith({{"USD", 16000}}));
    const TransactionList& list = out.creditLines.first().transactions;
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].id, QStringLiteral("ID3"));  // the last row first
    EXPECT_EQ(list[2].id, QStringLiteral("ID1"));
    EXPECT_EQ(list[3].id, QStringLiteral("old"));
    EXPECT_EQ(list[0].currencyAmount, 1);      // filled at the day's rate
    // The statement's own figure wins over the rate, which would have made -1.25 out of -20,000.
    EXPECT_EQ(list[1].currencyAmount, -12.5);  // given
    EXPECT_EQ(out.creditLines[2].transactions.storage(), d.creditLines[2].transactions.storage());

    const AppData plain = wallet::importingStatement(d, QStringLiteral("plain"), txs, ratesWith({{"USD", 16000}}));
    // A card without a currency gets no second amount, even though a dollar rate is at hand.
    EXPECT_FALSE(plain.creditLines[1].transactions[0].currencyAmount.has_value());
    EXPECT_EQ(wallet::importingStatement(d, QStringLiteral("gone"), txs, {}), d);
    EXPECT_EQ(wallet::importingStatement(d, QStringLiteral("usd"), {}, {}), d);
}

TEST(RewardRedemptionRecords, CarryTheIdAndStampFixedBeforeTheChange)
{
    // A card holding 1,000 points asked for 1,500 into a programme of 250 points per mile.
    AppData d;
    d.creditLines = {pointsCard(0)};
    d.creditLines[0].milesPrograms = QList<CardMilesProgram>{{QStringLiteral("p"), QStringLiteral("krisflyer"), 250}};
    const rewards::NewRedemptionRecord record{QStringLiteral("R1"), QStringLiteral("2025-03-01T01:02:03Z")};
    const AppData out = rewards::redeemMiles(d, QStringLiteral("card"), RewardSource::points,
                                                       QStringLiteral("krisflyer"), QStringLiteral("2025-03-01"), 1500,
                                                       record, calendar::Clock::atDay(kToday));
    ASSERT_EQ(out.rewardRedemptions.size(), 1);
    EXPECT_EQ(out.rewardRedemptions[0].id, QStringLiteral("R1"));
    EXPECT_EQ(out.rewardRedemptions[0].createdAt, QStringLiteral("2025-03-01T01:02:03Z"));
    // The request for 1,500 is cut to the 1,000 points held, and 1,000 / 250 gives 4 miles. The
    // points are taken off through the adjustment, 0 - 1,000, so the rules and the purchase that
    // earned them stay as they are.
    EXPECT_EQ(out.rewardRedemptions[0].sourceAmount, 1000);
    EXPECT_EQ(out.rewardRedemptions[0].miles, 4);
    EXPECT_EQ(out.creditLines[0].pointsProgram->adjustment, -1000);
    // Taking it back gives the points back and changes no transaction.
    const AppData back = rewards::removingRedemption(out.rewardRedemptions[0], out);
    // The record's source amount is added back: -1,000 + 1,000 = 0. Using the 1,500 asked for
    // would have left 500 points too many.
    EXPECT_EQ(back.creditLines[0].pointsProgram->adjustment, 0);
    EXPECT_TRUE(back.rewardRedemptions.isEmpty());
    EXPECT_EQ(back.creditLines[0].transactions, d.creditLines[0].transactions);

    const AppData balance = rewards::setLoyaltyBalance(d, QStringLiteral("hilton"), QStringLiteral("2025-03-01"),
                                                                 10, record);
    // Setting a loyalty balance is stored as a redemption record as well, under the id handed in.
    EXPECT_EQ(balance.rewardRedemptions[0].id, QStringLiteral("R1"));
}

}  // namespace walletChangesTest
