// The console's money reports. Behind the one gate of ConsoleGate.h, like every console route.
//
//   GET /api/console/revenue[?year=Y&month=M]
//       -> {mrrEstimate, activeSubscribers, newSubscribers, trial, churn, revenueSummary, bySource,
//           eventCounts, recentActivity, activityNextCursor?, pendingLynkPurchases, periodRevenue,
//           revenueSeries, cohortRetention, totalRevenueEstimate, priceCoverage}
//       for one month (both parameters) or all time (neither); amounts in rupiah
//   GET /api/console/activity?cursor=C[&year=Y&month=M][&limit=N]
//       -> {events, nextCursor?}: the period's purchases after the cursor, newest first, N (1 to
//          200, 50 unless given) at a time
//
// Purchases exist only with --console-demo (ConsolePurchases.h); without it every figure is 0 and
// every list empty. Administrators are not customers. The cursor is the opaque key of the last
// event of a page, checked for its exact shape: never an offset, never spliced into a query.

#include "ConsoleGate.h"
#include "ConsolePurchases.h"
#include "ConsoleQuery.h"
#include "DevServer.h"

#include <QtCore/QTimeZone>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace devserver {
namespace revenueReports {

using demo::Plan;
using demo::PurchaseEvent;

using console_query::kActivityPage;

// A customer account as the reports need it. The created date is invalid when the stored text does
// not parse, and code that works out plans or sales from it checks that first.
struct Buyer {
    qint64 id = 0;
    QString handle;
    QDate created;
};

// Loads the non-administrator accounts in id order. An empty optional means the query failed,
// while an empty vector means there are no customers, and callers answer only the first as a
// failure.
std::optional<std::vector<Buyer>> buyers(DevServer& server)
{
    // Administrators are dropped here, in the query, so no later figure has to filter them out
    // again.
    auto q = server.query(QStringLiteral("SELECT id, username, created_at FROM accounts WHERE is_admin = 0 ORDER BY id"));
    if (!q) return std::nullopt;
    std::vector<Buyer> out;
    while (q->next())
        out.push_back({q->value(0).toLongLong(), q->value(1).toString(),
                       QDate::fromString(q->value(2).toString().left(10), Qt::ISODate)});
    return out;
}

// The UTC days of the period: a month (both "year" and "month", in range), or all time (neither).
using Window = console_query::Period;

// Both reports read their period through this one function, so they accept and refuse the same
// parameters. An empty result becomes a 400 in the callers.
std::optional<Window> windowOf(const QHttpServerRequest& request, const QDate& today)
{
    return console_query::period(request.query(), today);
}

// A purchase joined to its customer. The buyer pointer leads into the vector given to allSales, so
// that vector must stay alive and unchanged for as long as the sales are used.
struct Sale {
    PurchaseEvent event;
    const Buyer* buyer = nullptr;
};

// Every purchase of every customer made by now.
std::vector<Sale> allSales(const std::vector<Buyer>& all, const QDateTime& now, bool demoOn)
{
    std::vector<Sale> out;
    if (!demoOn) return out;
    // Two sales per customer is only a starting size to save reallocations; the vector still grows
    // past it.
    out.reserve(all.size() * 2);
    const QDate today = now.date();
    for (const Buyer& b : all) {
        // An account with an unreadable date, or one dated after today, has no usable starting day
        // for its purchases and contributes none.
        if (!b.created.isValid() || b.created > today) continue;
        // The loop variable is a reference, so &b is the address of the element in the caller's
        // vector and not of a copy that would die with the iteration.
        for (auto& e : demo::purchaseEventsOf(b.id, b.created, now)) out.push_back({std::move(e), &b});
    }
    return out;
}

json::object eventJson(const Sale& sale)
{
    const PurchaseEvent& e = sale.event;
    // These fields are present for each sale; the optional ones are added below only when the
    // event has them, so a client must test for their presence.
    json::object o{
        {"id", jsonString(e.id())},
        {"account", jsonString(sale.buyer->handle)},
        {"accountId", e.accountId},
        {"plan", jsonString(e.planText())},
        {"source", jsonString(e.source)},
        {"date", jsonString(DevServer::timeText(e.at()))},
        {"amount", e.amount},
        {"productTitle", jsonString(e.productTitle())},
        {"storefront", jsonString(e.storefront)},
        {"originalAmount", e.originalAmount},
        {"originalCurrency", jsonString(e.originalCurrency)},
        {"priceKnown", e.priceKnown},
        {"priceBasis", jsonString(e.priceBasis)},
    };
    if (e.exchangeRateDate) o["exchangeRateDate"] = jsonString(e.exchangeRateDate->toString(Qt::ISODate));
    // The payment breakdown goes only with sales that carry a reference. With an amount of 49,000
    // and a discount of 5,000, grandTotal is 49,000 and customerPaid 44,000. With no discount
    // recorded the key is left out and customerPaid equals grandTotal.
    if (!e.refId.isEmpty()) {
        o["refId"] = jsonString(e.refId);
        const double discount = e.discount.value_or(0);
        if (e.discount) o["discount"] = discount;
        o["grandTotal"] = e.amount;
        o["customerPaid"] = e.amount - discount;
    }
    return o;
}

// One page of the period's sales, newest first, after `cursor`: only the page is put in order (a
// year of purchases sorted whole for each page took most of a report's time).
json::object activityPage(const std::vector<Sale>& sales, const Window& window, const std::optional<demo::ActivityCursor>& after,
                          int limit)
{
    // Pointers are collected and sorted instead of the sales themselves, so the shared list is
    // neither copied nor reordered. Without a cursor the period alone decides what qualifies.
    std::vector<const Sale*> candidates;
    for (const Sale& s : sales)
        if (window.contains(s.event.day) && (!after || after->precedes(s.event))) candidates.push_back(&s);
    // Whether another page follows is known from the full candidate count. With 120 sales and a
    // limit of 50 the pages hold 50, 50 and 20, and the last has no nextCursor; exactly 50
    // candidates also give no cursor.
    const bool more = qsizetype(candidates.size()) > limit;
    const auto end = more ? candidates.begin() + limit : candidates.end();
    // When everything fits on the page, end is the real end and this becomes a full sort. The
    // order used here must agree with the cursor's precedes test, or paging would repeat or lose
    // events.
    std::partial_sort(candidates.begin(), end, candidates.end(),
                      [](const Sale* a, const Sale* b) { return a->event.isNewerThan(b->event); });
    json::array events;
    events.reserve(size_t(end - candidates.begin()));
    for (auto it = candidates.begin(); it != end; ++it) events.push_back(eventJson(**it));
    json::object page{{"events", std::move(events)}};
    // The cursor is taken from the last event shown, which is known only after the sort. The
    // second condition keeps end - 1 valid should the limit be 0.
    if (more && end != candidates.begin()) page["nextCursor"] = jsonString(demo::cursorOf((*(end - 1))->event));
    return page;
}

// A whole-number percentage, with halves rounded away from zero: 1 of 8 is 12.5 and gives 13. The
// whole must not be 0, which the callers make sure of before they call.
qint64 percentOf(qint64 part, qint64 whole) { return qint64(std::llround(100.0 * double(part) / double(whole))); }

// The total is summed here from the three parts, so it cannot disagree with them.
json::object counts(qint64 monthly, qint64 yearly, qint64 lifetime)
{
    return json::object{{"total", monthly + yearly + lifetime}, {"monthly", monthly}, {"yearly", yearly}, {"lifetime", lifetime}};
}

QHttpServerResponse revenue(DevServer& server, const QHttpServerRequest& request)
{
    // The clock is read once and passed on, so the plans, sales and pending payments of one reply
    // all describe the same moment even if midnight passes while it is being built.
    const QDateTime now = server.now();
    const QDate today = now.date();
    const auto window = windowOf(request, today);
    if (!window) return DevServer::error(Status::BadRequest, QStringLiteral("Invalid period."));
    const auto all = buyers(server);
    if (!all) return DevServer::failed();
    const bool demoOn = server.settings().consoleDemo;
    // The sales point into *all, and both live until the reply is built.
    const std::vector<Sale> sales = allSales(*all, now, demoOn);
    // Standing figures are read on the period's last day (today for all time and this month).
    const QDate asOf = window->last;

    // Subscribers, trials and churn from the plans.
    qint64 monthly = 0, yearly = 0, lifetime = 0, trials = 0, converted = 0, lapsedTrials = 0, churned = 0;
    qint64 appleSubscribers = 0, lynkSubscribers = 0;
    std::map<Plan, qint64> unusedPlans;
    if (demoOn) {
        // Goes over accounts, not sales, because standing depends on the plan held on a given day.
        // Dates are screened as in allSales, so both passes cover the same customers.
        for (const Buyer& b : *all) {
            if (!b.created.isValid() || b.created > today) continue;
            const demo::AccountPlan plan = demo::planOf(b.id, b.created);
            // The tier is judged on asOf, so a report for a past month shows who was subscribed at
            // its end and not who is subscribed now.
            const demo::Tier tier = demo::tierOn(plan, asOf);
            if (tier == demo::Tier::trial) ++trials;
            // Each paying account adds one to a plan counter and one to a source counter, so the
            // two sets add up to the same number. A plan that is neither monthly nor yearly counts
            // as lifetime.
            if (tier == demo::Tier::premium || tier == demo::Tier::lifetime) {
                (plan.plan == Plan::monthly ? monthly : plan.plan == Plan::yearly ? yearly : lifetime) += 1;
                (demo::buysOnTheWeb(b.id) ? lynkSubscribers : appleSubscribers) += 1;
            }
            // A subscription that began within a week of signing up came out of a trial.
            if ((plan.plan == Plan::monthly || plan.plan == Plan::yearly) && plan.start <= asOf &&
                b.created.daysTo(plan.start) <= 7)
                ++converted;
            // Trials that ran out without becoming another plan. Together with the converted
            // accounts they form the base of the conversion percentage.
            if (plan.plan == Plan::trial && plan.until <= asOf) ++lapsedTrials;
            // Churn belongs to the period in which the plan ends, so it is tested against the
            // window and not against asOf. A plan without an end date has not churned.
            if ((plan.plan == Plan::monthly || plan.plan == Plan::yearly) && plan.until.isValid() && window->contains(plan.until))
                ++churned;
        }
    }

    // The period's sales.
    double gross = 0, refunds = 0, appleGross = 0, lynkGross = 0, allTimeGross = 0;
    qint64 monthlyEvents = 0, yearlyEvents = 0, lifetimeEvents = 0, renewals = 0;
    qint64 priced = 0, estimated = 0, unpriced = 0;
    // (day, plan, source) -> rupiah, in the order of their texts: "lifetime" < "monthly" < "yearly",
    // "apple" < "lynk".
    std::map<std::tuple<QDate, int, int>, double> series;
    // The month that "new this month" refers to: the chosen one, or the current calendar month
    // when the window has no first day. It is compared with first-of-month dates below, so it has
    // to be one itself.
    const QDate thisMonth = window->first.value_or(QDate(today.year(), today.month(), 1));
    const QDate lastMonth = thisMonth.addMonths(-1);
    qint64 newThisMonth = 0, newLastMonth = 0;
    std::vector<std::pair<const Buyer*, QDate>> firstPurchase;  // by account, as the sales are
    for (const Sale& s : sales) {
        const PurchaseEvent& e = s.event;
        const QDate day = e.day;
        // Added before the period check further down, so totalRevenueEstimate stays the all-time
        // figure whichever month is asked for.
        allTimeGross += e.amount;
        // An account's sale number 0 marks it as a new subscriber and places it in a cohort. This
        // also runs before the period check, since last month's newcomers and older cohorts lie
        // outside a one-month window.
        if (e.seq == 0 && day <= asOf) {
            firstPurchase.emplace_back(s.buyer, day);
            const QDate month(day.year(), day.month(), 1);
            if (month == thisMonth) ++newThisMonth;
            else if (month == lastMonth) ++newLastMonth;
        }
        // A refund counts in the period it was given, not that of the sale. A sale of 28 January
        // refunded on 3 February raises January's gross and February's refunds, so this must come
        // before sales outside the window are skipped and a month's net can be negative.
        if (e.refundedOn && window->contains(*e.refundedOn)) refunds += e.amount;
        if (!window->contains(day)) continue;
        gross += e.amount;
        (e.source == QLatin1String("lynk") ? lynkGross : appleGross) += e.amount;
        (e.plan == Plan::monthly ? monthlyEvents : e.plan == Plan::yearly ? yearlyEvents : lifetimeEvents) += 1;
        // Renewals are the other half of the churn rate's base: subscriptions that came up for a
        // decision and stayed.
        if (e.renewal) ++renewals;
        // Each sale in the period falls into exactly one of three groups, so the priceCoverage
        // figures add up to the number of sales.
        if (!e.priceKnown) ++unpriced;
        else if (e.priceBasis == QLatin1String("estimated")) ++estimated;
        else ++priced;
        // The rank makes the map's integer order match the alphabetical order of the plan names,
        // so the series comes out sorted without a further pass.
        const int planRank = e.plan == Plan::lifetime ? 0 : e.plan == Plan::yearly ? 2 : 1;
        // Sales that share day, plan and source merge into one point: two of 49,000 become 98,000.
        // Sales without a known price get no point here, although gross includes their amount.
        if (e.priceKnown) series[{day, planRank, e.source == QLatin1String("lynk") ? 1 : 0}] += e.amount;
    }
    json::array seriesJson;
    seriesJson.reserve(series.size());
    for (const auto& [key, amount] : series) {
        const auto& [day, planRank, sourceRank] = key;
        seriesJson.push_back(json::object{{"date", jsonString(day.toString(Qt::ISODate))},
                                          {"plan", planRank == 0 ? "lifetime" : planRank == 2 ? "yearly" : "monthly"},
                                          {"source", sourceRank == 1 ? "lynk" : "apple"}, {"amount", amount}});
    }

    // Cohorts by the month of the first purchase, the last twelve of them: the share still paying
    // (or with a lifetime plan) each month after.
    std::map<QDate, std::vector<demo::AccountPlan>> cohorts;
    // The purchase day picks the cohort, while the plan is worked out from the sign-up date, as in
    // the subscriber pass. The map keeps months in order, so erasing from the beginning drops the
    // oldest.
    for (const auto& [buyer, day] : firstPurchase)
        cohorts[QDate(day.year(), day.month(), 1)].push_back(demo::planOf(buyer->id, buyer->created));
    while (cohorts.size() > 12) cohorts.erase(cohorts.begin());
    json::array cohortsJson;
    qint64 maxOffset = 0;
    for (const auto& [month, accounts] : cohorts) {
        json::array retention;
        for (qint64 k = 0; k <= 11; ++k) {
            // The last day of the cohort's month k, with month 0 being that of the purchase. For
            // January 2024 and k = 1 the steps are 1 February, 1 March, then 29 February, so month
            // lengths and leap years need no special case.
            const QDate checkpoint = month.addMonths(int(k)).addMonths(1).addDays(-1);
            // Months that begin after asOf have no answer yet, so younger cohorts get shorter
            // retention lists instead of zeros.
            if (month.addMonths(int(k)) > asOf) break;
            // A month still running is measured on asOf: on 15 February the check is made that
            // day, not on the 29th.
            const QDate at = std::min(checkpoint, asOf);
            qint64 still = 0;
            for (const demo::AccountPlan& plan : accounts) {
                const demo::Tier tier = demo::tierOn(plan, at);
                if (tier == demo::Tier::premium || tier == demo::Tier::lifetime) ++still;
            }
            // A cohort comes into being only when an account is added to it, so the divisor is at
            // least 1.
            retention.push_back(percentOf(still, qint64(accounts.size())));
            // Ends as the last index of the longest retention list, or 0 when there are no
            // cohorts.
            maxOffset = std::max(maxOffset, k);
        }
        cohortsJson.push_back(json::object{{"monthKey", jsonString(month.toString(QStringLiteral("yyyy-MM")))},
                                           {"size", qint64(accounts.size())},
                                           {"retention", std::move(retention)}});
    }

    // Pending payments are a matter of now, so the chosen period does not narrow them.
    json::array pending;
    if (demoOn)
        for (const auto& p : demo::pendingPaymentsAt(now))
            pending.push_back(json::object{{"id", jsonString(p.id)}, {"buyerEmail", jsonString(p.buyerEmail)},
                                           {"receivedAt", jsonString(DevServer::timeText(p.receivedAt))},
                                           {"productTitle", jsonString(p.productTitle)}, {"amount", p.amount},
                                           {"refId", jsonString(p.refId)}});

    // Built by the same function as the activity route, so the cursor handed out here carries on
    // there without a gap or an overlap.
    const json::object firstPage = activityPage(sales, *window, std::nullopt, kActivityPage);
    json::object trial{{"active", trials}};
    // The percentage is left out, not sent as 0, when no trial has been decided. Three converted
    // and one lapsed give 75.
    if (converted + lapsedTrials > 0) trial["conversionPercent"] = percentOf(converted, converted + lapsedTrials);
    json::object churn{{"churned", churned}, {"decisions", churned + renewals}};
    // With 2 churned and 8 renewals there were 10 decisions and the rate is 20; with no decisions
    // the key is missing.
    if (churned + renewals > 0) churn["ratePercent"] = percentOf(churned, churned + renewals);

    // In mrrEstimate a yearly plan counts for a twelfth of its price and lifetime plans for
    // nothing: 2 monthly and 1 yearly give 98,000 + 33,250 = 131,250.
    json::object reply{
        {"mrrEstimate", std::round(double(monthly) * 49'000 + double(yearly) * 399'000 / 12)},
        {"activeSubscribers", counts(monthly, yearly, lifetime)},
        {"newSubscribers", json::object{{"thisMonth", newThisMonth}, {"lastMonth", newLastMonth}}},
        {"trial", std::move(trial)},
        {"churn", std::move(churn)},
        {"revenueSummary",
         json::object{{"grossSalesEstimate", gross}, {"refundsEstimate", refunds}, {"netSalesEstimate", gross - refunds}}},
        {"bySource", json::object{{"lynk", json::object{{"subscribers", lynkSubscribers}, {"revenueEstimate", lynkGross}}},
                                  {"apple", json::object{{"subscribers", appleSubscribers}, {"revenueEstimate", appleGross}}}}},
        {"eventCounts", counts(monthlyEvents, yearlyEvents, lifetimeEvents)},
        {"recentActivity", firstPage.at("events")},
        {"pendingLynkPurchases", std::move(pending)},
        {"periodRevenue", json::object{{"total", gross}, {"apple", appleGross}, {"lynk", lynkGross}}},
        {"revenueSeries", std::move(seriesJson)},
        {"cohortRetention", json::object{{"cohorts", std::move(cohortsJson)}, {"maxOffset", maxOffset}}},
        {"totalRevenueEstimate", allTimeGross},
        {"priceCoverage", json::object{{"converted", priced}, {"estimated", estimated}, {"unpriced", unpriced}}},
    };
    // if_contains gives a null pointer when the page was the last one, and then the reply has no
    // cursor either.
    if (const auto* next = firstPage.if_contains("nextCursor")) reply["activityNextCursor"] = *next;
    return DevServer::json(reply);
}

// Parameters are checked before the accounts are read, the period first, so a request with both
// wrong is told about the period. The sales are then worked out afresh, as no state is kept
// between pages.
QHttpServerResponse activity(DevServer& server, const QHttpServerRequest& request)
{
    const QDateTime now = server.now();
    const auto window = windowOf(request, now.date());
    if (!window) return DevServer::error(Status::BadRequest, QStringLiteral("Invalid period."));
    const auto page = console_query::activityPaging(request.query());
    if (!page) return DevServer::error(Status::BadRequest, QStringLiteral("Invalid cursor."));
    const auto all = buyers(server);
    if (!all) return DevServer::failed();
    const std::vector<Sale> sales = allSales(*all, now, server.settings().consoleDemo);
    return DevServer::json(activityPage(sales, *window, page->after, page->limit));
}

// Adapts a report that needs the server to a handler that gets only the request. The server is
// captured by reference and must outlive its routes, while the report is moved into the handler.
void routeReport(DevServer& server, const char* path,
                 std::function<QHttpServerResponse(DevServer&, const QHttpServerRequest&)> report)
{
    server.route(QString::fromLatin1(path), Method::Get,
                 [&server, report = std::move(report)](const QHttpServerRequest& request) { return report(server, request); });
}

}  // namespace revenueReports

DEVSERVER_ROUTES(consoleRevenue)
{
    revenueReports::routeReport(server, "/api/console/revenue", revenueReports::revenue);
    revenueReports::routeReport(server, "/api/console/activity", revenueReports::activity);
    return {};
}

}  // namespace devserver
