/*
 * Holds the state and rules of the sheet that adds or edits one card transaction, from opening it
 * to the draft handed over for saving. open() fills the fields from a stored transaction, then
 * from a seed, and the setters keep the charge, the paid currency and the selected card in step
 * through recomputeCharged(). The questions the sheet asks are worked out afresh from the fields,
 * the Inputs and the rates passed in, so nothing derived is cached except the charge text. Amounts
 * are compared and summed in base currency: displayRate is display units per base unit, whereas
 * FxRates gives base units per unit of a currency. draft() yields nothing until canSave() holds.
 */
#include "model/cards/CardTransactionForm.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "locale/BaseCurrency.h"
#include "model/document/CreditLineOperations.h"
#include "model/cards/CardSheetForms.h"
#include "model/currency/ExchangeRateForm.h"
#include "model/rewards/Rewards.h"
#include "platform/TypedText.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"

#include <cmath>

namespace pennrook::model::cards {

using locale::localize;
using currency::decimalInputText;
using platform::trimmedSpacesAndTabs;

namespace {

// Takes out the grouping commas of a formatted number so that groupAmountInput gets plain digits
// to group.
QString withoutCommas(QString text) { return text.remove(QLatin1Char(',')); }

// Money typed in a currency: its decimals, never below zero.
std::optional<double> cardTxTypedIn(const QString& text, const QString& code)
{
    // No rate is applied, so the result is in units of `code` itself, not a base amount.
    return readPlainNumber(text, pennrook::currency::moneyRule(code));
}

std::optional<double> positiveRate(std::optional<double> rate)
{
    // Callers multiply or divide by the rate after checking only that there is one, so zero,
    // negative, infinite and NaN rates all become "no rate" here.
    if (rate && std::isfinite(*rate) && *rate > 0) return rate;
    return std::nullopt;
}

// Currency codes are compared and looked up in upper case, so that "usd" and "USD" count as one
// currency.
QString upperTxCode(const QString& code) { return code.toUpper(); }

// A field's text for an amount in a card's own currency: rounded to cents, unrounded digits after.
QString cardFieldText(double value)
{
    return locale::groupAmountInput(decimalInputText(pennrook::currency::roundHalfAwayFromZero(value, 2)));
}

// Filled from a stored amount. On a card with its own currency the field shows that currency
// through `ratio` (card units per base unit) and remembers the exact stored amounts as well.
spending::TxMoney seededMoney(std::optional<double> base, std::optional<double> ratio, double displayRate)
{
    // With no stored amount the field starts empty; with no ratio it is shown in the display
    // currency instead.
    if (!base) return {};
    if (!ratio) return spending::TxMoney::fromBase(*base, displayRate);
    spending::TxMoney money;
    const double cardValue = *base * *ratio;
    // The text is rounded but the remembered values are not: a base of 100 at ratio 0.12349 shows
    // 12.35, while initialCardValue stays 12.349 and initialValue 100. A product that is not
    // finite leaves the field empty.
    money.text = std::isfinite(cardValue) ? cardFieldText(cardValue) : QString();
    money.initialText = money.text;
    money.initialValue = *base;
    money.initialCardValue = cardValue;
    return money;
}

QString pointsNumberText(double value)
{
    // A number that is not finite or lies beyond 1e18 shows as a dash; otherwise whole counts have
    // no decimals and others have one, such as 12 and 12.5.
    if (!std::isfinite(value) || std::abs(value) > 1e18) return QStringLiteral("-");
    return pennrook::currency::MoneyNumberFormatters::format(value, value == std::floor(value) ? 0 : 1);
}

QString ratePhraseNumber(double value) { return pennrook::currency::formatAmountNumber(value, value >= 1000 ? 0 : 2); }

// "$1 = Rp16,000": one unit of the dearer currency in the other.
QString ratePhrase(const QString& k, double rk, const QString& from, double rf)
{
    // Written as !(x > 0) so that NaN is turned away along with zero and negative rates, before
    // either is used as a divisor.
    if (!(rk > 0) || !(rf > 0)) return {};
    // Both rates are base units per unit, so r is how many units of `from` one unit of `k` buys.
    // With rk 16,000 and rf 1 it is 16,000 and `k` leads the phrase; with the two swapped it is
    // below 1, and the second form turns it over to keep the number at 1 or more.
    const double r = rk / rf;
    if (r >= 1) return pennrook::currency::currencySymbol(k) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(from) + ratePhraseNumber(r);
    return pennrook::currency::currencySymbol(from) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(k) + ratePhraseNumber(rf / rk);
}

}  // namespace

QString maskedLabel(const CreditLine& line)
{
    QString label = displayName(line);
    if (line.last4) label += QStringLiteral(" \u2022\u2022") + *line.last4;
    return label;
}

// Reads back where a reimbursement went from the stored fields. The order decides when several are
// set: pending beats a card, and a card beats a bare date, which stands for cash. Nothing is
// returned for a payment, for a charge without a reimbursement, or for a reimbursement with no
// place recorded.
std::optional<transactions::ReimbursementDestination> storedDestination(const Transaction& tx)
{
    if (!(tx.amount > 0) || !tx.reimbursedAmount || !(*tx.reimbursedAmount > 0)) return std::nullopt;
    if (tx.reimbursedPending.value_or(false)) return transactions::ReimbursementDestination::pending();
    if (tx.reimbursedToLineId) return transactions::ReimbursementDestination::line(*tx.reimbursedToLineId);
    if (tx.reimbursedDate) return transactions::ReimbursementDestination::cash();
    return std::nullopt;
}

CardTransactionForm CardTransactionForm::open(const CreditLine& line, const std::optional<Transaction>& existing,
                                              bool isPayment, const std::optional<spending::CardFormSeed>& seed, const Inputs& in,
                                              const pennrook::currency::FxRates& rates, const QDateTime& now)
{
    CardTransactionForm f;
    f.line = line;
    f.existing = existing;
    f.selectedLineId = line.id;
    // For a stored transaction the sign of its amount decides the kind and isPayment is ignored; a
    // zero amount counts as a charge.
    f.kind = existing ? (existing->amount < 0 ? transactions::CardTransactionKind::payment : transactions::CardTransactionKind::charge)
                      : (isPayment ? transactions::CardTransactionKind::payment : transactions::CardTransactionKind::charge);
    f.date = now;

    if (existing) {
        const Transaction& tx = *existing;
        const double fee = tx.adminFee.value_or(0);
        std::optional<double> ratio;
        // One ratio, taken from the transaction's own amount, serves the amount, the fee and the
        // reimbursement, so the three fields agree. If a stored 160,000 comes to 10 on the card,
        // the ratio is 0.0000625 and a fee of 16,000 shows as 1. A zero amount would divide by
        // zero, so it leaves the ratio unset.
        if (line.currency && tx.amount != 0) {
            const double r = std::abs(amountInCardCurrency(line, tx, rates) / tx.amount);
            if (std::isfinite(r)) ratio = r;
        }
        // The stored amount includes the fee while the form keeps them in separate fields: a
        // stored charge of 105 with a fee of 5 opens as 100 and 5. The sign is dropped because
        // `kind` carries it.
        f.amount = seededMoney(std::abs(tx.amount) - fee, ratio, in.displayRate);
        f.adminFee = seededMoney(tx.adminFee, ratio, in.displayRate);
        f.reimbursed = seededMoney(tx.reimbursedAmount, ratio, in.displayRate);
        f.showAdminFee = tx.adminFee && *tx.adminFee > 0;
        f.showReimbursed = tx.reimbursedAmount && *tx.reimbursedAmount > 0;
        f.description = tx.description;
        const QDate day = QDate::fromString(tx.date.left(10), QStringLiteral("yyyy-MM-dd"));
        // A stored date that does not parse leaves the date at `now`.
        if (day.isValid()) f.date = day.startOfDay();
        f.category = tx.category;
        f.subcategory = tx.subcategory;
        if (tx.foreignCurrency) {
            f.isForeign = true;
            f.foreignCurrency = *tx.foreignCurrency;
            // The stored charge counts as edited, because otherwise recomputeCharged() at the end
            // of open() would replace it with a conversion at today's rate.
            f.chargedEdited = true;
        }
        if (tx.foreignAmount) {
            const QString code = upperTxCode(tx.foreignCurrency.value_or(QStringLiteral("USD")));
            const int decimals = pennrook::currency::Currency::isZeroDecimal(code) ? 0 : 2;
            f.foreignAmountText = locale::groupAmountInput(withoutCommas(pennrook::currency::formatAmountNumber(*tx.foreignAmount, decimals)));
        }
        // A transaction without a channel counts as online; only the exact word "offline" turns
        // this off.
        f.isOnline = tx.channel.value_or(QStringLiteral("online")) != QLatin1String("offline");
        f.earnsPointsOverride = tx.earnsPoints;
        if (tx.pointsOverride) f.pointsOverrideText = decimalInputText(*tx.pointsOverride);
        f.doubledOverride = tx.doubledOverride.value_or(false);
        f.showPointsOptions = tx.earnsPoints || tx.pointsOverride || tx.doubledOverride.value_or(false);
        f.fundedByDebitLineId = tx.fundedByDebitLineId;
        if (const auto destination = storedDestination(tx)) {
            switch (destination->kind) {
            case transactions::ReimbursementDestination::Kind::pending: f.paybackChoice = PaybackChoice::notYet(); break;
            case transactions::ReimbursementDestination::Kind::cash: f.paybackChoice = PaybackChoice::cash(); break;
            case transactions::ReimbursementDestination::Kind::line:
                // A reimbursement to the card the form opened on becomes "this card", which later
                // follows the selected card; one to another line keeps that line's id.
                f.paybackChoice = destination->lineId == line.id ? PaybackChoice::thisCard() : PaybackChoice::debit(destination->lineId);
                break;
            }
        } else {
            const bool reimbursedCharge = tx.amount > 0 && tx.reimbursedAmount && *tx.reimbursedAmount > 0;
            // A reimbursed charge with no recorded destination opens with no choice, so that a
            // save does not turn the unknown into "not yet". Everything else starts at "not yet".
            f.paybackChoice = reimbursedCharge ? std::nullopt : std::optional(PaybackChoice::notYet());
        }
    }

    // The seed comes after the stored transaction and so wins over it. Its amounts, fee,
    // reimbursement and description replace the fields outright, while the date, categories and
    // foreign currency do so only when the seed has them.
    if (seed) {
        // Seeded amounts are text alone, with no stored value behind them that could stand in for
        // what the text says.
        f.amount = spending::TxMoney{seed->amountText, {}, std::nullopt, std::nullopt};
        f.adminFee = spending::TxMoney{seed->adminFeeText, {}, std::nullopt, std::nullopt};
        f.reimbursed = spending::TxMoney{seed->reimbursedText, {}, std::nullopt, std::nullopt};
        f.showAdminFee = seed->showAdminFee;
        f.showReimbursed = seed->showReimbursed;
        f.description = seed->description;
        // Only the day is taken from the seed; the time of day stays as it was.
        if (seed->date.isValid()) f.date = QDateTime(seed->date, f.date.time());
        if (seed->category) f.category = seed->category;
        if (seed->subcategory) f.subcategory = seed->subcategory;
        if (seed->foreignCurrency) {
            f.isForeign = true;
            f.foreignCurrency = *seed->foreignCurrency;
            f.foreignAmountText = seed->foreignAmountText;
            f.chargedEdited = seed->chargedEdited;
        }
    }
    if (f.foreignCurrency.isEmpty()) f.foreignCurrency = QStringLiteral("USD");
    // Runs last because it needs the kind, the currency, the foreign amount and chargedEdited all
    // settled.
    f.recomputeCharged(in, rates);
    return f;
}

// ---- Cards

QList<CreditLine> CardTransactionForm::sameTypeLines(const Inputs& in) const
{
    QList<CreditLine> out;
    for (const CreditLine& l : in.lines)
        if (l.type == line.type) out.append(l);
    return out;
}

// Looks the card up in the current lines on every call and returns a copy. If the id is gone, or
// belongs to a line of another type, the card the form opened on is used, so callers need not
// handle a missing card.
CreditLine CardTransactionForm::selectedLine(const Inputs& in) const
{
    for (const CreditLine& l : in.lines)
        if (l.type == line.type && l.id == selectedLineId) return l;
    return line;
}

QList<CreditLine> CardTransactionForm::debitLines(const Inputs& in) const
{
    QList<CreditLine> out;
    for (const CreditLine& l : in.lines)
        if (l.type == CreditLineType::debitCard) out.append(l);
    return out;
}

QList<CreditLine> CardTransactionForm::paybackLines(const Inputs& in) const
{
    // The selected card is left out because PaybackChoice has its own "this card" entry for it.
    const QString selected = selectedLine(in).id;
    QList<CreditLine> out;
    for (const CreditLine& l : in.lines)
        if (l.type == CreditLineType::debitCard && l.id != selected) out.append(l);
    return out;
}

bool CardTransactionForm::showsFunding(const Inputs& in) const
{
    // Funding is asked for only when a credit card is being paid off and there is a debit card to
    // choose. draft() uses the same test to decide whether the chosen id is recorded.
    return selectedLine(in).type == CreditLineType::creditCard && kind == transactions::CardTransactionKind::payment &&
           !debitLines(in).isEmpty();
}

// ---- Currencies and amounts

QString CardTransactionForm::cardCurrency(const Inputs& in) const
{
    const CreditLine selected = selectedLine(in);
    // A card without a currency of its own is kept in the display currency.
    return upperTxCode(selected.currency.value_or(in.displayCode));
}

QString CardTransactionForm::entryCurrency(const Inputs& in) const
{
    return isForeignCharge() ? upperTxCode(foreignCurrency) : cardCurrency(in);
}

bool CardTransactionForm::foreignAmountMissing() const
{
    if (!isForeignCharge()) return false;
    const auto f = cardTxTypedIn(foreignAmountText, upperTxCode(foreignCurrency));
    // Unreadable text, zero and an empty result all count as missing, which blocks saving through
    // canSave().
    return !f || !(*f > 0);
}

namespace {

// A typed field of the form: card-currency money at today's rate on a card kept in a currency of
// its own, else display-currency money.
std::expected<double, locale::AmountIssue> cardTxTypedMoney(const QString& text, const CreditLine& selected,
                                                      const CardTransactionForm::Inputs& in, const pennrook::currency::FxRates& rates)
{
    if (selected.currency) {
        const QString code = upperTxCode(*selected.currency);
        if (const auto r = positiveRate(rates.currentRate(code))) return pennrook::currency::readMoneyAtRate(text, *r, pennrook::currency::moneyRule(code));
    }
    // Here the typed figure is divided by displayRate, whereas a card rate multiplies it; both
    // ways end in a base amount.
    return locale::readTypedAmount(text, in.displayRate, pennrook::currency::moneyRule(in.displayCode));
}

}  // namespace

std::optional<double> CardTransactionForm::moneyValue(const spending::TxMoney& money, const Inputs& in,
                                                      const pennrook::currency::FxRates& rates) const
{
    // An untouched field gives back the stored base amount rather than its rounded text, so
    // opening and saving does not shift the value by a fraction. Edited text is read at today's
    // rate, and nothing is returned when it does not read.
    if (money.isUntouched()) return money.initialValue;
    const auto value = cardTxTypedMoney(money.text, selectedLine(in), in, rates);
    return value ? std::optional<double>(*value) : std::nullopt;
}

// Returns the first problem found: foreign amount, amount, fee, reimbursement, points, then
// reward. Fields that do not apply are skipped, so bad text left in a fee field that is switched
// off does not block saving.
std::optional<QString> CardTransactionForm::amountIssue(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    const CreditLine selected = selectedLine(in);
    const auto moneyIssue = [&](const spending::TxMoney& money) -> std::optional<QString> {
        // A stored value stands without its text being read again, so it raises no complaint.
        if (money.isUntouched()) return std::nullopt;
        return locale::amountIssueMessage(cardTxTypedMoney(money.text, selected, in, rates), pennrook::currency::moneyRule(cardCurrency(in)));
    };
    const bool charge = kind == transactions::CardTransactionKind::charge;
    if (isForeignCharge()) {
        const auto rule = pennrook::currency::moneyRule(upperTxCode(foreignCurrency));
        if (auto issue = locale::amountIssueMessage(locale::readTypedAmount(foreignAmountText, rule), rule)) return issue;
    }
    if (auto issue = moneyIssue(amount)) return issue;
    if (charge && showAdminFee)
        if (auto issue = moneyIssue(adminFee)) return issue;
    if (charge && showReimbursed)
        if (auto issue = moneyIssue(reimbursed)) return issue;
    if (showsPoints(in))
        if (auto issue = locale::amountIssueMessage(locale::readTypedAmount(pointsOverrideText, pointsRule()), pointsRule()))
            return issue;
    // Rewards can pay only for a new charge, so their field is checked only there. Points are read
    // as a plain count, cashback as money in the display currency.
    if (charge && !existing && usePointsOrCashback) {
        if (rewardSource == RewardSource::points)
            return locale::amountIssueMessage(locale::readTypedAmount(rewardAmountText, pointsRule()), pointsRule());
        const auto rule = pennrook::currency::moneyRule(in.displayCode);
        return locale::amountIssueMessage(locale::readTypedAmount(rewardAmountText, in.displayRate, rule), rule);
    }
    return std::nullopt;
}

// Adds base amounts, so the two fields can be summed directly. A field that does not read counts
// as zero here; refusing it is left to canSave().
double CardTransactionForm::chargeTotal(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    double total = moneyValue(amount, in, rates).value_or(0);
    if (showAdminFee) total += moneyValue(adminFee, in, rates).value_or(0);
    return total;
}

double CardTransactionForm::yourShare(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    const double total = chargeTotal(in, rates);
    const auto back = moneyValue(reimbursed, in, rates);
    if (!back) return total;
    // The share stops at zero: with a total of 100 and 120 paid back it is 0, not -20.
    return std::max(0.0, total - *back);
}

// Words the rate behind the charge. While the charge follows the foreign amount this is today's
// rate; once the charge is typed by hand it is the rate implied by the two typed figures. Nothing
// is returned when a needed rate or figure is absent.
std::optional<QString> CardTransactionForm::rateText(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    const QString k = cardCurrency(in);
    const auto rk = rates.currentRate(k);
    if (!rk) return std::nullopt;
    const QString from = isForeignCharge() ? upperTxCode(foreignCurrency) : k;
    if (!chargedEdited) {
        const auto rf = rates.currentRate(from);
        if (!rf) return std::nullopt;
        return localize(u"currency.todayRate", {{u"rate", ratePhrase(k, *rk, from, *rf)}});
    }
    const auto f = cardTxTypedIn(foreignAmountText, from);
    const auto t = cardTxTypedIn(amount.text, k);
    if (!f || !t || !(*f > 0) || !(*t > 0)) return std::nullopt;
    // The typed pair gives base units per unit of `from`, and ratePhrase divides rk by it, so rk
    // cancels out. For 100 paid and 6.25 charged at rk 16,000 this is 1,000, and 16,000 / 1,000
    // gives 16, the same as 100 / 6.25.
    return ratePhrase(k, *rk, from, *t * *rk / *f);
}

// ---- Points

bool CardTransactionForm::showsPoints(const Inputs& in) const
{
    const CreditLine selected = selectedLine(in);
    return selected.type == CreditLineType::creditCard && kind == transactions::CardTransactionKind::charge && selected.pointsProgram &&
           selected.pointsProgram->enabled;
}

bool CardTransactionForm::reachesPointStep(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    const CreditLine selected = selectedLine(in);
    const auto& program = selected.pointsProgram;
    if (!program || !program->enabled || !(program->pointsPerAmount > 0)) return false;
    // Measured on the amount without the fee. With 10,000 per step, 9,999 does not reach it and
    // 10,000 does.
    return moneyValue(amount, in, rates).value_or(0) >= program->pointsPerAmount;
}

bool CardTransactionForm::categoryDoubles(const Inputs& in) const
{
    const CreditLine selected = selectedLine(in);
    return category && selected.pointsProgram && selected.pointsProgram->doubleCategories &&
           selected.pointsProgram->doubleCategories->contains(*category);
}

double CardTransactionForm::estimatedPoints(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    if (!showsPoints(in)) return 0;
    // With no explicit choice, points need a full step; an explicit "no" gives none. An explicit
    // "yes" goes on to the calculation, where an amount below one step still comes to zero.
    if (!earnsPointsOverride) {
        if (!reachesPointStep(in, rates)) return 0;
    } else if (!*earnsPointsOverride) {
        return 0;
    }
    const PointsProgram program = *selectedLine(in).pointsProgram;
    if (!(program.pointsPerAmount > 0)) return 0;
    const double steps = std::floor(moneyValue(amount, in, rates).value_or(0) / program.pointsPerAmount);
    // Rounded down before doubling. For 25,000 at 10,000 per step there are 2 steps; at 1.25
    // points each that is 2.5, cut to 2, and doubling gives 4, not 5.
    const double points = std::floor(program.pointsAwarded.value_or(1) * steps);
    return doublePointsState(in) ? 2 * points : points;
}

std::optional<double> CardTransactionForm::typedPoints() const { return readPlainNumber(pointsOverrideText, pointsRule()); }

double CardTransactionForm::pointsToEarn(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    // A typed count replaces the estimate entirely: it is not doubled, and it holds even when the
    // estimate is zero. A typed 0 counts as typed.
    return typedPoints().value_or(estimatedPoints(in, rates));
}

QString CardTransactionForm::pointsLabel(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    QString label = localize(u"cards.earnsPoints");
    const double points = pointsToEarn(in, rates);
    if (points > 0) label += QLatin1Char(' ') + localize(u"cards.ptsSuffix", {{u"points", pointsNumberText(points)}});
    // The "2x" mark is shown only over an estimate, because a typed count is taken as it stands.
    if (doublePointsState(in) && pointsOverrideText.isEmpty()) label += QStringLiteral(" · 2x");
    return label;
}

// Tells why the points are doubled. The category is named first when it and the foreign currency
// both apply; the last key is for a purchase that only the manual switch can double.
QString CardTransactionForm::doubleHintKey(const Inputs& in) const
{
    if (categoryDoubles(in)) return QStringLiteral("cards.alreadyDoubled");
    if (isForeignCharge()) return QStringLiteral("cards.alreadyDoubledForeignCurrency");
    return QStringLiteral("cards.manuallyDouble");
}

bool CardTransactionForm::earnsPointsState(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    // Until the user chooses, the switch follows the amount and can flip as it is typed; after
    // that the choice holds.
    return earnsPointsOverride.value_or(reachesPointStep(in, rates));
}

bool CardTransactionForm::doublePointsState(const Inputs& in) const
{
    // Several reasons together still double only once. Turning doubledOverride off does not undo
    // doubling by category or by foreign currency.
    return categoryDoubles(in) || doubledOverride || isForeignCharge();
}

// ---- Paying with rewards

double CardTransactionForm::pointsAvailable(const Inputs& in) const
{
    const CreditLine selected = selectedLine(in);
    if (!selected.pointsProgram || !selected.pointsProgram->enabled) return 0;
    // Counted as of in.today, not as of the date chosen on the form.
    return rewards::earnedPoints(selected, in.today);
}

double CardTransactionForm::cashbackAvailable(const Inputs& in) const
{
    const CreditLine selected = selectedLine(in);
    if (!selected.cashbackProgram || !selected.cashbackProgram->enabled) return 0;
    return rewards::earnedCashback(selected, in.today);
}

bool CardTransactionForm::canPayWithPoints(const Inputs& in) const
{
    const CreditLine selected = selectedLine(in);
    // Points need a positive worth per point as well as a balance, since rewardPaymentValue()
    // multiplies by that worth.
    return pointsAvailable(in) > 0 && selected.pointsProgram && selected.pointsProgram->rupiahPerPoint &&
           *selected.pointsProgram->rupiahPerPoint > 0;
}

bool CardTransactionForm::canPayWithCashback(const Inputs& in) const { return cashbackAvailable(in) > 0; }

bool CardTransactionForm::offersRewardPayment(const Inputs& in) const
{
    return !existing && kind == transactions::CardTransactionKind::charge && (canPayWithPoints(in) || canPayWithCashback(in));
}

double CardTransactionForm::rewardAvailable(const Inputs& in) const
{
    // The unit depends on the source: money for cashback, a count for points. The typed reward is
    // read in the same unit, so the two can be compared.
    return rewardSource == RewardSource::cashback ? cashbackAvailable(in) : pointsAvailable(in);
}

std::optional<double> CardTransactionForm::typedRewardAmount(const Inputs& in) const
{
    // Points are a plain number: "1.5" is one and a half points, never fifteen.
    if (rewardSource == RewardSource::points) return readPlainNumber(rewardAmountText, pointsRule());
    // Cashback is typed in the display currency even on a card kept in another one, and comes back
    // as a base amount.
    return locale::parseTypedAmount(rewardAmountText, in.displayRate, pennrook::currency::moneyRule(in.displayCode));
}

// Gives what the reward takes off the charge, in money. With 500 points typed, 300 available and
// 100 per point, 300 are used and the result is 30,000.
double CardTransactionForm::rewardPaymentValue(const Inputs& in) const
{
    const auto typed = typedRewardAmount(in);
    if (!typed || !(*typed > 0)) return 0;
    const double used = std::min(rewardAvailable(in), *typed);
    if (rewardSource == RewardSource::cashback) return used;
    const CreditLine selected = selectedLine(in);
    if (!selected.pointsProgram || !selected.pointsProgram->rupiahPerPoint) return 0;
    return used * *selected.pointsProgram->rupiahPerPoint;
}

// Gives the amount to take from the reward balance in the balance's own unit, so for the same 500
// typed and 300 available it is 300 points, not their worth. Payments, stored transactions and a
// switch that is off give zero.
double CardTransactionForm::rewardAmountToUse(const Inputs& in) const
{
    if (kind != transactions::CardTransactionKind::charge || existing || !usePointsOrCashback) return 0;
    const auto typed = typedRewardAmount(in);
    if (!typed || !(*typed > 0)) return 0;
    return std::min(*typed, rewardAvailable(in));
}

void CardTransactionForm::setUsePointsOrCashback(const Inputs& in, bool on)
{
    usePointsOrCashback = on;
    if (!on) return;
    // Turning the switch on prefers cashback when there is some and starts with an empty field.
    // Turning it off leaves the source and text alone, as rewardAmountToUse() ignores them then.
    rewardSource = canPayWithCashback(in) ? RewardSource::cashback : RewardSource::points;
    rewardAmountText.clear();
}

void CardTransactionForm::setRewardSource(RewardSource source)
{
    // Choosing the same source again keeps the typed amount. A real change clears it, because the
    // same digits would mean money in one case and points in the other.
    if (source == rewardSource) return;
    rewardSource = source;
    rewardAmountText.clear();
}

// ---- Reimbursement

bool CardTransactionForm::hasReimbursedShare(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    if (kind != transactions::CardTransactionKind::charge || !showReimbursed) return false;
    const auto value = moneyValue(reimbursed, in, rates);
    return value && *value > 0;
}

std::optional<transactions::ReimbursementDestination> CardTransactionForm::reimbursementDestination() const
{
    if (!paybackChoice) return std::nullopt;
    switch (paybackChoice->kind) {
    case PaybackChoice::Kind::debit: return transactions::ReimbursementDestination::line(paybackChoice->lineId);
    // Resolved when asked, so "this card" means the card selected now, even if it was changed
    // after the choice was made.
    case PaybackChoice::Kind::thisCard: return transactions::ReimbursementDestination::line(selectedLineId);
    case PaybackChoice::Kind::notYet: return transactions::ReimbursementDestination::pending();
    case PaybackChoice::Kind::cash: return transactions::ReimbursementDestination::cash();
    }
    return std::nullopt;
}

// ---- Validity

bool CardTransactionForm::descriptionMissing() const { return trimmedSpacesAndTabs(description).isEmpty(); }

// Waits for a positive amount, so that a form just opened for a new transaction does not mark the
// empty description at once.
bool CardTransactionForm::outlinesDescription(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    const auto a = moneyValue(amount, in, rates);
    return a && *a > 0 && descriptionMissing();
}

// Returns an empty key while the amount is missing or not positive. After that the description is
// asked for before the foreign amount.
QString CardTransactionForm::warningKey(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    const auto a = moneyValue(amount, in, rates);
    if (!a || !(*a > 0)) return {};
    if (descriptionMissing()) return QStringLiteral("cards.enterDescription");
    if (foreignAmountMissing()) return QStringLiteral("cards.enterForeignAmount");
    return {};
}

bool CardTransactionForm::canSave(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    const auto a = moneyValue(amount, in, rates);
    // Stricter than warningKey(): text that does not read in the fee, reimbursement, points or
    // reward field also blocks saving, through amountIssue().
    return a && *a > 0 && !descriptionMissing() && !foreignAmountMissing() && !amountIssue(in, rates);
}

// ---- Reactions

void CardTransactionForm::recomputeCharged(const Inputs& in, const pennrook::currency::FxRates& rates)
{
    // A charge typed by hand is kept, whatever happens to the foreign amount or the rates.
    if (!isForeignCharge() || chargedEdited) return;
    const auto f = cardTxTypedIn(foreignAmountText, upperTxCode(foreignCurrency));
    if (!f || !(*f > 0)) {
        // An unreadable or zero amount empties the charge, so that the figure of an earlier amount
        // does not stay behind.
        amount.text.clear();
        return;
    }
    const QString from = upperTxCode(foreignCurrency);
    const QString to = cardCurrency(in);
    double value = *f;
    // The same currency on both sides needs no rate, so the figure carries over even when none is
    // known.
    if (from != to) {
        const auto rf = rates.currentRate(from);
        const auto rt = rates.currentRate(to);
        if (!rf || !rt || !(*rt > 0)) {
            amount.text.clear();
            return;
        }
        // Goes through the base currency: 1,000 at 2 base units each is 2,000, and at 8 base units
        // per card unit that is 250.
        value = *f * *rf / *rt;
    }
    const int decimals = pennrook::currency::Currency::isZeroDecimal(to) ? 0 : 2;
    amount.text = locale::groupAmountInput(withoutCommas(pennrook::currency::formatAmountNumber(value, decimals)));
}

bool CardTransactionForm::pickCurrency(const Inputs& in, const QString& code, const pennrook::currency::FxRates& rates)
{
    const QString c = upperTxCode(code);
    if (c == cardCurrency(in)) {
        // Back in the card's own currency, the number typed as the foreign amount becomes the
        // charge itself.
        if (isForeign) amount.text = foreignAmountText;
        isForeign = false;
        foreignAmountText.clear();
    } else {
        // On leaving the card's currency, the number already typed is taken as the amount paid
        // abroad and the charge is computed again. Moving from one foreign currency to another
        // keeps both the number and a charge typed by hand.
        if (!isForeign) {
            foreignAmountText = amount.text;
            chargedEdited = false;
        }
        isForeign = true;
        foreignCurrency = c;
    }
    recomputeCharged(in, rates);
    // The answer compares the picked code with the base currency, not with the card's, so it can
    // be true when the transaction is not foreign.
    return c != locale::baseCurrencyCode();
}

void CardTransactionForm::selectLine(const Inputs& in, const QString& id, const pennrook::currency::FxRates& rates)
{
    if (id == selectedLineId) return;
    // Set before the check below, because cardCurrency() reads the currency of the selected card.
    selectedLineId = id;
    // If the new card is kept in the currency that was paid, there is nothing left to convert: the
    // foreign amount becomes the charge. Otherwise the charge is worked out again in the new
    // card's currency, unless it was typed by hand.
    if (isForeign && upperTxCode(foreignCurrency) == cardCurrency(in)) {
        isForeign = false;
        amount.text = foreignAmountText;
        foreignAmountText.clear();
        return;
    }
    recomputeCharged(in, rates);
}

void CardTransactionForm::setForeignAmountText(const Inputs& in, const QString& text, const pennrook::currency::FxRates& rates)
{
    if (text == foreignAmountText) return;
    foreignAmountText = text;
    recomputeCharged(in, rates);
}

void CardTransactionForm::setChargedText(const QString& text)
{
    // Unchanged text is not an edit. If a field handing back the computed charge set
    // chargedEdited, the charge would stop following the foreign amount.
    if (text == amount.text) return;
    amount.text = text;
    chargedEdited = true;
}

// Turns the fields into what is saved. Each amount starts from the base value moneyValue() reads;
// on a card with its own currency and a usable rate for the day, card figures and the base amounts
// that go with them take over.
std::optional<transactions::CardTransactionDraft> CardTransactionForm::draft(const Inputs& in, const pennrook::currency::FxRates& rates) const
{
    if (!canSave(in, rates)) return std::nullopt;
    const auto a = moneyValue(amount, in, rates);
    const CreditLine selected = selectedLine(in);
    const QString day = calendar::dayKey(date.date());
    const bool charge = kind == transactions::CardTransactionKind::charge;
    // The exact stored amounts hold only on the card they were stored on.
    const bool sameCard = selected.id == line.id;

    std::optional<double> rate;
    // This is the rate of the transaction's day, while moneyValue() uses today's. It stays empty
    // for a card without its own currency or without a usable rate, and the card-currency steps
    // below are then skipped.
    if (selected.currency) rate = positiveRate(rates.rate(upperTxCode(*selected.currency), day));

    // A field in the card's own currency: its card figure (the stored one while untouched) and its
    // base amount at the rate of the day (the stored one while untouched, so an edit that leaves it
    // alone does not convert it again).
    struct Read {
        std::optional<double> card;
        std::optional<double> base;
    };
    // May be called only when `rate` is set, since it dereferences both the rate and the card's
    // currency; each call below checks that first.
    const auto readOwn = [&](const spending::TxMoney& money) -> Read {
        // On another card the stored pair does not apply, so the text is read in that card's
        // currency and converted at the day's rate: 10 at 16,000 becomes 160,000.
        if (sameCard && money.isUntouched() && money.initialCardValue && money.initialValue)
            return {money.initialCardValue, money.initialValue};
        const auto t = cardTxTypedIn(money.text, upperTxCode(*selected.currency));
        if (!t) return {};
        return {t, *t * *rate};
    };

    transactions::CardTransactionDraft d;
    d.originalLine = line;
    d.existing = existing;
    d.selectedLine = selected;
    d.kind = kind;
    d.amount = *a;
    std::optional<double> cardAmount;
    if (rate) {
        const Read r = readOwn(amount);
        if (r.card) {
            cardAmount = r.card;
            d.amount = *r.base;
        }
    }
    // While the charge follows the amount paid in another currency, that amount is what was paid:
    // the base value is read from it at its currency's rate, so that it reads back as typed, not
    // from the charge cut to the card currency's decimals (IDR 1,000,000 as $61.98, then 999,961).
    if (charge && isForeignCharge() && !chargedEdited) {
        const QString paid = upperTxCode(foreignCurrency);
        const auto f = cardTxTypedIn(foreignAmountText, paid);
        const auto rf = positiveRate(rates.currentRate(paid));
        // Only the base amount is replaced; the card-currency figure read above stays. Without a
        // usable rate or a finite product, the earlier base value stands.
        if (f && *f > 0 && rf && std::isfinite(*f * *rf)) d.amount = *f * *rf;
    }
    std::optional<double> cardFee;
    if (charge && showAdminFee) {
        const Read r = rate ? readOwn(adminFee) : Read{};
        if (r.card) {
            cardFee = r.card;
            d.adminFee = r.base;
        } else {
            // Without a card figure the fee falls back to the reading moneyValue() gives, and the
            // reimbursement below does the same.
            d.adminFee = moneyValue(adminFee, in, rates);
        }
    }
    if (charge && showReimbursed) {
        const Read r = rate ? readOwn(reimbursed) : Read{};
        d.reimbursedAmount = r.card ? r.base : moneyValue(reimbursed, in, rates);
    }
    // The card-currency amount is signed and includes the fee: a charge of 10 with a fee of 1
    // records 11, a payment of 10 records -10.
    if (cardAmount) d.currencyAmount = charge ? *cardAmount + cardFee.value_or(0) : -*cardAmount;
    // Left exactly as stored: the stored card-currency amount, not one rebuilt from its parts.
    if (cardAmount && sameCard && existing && existing->currencyAmount && amount.isUntouched() &&
        (existing->amount < 0) == (kind == transactions::CardTransactionKind::payment)) {
        const bool storedFee = existing->adminFee.value_or(0) > 0;
        // The stored total includes the stored fee, so it can be kept only if the fee has not
        // changed: a shown fee must be untouched, and a hidden one, or a payment, must have had no
        // fee stored.
        const bool feeAsStored = charge ? (showAdminFee ? adminFee.isUntouched() : !storedFee) : !storedFee;
        if (feeAsStored) d.currencyAmount = existing->currencyAmount;
    }

    d.description = trimmedSpacesAndTabs(description);
    d.date = day;
    d.category = category;
    d.subcategory = subcategory;
    d.showPoints = showsPoints(in);
    d.earnsPointsOverride = earnsPointsOverride;
    d.pointsOverride = typedPoints();
    d.doubledOverride = doubledOverride;
    if (isForeignCharge()) {
        d.foreignCurrency = upperTxCode(foreignCurrency);
        d.foreignAmount = cardTxTypedIn(foreignAmountText, d.foreignCurrency.value_or(QString()));
    }
    d.isOnline = isOnline;
    // The id may be left over from a payment later switched to a charge, so it is recorded only
    // while funding applies.
    if (showsFunding(in)) d.fundedByDebitCard = fundedByDebitLineId;
    d.destination = reimbursementDestination();
    d.rewardSource = rewardSource;
    d.rewardAmount = rewardAmountToUse(in);
    return d;
}

// Converts a typed amount at today's rate by multiplying, so 12 at 16,000 gives 192,000. Nothing
// is returned when `code` is already the display currency, the text does not give a positive
// number or the rate is not positive. Only displayCode is put in upper case, so `code` must arrive
// that way to match.
std::optional<double> typedAmountInDisplay(const QString& typed, const QString& code, const QString& displayCode,
                                           const pennrook::currency::FxRates& rates)
{
    if (code == displayCode.toUpper()) return std::nullopt;
    const auto number = locale::parseTypedNumber(typed, pennrook::currency::moneyRule(code));
    const auto rate = rates.currentRate(code);
    if (!number || !(*number > 0) || !rate || !(*rate > 0)) return std::nullopt;
    return *number * *rate;
}

// Whole counts take no decimals and others one, the same choice pointsNumberText() makes.
int rewardPointsDecimals(double points) { return points == std::floor(points) ? 0 : 1; }

}  // namespace pennrook::model::cards
