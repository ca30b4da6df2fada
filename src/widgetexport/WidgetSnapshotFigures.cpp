/*
 * Turns the account document into what the desktop widgets show, first as a draft of figures and
 * then as a finished snapshot. The draft stage fills the cards and their limits, the nearest dues,
 * the month's budget and spending, and the net worth. Where a due or the top category needs a
 * label, symbol or brand from the shared stores, it leaves a note in `decorate` or a key in
 * `topCategoryKey`, which the finish looks up. The finish also copies in the settings and, last of
 * all, strips the amounts when the snapshot is hidden. A draft can be filled in one run or in
 * parts that write to separate objects and are merged afterwards, so a new figure has to be added
 * to both routes.
 */
#include "widgetexport/WidgetSnapshotFigures.h"

#include "interface/CurrentChoices.h"
#include "currency/Currency.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "interface/AppLockControl.h"
#include "interface/CardPictures.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/assets/NetWorth.h"
#include "model/bills/BillBrand.h"
#include "model/cards/CardThemes.h"
#include "model/budgets/BudgetPeriod.h"
#include "model/budgets/Budgets.h"
#include "model/document/CreditLineFigures.h"
#include "model/document/AppData.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryStyle.h"
#include "model/calendar/DayNumbers.h"
#include "model/reminders/UpcomingDues.h"
#include "platform/FreeThreads.h"
#include "platform/UserDefaults.h"
#include "ui/Accent.h"

#include <QtCore/QSet>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <cmath>
#include <functional>

