/*
 * Holds the working state of a form for one expense or income and turns it into the draft that the
 * save functions take. `make` fills the state from a stored entry or from defaults, and the
 * setters then change it and keep the worked-out card charge in step. The remaining methods are
 * questions asked of that state. Type, selected line and `paidCurrency` together decide the
 * currency each text is read in, and `chargedEdited` decides whether the charge or the amount paid
 * sets the base value. Rates and document come in with each call as the context, so an answer
 * holds only for the context it was asked with. `draft` puts 0 for an amount it cannot read, so
 * `canSave` has to be asked first.
 */
#include "model/spending/SpendingEntryForm.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/TypedMoney.h"
#include "locale/BaseCurrency.h"
#include "model/calendar/DayKeys.h"
#include "platform/TypedText.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"

#include <cmath>

namespace pennrook::model::spending {

using platform::trimmedSpacesAndTabs;

namespace {

// The ceiling `canSave` puts on the amount once it is in the base currency, not on the number as
// typed. A value equal to it still passes.
constexpr double kLargestTyped = 1e15;

// False for none, NaN, infinity and zero alike, so a caller that gets true may dereference the
// value and divide by it.
bool positive(const std::optional<double>& v) { return v && std::isfinite(*v) && *v > 0; }

// Money typed in a currency: its decimals, never below zero.
std::optional<double> spendingTypedIn(const QString& text, const QString& code)
{
    return locale::parseTypedNumber(text, pennrook::currency::moneyRule(code));
}

// Drops the reason a text could not be read. Where the reason must reach the user, `amountIssue`
// works from the reading itself.
std::optional<double> spendingValueOf(const std::expected<double, locale::AmountIssue>& reading)
{
    return reading ? std::optional<double>(*reading) : std::nullopt;
}

// Looks only in the list it is given, so the id of a line that list filtered out finds nothing.
// The result is a copy: changing it does not change the document.
std::optional<CreditLine> lineWithId(const QList<CreditLine>& lines, const std::optional<QString>& id)
{
    if (!id) return std::nullopt;
    for (const CreditLine& l : lines)
        if (l.id == *id) return l;
    return std::nullopt;
}

}  // namespace

// Stricter than asking `rates` directly: a rate that is zero, negative or not finite counts as
// missing, so no amount is converted with it.
std::optional<double> SpendingFormContext::rate(const QString& code) const
{
    const auto r = rates.currentRate(code.toUpper());
    if (!positive(r)) return std::nullopt;
    return r;
}

// One sign of a second currency is enough: a display currency other than the base, a line with a
// currency of its own, or a stored rate for another code.
bool entryUsesMultipleCurrencies(const std::optional<AppData>& document, const QString& displayCode)
{
    const QString display = displayCode.toUpper();
    if (display != locale::baseCurrencyCode()) return true;
    if (!document) return false;
    for (const CreditLine& l : document->creditLines)
        if (l.currency) return true;
    // From here on the display currency is the base currency, so a table that lists only that one
    // does not count.
    if (document->currencyRates)
        for (auto it = document->currencyRates->cbegin(); it != document->currencyRates->cend(); ++it)
            if (it.key().toUpper() != display) return true;
    return false;
}

// ---- Opening

QString SpendingEntryForm::initialEntryCurrency(const std::optional<SpendingEntry>& entry, const QString& fallback,
                                                const std::optional<QString>& lastEntryCurrency,
                                                const pennrook::currency::FxRates& rates)
{
    // For an edit the entry alone decides, and the currency used last time is ignored.
    if (entry) return entry->foreignCurrency ? entry->foreignCurrency->toUpper() : fallback;
    if (lastEntryCurrency) {
        const QString code = lastEntryCurrency->toUpper();
        // The remembered currency is taken only while a rate for it is at hand; otherwise the form
        // would open on a currency it cannot convert.
        if (rates.currentRate(code)) return code;
    }
    return fallback;
}

// Units of the foreign currency per base unit, the inverse of what `SpendingFormContext::rate`
// gives. It comes from the entry's own two amounts, not from today's rate: 45 foreign stored as 50
// base gives 0.9, and 50 × 0.9 shows 45 again. A net amount of zero gives no rate, since there is
// nothing to divide by.
std::optional<double> SpendingEntryForm::foreignRate(const SpendingEntry& entry)
{
    if (!entry.foreignCurrency || !entry.foreignAmount || entry.amount == 0) return std::nullopt;
    const double r = std::abs(*entry.foreignAmount / entry.amount);
    if (r == 0 || !std::isfinite(r)) return std::nullopt;
    return r;
}

// With a rate, the base value is turned back into the currency it was typed in and rounded to that
// currency's decimals: 50 at 0.9 becomes 45. That result carries no initial value, so its base
// amount has to be read from the text. A missing value, or one that overflows, leaves the field
// empty.
TxMoney SpendingEntryForm::initialMoney(std::optional<double> value, std::optional<double> rate,
                                        const pennrook::currency::MoneyDisplay& display, int decimals)
{
    if (!value) return {};
    if (!rate) return TxMoney::fromAmount(value, display);
    // Typed in its own currency: shown in it, and read again on save.
    const double v = pennrook::currency::roundHalfAwayFromZero(*value * *rate, decimals);
    if (!std::isfinite(v)) return {};
    return {locale::groupAmountInput(pennrook::currency::moneyInputText(v, 1.0, display)), QString(), std::nullopt, std::nullopt};
}

// An edit never fills `expenseCreditLineId`: a stored entry opens without a card, and picking one
// later is what makes the save turn it into a charge. For a new entry `lineID` is used only when
// it is an income.
SpendingEntryForm SpendingEntryForm::make(const std::optional<SpendingEntry>& entry, SpendingType type,
                                          const std::optional<QString>& lineID, bool offersMoreCardOptions,
                                          const SpendingFormContext& context,
                                          const std::optional<QString>& lastEntryCurrency, QDate today)
{
    SpendingEntryForm f;
    f.entry = entry;
    f.offersMoreCardOptions = offersMoreCardOptions;
    f.entryCurrency = initialEntryCurrency(entry, context.displayCode(), lastEntryCurrency, context.rates);
    if (!entry) {
        f.type = type;
        // `categoryOptions` reads the form's type, so the type has to be set before this call.
        const QStringList options = f.categoryOptions(context);
        f.category = options.isEmpty() ? QString() : options.first();
        f.date = today;
        if (type == SpendingType::income) f.depositCreditLineId = lineID;
        return f;
    }
    const SpendingEntry& e = *entry;
    // One rate, taken from the net amounts, serves the amount, the fee and the reimbursement, so
    // the three fields stay in proportion.
    const auto rate = foreignRate(e);
    const int decimals = pennrook::currency::moneyRule(e.foreignCurrency.value_or(context.displayCode())).decimals;
    f.type = e.type;
    f.category = e.category;
    f.subcategory = e.subcategory;
    // The entry stores the net amount, fee added and reimbursement taken off, while the form shows
    // the amount alone. A stored 103 with a fee of 5 and 2 reimbursed opens as 103 - 5 + 2 = 100.
    f.amount = initialMoney(e.amount - e.adminFee.value_or(0) + e.reimbursedAmount.value_or(0), rate, context.display,
                            decimals);
    // A stored day that cannot be read opens as today, and the draft then carries today's date.
    f.date = calendar::dateFromDayKey(e.date).value_or(today);
    f.description = e.description.value_or(QString());
    f.depositCreditLineId = e.depositCreditLineId;
    // An income stored without a deposit line opens on the line passed in, so saving it can write
    // a deposit there.
    if (!f.depositCreditLineId && f.type == SpendingType::income) f.depositCreditLineId = lineID;
    f.adminFee = initialMoney(e.adminFee, rate, context.display, decimals);
    f.reimbursed = initialMoney(e.reimbursedAmount, rate, context.display, decimals);
    // A fee stored as zero stays hidden, and a hidden fee goes into the draft as none rather than
    // as zero.
    f.showAdminFee = e.adminFee && *e.adminFee > 0;
    f.showReimbursed = e.reimbursedAmount && *e.reimbursedAmount > 0;
    return f;
}

// ---- Lists

QStringList SpendingEntryForm::categoryOptions(const SpendingFormContext& context) const
{
    // Without a document the list is empty, a new form gets no category, and `canSave` refuses it
    // for that.
    QStringList options;
    if (context.document)
        options = type == SpendingType::expense ? context.document->customCategories.expense
                                                : context.document->customCategories.income;
    // An edited entry keeps offering its own category, even after it left the list.
    if (entry && !category.isEmpty() && !options.contains(category)) options.prepend(category);
    return options;
}

QStringList SpendingEntryForm::subcategoryOptions(const SpendingFormContext& context) const
{
    // Only expenses have subcategories. A category without any gives an empty list.
    if (type == SpendingType::income || !context.document) return {};
    return context.document->customSubcategories.value(category);
}

// The lines an income can be deposited to. Credit cards are left out, so `selectedDepositLine`
// finds nothing for the id of one.
QList<CreditLine> SpendingEntryForm::debitLines(const SpendingFormContext& context)
{
    QList<CreditLine> out;
    if (context.document)
        for (const CreditLine& l : context.document->creditLines)
            if (l.type == CreditLineType::debitCard) out.append(l);
    return out;
}

QList<CreditLine> SpendingEntryForm::expenseLines(const SpendingFormContext& context)
{
    QList<CreditLine> out;
    if (context.document)
        for (const CreditLine& l : context.document->creditLines)
            if (l.type == CreditLineType::creditCard || l.type == CreditLineType::debitCard) out.append(l);
    return out;
}

// None for an income, and also when the chosen id no longer leads to a card in the document.
// `expenseCreditLineId` can therefore be set while this is none, and the methods that test the id
// answer differently from those that ask for the line.
std::optional<CreditLine> SpendingEntryForm::selectedExpenseLine(const SpendingFormContext& context) const
{
    if (type != SpendingType::expense) return std::nullopt;
    return lineWithId(expenseLines(context), expenseCreditLineId);
}

std::optional<CreditLine> SpendingEntryForm::selectedDepositLine(const SpendingFormContext& context) const
{
    if (type != SpendingType::income) return std::nullopt;
    return lineWithId(debitLines(context), depositCreditLineId);
}

// ---- Reactions

void SpendingEntryForm::setType(SpendingType next, const SpendingFormContext& context)
{
    // Choosing the same type again must not wipe the category and the lines already picked.
    if (next == type) return;
    type = next;
    // Read straight from the document, because `categoryOptions` would put the old type's category
    // at the front when an entry is being edited.
    const QStringList options =
        context.document ? (type == SpendingType::expense ? context.document->customCategories.expense
                                                          : context.document->customCategories.income)
                         : QStringList();
    category = options.isEmpty() ? QString() : options.first();
    subcategory.reset();
    // Both lines and the paid currency belong to the type just left. If they stayed, the amount
    // could be read in the currency of a line the form no longer uses.
    depositCreditLineId.reset();
    expenseCreditLineId.reset();
    paidCurrency.reset();
}

void SpendingEntryForm::setAmountText(const QString& text, const SpendingFormContext& context)
{
    amount.text = text;
    refreshCharged(context);
}

void SpendingEntryForm::setExpenseCard(const std::optional<QString>& lineId, const SpendingFormContext& context)
{
    // The id goes in first, since `selectedExpenseLine` and `refreshCharged` below look the card
    // up through it.
    expenseCreditLineId = lineId;
    if (!lineId) {
        paidCurrency.reset();
    } else if (const auto line = selectedExpenseLine(context)) {
        // A paid currency equal to the new card's own is no second currency any more, so the
        // amount typed becomes the charge itself.
        if (paidCurrency && *paidCurrency == cardCurrency(*line, context)) paidCurrency.reset();
    }
    refreshCharged(context);
}

// With a card selected the code is what was paid in, and the card's own currency stays as it is;
// without one it becomes the currency of the entry. The code is returned in upper case, or none
// for the base currency.
std::optional<QString> SpendingEntryForm::selectCurrency(const QString& code, const SpendingFormContext& context)
{
    const QString c = code.toUpper();
    if (const auto line = selectedExpenseLine(context)) {
        if (c == cardCurrency(*line, context)) {
            paidCurrency.reset();
            chargedText.clear();
            refreshCharged(context);
        } else {
            // A charge typed by hand is given up only on leaving the card's own currency; going
            // from one foreign currency to another keeps it. The question has to come before
            // `paidCurrency` changes, because the answer depends on it.
            if (!paidInOtherCurrency(context)) chargedEdited = false;
            paidCurrency = c;
            refreshCharged(context);
        }
    } else {
        entryCurrency = c;
    }
    if (c == locale::baseCurrencyCode()) return std::nullopt;
    return c;
}

// Notes the code when there is still no rate for it, then refreshes in either case, so that a rate
// which has just come in fills the charge.
void SpendingEntryForm::rateChecked(const QString& code, const SpendingFormContext& context)
{
    if (!context.rates.currentRate(code.toUpper())) rateCurrency = code.toUpper();
    refreshCharged(context);
}

void SpendingEntryForm::setChargedText(const QString& text)
{
    chargedText = text;
    // From here on `refreshCharged` leaves the charge alone and `amountBase` reads it instead of
    // the amount paid, even when the text is empty.
    chargedEdited = true;
}

// Works out the charge in the card's currency while the user has not typed it. An amount or rate
// it cannot use clears the old charge, so none is left standing beside an amount it does not
// belong to.
void SpendingEntryForm::refreshCharged(const SpendingFormContext& context)
{
    const auto line = selectedExpenseLine(context);
    if (!paidInOtherCurrency(context) || chargedEdited || !line || !paidCurrency) return;
    const auto v = spendingTypedIn(amount.text, *paidCurrency);
    if (!v || !(*v > 0)) {
        chargedText.clear();
        return;
    }
    const QString card = cardCurrency(*line, context);
    const auto rPaid = context.rates.currentRate(*paidCurrency);
    const auto rCard = context.rates.currentRate(card);
    if (!rPaid || !positive(rCard)) {
        chargedText.clear();
        return;
    }
    // Both rates are base units per unit, so the value goes through the base currency: 100 paid at
    // 1.1 on a card at 1.25 gives 100 × 1.1 / 1.25 = 88.
    const double charged = *v * *rPaid / *rCard;
    const int decimals = pennrook::currency::Currency::isZeroDecimal(card) ? 0 : 2;
    QString text = pennrook::currency::formatAmountNumber(charged, decimals);
    // The commas come out so that `groupAmountInput` gets plain digits to group.
    text.remove(u',');
    chargedText = locale::groupAmountInput(text);
}

// ---- Currencies

QString SpendingEntryForm::cardCurrency(const CreditLine& line, const SpendingFormContext& context) const
{
    return line.currency ? line.currency->toUpper() : context.displayCode();
}

// The currency in which the fee, the reimbursement and the charge are typed. The amount field
// shares it unless the card was paid in another currency.
QString SpendingEntryForm::accountCurrency(const SpendingFormContext& context) const
{
    if (const auto line = selectedExpenseLine(context)) return cardCurrency(*line, context);
    if (const auto line = selectedDepositLine(context)) return cardCurrency(*line, context);
    return entryCurrency;
}

// True also means that a card is selected and `paidCurrency` is set; other methods dereference
// `paidCurrency` on the strength of it.
bool SpendingEntryForm::paidInOtherCurrency(const SpendingFormContext& context) const
{
    const auto line = selectedExpenseLine(context);
    return line && paidCurrency && *paidCurrency != cardCurrency(*line, context);
}

QString SpendingEntryForm::amountCurrency(const SpendingFormContext& context) const
{
    const auto line = selectedExpenseLine(context);
    if (!line) return entryCurrency;
    return paidInOtherCurrency(context) ? *paidCurrency : cardCurrency(*line, context);
}

// Unlike `amountCurrency`, this follows the deposit line of an income.
QString SpendingEntryForm::heroCurrency(const SpendingFormContext& context) const
{
    return paidInOtherCurrency(context) ? *paidCurrency : accountCurrency(context);
}

// A deposit line settles the currency, so there is nothing to pick. With one currency in use the
// picker still shows while the form holds a different one, so that the choice can be changed back.
bool SpendingEntryForm::showsCurrencyPicker(const SpendingFormContext& context) const
{
    if (selectedDepositLine(context)) return false;
    if (context.usesMultipleCurrencies) return true;
    if (selectedExpenseLine(context)) return paidInOtherCurrency(context);
    return entryCurrency != context.displayCode();
}

QString SpendingEntryForm::chargedAmountText(const SpendingFormContext& context) const
{
    return paidInOtherCurrency(context) ? chargedText : amount.text;
}

std::optional<QString> SpendingEntryForm::missingRateCurrency(const SpendingFormContext& context) const
{
    const QString account = accountCurrency(context);
    if (account != context.displayCode() && !context.rate(account)) return account;
    // Once the charge is typed by hand, the paid currency's rate is no longer needed to get the
    // base value, so its absence holds nothing up.
    if (paidInOtherCurrency(context) && !chargedEdited && !context.rates.currentRate(*paidCurrency))
        return *paidCurrency;
    return std::nullopt;
}

// ---- Base values

namespace {

// A money field in the account currency as the base amount: at that currency's rate when it is not
// the display currency, else display money (the stored amount while untouched).
std::expected<double, locale::AmountIssue> spendingBaseReading(const TxMoney& money, const QString& account,
                                                       const SpendingFormContext& context)
{
    // Without a rate the text falls through and is read as display money. That value does not get
    // saved, because `canSave` refuses while `missingRateCurrency` names the account currency.
    if (account != context.displayCode())
        if (const auto r = context.rate(account)) return pennrook::currency::readMoneyAtRate(money.text, *r, pennrook::currency::moneyRule(account));
    // A field nobody touched gives back the stored value itself, not the one its text would read
    // as, so saving without a change does not shift the amount.
    if (money.isUntouched() && money.initialValue) return *money.initialValue;
    return pennrook::currency::readMoneyInput(money.text, context.display, pennrook::currency::moneyRule(context.displayCode()));
}

}  // namespace

std::optional<double> SpendingEntryForm::baseAmount(const TxMoney& money, const SpendingFormContext& context) const
{
    return spendingValueOf(spendingBaseReading(money, accountCurrency(context), context));
}

std::optional<double> SpendingEntryForm::amountBase(const SpendingFormContext& context) const
{
    if (paidInOtherCurrency(context)) {
        // While the charge follows today's rate, what was paid is the amount typed: the base value
        // is read from it at its currency's rate, so that it reads back as typed, not from the
        // charge cut to the card currency's decimals (IDR 1,000,000 as $61.98, then Rp999,961).
        if (!chargedEdited)
            if (const auto r = context.rate(*paidCurrency))
                return spendingValueOf(pennrook::currency::readMoneyAtRate(amount.text, *r, pennrook::currency::moneyRule(*paidCurrency)));
        return baseAmount(TxMoney{chargedText, {}, std::nullopt, std::nullopt}, context);
    }
    return baseAmount(amount, context);
}

double SpendingEntryForm::adminFeeBase(const SpendingFormContext& context) const
{
    // A hidden fee counts as 0 even if its text is still there. Text that cannot be read is 0 here
    // too; its issue is reported by `amountIssue`, which `canSave` asks first.
    if (type == SpendingType::income || !showAdminFee) return 0;
    return baseAmount(adminFee, context).value_or(0);
}

double SpendingEntryForm::reimbursedBase(const SpendingFormContext& context) const
{
    if (type == SpendingType::income || !showReimbursed) return 0;
    return baseAmount(reimbursed, context).value_or(0);
}

// ---- Validation and saving

bool SpendingEntryForm::needsDescription() const
{
    // Tests the id and not the line found, the same condition under which the save makes a charge.
    // Spaces and tabs alone count as no description.
    return type == SpendingType::expense && expenseCreditLineId && trimmedSpacesAndTabs(description).isEmpty();
}

std::optional<QString> SpendingEntryForm::amountIssue(const SpendingFormContext& context) const
{
    const QString account = accountCurrency(context);
    const auto inAccount = [&](const TxMoney& money) -> std::optional<QString> {
        // Filled by the form from a stored amount: not typed, so not read by the typing rule.
        if (money.isUntouched() && account == context.displayCode()) return std::nullopt;
        return locale::amountIssueMessage(spendingBaseReading(money, account, context), pennrook::currency::moneyRule(account));
    };
    if (paidInOtherCurrency(context)) {
        const auto rule = pennrook::currency::moneyRule(*paidCurrency);
        // What was paid is checked by its own currency's rule and the charge by the card's, since
        // the two can allow different decimals. The first issue found is the one returned.
        if (auto issue = locale::amountIssueMessage(locale::readTypedAmount(amount.text, rule), rule)) return issue;
        if (auto issue = inAccount(TxMoney{chargedText, {}, std::nullopt, std::nullopt})) return issue;
    } else if (auto issue = inAccount(amount)) {
        return issue;
    }
    if (type == SpendingType::expense && showAdminFee)
        if (auto issue = inAccount(adminFee)) return issue;
    if (type == SpendingType::expense && showReimbursed)
        if (auto issue = inAccount(reimbursed)) return issue;
    return std::nullopt;
}

bool SpendingEntryForm::canSave(const SpendingFormContext& context) const
{
    if (amountIssue(context)) return false;
    // Needed even when the charge was typed by hand: the base value then comes from the charge and
    // says nothing about the amount paid.
    if (paidInOtherCurrency(context) && !positive(spendingTypedIn(amount.text, *paidCurrency))) return false;
    const auto base = amountBase(context);
    if (!positive(base) || *base > kLargestTyped) return false;
    const double fee = adminFeeBase(context);
    const double back = reimbursedBase(context);
    if (!std::isfinite(fee) || fee < 0 || !std::isfinite(back) || back < 0) return false;
    // The net may reach zero but not go below it: with 100 and a fee of 5, 105 reimbursed passes
    // and 106 does not.
    if (fee + *base < back) return false;
    if (needsDescription()) return false;
    if (category.isEmpty()) return false;
    return !missingRateCurrency(context);
}

// None does not mean the form can be saved: text that breaks the typing rule is reported by
// `amountIssue` alone, and an amount still missing is passed over in silence.
std::optional<QString> SpendingEntryForm::validationMessage(const SpendingFormContext& context) const
{
    // A rate that is missing is said as soon as an amount is typed: without it the amount cannot
    // be turned into the base currency at all.
    if (const auto code = missingRateCurrency(context); code && positive(spendingTypedIn(amount.text, amountCurrency(context))))
        return locale::localize(u"mac.transactionsNoRate", {{u"code", *code}});
    const auto base = amountBase(context);
    if (!base || !(*base > 0)) return std::nullopt;
    if (reimbursedBase(context) > adminFeeBase(context) + *base)
        return locale::localize(u"mac.transactionsReimbursedTooHigh");
    if (needsDescription()) return locale::localize(u"cards.enterDescription");
    // The last thing Save waits for once an amount is typed: without it Save would stay off unsaid.
    if (category.isEmpty()) return locale::localize(u"spending.chooseCategory");
    return std::nullopt;
}

// Each money field goes in twice, as a base value and as typed in the account currency.
// `convertSpendingAmounts` uses the typed one when it has a rate for the entry's day and falls
// back on the base value otherwise. `opening` stays unset here.
SpendingEntryDraft SpendingEntryForm::draft(const SpendingFormContext& context) const
{
    const bool expense = type == SpendingType::expense;
    SpendingEntryDraft d;
    d.existing = entry;
    d.type = type;
    d.category = category;
    d.subcategory = subcategory;
    d.amount = amountBase(context).value_or(0);
    d.date = calendar::dayKey(date);
    d.description = trimmedSpacesAndTabs(description);
    // The id goes in even when its card has left the document, so that the save is refused instead
    // of storing the expense as an entry without a card.
    if (expense) d.expenseCardId = expenseCreditLineId;
    // Set whatever the type; `savingSpendingEntry` reads it only for an income.
    d.depositCardId = depositCreditLineId;
    if (expense && showAdminFee) d.adminFee = adminFeeBase(context);
    if (expense && showReimbursed) d.reimbursedAmount = reimbursedBase(context);
    const QString account = accountCurrency(context);
    d.typedCurrency = account;
    d.typedAmount = spendingTypedIn(chargedAmountText(context), account);
    if (expense && showAdminFee) d.typedFee = spendingTypedIn(adminFee.text, account);
    if (expense && showReimbursed) d.typedReimbursed = spendingTypedIn(reimbursed.text, account);
    if (paidInOtherCurrency(context)) {
        d.foreignCurrency = paidCurrency;
        d.foreignAmount = spendingTypedIn(amount.text, *paidCurrency);
        // Tells the conversion to take the base amount from what was paid, not from the rounded
        // charge. A charge typed by hand switches this off and counts as it stands.
        d.chargeFollowsPaid = !chargedEdited;
    }
    return d;
}

bool SpendingEntryForm::usesNoCard(const SpendingFormContext& context) const
{
    return !selectedExpenseLine(context) && !selectedDepositLine(context);
}

// ---- Sections

bool SpendingEntryForm::showsMoreCardOptions() const
{
    return offersMoreCardOptions && type == SpendingType::expense && expenseCreditLineId.has_value();
}

// Hands the texts over as typed, not as converted values, so the card form starts from the same
// input. Its amount is the charge; what was paid goes along separately, and only when it is in
// another currency.
CardFormSeed SpendingEntryForm::cardFormSeed(const SpendingFormContext& context) const
{
    const bool other = paidInOtherCurrency(context);
    CardFormSeed s;
    s.amountText = chargedAmountText(context);
    s.description = description;
    if (!category.isEmpty()) s.category = category;
    s.subcategory = subcategory;
    s.date = date;
    s.showAdminFee = showAdminFee;
    s.adminFeeText = adminFee.text;
    s.showReimbursed = showReimbursed;
    s.reimbursedText = reimbursed.text;
    if (other) s.foreignCurrency = paidCurrency;
    if (other) s.foreignAmountText = amount.text;
    s.chargedEdited = chargedEdited;
    return s;
}

std::optional<QString> SpendingEntryForm::rateText(const SpendingFormContext& context) const
{
    const auto line = selectedExpenseLine(context);
    if (!line || !paidCurrency) return std::nullopt;
    const QString card = cardCurrency(*line, context);
    const auto rCard = context.rates.currentRate(card);
    if (!rCard) return std::nullopt;
    // Takes base units per unit of each currency and puts the dearer one on the left, so the
    // number is not below 1. Card 1 and paid 0.008 give 125 paid units for one card unit; card 1
    // and paid 1.1 turn it round to 1.10 card units for one paid unit.
    const auto pair = [&](double cardRate, double paidRate) -> QString {
        if (!(cardRate > 0) || !(paidRate > 0)) return {};
        const double q = cardRate / paidRate;
        const auto number = [](double v) { return pennrook::currency::formatAmountNumber(v, v < 1000 ? 2 : 0); };
        if (q >= 1)
            return pennrook::currency::currencySymbol(card) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(*paidCurrency) +
                   number(q);
        return pennrook::currency::currencySymbol(*paidCurrency) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(card) +
               number(paidRate / cardRate);
    };
    if (chargedEdited) {
        const auto a = spendingTypedIn(amount.text, *paidCurrency);
        const auto k = spendingTypedIn(chargedText, card);
        if (!positive(a) || !positive(k)) return std::nullopt;
        // The rate the typed charge amounts to, not today's: 100 paid and charged as 80 on a card
        // at 1.25 makes the paid currency worth 80 × 1.25 / 100 = 1 base unit.
        return pair(*rCard, *k * *rCard / *a);
    }
    const auto p = context.rates.currentRate(*paidCurrency);
    if (!p) return std::nullopt;
    return locale::localize(u"currency.todayRate", {{u"rate", pair(*rCard, *p)}});
}

QString SpendingEntryForm::descriptionPromptKey() const
{
    return type == SpendingType::expense && expenseCreditLineId ? QStringLiteral("spending.descriptionPlaceholder")
                                                                : QStringLiteral("spending.descriptionOptional");
}

bool SpendingEntryForm::outlinesDescription(const SpendingFormContext& context) const
{
    // Waits for a usable amount, so that a form just opened does not start with the description
    // marked.
    return needsDescription() && positive(amountBase(context));
}

}  // namespace pennrook::model::spending
