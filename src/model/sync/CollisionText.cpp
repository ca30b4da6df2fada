/*
 * Turns sync collisions into lines for the user: where each one is and what each side holds. A key
 * in the document itself goes straight to describeIn, a key in a listed record through
 * describeRecord first. describeIn and describeMember then call each other down the key, matching
 * names against the JsonFields tables and filling a Named with parts and values. Context is copied
 * at each record, so its currency and category kind reach the values inside it but not its
 * neighbours. Values the walk leaves open come from the JSON the collision carries.
 */
#include "model/sync/CollisionText.h"

#include "locale/Localize.h"
#include "model/categories/CategoryLabels.h"
#include "model/document/DocumentFields.h"
#include "model/sync/CollisionValues.h"
#include "platform/JsonReader.h"

#include <QtCore/QSet>

#include <optional>
#include <string_view>
#include <type_traits>

namespace pennrook::model::sync {

namespace {

using Kind = MergeCollision::Kind;
using collision_values::ValueContext;

// The parts of a "where" text.
const QString kSeparator = QStringLiteral(" \u203A ");

// The rows that name a record, most telling first.
constexpr std::string_view kNamingRows[] = {"name", "propertyName", "description", "label", "catalogId",
                                            "categoryKey", "category", "date"};

// A naming row's text as the record's page writes it: a category by its name, a date in the app's
// form, a name as typed.
std::optional<QString> namingText(const QString& s, std::string_view row, const ValueContext& c)
{
    // Empty text counts as no name, so recordName moves on to the next row instead of settling for
    // a blank.
    if (s.isEmpty()) return std::nullopt;
    const QString key = QString::fromUtf8(row.data(), qsizetype(row.size()));
    if (row == "categoryKey" || row == "category" || row == "date") return collision_values::textRowText(s, key, c);
    return s;
}
std::optional<QString> namingText(const std::optional<QString>& s, std::string_view row, const ValueContext& c)
{
    return s ? namingText(*s, row, c) : std::nullopt;
}
std::optional<QString> namingText(const OptionalText& s, std::string_view row, const ValueContext& c)
{
    return s ? namingText(*s, row, c) : std::nullopt;
}

// What the user calls a record: its name, a card's bank and product, a budget's category and month.
template <class Record>
QString recordName(const Record& r, const ValueContext& c)
{
    // The choice goes by the members a record type has. Trimming drops the stray space when the
    // bank or the product is empty.
    if constexpr (requires { r.bankName; r.productName; }) {
        return QString(r.bankName + u' ' + r.productName).trimmed();
    } else {
        std::optional<QString> name;
        // The wanted rows form the outer loop, so their order in kNamingRows decides, not the
        // order of the record's fields: with both a description and a date, the description wins.
        for (const std::string_view want : kNamingRows) {
            platform::JsonFields<Record>::fields.forEach([&](const auto& f) {
                using M = std::remove_cvref_t<decltype(r.*f.member)>;
                // The callback cannot stop forEach, so this test stands in for a break once a name
                // is found.
                if (name || f.key != want) return;
                // Fields of a type that no namingText overload takes are passed over at compile
                // time.
                if constexpr (requires(const M& m) { namingText(m, want, c); }) name = namingText(r.*f.member, want, c);
            });
            if (name) break;
        }
        QString out = name.value_or(QString());
        // Budgets of one category differ by month, so the month is part of the name.
        if constexpr (requires { r.categoryKey; r.month; })
            out += u' ' + collision_values::textRowText(r.month, u"month", c);
        return out.trimmed();
    }
}

// What a record says of the values inside it: the currency its amounts are typed in, the kind of
// its categories, and whether it is the partner's.
struct Context : ValueContext {
    // Set to true by enter and never back, so values nested deeper in a partner's record keep the
    // mark.
    bool byPartner = false;
};


// Updates c from the record the walk steps into. My copy is asked first and theirs only when mine
// is missing; with neither, c stays as it was.
template <class Record>
void enter(const Record* mine, const Record* theirs, Context& c)
{
    const Record* any = mine ? mine : theirs;
    if (!any) return;
    if constexpr (std::is_same_v<Record, CreditLine> || std::is_same_v<Record, Budget>) {
        // A record without a currency of its own leaves the one set by the record around it in
        // force.
        if (any->currency && !any->currency->isEmpty()) c.currency = any->currency;
    }
    if constexpr (std::is_same_v<Record, Asset>) {
        c.priceCurrency = any->priceCurrency();
        c.categoryKind = categories::CategoryKind::asset;
    }
    if constexpr (std::is_same_v<Record, SpendingEntry>)
        c.categoryKind = any->type == SpendingType::income ? categories::CategoryKind::income : categories::CategoryKind::expense;
    if constexpr (std::is_same_v<Record, Bill>) c.billCategory = true;
    // The other side's record written by the partner, or kept in the partner's name.
    if (theirs && c.looks->partner) {
        const qint64 partner = c.looks->partner->id;
        if constexpr (requires { theirs->ownerAccountId; })
            if (theirs->ownerAccountId == partner) c.byPartner = true;
        if constexpr (requires { theirs->recordedByAccountId; })
            if (theirs->recordedByAccountId == partner) c.byPartner = true;
    }
}

// The record kinds whose amount is typed in one of two currencies and kept in both.
template <class Record>
constexpr std::string_view amountRecord()
{
    // The empty name given to other kinds compiles the amount branch of describeIn away for them.
    if constexpr (std::is_same_v<Record, Transaction>) return "transaction";
    else if constexpr (std::is_same_v<Record, SpendingEntry>) return "spendingEntry";
    else if constexpr (std::is_same_v<Record, Budget>) return "budget";
    else if constexpr (std::is_same_v<Record, CreditLine>) return "creditLine";
    else return "";
}

// What a key names: its parts, each side's value at its end where one can be shown, and for the
// rows of one typed amount, the key they share.
struct Named {
    QStringList parts;
    // This and theirs stay unset when the walk ends at something it has no text for;
    // collisionLines then turns to the JSON.
    std::optional<QString> mine;
    std::optional<QString> theirs;
    QString amountKey;
    bool byPartner = false;  // in a record of the partner's
};

// Lets describeMember recognise a list at compile time and learn its element type.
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
struct MapOf<QMap<K, V>> : std::true_type {
    using Value = V;
};
// Lets the walk look into an optional as if it were a plain member. A null pointer and an empty
// optional both come out as null, so one test covers "nothing on this side".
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

// A type with a field table, which is what the walk can step into by name.
template <class T>
concept Tabled = requires { platform::JsonFields<T>::fields; };

// A key's first name ("transactions" of "transactions[t1].amount") and what follows it.
std::pair<QStringView, QStringView> splitName(QStringView path)
{
    // "transactions[t1].amount" is cut at index 12 into "transactions" and "[t1].amount". The
    // bracket or dot stays on the second piece, because the callers tell by it how the key goes
    // on.
    qsizetype end = 0;
    while (end < path.size() && path[end] != u'.' && path[end] != u'[') ++end;
    return {path.first(end), path.sliced(end)};
}

// An element's place in brackets, and what follows it. An id may hold a bracket itself, so the
// place ends at the last "]" that the rest of the key can follow.
std::pair<QString, QStringView> splitPlace(QStringView rest)
{
    // The outer loop makes sure some "]" can close the place, the inner one picks it. In
    // "[a]b].amount" the first "]" is followed by "b" and is skipped; the second is followed by a
    // dot, which gives the place "a]b" and the rest ".amount".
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
    // With no bracket that can close the place, everything after "[" is the place and nothing
    // follows.
    return {rest.sliced(1).toString(), {}};
}

// A null side is left unset, not set to an empty text, so the JSON can still fill it in.
template <class V>
void showBoth(const V* a, const V* b, QStringView row, const Context& c, Named& out)
{
    if (a) out.mine = collision_values::shownValue(*a, row, c);
    if (b) out.theirs = collision_values::shownValue(*b, row, c);
}

// Declared ahead because describeMember and describeIn call each other.
template <class T>
void describeIn(const T* a, const T* b, QStringView path, QStringView whole, Named& out, Context c);

// The parts naming `rest` inside the member `name` of a record, of type M.
template <class M>
void describeMember(const M* a, const M* b, QStringView name, QStringView rest, QStringView whole, Named& out, Context& c)
{
    using V = typename Unwrap<M>::type;
    // The unwrapped pointers serve the walk downwards. The last branch shows a and b themselves,
    // so an unset optional still reaches shownValue instead of counting as a missing side.
    const V* va = Unwrap<M>::of(a);
    const V* vb = Unwrap<M>::of(b);
    const locale::AppLanguage language = c.looks->language;
    out.parts.append(fieldLabel(name, language));
    if constexpr (Element<V>::value) {
        using E = typename Element<V>::type;
        if (!rest.startsWith(u'[')) {
            // The whole list: each side's elements.
            showBoth(a, b, name, c, out);
            return;
        }
        auto [place, after] = splitPlace(rest);
        const E* ea = nullptr;
        const E* eb = nullptr;
        if constexpr (requires(const E& e) { e.id; }) {
            // Each side is searched by id on its own, since one record can sit at different
            // indexes in the two lists. A side without it keeps a null pointer.
            for (const V* list : {va, vb}) {
                if (!list) continue;
                for (const E& e : *list)
                    if (e.id == place) {
                        (list == va ? ea : eb) = &e;
                        break;
                    }
            }
            const E* any = ea ? ea : eb;
            if constexpr (Tabled<E>)
                if (any && !recordName(*any, c).isEmpty()) out.parts.append(recordName(*any, c));
        } else {
            bool ok = false;
            // Elements without an id are addressed from 0 and shown from 1, so "[0]" reads "1"
            // unless the element has a name. Bounds are tested per side because the lists can
            // differ in length.
            const qsizetype at = place.toLongLong(&ok);
            if (ok && va && at >= 0 && at < va->size()) ea = &va->at(at);
            if (ok && vb && at >= 0 && at < vb->size()) eb = &vb->at(at);
            QString placeName = QString::number(at + 1);
            if constexpr (Tabled<E>) {
                const E* any = ea ? ea : eb;
                if (any && !recordName(*any, c).isEmpty()) placeName = recordName(*any, c);
            }
            out.parts.append(placeName);
            if (after.isEmpty()) showBoth(ea, eb, name, c, out);
        }
        if constexpr (Tabled<E>)
            if (after.startsWith(u'.')) describeIn<E>(ea, eb, after.sliced(1), whole, out, c);
    } else if constexpr (MapOf<V>::value) {
        if (!rest.startsWith(u'[')) return;
        const auto [key, after] = splitPlace(rest);
        // The lists kept under a category's key name the category.
        out.parts.append(name == u"customSubcategories" || name == u"builtInCategoryOverrides"
                             ? categories::expenseCategoryLabel(key, language, {*c.renames, {}, {}})
                             : key);
        // A key that goes on inside a map's value is named only as far as the map key.
        if (!after.isEmpty()) return;
        using Value = typename MapOf<V>::Value;
        // Points at the value stored in the map; QMap::value returns a copy, whose address would
        // not last.
        const auto at = [&](const V* map) -> const Value* {
            if (!map) return nullptr;
            const auto found = map->constFind(key);
            return found == map->cend() ? nullptr : &*found;
        };
        showBoth(at(va), at(vb), name, c, out);
    } else if constexpr (Tabled<V>) {
        // A nested record as a whole has no single value, so only a key that goes on into it is
        // followed.
        if (rest.startsWith(u'.')) describeIn<V>(va, vb, rest.sliced(1), whole, out, c);
    } else {
        showBoth(a, b, name, c, out);
    }
}

// Names the member that path begins with and goes on into it. path must be a view into whole, not
// a copy: the amount branch subtracts their data pointers to find how far along the key it is.
template <class T>
void describeIn(const T* a, const T* b, QStringView path, QStringView whole, Named& out, Context c)
{
    enter(a, b, c);
    if (c.byPartner) out.byPartner = true;
    const auto [name, rest] = splitName(path);
    // The rows of one typed amount are one line, named as the amount.
    if constexpr (amountRecord<T>() != "") {
        if (rest.isEmpty() && collision_values::isAmountRow(amountRecord<T>(), name)) {
            const QStringView row = std::is_same_v<T, CreditLine> ? u"totalLimit" : u"amount";
            out.parts.append(fieldLabel(row, c.looks->language));
            if (a) out.mine = collision_values::typedAmount(*a, c);
            if (b) out.theirs = collision_values::typedAmount(*b, c);
            // Whichever row of the amount collided, the key ends in the same row name. Inside
            // "transactions[t1]." each of them gives "transactions[t1].amount", so collisionLines
            // can tell that they belong together.
            out.amountKey = whole.first(path.data() - whole.data()).toString() + row;
            return;
        }
    }
    bool found = false;
    platform::JsonFields<T>::fields.forEach([&](const auto& f) {
        if (found || name != QLatin1String(f.key.data(), qsizetype(f.key.size()))) return;
        found = true;
        describeMember(a ? &(a->*f.member) : nullptr, b ? &(b->*f.member) : nullptr, name, rest, whole, out, c);
    });
    // A name the table does not hold is shown as it stands in the key, and whatever follows it is
    // left out.
    if (!found) out.parts.append(name.toString());
}

// The document's list of records under `list`, and the one with `id` in it, named.
void describeRecord(const DocumentCollision& c, const AppData* const (&documents)[3], Named& out, Context& context)
{
    // The list's name is known only at run time, so the table is searched for it; the body is
    // compiled just for lists whose elements have an id.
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
                // A side that no longer has the record falls back to the base copy, so the
                // currency, category kind and owner of a deleted record can still be read.
                const E* mine = found[1] ? found[1] : found[0];
                const E* theirs = found[2] ? found[2] : found[0];
                // This copy serves the record's name and the partner mark. describeIn gets the
                // untouched context and enters the record itself.
                Context inRecord = context;
                enter(mine, theirs, inRecord);
                // The base copy comes last here, so the record goes by a current name while either
                // side still has it.
                const E* any = found[1] ? found[1] : found[2] ? found[2] : found[0];
                out.parts.append(fieldLabel(c.list, context.looks->language));
                if (any && !recordName(*any, inRecord).isEmpty()) out.parts.append(recordName(*any, inRecord));
                // An empty key means the collision is about the record as a whole, and then its
                // list and name are all there is to tell.
                if (!c.at.key.isEmpty()) describeIn<E>(mine, theirs, c.at.key, c.at.key, out, context);
                if (inRecord.byPartner) out.byPartner = true;
            }
        }
    });
}