namespace pennrook::widgetexport {

using shared::WidgetSnapshot;

namespace {

// Stands in for a category key when asking for the budget of the whole month, so `monthBudget` can
// look up both kinds through the same call.
const QString kTotalBudgetKey = QStringLiteral("__total__");

// Three colours from light to dark. "#204060" gives "#48627D", "#204060" and "#0E1D2B": the outer
// two come out of `shadeHex` as clean "#RRGGBB", while the middle one is the text exactly as it
// was given.
QList<QString> shadedFace(const QString& hex)
{
    return {shadeHex(hex, 0.18), hex, shadeHex(hex, -0.55)};
}

// Decides whether `fillDues` looks for a card behind the due. A due of another category that is
// neither a bill nor a loan still gets the kind "card", but no card id.
bool isCardDueCategory(const QString& category)
{
    return category == model::calendar::UpcomingCategory::creditCard || category == QLatin1String("paylater") ||
           category == QLatin1String("kta");
}

// "•• " and the last four digits; none without digits.
std::optional<QString> maskedLast4(const std::optional<QString>& last4)
{
    if (!last4 || last4->isEmpty()) return std::nullopt;
    return QStringLiteral("\u2022\u2022 ") + *last4;
}

// The pointer leads into the list itself, so it holds just as long as that list is neither changed
// nor destroyed. Null when no line has the id.
const model::CreditLine* lineWithId(const QList<model::CreditLine>& lines, const QString& id)
{
    for (const model::CreditLine& line : lines)
        if (line.id == id) return &line;
    return nullptr;
}

void fillCards(WidgetSnapshot& snapshot, const model::AppData& document, const currency::FxRates& rates,
               const model::calendar::Clock& clock)
{
    const model::CreditLineFigures figures = model::CreditLineFigures::build(
        document.creditLines, document.sharedLimitGroups, document.installments, clock.today(), rates);
    // Shared-limit groups whose figures are already in the totals.
    QSet<QString> countedGroups;
    double totalLimit = 0;
    double totalUsed = 0;
    for (const model::CreditLine& line : document.creditLines) {
        // Debit cards are left out of both the card list and the totals.
        if (line.type == model::CreditLineType::debitCard) continue;
        // `value` gives a default-made figure for an id the map lacks, so such a line is still
        // listed rather than stopping the loop.
        const model::CreditLineFigures::Figure figure = figures.byID.value(line.id);
        WidgetSnapshot::Card card;
        card.id = line.id;
        card.bankName = line.bankName;
        card.productName = line.productName;
        card.last4 = line.last4;
        card.limit = figure.limit;
        card.remaining = figure.limit - figure.blocked;
        card.gradient = cardGradient(line);
        // Appended before the group test below, because a card that shares a limit is still shown
        // even when its figures no longer count towards the totals.
        snapshot.cards.append(std::move(card));
        // A limit the cards of a group share is counted once, on the group's first card.
        if (line.sharedLimitGroupId) {
            if (countedGroups.contains(*line.sharedLimitGroupId)) continue;
            countedGroups.insert(*line.sharedLimitGroupId);
        }
        // Limit and used amount are added or skipped together. Two cards of one group that both
        // read limit 10,000 and blocked 3,000, plus a lone card with 5,000 and 1,000, give a total
        // limit of 15,000, 4,000 used and 11,000 remaining.
        totalLimit += figure.limit;
        totalUsed += figure.blocked;
    }
    snapshot.totalLimit = totalLimit;
    // Not held at zero: the result is negative when more is blocked than the limits allow.
    snapshot.totalRemaining = totalLimit - totalUsed;
}

// Finds the card a due belongs to. The due's id may be a card's id, a card's id with the annual
// fee suffix, or the id of a shared-limit group, and the three are tried in that order.
std::optional<QString> dueCardId(const model::calendar::UpcomingItem& item, const QList<model::CreditLine>& lines)
{
    QString id = item.id;
    // The suffix has to go before the lookup, since the lines are stored under the bare id.
    if (id.endsWith(model::calendar::UpcomingIdSuffix::annualFee)) id.chop(model::calendar::UpcomingIdSuffix::annualFee.size());
    if (lineWithId(lines, id)) return id;
    // A group's due covers several cards; the first of them in document order stands for the
    // group.
    for (const model::CreditLine& line : lines)
        if (line.sharedLimitGroupId == id) return line.id;
    return std::nullopt;
}

void fillDues(WidgetSnapshotDraft& draft, const model::AppData& document, const currency::FxRates& rates,
              const model::calendar::Clock& clock)
{
    const QDate today = clock.today();
    for (const model::calendar::UpcomingItem& item : model::reminders::upcomingPayments(document, rates, clock)) {
        // Tested against the dues kept so far, not the items walked, so an item skipped for its
        // amount takes none of the places. The order of the upcoming list decides which dues make
        // it.
        if (draft.snapshot.dues.size() >= kMaxWidgetDues) break;
        // An overdue due stays, first in the list, as every other page shows it until it is paid.
        if (!(item.amount > 0)) continue;
        WidgetSnapshot::Due due;
        due.id = item.id;
        due.name = item.name;
        due.amount = item.amount;
        // `daysLeft` is negative for an overdue item, which puts the date in the past: -2 on 10
        // April gives 8 April. A count that leads outside the range of QDate gives an invalid
        // date, and today is used instead.
        const QDate day = today.addDays(item.daysLeft);
        due.dueDate = model::calendar::dayKey(day.isValid() ? day : today);
        // The place this due will take, read before it is appended at the end of the loop.
        // `decorateDue` is later matched by this number, so there must be exactly one append per
        // pass and no reordering afterwards.
        const qsizetype index = draft.snapshot.dues.size();
        if (item.category == model::calendar::UpcomingCategory::bill) {
            due.kind = QStringLiteral("bill");
            for (const model::Bill& bill : document.bills)
                if (bill.id == item.id) {
                    // The bill's name and category are copied into the note so that the finish can
                    // pick the brand or symbol without searching the bills again. Without a
                    // matching bill there is no note, and the due keeps the face and symbol it was
                    // made with.
                    draft.decorate.append({index, DueToDecorate::Kind::bill, bill.id, bill.name, bill.category});
                    break;
                }
        } else if (item.category == model::calendar::UpcomingCategory::mortgage ||
                   item.category == model::calendar::UpcomingCategory::installment) {
            due.kind = QStringLiteral("loan");
            // The face is settled here; the subtitle and symbol need the language and the category
            // looks, so they wait for `decorateDue`.
            due.face = defaultDueFace();
            const bool mortgage = item.category == model::calendar::UpcomingCategory::mortgage;
            draft.decorate.append(
                {index, mortgage ? DueToDecorate::Kind::mortgage : DueToDecorate::Kind::installment, {}, {}, {}});
        } else {
            // Card dues are completed here and get no note in `decorate`.
            due.kind = QStringLiteral("card");
            due.symbol = QStringLiteral("creditcard.fill");
            if (isCardDueCategory(item.category)) due.cardId = dueCardId(item, document.creditLines);
            const model::CreditLine* line = due.cardId ? lineWithId(document.creditLines, *due.cardId) : nullptr;
            // A due whose card was not found still gets a face, the default one, but no subtitle.
            due.face = line ? cardGradient(*line) : defaultDueFace();
            if (line) due.subtitle = maskedLast4(line->last4);
        }
        draft.snapshot.dues.append(std::move(due));
    }
}

// The month's budget and what was spent against it. A budget for the whole month takes precedence;
// without one, the budgets of the categories are added up. None when neither exists, so the
// widgets can tell "no budget" from a budget of zero.
std::optional<WidgetSnapshot::Budget> monthBudget(const model::AppData& document,
                                                  const QList<model::spending::SpendingDisplayEntry>& entries,
                                                  const model::budgets::BudgetPeriod& period, QDate today,
                                                  const currency::FxRates& rates)
{
    const auto budgetOf = [&](const QString& key) {
        return model::budgets::budgetAmount(document.budgets, key, period, today, rates);
    };
    WidgetSnapshot::Budget budget;
    budget.periodEnd = period.end;
    budget.periodStart = period.start;
    if (const std::optional<model::budgets::BudgetAmount> total = budgetOf(kTotalBudgetKey)) {
        budget.total = total->amount;
        // Measured against the whole month, so it takes in the spending of the month except the
        // excluded categories. The sum by category further down does not consult that list.
        budget.spent = model::budgets::totalSpent(entries, period, document.excludedCategories);
        return budget;
    }
    // Without a month total: the categories that have a budget this month, set or derived.
    QStringList keys = document.customCategories.expense;
    // "2026-04-01" becomes "2026-04", the form in which budgets name their month.
    const QString month = period.start.left(7);
    for (const model::Budget& b : document.budgets)
        if (b.month == month) keys.append(b.categoryKey);
    // A custom category with a budget this month is in the list twice by now; left so, its budget
    // and its spending would both be counted double.
    keys.removeDuplicates();
    // Narrowed once up front, since the loop below walks these rows again for each category with a
    // budget.
    const QList<model::spending::SpendingDisplayEntry> rows = model::budgets::expenseRowsIn(entries, period);
    bool any = false;
    for (const QString& key : keys) {
        const std::optional<model::budgets::BudgetAmount> amount = budgetOf(key);
        // Spending in a category without a budget is left out too, so that total and spent speak
        // of the same categories.
        if (!amount) continue;
        any = true;
        budget.total += amount->amount;
        budget.spent += model::budgets::spent(rows, key, period);
    }
    // Tells apart "no category has a budget" from budgets that add up to 0, which are still
    // returned.
    if (!any) return std::nullopt;
    return budget;
}

// The month's spending, the month before for comparison, the top category and the daily sums.
// Returns none, with `topCategoryKey` untouched, when neither this month nor the last has
// spending.
std::optional<WidgetSnapshot::Spending> monthSpending(const model::AppData& document,
                                                      const QList<model::spending::SpendingDisplayEntry>& entries,
                                                      const model::budgets::BudgetPeriod& period,
                                                      std::optional<QString>& topCategoryKey)
{
    // Every figure below reads the counted expenses of this month and the two before it: they are
    // picked out in one pass, in list order, and the sums then walk only them, adding the same rows
    // in the same order as over the whole list.
    model::budgets::BudgetPeriod window = period;
    window.start = period.shifted(-2).start;
    const QList<model::spending::SpendingDisplayEntry> kept = model::spending::countedEntries(
        model::budgets::expenseRowsIn(entries, window), document.excludedCategories);
    const model::budgets::BudgetPeriod previous = period.shifted(-1);
    WidgetSnapshot::Spending spending;
    // No exclusions are passed here or on the next line because `kept` has already lost the
    // excluded categories.
    spending.spent = model::budgets::totalSpent(kept, period, std::nullopt);
    spending.lastMonthSpent = model::budgets::totalSpent(kept, previous, std::nullopt);
    // Spending two months back is not enough on its own to show the section. Written as "not above
    // 0" so that a sum that is not a number counts as no spending.
    if (!(spending.spent > 0) && !(spending.lastMonthSpent > 0)) return std::nullopt;

    const QList<model::spending::SpendingDisplayEntry> monthRows = model::budgets::expenseRowsIn(kept, period);
    const QList<model::spending::CategoryTotal> totals =
        model::spending::categoryTotals(monthRows, model::SpendingType::expense);
    // Empty when there was spending last month but none yet in this one. The key then stays unset
    // and the finish leaves the category's name, icon and colour alone.
    if (!totals.isEmpty()) {
        topCategoryKey = totals.first().category;
        spending.topCategoryAmount = totals.first().value;
    }
    spending.month = period.start.left(7);
    spending.daily = dailySpending(monthRows, period.start, period.end);
    QList<WidgetSnapshot::Spending::Month> earlier;
    // Oldest first: for April this appends February, then March. `kept` spans the whole window,
    // and `dailySpending` drops the rows outside the days it is given.
    for (const int back : {-2, -1}) {
        const model::budgets::BudgetPeriod shifted = period.shifted(back);
        earlier.append({shifted.start.left(7), dailySpending(kept, shifted.start, shifted.end)});
    }
    spending.earlier = std::move(earlier);
    return spending;
}

// The net worth but for what the cards owe, the dearest part of it, which another thread may work
// out meanwhile (`model::assets::cardDebt`); `withCardDebt` then settles it.
struct NetWorthBesideCards {
    WidgetSnapshot::NetWorth netWorth;  // without the debts, the value, the change and this month's point
    double mortgageDebt = 0;
    double installmentDebt = 0;
    QString currentMonth;
};

// Decides whether the net worth section exists at all. Both draft routes ask this same question,
// so they agree on when to leave it out.
bool hasNetWorth(const model::AppData& document)
{
    return !document.assets.isEmpty() || !document.creditLines.isEmpty() || !document.mortgages.isEmpty() ||
           !document.installments.isEmpty();
}

// Collects the parts of the net worth that do not need the card debt. The result is incomplete
// until it has gone through `withCardDebt`.
NetWorthBesideCards netWorthBesideCards(const model::AppData& document, const currency::FxRates& rates,
                                        const model::calendar::Clock& clock)
{
    NetWorthBesideCards parts;
    WidgetSnapshot::NetWorth& netWorth = parts.netWorth;
    netWorth.assets = model::assets::assetTotal(document, rates);
    parts.mortgageDebt = model::assets::mortgageDebt(document);
    parts.installmentDebt = model::assets::installmentDebt(document);

    parts.currentMonth = model::calendar::dayKey(clock.today()).left(7);
    QSet<QString> seen;
    QStringList months;
    for (const model::NetWorthSnapshot& s : document.netWorthHistory) {
        const QString month = s.date.left(7);
        // Several snapshots of one month yield one entry. The current month is skipped, as its
        // point comes from today's figures in `withCardDebt`. Month texts such as "2026-04" can be
        // compared as text because year and month have fixed widths.
        if (month < parts.currentMonth && !seen.contains(month)) {
            seen.insert(month);
            months.append(month);
        }
    }
    std::sort(months.begin(), months.end());
    // Keeps the latest months, which sit at the end after the sort: with 8 months found, `mid(2)`
    // drops the two oldest.
    if (months.size() > kNetWorthEarlierMonths) months = months.mid(months.size() - kNetWorthEarlierMonths);
    // A month without a value is dropped after the trimming, so the history may hold fewer than
    // six points and have gaps.
    for (const QString& month : months)
        if (const std::optional<double> value = model::assets::netWorthForPeriod(document, month))
            netWorth.history.append({month, *value});
    netWorth.liquid = model::assets::liquidTotal(document, rates);
    netWorth.nonLiquid = model::assets::nonLiquidAssetTotal(document);
    return parts;
}

// Adds the card debt and settles the figures that depend on it. Call it once per set of parts,
// since it appends this month's point to the history.
WidgetSnapshot::NetWorth withCardDebt(NetWorthBesideCards parts, double cardDebt)
{
    WidgetSnapshot::NetWorth netWorth = std::move(parts.netWorth);
    netWorth.liabilities = cardDebt + parts.mortgageDebt + parts.installmentDebt;
    netWorth.value = netWorth.assets - netWorth.liabilities;
    // Has to come before this month's point is appended, otherwise `last()` would compare the
    // value with itself. The comparison is with the latest earlier month that has a value, not
    // necessarily the previous one. With no such month, or a value of 0 there, no change is set.
    if (!netWorth.history.isEmpty() && netWorth.history.last().value != 0) {
        const double before = netWorth.history.last().value;
        // Divided by the size of the old value so that the sign shows the direction even from a
        // negative start: from -200 to -100 gives +50, where dividing by -200 would give -50.
        netWorth.changePercent = (netWorth.value - before) / std::abs(before) * 100;
    }
    netWorth.history.append({parts.currentMonth, netWorth.value});
    return netWorth;
}

std::optional<WidgetSnapshot::NetWorth> netWorthFigures(const model::AppData& document, const currency::FxRates& rates,
                                                        const model::calendar::Clock& clock)
{
    if (!hasNetWorth(document)) return std::nullopt;
    return withCardDebt(netWorthBesideCards(document, rates, clock), model::assets::cardDebt(document, rates));
}

WidgetSnapshot::Shade shadeOf(const model::categories::AdaptiveHex& hex) { return {hex.light, hex.dark}; }

// Fills in what depends on the language, the category looks and the bill brands. It reads shared
// stores, so it belongs to the finish and must not be moved into the draft, which may run on
// another thread.
void decorateDue(WidgetSnapshot::Due& due, const DueToDecorate& what)
{
    using Kind = DueToDecorate::Kind;
    switch (what.kind) {
    case Kind::bill: {
        due.subtitle = model::categories::expenseCategoryLabel(what.billCategory, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        // Brand matching can be switched off for a single bill by its id; such a bill is treated
        // like one whose name matches no brand.
        const model::bills::BillBrand* brand =
            model::bills::BillBrand::isMatchingOff(what.billId) ? nullptr : model::bills::BillBrand::match(what.billName);
        if (brand) {
            // A branded bill gets a face and a brand id but no symbol; one without a brand gets
            // the default face and its category's symbol.
            due.face = shadedFace(brand->hex);
            due.brandId = brand->id;
        } else {
            due.face = defaultDueFace();
            due.symbol = model::categories::categoryIcon(model::categories::CategoryKind::expense, what.billCategory, app::currentCategoryLooks());
        }
        return;
    }
    case Kind::mortgage:
        due.subtitle = locale::localize(u"loans.mortgage");
        due.symbol = model::categories::categoryIcon(model::categories::CategoryKind::expense, QStringLiteral("mortgage_payment"), app::currentCategoryLooks());
        return;
    case Kind::installment:
        due.subtitle = locale::localize(u"loans.installment");
        due.symbol = model::categories::categoryIcon(model::categories::CategoryKind::expense, QStringLiteral("installment_payment"), app::currentCategoryLooks());
        return;
    }
}

}  // namespace

// Reads the text as one hexadecimal number and moves its red, green and blue parts towards the
// target by the same share. "#204060" with 0.18 gives "#48627D": red is 32 + 0.18 × (255 - 32) =
// 72.14, rounded to 72, or 48 in hexadecimal.
QString shadeHex(const QString& hex, double amount)
{
    // Trimmed of blanks and tabs (line breaks stay, and stop the number), "#" removed, then the
    // leading hexadecimal digits read; 0 when there are none.
    QString text = hex;
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t')) text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t')) text.chop(1);
    text.remove(u'#');
    qsizetype at = 0;
    // Steps over a "0x" prefix, since "x" is no digit and would end the number at 0.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) at = 2;
    quint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        // What follows the first other character is ignored, so "204060 blue" reads as 204060.
        if (digit < 0) break;
        // Unsigned, so a very long text wraps round without harm. The lowest 24 bits are what
        // counts: of eight digits, "FF204060", the first two have no effect.
        value = value * 16 + quint64(digit);
    }
    // An amount of 0 also picks black as its target, but then the share moved is 0 and the colour
    // stays as it is.
    const double target = amount > 0 ? 255 : 0;
    const auto shade = [&](int shift) {
        const double component = double((value >> shift) & 0xFF);
        // The clamp matters when |amount| is above 1: 1.5 on a component of 32 works out at 366.5,
        // which would not fit in two hexadecimal digits.
        return int(std::clamp<long>(std::lround(std::abs(amount) * (target - component) + component), 0, 255));
    };
    return QString::asprintf("#%02X%02X%02X", shade(16), shade(8), shade(0));
}

