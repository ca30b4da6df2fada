/*
 * Turns widget snapshots into JSON bytes and back, and reads them from disk. A field table per
 * record gives its JSON keys, and three codecs add the rules for numbers, number lists and dates.
 * The decode and encode members near the end are thin calls that hand these tables to the
 * platform's record helpers. Reading a file runs from the size-limited file read through fromJson
 * to a shared read-only record, and a failure at either step becomes null.
 */
#include "shared/WidgetSnapshot.h"

#include "platform/JsonFields.h"
#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <cmath>

namespace pennrook::shared {

using platform::DecodeError;
using platform::JsonReader;
using platform::JsonWriter;

// Every amount of the file. A figure that is not finite (a rate from a zero quote, a broken sum)
// has no JSON form: the writer fails on it, and the snapshot is not written.
struct WidgetNumberCodec {
    static std::expected<double, DecodeError> decode(const JsonReader& r)
    {
        auto v = r.toDouble();
        // Bounds the reading side. Should the reader give infinity for a number such as 1e400,
        // beyond the largest double of about 1.8e308, it becomes an error here instead of
        // spreading through later sums.
        if (v && !std::isfinite(*v))
            return std::unexpected(r.error(DecodeError::Kind::dataCorrupted, QStringLiteral("A number too large to hold.")));
        return v;
    }
    static void encode(JsonWriter& w, double v) { w.number(v); }
};

// All or nothing: one bad element fails the list. Skipping it would shift what follows, and in a
// daily list the position is the day, so index 4 has to stay the fifth.
struct WidgetNumberListCodec {
    static std::expected<QList<double>, DecodeError> decode(const JsonReader& r)
    {
        if (!r.isArray()) return std::unexpected(r.typeError("a list"));
        QList<double> out;
        out.reserve(r.size());
        // The callback can answer only with a bool, so an element's error leaves through this
        // variable. It is looked at before `out`, which may be only partly filled by then.
        std::optional<DecodeError> failure;
        r.allElements([&](const JsonReader& e) {
            auto v = WidgetNumberCodec::decode(e);
            if (!v) {
                failure = std::move(v.error());
                return false;
            }
            out << *v;
            return true;
        });
        if (failure) return std::unexpected(std::move(*failure));
        return out;
    }
    static void encode(JsonWriter& w, const QList<double>& list)
    {
        w.beginArray();
        for (const double v : list) WidgetNumberCodec::encode(w, v);
        w.endArray();
    }
};

// Internet date-times in UTC with whole seconds ("2025-01-06T10:00:00Z"). Read: any such text with
// "Z" or an offset; a fraction of a second is accepted and dropped.
struct WidgetDateCodec {
    static std::expected<QDateTime, DecodeError> decode(const JsonReader& r)
    {
        auto text = r.toString();
        if (!text) return std::unexpected(std::move(text.error()));
        // Checks the shape only, and is compiled once for all calls. "2025-13-01T10:00:00Z"
        // matches, and it is the parse below that finds there is no month 13.
        static const QRegularExpression form(QStringLiteral(
            R"(^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})(\.\d+)?(Z|[+-]\d{2}:\d{2})$)"));
        const QRegularExpressionMatch m = form.match(*text);
        QDateTime date;
        // Joining groups 1 and 3 leaves the fraction out, so it is cut and not rounded:
        // "2025-01-06T10:00:00.750+07:00" is parsed as "2025-01-06T10:00:00+07:00" and returned as
        // 03:00:00 UTC. Without a match `date` stays invalid, so the one check below covers both
        // cases.
        if (m.hasMatch()) date = QDateTime::fromString(m.captured(1) + m.captured(3), Qt::ISODate);
        if (!date.isValid())
            return std::unexpected(r.error(DecodeError::Kind::dataCorrupted, QStringLiteral("Not an ISO 8601 date-time.")));
        return date.toUTC();
    }
    static void encode(JsonWriter& w, const QDateTime& date)
    {
        // A date the builder failed to set still makes a readable file. Qt::UTC, not a zone of
        // offset 0: only that one is written with "Z".
        const qint64 seconds = date.isValid() ? date.toSecsSinceEpoch() : 0;
        // Milliseconds are lost here, so a snapshot whose generatedAt has them does not compare
        // equal to itself after being written and read back.
        w.string(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate));
    }
};

}  // namespace pennrook::shared

