#pragma once

#include "model/admin/AdminAccounts.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The console's replies about money and growth. Amounts are in rupiah; plans are "monthly",
// "yearly" and "lifetime"; payment sources "apple" (the App Store) and "lynk" (the web checkout).
namespace pennrook::model::admin {

// One purchase or subscription event. Every key may be missing or null (defaults below); only a
// value of the wrong type fails the page. Without "id" the event is known by its "refId", else by
// date, account and plan joined with "-" (so two events may share one: lists keyed by it must bear
// duplicates).
struct AdminActivityEvent {
    QString id;
    QString account = QStringLiteral("\u2014");
    QString plan = QStringLiteral("monthly");
    QString source = QStringLiteral("apple");
    QString date;
    double amount = 0;
    std::optional<double> grandTotal;
    std::optional<double> customerPaid;
    std::optional<QString> productTitle;
    std::optional<QString> refId;
    std::optional<double> discount;
    std::optional<QString> storefront;
    std::optional<qint64> accountId;
    std::optional<double> originalAmount;
    std::optional<QString> originalCurrency;
    std::optional<bool> priceKnown;
    std::optional<QString> priceBasis;
    std::optional<QString> exchangeRateDate;
    QString appID = builtInAppId();
    QString appName = builtInAppName();

    static std::expected<AdminActivityEvent, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminActivityEvent&) const = default;
};

struct AdminActivityPage {
    QList<AdminActivityEvent> events;
    std::optional<QString> nextCursor;

    static std::expected<AdminActivityPage, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminActivityPage&) const = default;
};

struct AdminRevenue {
    struct Subscribers {
        qint64 total = 0, monthly = 0, yearly = 0, lifetime = 0;
        static std::expected<Subscribers, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Subscribers&) const = default;
    };
    struct NewSubscribers {
        qint64 thisMonth = 0;
        std::optional<qint64> lastMonth;
        static std::expected<NewSubscribers, DecodeError> decode(const JsonReader& reader);
        bool operator==(const NewSubscribers&) const = default;
    };
    struct Trial {
        std::optional<qint64> active;
        std::optional<qint64> conversionPercent;
        static std::expected<Trial, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Trial&) const = default;
    };
    struct Churn {
        std::optional<qint64> ratePercent, churned, decisions;
        static std::expected<Churn, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Churn&) const = default;
    };
    struct Summary {
        double grossSalesEstimate = 0, refundsEstimate = 0, netSalesEstimate = 0;
        static std::expected<Summary, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Summary&) const = default;
    };
    struct Source {
        qint64 subscribers = 0;
        double revenueEstimate = 0;
        static std::expected<Source, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Source&) const = default;
    };
    struct BySource {
        Source lynk, apple;
        static std::expected<BySource, DecodeError> decode(const JsonReader& reader);
        bool operator==(const BySource&) const = default;
    };
    using Counts = Subscribers;  // "total", "monthly", "yearly", "lifetime": the same shape
    struct Pending {
        QString id;
        std::optional<QString> buyerEmail;
        QString receivedAt;
        std::optional<QString> productTitle;
        std::optional<double> amount;
        std::optional<QString> refId;
        static std::expected<Pending, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Pending&) const = default;
    };
    struct PeriodRevenue {
        double total = 0, apple = 0, lynk = 0;
        static std::expected<PeriodRevenue, DecodeError> decode(const JsonReader& reader);
        bool operator==(const PeriodRevenue&) const = default;
    };
    struct SeriesPoint {
        QString date, plan, source;
        double amount = 0;
        static std::expected<SeriesPoint, DecodeError> decode(const JsonReader& reader);
        bool operator==(const SeriesPoint&) const = default;
    };
    struct Cohort {
        QString monthKey;
        qint64 size = 0;
        QList<std::optional<qint64>> retention;  // one per monthly checkpoint; none: no figure
        static std::expected<Cohort, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Cohort&) const = default;
    };
    struct Cohorts {
        QList<Cohort> cohorts;
        qint64 maxOffset = 0;
        static std::expected<Cohorts, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Cohorts&) const = default;
    };
    struct TrendPoint {
        QString monthKey;
        double revenueEstimate = 0;
        static std::expected<TrendPoint, DecodeError> decode(const JsonReader& reader);
        bool operator==(const TrendPoint&) const = default;
    };
    struct Acquisition {
        qint64 observedInstallations = 0, observedCustomers = 0, eligibleCustomers = 0, convertedCustomers = 0;
        std::optional<qint64> conversionPercent;
        static std::expected<Acquisition, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Acquisition&) const = default;
    };
    struct PriceCoverage {
        qint64 converted = 0, estimated = 0, unpriced = 0;
        static std::expected<PriceCoverage, DecodeError> decode(const JsonReader& reader);
        bool operator==(const PriceCoverage&) const = default;
    };

    double mrrEstimate = 0;
    Subscribers activeSubscribers;
    NewSubscribers newSubscribers;
    Trial trial;
    Churn churn;
    std::optional<Summary> revenueSummary;
    BySource bySource;
    Counts eventCounts;
    QList<AdminActivityEvent> recentActivity;
    std::optional<QString> activityNextCursor;
    std::optional<QList<Pending>> pendingLynkPurchases;
    std::optional<PeriodRevenue> periodRevenue;
    std::optional<QList<SeriesPoint>> revenueSeries;
    std::optional<Cohorts> cohortRetention;
    std::optional<double> totalRevenueEstimate;
    std::optional<QList<TrendPoint>> trend;
    std::optional<Acquisition> acquisition;
    std::optional<PriceCoverage> priceCoverage;

    static std::expected<AdminRevenue, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminRevenue&) const = default;
};

// The statistics of one UTC day ("yyyy-MM-dd"); every figure may be missing.
struct AdminDailyPoint {
    QString date;
    std::optional<qint64> newSignups, totalUsers, free, trial, premium, lifetime, activeSubscribers;
    std::optional<double> mrrEstimate, revenue;
    std::optional<qint64> monthlyGrants, yearlyGrants, lifetimeGrants;
    std::optional<double> lynkRevenue, appleRevenue, refundsEstimate, netSalesEstimate;

    static std::expected<AdminDailyPoint, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminDailyPoint&) const = default;

    // The series of several apps as one: one point per date text, each figure summed over the
    // points of that date (absent only where every point lacks it; whole counts saturate instead
    // of overflowing), in ascending order of the date text. A single non-empty series comes back
    // as it is, unsorted and with repeated dates kept apart.
    static QList<AdminDailyPoint> mergedByDate(const QList<QList<AdminDailyPoint>>& seriesPerApp);
};

struct AdminDaily {
    QList<AdminDailyPoint> points;

    static std::expected<AdminDaily, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminDaily&) const = default;
};

// a + b for counts that may come from any server: the sum saturates at the 64-bit limits.
qint64 saturatingAdd(qint64 a, qint64 b);

}  // namespace pennrook::model::admin
