#pragma once

#include "model/admin/AdminAccounts.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The console's replies behind its inbox pages and its summary: closed-test sign-ups (testers),
// feedback, the error log, administrator alerts, change acknowledgements and the summary.
namespace pennrook::model::admin {

enum class AdminTesterStatus { new_, added, emailed };
QString rawText(AdminTesterStatus status);  // "new", "added", "emailed"

// One sign-up. Apart from "id" every key may be missing or null. A "status" that is not one of the
// three raw texts is worked out from the dates instead (e-mailed, else added, else new).
struct AdminTester {
    qint64 id = 0;
    QString email;
    std::optional<QString> name;  // an empty name counts as none
    std::optional<QString> language;
    std::optional<QString> country;
    AdminTesterStatus status = AdminTesterStatus::new_;
    QString createdAt;
    std::optional<QString> addedAt;
    std::optional<QString> emailedAt;

    static std::expected<AdminTester, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminTester&) const = default;
};

// Counts of sign-ups. No key can fail them: anything but a whole number gives the default. Only a
// value that is not an object fails.
struct AdminTesterStats {
    qint64 total = 0;
    qint64 new_ = 0;
    qint64 added = 0;
    qint64 emailed = 0;
    qint64 needed = 12;

    static std::expected<AdminTesterStats, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminTesterStats&) const = default;
};

struct AdminTestersResponse {
    QList<AdminTester> testers;
    std::optional<AdminTesterStats> stats;
    std::optional<qint64> nextCursor;

    static std::expected<AdminTestersResponse, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminTestersResponse&) const = default;
};

struct AdminTesterEmailResult {
    qint64 emailed = 0;
    QList<qint64> failed;
    QList<qint64> skipped;

    static std::expected<AdminTesterEmailResult, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminTesterEmailResult&) const = default;
};

struct AdminFeedbackItem {
    qint64 id = 0;
    QString message;
    QString status;  // "OPEN" or "DONE"
    QString kind;    // "issue"; anything else is a feature request
    QString createdAt;
    std::optional<QString> username;
    std::optional<QString> email;

    static std::expected<AdminFeedbackItem, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminFeedbackItem&) const = default;
};

struct AdminFeedbackStats {
    qint64 total = 0, features = 0, issues = 0, completed = 0;

    static std::expected<AdminFeedbackStats, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminFeedbackStats&) const = default;
};

struct AdminFeedbackResponse {
    QList<AdminFeedbackItem> requests;
    std::optional<AdminFeedbackStats> stats;
    std::optional<qint64> nextCursor;

    static std::expected<AdminFeedbackResponse, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminFeedbackResponse&) const = default;
};

struct AdminErrorEntry {
    qint64 id = 0;
    QString source;  // "client" or "server"
    QString message;
    std::optional<QString> stack;
    std::optional<QString> context;  // JSON object text
    QString createdAt;
    std::optional<QString> username;
    std::optional<QString> email;

    static std::expected<AdminErrorEntry, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminErrorEntry&) const = default;
};

struct AdminErrorStats {
    struct Day {
        QString date;
        qint64 count = 0;
        static std::expected<Day, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Day&) const = default;
    };
    qint64 total = 0, recent = 0, client = 0;
    std::optional<QString> top;
    QList<Day> daily;

    static std::expected<AdminErrorStats, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminErrorStats&) const = default;
};

struct AdminErrorResponse {
    QList<AdminErrorEntry> errors;
    std::optional<AdminErrorStats> stats;
    std::optional<qint64> nextCursor;

    static std::expected<AdminErrorResponse, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminErrorResponse&) const = default;
};

struct AdminAlert {
    struct Content {
        QString title;
        QString message;
        std::optional<QString> subtitle;
        QString destination;
        static std::expected<Content, DecodeError> decode(const JsonReader& reader);
        bool operator==(const Content&) const = default;
    };
    qint64 id = 0;
    Content data;
    QString createdAt;
    bool read = false;

    static std::expected<AdminAlert, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminAlert&) const = default;
};

struct AdminAlertsResponse {
    QList<AdminAlert> notifications;
    qint64 unreadCount = 0;
    std::optional<qint64> nextCursor;

    static std::expected<AdminAlertsResponse, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminAlertsResponse&) const = default;
};

struct AdminOK {
    std::optional<bool> ok;

    static std::expected<AdminOK, DecodeError> decode(const JsonReader& reader);
    // The flag, for the replies that must carry it (marking alerts read, the test alert): a reply
    // without "ok", or with null, is unreadable there.
    std::expected<bool, DecodeError> required() const;
    bool operator==(const AdminOK&) const = default;
};

struct AdminSummary {
    std::optional<AdminTierCounts> tierCounts;
    std::optional<qint64> online;
    std::optional<AdminFeedbackStats> feedback;
    std::optional<AdminErrorStats> errors;
    std::optional<AdminTesterStats> testers;

    static std::expected<AdminSummary, DecodeError> decode(const JsonReader& reader);
    bool operator==(const AdminSummary&) const = default;
};

}  // namespace pennrook::model::admin