namespace pennrook::platform {

using pennrook::shared::WidgetDateCodec;
using pennrook::shared::WidgetNumberCodec;
using pennrook::shared::WidgetNumberListCodec;

// Each entry ties a JSON key to a member. The key is the file format: renaming a member is
// harmless, but renaming a required key makes files written under the old one fail to decode.
template <>
struct JsonFields<pennrook::shared::WidgetMoneyStyle> {
    using R = pennrook::shared::WidgetMoneyStyle;
    static constexpr auto fields = JsonFieldTable{
        field::required("symbol", &R::symbol),
        field::required("showDecimals", &R::showDecimals),
        field::optional<WidgetNumberCodec>("conversionRate", &R::conversionRate),
    };
};

// Only the amount has a codec named here. The day and kind are carried as text, without a check in
// this table that the day exists or the kind is known.
template <>
struct JsonFields<pennrook::shared::WidgetSnapshot::Due> {
    using R = pennrook::shared::WidgetSnapshot::Due;
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("name", &R::name),
        field::required<WidgetNumberCodec>("amount", &R::amount),
        field::required("dueDate", &R::dueDate),
        field::required("kind", &R::kind),
        field::optional("cardId", &R::cardId),
        field::optional("face", &R::face),
        field::optional("subtitle", &R::subtitle),
        field::optional("brandId", &R::brandId),
        field::optional("symbol", &R::symbol),
    };
};

template <>
struct JsonFields<pennrook::shared::WidgetSnapshot::Budget> {
    using R = pennrook::shared::WidgetSnapshot::Budget;
    static constexpr auto fields = JsonFieldTable{
        field::required<WidgetNumberCodec>("total", &R::total),
        field::required<WidgetNumberCodec>("spent", &R::spent),
        field::required("periodEnd", &R::periodEnd),
        field::optional("periodStart", &R::periodStart),
    };
};

// The gradient is required whatever hasImage says, and nothing here compares remaining with limit.
template <>
struct JsonFields<pennrook::shared::WidgetSnapshot::Card> {
    using R = pennrook::shared::WidgetSnapshot::Card;
    static constexpr auto fields = JsonFieldTable{
        field::required("id", &R::id),
        field::required("bankName", &R::bankName),
        field::required("productName", &R::productName),
        field::optional("last4", &R::last4),
        field::required<WidgetNumberCodec>("limit", &R::limit),
        field::required<WidgetNumberCodec>("remaining", &R::remaining),
        field::required("gradient", &R::gradient),
        field::required("hasImage", &R::hasImage),
    };
};

// Both colours are required, so a shade with only one fails, and with it the record that holds it.
template <>
struct JsonFields<pennrook::shared::WidgetSnapshot::Shade> {
    using R = pennrook::shared::WidgetSnapshot::Shade;
    static constexpr auto fields = JsonFieldTable{
        field::required("light", &R::light),
        field::required("dark", &R::dark),
    };
};

// The list codec brings the finite-number check to each day. The table does not compare the number
// of days with the length of the month.
template <>
struct JsonFields<pennrook::shared::WidgetSnapshot::Spending::Month> {
    using R = pennrook::shared::WidgetSnapshot::Spending::Month;
    static constexpr auto fields = JsonFieldTable{
        field::required("month", &R::month),
        field::required<WidgetNumberListCodec>("daily", &R::daily),
    };
};

// topCategoryAmount is required even when topCategory is absent; left at its default, it is
// written as 0.
template <>
struct JsonFields<pennrook::shared::WidgetSnapshot::Spending> {
    using R = pennrook::shared::WidgetSnapshot::Spending;
    static constexpr auto fields = JsonFieldTable{
        field::required("month", &R::month),
        field::required<WidgetNumberCodec>("spent", &R::spent),
        field::required<WidgetNumberCodec>("lastMonthSpent", &R::lastMonthSpent),
        field::optional("topCategory", &R::topCategory),
        field::required<WidgetNumberCodec>("topCategoryAmount", &R::topCategoryAmount),
        field::required<WidgetNumberListCodec>("daily", &R::daily),
        field::optional("topCategoryIcon", &R::topCategoryIcon),
        field::optional("topCategoryColor", &R::topCategoryColor),
        field::optional("earlier", &R::earlier),
    };
};

template <>
struct JsonFields<pennrook::shared::WidgetSnapshot::NetWorth::Point> {
    using R = pennrook::shared::WidgetSnapshot::NetWorth::Point;
    static constexpr auto fields = JsonFieldTable{
        field::required("month", &R::month),
        field::required<WidgetNumberCodec>("value", &R::value),
    };
};

// An absent changePercent stays distinct from 0, which means no change.
template <>
struct JsonFields<pennrook::shared::WidgetSnapshot::NetWorth> {
    using R = pennrook::shared::WidgetSnapshot::NetWorth;
    static constexpr auto fields = JsonFieldTable{
        field::required<WidgetNumberCodec>("value", &R::value),
        field::optional<WidgetNumberCodec>("changePercent", &R::changePercent),
        field::required<WidgetNumberCodec>("assets", &R::assets),
        field::required<WidgetNumberCodec>("liabilities", &R::liabilities),
        field::required("history", &R::history),
        field::optional<WidgetNumberCodec>("liquid", &R::liquid),
        field::optional<WidgetNumberCodec>("nonLiquid", &R::nonLiquid),
    };
};