// An accent colour takes precedence over the theme. The result is used for the card itself and for
// the dues that belong to it, so both look the same.
QList<QString> cardGradient(const model::CreditLine& line)
{
    if (line.accentColor) return shadedFace(*line.accentColor);
    return model::cards::cardThemeFace(line.theme);
}

const QList<QString>& defaultDueFace() { return model::cards::cardThemeFace(model::CardTheme::graphite); }

QList<double> dailySpending(const QList<model::spending::SpendingDisplayEntry>& rows, const QString& first, const QString& last)
{
    const QDate from = model::budgets::parseDayKey(first);
    const QDate to = model::budgets::parseDayKey(last);
    if (!from.isValid() || !to.isValid() || to < from) return {};
    // Summed by the row's day number, read once when the row was made; a date with a time
    // ("2026-04-30T23:30:00Z") falls on the day of its first 10 characters, as every reader of
    // stored dates takes it, and a date that holds no day on none.
    const qint64 firstDay = from.toJulianDay();
    // Both end days count, hence the 1: from 2026-04-01 to 2026-04-30 `daysTo` gives 29 and the
    // list holds 30 sums. Days without spending stay 0.
    QList<double> daily(from.daysTo(to) + 1, 0.0);
    for (const model::spending::SpendingDisplayEntry& row : rows) {
        if (row.type != model::SpendingType::expense) continue;
        // A day number of 0 means the row carries none, and its date text is read instead. If that
        // yields 0 as well, the row is skipped below.
        const qint64 day = row.julianDay() != 0 ? row.julianDay() : model::calendar::plainDayNumber(QStringView(row.date()).left(10));
        if (day == 0) continue;
        const qint64 at = day - firstDay;
        // 3 April in a list starting on 1 April lands at index 2. The bounds test is what lets
        // callers pass rows from a longer span than the one asked for.
        if (at >= 0 && at < daily.size()) daily[at] += row.amount;
    }
    return daily;
}

