/*
 * Works out the figures, lists and texts a card panel shows for one credit line. The functions
 * keep no state: each reads the line, document, rates or clock it is handed and returns a value,
 * and returned lists are copies whose edits do not reach the document. Some results feed others:
 * walletLines is the basis of otherWalletLines, whose result suits hasOtherCurrencyWallet and
 * canTransfer, and dueState supplies what dueBadgeText words. Missing data gives zero, an empty
 * list or no value.
 */
#include "model/cards/CardInspection.h"

#include "locale/BaseCurrency.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/categories/CategoryLabels.h"
#include "model/calendar/DueDates.h"
#include "model/rewards/HotelLoyaltyProgram.h"
#include "model/cards/StatementPayments.h"
#include "model/rewards/MilesProgramOption.h"

#include "currency/Currency.h"
#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "locale/Localize.h"

#include <cmath>

namespace pennrook::model::cards {

namespace {

QString upperCode(const std::optional<QString>& code) { return code ? code->toUpper() : QString(); }

}  // namespace

double unbilledAmount(const CreditLine& line, const pennrook::currency::FxRates& rates, const calendar::Clock& clock)
{
    if (line.type != CreditLineType::creditCard) return 0;
    const std::optional<QString> cutoff = statementCutoff(line, clock.today());
    const QString code = upperCode(line.currency);
    const bool inBase = code == locale::baseCurrencyCode();
    std::optional<double> now;
    // Stays empty for a line without a currency and for one whose rate is unknown; both make the
    // loop count stored amounts. The base currency is 1 by definition and needs no lookup.
    if (line.currency) now = inBase ? std::optional<double>(1.0) : rates.currentRate(code);
    const auto dayRates = line.currency && !inBase ? rates.dayRates(code) : pennrook::currency::FxRates::DayRates{};
    double sum = 0;
    for (const Transaction& t : line.transactions) {
        // The negated comparison drops refunds, payments and also an amount that is not a number.
        if (!(t.amount > 0) || t.category == u"installment_payment") continue;
        // An explicit flag decides before any date does. Without one, the first ten characters of
        // the date are compared as text, which needs year-month-day order: with cut-off
        // 2024-03-15, a charge of 2024-03-15T18:00 is skipped and one of 2024-03-16 counts.
        // Without a cut-off, unflagged charges are left out.
        if (t.billed) {
            if (*t.billed) continue;
        } else if (!cutoff || !(QStringView(*cutoff) < QStringView(t.date).left(10))) {
            continue;
        }
        // The order of these cases matters: the later ones dereference today's rate, so a missing
        // one must be caught here.
        if (!line.currency || !now) {
            sum += t.amount;
        } else if (t.currencyAmount && std::isfinite(*t.currencyAmount)) {
            sum += *t.currencyAmount * *now;
        } else if (inBase) {
            sum += t.amount;
        } else {
            // A charge whose day has no rate cannot be put into the card's currency; its stored
            // amount is the best figure there is (leaving it out would hide spending).
            const auto day = dayRates.at(t.date);
            // Example: 1,500,000 stored on a day with rate 15,000 is 100 units, which at 16,000
            // today adds 1,600,000. The check above 0 prevents a division by zero.
            sum += day && *day > 0 ? t.amount / *day * *now : t.amount;
        }
    }
    return sum;
}

double usedFraction(double used, double limit)
{
    if (!(limit > 0)) return 0;
    const double f = used / limit;
    // Infinity over infinity is not a number, and a negative use gives a negative share; both
    // become 0. Use above the limit, say 120 of 100, is capped at 1 below.
    if (std::isnan(f) || !(f > 0)) return 0;
    return std::min(f, 1.0);
}

int percentOf(double fraction)
{
    const double p = std::round(fraction * 100);  // std::round is halves away from zero
    // The finite check comes before the cast because converting infinity or NaN to int is
    // undefined. Nothing is capped here: 1.25 gives 125.
    return std::isfinite(p) ? int(p) : 0;
}

double balanceWithoutFigure(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    return baseLimit(line, rates) - totalAtCurrentRate(line, rates);
}

QList<CreditLine> walletLines(const QList<CreditLine>& lines)
{
    QList<CreditLine> out;
    // Two passes instead of a sort keep document order within each kind. A line whose cash flag is
    // unset counts as an account.
    for (const CreditLine& l : lines)
        if (l.type == CreditLineType::debitCard && !l.cashWallet.value_or(false)) out.append(l);
    for (const CreditLine& l : lines)
        if (l.type == CreditLineType::debitCard && l.cashWallet.value_or(false)) out.append(l);
    return out;
}

QList<CreditLine> otherWalletLines(const QList<CreditLine>& lines, const QString& exceptId)
{
    QList<CreditLine> out = walletLines(lines);
    out.removeIf([&](const CreditLine& l) { return l.id == exceptId; });
    return out;
}

bool hasOtherCurrencyWallet(const CreditLine& line, const QList<CreditLine>& others, const QString& displayCode)
{
    auto codeOf = [&](const CreditLine& l) { return l.currency ? l.currency->toUpper() : displayCode.toUpper(); };
    const QString mine = codeOf(line);
    for (const CreditLine& l : others)
        if (codeOf(l) != mine) return true;
    return false;
}

bool canTransfer(const QList<CreditLine>& others, const QList<Asset>& assets)
{
    // Expects a list without the paying wallet itself, as otherWalletLines gives; otherwise a lone
    // wallet would count as its own destination.
    if (!others.isEmpty()) return true;
    // An asset without an instrument is a valid destination too.
    for (const Asset& a : assets)
        if (!a.instrument || (a.instrument->kind != InstrumentKind::bond && a.instrument->kind != InstrumentKind::deposit))
            return true;
    return false;
}

std::optional<SharedLimitGroup> sharedGroup(const AppData* data, const std::optional<QString>& id)
{
    if (!data || !id) return std::nullopt;
    for (const SharedLimitGroup& g : data->sharedLimitGroups)
        if (g.id == *id) return g;
    return std::nullopt;
}

QList<CreditLine> groupMembers(const AppData* data, const CreditLine& line)
{
    QList<CreditLine> out;
    // The group check is needed because two empty ids compare equal: without it, a line outside
    // any group would collect all other ungrouped lines. The line itself is among the members when
    // the document holds it.
    if (!data || !line.sharedLimitGroupId) return out;
    for (const CreditLine& l : data->creditLines)
        if (l.sharedLimitGroupId == line.sharedLimitGroupId) out.append(l);
    return out;
}

QList<Installment> linkedInstallments(const AppData* data, const QString& lineId)
{
    QList<Installment> out;
    if (!data) return out;
    for (const Installment& i : data->installments)
        if (i.paymentCreditLineId == lineId) out.append(i);
    return out;
}

bool showsRewards(const CreditLine& line, const AppData* data)
{
    // The id alone is not enough: the group must exist in the document.
    if (line.sharedLimitGroupId && sharedGroup(data, line.sharedLimitGroupId)) return true;
    if (!linkedInstallments(data, line.id).isEmpty()) return true;
    if (line.pointsProgram && line.pointsProgram->enabled) return true;
    if (line.cashbackProgram && line.cashbackProgram->enabled) return true;
    // A debit line can qualify only through the checks above. From here a credit card needs a fee
    // above 0, and the remaining types need a fee waiver.
    if (line.type == CreditLineType::debitCard) return false;
    if (line.type == CreditLineType::creditCard) return line.annualFee && *line.annualFee > 0;
    return hasAnnualFeeWaiver(line);
}

QString inspectorSubtitle(const CreditLine& line, locale::AppLanguage language)
{
    QStringList parts{categories::typeLabel(line, language)};
    if (line.last4 && !line.last4->isEmpty() && !isCashWallet(line))
        parts.append(QStringLiteral("•••• ") + *line.last4);
    if (line.type != CreditLineType::creditCard && line.currency) {
        const QString code = line.currency->toUpper();
        // A code the currency table does not know is shown as it is.
        const auto* row = pennrook::currency::Currency::lookup(code);
        parts.append(row ? row->name : code);
    }
    return parts.join(QStringLiteral(" · "));
}

DueState dueState(const CreditLine& line, const calendar::Clock& clock)
{
    DueState s;
    s.dueDate = statementDueDate(line, clock);
    s.statementKey = statementKey(line, clock);
    s.paid = isStatementPaid(line, clock);
    s.days = calendar::daysBetween(clock.today(), s.dueDate);
    return s;
}

QString dueBadgeText(const DueState& state)
{
    // Paid is tested first, so a paid statement due today shows as paid, not as due.
    if (state.paid) return locale::localize(u"cards.paidBadge");
    if (state.days == 0) return locale::localize(u"cards.dueTodayBadge");
    return locale::localize(u"cards.dueInDaysBadge", {{u"days", qint64(state.days)}});
}

std::optional<QString> lastTopUpDate(const CreditLine& line)
{
    const Transaction* last = nullptr;
    for (const Transaction& t : line.transactions) {
        // Money coming in is stored as a negative amount.
        if (!(t.amount < 0)) continue;
        // Dates and stamps compare as text. A missing stamp counts as empty and loses to a present
        // one; on a full tie the transaction earlier in the list stays.
        if (!last || t.date > last->date ||
            (t.date == last->date && t.createdAt.value_or(QString()) > last->createdAt.value_or(QString())))
            last = &t;
    }
    if (!last) return std::nullopt;
    return last->date;
}

std::optional<QString> conversionNote(const CreditLine& line, double base, const pennrook::currency::FxRates& rates)
{
    if (!line.currency) return std::nullopt;
    const QString c = line.currency->toUpper();
    const QString m = rates.main.toUpper();
    if (c == m) return std::nullopt;
    const auto rc = rates.currentRate(c);
    const auto rm = rates.currentRate(m);
    if (!rc || !rm) return std::nullopt;
    QString rate;
    if (*rc > 0 && *rm > 0) {
        // Dividing by the smaller rate keeps the ratio at 1 or more. With the line's currency at
        // 16,250 and the main one at 1, the line's is dearer and the ratio is 16,250, shown
        // without decimals; a ratio of 1.08 would get two.
        const bool mainDearer = *rm / *rc >= 1;
        const double ratio = mainDearer ? *rm / *rc : *rc / *rm;
        const QString dear = mainDearer ? m : c;
        const QString cheap = mainDearer ? c : m;
        rate = pennrook::currency::currencySymbol(dear) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(cheap) +
               pennrook::currency::formatAmountNumber(ratio, ratio >= 1000 ? 0 : 2);
    }
    return pennrook::currency::formatMoney(base) + QStringLiteral(" · ") + rate;
}

QString pointsText(double points)
{
    if (!std::isfinite(points) || std::fabs(points) > 1e18) return QStringLiteral("-");
    const bool whole = points == pennrook::currency::roundHalfAwayFromZero(points, 0);
    return pennrook::currency::MoneyNumberFormatters::format(points, whole ? 0 : 1);
}

QString waiverPercentText(double fraction)
{
    if (!(fraction > 0)) return QStringLiteral("0%");
    // Capping before the conversion keeps overspending at 100%: 1.3 becomes 1.
    return QString::number(percentOf(std::min(fraction, 1.0))) + u'%';
}

double shownLimit(const CreditLine& line, const std::optional<CreditLineFigures::Figure>& figure)
{
    return figure ? figure->limit : line.totalLimit;
}

double usedLimit(const CreditLine& line, const std::optional<CreditLineFigures::Figure>& figure)
{
    // A debit line gives 0 even when a figure exists.
    return line.type == CreditLineType::debitCard || !figure ? 0 : figure->blocked;
}

bool offersPayEarly(double statementBalance) { return statementBalance > 0; }

std::optional<double> pointsValue(const PointsProgram& program, double points)
{
    if (!program.rupiahPerPoint || !(*program.rupiahPerPoint > 0)) return std::nullopt;
    return *program.rupiahPerPoint * points;
}

// Spending 1,200 against a threshold of 1,000 gives 0, not -200.
double waiverRemaining(const WaiverProgress& waiver) { return std::max(0.0, waiver.threshold - waiver.spent); }

}  // namespace pennrook::model::cards
