#include "store/SyncMessages.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "store/CacheFile.h"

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

std::expected<QByteArray, platform::EncodeError> encodePushBody(const PushBody& body, EncodedDocumentMemo& memo)
{
    auto state = memo.encode(body.state);
    std::optional<std::expected<model::EncodedText, QString>> baseState;
    if (body.baseState) baseState = memo.encode(*body.baseState);
    auto revisions = platform::encodeJson(body.baseRevisions, 256);
    // A document that cannot be written: the whole body's writer says where, as it always has.
    if (!state || (baseState && !*baseState) || !revisions) return platform::encodeJson(body);

    static constexpr QByteArrayView stateKey = "{\"state\":";
    static constexpr QByteArrayView revisionsKey = ",\"baseRevisions\":";
    static constexpr QByteArrayView baseStateKey = ",\"baseState\":";
    static constexpr QByteArrayView keepMine = ",\"keepMine\":true";
    const qsizetype size = stateKey.size() + state->size() + revisionsKey.size() + revisions->size()
                           + (baseState ? baseStateKey.size() + (*baseState)->size() : 0)
                           + (body.keepMine ? keepMine.size() : 0) + 1;
    // The request takes its body in one piece: the documents' pieces are joined here, on the writer.
    QByteArray out = memo.takePushBuffer(size);
    out.append(stateKey);
    state->appendTo(out);
    out.append(revisionsKey).append(*revisions);
    if (baseState) {
        out.append(baseStateKey);
        (*baseState)->appendTo(out);
    }
    if (body.keepMine) out.append(keepMine);
    out.append('}');
    memo.keepPushBody(out);
    return out;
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
