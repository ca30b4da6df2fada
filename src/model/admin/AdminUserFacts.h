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
// The plan pill's tooltip. For an app that is still connected a canceled paid plan reads
// "Premium until <date and time>, then Free"; otherwise the tier's word. Apps whose paid plan is
// "Pro" say "Pro" throughout; for an app no longer connected the plain words are used.
QString adminPlanPillTip(const AdminUser& user, const QDateTime& now, bool appKnown, bool proApp);
// The last-online cell's tooltip: "Online now", else the last-seen date and time ("—" without one).
QString adminLastSeenTip(const AdminUser& user);
// "Online now", "Never seen", a relative time; a customer without an account (no e-mail, never
// observed) is an "Active customer" or "Lapsed".
QString adminLastSeenText(const AdminUser& user, const QDateTime& now);

// "Delete @anna?"
QString adminDeleteTitle(const AdminUser& user);
inline constexpr auto kAdminDeleteMessage =
    "This permanently deletes the account and all of its synced data. This can't be undone.";

// The synced-data rows: the known kinds first in their order, then the rest by key (by code point);
// zeros kept.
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


// ---- the inspector's facts and subscription ------------------------------------------------------

// Who the record is: an account (it has an e-mail address), a customer the app has observed
// (first seen), or a customer known only by a purchase.
enum class AdminPersonKind { account, observed, purchaseOnly };
AdminPersonKind adminPersonKind(const AdminUser& user);

// "Not available", else the version and " (build)" when there is one.
QString adminUserAppVersionText(const AdminUser& user);
// The detail's version and build, trimmed: "1.4 (210)", "Build 210" or "Not available".
QString adminDetailAppVersionText(const AdminUserDetail& detail);
// The plan by the record's status ("Pro Monthly", ...), else by its tier now.
QString adminUserPlanText(const AdminUser& user, const QDateTime& now);

// One fact of the inspector: its label over its value, the value in green while the person is
// online, and a help text for the whole cell.
struct AdminFactCell {
    QString label;
    QString value;
    bool positive = false;
    QString help{};
    bool operator==(const AdminFactCell&) const = default;
};
// The facts for the kind of person: six for an account, eight for an observed customer, two for a
// purchase-only one. The detail's values, where present, come before the record's.
QList<AdminFactCell> adminUserFactCells(const AdminUser& user, const std::optional<AdminUserDetail>& detail,
                                        const QDateTime& now);

// Ended: flagged so, else never for a lifetime plan, else once its end date has come.
bool adminSubscriptionExpired(const AdminUserHistory::Subscription& subscription, const QDateTime& now);

enum class AdminSubscriptionColor { green, orange, pink, purple, grey };
struct AdminSubscriptionPill {
    QString text;
    AdminSubscriptionColor color = AdminSubscriptionColor::grey;
    bool operator==(const AdminSubscriptionPill&) const = default;
};
// The subscription card: the tile's symbol and colour, the title, the pill and the status line.
struct AdminSubscriptionCard {
    QString symbol;
    AdminSubscriptionColor tile = AdminSubscriptionColor::green;
    QString title;
    std::optional<AdminSubscriptionPill> pill;
    QString status;
    bool operator==(const AdminSubscriptionCard&) const = default;
};
// `proApp`: the app calls its paid plan "Pro" (and its "Pro Lifetime" plain "Lifetime").
AdminSubscriptionCard adminSubscriptionCard(const AdminUserHistory::Subscription& subscription, bool proApp,
                                            const QDateTime& now);

}  // namespace pennrook::model::admin
