/*
 * Decodes the admin revenue, activity and daily reports from JSON, and merges the daily series of
 * several apps into one. Every decode follows the same path: an object reader wraps the input,
 * fields are read by key into a local value, and finish returns either that value or the error met
 * on the way. Nested types are decoded through the same reader calls, so an error inside a
 * required block fails the report around it. Counts are added with saturatingAdd, which the
 * retention figures use too.
 */
#include "model/admin/AdminRevenue.h"

#include "platform/OutsideText.h"

#include <QtCore/QHash>

#include <algorithm>
#include <limits>

namespace pennrook::model::admin {

using platform::JsonObjectReader;

// Stops at the nearest end of the range instead of wrapping round. Two numbers can only overflow
// when they share a sign, so the sign of b alone tells which end was passed: the maximum plus 1
// stays the maximum.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

std::expected<AdminActivityEvent, DecodeError> AdminActivityEvent::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminActivityEvent e;
    // Held back in a local because the substitute id is built from fields that are read further
    // down.
    const auto id = o.optional<QString>("id");
    // Passing the member itself as the fallback keeps the struct's own default when the key is
    // missing. The account and the product title go through OutsideLineCodec, while the other
    // texts are read as plain strings.
    e.account = o.optionalOr<QString, platform::OutsideLineCodec>("account", e.account);
    e.plan = o.optionalOr<QString>("plan", e.plan);
    e.source = o.optionalOr<QString>("source", e.source);
    e.date = o.optionalOr<QString>("date", {});
    e.amount = o.optionalOr<double>("amount", 0);
    e.grandTotal = o.optional<double>("grandTotal");
    e.customerPaid = o.optional<double>("customerPaid");
    e.productTitle = o.optional<QString, platform::OutsideLineCodec>("productTitle");
    e.refId = o.optional<QString>("refId");
    e.discount = o.optional<double>("discount");
    e.storefront = o.optional<QString>("storefront");
    e.accountId = o.optional<qint64>("accountId");
    e.originalAmount = o.optional<double>("originalAmount");
    e.originalCurrency = o.optional<QString>("originalCurrency");
    e.priceKnown = o.optional<bool>("priceKnown");
    e.priceBasis = o.optional<QString>("priceBasis");
    e.exchangeRateDate = o.optional<QString>("exchangeRateDate");
    // An id that was sent wins, then the reference id, then one joined from date, account and
    // plan. Joined ids are not unique: two events without either id that share all three values
    // get the same one. This has to come after the reads above.
    if (id) e.id = *id;
    else if (e.refId) e.id = *e.refId;
    else e.id = e.date + u'-' + e.account + u'-' + e.plan;
    return o.finish(std::move(e));
}

std::expected<AdminActivityPage, DecodeError> AdminActivityPage::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminActivityPage p;
    // An empty list is a valid page, but a page without the key fails.
    p.events = o.required<QList<AdminActivityEvent>>("events");
    p.nextCursor = o.optional<QString>("nextCursor");
    return o.finish(std::move(p));
}

// The total is taken as sent and is not compared with the sum of the three plans.
std::expected<AdminRevenue::Subscribers, DecodeError> AdminRevenue::Subscribers::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Subscribers s;
    s.total = o.required<qint64>("total");
    s.monthly = o.required<qint64>("monthly");
    s.yearly = o.required<qint64>("yearly");
    s.lifetime = o.required<qint64>("lifetime");
    return o.finish(s);
}

std::expected<AdminRevenue::NewSubscribers, DecodeError>
AdminRevenue::NewSubscribers::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    NewSubscribers n;
    n.thisMonth = o.required<qint64>("thisMonth");
    n.lastMonth = o.optional<qint64>("lastMonth");
    return o.finish(n);
}

// Both figures may be missing, so an empty object decodes, although the report itself requires the
// trial block to be there. Missing stays distinct from zero. Churn works the same way.
std::expected<AdminRevenue::Trial, DecodeError> AdminRevenue::Trial::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Trial t;
    t.active = o.optional<qint64>("active");
    t.conversionPercent = o.optional<qint64>("conversionPercent");
    return o.finish(t);
}

