/*
 * Decodes the console's account replies and works out account totals from them. Most fields go
 * through typed reads that fail the reply on a wrong type, while the per-kind counts of a user's
 * detail go through LossyNumber and truncatedInteger, which drop what they can't use. For several
 * pages, adminUsersTotals takes the figures a page states, derives the absent ones from its user
 * rows, and folds the pages together with adminUsersTotalsSum.
 */
#include "model/admin/AdminAccounts.h"

#include "model/admin/AdminDates.h"
#include "model/admin/AdminRevenue.h"
#include "platform/OutsideText.h"


#include <cmath>

namespace pennrook::model::admin {

using platform::JsonObjectReader;

QString builtInAppId() { return QString::fromLatin1(kBuiltInAppId); }
QString builtInAppName() { return QString::fromLatin1(kBuiltInAppName); }

LossyNumber LossyNumber::from(const JsonReader& reader)
{
    // An infinite or NaN number becomes nothing, so a value that is present from here is finite.
    if (reader.isNumber()) return std::isfinite(reader.numberValue()) ? LossyNumber{reader.numberValue()} : LossyNumber{};
    if (reader.isBool()) return {reader.boolValue() ? 1.0 : 0.0};
    return {};
}

std::optional<qint64> truncatedInteger(double value)
{
    // Must come before the range test: both comparisons below are false for NaN, which would then
    // reach the cast, where the result is undefined.
    if (!std::isfinite(value)) return std::nullopt;
    const double whole = std::trunc(value);
    // 2^63 is exactly representable; every double below it and at or above -2^63 fits.
    constexpr double limit = 9223372036854775808.0;
    // The two ends differ because qint64 runs from -2^63 to 2^63 - 1: -2^63 itself is accepted,
    // 2^63 is refused. Within the range 2.9 gives 2 and -2.9 gives -2.
    if (whole >= limit || whole < -limit) return std::nullopt;
    return qint64(whole);
}

namespace {
struct TierName {
    AdminTier tier;
    const char* raw;
};
// Serves both directions, so a tier's text and its parsing can't drift apart. A new tier needs a
// row here; without one rawText gives a null string and its name is not recognised.
constexpr TierName kTierNames[] = {{AdminTier::free, "Free"},
                                   {AdminTier::trial, "Trial"},
                                   {AdminTier::premium, "Premium"},
                                   {AdminTier::lifetime, "Lifetime"},
                                   {AdminTier::admin, "Admin"}};
}  // namespace

QString rawText(AdminTier tier)
{
    for (const auto& n : kTierNames)
        if (n.tier == tier) return QString::fromLatin1(n.raw);
    return {};
}

std::optional<AdminTier> adminTierFromRaw(const QString& raw)
{
    // The comparison is case-sensitive and trims nothing: "Premium" matches, "premium" and
    // "Premium " do not.
    for (const auto& n : kTierNames)
        if (raw == QLatin1String(n.raw)) return n.tier;
    return std::nullopt;
}

std::expected<AdminTierCounts, DecodeError> AdminTierCounts::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminTierCounts c;
    // The figures are stored as sent; nothing checks that the four tiers add up to the total.
    c.total = o.required<qint64>("total");
    c.lifetime = o.required<qint64>("lifetime");
    c.premium = o.required<qint64>("premium");
    c.trial = o.required<qint64>("trial");
    c.free = o.required<qint64>("free");
    return o.finish(c);
}

// What an account's owner chose or its device reported (the name, the address, the versions) is
// anybody's text: read without control and direction characters, which could disguise one account
// as another in the console's lists.
std::expected<AdminUser, DecodeError> AdminUser::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminUser u;
    u.id = o.required<qint64>("id");
    u.email = o.optionalOr<QString, platform::OutsideLineCodec>("email", {});
    u.username = o.optionalOr<QString, platform::OutsideLineCodec>("username", {});
    u.premiumUntil = o.optional<QString>("premiumUntil");
    u.isLifetime = o.optionalOr<bool>("isLifetime", false);
    u.trialEndsAt = o.optional<QString>("trialEndsAt");
    u.isPremium = o.optionalOr<bool>("isPremium", false);
    u.isAdmin = o.optionalOr<bool>("isAdmin", false);
    // A missing creation date becomes an empty string, unlike the other dates of the row, which
    // stay absent. Test this one with isEmpty.
    u.createdAt = o.optionalOr<QString>("createdAt", {});
    u.isOnline = o.optionalOr<bool>("isOnline", false);
    u.lastSeenAt = o.optional<QString>("lastSeenAt");
    u.dataSizeBytes = o.optional<qint64>("dataSizeBytes");
    u.country = o.optional<QString>("country");
    u.platform = o.optional<QString, platform::OutsideLineCodec>("platform");
    u.canceled = o.optionalOr<bool>("canceled", false);
    u.appVersion = o.optional<QString, platform::OutsideLineCodec>("appVersion");
    u.appBuild = o.optional<QString, platform::OutsideLineCodec>("appBuild");
    u.osVersion = o.optional<QString, platform::OutsideLineCodec>("osVersion");
    u.firstSeenAt = o.optional<QString>("firstSeenAt");
    u.firstPurchaseAt = o.optional<QString>("firstPurchaseAt");
    u.firstPaidAt = o.optional<QString>("firstPaidAt");
    u.installationCount = o.optional<qint64>("installationCount");
    u.status = o.optional<QString>("status");
    // A missing list and an empty one both end as an empty list.
    u.supportIds = o.optionalOr<QList<QString>>("supportIds", {});
    u.storeStatus = o.optional<QString>("storeStatus");
    return o.finish(std::move(u));
}

