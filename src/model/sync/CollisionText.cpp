#include "model/sync/CollisionText.h"

#include "locale/Localize.h"
#include "locale/NumberText.h"
#include "model/document/DocumentFields.h"
#include "platform/JsonReader.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace pennrook::model::sync {

namespace {

using Kind = MergeCollision::Kind;

// The rows that name a record, most telling first.
constexpr std::string_view kNamingRows[] = {"name", "propertyName", "description", "label", "catalogId",
                                            "categoryKey", "category", "date"};

QString textOf(const QString& s) { return s; }
QString textOf(const std::optional<QString>& s) { return s.value_or(QString()); }
QString textOf(const OptionalText& s) { return s.value_or(QString()); }

// What the user calls a record: its name, a card's bank and product, a budget's category and month.
template <class Record>
QString recordName(const Record& r)
{
    if constexpr (requires { r.bankName; r.productName; }) {
        return QString(r.bankName + u' ' + r.productName).trimmed();
    } else {
        QString name;
        for (const std::string_view want : kNamingRows) {
            platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
                using M = std::remove_cvref_t<decltype(r.*f.member)>;
                if (!name.isEmpty() || f.key != want) return;
                if constexpr (requires(const M& m) { textOf(m); }) name = textOf(r.*f.member);
            });
            if (!name.isEmpty()) break;
        }
        if constexpr (requires { r.categoryKey; r.month; }) name += u' ' + r.month;
        return name.trimmed();
    }
}

QString named(QStringView listKey, const QString& name)
{
    if (name.isEmpty()) return itemKind(listKey);
    return locale::localize(u"merge.named", {{u"kind", itemKind(listKey)}, {u"name", name}});
}

template <class T>
struct Element : std::false_type {};
template <class E>
struct Element<QList<E>> : std::true_type {
    using type = E;
};
template <>
struct Element<TransactionList> : std::true_type {
    using type = Transaction;
};
template <class T>
struct MapOf : std::false_type {};
template <class K, class V>
struct MapOf<QMap<K, V>> : std::true_type {};
template <class T>
struct Unwrap {
    using type = T;
    static const T* of(const T* v) { return v; }
};
template <class T>
struct Unwrap<std::optional<T>> {
    using type = T;
    static const T* of(const std::optional<T>* v) { return v && *v ? &**v : nullptr; }
};

template <class T>
concept Tabled = requires { platform::JsonFields<T>::fields; };

// A key's first name ("transactions" of "transactions[t1].amount") and what follows it.
std::pair<QStringView, QStringView> splitName(QStringView path)
{
    qsizetype end = 0;
    while (end < path.size() && path[end] != u'.' && path[end] != u'[') ++end;
    return {path.first(end), path.sliced(end)};
}

// An element's place in brackets, and what follows it. An id may hold a bracket itself, so the
// place ends at the last "]" that the rest of the key can follow.
std::pair<QString, QStringView> splitPlace(QStringView rest)
{
    for (qsizetype close = rest.size() - 1; close > 0; --close) {
        if (rest[close] != u']') continue;
        const QStringView after = rest.sliced(close + 1);
        if (after.isEmpty() || after.startsWith(u'.') || after.startsWith(u'[')) {
            // The first "]" after which the key goes on as a key does.
            for (qsizetype first = 1; first <= close; ++first) {
                if (rest[first] != u']') continue;
                const QStringView next = rest.sliced(first + 1);
                if (next.isEmpty() || next.startsWith(u'.') || next.startsWith(u'['))
                    return {rest.sliced(1, first - 1).toString(), next};
            }
        }
    }
    return {rest.sliced(1).toString(), {}};
}

template <class T>
void describeIn(const T* a, const T* b, QStringView path, QStringList& parts);

// The parts naming `rest` inside the member `name` of a record, of type M.
template <class M>
void describeMember(const M* a, const M* b, QStringView name, QStringView rest, QStringList& parts)
{
    using V = typename Unwrap<M>::type;
    const V* va = Unwrap<M>::of(a);
    const V* vb = Unwrap<M>::of(b);
    if constexpr (Element<V>::value) {
        using E = typename Element<V>::type;
        if (!rest.startsWith(u'[')) {
            parts.append(fieldLabel(name));
            return;
        }
        auto [place, after] = splitPlace(rest);
        const E* ea = nullptr;
        const E* eb = nullptr;
        if constexpr (requires(const E& e) { e.id; }) {
            for (const V* list : {va, vb}) {
                if (!list) continue;
                for (const E& e : *list)
                    if (e.id == place) {
                        (list == va ? ea : eb) = &e;
                        break;
                    }
            }
            const E* any = ea ? ea : eb;
            if constexpr (Tabled<E>) parts.append(named(name, any ? recordName(*any) : QString()));
            else parts.append(itemKind(name));
        } else {
            bool ok = false;
            const qsizetype at = place.toLongLong(&ok);
            if (ok && va && at >= 0 && at < va->size()) ea = &va->at(at);
            if (ok && vb && at >= 0 && at < vb->size()) eb = &vb->at(at);
            parts.append(locale::localize(u"merge.numbered", {{u"kind", itemKind(name)}, {u"number", QString::number(at + 1)}}));
        }
        if constexpr (Tabled<E>)
            if (after.startsWith(u'.')) describeIn<E>(ea, eb, after.sliced(1), parts);
    } else if constexpr (MapOf<V>::value) {
        parts.append(fieldLabel(name));
        if (rest.startsWith(u'[')) parts.append(splitPlace(rest).first);
    } else if constexpr (Tabled<V>) {
        parts.append(fieldLabel(name));
        if (rest.startsWith(u'.')) describeIn<V>(va, vb, rest.sliced(1), parts);
    } else {
        parts.append(fieldLabel(name));
    }
}

