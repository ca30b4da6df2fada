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

namespace {

constexpr QByteArrayView kStateKey = "{\"state\":";
constexpr QByteArrayView kRevisionsKey = ",\"baseRevisions\":";
constexpr QByteArrayView kBaseStateKey = ",\"baseState\":";
constexpr QByteArrayView kKeepMine = ",\"keepMine\":true";

}  // namespace

std::expected<PushBodyParts, platform::EncodeError> pushBodyParts(const PushBody& body, EncodedDocumentMemo& memo)
{
    auto state = memo.encode(body.state);
    std::optional<std::expected<model::EncodedText, QString>> baseState;
    if (body.baseState) baseState = memo.encode(*body.baseState);
    auto revisions = platform::encodeJson(body.baseRevisions, 256);
    PushBodyParts parts;
    // A document that cannot be written: the whole body's writer says where, as it always has.
    if (!state || (baseState && !*baseState) || !revisions) {
        auto whole = platform::encodeJson(body);
        if (!whole) return std::unexpected(std::move(whole.error()));
        parts.m_whole = std::move(*whole);
        return parts;
    }
    parts.m_state = std::move(*state);
    if (baseState) parts.m_baseState = std::move(**baseState);
    parts.m_revisions = std::move(*revisions);
    parts.m_keepMine = body.keepMine;
    return parts;
}

std::vector<QByteArray> PushBodyParts::pieces() &&
{
    if (m_whole) return {std::move(*m_whole)};
    const auto key = [](QByteArrayView text) { return QByteArray::fromRawData(text.data(), text.size()); };
    std::vector<QByteArray> out;
    out.reserve(m_state.pieces().size() + (m_baseState ? m_baseState->pieces().size() : 0) + 6);
    out.push_back(key(kStateKey));
    out.insert(out.end(), m_state.pieces().begin(), m_state.pieces().end());
    out.push_back(key(kRevisionsKey));
    out.push_back(std::move(m_revisions));
    if (m_baseState) {
        out.push_back(key(kBaseStateKey));
        out.insert(out.end(), m_baseState->pieces().begin(), m_baseState->pieces().end());
    }
    if (m_keepMine) out.push_back(key(kKeepMine));
    out.push_back(key("}"));
    return out;
}

QByteArray PushBodyParts::join() &&
{
    if (m_whole) return std::move(*m_whole);
    const std::vector<QByteArray> all = std::move(*this).pieces();
    qsizetype size = 0;
    for (const QByteArray& piece : all) size += piece.size();
    QByteArray out;
    out.reserve(size);
    for (const QByteArray& piece : all) out.append(piece);
    return out;
}

std::expected<QByteArray, platform::EncodeError> encodePushBody(const PushBody& body, EncodedDocumentMemo& memo)
{
    auto parts = pushBodyParts(body, memo);
    if (!parts) return std::unexpected(std::move(parts.error()));
    return std::move(*parts).join();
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