template <>
struct JsonFields<pennrook::shared::WidgetSnapshot::Accent> {
    using R = pennrook::shared::WidgetSnapshot::Accent;
    static constexpr auto fields = JsonFieldTable{
        field::required("fill", &R::fill),
        field::required("ink", &R::ink),
        field::required("heat", &R::heat),
    };
};

// The parts marked optional may be missing without failing the snapshot. The tables of nested
// records stand above the tables that hold them, and a new one should too.
template <>
struct JsonFields<pennrook::shared::WidgetSnapshot> {
    using R = pennrook::shared::WidgetSnapshot;
    static constexpr auto fields = JsonFieldTable{
        field::required<WidgetDateCodec>("generatedAt", &R::generatedAt),
        field::required("isHidden", &R::isHidden),
        field::required("lang", &R::lang),
        field::required("money", &R::money),
        field::required("dues", &R::dues),
        field::optional("budget", &R::budget),
        field::required("cards", &R::cards),
        field::required<WidgetNumberCodec>("totalLimit", &R::totalLimit),
        field::required<WidgetNumberCodec>("totalRemaining", &R::totalRemaining),
        field::optional("spending", &R::spending),
        field::optional("netWorth", &R::netWorth),
        field::optional("accent", &R::accent),
    };
};

}  // namespace pennrook::platform

namespace pennrook::shared {

// Used only below the tables, since a template must be specialised before its first use. A new
// record needs its two members declared in the header, a table above and a line below.
#define PENNROOK_WIDGET_RECORD_JSON(Record)                                                      \
    std::expected<Record, DecodeError> Record::decode(const JsonReader& reader)                \
    {                                                                                           \
        return platform::decodeRecord<Record>(reader);                                          \
    }                                                                                           \
    void Record::encode(JsonWriter& writer) const { platform::encodeRecord(writer, *this); }

PENNROOK_WIDGET_RECORD_JSON(WidgetMoneyStyle)
PENNROOK_WIDGET_RECORD_JSON(WidgetSnapshot::Due)
PENNROOK_WIDGET_RECORD_JSON(WidgetSnapshot::Budget)
PENNROOK_WIDGET_RECORD_JSON(WidgetSnapshot::Card)
PENNROOK_WIDGET_RECORD_JSON(WidgetSnapshot::Shade)
PENNROOK_WIDGET_RECORD_JSON(WidgetSnapshot::Spending::Month)
PENNROOK_WIDGET_RECORD_JSON(WidgetSnapshot::Spending)
PENNROOK_WIDGET_RECORD_JSON(WidgetSnapshot::NetWorth::Point)
PENNROOK_WIDGET_RECORD_JSON(WidgetSnapshot::NetWorth)
PENNROOK_WIDGET_RECORD_JSON(WidgetSnapshot::Accent)
PENNROOK_WIDGET_RECORD_JSON(WidgetSnapshot)

#undef PENNROOK_WIDGET_RECORD_JSON

QByteArray WidgetSnapshot::toJson() const
{
    JsonWriter writer(2048);
    // encode returns nothing, so a failed number shows only when the writer finishes. Callers must
    // check for an empty result before storing it.
    encode(writer);
    // Dates always have a text; a number that is not finite fails the whole text.
    return writer.finish().value_or(QByteArray());
}

std::expected<WidgetSnapshot, DecodeError> WidgetSnapshot::fromJson(const QByteArray& json)
{
    return platform::decodeJson<WidgetSnapshot>(json);
}

WidgetSnapshotReading readWidgetSnapshotFile(const QString& path)
{
    const auto bytes = platform::readOwnRegularFile(path, kMaxWidgetSnapshotBytes);
    if (!bytes) return nullptr;
    // The decode error is dropped here; fromJson on the same bytes tells the reason.
    auto snapshot = WidgetSnapshot::fromJson(*bytes);
    if (!snapshot) return nullptr;
    return std::make_shared<const WidgetSnapshot>(std::move(*snapshot));
}

// Must cover the same fields as operator==, so that equal shades hash alike. Texts are compared as
// written: "#FF0000" and "#ff0000" are different keys.
size_t qHash(const WidgetSnapshot::Shade& shade, size_t seed) noexcept
{
    return qHashMulti(seed, shade.light, shade.dark);
}

}  // namespace pennrook::shared