std::expected<AdminRevenue::Churn, DecodeError> AdminRevenue::Churn::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Churn c;
    c.ratePercent = o.optional<qint64>("ratePercent");
    c.churned = o.optional<qint64>("churned");
    c.decisions = o.optional<qint64>("decisions");
    return o.finish(c);
}

// The report may leave this block out, but when it is sent all three sums must be in it.
std::expected<AdminRevenue::Summary, DecodeError> AdminRevenue::Summary::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Summary s;
    s.grossSalesEstimate = o.required<double>("grossSalesEstimate");
    s.refundsEstimate = o.required<double>("refundsEstimate");
    s.netSalesEstimate = o.required<double>("netSalesEstimate");
    return o.finish(s);
}

std::expected<AdminRevenue::Source, DecodeError> AdminRevenue::Source::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Source s;
    s.subscribers = o.required<qint64>("subscribers");
    s.revenueEstimate = o.required<double>("revenueEstimate");
    return o.finish(s);
}

// Both sources are needed, so a source without any subscribers still has to be sent with zeros.
std::expected<AdminRevenue::BySource, DecodeError> AdminRevenue::BySource::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    BySource b;
    b.lynk = o.required<Source>("lynk");
    b.apple = o.required<Source>("apple");
    return o.finish(b);
}

// Only the id and the time of receipt are certain; a purchase may lack its buyer, title, amount or
// reference, and readers must handle each one being empty.
std::expected<AdminRevenue::Pending, DecodeError> AdminRevenue::Pending::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Pending p;
    p.id = o.required<QString>("id");
    p.buyerEmail = o.optional<QString, platform::OutsideLineCodec>("buyerEmail");
    p.receivedAt = o.required<QString>("receivedAt");
    p.productTitle = o.optional<QString, platform::OutsideLineCodec>("productTitle");
    p.amount = o.optional<double>("amount");
    p.refId = o.optional<QString>("refId");
    return o.finish(std::move(p));
}

std::expected<AdminRevenue::PeriodRevenue, DecodeError>
AdminRevenue::PeriodRevenue::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    PeriodRevenue p;
    p.total = o.required<double>("total");
    p.apple = o.required<double>("apple");
    p.lynk = o.required<double>("lynk");
    return o.finish(p);
}

std::expected<AdminRevenue::SeriesPoint, DecodeError> AdminRevenue::SeriesPoint::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    SeriesPoint p;
    p.date = o.required<QString>("date");
    p.plan = o.required<QString>("plan");
    p.source = o.required<QString>("source");
    p.amount = o.required<double>("amount");
    return o.finish(std::move(p));
}

// The retention list is walked by hand because its elements may be null, and a null has to stay
// apart from a zero.
std::expected<AdminRevenue::Cohort, DecodeError> AdminRevenue::Cohort::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Cohort c;
    c.monthKey = o.required<QString>("monthKey");
    c.size = o.required<qint64>("size");
    const JsonReader retention = o.member("retention");
    // Skipped when an earlier read or the key lookup has failed, so the type check below does not
    // run on a member that could not be read.
    if (o.ok()) {
        if (!retention.isArray()) {
            o.fail(retention.typeError("a list"));
        } else {
            c.retention.reserve(retention.size());
            retention.allElements([&](const JsonReader& checkpoint) {
                if (checkpoint.isNull()) {
                    // Keeps the slot, because a value's position in the list tells which
                    // checkpoint it belongs to. In 100, null, 40 the 40 must stay at index 2;
                    // dropping the null would move it to index 1.
                    c.retention.append(std::nullopt);
                    return true;
                }
                auto value = checkpoint.toInt64();
                if (!value) {
                    // Records the error in the outer reader and ends the walk. The values gathered
                    // so far do not get out, since finish reports the failure.
                    o.fail(std::move(value.error()));
                    return false;
                }
                c.retention.append(*value);
                return true;
            });
        }
    }
    return o.finish(std::move(c));
}

// maxOffset is read as sent and is not checked against the length of the retention lists, so check
// a list's size before using it as an index.
std::expected<AdminRevenue::Cohorts, DecodeError> AdminRevenue::Cohorts::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Cohorts c;
    c.cohorts = o.required<QList<Cohort>>("cohorts");
    c.maxOffset = o.required<qint64>("maxOffset");
    return o.finish(std::move(c));
}