namespace {

// The figures that read the merged spending list: the month's budget and spending.
void fillEntryFigures(WidgetSnapshotDraft& draft, const model::AppData& document,
                      const QList<model::spending::SpendingDisplayEntry>& entries, const currency::FxRates& rates,
                      const model::calendar::Clock& clock)
{
    const QDate today = clock.today();
    const model::budgets::BudgetPeriod month = model::budgets::BudgetPeriod::containing(today, model::budgets::BudgetCycle::monthly);
    draft.snapshot.budget = monthBudget(document, entries, month, today, rates);
    draft.snapshot.spending = monthSpending(document, entries, month, draft.topCategoryKey);
}

// The rows those figures read: the expenses of this month and the two before it (each figure tests
// a row's day itself, so the part of the list on these days gives what the whole list gives).
model::spending::DisplayDays entryFigureDays(const model::calendar::Clock& clock)
{
    const model::budgets::BudgetPeriod month =
        model::budgets::BudgetPeriod::containing(clock.today(), model::budgets::BudgetCycle::monthly);
    // Must reach back as far as the window in `monthSpending`. If that window grows and this does
    // not, the draft built without a kept list would lack the oldest rows and differ from the
    // other route.
    return {month.shifted(-2).start, month.end, model::SpendingType::expense};
}

}  // namespace