// A value a collision carries as JSON, for what the documents cannot show (a member this version
// does not know).
QString valueText(const platform::JsonReader& r, const ValueContext& c)
{
    using Type = platform::JsonReader::Type;
    // Missing, null and an empty array all read as none. Other arrays are written element by
    // element through this same function, so an object inside one also reads as changed.
    switch (r.type()) {
    case Type::missing:
    case Type::null: return collision_values::noneText(c);
    case Type::boolean: return collision_values::onOffText(r.boolValue(), c);
    case Type::integer:
    case Type::number: return collision_values::numberText(r.numberValue());
    case Type::string: {
        const QString s = QString::fromUtf8(r.stringView().data(), qsizetype(r.stringView().size()));
        return collision_values::textRowText(s, {}, c);
    }
    case Type::array: {
        if (r.size() == 0) return collision_values::noneText(c);
        QStringList items;
        r.forEachElement([&](const platform::JsonReader& e) { items.append(valueText(e, c)); });
        return items.join(QStringLiteral(", "));
    }
    case Type::object: return locale::localize(u"merge.changed", {}, c.looks->language);
    }
    return {};
}

QString shownJson(const QByteArray& json, const char16_t* fallback, const ValueContext& c)
{
    // No JSON at all and JSON that does not parse end in the same word, chosen by the caller.
    if (json.isEmpty()) return locale::localize(fallback, {}, c.looks->language);
    const auto parsed = platform::JsonDocument::parse(json);
    if (!parsed) return locale::localize(fallback, {}, c.looks->language);
    return valueText(parsed->root(), c);
}

}  // namespace

