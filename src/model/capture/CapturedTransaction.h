#pragma once

#include "model/document/RecordJson.h"
#include "model/document/SpendingEntry.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
namespace calendar { class Clock; }
}

namespace pennrook::model::capture {

// Where a captured transaction came from.
enum class CaptureSource { bankSMS, bankEmail, bankNotification, applePay, receipt, voice, screenshot, shortcut };

}  // namespace pennrook::model::capture

template <>
struct pennrook::platform::JsonEnumTable<pennrook::model::capture::CaptureSource> {
    using E = pennrook::model::capture::CaptureSource;
    static constexpr std::pair<E, std::string_view> entries[] = {
        {E::bankSMS, "sms_bank"},   {E::bankEmail, "email_bank"}, {E::bankNotification, "notification_bank"},
        {E::applePay, "apple_pay"}, {E::receipt, "receipt"},      {E::voice, "voice"},
        {E::screenshot, "screenshot"}, {E::shortcut, "shortcut"}};
};

namespace pennrook::model::capture {

// The source's name in the current language ("automation.source." and its stored text).
QString captureSourceLabel(CaptureSource source);
// The source's place in the shared eight-colour palette: banks share one colour, a receipt or a
// screenshot each have their own.
int captureSourcePaletteIndex(CaptureSource source);

// One line item read from a receipt.
struct ReceiptItem {
    QString name;
    double amount = 0;
    bool operator==(const ReceiptItem&) const = default;

    static std::expected<ReceiptItem, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
};

// One captured transaction (a bank message, a receipt, a notification, an automation request) on
// review or waiting in the capture inbox. Its file form and the inbox belong to capture automation;
// saving it into the document is the application model's.
struct CapturedTransaction {
    QString id;  // upper-case UUID
    CaptureSource source = CaptureSource::shortcut;
    QString createdAt;
    SpendingType kind = SpendingType::expense;
    std::optional<double> amount;  // in `currency`
    QString description;
    QString date;  // "yyyy-MM-dd"
    std::optional<QString> lineId;
    std::optional<QString> category;
    bool categoryGuessed = false;
    std::optional<QString> rawText;
    std::optional<QString> receiptFile;
    std::optional<QString> walletCardName;
    std::optional<QString> currency;  // absent means "IDR"
    std::optional<QList<ReceiptItem>> items;
    std::optional<bool> heldForReview;
    std::optional<QString> bankFingerprint;
    std::optional<QString> notificationApp;
    std::optional<QString> possibleDuplicateOf;

    bool operator==(const CapturedTransaction&) const = default;

    // Lenient: a missing or null key takes its default (a new id, now, today, an expense from a
    // shortcut); a value of the wrong type, or a source or kind this version does not know, fails.
    static std::expected<CapturedTransaction, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
};

// A new capture id: a random UUID, upper case, without braces.
QString newCaptureId();

// "yyyy-MM-dd" of a day that exists in the calendar; nothing for 31 February, month 13 or day 0.
// Bank messages and receipts name days loosely, and a capture dated on a day that does not exist
// could never be saved into the document.
std::optional<QString> dayKeyFromParts(int year, int month, int day);
// Today's day key on `clock`.
QString todayDayKey(const calendar::Clock& clock);

}  // namespace pennrook::model::capture
