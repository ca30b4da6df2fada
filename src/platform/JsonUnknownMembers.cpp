#include "platform/JsonUnknownMembers.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <algorithm>

namespace pennrook::platform {

namespace {
std::string_view viewOf(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }
}  // namespace

std::vector<UnknownMembers::Member> UnknownMembers::members() const
{
    std::vector<Member> out;
    if (!m_d) return out;
    const auto object = JsonDocument::parse(QByteArray('{' + m_d->written + '}'));
    if (!object) return out;
    object->root().forEachMember([&](std::string_view key, const JsonReader& value) {
        JsonWriter w(64);
        w.copy(value);
        if (auto text = w.finish()) out.push_back(Member{QByteArray(key.data(), qsizetype(key.size())), std::move(*text)});
    });
    return out;
}

std::optional<QByteArray> UnknownMembers::find(std::string_view key) const
{
    for (Member& m : members())
        if (viewOf(m.key) == key) return std::move(m.json);
    return std::nullopt;
}

UnknownMembers UnknownMembers::fromWritten(QByteArray written)
{
    UnknownMembers out;
    if (written.isEmpty()) return out;
    out.m_d = new Data;
    out.m_d->written = std::move(written);
    return out;
}

void UnknownMembers::append(QByteArray key, QByteArray json)
{
    if (!m_d) m_d = new Data;
    else m_d.detach();
    QByteArray& written = m_d->written;
    written.reserve(written.size() + key.size() + json.size() + 4);
    if (!written.isEmpty()) written.append(',');
    const bool plainKey = std::ranges::none_of(key, [](char c) { return c == '"' || c == '\\' || quint8(c) < 0x20; });
    if (plainKey) {
        written.append('"').append(key).append("\":");
    } else {
        // Escaped as the writer escapes any key.
        JsonWriter w(key.size() * 6 + 8);
        w.beginObject();
        w.key(viewOf(key));
        w.null();
        w.endObject();
        const QByteArray member = w.finish().value_or(QByteArray("{\"\":null}"));
        written.append(QByteArrayView(member).sliced(1, member.size() - 6));
    }
    written.append(json);
}

UnknownMembers UnknownMembers::with(std::string_view key, const QByteArray* json) const
{
    UnknownMembers out;
    bool placed = false;
    for (const Member& m : members()) {
        if (viewOf(m.key) != key) {
            out.append(m.key, m.json);
        } else if (json) {
            out.append(m.key, *json);
            placed = true;
        } else {
            placed = true;
        }
    }
    if (!placed && json) out.append(QByteArray(key.data(), qsizetype(key.size())), *json);
    return out;
}

void UnknownMembers::writeMembers(JsonWriter& writer) const
{
    if (writer.writesMembersAsText()) {
        writer.writtenMembers(m_d->written);
        return;
    }
    for (const Member& m : members()) {
        writer.key(viewOf(m.key));
        writer.raw(m.json);
    }
}

QByteArray UnknownMembers::toObjectText() const
{
    JsonWriter w(256);
    w.beginObject();
    write(w);
    w.endObject();
    auto text = w.finish();
    return text ? *text : QByteArrayLiteral("{}");
}

UnknownMembers UnknownMembers::fromObject(const JsonReader& object)
{
    UnknownMembers out;
    object.forEachMember([&](std::string_view key, const JsonReader& value) {
        JsonWriter w(64);
        w.copy(value);
        if (auto text = w.finish()) out.append(QByteArray(key.data(), qsizetype(key.size())), std::move(*text));
    });
    return out;
}

UnknownMembers UnknownMembers::merged(const UnknownMembers& base, const UnknownMembers& mine, const UnknownMembers& theirs)
{
    if (mine == base) return theirs;
    if (theirs == base || theirs == mine) return mine;
    UnknownMembers out = theirs;
    // What this side changed against the base, laid over the other side's where that left it alone.
    const auto sameIn = [](const std::optional<QByteArray>& a, const std::optional<QByteArray>& b) { return a == b; };
    std::vector<QByteArray> keys;
    for (const Member& m : base.members()) keys.push_back(m.key);
    for (const Member& m : mine.members())
        if (std::find(keys.cbegin(), keys.cend(), m.key) == keys.cend()) keys.push_back(m.key);
    for (const QByteArray& key : keys) {
        const std::string_view k = viewOf(key);
        const std::optional<QByteArray> b = base.find(k);
        const std::optional<QByteArray> m = mine.find(k);
        const std::optional<QByteArray> t = theirs.find(k);
        if (sameIn(m, b) || !sameIn(t, b)) continue;
        out = out.with(k, m ? &*m : nullptr);
    }
    return out;
}

}  // namespace pennrook::platform