std::expected<AdminRevenue::TrendPoint, DecodeError> AdminRevenue::TrendPoint::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    TrendPoint t;
    t.monthKey = o.required<QString>("monthKey");
    t.revenueEstimate = o.required<double>("revenueEstimate");
    return o.finish(std::move(t));
}

// The four counts are required, while the percentage may be missing. It is not worked out from the
// counts here.
std::expected<AdminRevenue::Acquisition, DecodeError> AdminRevenue::Acquisition::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Acquisition a;
    a.observedInstallations = o.required<qint64>("observedInstallations");
    a.observedCustomers = o.required<qint64>("observedCustomers");
    a.eligibleCustomers = o.required<qint64>("eligibleCustomers");
    a.convertedCustomers = o.required<qint64>("convertedCustomers");
    a.conversionPercent = o.optional<qint64>("conversionPercent");
    return o.finish(a);
}

std::expected<AdminRevenue::PriceCoverage, DecodeError>
AdminRevenue::PriceCoverage::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    PriceCoverage p;
    p.converted = o.required<qint64>("converted");
    p.estimated = o.required<qint64>("estimated");
    p.unpriced = o.required<qint64>("unpriced");
    return o.finish(p);
}

// Required keys form the core of the report, and one that is missing fails it as a whole. Optional
// blocks may be left out, and their members then stay empty, which is different from an empty list
// or a zero. Making an optional key required would reject reports that decode today.
std::expected<AdminRevenue, DecodeError> AdminRevenue::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminRevenue r;
    r.mrrEstimate = o.required<double>("mrrEstimate");
    r.activeSubscribers = o.required<Subscribers>("activeSubscribers");
    r.newSubscribers = o.required<NewSubscribers>("newSubscribers");
    r.trial = o.required<Trial>("trial");
    r.churn = o.required<Churn>("churn");
    r.revenueSummary = o.optional<Summary>("revenueSummary");
    r.bySource = o.required<BySource>("bySource");
    r.eventCounts = o.required<Counts>("eventCounts");
    r.recentActivity = o.required<QList<AdminActivityEvent>>("recentActivity");
    r.activityNextCursor = o.optional<QString>("activityNextCursor");
    r.pendingLynkPurchases = o.optional<QList<Pending>>("pendingLynkPurchases");
    r.periodRevenue = o.optional<PeriodRevenue>("periodRevenue");
    r.revenueSeries = o.optional<QList<SeriesPoint>>("revenueSeries");
    r.cohortRetention = o.optional<Cohorts>("cohortRetention");
    r.totalRevenueEstimate = o.optional<double>("totalRevenueEstimate");
    r.trend = o.optional<QList<TrendPoint>>("trend");
    r.acquisition = o.optional<Acquisition>("acquisition");
    r.priceCoverage = o.optional<PriceCoverage>("priceCoverage");
    return o.finish(std::move(r));
}

// Only the date is required, as the merge below uses it as the key. The figures stay empty when
// they are not sent, so that a merged point can tell "not reported" from zero.
std::expected<AdminDailyPoint, DecodeError> AdminDailyPoint::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminDailyPoint p;
    p.date = o.required<QString>("date");
    p.newSignups = o.optional<qint64>("newSignups");
    p.totalUsers = o.optional<qint64>("totalUsers");
    p.free = o.optional<qint64>("free");
    p.trial = o.optional<qint64>("trial");
    p.premium = o.optional<qint64>("premium");
    p.lifetime = o.optional<qint64>("lifetime");
    p.activeSubscribers = o.optional<qint64>("activeSubscribers");
    p.mrrEstimate = o.optional<double>("mrrEstimate");
    p.revenue = o.optional<double>("revenue");
    p.monthlyGrants = o.optional<qint64>("monthlyGrants");
    p.yearlyGrants = o.optional<qint64>("yearlyGrants");
    p.lifetimeGrants = o.optional<qint64>("lifetimeGrants");
    p.lynkRevenue = o.optional<double>("lynkRevenue");
    p.appleRevenue = o.optional<double>("appleRevenue");
    p.refundsEstimate = o.optional<double>("refundsEstimate");
    p.netSalesEstimate = o.optional<double>("netSalesEstimate");
    return o.finish(std::move(p));
}

