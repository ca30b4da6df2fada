#pragma once

#include "platform/JsonReader.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>
#include <optional>

// The console's replies about accounts, and the decoding rules every console reply follows:
// required fields must be there with their JSON type, optional ones may be missing or null, a value
// of the wrong type fails the whole reply (the page or report it stands in too), unknown keys are
// ignored. Integers are whole JSON numbers within 64 bits; numbers in text are not numbers.
namespace pennrook::model::admin {

using platform::DecodeError;
using platform::JsonReader;

// The built-in admin app: the product's own server.
inline constexpr auto kBuiltInAppId = "pennrook";
inline constexpr auto kBuiltInAppName = "Pennrook";
QString builtInAppId();
QString builtInAppName();

// A number read from any single JSON value: a number as it is, true as 1, false as 0, anything
// else (null, text, a list, an object) as nothing. Reading one never fails.
struct LossyNumber {
    std::optional<double> value;

    static LossyNumber from(const JsonReader& reader);
    static std::expected<LossyNumber, DecodeError> decode(const JsonReader& reader) { return from(reader); }
    bool operator==(const LossyNumber&) const = default;
};

// A finite double truncated toward zero, or nothing when it does not fit a signed 64-bit integer.
std::optional<qint64> truncatedInteger(double value);

enum class AdminTier { free, trial, premium, lifetime, admin };

// "Free", "Trial", "Premium", "Lifetime", "Admin"; only an exact match gives a tier.
QString rawText(AdminTier tier);
std::optional<AdminTier> adminTierFromRaw(const QString& raw);

struct AdminTierCounts {
    qint64 total = 0;
    qint64 lifetime = 0;
    qint64 premium = 0;
    qint64 trial = 0;
    qint64 free = 0;

    static std::expected<AdminTierCounts, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminTierCounts&) const = default;
};

// One account row. Apart from "id" every key may be missing or null and then takes its default;
// a value of the wrong type still fails the page.
struct AdminUser {
    qint64 id = 0;
    QString email;
    QString username;
    std::optional<QString> premiumUntil;
    bool isLifetime = false;
    std::optional<QString> trialEndsAt;
    bool isPremium = false;
    bool isAdmin = false;
    QString createdAt;
    bool isOnline = false;
    std::optional<QString> lastSeenAt;
    std::optional<qint64> dataSizeBytes;
    std::optional<QString> country;
    std::optional<QString> platform;
    bool canceled = false;
    std::optional<QString> appVersion;
    std::optional<QString> appBuild;
    std::optional<QString> osVersion;
    std::optional<QString> firstSeenAt;
    std::optional<QString> firstPurchaseAt;
    std::optional<QString> firstPaidAt;
    std::optional<qint64> installationCount;
    std::optional<QString> status;
    QList<QString> supportIds;
    std::optional<QString> storeStatus;
    // The admin app that answered; never on the wire. The store tags rows of other apps.
    QString appID = builtInAppId();

    static std::expected<AdminUser, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminUser&) const = default;
};

struct AdminUsersResponse {
    struct Stats {
        std::optional<qint64> total;
        static std::expected<Stats, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Stats&) const = default;
    };

    QList<AdminUser> users;
    std::optional<AdminTierCounts> tierCounts;
    std::optional<Stats> stats;
    std::optional<qint64> online;
    std::optional<qint64> nextCursor;

    static std::expected<AdminUsersResponse, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminUsersResponse&) const = default;
};

// One account in depth. "counts" is read leniently: entries that are no number are dropped, the
// others truncated to whole counts; a "counts" that is no object leaves the map absent.
struct AdminUserDetail {
    qint64 id = 0;
    QString email;
    QString username;
    bool isLifetime = false;
    bool isPremium = false;
    bool isAdmin = false;
    std::optional<QString> premiumUntil;
    std::optional<QString> trialEndsAt;
    QString createdAt;
    std::optional<QString> dataUpdatedAt;
    std::optional<qint64> dataSizeBytes;
    std::optional<QMap<QString, qint64>> counts;
    std::optional<QString> lastSeenAt;
    bool isOnline = false;
    std::optional<QString> platform;
    std::optional<QString> appVersion;
    std::optional<QString> appBuild;

    static std::expected<AdminUserDetail, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminUserDetail&) const = default;
};

struct AdminUserHistory {
    struct Subscription {
        QString tier;
        std::optional<QString> productId;
        std::optional<QString> productName;
        std::optional<QString> until;
        std::optional<bool> isExpired;
        std::optional<bool> willRenew;
        std::optional<bool> canceled;
        static std::expected<Subscription, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Subscription&) const = default;
    };
    struct Event {
        QString id;
        QString type;
        QString label;
        std::optional<QString> product;
        QString source;
        QString at;
        std::optional<double> amount;
        std::optional<QString> currency;
        static std::expected<Event, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Event&) const = default;
    };

    std::optional<Subscription> subscription;
    std::optional<QString> lastSeenAt;
    QList<Event> events;

    static std::expected<AdminUserHistory, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminUserHistory&) const = default;
};

}  // namespace pennrook::model::admin

#include <QtCore/QDateTime>

namespace pennrook::model::admin {

// Tier counts worked out from the users themselves, for a server page that does not send them:
// lifetime, else premium while paid access lasts past `now`, else trial while it lasts, else free.
// Callers pass no administrators.
AdminTierCounts tierCountsFromUsers(const QList<AdminUser>& users, const QDateTime& now);

// The account figures of some apps' users pages added up: each page's tier counts (else counted
// from its users, administrators left out), its total (else its users, administrators included)
// and its online count (else its users online, administrators left out).
struct AdminUsersTotals {
    AdminTierCounts tiers;
    qint64 total = 0;
    qint64 online = 0;
    bool operator==(const AdminUsersTotals&) const = default;
};
AdminUsersTotals adminUsersTotals(const QList<const AdminUsersResponse*>& pages, const QDateTime& now);
// Two sets of figures counted together (each sum held at the largest count there is).
AdminUsersTotals adminUsersTotalsSum(const AdminUsersTotals& a, const AdminUsersTotals& b);

}  // namespace pennrook::model::admin
