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

#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"

#include <gtest/gtest.h>

#include <functional>

namespace typedAmountFieldsTest {

using namespace pennrook;
using namespace pennrook::model;
using namespace testdocs;
using locale::AmountIssue;

namespace {

// The same day as the default todayDate of rates(), so the forms opened at this moment and their
// rates agree on what today is.
const QDateTime kTypedAt(QDate(2025, 3, 10), QTime(9, 0), QTimeZone::utc());

// A field as a test drives it: what the form makes of a typed text, and what the sheet says.
struct AmountField {
    const char* name;
    bool wholeUnits;   // typed in rupiah, which has no decimals
    bool signedValue;  // a balance may be below zero
    // Gives nothing when the text is refused. Each call starts from fresh state, so a text typed
    // in one case cannot affect the next.
    std::function<std::optional<double>(const QString&)> read;
    std::function<std::optional<QString>(const QString&)> says;
    // Localized at the moment an entry is built, so the language has to be set before
    // amountFields() runs. The exchange rate entry replaces it with a message of its own.
    QString tooLargeText = locale::localize(u"amount.tooLarge");
};

CardFormContext cardContext()
{
    CardFormContext c;
    auto r = std::make_shared<currency::FxRates>(rates({{"USD", 16'000}}));
    c.rates = r;
    c.now = kTypedAt;
    return c;
}

// One entry for each field under test. The lambdas that need the inputs below capture them by
// value, because the entries outlive this function's locals. To cover another field, add an entry
// here; the test loops over whatever the list holds.
QList<AmountField> amountFields()
{
    const CreditLine visa = line(QStringLiteral("visa"), CreditLineType::creditCard, 10'000'000);
    const auto usd = rates({{"USD", 16'000}});
    cards::CardTransactionForm::Inputs cardIn;
    cardIn.lines = {visa};
    cardIn.today = kTypedAt.date();
    // Opens a new card charge on each call, since the lambdas below write into the form they get.
    const auto charge = [=] { return cards::CardTransactionForm::open(visa, std::nullopt, false, std::nullopt, cardIn, usd, kTypedAt); };

    SpendingFormContext spending;
    spending.document = AppData{};
    // The spending entry is read back through amountBase, yet the cases expect the very figure
    // typed, so the display has to be rupiah at 1.0: "1,250,000" must come back as 1250000.
    spending.display = currency::MoneyDisplay{QStringLiteral("IDR"), 1.0, false, false};

    cards::TransferForm::Inputs walletIn;
    walletIn.lines = {line(QStringLiteral("bank"), CreditLineType::debitCard, 5'000'000),
                      line(QStringLiteral("cash"), CreditLineType::debitCard, 100'000), [] {
                          // line() sets no currency, so the dollar wallet gets its own here. The
                          // "exchange received" entry pays from it, which makes the two sides of
                          // that transfer differ in currency.
                          CreditLine dollars = line(QStringLiteral("dollars"), CreditLineType::debitCard, 100);
                          dollars.currency = QStringLiteral("USD");
                          return dollars;
                      }()};
    walletIn.offered = walletIn.lines;

    currencies::RateQuotes quotes;
    quotes.code = QStringLiteral("USD");
    quotes.displayCode = QStringLiteral("IDR");
    quotes.daily = 16'000;

    const auto ids = [] { return QStringLiteral("new"); };
    return {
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
             f.showAdminFee = true;
             f.adminFee.text = t;
             return f.moneyValue(f.adminFee, cardIn, usd);
         },
         [=](const QString& t) {
             auto f = charge();
             f.showAdminFee = true;
             f.adminFee.text = t;
             // amountIssue answers for the form as a whole. The main amount stays as the form
             // opened it, so what is said here can be put down to the fee text.
             return f.amountIssue(cardIn, usd);
         }},
        {"card charge in dollars", false, false,
         [=](const QString& t) -> std::optional<double> {
             auto f = charge();
             // The value is taken from the draft, and a missing draft counts as a refusal. The
             // rest of the form has to be complete, or a good amount would look refused for some
             // other reason.
             f.description = QStringLiteral("Hotel");
             f.pickCurrency(cardIn, QStringLiteral("USD"), usd);
             f.setForeignAmountText(cardIn, t, usd);
             const auto d = f.draft(cardIn, usd);
             return d ? d->foreignAmount : std::nullopt;
         },
         [=](const QString& t) {
             auto f = charge();
             // The currency is picked before the amount is typed, because the text is meant as
             // dollars: "1.5" is a fair amount here but is refused in the rupiah fields.
             f.pickCurrency(cardIn, QStringLiteral("USD"), usd);
             f.setForeignAmountText(cardIn, t, usd);
             return f.amountIssue(cardIn, usd);
         }},
        {"spending entry", true, false,
         [=](const QString& t) {
             auto f = SpendingEntryForm::make(std::nullopt, SpendingType::expense, std::nullopt, false, spending,
                                              std::nullopt, kTypedAt.date());
             f.setAmountText(t, spending);
             // A text the form objects to counts as no value, whatever amountBase would make of
             // it, so value and message cannot both be present.
             return f.amountIssue(spending) ? std::nullopt : f.amountBase(spending);
         },
         [=](const QString& t) {
             auto f = SpendingEntryForm::make(std::nullopt, SpendingType::expense, std::nullopt, false, spending,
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
             // The form opens with only the receiving wallet named. Switching the source to
             // dollars afterwards turns it into an exchange, where the received sum in rupiah is
             // typed separately from the sum sent.
             f.fromId = QStringLiteral("dollars");
             f.receivedText = t;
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
             auto f = cards::LimitForm::open(0, 1'000, 1, std::nullopt, std::nullopt, 1, 0, 0);
             f.setTotalText(t);
             // canSave() decides whether the text was accepted, so a case passes only when the
             // form would save and total() also gives the right number.
             return f.canSave() ? std::optional(f.total()) : std::nullopt;
         },
         [](const QString& t) {
             auto f = cards::LimitForm::open(0, 1'000, 1, std::nullopt, std::nullopt, 1, 0, 0);
             f.setTotalText(t);
             return f.issue();
         }},
        {"debit balance", true, true,
         [](const QString& t) {
             // The signed kind is what lets a balance go below zero. This is the only entry marked
             // signedValue, so "-10" must give -10 here and the negative message everywhere else.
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
             auto s = CardForm::initial(std::nullopt, CreditLineType::creditCard, false, cardContext());
             // buildSave answers for the whole card, so the names are filled in to leave the limit
             // as the only thing in question. The message lambda asks about the amounts alone and
             // does without them.
             s.bankName = QStringLiteral("BCA");
             s.productName = QStringLiteral("Visa");
             s.limitText = t;
             const auto save = CardForm::buildSave(s, cardContext(), ids);
             return save ? std::optional(save->line.totalLimit) : std::nullopt;
         },
         [](const QString& t) {
             auto s = CardForm::initial(std::nullopt, CreditLineType::creditCard, false, cardContext());
             s.limitText = t;
             return CardForm::amountIssue(s, cardContext());
         }},
        {"cash wallet's balance", true, false,
         [=](const QString& t) -> std::optional<double> {
             auto s = CashForm::initial(std::nullopt, cardContext());
             s.balanceText = t;
             const auto wallet = CashForm::buildSave(s, cardContext(), ids);
             // The balance typed for a cash wallet is kept in totalLimit, the same member that
             // holds a card's limit.
             return wallet ? std::optional(wallet->totalLimit) : std::nullopt;
         },
         [](const QString& t) {
             auto s = CashForm::initial(std::nullopt, cardContext());
             s.balanceText = t;
             return CashForm::balanceIssue(s, cardContext());
         }},
        {"own exchange rate", false, false, [=](const QString& t) { return currencies::parsedRate(t, quotes); },
         [=](const QString& t) { return currencies::rateIssue(t, quotes, std::nullopt); },
         locale::localize(u"currency.rateTooLarge")},
    };
}

}  // namespace

// Runs each text through each field twice, once for the value and once for the message. In every
// case exactly one of the two is expected: a text is either read whole or refused with a reason.
TEST(TypedAmountFields, EveryAmountFieldReadsByTheOneRule)
{
    // Comes first because both the expected messages and the entries' tooLargeText are localized
    // as they are built.
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    const auto says = [](AmountIssue issue, bool wholeUnits) {
        // Whole-unit fields are held to the wording for 0 decimals and the others to that for 2.
        // The debit balance uses the same rule although it accepts negatives. Too-large texts come
        // from the field instead, as they differ between fields.
        return locale::amountIssueText(issue, locale::AmountRule::nonNegative(wholeUnits ? 0 : 2));
    };
    for (const AmountField& field : amountFields()) {
        SCOPED_TRACE(field.name);
        struct Case {
            const char* text;
            std::optional<double> value;
            std::optional<QString> message;
        };
        // "12,50" must not pass as 12.5 or 1250, since a comma has to be followed by three digits.
        // "1e309" and "0x10" are refused for their notation, so the first is not a number rather
        // than too large. "1.5" depends on the field: a decimal in dollars and rates, an error in
        // rupiah.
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
            // Exact comparison is fine here: the expected values are whole numbers or 1.5, which a
            // double holds without rounding.
            EXPECT_EQ(field.read(QString::fromUtf8(c.text)), c.value) << c.text;
            EXPECT_EQ(field.says(QString::fromUtf8(c.text)), c.message) << c.text;
        }
    }
}

// A rate the document can keep may still value the currency's holdings beyond what it keeps; the
// sheet says so before Save rather than after.
TEST(TypedAmountFields, AnOwnRateIsRefusedWhenItsHoldingsWouldNotKeep)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    currencies::RateQuotes quotes;
    quotes.code = QStringLiteral("USD");
    quotes.displayCode = QStringLiteral("IDR");
    quotes.daily = 16'000;
    AppData d;
    Asset dollars = asset(QStringLiteral("usd"), QStringLiteral("cash"), 16'000'000);
    // The instrument is optional and has to exist before its kind and symbol are written through
    // it.
    dollars.instrument = AssetInstrument{};
    dollars.instrument->kind = InstrumentKind::fx;
    dollars.instrument->symbol = QStringLiteral("fx:USD");
    // The units are what a typed rate multiplies: 1,000,000 at 16,500 comes to 16,500,000,000,
    // which is accepted below.
    dollars.units = 1'000'000;
    d.assets = {dollars};

    EXPECT_TRUE(currencies::canSaveRate(true, QStringLiteral("16,500"), quotes, d));
    EXPECT_EQ(currencies::rateIssue(QStringLiteral("16,500"), quotes, d), std::nullopt);
    const QString huge = QStringLiteral("10,000,000,000");  // keepable alone; 10^16 for the holding
    // parsedRate is not given the document, so it accepts the rate; the refusals that follow come
    // from the holding in d.
    EXPECT_TRUE(currencies::parsedRate(huge, quotes));
    EXPECT_FALSE(currencies::canSaveRate(true, huge, quotes, d));
    EXPECT_EQ(currencies::rateIssue(huge, quotes, d), locale::localize(u"currency.rateTooLarge"));
    // 10^20 is refused on its own, with the document's own bound.
    EXPECT_FALSE(currencies::canSaveRate(true, QStringLiteral("100000000000000000000"), quotes, std::nullopt));
    // With no document there are no holdings to value, so this refusal rests on the rate alone.
    EXPECT_EQ(currencies::rateIssue(QStringLiteral("100000000000000000000"), quotes, std::nullopt),
              locale::localize(u"currency.rateTooLarge"));
    EXPECT_EQ(currencies::rateIssue(QStringLiteral("0"), quotes, d), std::nullopt);  // not above zero: no Save, nothing to say
    // No message does not mean the rate can be saved: zero gives none and is still refused, so a
    // caller has to ask canSaveRate as well as rateIssue.
    EXPECT_FALSE(currencies::canSaveRate(true, QStringLiteral("0"), quotes, d));
}

}  // namespace typedAmountFieldsTest