std::expected<AdminDaily, DecodeError> AdminDaily::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminDaily d;
    d.points = o.required<QList<AdminDailyPoint>>("points");
    return o.finish(std::move(d));
}

namespace {
// A missing figure adds nothing, and the result stays empty only when both sides are. Empty plus 5
// gives 5, 3 plus empty gives 3, and empty plus empty stays empty.
void addInto(std::optional<qint64>& kept, const std::optional<qint64>& more)
{
    if (!more) return;
    kept = saturatingAdd(kept.value_or(0), *more);
}
// The same rule for amounts. A double does not wrap on overflow, so a plain sum is enough.
void addInto(std::optional<double>& kept, const std::optional<double>& more)
{
    if (!more) return;
    kept = kept.value_or(0) + *more;
}
// Covers every figure that AdminDailyPoint::decode reads. A new field must be added in both
// places, or a merged day would show only the value of the first app that has that day. The date
// is left alone because the caller has already matched it.
void addPoint(AdminDailyPoint& kept, const AdminDailyPoint& more)
{
    addInto(kept.newSignups, more.newSignups);
    addInto(kept.totalUsers, more.totalUsers);
    addInto(kept.free, more.free);
    addInto(kept.trial, more.trial);
    addInto(kept.premium, more.premium);
    addInto(kept.lifetime, more.lifetime);
    addInto(kept.activeSubscribers, more.activeSubscribers);
    addInto(kept.mrrEstimate, more.mrrEstimate);
    addInto(kept.revenue, more.revenue);
    addInto(kept.monthlyGrants, more.monthlyGrants);
    addInto(kept.yearlyGrants, more.yearlyGrants);
    addInto(kept.lifetimeGrants, more.lifetimeGrants);
    addInto(kept.lynkRevenue, more.lynkRevenue);
    addInto(kept.appleRevenue, more.appleRevenue);
    addInto(kept.refundsEstimate, more.refundsEstimate);
    addInto(kept.netSalesEstimate, more.netSalesEstimate);
}
}  // namespace

// Sums the apps day by day. If one app has 3 on Monday and 5 on Tuesday, and another has 4 on
// Tuesday and 1 on Wednesday, the result is 3, 9 and 1. A day that only some apps report is kept
// with what they sent.
QList<AdminDailyPoint> AdminDailyPoint::mergedByDate(const QList<QList<AdminDailyPoint>>& seriesPerApp)
{
    const QList<AdminDailyPoint>* only = nullptr;
    int nonEmpty = 0;
    qsizetype total = 0;
    for (const auto& series : seriesPerApp) {
        if (series.isEmpty()) continue;
        ++nonEmpty;
        only = &series;
        total += series.size();
    }
    if (nonEmpty == 0) return {};
    // A lone series is returned as it came, so it is neither sorted nor freed of repeated dates.
    // The pointer holds the last non-empty series, which is the right one only because the count
    // is 1.
    if (nonEmpty == 1) return *only;

    QList<AdminDailyPoint> kept;
    kept.reserve(total);
    // Maps each date to its position in kept. Positions remain valid as the list grows, and the
    // total is the upper limit for both containers, reached when no date repeats.
    QHash<QString, qsizetype> indexOfDate;
    indexOfDate.reserve(total);
    for (const auto& series : seriesPerApp)
        for (const auto& point : series) {
            const auto found = indexOfDate.constFind(point.date);
            if (found == indexOfDate.cend()) {
                // The size before the append is the index the new point is about to get, so these
                // two lines must stay in this order.
                indexOfDate.insert(point.date, kept.size());
                kept.append(point);
            } else {
                addPoint(kept[*found], point);
            }
        }
    // Sorting comes last because it makes the stored positions meaningless. Dates are compared as
    // text, which gives calendar order only for a fixed-width form with the year first. Each date
    // occurs once by now, so the order is fully determined.
    std::sort(kept.begin(), kept.end(),
              [](const AdminDailyPoint& a, const AdminDailyPoint& b) { return a.date < b.date; });
    return kept;
}

}  // namespace pennrook::model::admin