std::expected<AdminUsersResponse::Stats, DecodeError> AdminUsersResponse::Stats::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Stats s;
    // Optional inside an object that is itself optional, so a reader has to check both levels, as
    // adminUsersTotals does.
    s.total = o.optional<qint64>("total");
    return o.finish(s);
}

std::expected<AdminUsersResponse, DecodeError> AdminUsersResponse::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminUsersResponse r;
    // The only required key. The figures below may be absent, and adminUsersTotals then derives
    // the tier, total and online counts from these rows.
    r.users = o.required<QList<AdminUser>>("users");
    r.tierCounts = o.optional<AdminTierCounts>("tierCounts");
    r.stats = o.optional<Stats>("stats");
    r.online = o.optional<qint64>("online");
    r.nextCursor = o.optional<qint64>("nextCursor");
    return o.finish(std::move(r));
}

namespace {
// Counts per data kind: whatever is not a number is dropped, so an odd server never costs the
// detail; a count beyond 64 bits is dropped like a non-number.
std::optional<QMap<QString, qint64>> lenientCounts(const JsonReader& value)
{
    if (!value.isObject()) return std::nullopt;
    QMap<QString, qint64> counts;
    value.forEachMember([&](std::string_view key, const JsonReader& member) {
        // Booleans count too, through LossyNumber: {"a": 3.9, "b": true, "c": "7"} gives a = 3 and
        // b = 1, and c is dropped because it is text.
        const LossyNumber n = LossyNumber::from(member);
        if (!n.value) return;
        if (const auto whole = truncatedInteger(*n.value))
            counts.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), *whole);
    });
    // An object without one usable entry gives an empty map, which stays distinct from the absent
    // map returned for a non-object.
    return counts;
}
}  // namespace

std::expected<AdminUserDetail, DecodeError> AdminUserDetail::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminUserDetail d;
    d.id = o.required<qint64>("id");
    // Email and username are required here, whereas a row in the users list falls back to empty
    // text.
    d.email = o.required<QString, platform::OutsideLineCodec>("email");
    d.username = o.required<QString, platform::OutsideLineCodec>("username");
    d.isLifetime = o.optionalOr<bool>("isLifetime", false);
    d.isPremium = o.optionalOr<bool>("isPremium", false);
    d.isAdmin = o.optionalOr<bool>("isAdmin", false);
    d.premiumUntil = o.optional<QString>("premiumUntil");
    d.trialEndsAt = o.optional<QString>("trialEndsAt");
    d.createdAt = o.optionalOr<QString>("createdAt", {});
    d.dataUpdatedAt = o.optional<QString>("dataUpdatedAt");
    d.dataSizeBytes = o.optional<qint64>("dataSizeBytes");
    // Handed over as a raw value rather than read with a typed call, so a malformed "counts"
    // leaves the map absent instead of failing the whole detail.
    d.counts = lenientCounts(o.member("counts"));
    d.lastSeenAt = o.optional<QString>("lastSeenAt");
    d.isOnline = o.optionalOr<bool>("isOnline", false);
    d.platform = o.optional<QString, platform::OutsideLineCodec>("platform");
    d.appVersion = o.optional<QString, platform::OutsideLineCodec>("appVersion");
    d.appBuild = o.optional<QString, platform::OutsideLineCodec>("appBuild");
    return o.finish(std::move(d));
}