WidgetSnapshotDraft draftWidgetSnapshot(const model::AppData& document,
                                        const QList<model::spending::SpendingDisplayEntry>& entries,
                                        const currency::FxRates& rates, const model::calendar::Clock& clock)
{
    WidgetSnapshotDraft draft;
    WidgetSnapshot& snapshot = draft.snapshot;
    const QDateTime now = clock.now();
    snapshot.generatedAt = now.toUTC();
    fillCards(snapshot, document, rates, clock);
    fillDues(draft, document, rates, clock);
    fillEntryFigures(draft, document, entries, rates, clock);
    snapshot.netWorth = netWorthFigures(document, rates, clock);
    return draft;
}

WidgetSnapshotDraft draftWidgetSnapshotOffTheGuiThread(
    const model::AppData& document, const std::optional<QList<model::spending::SpendingDisplayEntry>>& keptEntries,
    const currency::FxRates& rates, const model::calendar::Clock& clock)
{
    // With the list at hand the costly merge is already done, so the figures are worked out one
    // after another on this thread.
    if (keptEntries) return draftWidgetSnapshot(document, *keptEntries, rates, clock);
    // Without a kept list the figures come in five parts, each reading the document and the rates
    // alone and filling fields of its own, so the draft is the one above. They are shared out among
    // this thread and the pool's free ones, each taking the next part not yet begun: the dearest
    // first (the dues, the cards' figures, the part of the spending list the month's figures read
    // and those figures), then the two halves of the net worth, which fill in for whichever thread
    // is done first.
    WidgetSnapshotDraft draft;
    WidgetSnapshot& snapshot = draft.snapshot;
    snapshot.generatedAt = clock.now().toUTC();
    // Dues and spending get drafts of their own because their functions write to a whole draft,
    // while the cards' part writes to `snapshot` at the same time.
    WidgetSnapshotDraft withDues;
    WidgetSnapshotDraft withSpending;
    const bool netWorthShown = hasNetWorth(document);
    double cardDebt = 0;
    NetWorthBesideCards netWorth;
    const std::function<void()> parts[] = {
        [&] { fillDues(withDues, document, rates, clock); },
        [&] { fillCards(snapshot, document, rates, clock); },
        [&] {
            // The list is built inside the part, so the cost of merging falls on whichever thread
            // takes it, and it covers just the days the figures need.
            fillEntryFigures(withSpending, document, model::spending::displayEntries(document, rates, entryFigureDays(clock)),
                             rates, clock);
        },
        [&] {
            if (netWorthShown) cardDebt = model::assets::cardDebt(document, rates);
        },
        [&] {
            if (netWorthShown) netWorth = netWorthBesideCards(document, rates, clock);
        },
    };
    // The parts hold references to the locals above, and the lines below read what they wrote, so
    // this step relies on the parts being finished when the call returns.
    platform::runParts(*QThreadPool::globalInstance(), parts);
    // The two halves can be joined here at the earliest, as they may have run at the same time.
    // Without a net worth the field stays unset, as `netWorthFigures` would leave it.
    if (netWorthShown) snapshot.netWorth = withCardDebt(std::move(netWorth), cardDebt);
    // Moves over exactly the fields the separate drafts filled. A field newly set by `fillDues` or
    // `fillEntryFigures` has to be added here, or it is lost on this route.
    snapshot.dues = std::move(withDues.snapshot.dues);
    draft.decorate = std::move(withDues.decorate);
    snapshot.budget = std::move(withSpending.snapshot.budget);
    snapshot.spending = std::move(withSpending.snapshot.spending);
    draft.topCategoryKey = std::move(withSpending.topCategoryKey);
    return draft;
}

