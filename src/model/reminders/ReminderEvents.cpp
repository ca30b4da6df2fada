/*
 * Turns the state of the document into one-time notices. budgetEvents lists the moments that are
 * true now, so the same event comes back on each run while its condition holds; eventNotifications
 * drops those whose key is already in the account's ledger and returns requests plus an updated
 * ledger. A caller reads the ledger with readSentEvents, passes it through eventNotifications, and
 * stores the result with writeSentEvents after handing over the requests. The event keys are what
 * ties one run to the next, so changing their format makes old moments look new.
 */
#include "model/reminders/ReminderEvents.h"

#include "currency/FxRates.h"
#include "locale/Localize.h"
#include "model/budgets/Budgets.h"
#include "model/document/CreditLineFigures.h"
#include "model/document/AppData.h"
#include "model/categories/CategoryLabels.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/reminders/ReminderTimes.h"
#include "platform/UserDefaults.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pennrook::model::reminders {

namespace {

// Base names of the per-account ledger: readSentEvents and writeSentEvents append a dot and the
// account key, and removeSentEvents uses the bare names as prefixes that match them all.
const QString kSentEventsKey = QStringLiteral("app.pennrook.notifications.sentEvents");
const QString kEventsSeededKey = QStringLiteral("app.pennrook.notifications.eventsSeeded");
// Marks a ledger entry that stands for a seen partner, not an event. Event keys begin with
// "budget|", "limit|", "installment-last|", "installment-done|" or "goal|", so the two kinds
// cannot collide in the one set.
const QString kPartnerKeyPrefix = QStringLiteral("partner|");
const QString kFirstSeenPrefix = QStringLiteral("app.pennrook.notifications.firstSeen.");

// A whole percentage truncated toward zero; a ratio beyond what an integer holds is clamped.
qint64 eventPercent(double ratio)
{
    const double percent = ratio * 100;
    // NaN has to be caught before the clamp, which cannot bring it into range, and converting it
    // to an integer is undefined.
    if (std::isnan(percent)) return 0;
    // Just under the largest qint64 (about 9.223e18), so the conversion stays defined for infinite
    // ratios too. An ordinary 0.857 gives 85.
    constexpr double kLimit = 9.2e18;
    return qint64(std::clamp(percent, -kLimit, kLimit));
}

// Adds up to two events per budgeted category for the current month. With a budget of 200,
// spending 170 gives the "80" event at 85 % with 30 left; spending 250 gives the "100" event with
// 50 over, plus a silent "80" event.
void appendBudgetEvents(const ReminderContext& context, QList<ReminderEvent>& out)
{
    const AppData& doc = context.document;
    const QDate today = context.clock.today();
    const budgets::BudgetPeriod month = budgets::BudgetPeriod::containing(today, budgets::BudgetCycle::monthly);
    // The year and month go into each key, so a category can notify again next month under a new
    // key.
    const QString monthLabel = month.start.left(7);
    // The days after today, as the budget page counts them ("29 days left" on the 2nd of a 31-day
    // month); on the month's last day the notice says so instead of "0 days".
    const qint64 daysLeft = month.dayCount() - month.elapsedDays(today);
    const bool on = context.preferences.notifications.limitAndBudget;

    // A category may have several budget records, and budgetAmount gets the whole list to settle
    // the amount for the month. Reducing them to distinct keys keeps one category from producing
    // the same event twice; sorting makes the order independent of the document's.
    QStringList keys;
    for (const Budget& b : doc.budgets)
        if (!keys.contains(b.categoryKey)) keys.append(b.categoryKey);
    std::sort(keys.begin(), keys.end());
    // Every budget sums over the same month: its rows are picked out once, not once per budget.
    const QList<spending::SpendingDisplayEntry> monthRows = keys.isEmpty() ? QList<spending::SpendingDisplayEntry>()
                                                                 : budgets::expenseRowsIn(context.spending, month);
    for (const QString& key : keys) {
        const auto amount = budgets::budgetAmount(doc.budgets, key, month, today, context.rates);
        // Written as a negated comparison so that NaN is skipped along with zero and negative
        // amounts; the division below needs a positive amount.
        if (!amount || !(amount->amount > 0)) continue;
        const bool total = key == budgets::kTotalCategory;
        // Excluded categories are handed over for the total only; a budget on a single category is
        // summed without regard to that list.
        const double spent = total ? budgets::totalSpent(monthRows, month, doc.excludedCategories)
                                   : budgets::spent(monthRows, key, month);
        const QString name = total ? locale::localize(u"notifications.budgetTotalName") : categories::expenseCategoryLabel(key, context.language, context.looks);
        const double ratio = spent / amount->amount;
        const QString prefix = QStringLiteral("budget|") + monthLabel + QLatin1Char('|') + key + QLatin1Char('|');
        // Spending exactly the budgeted amount already counts as over, with an excess of zero.
        if (ratio >= 1.0)
            out.append({prefix + QStringLiteral("100"), on,
                        locale::localize(u"notifications.budgetOverTitle", {{u"name", name}}),
                        locale::localize(u"notifications.budgetOverBody",
                                         {{u"over", context.moneyText(spent - amount->amount)}}),
                        QStringLiteral("budget")});
        // An exceeded budget records its 80 % moment without showing it.
        if (ratio >= 0.8)
            out.append({prefix + QStringLiteral("80"), on && ratio < 1.0,
                        locale::localize(u"notifications.budgetWarnTitle",
                                         {{u"name", name}, {u"percent", QString::number(eventPercent(ratio))}}),
                        daysLeft > 0 ? locale::localize(u"notifications.budgetWarnBody",
                                                        {{u"left", context.moneyText(amount->amount - spent)},
                                                         {u"days", qint64(daysLeft)}})
                                     : locale::localize(u"notifications.budgetWarnBodyLastDay",
                                                        {{u"left", context.moneyText(amount->amount - spent)}}),
                        QStringLiteral("budget")});
    }
}

// Adds one event per month for each credit card, pay-later line or shared limit with at least 80 %
// in use. Using 8,500 of 10,000 gives a ratio of 0.85, and the title reports 15 % left.
void appendLimitEvents(const ReminderContext& context, QList<ReminderEvent>& out)
{
    const AppData& doc = context.document;
    const QString monthLabel = calendar::dayKey(context.clock.today()).left(7);
    QSet<QString> groupsSeen;
    for (const CreditLine& line : doc.creditLines) {
        // This filter runs before the group check, so a line of another type cannot take the place
        // of its group's first line.
        if (line.type != CreditLineType::creditCard && line.type != CreditLineType::paylater) continue;
        QString name = line.bankName + QLatin1Char(' ') + line.productName;
        QString owner = line.id;
        std::optional<qint64> whose = line.ownerAccountId;
        if (line.sharedLimitGroupId) {
            // A shared limit is one limit: its first line speaks for the whole group.
            if (groupsSeen.contains(*line.sharedLimitGroupId)) continue;
            groupsSeen.insert(*line.sharedLimitGroupId);
            // The group's id replaces the line's in the key, so the whole group shares one notice
            // a month. The name and owner change only if the group record is found; otherwise
            // those of the line remain.
            owner = *line.sharedLimitGroupId;
            for (const SharedLimitGroup& g : doc.sharedLimitGroups)
                if (g.id == owner) {
                    name = g.name;
                    whose = g.ownerAccountId;
                    break;
                }
        }
        // The limit and its use as the card's page shows them: a limit in a currency of its own at
        // today's rate.
        const CreditLineFigures::Figure figure = CreditLineFigures::of(line, doc.creditLines, doc.sharedLimitGroups,
                                                                       doc.installments, context.clock.today(), context.rates);
        const double limit = figure.limit;
        if (!(limit > 0)) continue;
        const double used = figure.blocked;
        const double ratio = used / limit;
        if (!(ratio >= 0.8)) continue;
        // The title tells what remains, not what is used. Use beyond the limit, such as a ratio of
        // 1.1, would give -10 and is held at 0.
        const qint64 left = qint64(std::clamp(100 - ratio * 100, 0.0, 100.0));
        out.append({QStringLiteral("limit|") + owner + QLatin1Char('|') + monthLabel,
                    context.preferences.notifications.limitAndBudget,
                    locale::localize(u"notifications.limitTitle",
                                     {{u"percent", QString::number(left)}, {u"name", context.ownedName(name, whose)}}),
                    locale::localize(u"notifications.limitBody",
                                     {{u"used", context.moneyText(used)}, {u"limit", context.moneyText(limit)}}),
                    QStringLiteral("card:") + line.id});
    }
}

// Adds the "one payment left" and "paid off" events of each plan. The two exclude each other: the
// first needs a positive balance and exactly one unpaid row, the second no balance or no unpaid
// row. Their keys carry no month, so each is told once per plan.
void appendInstallmentEvents(const ReminderContext& context, QList<ReminderEvent>& out)
{
    const bool on = context.preferences.notifications.milestones;
    for (const Installment& plan : context.document.installments) {
        const QList<loans::InstallmentMonthlyRow> rows = loans::installmentMonthlyRows(plan, context.clock);
        const qsizetype unpaid = std::count_if(rows.cbegin(), rows.cend(), [](const auto& r) { return !r.paid; });
        const QString route = QStringLiteral("installment:") + plan.id;
        const QString name = context.ownedName(plan.name, plan.ownerAccountId);
        if (plan.remainingBalance > 0 && unpaid == 1)
            out.append({QStringLiteral("installment-last|") + plan.id, on,
                        locale::localize(u"notifications.installmentLastTitle", {{u"name", name}}),
                        locale::localize(u"notifications.installmentLastBody"), route});
        // A plan without rows also counts zero unpaid ones, so the emptiness test keeps a plan
        // that still has a balance from being reported as paid off.
        if (!(plan.remainingBalance > 0) || (!rows.isEmpty() && unpaid == 0))
            out.append({QStringLiteral("installment-done|") + plan.id, on,
                        locale::localize(u"notifications.installmentDoneTitle", {{u"name", name}}),
                        context.isPartners(plan.ownerAccountId)
                            ? locale::localize(u"notifications.installmentDoneBodyPartner", {{u"partner", context.partner->username}})
                            : locale::localize(u"notifications.installmentDoneBody"),
                        route});
    }
}

void appendGoalEvents(const ReminderContext& context, QList<ReminderEvent>& out)
{
    const AppData& doc = context.document;
    for (const Goal& goal : doc.goals) {
        // A goal without a positive target would count as reached at a value of zero.
        if (!(goal.targetAmount > 0)) continue;
        const auto hasId = [&](const auto& records) {
            return std::any_of(records.cbegin(), records.cend(), [&](const auto& r) { return r.id == goal.source.id; });
        };
        // Confirms that the goal has something to measure before its value is computed: the linked
        // asset, the linked card (looked up among the credit lines) or an entered amount. Here
        // continue moves on to the next goal, while break only leaves the switch.
        switch (goal.source.kind) {
        case GoalSource::Kind::asset:
            if (!hasId(doc.assets)) continue;
            break;
        case GoalSource::Kind::debitCard:
            if (!hasId(doc.creditLines)) continue;
            break;
        case GoalSource::Kind::manual:
            if (!goal.currentAmount) continue;
            break;
        }
        // Reaching the target exactly is enough. The key holds only the goal's id, so a value that
        // falls and climbs back over the target is not announced again.
        if (goal.currentValue(doc.assets, doc.creditLines, context.rates) < goal.targetAmount) continue;
        const QString target = context.moneyText(goal.targetAmount);
        out.append({QStringLiteral("goal|") + goal.id, context.preferences.notifications.milestones,
                    locale::localize(u"notifications.goalTitle", {{u"name", context.ownedName(goal.name, goal.ownerAccountId)}}),
                    context.isPartners(goal.ownerAccountId)
                        ? locale::localize(u"notifications.goalBodyPartner",
                                           {{u"partner", context.partner->username}, {u"amount", target}})
                        : locale::localize(u"notifications.goalBody", {{u"amount", target}}),
                    QStringLiteral("dashboard")});
    }
}

}  // namespace

