#pragma once

#include "model/calendar/Frequency.h"
#include "model/document/ListsCompiledOnce.h"
#include "model/document/RecordJson.h"

namespace pennrook::model {

// A bill repeats by the calendar's frequencies.
using BillFrequency = calendar::Frequency;

}  // namespace pennrook::model

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::BillFrequency> {
    using E = pennrook::model::BillFrequency;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::weekly, "weekly"}, {E::monthly, "monthly"}, {E::yearly, "yearly"}};
};

namespace pennrook::model {

// A recurring payment tracked outside the card lines.
struct Bill {
    QString id;
    QString name;
    QString category;
    double amount = 0;
    BillFrequency frequency = BillFrequency::monthly;
    qint64 dueDay = 0;  // weekly: weekday, Monday = 1; otherwise day of the month
    std::optional<qint64> dueMonth;
    bool autoDebit = false;
    std::optional<QString> platform;
    std::optional<QString> paymentCreditLineId;
    std::optional<QString> autoDebitTransactionId;
    std::optional<QString> notes;
    std::optional<QList<QString>> paidPeriods;  // day keys of the paid periods' due dates
    std::optional<qint64> ownerAccountId;
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<Bill, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const Bill&) const = default;

    // A copy whose `paidPeriods` (always present afterwards) has the first `period` removed, or
    // `period` appended when it was not there.
    Bill togglingPaidPeriod(const QString& period) const;
};

}  // namespace pennrook::model

PENNROOK_LIST_COMPILED_ONCE(pennrook::model::Bill);
