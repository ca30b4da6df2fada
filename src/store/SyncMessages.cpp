#include "store/SyncMessages.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <QtCore/QRegularExpression>

namespace pennrook::store {

void PushBody::encode(platform::JsonWriter& w) const
{
    w.beginObject();
    w.field("state", state);
    w.field("baseRevisions", baseRevisions);
    w.optionalField("baseState", baseState);
    if (keepMine) w.field("keepMine", true);
    w.endObject();
}

std::expected<PushResponse, platform::DecodeError> PushResponse::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    if (!reader.isObject()) o.fail(reader.typeError("an object"));
    PushResponse r;
    r.ok = o.required<bool>("ok");
    r.updatedAt = o.optional<QString>("updatedAt");
    r.revisions = o.required<model::SyncRevisions>("revisions");
    r.needsRefresh = o.optional<bool>("needsRefresh");
    r.state = o.optional<model::AppData>("state");
    return o.finish(std::move(r));
}

std::optional<QDateTime> parseServerTime(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    if (!form.match(*text).hasMatch()) return std::nullopt;
    QDateTime t = QDateTime::fromString(*text, Qt::ISODate);
    if (!t.isValid()) return std::nullopt;
    return t;
}

}  // namespace pennrook::store
