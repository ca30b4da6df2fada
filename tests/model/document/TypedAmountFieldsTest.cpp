// Every amount field of the forms reads what is typed by the one reading of typed amounts: grouped
// text by the app's way of writing numbers or by Indonesian grouping, and anything else refused
// with the message the sheet shows, never read in part. The cards and wallets here are in rupiah
// shown as rupiah, so a field's value is the amount typed.

#include "model/TestDocuments.h"
#include "model/cards/CardForm.h"
#include "model/cards/CardSheetForms.h"
#include "model/cards/CardTransactionForm.h"
#include "model/cards/CashForm.h"
#include "model/cards/TransferForm.h"
#include "model/currency/ExchangeRateForm.h"
#include "model/spending/SpendingEntryForm.h"
#include "model/assets/AmountText.h"
#include "model/assets/AssetForm.h"
#include "model/assets/LotForm.h"
#include "model/assets/PlainTransferEdit.h"
#include "model/budgets/BudgetChanges.h"
#include "model/goals/GoalForm.h"
#include "model/loans/InstallmentForm.h"
#include "model/loans/MortgageForms.h"
#include "model/loans/RateScheduleDrafts.h"
#include "model/rewards/LoyaltyBalanceEdits.h"
#include "model/rewards/MilesProgramsEdit.h"
#include "model/rewards/RedeemMilesFigures.h"

#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/AssetPhrases.h"
#include "locale/NumberText.h"

#include <gtest/gtest.h>

#include <functional>