QString CollisionLine::text() const
{
    // Tested first, since this wording has room only for the place: mine, theirs and partner are
    // passed over.
    if (notOnServer) return locale::localize(u"merge.notOnServer", {{u"where", where}}, language);
    if (!partner.isEmpty())
        return locale::localize(u"merge.linePartner", {{u"where", where}, {u"mine", mine}, {u"partner", partner}, {u"theirs", theirs}},
                                language);
    return locale::localize(u"merge.line", {{u"where", where}, {u"mine", mine}, {u"theirs", theirs}}, language);
}

QList<CollisionLine> collisionLines(const QList<DocumentCollision>& collisions, const AppData& base, const AppData& mine,
                                    const AppData& theirs, const CollisionLooks& looks)
{
    // describeRecord relies on this order: 0 is the base, 1 mine, 2 theirs.
    const AppData* const documents[3] = {&base, &mine, &theirs};
    const locale::AppLanguage language = looks.language;
    QSet<QString> amountsTold;
    QList<CollisionLine> out;
    for (const DocumentCollision& c : collisions) {
        Context context;
        context.looks = &looks;
        // Both sides of a line name categories with the renames of my document.
        context.renames = &mine.builtInCategoryOverrides;
        Named named;
        if (c.recordId.isEmpty()) describeIn<AppData>(&mine, &theirs, c.at.key, c.at.key, named, context);
        else describeRecord(c, documents, named, context);
        // The rows of one typed amount, told once.
        if (!named.amountKey.isEmpty()) {
            // The amount key alone can be the same in two records, so the list and the record id
            // go in front of it. The first collision of an amount makes the line, and its kind
            // decides the wording; later ones are dropped.
            const QString told = c.list + u'\n' + c.recordId + u'\n' + named.amountKey;
            if (amountsTold.contains(told)) continue;
            amountsTold.insert(told);
        }
        CollisionLine line;
        line.language = language;
        line.where = named.parts.join(kSeparator);
        // The partner is named when the looks ask for it on every line or when the record is the
        // partner's.
        if (looks.partner && (looks.onlyPartner || named.byPartner)) line.partner = looks.partner->username;
        const auto word = [&](const char16_t* key) { return locale::localize(key, {}, language); };
        switch (c.at.kind) {
        // When one side removed something, fixed words are used and the values in named are
        // ignored: the removing side may have been described from the base copy.
        case Kind::removedMineChangedTheirs:
            line.mine = word(u"merge.deleted");
            line.theirs = word(u"merge.changed");
            break;
        case Kind::changedMineRemovedTheirs:
            line.notOnServer = c.notOnServer;
            line.mine = word(u"merge.changed");
            line.theirs = word(u"merge.deleted");
            break;
        case Kind::bothAdded:
            // The text found in the documents comes first, then the collision's JSON, and the
            // plain word for an added value only when neither gives one.
            line.mine = named.mine.value_or(shownJson(c.at.mineJson, u"spending.detailAdded", context));
            line.theirs = named.theirs.value_or(shownJson(c.at.theirsJson, u"spending.detailAdded", context));
            break;
        case Kind::bothChanged:
        case Kind::bothResized:
        case Kind::lostToLength:
            line.mine = named.mine.value_or(shownJson(c.at.mineJson, u"merge.changed", context));
            line.theirs = named.theirs.value_or(shownJson(c.at.theirsJson, u"merge.changed", context));
            break;
        }
        out.append(std::move(line));
    }
    return out;
}

}  // namespace pennrook::model::sync
