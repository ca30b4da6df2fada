/*
 * Works out what the users page and its inspector say about one account, from the record, an
 * optional detail and the current time. adminUserTier decides the tier from flags and dates, and
 * the pill, its tooltip, the last-online cell and the plan text all build on it, so they should be
 * given the same `now`. adminPersonKind selects which facts are listed. The subscription card is
 * built separately from a history entry, with adminSubscriptionExpired deciding whether it has
 * ended. Apart from constant tables, nothing is kept between calls here.
 */
#include "model/admin/AdminUserFacts.h"

#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminUserOrder.h"
#include "platform/CodePointOrder.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <algorithm>

namespace pennrook::model::admin {

// The id goes last because adminRowKeyId and adminRowKeyApp both cut at the last ":". An app id
// may therefore hold colons itself: "a:b:42" splits into "a:b" and 42.
QString adminUserRowKey(const AdminUser& user) { return user.appID + u':' + QString::number(user.id); }

std::optional<qint64> adminRowKeyId(const QString& rowKey)
{
    // Without a ":" the section is the whole text, so a bare "42" also yields 42.
    const QString tail = rowKey.section(u':', -1);
    bool ok = false;
    const qint64 id = tail.toLongLong(&ok);
    // toLongLong alone would accept a sign or surrounding blanks, so each character is checked to
    // be an ASCII digit. A number too large for 64 bits leaves ok false and yields no id.
    if (!ok || tail.isEmpty() || !std::all_of(tail.begin(), tail.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return id;
}

QString adminRowKeyApp(const QString& rowKey)
{
    const auto colon = rowKey.lastIndexOf(u':');
    // No colon means no app part, hence the empty string; "app:" gives "app".
    return colon < 0 ? QString() : rowKey.left(colon);
}

QString adminUserHandle(const AdminUser& user) { return (user.email.isEmpty() ? u'#' : u'@') + user.username; }

AdminTier adminUserTier(const AdminUser& user, const QDateTime& now)
{
    // True only for a date that can be read and lies strictly after `now`; access ending at this
    // very moment has ended, and a missing date counts as ended.
    const auto later = [&](const std::optional<QString>& text) {
        const auto at = cachedAdminDate(text);
        return at && *at > now;
    };
    // The first match wins, so the order is the ranking: an admin with a running trial is admin,
    // and paid access hides a trial that still runs.
    if (user.isAdmin) return AdminTier::admin;
    if (user.isLifetime) return AdminTier::lifetime;
    if (later(user.premiumUntil)) return AdminTier::premium;
    if (later(user.trialEndsAt)) return AdminTier::trial;
    return AdminTier::free;
}

QString adminTierTitle(AdminTier tier, bool proApp)
{
    if (tier == AdminTier::premium && proApp) return QStringLiteral("Pro");
    return rawText(tier);
}

QString adminTierFilterTitle(AdminTier tier, const QList<bool>& proApps)
{
    QStringList titles;
    // Only premium has two words, so for other tiers each app gives the same title and one
    // remains. For premium, {false, true, false} gives the plain word and "Pro", once each and in
    // that order.
    for (const bool pro : proApps) {
        const QString title = adminTierTitle(tier, pro);
        if (!titles.contains(title)) titles.append(title);
    }
    // With no apps in scope the filter still needs a title, so the plain word is used.
    if (titles.isEmpty()) titles.append(adminTierTitle(tier, false));
    return titles.join(QStringLiteral(" / "));
}

QString adminPlanPillText(const AdminUser& user, const QDateTime& now, bool proApp)
{
    const AdminTier tier = adminUserTier(user, now);
    // Cancellation shows only while the paid time still runs. Once premiumUntil has passed the
    // tier is no longer premium, and the pill names the tier that applies then.
    if (user.canceled && tier == AdminTier::premium) return QStringLiteral("Canceled");
    return adminTierTitle(tier, proApp);
}

QString adminPlanPillTip(const AdminUser& user, const QDateTime& now, bool appKnown, bool proApp)
{
    const AdminTier tier = adminUserTier(user, now);
    // Checked before the cancellation, so an app that is no longer connected gets neither the end
    // date nor the "Pro" wording.
    if (!appKnown) return adminTierTitle(tier, false);
    // A premium tier implies that premiumUntil was readable and in the future, so the sentence has
    // a date to show.
    if (user.canceled && tier == AdminTier::premium)
        return adminTierTitle(tier, proApp) + QStringLiteral(" until ") + adminDateTimeText(user.premiumUntil, true)
               + QStringLiteral(", then ") + adminTierTitle(AdminTier::free, proApp);
    return adminTierTitle(tier, proApp);
}

QString adminLastSeenTip(const AdminUser& user)
{
    if (user.isOnline) return QStringLiteral("Online now");
    return adminDateTimeText(user.lastSeenAt, true);
}

QString adminLastSeenText(const AdminUser& user, const QDateTime& now)
{
    if (user.isOnline) return QStringLiteral("Online now");
    // Stands before the lastSeenAt test so that a customer known only by a purchase reads as a
    // customer and not as "Never seen". Any tier other than free counts as active.
    if (user.email.isEmpty() && !user.firstSeenAt)
        return adminUserTier(user, now) == AdminTier::free ? QStringLiteral("Lapsed") : QStringLiteral("Active customer");
    if (!user.lastSeenAt) return QStringLiteral("Never seen");
    return adminRelativeTime(user.lastSeenAt, now);
}

QString adminDeleteTitle(const AdminUser& user) { return QStringLiteral("Delete ") + adminUserHandle(user) + u'?'; }

QList<AdminCountRow> adminCountRows(const QMap<QString, qint64>& counts)
{
    static const QStringList order{QStringLiteral("creditLines"), QStringLiteral("spendingEntries"), QStringLiteral("budgets"),
                                   QStringLiteral("bills"),       QStringLiteral("assets"),          QStringLiteral("goals"),
                                   QStringLiteral("installments"), QStringLiteral("mortgages")};
    QList<AdminCountRow> rows;
    // Walks the fixed order and not the map, so the known kinds keep their places. A kind missing
    // from the map gets no row, while one present with 0 does: {zeta: 1, bills: 0, alpha: 2} gives
    // bills, alpha, zeta.
    for (const QString& key : order)
        if (const auto it = counts.constFind(key); it != counts.cend()) rows.append({key, adminDataCountLabel(key), *it});
    // Kinds not in the fixed list still get a row, so a new one shows up without a change here,
    // after the known ones.
    QList<AdminCountRow> rest;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (!order.contains(it.key())) rest.append({it.key(), adminDataCountLabel(it.key()), it.value()});
    // By key in the console's one order of keys (a QMap keeps UTF-16's).
    std::stable_sort(rest.begin(), rest.end(),
                     [](const AdminCountRow& a, const AdminCountRow& b) { return platform::codePointLess(a.key, b.key); });
    return rows + rest;
}

QStringList adminSupportIdLines(const QStringList& ids)
{
    if (ids.isEmpty()) return {};
    QStringList lines{ids.size() == 1 ? QStringLiteral("Support ID") : QStringLiteral("Support IDs")};
    lines += ids.mid(0, 3);
    // Five ids give the heading, three ids and "and 2 more"; three or fewer are listed in full
    // without this line.
    if (ids.size() > 3) lines.append(QStringLiteral("and %1 more").arg(ids.size() - 3));
    return lines;
}

AdminPasswordHint adminPasswordHint(const QString& password, const QString& confirm)
{
    // adminPasswordMismatch is false while the second field is empty, so the red line does not
    // appear before the user has started to repeat the password. A password that is too short
    // keeps the neutral text.
    if (adminPasswordMismatch(password, confirm)) return {QStringLiteral("Passwords don't match."), true};
    return {QStringLiteral("At least 8 characters. This signs the account out on every device."), false};
}


AdminPersonKind adminPersonKind(const AdminUser& user)
{
    // The e-mail address is tested first, so an account stays an account whether or not it has a
    // firstSeenAt.
    if (!user.email.isEmpty()) return AdminPersonKind::account;
    return user.firstSeenAt ? AdminPersonKind::observed : AdminPersonKind::purchaseOnly;
}

QString adminUserAppVersionText(const AdminUser& user)
{
    // A build without a version is not shown here, unlike in adminDetailAppVersionText, which
    // falls back to "Build 210".
    if (!user.appVersion || user.appVersion->isEmpty()) return QStringLiteral("Not available");
    return *user.appVersion + (user.appBuild ? QStringLiteral(" (") + *user.appBuild + u')' : QString());
}

QString adminDetailAppVersionText(const AdminUserDetail& detail)
{
    // Trimmed before the emptiness tests, so a value of blanks counts as missing.
    const QString version = detail.appVersion.value_or(QString()).trimmed();
    const QString build = detail.appBuild.value_or(QString()).trimmed();
    if (!version.isEmpty()) return build.isEmpty() ? version : version + QStringLiteral(" (") + build + u')';
    return build.isEmpty() ? QStringLiteral("Not available") : QStringLiteral("Build ") + build;
}

QString adminUserPlanText(const AdminUser& user, const QDateTime& now)
{
    static const QList<std::pair<QString, QString>> byStatus{
        {QStringLiteral("monthly"), QStringLiteral("Pro Monthly")}, {QStringLiteral("yearly"), QStringLiteral("Pro Yearly")},
        {QStringLiteral("lifetime"), QStringLiteral("Lifetime")},   {QStringLiteral("trial"), QStringLiteral("Trial")},
        {QStringLiteral("expired"), QStringLiteral("Expired")},     {QStringLiteral("admin_premium"), QStringLiteral("Pro (admin)")},
        {QStringLiteral("admin_lifetime"), QStringLiteral("Lifetime (admin)")}};
    // A known status wins over the dates: "yearly" reads "Pro Yearly" whatever tier adminUserTier
    // would give. The match is exact, and a status not in the table falls through to the tier.
    if (user.status)
        for (const auto& [status, text] : byStatus)
            if (*user.status == status) return text;
    const AdminTier tier = adminUserTier(user, now);
    if (user.email.isEmpty() && tier == AdminTier::premium) return QStringLiteral("Pro");
    return rawText(tier);
}

QList<AdminFactCell> adminUserFactCells(const AdminUser& user, const std::optional<AdminUserDetail>& detail,
                                        const QDateTime& now)
{
    // The detail's value of a field when it has one, else the record's.
    const auto either = [&](auto AdminUserDetail::*inDetail, const auto& inUser) {
        // The choice is made field by field: a loaded detail that lacks this one value still falls
        // back to the record.
        return detail && (*detail).*inDetail ? (*detail).*inDetail : inUser;
    };
    const AdminPersonKind kind = adminPersonKind(user);
    // createdAt is wrapped in an optional to give both branches one type. Observed customers have
    // a firstSeenAt by definition and purchase-only ones have none, so only for accounts can it go
    // either way.
    const QString firstDate = adminDateTimeText(user.firstSeenAt ? user.firstSeenAt : std::optional(user.createdAt), false);
    QList<AdminFactCell> cells;
    switch (kind) {
    case AdminPersonKind::account: cells.append({QStringLiteral("Joined"), firstDate}); break;
    case AdminPersonKind::observed: cells.append({QStringLiteral("First observed"), firstDate}); break;
    case AdminPersonKind::purchaseOnly:
        cells.append({QStringLiteral("First purchase"), firstDate});
        cells.append({QStringLiteral("Customer number"), adminUserHandle(user), user.isOnline});
        // Returns from inside the switch, because the cells below are for people who have used the
        // app.
        return cells;
    }
    cells.append(user.isOnline ? AdminFactCell{QStringLiteral("Last seen"), QStringLiteral("Online now"), true}
                               : AdminFactCell{QStringLiteral("Last seen"),
                                               adminDateTimeText(either(&AdminUserDetail::lastSeenAt, user.lastSeenAt), true)});
    if (kind == AdminPersonKind::account) {
        cells.append({QStringLiteral("Synced data"), adminByteSizeText(either(&AdminUserDetail::dataSizeBytes, user.dataSizeBytes))});
        // The record is not consulted for this fact, so the dash stands until a detail is there;
        // the app version below behaves likewise.
        cells.append({QStringLiteral("Data updated"),
                      detail ? adminDateTimeText(detail->dataUpdatedAt, true) : QStringLiteral("\u2014")});
        cells.append({QStringLiteral("App version"),
                      detail ? adminDetailAppVersionText(*detail) : QStringLiteral("Not available"), false,
                      QStringLiteral("Version and build from the device last active on this account. Older apps report a build "
                                     "number; its release version is shown when verified against Apple's build records.")});
        cells.append({QStringLiteral("Platform"), platformName(either(&AdminUserDetail::platform, user.platform))});
        return cells;
    }
    // From here on the person is an observed customer, and the values come from the record alone.
    cells.append({QStringLiteral("App version"), adminUserAppVersionText(user)});
    cells.append({QStringLiteral("iOS version"), user.osVersion.value_or(QStringLiteral("Not available"))});
    cells.append({QStringLiteral("Pro plan"), adminUserPlanText(user, now)});
    cells.append({QStringLiteral("First paid"), adminDateTimeText(user.firstPaidAt, true)});
    cells.append({QStringLiteral("Observed installations"),
                  user.installationCount ? QString::number(*user.installationCount) : QStringLiteral("\u2014")});
    cells.append({QStringLiteral("Country"), countryName(user.country).value_or(QStringLiteral("Not available")), false,
                  QStringLiteral("App Store country or region. This is not the device's physical location.")});
    return cells;
}

bool adminSubscriptionExpired(const AdminUserHistory::Subscription& subscription, const QDateTime& now)
{
    // Only a true flag settles it. A false or missing one still lets the end date decide, and a
    // true one ends even a lifetime plan.
    if (subscription.isExpired.value_or(false)) return true;
    if (subscription.tier == QLatin1String("lifetime")) return false;
    const auto until = cachedAdminDate(subscription.until);
    // A date equal to `now` has ended, the same boundary as in adminUserTier. Without a readable
    // date the subscription counts as running.
    return until && *until <= now;
}

namespace {

// Each word's first letter upper case, the rest lower case.
QString subscriptionTierTitle(const QString& tier)
{
    // Lower-casing first turns "PREMIUM" into "Premium", the spelling the case-sensitive
    // replacement in adminSubscriptionCard looks for.
    QString out = tier.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter()) c = c.toUpper();
        // Anything but a letter or digit starts a new word, so "family_plan" becomes
        // "Family_Plan", while in "3months" the digit uses up the start and the "m" stays small.
        start = !c.isLetterOrNumber();
    }
    return out;
}

}  // namespace

// Tile, symbol, pill and status are each chosen by their own chain, where the first true condition
// wins. A running plan that was canceled gets an orange tile, the pill "Canceled" and "Canceled,
// ends ..."; a canceled trial is still called a trial in its pill and status.
AdminSubscriptionCard adminSubscriptionCard(const AdminUserHistory::Subscription& s, bool proApp, const QDateTime& now)
{
    using C = AdminSubscriptionColor;
    const bool lifetime = s.tier == QLatin1String("lifetime");
    const bool trial = s.tier == QLatin1String("trial");
    const bool expired = adminSubscriptionExpired(s, now);
    const bool canceled = s.canceled.value_or(false);
    AdminSubscriptionCard card;
    card.tile = expired ? C::pink : (trial || canceled) ? C::orange : C::green;
    card.symbol = lifetime  ? QStringLiteral("infinity")
                  : expired ? QStringLiteral("xmark.circle.fill")
                  : trial   ? QStringLiteral("timer")
                  : s.willRenew.value_or(false) ? QStringLiteral("arrow.triangle.2.circlepath")
                                                : QStringLiteral("checkmark.circle.fill");
    card.title = s.productName ? *s.productName : subscriptionTierTitle(s.tier);
    if (proApp) {
        // The order matters: "Premium Lifetime" first becomes "Pro Lifetime", which the next line
        // then shortens to "Lifetime".
        card.title.replace(QStringLiteral("Premium"), QStringLiteral("Pro"));
        card.title.replace(QStringLiteral("Pro Lifetime"), QStringLiteral("Lifetime"));
    }
    if (lifetime) card.pill = AdminSubscriptionPill{QStringLiteral("Lifetime"), C::purple};
    else if (expired) card.pill = AdminSubscriptionPill{QStringLiteral("Expired"), C::pink};
    else if (trial) card.pill = AdminSubscriptionPill{QStringLiteral("Trial"), C::orange};
    else if (canceled) card.pill = AdminSubscriptionPill{QStringLiteral("Canceled"), C::orange};
    else if (s.willRenew)
        card.pill = *s.willRenew ? AdminSubscriptionPill{QStringLiteral("Auto-renew on"), C::green}
                                 : AdminSubscriptionPill{QStringLiteral("Expires"), C::grey};
    // Renewals and trial ends show the day alone; ended, canceled and expiring plans show the time
    // too.
    const QString date = adminDateTimeText(s.until, false);
    const QString dateTime = adminDateTimeText(s.until, true);
    card.status = lifetime  ? QStringLiteral("Never expires")
                  : expired ? QStringLiteral("Expired ") + dateTime
                  : trial   ? QStringLiteral("Trial ends ") + date
                  : canceled ? QStringLiteral("Canceled, ends ") + dateTime
                  : s.willRenew.value_or(false) ? QStringLiteral("Renews ") + date
                                                : QStringLiteral("Expires ") + dateTime;
    return card;
}

}  // namespace pennrook::model::admin
