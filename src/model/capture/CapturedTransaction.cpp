/*
 * Maps captures and receipt items to and from JSON, and makes the ids, day keys, labels and colour
 * places that go with them. Each record type has one field table, and its decode and encode both
 * hand over to the generic record functions that work from that table. Defaults that depend on the
 * moment of reading come from small functions the table points to.
 */
#include "model/capture/CapturedTransaction.h"

#include "locale/Localize.h"
#include "model/calendar/Clock.h"
#include "platform/JsonFields.h"
#include "platform/JsonWriter.h"

#include <QtCore/QDate>
#include <QtCore/QUuid>

namespace pennrook::model::capture {

namespace {

// The table holds the addresses of these three functions, so the id, time and day are made when a
// record lacking the key is read, not once at start-up.
QString captureDefaultId() { return newCaptureId(); }
QString captureDefaultCreatedAt() { return calendar::Clock::system().nowStamp(); }
QString captureDefaultDate() { return todayDayKey(calendar::Clock::system()); }

}  // namespace

}  // namespace pennrook::model::capture

// The namespace is closed above because a specialisation must stand in a scope enclosing its
// template, and it must come before decodeRecord and encodeRecord are first used with the type.
template <>
struct pennrook::platform::JsonFields<pennrook::model::capture::ReceiptItem> {
    using R = pennrook::model::capture::ReceiptItem;
    // Both keys are marked required, unlike those of the capture below.
    static constexpr auto fields = JsonFieldTable{
        field::required("name", &R::name),
        field::required("amount", &R::amount),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::capture::CapturedTransaction> {
    using R = pennrook::model::capture::CapturedTransaction;
    // The quoted names are the stored form. A member can be renamed freely, but with a changed key
    // earlier records would read as if the value were missing.
    static constexpr auto fields = JsonFieldTable{
        field::orDefault("id", &R::id, &pennrook::model::capture::captureDefaultId),
        field::orDefault("source", &R::source),
        field::orDefault("createdAt", &R::createdAt, &pennrook::model::capture::captureDefaultCreatedAt),
        field::orDefault("kind", &R::kind),
        field::optional("amount", &R::amount),
        field::orDefault("description", &R::description),
        field::orDefault("date", &R::date, &pennrook::model::capture::captureDefaultDate),
        field::optional("lineId", &R::lineId),
        field::optional("category", &R::category),
        field::orDefault("categoryGuessed", &R::categoryGuessed),
        field::optional("rawText", &R::rawText),
        field::optional("receiptFile", &R::receiptFile),
        field::optional("walletCardName", &R::walletCardName),
        field::optional("currency", &R::currency),
        field::optional("items", &R::items),
        field::optional("heldForReview", &R::heldForReview),
        field::optional("bankFingerprint", &R::bankFingerprint),
        field::optional("notificationApp", &R::notificationApp),
        field::optional("possibleDuplicateOf", &R::possibleDuplicateOf),
    };
};

namespace pennrook::model::capture {

QString captureSourceLabel(CaptureSource source)
{
    // bankSMS gives "automation.source.sms_bank", so a source added to the enum needs its text
    // under such a key too.
    return locale::localize(QString(QStringLiteral("automation.source.") + platform::rawQString(source)));
}

int captureSourcePaletteIndex(CaptureSource source)
{
    // Without a default branch the compiler can warn about a source that has no place yet.
    switch (source) {
    case CaptureSource::bankSMS:
    case CaptureSource::bankEmail:
    case CaptureSource::bankNotification: return 0;
    case CaptureSource::applePay: return 1;
    case CaptureSource::receipt: return 2;
    case CaptureSource::voice: return 3;
    case CaptureSource::screenshot: return 6;
    case CaptureSource::shortcut: return 4;
    }
    // Only a value outside the enum gets here; it shares the colour of a shortcut.
    return 4;
}

std::expected<ReceiptItem, DecodeError> ReceiptItem::decode(const JsonReader& reader)
{
    return platform::decodeRecord<ReceiptItem>(reader);
}

void ReceiptItem::encode(JsonWriter& writer) const { platform::encodeRecord(writer, *this); }

std::expected<CapturedTransaction, DecodeError> CapturedTransaction::decode(const JsonReader& reader)
{
    return platform::decodeRecord<CapturedTransaction>(reader);
}

void CapturedTransaction::encode(JsonWriter& writer) const { platform::encodeRecord(writer, *this); }

// QUuid writes lower-case letters, while capture ids are kept in upper case.
QString newCaptureId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

std::optional<QString> dayKeyFromParts(int year, int month, int day)
{
    // The year limits keep the key at four year digits with no sign. 29 February gives
    // "2028-02-29" in 2028 and nothing in 2027.
    if (year < 1 || year > 9999 || !QDate(year, month, day).isValid()) return std::nullopt;
    return QString::asprintf("%04d-%02d-%02d", year, month, day);
}

QString todayDayKey(const calendar::Clock& clock) { return calendar::dayKey(clock.today()); }

}  // namespace pennrook::model::capture
