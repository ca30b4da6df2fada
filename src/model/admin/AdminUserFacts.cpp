#include "model/admin/AdminUserFacts.h"

#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminUserOrder.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <algorithm>

namespace pennrook::model::admin {

QString adminUserRowKey(const AdminUser& user) { return user.appID + u':' + QString::number(user.id); }

std::optional<qint64> adminRowKeyId(const QString& rowKey)
{
    const QString tail = rowKey.section(u':', -1);
    bool ok = false;
    const qint64 id = tail.toLongLong(&ok);
    if (!ok || tail.isEmpty() || !std::all_of(tail.begin(), tail.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return id;
}

QString adminRowKeyApp(const QString& rowKey)
{
    const auto colon = rowKey.lastIndexOf(u':');
    return colon < 0 ? QString() : rowKey.left(colon);
}

QString adminUserHandle(const AdminUser& user) { return (user.email.isEmpty() ? u'#' : u'@') + user.username; }

AdminTier adminUserTier(const AdminUser& user, const QDateTime& now)
{
    const auto later = [&](const std::optional<QString>& text) {
        const auto at = cachedAdminDate(text);
        return at && *at > now;
    };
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
    for (const bool pro : proApps) {
        const QString title = adminTierTitle(tier, pro);
        if (!titles.contains(title)) titles.append(title);
    }
    if (titles.isEmpty()) titles.append(adminTierTitle(tier, false));
    return titles.join(QStringLiteral(" / "));
}

QString adminPlanPillText(const AdminUser& user, const QDateTime& now, bool proApp)
{
    const AdminTier tier = adminUserTier(user, now);
    if (user.canceled && tier == AdminTier::premium) return QStringLiteral("Canceled");
    return adminTierTitle(tier, proApp);
}

QString adminLastSeenText(const AdminUser& user, const QDateTime& now)
{
    if (user.isOnline) return QStringLiteral("Online now");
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
    for (const QString& key : order)
        if (const auto it = counts.constFind(key); it != counts.cend()) rows.append({key, adminDataCountLabel(key), *it});
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)  // QMap: by name
        if (!order.contains(it.key())) rows.append({it.key(), adminDataCountLabel(it.key()), it.value()});
    return rows;
}

QStringList adminSupportIdLines(const QStringList& ids)
{
    if (ids.isEmpty()) return {};
    QStringList lines{ids.size() == 1 ? QStringLiteral("Support ID") : QStringLiteral("Support IDs")};
    lines += ids.mid(0, 3);
    if (ids.size() > 3) lines.append(QStringLiteral("and %1 more").arg(ids.size() - 3));
    return lines;
}

AdminPasswordHint adminPasswordHint(const QString& password, const QString& confirm)
{
    if (adminPasswordMismatch(password, confirm)) return {QStringLiteral("Passwords don't match."), true};
    return {QStringLiteral("At least 8 characters. This signs the account out on every device."), false};
}

}  // namespace pennrook::model::admin
