#pragma once

#include "model/admin/AdminAccounts.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

// What the users page says about one account: its handle and row key, its tier now, the texts of
// its plan pill and last-online cell, the title of its delete confirmation, the tier filter's
// titles, the rows of its synced-data counts and the account sheets' rules.
namespace pennrook::model::admin {

// "appID:id": tells accounts of different apps apart.
QString adminUserRowKey(const AdminUser& user);
// The id after the last ":" of a row key, when it is a decimal number.
std::optional<qint64> adminRowKeyId(const QString& rowKey);
// The app before the last ":".
QString adminRowKeyApp(const QString& rowKey);

// "@name", or "#name" for an account without an e-mail address.
QString adminUserHandle(const AdminUser& user);
// Admin, else lifetime, else premium while paid access lasts past `now`, else trial while it
// lasts, else free.
AdminTier adminUserTier(const AdminUser& user, const QDateTime& now);
// The tier's word; an app whose paid plan is called "Pro" says so.
QString adminTierTitle(AdminTier tier, bool proApp);
// The tier filter's title over the apps in scope: their distinct words in order, joined by " / ".
QString adminTierFilterTitle(AdminTier tier, const QList<bool>& proApps);

// The plan pill: "Canceled" for a canceled paid plan, else the tier's word.
QString adminPlanPillText(const AdminUser& user, const QDateTime& now, bool proApp);
// "Online now", "Never seen", a relative time; a customer without an account (no e-mail, never
// observed) is an "Active customer" or "Lapsed".
QString adminLastSeenText(const AdminUser& user, const QDateTime& now);

// "Delete @anna?"
QString adminDeleteTitle(const AdminUser& user);
inline constexpr auto kAdminDeleteMessage =
    "This permanently deletes the account and all of its synced data. This can't be undone.";

// The synced-data rows: the known kinds first in their order, then the rest by name; zeros kept.
struct AdminCountRow {
    QString key;
    QString label;
    qint64 count = 0;
    bool operator==(const AdminCountRow&) const = default;
};
QList<AdminCountRow> adminCountRows(const QMap<QString, qint64>& counts);

// "Support ID" or "Support IDs", the first three, and "and N more".
QStringList adminSupportIdLines(const QStringList& ids);

// The line under the password sheet's fields: red while the two differ.
struct AdminPasswordHint {
    QString text;
    bool isError = false;
    bool operator==(const AdminPasswordHint&) const = default;
};
AdminPasswordHint adminPasswordHint(const QString& password, const QString& confirm);

}  // namespace pennrook::model::admin
