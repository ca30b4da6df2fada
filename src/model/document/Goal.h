#pragma once

#include "model/document/ListsCompiledOnce.h"
#include "model/document/RecordJson.h"

class QTimeZone;

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model {

struct Asset;
struct CreditLine;

// Where a goal's current amount comes from: one asset's value, one debit card's balance, or typed
// by hand.
struct GoalSource {
    enum class Kind { asset, debitCard, manual };

    Kind kind = Kind::manual;
    QString id;  // the asset id or the line id; empty for a manual goal
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static GoalSource asset(QString assetId) { return {Kind::asset, std::move(assetId)}; }
    static GoalSource debitCard(QString lineId) { return {Kind::debitCard, std::move(lineId)}; }
    static GoalSource manual() { return {}; }

    static std::expected<GoalSource, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const GoalSource&) const = default;
};

enum class GoalEntryKind { start, add, take, update };

}  // namespace pennrook::model

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::GoalEntryKind> {
    using E = pennrook::model::GoalEntryKind;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::start, "start"}, {E::add, "add"}, {E::take, "take"}, {E::update, "update"}};
};

namespace pennrook::model {

// One line of a goal's history.
struct GoalEntry {
    QString id;
    QString date;
    double change = 0;
    GoalEntryKind kind = GoalEntryKind::update;  // an unknown stored kind reads as `update`
    std::optional<QString> note;
    std::optional<QString> createdAt;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<GoalEntry, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const GoalEntry&) const = default;
};

// A savings goal.
struct Goal {
    QString id;
    QString name;
    double targetAmount = 0;
    GoalSource source;
    std::optional<double> currentAmount;
    QString createdAt;
    std::optional<qint64> ownerAccountId;
    std::optional<QList<GoalEntry>> history;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<Goal, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const Goal&) const = default;

    // The goal's amount now, in the base currency: the asset's value, the typed amount, or the debit
    // card's remaining balance (its limit at today's rate less its transactions at today's rates).
    double currentValue(const QList<Asset>& assets, const QList<CreditLine>& lines,
                        const pennrook::currency::FxRates& rates) const;
    // What the goal follows: the asset's name, or the debit line's bank and product name.
    std::optional<QString> sourceName(const QList<Asset>& assets, const QList<CreditLine>& lines) const;
    // The creation day "yyyy-MM-dd" in `zone`: a `createdAt` moment that carries its offset (the
    // stored ones are UTC) falls on the day it was in `zone`, so a goal made early in the morning
    // east of UTC starts that morning's day. Other texts give their first ten characters when they
    // form a day.
    std::optional<QString> startDay(const QTimeZone& zone) const;
    // The history to show, newest first, with a "gap" or "start" line where the entries do not
    // add up to the current amount.
    QList<GoalEntry> displayHistory(const QString& todayKey, const QTimeZone& zone) const;
    // The goal without the entries of that id, its amount corrected by the first one's change.
    Goal removingHistoryEntry(const QString& entryId) const;
    // The latest entry that is not a `start`.
    std::optional<GoalEntry> lastChange() const;
};

// year × 12 + month − 1 of a "yyyy-MM…" key.
std::optional<qint64> goalMonthIndex(const QString& key);

struct GoalProjection {
    double perMonth = 0;
    qint64 year = 0;
    qint64 month = 0;
    bool operator==(const GoalProjection&) const = default;
};

struct GoalPoint {
    QString key;  // day or month key
    double change = 0;
};

// The average progress of the last (up to) three months and the month in which the target is met.
std::optional<GoalProjection> goalProjection(const QList<GoalPoint>& points, const QString& todayKey, double current,
                                             double target);

}  // namespace pennrook::model

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::Goal);
PENNROOK_LIST_COMPILED_ONCE(pennrook::model::GoalEntry);
