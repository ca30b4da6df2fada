#pragma once

#include "platform/JsonCodec.h"
#include "platform/JsonWriter.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::app {

// The payload of an inbox item; keys other than "message" are ignored.
struct NotificationData {
    std::optional<QString> message;

    static std::expected<NotificationData, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
    bool operator==(const NotificationData&) const = default;
};

// One item of the account's notification inbox on the server. Every key is required: an item
// that lacks one fails, and with it the whole list that holds it.
struct AccountNotification {
    qint64 id = 0;  // the item's identity
    QString type;
    NotificationData data;
    QString createdAt;
    bool read = false;

    static std::expected<AccountNotification, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
    bool operator==(const AccountNotification&) const = default;
};

}  // namespace pennrook::app
