#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>

// What nothing on this server produces (store purchases, subscriptions, trials), made up per account
// so that a development console has something to show (`--console-demo`). Deterministic: the same
// account always gets the same plan, and the server's clock decides how far it has come.
namespace devserver::demo {

enum class Plan { free, trial, monthly, yearly, lifetime };

struct AccountPlan {
    Plan plan = Plan::free;
    QDate start;   // first purchase, or the trial's first day
    QDate until;   // the plan's last paid day (or the trial's) ends at the start of this day; null for lifetime
    int periods = 0;  // paid periods the account buys in all (monthly and yearly), one at each renewal
};

struct Purchase {
    QDate day;
    Plan plan;
    double amount = 0;  // rupiah
};

AccountPlan planOf(qint64 accountId, const QDate& created);
// The plan's purchases up to and including `today`.
QList<Purchase> purchasesOf(const AccountPlan& plan, const QDate& today);

// Where the access bought by `today` ends: a subscription's current period, which its purchases so
// far paid for (null before the first), a trial's end; null for lifetime and free.
QDate paidUntil(const AccountPlan& plan, const QDate& today);
// Whether a subscription renews at the end of the period paid by `today`: it has periods still to buy.
bool renewsAfter(const AccountPlan& plan, const QDate& today);

// The tier the plan gives on `day`: free, trial, premium or lifetime.
enum class Tier { free, trial, premium, lifetime };
Tier tierOn(const AccountPlan& plan, const QDate& day);

}  // namespace devserver::demo
