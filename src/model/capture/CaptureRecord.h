#pragma once

#include "model/capture/CapturedTransaction.h"

#include <QtCore/QMap>

namespace pennrook::model::capture {

// The provenance of a confirmed capture, kept under the id of the transaction it became.
struct CaptureRecord {
    CaptureSource source = CaptureSource::shortcut;
    QString capturedAt;
    QString confirmedAt;
    std::optional<QString> rawText;
    std::optional<QString> receiptFile;
    std::optional<QString> walletCardName;
    std::optional<QString> currency;
    std::optional<double> sourceAmount;
    std::optional<QString> captureId;
    std::optional<QString> bankFingerprint;
    std::optional<QString> notificationApp;
    std::optional<QList<ReceiptItem>> items;

    bool operator==(const CaptureRecord&) const = default;

    // The record of `capture` confirmed at `confirmedAt`, its receipt kept as `receiptFile`.
    static CaptureRecord of(const CapturedTransaction& capture, const QString& confirmedAt,
                            const std::optional<QString>& receiptFile);
    // The capture again, as far as the record keeps it (its text, picture, amount and source; the
    // description, card and category went into the transaction), to be checked once more in the
    // inbox: for a transaction that was lost before it could be kept.
    CapturedTransaction capturedAgain() const;

    static std::expected<CaptureRecord, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
};

// The capture settings of one account. Stored with the account's inbox, never in preferences.
struct AutomationSettings {
    bool autoSave = true;  // stored as "saveRightAway"
    bool scanEnabled = true;
    QMap<QString, QString> applePayCardMap;
    QMap<QString, QString> bankNotificationCardMap;
    std::optional<QString> lastBankMessageAt;
    std::optional<QString> lastBankNotificationAt;
    std::optional<QString> lastApplePayAt;
    // Whether scripts and automation tools of the session may log captures over the bus and learn
    // the card names; absent (off) until the user switches it on.
    std::optional<bool> allowsBusRequests;

    bool operator==(const AutomationSettings&) const = default;

    static std::expected<AutomationSettings, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
};

}  // namespace pennrook::model::capture