namespace typedAmountFieldsTest {

using namespace pennrook;
using namespace pennrook::model;
using namespace testdocs;
using locale::AmountIssue;

namespace {

// The moment is fixed in UTC, so its date is 10 March 2025 whatever time zone the tests run in.
// Several builders below spell the same day as the text "2025-03-10", so a change here has to be
// made there too.
const QDateTime kTypedAt(QDate(2025, 3, 10), QTime(9, 0), QTimeZone::utc());

// A field as a test drives it: what the form makes of a typed text, and what the sheet says.
struct AmountField {
    // Shown as the trace of a failing check. The same texts are run through many fields, so
    // without the name a failure would not tell which form it came from.
    const char* name;
    // Decides two expectations: whether "1.5" is refused for its decimals or read as 1.5, and
    // whether the expected messages are worded for a rule with no decimals or with two.
    bool wholeUnits;   // typed in rupiah, which has no decimals
    // When true, "-10" and "-5,000,000" have to come back as those numbers with no message. When
    // false, both have to be refused with the message for a negative amount.
    bool signedValue;  // a balance may be below zero
    // Gives the amount the form would keep, or nothing when the form refuses the text. A refusal
    // must come back empty and not as zero or a leading part of the number, because the result is
    // compared with an empty optional.
    std::function<std::optional<double>(const QString&)> read;
    // Gives the line the sheet shows for the same text, or nothing when there is no complaint. It
    // builds its own form, so it doesn't depend on whether the reading above was called first.
    std::function<std::optional<QString>(const QString&)> says;
    // The default is worked out when a row that leaves it out is built, so it is in the language
    // set at that time. A row that also gives a label has to fill this place, since the label
    // comes after it and the rows are filled by position.
    QString tooLargeText = locale::localize(u"amount.tooLarge");
    // The text key of the field's label, when its issue line serves several fields and names it.
    const char16_t* label = nullptr;
};

// Shared by the card and cash wallet rows, for both reading and message, so the two see the same
// rates and the same day. The dollar is rated at 16,000 here, as in the other rate tables of these
// tests.
cards::CardFormContext cardContext()
{
    cards::CardFormContext c;
    auto r = std::make_shared<pennrook::currency::FxRates>(rates({{"USD", 16'000}}));
    c.rates = r;
    c.now = kTypedAt;
    return c;
}

// Made from literals alone, so unlike the localized texts it can be built while the program
// starts. The scale of 1.0 leaves a typed 1,250,000 as 1,250,000 in the saved record, which lets
// the tests compare the two numbers directly.
const pennrook::currency::MoneyDisplay kRupiahShown{QStringLiteral("IDR"), 1.0, false, false};
// Looked up when a table is made, never while the program starts: the text tables are not ready then.
QString tooLarge() { return locale::localize(u"amount.tooLarge"); }

// The forms below filled so that they save, with one field typed.
loans::InstallmentDraft typedPlan(QString loans::InstallmentDraft::*field, const QString& t)
{
    // The caller names the text under test by a pointer to member, so one builder serves the
    // monthly amount, the remaining balance, the total and the number of months.
    loans::InstallmentDraft d;
    d.name = QStringLiteral("Laptop");
    d.remainingText = QStringLiteral("1,000,000");
    d.monthlyText = QStringLiteral("100,000");
    // The typed text goes in last because it may replace one of the values just filled in. With
    // the order turned round, a test of the monthly amount would read the filled 100,000 for any
    // text it typed.
    d.*field = t;
    return d;
}

loans::MortgageInput typedMortgage(QString loans::MortgageInput::*field, const QString& t)
{
    // Fills the mortgage with a balance of 500,000,000 over 120 months at 6,500,000 a month, so
    // that a refusal in a test comes from the one text put in afterwards and not from an empty
    // field.
    loans::MortgageInput in;
    in.propertyName = QStringLiteral("Home");
    in.bankName = QStringLiteral("BCA");
    in.remainingBalanceText = QStringLiteral("500,000,000");
    in.tenorText = QStringLiteral("120");
    in.monthlyText = QStringLiteral("6,500,000");
    in.*field = t;
    return in;
}

assets::AssetFormContext holdingsContext()
{
    // The day is given twice, once as text and once as a date. Both have to name the day of the
    // fixed moment, or the holding forms would work with two different todays.
    assets::AssetFormContext holdings;
    holdings.display = kRupiahShown;
    holdings.today = QStringLiteral("2025-03-10");
    holdings.todayDate = kTypedAt.date();
    return holdings;
}

// A holding that follows an instrument, without a price yet: its value until one arrives is typed.
assets::AssetDraft followedHolding(InstrumentKind kind, const char* symbol, QString assets::AssetDraft::*field, const QString& t)
{
    // Starts from the seed for a new holding, with nothing to edit, and then turns it into one
    // that follows an instrument. Units, manual price and value are filled for whichever kind is
    // asked for, so the same draft serves a deposit, a share and a fund.
    assets::AssetDraft d = assets::seedAssetDraft(std::nullopt, std::nullopt, holdingsContext());
    d.name = QStringLiteral("Followed");
    d.automatic = true;
    AssetInstrument i;
    i.kind = kind;
    i.symbol = QString::fromLatin1(symbol);
    i.name = d.name;
    d.instrument = i;
    d.unitsText = QStringLiteral("10");
    d.manualPriceText = QStringLiteral("1000");
    d.valueText = QStringLiteral("1,000");
    // Overwrites one of the texts filled above, or sets one that was left alone, such as the
    // deposit's rate. It has to stay the last assignment, or the filled text would hide the typed
    // one.
    d.*field = t;
    return d;
}

std::optional<Asset> savedHolding(const assets::AssetDraft& d)
{
    // Goes through the form's own save, so the tests see what would be stored and not what a
    // parser alone makes of the text. The result is empty when the form refuses, and the callers
    // pass that on as a refused reading. Time and id are fixed texts, as no test looks at them.
    return assets::savedAsset(d, holdingsContext(), QStringLiteral("now"), [] { return QStringLiteral("a"); });
}

assets::LotFormContext lotContext()
{
    // The lot's currency is the display currency, so a price or fee typed in the sheet and the one
    // in the built lot are the same number.
    assets::LotFormContext lotForm;
    lotForm.asset = testdocs::asset(QStringLiteral("a"), QStringLiteral("stock"), 1);
    lotForm.currency = QStringLiteral("IDR");
    lotForm.display = kRupiahShown;
    return lotForm;
}

assets::LotDraft typedLot(QString assets::LotDraft::*field, const QString& t)
{
    assets::LotDraft d;
    d.unitsText = QStringLiteral("1");
    d.priceText = QStringLiteral("1000");
    d.date = kTypedAt.date();
    // The fee is switched on for the tests of units and price too, where its text stays as the
    // draft starts. Those fields therefore have to read the same with an open fee field.
    d.showsFee = true;
    d.*field = t;
    return d;
}

// The money fields of the loan forms: the installment, the mortgage, an extra principal payment
// and a period of the rate schedule.
QList<AmountField> loanFields()
{
    namespace Plan = loans;
    namespace Loan = loans;
    namespace Tiers = loans;
    const auto plan = typedPlan;
    // Makes a reader from two pointers to members: the draft's text to type into and the record's
    // number to read back. Both lambdas capture by value because the readers are stored in the
    // returned rows and run after this function has ended; captures by reference would dangle.
    const auto planSaved = [=](QString Plan::InstallmentDraft::*field, double Installment::*value) {
        return [=](const QString& t) -> std::optional<double> {
            const auto saved = Plan::installmentRecord(plan(field, t), std::nullopt, QStringLiteral("new"), kRupiahShown);
            // The unary star binds tighter than the pointer to member, so this opens the optional
            // first and then picks the field from the record. The test before it is needed because
            // a refused draft gives no record to open.
            return saved ? std::optional(*saved.*value) : std::nullopt;
        };
    };
    // Asks about the same draft that the reader above saves, so value and message are judged on
    // the same text. The remaining balance and the total share this issue line, which is why their
    // rows carry a label; the monthly amount has a line of its own and carries none.
    const auto planFigures = [=](QString Plan::InstallmentDraft::*field) {
        return [=](const QString& t) { return Plan::installmentFiguresIssue(plan(field, t), kRupiahShown); };
    };
    const auto mortgage = typedMortgage;
    // The same pairing as for the installment: one text typed into a filled mortgage, one number
    // read from the record it would save. The existing mortgage is passed as none, so an empty
    // result is a refusal and no earlier value can show through.
    const auto mortgageSaved = [=](QString Loan::MortgageInput::*field, double Mortgage::*value) {
        return [=](const QString& t) -> std::optional<double> {
            const auto saved = Loan::mortgageToSave(mortgage(field, t), std::nullopt, QStringLiteral("new"), kRupiahShown);
            return saved ? std::optional(*saved.*value) : std::nullopt;
        };
    };
    const auto mortgageFigures = [=](QString Loan::MortgageInput::*field) {
        return [=](const QString& t) { return Loan::mortgageFiguresIssue(mortgage(field, t), kRupiahShown); };
    };
    // Serves three rows: the principal, the other fees and the new instalment. The effect is to
    // lower the payment, with a new instalment of 4,000,000 filled in, so that the row for the new
    // instalment reads back an amount that belongs to the chosen effect.
    const auto extra = [](QString Loan::PrepaymentInput::*field, const QString& t) {
        Loan::PrepaymentInput in;
        in.date = kTypedAt.date();
        in.principalText = QStringLiteral("1,000,000");
        in.effect = MortgagePrepaymentEffect::lowerPayment;
        in.revisedText = QStringLiteral("4,000,000");
        in.*field = t;
        return in;
    };
    // Takes a function instead of a pointer to member because the new instalment is optional in
    // the record. That row reads a missing one as -1, a number no case expects, so an amount
    // dropped on saving fails the check and isn't mistaken for a refusal.
    const auto extraSaved = [=](QString Loan::PrepaymentInput::*field, auto value) {
        return [=](const QString& t) -> std::optional<double> {
            const auto saved = Loan::prepaymentToSave(extra(field, t), QStringLiteral("2025-03-10"), QStringLiteral("p"), kRupiahShown);
            return saved ? std::optional(value(*saved)) : std::nullopt;
        };
    };
    // Rate and months are filled with plain numbers, so when the period cannot be parsed it is the
    // typed monthly amount that was refused.
    const auto tier = [](const QString& t) {
        Tiers::RateDraft d = Tiers::newRateDraft(QStringLiteral("n"));
        d.rate = QStringLiteral("5");
        d.months = QStringLiteral("12");
        d.monthlyAmount = t;
        return d;
    };
    // The rows are filled by position: name, whole units, signed, reader, message, then the
    // optional text for a too large amount and the label. A value put in the wrong place may still
    // compile, for example when the two flags are swapped.
    return {
        {"installment's monthly amount", true, false, planSaved(&Plan::InstallmentDraft::monthlyText, &Installment::monthlyInstallment),
         [=](const QString& t) { return Plan::installmentMonthlyIssue(plan(&Plan::InstallmentDraft::monthlyText, t), kRupiahShown); }},
        {"installment's remaining balance", true, false,
         planSaved(&Plan::InstallmentDraft::remainingText, &Installment::remainingBalance), planFigures(&Plan::InstallmentDraft::remainingText),
         tooLarge(), u"installments.remaining"},
        {"installment's total", true, false, planSaved(&Plan::InstallmentDraft::totalText, &Installment::totalAmount),
         planFigures(&Plan::InstallmentDraft::totalText), tooLarge(), u"installments.totalLoanLabel"},
        {"mortgage instalment", true, false, mortgageSaved(&Loan::MortgageInput::monthlyText, &Mortgage::monthlyInstallment),
         [=](const QString& t) { return Loan::mortgageInstalmentIssue(mortgage(&Loan::MortgageInput::monthlyText, t), kRupiahShown); }},
        {"mortgage's original loan", true, false, mortgageSaved(&Loan::MortgageInput::originalLoanText, &Mortgage::originalLoan),
         mortgageFigures(&Loan::MortgageInput::originalLoanText), tooLarge(), u"loans.originalLoan"},
        {"mortgage's remaining balance", true, false,
         mortgageSaved(&Loan::MortgageInput::remainingBalanceText, &Mortgage::remainingBalance),
         mortgageFigures(&Loan::MortgageInput::remainingBalanceText), tooLarge(), u"mac.remainingBalance"},
        {"extra principal", true, false,
         extraSaved(&Loan::PrepaymentInput::principalText, [](const MortgagePrepayment& p) { return p.principal; }),
         [=](const QString& t) { return Loan::principalIssue(extra(&Loan::PrepaymentInput::principalText, t), kRupiahShown); }},
        {"extra payment's other fees", true, false,
         extraSaved(&Loan::PrepaymentInput::otherFeesText, [](const MortgagePrepayment& p) { return p.otherFees; }),
         [=](const QString& t) { return Loan::prepaymentIssue(extra(&Loan::PrepaymentInput::otherFeesText, t), kRupiahShown); },
         tooLarge(), u"loans.optionalFees"},
        {"extra payment's new instalment", true, false,
         extraSaved(&Loan::PrepaymentInput::revisedText,
                    [](const MortgagePrepayment& p) { return p.revisedMonthlyAmount.value_or(-1); }),
         [=](const QString& t) { return Loan::prepaymentIssue(extra(&Loan::PrepaymentInput::revisedText, t), kRupiahShown); },
         tooLarge(), u"loans.revisedInstallment"},
        {"rate period's instalment", true, false,
         [=](const QString& t) -> std::optional<double> {
             const auto period = Tiers::parseRateDraft(tier(t), kRupiahShown);
             return period ? std::optional(period->monthlyAmount) : std::nullopt;
         },
         [=](const QString& t) { return Tiers::rateDraftIssue(tier(t), kRupiahShown); }, tooLarge(), u"loans.monthlyInstallment"},
    };
}

// The money fields of goals and holdings: a goal's target and amount, money added to a goal, a
// typed holding's value, a market holding's principal and value until a price arrives, a lot's
// fee and a plain transfer's amount and fee.
QList<AmountField> goalAndAssetFields()
{
    // The target is filled with 1,000 before the typed text goes in, so the row for the goal's
    // current amount still has a goal that can be saved. In the row for the target itself the
    // typed text replaces it.
    const auto goal = [](QString goals::GoalDraft::*field, const QString& t) {
        goals::GoalDraft d;
        d.name = QStringLiteral("Trip");
        d.targetText = QStringLiteral("1,000");
        d.*field = t;
        return d;
    };
    // The instant, the day and the zone have to agree: 09:00 UTC on 10 March is still 10 March in
    // UTC. With another zone the instant could fall on a different day from the one given as text.
    const goals::GoalMoment moment{QStringLiteral("2025-03-10T09:00:00Z"), QStringLiteral("2025-03-10"), QTimeZone::utc()};
    const auto newId = [] { return QStringLiteral("g"); };

    const assets::AssetFormContext holdings = holdingsContext();
    // This holding is left as seeded and given no instrument, so its value is the typed text
    // itself. Its row is marked as signed: a holding may be worth less than zero, and "-10" has to
    // be saved as -10.
    const auto typedHolding = [=](const QString& t) {
        assets::AssetDraft d = assets::seedAssetDraft(std::nullopt, std::nullopt, holdings);
        d.name = QStringLiteral("Savings");
        d.valueText = t;
        return d;
    };
    // Picks a symbol that suits the kind, a bank deposit or a share. Any kind other than a deposit
    // gets the share's symbol, so a row for a further kind needs a branch here.
    const auto followed = [](InstrumentKind kind, QString assets::AssetDraft::*field, const QString& t) {
        return followedHolding(kind, kind == InstrumentKind::deposit ? "deposit:bank" : "stock:BBCA.JK", field, t);
    };
    const auto saved = savedHolding;
    const assets::LotFormContext lotForm = lotContext();
    const auto lot = [](const QString& fee) { return typedLot(&assets::LotDraft::feeText, fee); };

    // The transaction and the holding below it are made with small figures, 100 and 5,000. The
    // amount and fee rows still expect 1,250,000 to be accepted, so the check is on how the text
    // is written and not on what the two records hold.
    const Transaction intoHolding = testdocs::tx(QStringLiteral("t"), QStringLiteral("2025-03-01"), 100);
    const Asset holding = testdocs::asset(QStringLiteral("h"), QStringLiteral("savings"), 5'000);

    return {
        {"goal's target", true, false,
         [=](const QString& t) { return goals::goalTargetAmount(goal(&goals::GoalDraft::targetText, t), kRupiahShown); },
         [=](const QString& t) { return goals::targetIssue(goal(&goals::GoalDraft::targetText, t), kRupiahShown); }},
        {"goal's amount", true, false,
         [=](const QString& t) -> std::optional<double> {
             // The goal's amount is optional in itself, so the result is empty both when no goal
             // was made and when one was made without an amount. Either way an accepted text such
             // as "1,250,000" fails the check if its amount is lost.
             const auto g = goals::goalRecord(goal(&goals::GoalDraft::currentText, t), moment, kRupiahShown, newId);
             return g ? g->currentAmount : std::nullopt;
         },
         [=](const QString& t) { return goals::currentIssue(goal(&goals::GoalDraft::currentText, t), kRupiahShown); },
         tooLarge(), u"assets.currentAmountIdr"},
        {"money for a goal", true, false, [](const QString& t) { return goals::readMoney(t, kRupiahShown); },
         [](const QString& t) { return goals::moneyIssue(t, kRupiahShown); }},
        {"typed holding's value", true, true,
         [=](const QString& t) -> std::optional<double> {
             const auto a = saved(typedHolding(t));
             return a ? std::optional(a->value) : std::nullopt;
         },
         [=](const QString& t) { return assets::manualAssetIssue(typedHolding(t), holdings); }},
        {"deposit's principal", true, false,
         [=](const QString& t) -> std::optional<double> {
             // A deposit keeps its principal in the units of the holding, so the amount is typed
             // into the units text and read back from there and not from the value.
             const auto a = saved(followed(InstrumentKind::deposit, &assets::AssetDraft::unitsText, t));
             return a ? a->units : std::nullopt;
         },
         [=](const QString& t) { return assets::marketAssetIssue(followed(InstrumentKind::deposit, &assets::AssetDraft::unitsText, t), holdings); },
         tooLarge(), u"price.principal"},
        {"value until a price arrives", true, true,
         [=](const QString& t) -> std::optional<double> {
             const auto a = saved(followed(InstrumentKind::stockId, &assets::AssetDraft::valueText, t));
             return a ? std::optional(a->value) : std::nullopt;
         },
         [=](const QString& t) { return assets::marketAssetIssue(followed(InstrumentKind::stockId, &assets::AssetDraft::valueText, t), holdings); },
         tooLarge(), u"mac.valueUntilPriceArrives"},
        {"lot's fee", true, false,
         [=](const QString& t) -> std::optional<double> {
             // Building a lot gives back a lot and not an optional, so the form has to be asked
             // first whether it can save. Without this line a refused fee would come back as a
             // number.
             if (!assets::lotCanSave(lotForm, lot(t))) return std::nullopt;
             // A lot without a fee reads as 0 here. None of the amount cases expects 0, so a fee
             // that was typed and then lost shows up as a failure.
             return assets::buildLot(lotForm, lot(t), QStringLiteral("l")).fee.value_or(0);
         },
         [=](const QString& t) { return assets::lotFeeIssue(lotForm, lot(t)); }, tooLarge(), u"price.fee"},
        {"plain transfer's amount", true, false,
         [=](const QString& t) { return assets::typedTransferAmount(intoHolding, t, kRupiahShown); },
         [=](const QString& t) { return assets::transferAmountIssue(intoHolding, holding, t, kRupiahShown); }},
        {"plain transfer's fee", true, false,
         [=](const QString& t) -> std::optional<double> {
             // The issue is asked first so that a refused text reads as no value, whatever the fee
             // reader would make of it. The row therefore also ties the two together: a text with
             // a message must not give a fee.
             if (assets::transferFeeIssue(intoHolding, t, kRupiahShown)) return std::nullopt;
             return assets::typedTransferFee(intoHolding, t, kRupiahShown);
         },
         [=](const QString& t) { return assets::transferFeeIssue(intoHolding, t, kRupiahShown); }, tooLarge(),
         u"spending.adminFeeLabel"},
    };
}

// A budget typed into the set-budget sheet, and cashback turned into miles.
QList<AmountField> budgetAndRewardFields()
{
    // Works out the redemption once for a text and hands back a result holding both the amount and
    // its issue. There is no document here, as the source is cashback, and the figures are the
    // default ones.
    const auto cashback = [](const QString& t) {
        return rewards::workRedemption(nullptr, {std::nullopt, RewardSource::cashback, std::nullopt, t}, 1,
                                        [](const CreditLine&) { return rewards::RewardFigures{}; });
    };
    return {
        {"budget", true, false,
         [](const QString& t) -> std::optional<double> {
             const auto v = budgets::readBudgetSheetAmount(t, std::nullopt, QString(), kRupiahShown);
             return v ? std::optional(*v) : std::nullopt;
         },
         [](const QString& t) { return budgets::budgetSheetAmountIssue(t, std::nullopt, QString(), kRupiahShown); }},
        {"cashback to redeem", true, false, [=](const QString& t) { return cashback(t).sourceAmount; },
         [=](const QString& t) { return cashback(t).amountIssue; }},
    };
}

// Builds the whole table afresh on each call. The lambdas take their inputs by value, since the
// returned rows are used after the locals are gone. For the same reason inputs have to be complete
// before a lambda copies them: a later change to them would not reach the row.
QList<AmountField> amountFields()
{
    const CreditLine visa = line(QStringLiteral("visa"), CreditLineType::creditCard, 10'000'000);
    const auto usd = rates({{"USD", 16'000}});
    cards::CardTransactionForm::Inputs cardIn;
    cardIn.lines = {visa};
    cardIn.today = kTypedAt.date();
    // Opens a new charge for each reading and each message, so a text typed in one case cannot
    // linger in the next. It copies the inputs at this point, which is why the lines and the day
    // are set above it.
    const auto charge = [=] { return cards::CardTransactionForm::open(visa, std::nullopt, false, std::nullopt, cardIn, usd, kTypedAt); };

    spending::SpendingFormContext spending;
    spending.document = AppData{};
    spending.display = pennrook::currency::MoneyDisplay{QStringLiteral("IDR"), 1.0, false, false};

    // Two rupiah wallets and one in dollars. The plain transfer leaves from the rupiah bank
    // wallet, while the exchange row pairs the dollar wallet with rupiah cash, so that the amount
    // received is a typed amount of its own.
    cards::TransferForm::Inputs walletIn;
    walletIn.lines = {line(QStringLiteral("bank"), CreditLineType::debitCard, 5'000'000),
                      line(QStringLiteral("cash"), CreditLineType::debitCard, 100'000), [] {
                          // The helper takes no currency, so the dollar wallet is made in a lambda
                          // that is called on the spot and sets it before the wallet joins the
                          // list.
                          CreditLine dollars = line(QStringLiteral("dollars"), CreditLineType::debitCard, 100);
                          dollars.currency = QStringLiteral("USD");
                          return dollars;
                      }()};
    // Copies the list, so it has to come after the list is filled. Set earlier, it would offer no
    // wallets and stay that way.
    walletIn.offered = walletIn.lines;

    pennrook::model::currency::RateQuotes quotes;
    quotes.code = QStringLiteral("USD");
    quotes.displayCode = QStringLiteral("IDR");
    quotes.daily = 16'000;

    // Stands in for the id maker the card and cash forms ask for when they save. A fixed text will
    // do because each save makes a single record and the test reads its amount, not its id.
    const auto ids = [] { return QStringLiteral("new"); };
    QList<AmountField> fields{
        {"card charge", true, false,
         [=](const QString& t) {
             auto f = charge();
             f.amount.text = t;
             return f.moneyValue(f.amount, cardIn, usd);
         },
         [=](const QString& t) {
             auto f = charge();
             f.amount.text = t;
             return f.amountIssue(cardIn, usd);
         }},
        {"card charge's fee", true, false,
         [=](const QString& t) {
             auto f = charge();
             // The fee is switched on before its text is read. The charge's own amount is left as
             // opened, so what comes back can only be the fee.
             f.showAdminFee = true;
             f.adminFee.text = t;
             return f.moneyValue(f.adminFee, cardIn, usd);
         },
         [=](const QString& t) {
             auto f = charge();
             f.showAdminFee = true;
             f.adminFee.text = t;
             // Fee and amount share one issue call, and the amount is still untouched here. An
             // untouched amount therefore must not raise a complaint of its own: "1,250,000" typed
             // as the fee expects no message at all.
             return f.amountIssue(cardIn, usd);
         }},
        {"card charge in dollars", false, false,
         [=](const QString& t) -> std::optional<double> {
             auto f = charge();
             f.description = QStringLiteral("Hotel");
             // The currency is picked before the amount is typed, so the text is taken as dollars.
             // This row is not in whole units: "1.5" has to be kept as 1.5, where the rupiah rows
             // refuse it for its decimals.
             f.pickCurrency(cardIn, QStringLiteral("USD"), usd);
             f.setForeignAmountText(cardIn, t, usd);
             // Reads the amount from the draft to be saved, which is why this reader also gives a
             // description. The message below needs none, as it looks at the amount alone.
             const auto d = f.draft(cardIn, usd);
             return d ? d->foreignAmount : std::nullopt;
         },
         [=](const QString& t) {
             auto f = charge();
             f.pickCurrency(cardIn, QStringLiteral("USD"), usd);
             f.setForeignAmountText(cardIn, t, usd);
             return f.amountIssue(cardIn, usd);
         }},
        {"spending entry", true, false,
         [=](const QString& t) {
             auto f = spending::SpendingEntryForm::make(std::nullopt, SpendingType::expense, std::nullopt, false, spending,
                                              std::nullopt, kTypedAt.date());
             f.setAmountText(t, spending);
             // The amount is taken only when the form has no complaint, so a text that draws a
             // message cannot also pass as a value.
             return f.amountIssue(spending) ? std::nullopt : f.amountBase(spending);
         },
         [=](const QString& t) {
             auto f = spending::SpendingEntryForm::make(std::nullopt, SpendingType::expense, std::nullopt, false, spending,
                                              std::nullopt, kTypedAt.date());
             f.setAmountText(t, spending);
             return f.amountIssue(spending);
         }},
        {"transfer", true, false,
         [=](const QString& t) {
             auto f = cards::TransferForm::open(walletIn, QStringLiteral("bank"), std::nullopt, std::nullopt);
             f.amountText = t;
             return f.amountBase(walletIn, usd);
         },
         [=](const QString& t) {
             auto f = cards::TransferForm::open(walletIn, QStringLiteral("bank"), std::nullopt, std::nullopt);
             f.amountText = t;
             return f.amountIssue(walletIn, usd);
         }},
        {"exchange received", true, false,
         [=](const QString& t) -> std::optional<double> {
             auto f = cards::TransferForm::open(walletIn, std::nullopt, QStringLiteral("cash"), std::nullopt);
             // The form is opened towards the cash wallet and the dollar wallet is then set as the
             // source, so the two sides differ in currency. What is received is rupiah, hence a
             // row in whole units.
             f.fromId = QStringLiteral("dollars");
             f.receivedText = t;
             // The text is put straight into the field, so the mark that a person has edited it is
             // set by hand as well. It tells the form to go by the typed amount received.
             f.receivedEdited = true;
             if (f.amountIssue(walletIn, usd)) return std::nullopt;
             return f.receivedNumber(walletIn);
         },
         [=](const QString& t) {
             auto f = cards::TransferForm::open(walletIn, std::nullopt, QStringLiteral("cash"), std::nullopt);
             f.fromId = QStringLiteral("dollars");
             f.receivedText = t;
             return f.amountIssue(walletIn, usd);
         }},
        {"credit limit", true, false,
         [](const QString& t) -> std::optional<double> {
             // The form starts from a limit of 1,000, which no case expects. If the typed text
             // were ignored, "1,250,000" would read as 1,000 and fail.
             auto f = cards::LimitForm::open(0, 1'000, 1, std::nullopt, std::nullopt, 1, 0, 0);
             f.setTotalText(t);
             // The total is a plain number even when the text is refused, so whether the form can
             // save is what separates a value from a refusal.
             return f.canSave() ? std::optional(f.total()) : std::nullopt;
         },
         [](const QString& t) {
             auto f = cards::LimitForm::open(0, 1'000, 1, std::nullopt, std::nullopt, 1, 0, 0);
             f.setTotalText(t);
             return f.issue();
         }},
        {"debit balance", true, true,
         [](const QString& t) {
             // The kind for signed money is what lets "-10" through here, in line with the row's
             // signed mark. With a kind for amounts that cannot be negative, the two negative
             // cases would have to be refused.
             auto f = cards::TotalForm::open(cards::TotalKind::signedMoney, 1'000, 1, 0);
             f.text = t;
             return f.valueToSave();
         },
         [](const QString& t) {
             auto f = cards::TotalForm::open(cards::TotalKind::signedMoney, 1'000, 1, 0);
             f.text = t;
             return f.issue();
         }},
        {"new card's limit", true, false,
         [=](const QString& t) -> std::optional<double> {
             auto s = cards::initialCardForm(std::nullopt, CreditLineType::creditCard, false, cardContext());
             // A card needs its bank and product to be saved, so they are filled for the reading.
             // The message is asked without them below, since it speaks of the typed limit alone.
             s.bankName = QStringLiteral("BCA");
             s.productName = QStringLiteral("Visa");
             s.limitText = t;
             const auto save = cards::buildCardSave(s, cardContext(), ids);
             return save ? std::optional(save->line.totalLimit) : std::nullopt;
         },
         [](const QString& t) {
             auto s = cards::initialCardForm(std::nullopt, CreditLineType::creditCard, false, cardContext());
             s.limitText = t;
             return cards::cardAmountIssue(s, cardContext());
         }},
        {"cash wallet's balance", true, false,
         [=](const QString& t) -> std::optional<double> {
             auto s = cards::initialCashForm(std::nullopt, cardContext());
             s.balanceText = t;
             const auto wallet = cards::buildCashSave(s, cardContext(), ids);
             // A cash wallet is kept as a credit line, and the balance typed for it lands in the
             // total limit. That is the field to read back, although the sheet calls it a balance.
             return wallet ? std::optional(wallet->totalLimit) : std::nullopt;
         },
         [](const QString& t) {
             auto s = cards::initialCashForm(std::nullopt, cardContext());
             s.balanceText = t;
             return cards::cashBalanceIssue(s, cardContext());
         }},
        {"own exchange rate", false, false, [=](const QString& t) { return pennrook::model::currency::parsedRate(t, quotes); },
         [=](const QString& t) { return pennrook::model::currency::rateIssue(t, quotes, std::nullopt); },
         locale::localize(u"currency.rateTooLarge")},
    };
    // The test walks this one list, so a group of fields is covered only once it is added here. A
    // new money field belongs in one of the three groups or in the table above.
    fields += loanFields();
    fields += goalAndAssetFields();
    fields += budgetAndRewardFields();
    return fields;
}

// A plain number or whole count a form reads: a rate, a term, units, points. Each reads by the
// one reading of typed amounts with its own rule (decimals, zero, its largest value), and what it
// refuses is said in the words of that rule, with the field's name where the line names it.
struct NumberField {
    const char* name;
    // Written out by the test and not taken from the form. The expected value and the expected
    // message are both worked out from it, so a form that changes its bounds no longer matches and
    // fails.
    locale::AmountRule rule;
    QString label;  // the field's label as shown, empty when the line serves it alone
    std::function<std::optional<double>(const QString&)> read;
    std::function<std::optional<QString>(const QString&)> says;
};

// Each row pairs a form's reader and message with the rule the field is meant to follow. As with
// the amounts, captures are by value because the rows are used after this function has returned.
QList<NumberField> numberFields()
{
    namespace Plan = loans;
    namespace Loan = loans;
    namespace Tiers = loans;
    using locale::AmountRule;
    const auto text = [](const char16_t* key) { return locale::localize(key); };
    // Percentages go up to 100 and may be zero. Of the typed cases, "12" and "1.5" fit, while
    // "1,250" is well formed but too large, so one text tests both the reading and the bound.
    const AmountRule rate = AmountRule::number(100);
    // Prices and units go up to 10^15 and have to be above zero, so "0" is refused here although
    // the percentage rule takes it.
    const AmountRule price = AmountRule::number(1e15, false);
    AmountRule balance = AmountRule::number();
    balance.decimals = 2;

    const auto plan = [](const QString& t) { return typedPlan(&Plan::InstallmentDraft::monthsText, t); };
    const auto mortgage = typedMortgage;
    // Hands back the whole saved mortgage and leaves the choice of field to the row, because the
    // term is a whole number that has to be turned into a double and the rate is optional.
    const auto savedMortgage = [=](QString Loan::MortgageInput::*field, const QString& t) {
        return Loan::mortgageToSave(mortgage(field, t), std::nullopt, QStringLiteral("new"), kRupiahShown);
    };
    // Has the principal filled, so that the extra payment can be saved with the penalty rate as
    // the one text in question.
    const auto penalty = [](const QString& t) {
        Loan::PrepaymentInput in;
        in.date = kTypedAt.date();
        in.principalText = QStringLiteral("1,000,000");
        in.penaltyRateText = t;
        return in;
    };
    // Unlike the builder in the loan rows, where the monthly amount is the typed text, this one
    // fills the amount too and lets the row choose between rate and months.
    const auto tier = [](QString Tiers::RateDraft::*field, const QString& t) {
        Tiers::RateDraft d = Tiers::newRateDraft(QStringLiteral("n"));
        d.rate = QStringLiteral("5");
        d.months = QStringLiteral("12");
        d.monthlyAmount = QStringLiteral("1,000");
        d.*field = t;
        return d;
    };

    const assets::AssetFormContext holdings = holdingsContext();
    const auto followed = followedHolding;
    // A holding of ten dollars with its own rate. The currency has to differ from the rupiah shown
    // for a rate to be asked for at all, and the value is filled so that only the rate can stand
    // in the way of saving.
    const auto dollars = [=](const QString& t) {
        assets::AssetDraft d = assets::seedAssetDraft(std::nullopt, std::nullopt, holdings);
        d.name = QStringLiteral("Dollars");
        d.currency = QStringLiteral("USD");
        d.valueText = QStringLiteral("10");
        d.rateText = t;
        return d;
    };

    const assets::LotFormContext lotForm = lotContext();
    const auto lot = typedLot;
    const auto lotSaved = [=](QString assets::LotDraft::*field, double AssetLot::*value) {
        return [=](const QString& t) -> std::optional<double> {
            // As with the lot's fee, the form is asked first whether it can save, because building
            // a lot gives a lot back for any text. The draft is made twice from the same inputs,
            // so both calls see the same one.
            if (!assets::lotCanSave(lotForm, lot(field, t))) return std::nullopt;
            return assets::buildLot(lotForm, lot(field, t), QStringLiteral("l")).*value;
        };
    };

    CreditLine earning = line(QStringLiteral("earning"));
    earning.pointsProgram = PointsProgram{};
    earning.pointsProgram->enabled = true;
    AppData withPoints;
    // Copies the card into the document, so the points programme has to be set and enabled before
    // this line. Enabled afterwards, the copy would still have no active programme.
    withPoints.creditLines = {earning};
    // The document is captured by value and its address is taken from that copy, which lives as
    // long as the reader does. The balance of 12,345.7 lies above 1,250, the largest typed number
    // the rule accepts, so the balance doesn't get in the way of the cases.
    const auto points = [=](const QString& t) {
        // The "Use max" text is the balance's own, so a balance no typed case spells.
        return rewards::workRedemption(&withPoints, {earning.id, RewardSource::points, std::nullopt, t}, 1,
                                        [](const CreditLine&) { return rewards::RewardFigures{12'345.7}; });
    };
    const auto miles = [=](QString rewards::MilesProgramsEdit::*field, const QString& t) {
        rewards::MilesProgramsEdit edit = rewards::MilesProgramsEdit::start(earning, 1);
        edit.*field = t;
        // Set for both fields this builder serves. Assigning the text directly does not mark it as
        // edited, and the value of one point is meant to come from the typed text and not from
        // what the card already had.
        edit.rupiahPerPointEdited = true;
        return edit;
    };

    // A complete card with bank and product, opened below as an existing one. The form then starts
    // filled and can be saved once the section under test is in order.
    CreditLine visa = line(QStringLiteral("visa"), CreditLineType::creditCard, 10'000'000);
    visa.bankName = QStringLiteral("BCA");
    visa.productName = QStringLiteral("Visa");
    const auto card = [=](bool cards::CardFormState::*section, QString cards::CardFormState::*field, const QString& t) {
        cards::CardFormState s = cards::initialCardForm(visa, CreditLineType::creditCard, false, cardContext());
        // Switches on the section the field belongs to, cashback or points. Both sections get
        // their companion texts next, so whichever is on is complete apart from the text under
        // test.
        s.*section = true;
        s.pointsPerAmountText = QStringLiteral("10,000");
        s.cashbackRateText = QStringLiteral("1");
        s.*field = t;
        return s;
    };
    // Takes a function to read the saved card, since cashback and points live in optional
    // programmes that a pointer to member cannot reach through.
    const auto cardSaved = [=](bool cards::CardFormState::*section, QString cards::CardFormState::*field, auto value) {
        return [=](const QString& t) -> std::optional<double> {
            const auto saved = cards::buildCardSave(card(section, field, t), cardContext(), [] { return QStringLiteral("n"); });
            return saved ? std::optional(value(saved->line)) : std::nullopt;
        };
    };
    const auto cardSays = [=](bool cards::CardFormState::*section, QString cards::CardFormState::*field) {
        return [=](const QString& t) { return cards::cardAmountIssue(card(section, field, t), cardContext()); };
    };

    return {
        {"installment's term", AmountRule::count(1'200), text(u"installments.remainingTermLabel"),
         [=](const QString& t) -> std::optional<double> {
             const auto saved = Plan::installmentRecord(plan(t), std::nullopt, QStringLiteral("new"), kRupiahShown);
             // The term is a whole number in the record and is widened to a double so that all
             // fields can be compared in one way.
             return saved ? std::optional(double(saved->remainingMonths)) : std::nullopt;
         },
         [=](const QString& t) { return Plan::installmentFiguresIssue(plan(t), kRupiahShown); }},
        {"mortgage's term", AmountRule::count(1'200, false), text(u"loans.termMonths"),
         [=](const QString& t) -> std::optional<double> {
             const auto m = savedMortgage(&Loan::MortgageInput::tenorText, t);
             return m ? std::optional(double(m->tenorMonths)) : std::nullopt;
         },
         [=](const QString& t) { return Loan::mortgageFiguresIssue(mortgage(&Loan::MortgageInput::tenorText, t), kRupiahShown); }},
        {"mortgage's rate", rate, text(u"loans.interestRateOptional"),
         [=](const QString& t) -> std::optional<double> {
             const auto m = savedMortgage(&Loan::MortgageInput::interestText, t);
             // The rate is optional in the record, and its rule accepts zero. A typed "0"
             // therefore has to be stored as a rate of zero: left out of the record, it would look
             // like a refusal and fail the check.
             return m ? m->interestRate : std::nullopt;
         },
         [=](const QString& t) { return Loan::mortgageFiguresIssue(mortgage(&Loan::MortgageInput::interestText, t), kRupiahShown); }},
        {"bank penalty", rate, text(u"loans.bankPenalty"),
         [=](const QString& t) -> std::optional<double> {
             const auto p = Loan::prepaymentToSave(penalty(t), QStringLiteral("2025-03-10"), QStringLiteral("p"), kRupiahShown);
             return p ? std::optional(p->penaltyRate) : std::nullopt;
         },
         [=](const QString& t) { return Loan::prepaymentIssue(penalty(t), kRupiahShown); }},
        {"rate period's rate", rate, text(u"loans.rateAnnual"),
         [=](const QString& t) -> std::optional<double> {
             const auto p = Tiers::parseRateDraft(tier(&Tiers::RateDraft::rate, t), kRupiahShown);
             return p ? std::optional(p->rate) : std::nullopt;
         },
         [=](const QString& t) { return Tiers::rateDraftIssue(tier(&Tiers::RateDraft::rate, t), kRupiahShown); }},
        {"rate period's months", AmountRule::count(600, false), text(u"loans.durationMonths"),
         [=](const QString& t) -> std::optional<double> {
             const auto p = Tiers::parseRateDraft(tier(&Tiers::RateDraft::months, t), kRupiahShown);
             return p ? std::optional(double(p->months)) : std::nullopt;
         },
         [=](const QString& t) { return Tiers::rateDraftIssue(tier(&Tiers::RateDraft::months, t), kRupiahShown); }},
        {"holding's own rate", price, locale::localize(u"currency.rateRow", {{u"code", QStringLiteral("USD")}}),
         [=](const QString& t) -> std::optional<double> {
             if (!assets::canSaveAsset(dollars(t), holdings)) return std::nullopt;
             return assets::typedRateIDR(dollars(t), holdings);
         },
         [=](const QString& t) { return assets::manualAssetIssue(dollars(t), holdings); }},
        {"deposit's rate", rate, text(u"price.ratePct"),
         [=](const QString& t) -> std::optional<double> {
             const auto d = followed(InstrumentKind::deposit, "deposit:bank", &assets::AssetDraft::ratePctText, t);
             if (!assets::canSaveAsset(d, holdings)) return std::nullopt;
             // A deposit saved without a rate reads as 0, so a typed "0" passes whether the record
             // keeps a zero or nothing. A refused text has already left two lines up.
             return savedHolding(d)->instrument->ratePct.value_or(0);
         },
         [=](const QString& t) {
             return assets::marketAssetIssue(followed(InstrumentKind::deposit, "deposit:bank", &assets::AssetDraft::ratePctText, t), holdings);
         }},
        {"shares held", AmountRule::number(), text(u"price.unitsShares"),
         [=](const QString& t) -> std::optional<double> {
             const auto a = savedHolding(followed(InstrumentKind::stockId, "stock:BBCA.JK", &assets::AssetDraft::unitsText, t));
             return a ? a->units : std::nullopt;
         },
         [=](const QString& t) {
             return assets::marketAssetIssue(followed(InstrumentKind::stockId, "stock:BBCA.JK", &assets::AssetDraft::unitsText, t), holdings);
         }},
        {"hand-kept fund price", price, text(u"price.manualNav"),
         [=](const QString& t) -> std::optional<double> {
             const auto a = savedHolding(followed(InstrumentKind::fund, "fund:manual:f", &assets::AssetDraft::manualPriceText, t));
             return a ? a->manualPrice : std::nullopt;
         },
         [=](const QString& t) {
             return assets::marketAssetIssue(followed(InstrumentKind::fund, "fund:manual:f", &assets::AssetDraft::manualPriceText, t), holdings);
         }},
        {"fund price sheet", price, QString(), [](const QString& t) { return assets::parseAmountText(t, std::nullopt, 1); },
         [](const QString& t) { return assets::amountTextIssue(t, std::nullopt, 1); }},
        {"lot's units", price, text(u"price.units"), lotSaved(&assets::LotDraft::unitsText, &AssetLot::units),
         [=](const QString& t) { return assets::lotIssue(lotForm, lot(&assets::LotDraft::unitsText, t), locale::assetPhrases()); }},
        {"lot's price", price, text(u"price.pricePerUnit"), lotSaved(&assets::LotDraft::priceText, &AssetLot::price),
         [=](const QString& t) { return assets::lotIssue(lotForm, lot(&assets::LotDraft::priceText, t), locale::assetPhrases()); }},
        {"loyalty balance", balance, QString(),
         [](const QString& t) -> std::optional<double> {
             // Asks for the issue before the balance, so that a text the sheet complains about
             // counts as having no value.
             if (rewards::LoyaltyBalanceEdits::issueOf(t)) return std::nullopt;
             return rewards::LoyaltyBalanceEdits::readBalance(t);
         },
         [](const QString& t) { return rewards::LoyaltyBalanceEdits::issueOf(t); }},
        {"points to redeem", [] {
             // Built in place because it differs from the price rule in one point: no more than
             // two decimals. The loyalty balance has the same limit on decimals but takes zero,
             // while points to redeem have to be above it.
             AmountRule r = AmountRule::number(1e15, false);
             r.decimals = 2;
             return r;
         }(), QString(), [=](const QString& t) { return points(t).sourceAmount; },
         [=](const QString& t) { return points(t).amountIssue; }},
        {"miles programme's rate", price, QString(),
         [=](const QString& t) { return miles(&rewards::MilesProgramsEdit::newRateText, t).newRate(); },
         [=](const QString& t) { return miles(&rewards::MilesProgramsEdit::newRateText, t).newRateIssue(); }},
        {"value of one point", AmountRule::number(), QString(),
         [=](const QString& t) -> std::optional<double> {
             const rewards::MilesProgramsEdit edit = miles(&rewards::MilesProgramsEdit::rupiahPerPointText, t);
             // The value of one point is worked out from the card as well as from the text, so the
             // issue is asked first. A refused text then reads as no value, whatever the
             // calculation would give for it.
             if (edit.pointValueIssue()) return std::nullopt;
             return edit.valueOfOnePoint(earning, 1);
         },
         [=](const QString& t) { return miles(&rewards::MilesProgramsEdit::rupiahPerPointText, t).pointValueIssue(); }},
        {"card's cashback rate", rate, text(u"cards.cashbackRatePercent"),
         cardSaved(&cards::CardFormState::cashbackEnabled, &cards::CardFormState::cashbackRateText,
                   [](const CreditLine& l) { return l.cashbackProgram ? l.cashbackProgram->ratePercent : 0.0; }),
         cardSays(&cards::CardFormState::cashbackEnabled, &cards::CardFormState::cashbackRateText)},
        {"card's points awarded", AmountRule::number(), text(u"cards.pointsAwardedLabel"),
         cardSaved(&cards::CardFormState::pointsEnabled, &cards::CardFormState::pointsAwardedText,
                   [](const CreditLine& l) { return l.pointsProgram->pointsAwarded.value_or(0); }),
         cardSays(&cards::CardFormState::pointsEnabled, &cards::CardFormState::pointsAwardedText)},
    };
}

}  // namespace

TEST(TypedAmountFields, EveryAmountFieldReadsByTheOneRule)
{
    // Has to come before the table is built. The rows hold finished texts, such as the message for
    // a too large amount, and those keep the language that was set when they were made. The store
    // is shared by the whole program.
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    const auto says = [](AmountIssue issue, bool wholeUnits) {
        // Builds the expected message from the rule and not from a literal, so a change in wording
        // does not break the test. The rule gets 0 or 2 decimals to match the field.
        return locale::amountIssueText(issue, locale::AmountRule::nonNegative(wholeUnits ? 0 : 2));
    };
    for (const AmountField& field : amountFields()) {
        SCOPED_TRACE(field.name);
        struct Case {
            const char* text;
            std::optional<double> value;
            std::optional<QString> message;
        };
        // Built anew for each field because four of the rows depend on its flags. "12,50" fails as
        // grouping since a group has three digits, and "1e309", which is beyond a double, is
        // refused as no number and must not turn into infinity. The last text is 2 x 10^15, too
        // large for any field here.
        const Case cases[] = {
            {"1,250,000", 1'250'000, std::nullopt},
            {"1.250.000", 1'250'000, std::nullopt},  // the Indonesian way of grouping
            {"1.2.3", std::nullopt, says(AmountIssue::grouping, field.wholeUnits)},
            {"12,50", std::nullopt, says(AmountIssue::grouping, field.wholeUnits)},
            {"1e309", std::nullopt, says(AmountIssue::notANumber, field.wholeUnits)},
            {"0x10", std::nullopt, says(AmountIssue::notANumber, field.wholeUnits)},
            {"1.5", field.wholeUnits ? std::nullopt : std::optional(1.5),
             field.wholeUnits ? std::optional(says(AmountIssue::decimals, true)) : std::nullopt},
            {"-10", field.signedValue ? std::optional(-10.0) : std::nullopt,
             field.signedValue ? std::nullopt : std::optional(says(AmountIssue::negative, field.wholeUnits))},
            {"-5,000,000", field.signedValue ? std::optional(-5'000'000.0) : std::nullopt,
             field.signedValue ? std::nullopt : std::optional(says(AmountIssue::negative, field.wholeUnits))},
            {"2,000,000,000,000,000", std::nullopt, field.tooLargeText},
        };
        for (const Case& c : cases) {
            // Compares doubles exactly, which works because the expected values, such as
            // 1,250,000, 1.5 and -10, have exact binary forms and the rupiah scale is 1.
            EXPECT_EQ(field.read(QString::fromUtf8(c.text)), c.value) << c.text;
            // A field that shares its issue line is expected to say the message with its label, so
            // the plain message is wrapped the way the sheet does it. A field without a label is
            // compared with the plain message.
            const std::optional<QString> message = field.label ? locale::fieldIssueMessage(field.label, c.message) : c.message;
            EXPECT_EQ(field.says(QString::fromUtf8(c.text)), message) << c.text;
        }
    }
}

TEST(TypedAmountFields, EveryNumberFieldReadsByTheOneRuleWithItsOwnBounds)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    // Picked to fall on different sides of the bounds. "1,250" passes as a price but is over 100
    // for a rate, over 600 for a period's months and over 1,200 for a term; "1.5" fits a rate but
    // not a whole count; the last text is 10^18, above the 10^15 of prices.
    const char* const typed[] = {"12", "1.5", "1,250", "1.2.3", "3,75", "1e309", "0x10", "-5", "0",
                                 "1,000,000,000,000,000,000"};
    for (const NumberField& field : numberFields()) {
        SCOPED_TRACE(field.name);
        for (const char* text : typed) {
            const QString t = QString::fromUtf8(text);
            // What the field's rule makes of the text: the rule is the test's own, not the form's.
            const auto expected = locale::readTypedAmount(t, field.rule);
            const auto read = field.read(t);
            // Whether there is a value is compared before the value itself, so a form that accepts
            // what the rule refuses fails here, and so does one that refuses what the rule
            // accepts.
            EXPECT_EQ(read.has_value(), expected.has_value()) << text;
            // Zero may stand for "none" in a record (no cashback programme, one point awarded).
            if (read && expected && *expected != 0) { EXPECT_DOUBLE_EQ(*read, *expected) << text; }
            // Takes the result of reading the text, so it is empty when the text was accepted. The
            // label is added only where there is a message and the field has a label; otherwise a
            // field without a complaint would be expected to show its bare name.
            std::optional<QString> message = locale::amountIssueMessage(expected, field.rule);
            if (message && !field.label.isEmpty()) message = locale::labelledIssue(field.label, message);
            EXPECT_EQ(field.says(t), message) << text;
        }
    }
}

// A rate the document can keep may still value the currency's holdings beyond what it keeps; the
// sheet says so before Save rather than after.
TEST(TypedAmountFields, AnOwnRateIsRefusedWhenItsHoldingsWouldNotKeep)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    pennrook::model::currency::RateQuotes quotes;
    quotes.code = QStringLiteral("USD");
    quotes.displayCode = QStringLiteral("IDR");
    quotes.daily = 16'000;
    AppData d;
    Asset dollars = asset(QStringLiteral("usd"), QStringLiteral("cash"), 16'000'000);
    // The instrument is optional, so it has to be created before its kind and symbol are set. The
    // symbol carries the code USD, the same as in the quotes, and that is what ties this holding
    // to the rate being typed.
    dollars.instrument = AssetInstrument{};
    dollars.instrument->kind = InstrumentKind::fx;
    dollars.instrument->symbol = QStringLiteral("fx:USD");
    // The units carry the test. At 16,500 a million dollars come to 1.65 x 10^10 rupiah, which can
    // be kept, while the huge rate below takes the same units past the bound.
    dollars.units = 1'000'000;
    d.assets = {dollars};

    EXPECT_TRUE(pennrook::model::currency::canSaveRate(true, QStringLiteral("16,500"), quotes, d));
    EXPECT_EQ(pennrook::model::currency::rateIssue(QStringLiteral("16,500"), quotes, d), std::nullopt);
    const QString huge = QStringLiteral("10,000,000,000");  // keepable alone; 10^16 for the holding
    // Shows that the rate by itself is accepted, so the refusals in the next two checks come from
    // the holdings in the document and not from the reading of the text.
    EXPECT_TRUE(pennrook::model::currency::parsedRate(huge, quotes));
    EXPECT_FALSE(pennrook::model::currency::canSaveRate(true, huge, quotes, d));
    EXPECT_EQ(pennrook::model::currency::rateIssue(huge, quotes, d), locale::localize(u"currency.rateTooLarge"));
    // 10^20 is refused on its own, with the document's own bound.
    EXPECT_FALSE(pennrook::model::currency::canSaveRate(true, QStringLiteral("100000000000000000000"), quotes, std::nullopt));
    // No document is given here, so no holding is weighed. The message is the same as for the
    // holdings above: the sheet has one line for both reasons.
    EXPECT_EQ(pennrook::model::currency::rateIssue(QStringLiteral("100000000000000000000"), quotes, std::nullopt),
              locale::localize(u"currency.rateTooLarge"));
    EXPECT_EQ(pennrook::model::currency::rateIssue(QStringLiteral("0"), quotes, d), std::nullopt);  // not above zero: no Save, nothing to say
    // Completes the check above: Save stays off for zero although the sheet shows no message, so a
    // missing message alone does not mean that a rate can be saved.
    EXPECT_FALSE(pennrook::model::currency::canSaveRate(true, QStringLiteral("0"), quotes, d));
}

}  // namespace typedAmountFieldsTest