bool cardPictureInMemory(const model::CreditLine& line) { return app::CardPictures::cachedImage(line).has_value(); }

WidgetSnapshotSettings WidgetSnapshotSettings::current()
{
    WidgetSnapshotSettings settings;
    settings.isHidden = platform::UserDefaults::standard().boolValue(app::AppLockControl::kEnabledKey, false);
    settings.lang = locale::LanguageStore::shared().language().code();
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    if (display.showSymbol) {
        const currency::Currency* row = currency::Currency::lookup(display.code);
        // A code without a currency row is shown as the code itself. With symbols switched off,
        // the field keeps its default.
        settings.money.symbol = row ? row->symbol : display.code;
    }
    settings.money.showDecimals = display.showDecimals;
    settings.money.conversionRate = display.rate;
    const ui::WidgetAccentColors accent = ui::widgetAccent(ui::AccentStore::shared().choice());
    WidgetSnapshot::Accent snapshotAccent;
    snapshotAccent.fill = {accent.fill.light, accent.fill.dark};
    snapshotAccent.ink = {accent.ink.light, accent.ink.dark};
    for (const ui::AccentShade& step : accent.heat) snapshotAccent.heat.append({step.light, step.dark});
    settings.accent = std::move(snapshotAccent);
    return settings;
}