QList<ReminderEvent> budgetEvents(const ReminderContext& context)
{
    QList<ReminderEvent> out;
    appendBudgetEvents(context, out);
    appendLimitEvents(context, out);
    appendInstallmentEvents(context, out);
    appendGoalEvents(context, out);
    return out;
}

EventOutcome eventNotifications(const QList<ReminderEvent>& events, const SentEvents& sent, const calendar::Clock& clock,
                                std::optional<qint64> partner)
{
    EventOutcome outcome{{}, sent};
    // The partner the ledger has seen the records of: only the current one, if any.
    const QString partnerKey = partner ? kPartnerKeyPrefix + QString::number(*partner) : QString();
    // Asked of the ledger as it came in, because the key is added to the outgoing copy just below.
    const bool newPartner = partner && !sent.keys.contains(partnerKey);
    // Drops the marks of former partners, and every mark when there is no partner now. Pairing
    // again with the same person later therefore counts as a new partner.
    outcome.sent.keys.removeIf([&](const QString& key) { return key.startsWith(kPartnerKeyPrefix) && key != partnerKey; });
    if (partner) outcome.sent.keys.insert(partnerKey);
    // The silent run: all current events, the user's own included, are recorded whether enabled or
    // not, and no request is returned. Notices start with moments that first become true on a
    // later run.
    if (!sent.seeded || newPartner) {
        for (const ReminderEvent& e : events) outcome.sent.keys.insert(e.key);
        outcome.sent.seeded = true;
        return outcome;
    }
    // The delay is in seconds and becomes milliseconds here. All requests of one run share this
    // moment.
    const QDateTime at = clock.now().addMSecs(qint64(eventDelay(clock) * 1000));
    for (const ReminderEvent& e : events) {
        // Checking the growing ledger instead of the incoming one also drops a key that occurs
        // twice in the same list.
        if (outcome.sent.keys.contains(e.key)) continue;
        // Recorded before the switch is looked at, so turning a switch on later does not bring up
        // moments that passed while it was off.
        outcome.sent.keys.insert(e.key);
        if (!e.enabled) continue;
        ReminderRequest r;
        r.id = eventPrefix + e.key;
        r.fireAt = at;
        r.title = e.title;
        r.body = e.body;
        r.route = e.route;
        outcome.requests.append(std::move(r));
    }
    return outcome;
}