template <class T>
void describeIn(const T* a, const T* b, QStringView path, QStringList& parts)
{
    const auto [name, rest] = splitName(path);
    bool found = false;
    platform::JsonFields<T>::fields.forEach([&](const auto& f) {
        if (found || name != QLatin1String(f.key.data(), qsizetype(f.key.size()))) return;
        found = true;
        describeMember(a ? &(a->*f.member) : nullptr, b ? &(b->*f.member) : nullptr, name, rest, parts);
    });
    if (!found) parts.append(name.toString());
}

// The document's list of records under `list`, and the one with `id` in it, named.
void describeRecord(const DocumentCollision& c, const AppData* const (&documents)[3], QStringList& parts)
{
    platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(documents[0]->*f.member)>;
        if (c.list != QLatin1String(f.key.data(), qsizetype(f.key.size()))) return;
        if constexpr (Element<M>::value) {
            using E = typename Element<M>::type;
            if constexpr (requires(const E& e) { e.id; }) {
                const E* found[3] = {nullptr, nullptr, nullptr};
                for (int d = 0; d < 3; ++d)
                    for (const E& e : documents[d]->*f.member)
                        if (e.id == c.recordId) {
                            found[d] = &e;
                            break;
                        }
                const E* any = found[1] ? found[1] : found[2] ? found[2] : found[0];
                parts.append(named(c.list, any ? recordName(*any) : QString()));
                if (!c.at.key.isEmpty())
                    describeIn<E>(found[1] ? found[1] : found[0], found[2] ? found[2] : found[0], c.at.key, parts);
            }
        }
    });
}

QString numberText(double v)
{
    if (!std::isfinite(v)) return QString::number(v);
    if (v == std::round(v) && std::abs(v) < 1e15) {
        const qint64 whole = qint64(v);
        const QString digits = locale::groupDigits(QString::number(whole < 0 ? -whole : whole));
        return whole < 0 ? u'-' + digits : digits;
    }
    QString text = QString::number(std::abs(v), 'f', 6);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = locale::groupDigits(dot < 0 ? text : text.first(dot));
    const QString out = dot < 0 ? whole : whole + text.sliced(dot);
    return v < 0 ? u'-' + out : out;
}

QString valueText(const platform::JsonReader& r)
{
    using Type = platform::JsonReader::Type;
    switch (r.type()) {
    case Type::missing:
    case Type::null: return locale::localize(u"merge.value.none");
    case Type::boolean: return locale::localize(r.boolValue() ? u"merge.value.on" : u"merge.value.off");
    case Type::integer:
    case Type::number: return numberText(r.numberValue());
    case Type::string: {
        const QString s = QString::fromUtf8(r.stringView().data(), qsizetype(r.stringView().size()));
        if (s.isEmpty()) return locale::localize(u"merge.value.empty");
        return u'\u201C' + s + u'\u201D';
    }
    case Type::array: {
        if (r.size() == 0) return locale::localize(u"merge.value.empty");
        QStringList items;
        r.forEachElement([&](const platform::JsonReader& e) { items.append(valueText(e)); });
        return items.join(QStringLiteral(", "));
    }
    case Type::object: return locale::localize(u"merge.value.changed");
    }
    return {};
}

QString shownValue(const QByteArray& json, const char16_t* fallback)
{
    if (json.isEmpty()) return locale::localize(fallback);
    const auto parsed = platform::JsonDocument::parse(json);
    if (!parsed) return locale::localize(fallback);
    return valueText(parsed->root());
}

}  // namespace

QString fieldLabel(QStringView key)
{
    const QString textKey = u"merge.field." + key.toString();
    const QString text = locale::localize(textKey);
    return text == textKey ? key.toString() : text;
}

QString itemKind(QStringView listKey)
{
    const QString textKey = u"merge.item." + listKey.toString();
    const QString text = locale::localize(textKey);
    return text == textKey ? fieldLabel(listKey) : text;
}

QString CollisionLine::text() const
{
    return locale::localize(u"merge.line", {{u"where", where}, {u"mine", mine}, {u"theirs", theirs}});
}

QList<CollisionLine> collisionLines(const QList<DocumentCollision>& collisions, const AppData& base, const AppData& mine,
                                    const AppData& theirs)
{
    const AppData* const documents[3] = {&base, &mine, &theirs};
    QList<CollisionLine> out;
    for (const DocumentCollision& c : collisions) {
        QStringList parts;
        if (c.recordId.isEmpty()) describeIn<AppData>(&mine, &theirs, c.at.key, parts);
        else describeRecord(c, documents, parts);
        CollisionLine line;
        line.where = parts.join(QStringLiteral(" \u203A "));
        switch (c.at.kind) {
        case Kind::removedMineChangedTheirs:
            line.mine = locale::localize(u"merge.value.deleted");
            line.theirs = locale::localize(u"merge.value.changed");
            break;
        case Kind::changedMineRemovedTheirs:
            line.mine = locale::localize(u"merge.value.changed");
            line.theirs = locale::localize(u"merge.value.deleted");
            break;
        case Kind::bothAdded:
            line.mine = shownValue(c.at.mineJson, u"merge.value.added");
            line.theirs = shownValue(c.at.theirsJson, u"merge.value.added");
            break;
        case Kind::bothChanged:
        case Kind::bothResized:
        case Kind::lostToLength:
            line.mine = shownValue(c.at.mineJson, u"merge.value.changed");
            line.theirs = shownValue(c.at.theirsJson, u"merge.value.changed");
            break;
        }
        out.append(std::move(line));
    }
    return out;
}

}  // namespace pennrook::model::sync
