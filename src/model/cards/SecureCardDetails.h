#pragma once

#include "platform/JsonCodec.h"
#include "platform/JsonWriter.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::cards {

// A card's full number, expiry and security code, kept on this computer only (never in the synced
// document). The texts are as the user typed them; isValid decides whether the sheet may save.
struct SecureCardDetails {
    QString number;
    QString expiry;  // "MM/YY", or empty
    QString cvv;     // 3 or 4 digits, or empty

    // Number: 12 to 19 ASCII digits. Code: empty, or 3 or 4 ASCII digits. Expiry: empty, or two
    // digits of a month 01-12, "/", two digits of a year (any year; not compared with today).
    bool isValid() const;

    // What the fields keep of what is typed or pasted: the ASCII digits, the first `limit` of them
    // (19 for the number, 4 for the code). Spaces, dashes, letters and other scripts' digits go.
    static constexpr qsizetype kNumberDigits = 19;
    static constexpr qsizetype kCvvDigits = 4;
    static QString keepDigits(QStringView text, qsizetype limit);

    // The details as they come back from the desktop's secret store, which any program of the
    // session may write: only a text of at most `kMaxSecretBytes` that decodes to details the sheet
    // would have saved (isValid); anything else is no details.
    static constexpr qsizetype kMaxSecretBytes = 1024;
    static std::optional<SecureCardDetails> fromSecret(const QByteArray& secret);

    static std::expected<SecureCardDetails, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
    bool operator==(const SecureCardDetails&) const = default;
};

}  // namespace pennrook::model::cards