std::expected<AdminUserHistory::Subscription, DecodeError>
AdminUserHistory::Subscription::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Subscription s;
    // Kept as text and not matched against AdminTier, so a tier name unknown to this code still
    // decodes.
    s.tier = o.required<QString>("tier");
    s.productId = o.optional<QString>("productId");
    s.productName = o.optional<QString, platform::OutsideLineCodec>("productName");
    s.until = o.optional<QString>("until");
    s.isExpired = o.optional<bool>("isExpired");
    s.willRenew = o.optional<bool>("willRenew");
    s.canceled = o.optional<bool>("canceled");
    return o.finish(std::move(s));
}

std::expected<AdminUserHistory::Event, DecodeError> AdminUserHistory::Event::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Event e;
    e.id = o.required<QString>("id");
    e.type = o.required<QString>("type");
    e.label = o.required<QString, platform::OutsideLineCodec>("label");
    e.product = o.optional<QString, platform::OutsideLineCodec>("product");
    e.source = o.required<QString>("source");
    e.at = o.required<QString>("at");
    e.amount = o.optional<double>("amount");
    e.currency = o.optional<QString>("currency");
    return o.finish(std::move(e));
}

std::expected<AdminUserHistory, DecodeError> AdminUserHistory::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminUserHistory h;
    h.subscription = o.optional<Subscription>("subscription");
    h.lastSeenAt = o.optional<QString>("lastSeenAt");
    // The list must be present but may be empty; an account without events sends [].
    h.events = o.required<QList<Event>>("events");
    return o.finish(std::move(h));
}

}  // namespace pennrook::model::admin

namespace pennrook::model::admin {

AdminTierCounts tierCountsFromUsers(const QList<AdminUser>& users, const QDateTime& now)
{
    // True only for a date strictly after now. A missing or unreadable date counts as lapsed, and
    // so does access that ends exactly at now.
    const auto later = [&](const std::optional<QString>& text) {
        if (!text) return false;
        const auto at = cachedAdminDate(*text);
        return at && *at > now;
    };
    AdminTierCounts c;
    c.total = users.size();
    for (const auto& u : users) {
        // Each user lands in exactly one tier, the first that applies, so the four counts add up
        // to the total. A user whose premium has ended but whose trial still runs counts as trial.
        // The isPremium flag plays no part; only the dates and isLifetime decide.
        if (u.isLifetime) ++c.lifetime;
        else if (later(u.premiumUntil)) ++c.premium;
        else if (later(u.trialEndsAt)) ++c.trial;
        else ++c.free;
    }
    return c;
}

AdminUsersTotals adminUsersTotals(const QList<const AdminUsersResponse*>& pages, const QDateTime& now)
{
    AdminUsersTotals sum;
    // Pages are read through borrowed pointers without a null test, so each one must point to a
    // live response for the whole call.
    for (const AdminUsersResponse* page : pages) {
        AdminTierCounts counts;
        if (page->tierCounts) {
            counts = *page->tierCounts;
        } else {
            // Administrators are removed beforehand because tierCountsFromUsers would put them in
            // a tier like anyone else. For a page of 3 users with 1 administrator and no stated
            // figures, tiers.total is 2 while the total below is 3.
            QList<AdminUser> customers;
            for (const auto& u : page->users)
                if (!u.isAdmin) customers.append(u);
            counts = tierCountsFromUsers(customers, now);
        }
        AdminUsersTotals one;
        one.tiers = counts;
        // The test is for presence, not value: a stated total of 0 is kept. The fallback counts
        // only the rows on this page, so it is no grand total when further pages exist.
        one.total = page->stats && page->stats->total ? *page->stats->total : qint64(page->users.size());
        // A stated online figure is taken as it is; administrators are filtered out only when
        // counting the rows.
        if (page->online) one.online = *page->online;
        else
            for (const auto& u : page->users) one.online += (u.isOnline && !u.isAdmin) ? 1 : 0;
        sum = adminUsersTotalsSum(sum, one);
    }
    return sum;
}

AdminUsersTotals adminUsersTotalsSum(const AdminUsersTotals& a, const AdminUsersTotals& b)
{
    AdminUsersTotals sum;
    // Saturates because plain signed addition past 64 bits is undefined. Each figure saturates by
    // itself, so at the limit the tiers need no longer add up to their total.
    sum.tiers.total = saturatingAdd(a.tiers.total, b.tiers.total);
    sum.tiers.lifetime = saturatingAdd(a.tiers.lifetime, b.tiers.lifetime);
    sum.tiers.premium = saturatingAdd(a.tiers.premium, b.tiers.premium);
    sum.tiers.trial = saturatingAdd(a.tiers.trial, b.tiers.trial);
    sum.tiers.free = saturatingAdd(a.tiers.free, b.tiers.free);
    sum.total = saturatingAdd(a.total, b.total);
    sum.online = saturatingAdd(a.online, b.online);
    return sum;
}

}  // namespace pennrook::model::admin
