#pragma once

#include <QtCore/QString>

#include <optional>

namespace pennrook::features {

// A capture's provenance as the capture inbox keeps it under the id of the transaction or entry it
// became.
struct CaptureRecordView {
    QString source;  // stored value: "sms_bank", "email_bank", "notification_bank", "apple_pay", "receipt", …
    std::optional<QString> rawText;
    std::optional<QString> receiptFile;  // a bare file name in the account's receipts folder
};

// What the capture area lends the others: where a transaction came from. Not required: without a
// capture inbox no record has one, and a detail sheet then shows no capture card.
class CaptureServices {
public:
    static constexpr const char* kName = "capture";
    static constexpr bool kRequired = false;
    virtual ~CaptureServices() = default;

    // The capture record filed under a transaction or entry id, for the active account.
    virtual std::optional<CaptureRecordView> record(const QString& recordId) const = 0;
};

}  // namespace pennrook::features