// Takes the draft by value and uses it up. `document` serves to find the lines behind the cards
// for the picture test, so it should be the one the draft was made from.
WidgetSnapshot finishWidgetSnapshot(WidgetSnapshotDraft draft, const model::AppData& document,
                                    const WidgetSnapshotSettings& settings, const HasCardPicture& hasPicture)
{
    WidgetSnapshot snapshot = std::move(draft.snapshot);
    snapshot.isHidden = settings.isHidden;
    snapshot.lang = settings.lang;
    snapshot.money = settings.money;
    snapshot.accent = settings.accent;
    for (const DueToDecorate& what : draft.decorate)
        if (what.index < snapshot.dues.size()) decorateDue(snapshot.dues[what.index], what);
    if (snapshot.spending && draft.topCategoryKey) {
        const QString& key = *draft.topCategoryKey;
        snapshot.spending->topCategory = model::categories::expenseCategoryLabel(key, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        snapshot.spending->topCategoryIcon = model::categories::categoryIcon(model::categories::CategoryKind::expense, key, app::currentCategoryLooks());
        snapshot.spending->topCategoryColor = shadeOf(model::categories::categoryColor(key, app::currentCategoryLooks()));
    }
    // An empty function skips the test, and the cards keep `hasImage` as it was. A card whose line
    // is not in the document is passed over likewise.
    if (hasPicture)
        for (WidgetSnapshot::Card& card : snapshot.cards)
            if (const model::CreditLine* line = lineWithId(document.creditLines, card.id))
                card.hasImage = hasPicture(*line);
    // Comes last so that nothing filled in above can bring an amount back.
    if (snapshot.isHidden) return withoutAmounts(std::move(snapshot));
    return snapshot;
}

// Clears field by field, so a new amount in the snapshot has to be cleared here too, or it would
// be written out while the app lock is on. Resetting the spending also removes the top category's
// name, icon and colour.
WidgetSnapshot withoutAmounts(WidgetSnapshot snapshot)
{
    for (WidgetSnapshot::Due& due : snapshot.dues) due.amount = 0;
    for (WidgetSnapshot::Card& card : snapshot.cards) {
        card.limit = 0;
        card.remaining = 0;
    }
    snapshot.totalLimit = 0;
    snapshot.totalRemaining = 0;
    snapshot.budget.reset();
    snapshot.spending.reset();
    snapshot.netWorth.reset();
    return snapshot;
}

}  // namespace pennrook::widgetexport
