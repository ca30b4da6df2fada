#pragma once

#include "platform/JsonReader.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>

// The retention report of an admin app, built by its server from the days its accounts visit.
// Active means the person opened the app while signed in. Every key is required; one bad element
// fails the whole report.
namespace pennrook::model::admin {

using platform::DecodeError;
using platform::JsonReader;

struct AdminRetention {
    struct Activity {
        qint64 week = 0;   // active this week
        qint64 month = 0;  // this month, not this week
        qint64 quiet = 0;  // no visit for 30 days or more
        qint64 never = 0;  // no visit recorded
        static std::expected<Activity, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Activity&) const = default;
    };
    // A checkpoint of the return curve: accounts old enough for it, and those that opened the app
    // at least that many days after signing up.
    struct Return {
        qint64 days = 0;
        qint64 eligible = 0;
        qint64 count = 0;
        static std::expected<Return, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Return&) const = default;
    };
    struct Share {
        qint64 eligible = 0;
        qint64 count = 0;
        static std::expected<Share, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Share&) const = default;
    };
    struct Funnel {
        qint64 signedUp = 0;
        qint64 cameBack = 0;
        qint64 cameBackActive = 0;
        static std::expected<Funnel, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Funnel&) const = default;
    };
    // A sign-up week; weeks start on Monday, UTC.
    struct Cohort {
        QString weekStart;
        qint64 users = 0;
        qint64 cameBack = 0;
        qint64 activeWeek = 0;
        qint64 paying = 0;
        static std::expected<Cohort, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Cohort&) const = default;
    };
    struct Plan {
        QString plan;
        qint64 users = 0;
        qint64 activeWeek = 0;
        static std::expected<Plan, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Plan&) const = default;
    };
    struct Country {
        QString country;
        qint64 users = 0;
        qint64 activeWeek = 0;
        static std::expected<Country, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Country&) const = default;
    };
    struct Storefront {
        QString storefront;
        qint64 buyers = 0;
        static std::expected<Storefront, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Storefront&) const = default;
    };

    qint64 users = 0;
    qint64 signedUpLast30Days = 0;
    qint64 activeToday = 0;
    Activity activity;
    QList<Return> cameBack;
    Share stillActive;
    Funnel funnel;
    QList<Cohort> cohorts;
    QList<Plan> plans;
    QList<Country> countries;
    qint64 knownCountryUsers = 0;
    QList<Storefront> buyerStorefronts;

    static std::expected<AdminRetention, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminRetention&) const = default;
};

}  // namespace pennrook::model::admin
