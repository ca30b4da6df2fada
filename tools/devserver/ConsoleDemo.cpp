/*
 * Derives a made-up plan from the account's id and creation date, then answers questions about it
 * for a given day. Nothing is stored: purchases are worked out anew from the plan on each call,
 * and the paid period and renewal follow from their number.
 */
#include "ConsoleDemo.h"

namespace devserver::demo {

namespace {
quint64 mix(quint64 x)
{
    // Unsigned overflow is intended here: it wraps, so the result is the same on every platform.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double priceOf(Plan plan)
{
    switch (plan) {
    case Plan::monthly: return 49'000;
    case Plan::yearly: return 399'000;
    case Plan::lifetime: return 999'000;
    default: return 0;
    }
}
}  // namespace

AccountPlan planOf(qint64 accountId, const QDate& created)
{
    const quint64 h = mix(quint64(accountId));
    // Out of 100: 5 lifetime, 10 yearly, 20 monthly, 10 trial and 55 free. Delay and period count
    // use higher bits of the hash.
    const int pick = int(h % 100);
    AccountPlan p;
    p.start = created.addDays(qint64((h >> 8) % 10));
    if (pick < 5) {
        p.plan = Plan::lifetime;
    } else if (pick < 15) {
        p.plan = Plan::yearly;
        p.periods = int((h >> 16) % 3) + 1;
        p.until = p.start.addYears(p.periods);
    } else if (pick < 35) {
        p.plan = Plan::monthly;
        p.periods = int((h >> 16) % 12) + 1;
        p.until = p.start.addMonths(p.periods);
    } else if (pick < 45) {
        p.plan = Plan::trial;
        p.start = created;
        p.until = created.addDays(7);
    }
    return p;
}

QList<Purchase> purchasesOf(const AccountPlan& plan, const QDate& today)
{
    QList<Purchase> out;
    switch (plan.plan) {
    case Plan::lifetime:
        if (plan.start <= today) out.append({plan.start, plan.plan, priceOf(plan.plan)});
        break;
    case Plan::monthly:
    case Plan::yearly:
        for (int k = 0; k < plan.periods; ++k) {
            // Counts from the start each time: 31 January gives 28 February, then 31 March;
            // stepping from February would stay on the 28th.
            const QDate day = plan.plan == Plan::monthly ? plan.start.addMonths(k) : plan.start.addYears(k);
            if (day > today) break;
            out.append({day, plan.plan, priceOf(plan.plan)});
        }
        break;
    default: break;
    }
    return out;
}

QDate paidUntil(const AccountPlan& plan, const QDate& today)
{
    switch (plan.plan) {
    case Plan::monthly:
    case Plan::yearly: {
        // Three months from 10 January, seen on 15 February: two are bought, so access ends on 10
        // March and one renewal is left.
        const int bought = int(purchasesOf(plan, today).size());
        if (bought == 0) return {};
        return plan.plan == Plan::monthly ? plan.start.addMonths(bought) : plan.start.addYears(bought);
    }
    case Plan::trial: return plan.until;
    default: return {};
    }
}

bool renewsAfter(const AccountPlan& plan, const QDate& today)
{
    if (plan.plan != Plan::monthly && plan.plan != Plan::yearly) return false;
    const qsizetype bought = purchasesOf(plan, today).size();
    return bought > 0 && bought < plan.periods;
}

Tier tierOn(const AccountPlan& plan, const QDate& day)
{
    switch (plan.plan) {
    case Plan::lifetime: return day >= plan.start ? Tier::lifetime : Tier::free;
    case Plan::monthly:
    case Plan::yearly: return day >= plan.start && day < plan.until ? Tier::premium : Tier::free;
    // The end day is excluded: a trial from 1 May has `until` on 8 May and last counts on the 7th.
    case Plan::trial: return day >= plan.start && day < plan.until ? Tier::trial : Tier::free;
    case Plan::free: return Tier::free;
    }
    return Tier::free;
}

}  // namespace devserver::demo
