#include "store/UnansweredPushFile.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QList>

#include <algorithm>

namespace pennrook::store {

namespace {

// The file: {"own": revision, "changed": [{"list": "bills", "id": "A-1"}, {"list": "mainCurrency", "id": ""}]}.
// A file without "changed" (or that does not read) leaves every change in doubt.
struct Entry {
    QString list;
    QString id;
    static std::expected<Entry, platform::DecodeError> decode(const platform::JsonReader& reader)
    {
        platform::JsonObjectReader o(reader);
        Entry e;
        e.list = o.required<QString>("list");
        e.id = o.required<QString>("id");
        return o.finish(std::move(e));
    }
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("list", list);
        w.field("id", id);
        w.endObject();
    }
};

struct File {
    QString own;
    std::optional<QList<Entry>> changed;
    static std::expected<File, platform::DecodeError> decode(const platform::JsonReader& reader)
    {
        platform::JsonObjectReader o(reader);
        File f;
        f.own = o.required<QString>("own");
        f.changed = o.optional<QList<Entry>>("changed");
        return o.finish(std::move(f));
    }
    void encode(platform::JsonWriter& w) const
    {
        w.beginObject();
        w.field("own", own);
        if (changed) w.field("changed", *changed);
        w.endObject();
    }
};

}  // namespace

QString unansweredPushPathFor(const QString& cacheFile)
{
    return QFileInfo(cacheFile).dir().filePath(QStringLiteral("unanswered_push.json"));
}

UnansweredPush decodeUnansweredPush(const QByteArray& bytes)
{
    auto file = platform::decodeJson<File>(bytes);
    if (!file) return UnansweredPush{};
    UnansweredPush push{file->own, std::nullopt};
    if (file->changed) {
        push.changed.emplace();
        for (const Entry& e : *file->changed) push.changed->insert({e.list, e.id});
    }
    return push;
}

QByteArray encodeUnansweredPush(const UnansweredPush& push)
{
    // A push of no known base (its file did not read) is kept as a file without a base, which
    // reads as that again: written with "" it would stand for a store without a revision alone,
    // and the doubt would be lost on every revision.
    if (!push.own) return QByteArrayLiteral("{}");
    File file{*push.own, std::nullopt};
    if (push.changed) {
        QList<Entry> entries;
        for (const auto& [list, id] : *push.changed) entries.append({list, id});
        std::ranges::sort(entries, {}, [](const Entry& e) { return std::pair(e.list, e.id); });
        file.changed = std::move(entries);
    }
    // One that cannot be written is an empty file, which leaves every change in doubt.
    return platform::encodeJson(file).value_or(QByteArray());
}

std::optional<UnansweredPush> readUnansweredPush(const QString& path)
{
    // Never through a link: what another file says is no push of this account's.
    auto bytes = platform::readOwnRegularFile(path, kUnansweredPushReadLimit, platform::LinksRead::refused);
    if (!bytes) {
        if (bytes.error() == platform::OwnFileRefusal::missing) return std::nullopt;
        return UnansweredPush{};  // there but not readable: a push of some base went unanswered
    }
    return decodeUnansweredPush(*bytes);
}

}  // namespace pennrook::store