SentEvents readSentEvents(const platform::UserDefaults& defaults, const QString& accountKey)
{
    const QString suffix = QLatin1Char('.') + accountKey;
    SentEvents sent;
    const QStringList keys = defaults.stringListValue(kSentEventsKey + suffix).value_or(QStringList());
    sent.keys = QSet<QString>(keys.cbegin(), keys.cend());
    // A missing flag reads as not seeded, which makes the next eventNotifications run a silent
    // one.
    sent.seeded = defaults.boolValue(kEventsSeededKey + suffix, false);
    return sent;
}

void writeSentEvents(platform::UserDefaults& defaults, const QString& accountKey, const SentEvents& sent)
{
    const QString suffix = QLatin1Char('.') + accountKey;
    QStringList keys(sent.keys.cbegin(), sent.keys.cend());
    keys.sort();  // a stable file whatever the set's order
    defaults.setStringList(kSentEventsKey + suffix, keys);
    defaults.setBool(kEventsSeededKey + suffix, sent.seeded);
}

// The first-seen stamps lie under another prefix and are kept.
void removeSentEvents(platform::UserDefaults& defaults)
{
    // The single ledger of older versions goes too.
    defaults.removeWithPrefix(kSentEventsKey);
    defaults.removeWithPrefix(kEventsSeededKey);
}

std::optional<QDateTime> firstSeenDate(platform::UserDefaults& defaults, const QString& accountKey, const calendar::Clock& clock)
{
    if (accountKey.isEmpty()) return std::nullopt;
    const QString key = kFirstSeenPrefix + accountKey;
    // A stored stamp that cannot be parsed is treated like a missing one and overwritten with the
    // present moment.
    if (const auto stored = defaults.stringValue(key)) {
        const QDateTime at = QDateTime::fromString(*stored, Qt::ISODateWithMs);
        if (at.isValid()) return at;
    }
    const QString stamp = calendar::isoStamp(clock.now());
    defaults.setString(key, stamp);
    // Read back from the text just written rather than taken from the clock, so this first call
    // reports what was stored.
    return QDateTime::fromString(stamp, Qt::ISODate);
}

}  // namespace pennrook::model::reminders
