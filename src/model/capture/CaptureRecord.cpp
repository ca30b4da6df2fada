/*
 * Converts between a live capture and the record kept of it, and reads and writes that record and
 * the automation settings as JSON. One field table per type serves both decodeRecord and
 * encodeRecord, so a key is named in a single place. `of` fills a record when a capture is
 * confirmed, and capturedAgain goes the other way, rebuilding a capture from what the record kept.
 */
#include "model/capture/CaptureRecord.h"

#include "platform/JsonFields.h"
#include "platform/JsonWriter.h"

// The specialization has to be declared before decode and encode below use it, which is why it
// stands ahead of them and outside their namespace.
template <>
struct pennrook::platform::JsonFields<pennrook::model::capture::CaptureRecord> {
    using R = pennrook::model::capture::CaptureRecord;
    // The quoted names are the keys of the stored JSON. Changing one cuts the link to data already
    // written, while a C++ member can be renamed freely.
    static constexpr auto fields = JsonFieldTable{
        field::required("source", &R::source),
        field::required("capturedAt", &R::capturedAt),
        field::required("confirmedAt", &R::confirmedAt),
        field::optional("rawText", &R::rawText),
        field::optional("receiptFile", &R::receiptFile),
        field::optional("walletCardName", &R::walletCardName),
        field::optional("currency", &R::currency),
        field::optional("sourceAmount", &R::sourceAmount),
        field::optional("captureId", &R::captureId),
        field::optional("bankFingerprint", &R::bankFingerprint),
        field::optional("notificationApp", &R::notificationApp),
        field::optional("items", &R::items),
    };
};

template <>
struct pennrook::platform::JsonFields<pennrook::model::capture::AutomationSettings> {
    using R = pennrook::model::capture::AutomationSettings;
    // Default for the two switches, which makes them on; the card maps are listed without such a
    // function.
    static bool on() { return true; }
    // The key and member names need not match: "saveRightAway" is held in `autoSave`.
    static constexpr auto fields = JsonFieldTable{
        field::orDefault("saveRightAway", &R::autoSave, &on),
        field::orDefault("scanEnabled", &R::scanEnabled, &on),
        field::orDefault("applePayCardMap", &R::applePayCardMap),
        field::orDefault("bankNotificationCardMap", &R::bankNotificationCardMap),
        field::optional("lastBankMessageAt", &R::lastBankMessageAt),
        field::optional("lastBankNotificationAt", &R::lastBankNotificationAt),
        field::optional("lastApplePayAt", &R::lastApplePayAt),
        field::optional("allowsBusRequests", &R::allowsBusRequests),
    };
};

namespace pennrook::model::capture {

// The receipt file comes from the argument, not from the capture. The kind, line, category,
// description and date of the capture are not copied, so they cannot be recovered from the record.
CaptureRecord CaptureRecord::of(const CapturedTransaction& capture, const QString& confirmedAt,
                                const std::optional<QString>& receiptFile)
{
    CaptureRecord r;
    r.source = capture.source;
    r.capturedAt = capture.createdAt;
    r.confirmedAt = confirmedAt;
    r.rawText = capture.rawText;
    r.receiptFile = receiptFile;
    r.walletCardName = capture.walletCardName;
    r.currency = capture.currency;
    // The amount as captured, in the capture's own currency, not the converted base amount that
    // prepareCapture receives.
    r.sourceAmount = capture.amount;
    r.captureId = capture.id;
    r.bankFingerprint = capture.bankFingerprint;
    r.notificationApp = capture.notificationApp;
    r.items = capture.items;
    return r;
}

// `confirmedAt` is dropped, and members the record does not hold keep their defaults.
CapturedTransaction CaptureRecord::capturedAgain() const
{
    CapturedTransaction c;
    // Keeping the id means recordId gives the same record id again, so savingCapture recognises a
    // capture that is already in the document. A record without one leaves the default id.
    if (captureId) c.id = *captureId;
    c.source = source;
    c.createdAt = capturedAt;
    c.amount = sourceAmount;
    // The record has no date of its own, so the day is cut from the capture time:
    // "2024-05-01T09:30:00" gives "2024-05-01". This can differ from the date the first capture
    // carried.
    c.date = capturedAt.left(10);
    c.rawText = rawText;
    c.receiptFile = receiptFile;
    c.walletCardName = walletCardName;
    c.currency = currency;
    c.items = items;
    c.bankFingerprint = bankFingerprint;
    c.notificationApp = notificationApp;
    // Set whatever the first capture had, as `of` does not keep this flag.
    c.heldForReview = true;
    return c;
}

std::expected<CaptureRecord, DecodeError> CaptureRecord::decode(const JsonReader& reader)
{
    return platform::decodeRecord<CaptureRecord>(reader);
}

void CaptureRecord::encode(JsonWriter& writer) const { platform::encodeRecord(writer, *this); }

std::expected<AutomationSettings, DecodeError> AutomationSettings::decode(const JsonReader& reader)
{
    return platform::decodeRecord<AutomationSettings>(reader);
}

void AutomationSettings::encode(JsonWriter& writer) const { platform::encodeRecord(writer, *this); }

}  // namespace pennrook::model::capture
