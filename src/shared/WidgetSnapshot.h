#pragma once

#include "platform/JsonCodec.h"
#include "shared/WidgetMoneyStyle.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <expected>
#include <memory>
#include <optional>

namespace pennrook::platform {
class JsonWriter;
}

namespace pennrook::shared {

// What the application hands the desktop widgets: one record, written as one JSON file into the
// folder both share, from which every widget draws and nothing else. Amounts are in the document's
// base currency (`money.conversionRate` turns them into the display currency when printed); day
// texts are "yyyy-MM-dd", month texts "yyyy-MM", colours "#RRGGBB". Lists keep the application's
// order. Fields are declared, and written, in the order of the file.
//
// Reading is strict: a required field missing, null or of the wrong type, an unreadable date or a
// malformed nested record anywhere fails the whole snapshot; keys this record does not name are
// ignored at every level. A number that is not finite has no form in the file: a snapshot holding
// one is not written at all, so the widgets keep the last file that was right rather than show a
// broken figure as 0.
struct WidgetSnapshot {
    // One upcoming payment.
    struct Due {
        QString id;
        QString name;
        double amount = 0;
        QString dueDate;  // day text
        QString kind;     // "bill", "loan" or "card"
        std::optional<QString> cardId{};
        std::optional<QList<QString>> face{};  // colour texts
        std::optional<QString> subtitle{};
        std::optional<QString> brandId{};
        std::optional<QString> symbol{};

        bool operator==(const Due&) const = default;
        static std::expected<Due, platform::DecodeError> decode(const platform::JsonReader& reader);
        void encode(platform::JsonWriter& writer) const;
    };

    // The current budget period, for the safe-to-spend figures.
    struct Budget {
        double total = 0;
        double spent = 0;
        QString periodEnd;  // day text: the period's last day
        std::optional<QString> periodStart;

        bool operator==(const Budget&) const = default;
        static std::expected<Budget, platform::DecodeError> decode(const platform::JsonReader& reader);
        void encode(platform::JsonWriter& writer) const;
    };

    struct Card {
        QString id;  // also names its picture file and its link
        QString bankName;
        QString productName;
        std::optional<QString> last4;
        double limit = 0;      // the card's, or its shared-limit group's
        double remaining = 0;  // limit less what is used of it
        QList<QString> gradient;  // colour texts of the drawn face when there is no picture
        bool hasImage = false;

        bool operator==(const Card&) const = default;
        static std::expected<Card, platform::DecodeError> decode(const platform::JsonReader& reader);
        void encode(platform::JsonWriter& writer) const;
    };

    // One colour for both appearances.
    struct Shade {
        QString light;
        QString dark;

        bool operator==(const Shade&) const = default;
        static std::expected<Shade, platform::DecodeError> decode(const platform::JsonReader& reader);
        void encode(platform::JsonWriter& writer) const;
    };

    // Spending of the current month.
    struct Spending {
        struct Month {
            QString month;  // month text
            QList<double> daily;

            bool operator==(const Month&) const = default;
            static std::expected<Month, platform::DecodeError> decode(const platform::JsonReader& reader);
            void encode(platform::JsonWriter& writer) const;
        };

        QString month;  // month text
        double spent = 0;
        double lastMonthSpent = 0;
        std::optional<QString> topCategory;
        double topCategoryAmount = 0;
        QList<double> daily;  // per day of the month, in day order
        std::optional<QString> topCategoryIcon;
        std::optional<Shade> topCategoryColor;
        std::optional<QList<Month>> earlier;

        bool operator==(const Spending&) const = default;
        static std::expected<Spending, platform::DecodeError> decode(const platform::JsonReader& reader);
        void encode(platform::JsonWriter& writer) const;
    };

    struct NetWorth {
        struct Point {
            QString month;  // month text
            double value = 0;

            bool operator==(const Point&) const = default;
            static std::expected<Point, platform::DecodeError> decode(const platform::JsonReader& reader);
            void encode(platform::JsonWriter& writer) const;
        };

        double value = 0;
        std::optional<double> changePercent;  // 5.2 means +5.2 % against the point before
        double assets = 0;
        double liabilities = 0;
        QList<Point> history;  // by month, ending with the current one
        std::optional<double> liquid;
        std::optional<double> nonLiquid;

        bool operator==(const NetWorth&) const = default;
        static std::expected<NetWorth, platform::DecodeError> decode(const platform::JsonReader& reader);
        void encode(platform::JsonWriter& writer) const;
    };

    // The user's accent colours.
    struct Accent {
        Shade fill;
        Shade ink;  // text and symbols drawn on the fill
        QList<Shade> heat;  // heat-map steps, faint to strong

        bool operator==(const Accent&) const = default;
        static std::expected<Accent, platform::DecodeError> decode(const platform::JsonReader& reader);
        void encode(platform::JsonWriter& writer) const;
    };

    QDateTime generatedAt;  // written in UTC, whole seconds
    bool isHidden = false;  // the app lock is on: no amount may show
    QString lang;           // the application's display language
    WidgetMoneyStyle money;
    QList<Due> dues;
    std::optional<Budget> budget;
    QList<Card> cards;
    double totalLimit = 0;      // a limit shared by several cards counted once
    double totalRemaining = 0;  // likewise
    std::optional<Spending> spending;
    std::optional<NetWorth> netWorth;
    std::optional<Accent> accent;

    bool operator==(const WidgetSnapshot&) const = default;

    static std::expected<WidgetSnapshot, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;

    // The file's text, and back; the text is empty when a figure is not finite (see above).
    QByteArray toJson() const;
    static std::expected<WidgetSnapshot, platform::DecodeError> fromJson(const QByteArray& json);
};

size_t qHash(const WidgetSnapshot::Shade& shade, size_t seed = 0) noexcept;

// One reading of the snapshot file: decoded once, then shared read-only by every widget drawn from
// it. Null: no snapshot.
using WidgetSnapshotReading = std::shared_ptr<const WidgetSnapshot>;

// Far more than the application ever writes (a few kilobytes a card): a file past it is not ours.
inline constexpr qint64 kMaxWidgetSnapshotBytes = 8 << 20;

// The file at `path` as it is now, read and decoded. Every failure (no file, a read error, any
// decoding error) is no snapshot, silently. Only a regular file of this user of at most
// kMaxWidgetSnapshotBytes is read: a pipe or a device in its place is never read from. Blocking:
// the widget host calls it off its GUI thread.
WidgetSnapshotReading readWidgetSnapshotFile(const QString& path);

}  // namespace pennrook::shared
