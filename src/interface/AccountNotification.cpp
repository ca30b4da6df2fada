/*
 * Converts inbox items between JSON and structs. A decode copies fields through one object reader
 * without checking them one by one; finish() then yields either the filled struct or the decode
 * error, so it has to come last. Key names are spelled out separately in decode and encode and
 * must stay the same in both.
 */
#include "interface/AccountNotification.h"
#include "platform/JsonReader.h"

namespace pennrook::app {

std::expected<NotificationData, platform::DecodeError> NotificationData::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    NotificationData d;
    // An absent message leaves the optional empty, so a payload without text still decodes.
    d.message = o.optional<QString>("message");
    return o.finish(std::move(d));
}

void NotificationData::encode(platform::JsonWriter& writer) const
{
    writer.beginObject();
    writer.optionalField("message", message);
    writer.endObject();
}

std::expected<AccountNotification, platform::DecodeError> AccountNotification::decode(
    const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    AccountNotification n;
    n.id = o.required<qint64>("id");
    n.type = o.required<QString>("type");
    n.data = o.required<NotificationData>("data");
    n.createdAt = o.required<QString>("createdAt");
    n.read = o.required<bool>("read");
    return o.finish(std::move(n));
}

void AccountNotification::encode(platform::JsonWriter& writer) const
{
    writer.beginObject();
    writer.field("id", id);
    writer.field("type", type);
    writer.field("data", data);
    writer.field("createdAt", createdAt);
    writer.field("read", read);
    writer.endObject();
}

}  // namespace pennrook::app
