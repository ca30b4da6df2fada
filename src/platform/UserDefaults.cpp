/*
 * Keeps a set of preferences in memory as one JSON object and mirrors it to a file. The
 * constructor loads the file through readFile and parseExactly, after which typed reads look only
 * at the in-memory object. Setters turn their argument into a JSON value and pass it to setValue,
 * which compares, stores, writes the whole object out and then signals. One mutex per suite guards
 * the object and the last write error, and signals go out only after it is released. A separate
 * process-wide mutex guards the creation and dropping of the two shared suites.
 */
#include "platform/UserDefaults.h"

#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStandardPaths>

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value_stack.hpp>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

Q_LOGGING_CATEGORY(lcDefaults, "pennrook.defaults")

namespace pennrook::platform {

namespace json = boost::json;

namespace {

// The values in the file, or none when it is missing; an unreadable file is set aside.
json::object readFile(const QString& path);

// Byte data has no JSON type of its own; it is kept as {"$data": base64}.
constexpr std::string_view kDataKey = "$data";

std::string toStd(const QString& s) { return s.toStdString(); }

// Built from pointer and length, so a text that holds U+0000 is not cut short there.
QString fromStd(json::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

std::mutex& suitesMutex()
{
    static std::mutex m;
    return m;
}
// Hands out the holder itself rather than the suite, so that creating and resetting act on the
// same pointer. Callers hold suitesMutex() while they touch it; the same goes for groupSuite().
std::unique_ptr<UserDefaults>& standardSuite()
{
    static std::unique_ptr<UserDefaults> s;
    return s;
}
std::unique_ptr<UserDefaults>& groupSuite()
{
    static std::unique_ptr<UserDefaults> s;
    return s;
}

// The generic location does not depend on the application's name, so different programs of the
// same user arrive at the same folder.
QString configRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pennrook");
}

}  // namespace

// The path is moved into m_path first and the file is read from there, which relies on m_path
// being declared before m_values: members are initialised in declaration order, and filePath is
// already moved from by then.
UserDefaults::UserDefaults(QString filePath, QObject* parent)
    : QObject(parent), m_path(std::move(filePath)), m_values(std::make_unique<json::object>(readFile(m_path)))
{
}

// Defined here because the header only forward-declares the JSON object, and destroying the
// unique_ptr needs the complete type.
UserDefaults::~UserDefaults() = default;

QString UserDefaults::standardSuitePath() { return configRoot() + QStringLiteral("/defaults.json"); }
QString UserDefaults::appGroupSuitePath() { return configRoot() + QStringLiteral("/group-defaults.json"); }

UserDefaults& UserDefaults::standard()
{
    // Held through the construction too, so two threads asking for the first time get the same
    // suite and the file is loaded once.
    std::lock_guard lock(suitesMutex());
    auto& s = standardSuite();
    if (!s) s = std::make_unique<UserDefaults>(standardSuitePath());
    return *s;
}

UserDefaults& UserDefaults::appGroup()
{
    std::lock_guard lock(suitesMutex());
    auto& s = groupSuite();
    if (!s) s = std::make_unique<UserDefaults>(appGroupSuitePath());
    return *s;
}

void UserDefaults::resetSharedSuites()
{
    std::lock_guard lock(suitesMutex());
    // References handed out earlier by standard() and appGroup() dangle from here on; callers have
    // to ask for the suite again.
    standardSuite().reset();
    groupSuite().reset();
}

namespace {

// Builds the file's value as Boost's own parser does, except that numbers with a fraction or an
// exponent are read again from their text with `std::from_chars`: Boost 1.81's reading is off by one
// unit in the last place for about one double in ten, so a preference written and read back would
// not be the value stored (and would drift further with every write).
class ExactNumbersHandler {
public:
    // The parser takes its size limits from the handler. These are the containers' own maxima, so
    // they add no tighter limit.
    static constexpr std::size_t max_object_size = json::object::max_size();
    static constexpr std::size_t max_array_size = json::array::max_size();
    static constexpr std::size_t max_key_size = json::string::max_size();
    static constexpr std::size_t max_string_size = json::string::max_size();

    // Values are built from the inside out: scalars and keys are pushed as they are read, and the
    // end of a container folds the last n entries into one. For {"a":[1,2]} the pushes are the key
    // a, 1, 2, then push_array(2) and push_object(1), which leaves a single value.
    json::value_stack stack;

    // A callback that answers false stops the parse, so those with nothing to do still answer
    // true.
    bool on_document_begin(json::error_code&) { return true; }
    bool on_document_end(json::error_code&) { return true; }
    bool on_object_begin(json::error_code&) { return true; }
    bool on_object_end(std::size_t n, json::error_code&) { stack.push_object(n); return true; }
    bool on_array_begin(json::error_code&) { return true; }
    bool on_array_end(std::size_t n, json::error_code&) { stack.push_array(n); return true; }
    bool on_key_part(json::string_view s, std::size_t, json::error_code&) { stack.push_chars(s); return true; }
    bool on_key(json::string_view s, std::size_t, json::error_code&) { stack.push_key(s); return true; }
    bool on_string_part(json::string_view s, std::size_t, json::error_code&) { stack.push_chars(s); return true; }
    bool on_string(json::string_view s, std::size_t, json::error_code&) { stack.push_string(s); return true; }
    // A number's text may arrive in pieces, which are gathered here until the final callback.
    // Every final number callback clears the buffer, integers included; otherwise leftover digits
    // would be put in front of the next number.
    bool on_number_part(json::string_view s, json::error_code&) { m_number.append(s.data(), s.size()); return true; }
    bool on_int64(std::int64_t i, json::string_view, json::error_code&) { m_number.clear(); stack.push_int64(i); return true; }
    bool on_uint64(std::uint64_t u, json::string_view, json::error_code&) { m_number.clear(); stack.push_uint64(u); return true; }
    bool on_double(double d, json::string_view s, json::error_code&)
    {
        // The last piece completes the text: with "12" gathered before and ".5" arriving now, the
        // conversion below sees "12.5".
        m_number.append(s.data(), s.size());
        double exact = 0;
        const char* end = m_number.data() + m_number.size();
        const auto read = std::from_chars(m_number.data(), end, exact);
        // Out of range ("1e400") keeps Boost's reading (infinity), which the reading then drops.
        if (read.ec == std::errc() && read.ptr == end) d = exact;
        m_number.clear();
        stack.push_double(d);
        return true;
    }
    bool on_bool(bool b, json::error_code&) { stack.push_bool(b); return true; }
    bool on_null(json::error_code&) { stack.push_null(); return true; }
    // Needed only to satisfy the parser's handler interface, since the default options used in
    // parseExactly refuse comments.
    bool on_comment_part(json::string_view, json::error_code&) { return true; }
    bool on_comment(json::string_view, json::error_code&) { return true; }

private:
    std::string m_number;
};

json::value parseExactly(const QByteArray& bytes, json::error_code& ec)
{
    json::basic_parser<ExactNumbersHandler> parser{json::parse_options{}};
    // The stack must be reset before a new top-level value is built on it.
    parser.handler().stack.reset();
    // The first argument says that no more input follows, so a text that breaks off in the middle
    // is an error rather than a pause.
    const std::size_t used = parser.write_some(false, bytes.constData(), std::size_t(bytes.size()), ec);
    // The parser stops after the first complete value. Without this check, {"a":1}{"b":2} would
    // pass as its first object and the rest would be lost unnoticed.
    if (!ec && used != std::size_t(bytes.size())) ec = json::error::extra_data;
    // Must come before release(), which requires one finished value on the stack.
    if (ec) return nullptr;
    return parser.handler().stack.release();
}

// Whether a value holds a number no JSON text can: one beyond the double range reads as infinity,
// which the writer would put down as "Infinity", and no reader takes that back.
bool holdsNonFiniteNumber(const json::value& value)
{
    // Searches containers recursively, so one infinity deep inside marks the whole preference:
    // [1,[1e400]] gives true. Integers, strings, Booleans and null cannot be non-finite and end in
    // the default case.
    switch (value.kind()) {
    case json::kind::double_: return !std::isfinite(value.get_double());
    case json::kind::array:
        for (const json::value& element : value.get_array())
            if (holdsNonFiniteNumber(element)) return true;
        return false;
    case json::kind::object:
        for (const auto& member : value.get_object())
            if (holdsNonFiniteNumber(member.value())) return true;
        return false;
    default: return false;
    }
}

// A preferences file that cannot be read is set aside before the next write replaces it, so the
// settings it still holds can be recovered.
void setAsideUnreadable(const QString& path)
{
    // Either outcome is only logged; the caller carries on with an empty suite.
    if (auto kept = keepAside(path))
        qCWarning(lcDefaults) << "the unreadable preferences file was kept as" << *kept;
    else
        qCWarning(lcDefaults) << "the unreadable preferences file could not be kept:" << kept.error();
}

}  // namespace

namespace {

json::object readFile(const QString& path)
{
    QFile file(path);
    // A missing file is the normal first start: no warning, and nothing to set aside.
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcDefaults) << "cannot read" << path << file.errorString();
        setAsideUnreadable(path);
        return {};
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got and reports a failure only through error(), which is taken
    // before close() because closing can reset it.
    const bool readFailed = file.error() != QFile::NoError;
    file.close();
    json::error_code ec;
    json::value v = parseExactly(bytes, ec);
    // A text that parses but is not an object, such as [1], is refused as well, since preferences
    // are looked up by key at the top level.
    if (readFailed || ec || !v.is_object()) {
        qCWarning(lcDefaults) << "malformed preferences file" << path;
        setAsideUnreadable(path);
        return {};
    }
    json::object values = std::move(v.as_object());
    // Kept, such a value would make the next write a file that does not read, and every
    // preference would be lost with it.
    std::vector<std::string> unwritable;
    // Keys are copied out first and erased afterwards, because erasing while iterating would
    // disturb the loop. For {"a":1e400,"b":2} only b is left.
    for (const auto& member : values)
        if (holdsNonFiniteNumber(member.value())) unwritable.emplace_back(member.key());
    for (const std::string& key : unwritable) {
        qCWarning(lcDefaults) << "dropped a preference with a number beyond the double range:" << key.c_str();
        values.erase(key);
    }
    return values;
}

}  // namespace

bool UserDefaults::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values->contains(toStd(key));
}

QStringList UserDefaults::keys() const
{
    // The result is a snapshot in the object's own order, which is not sorted and can shift after
    // a removal, because erasing moves the last entry into the gap.
    QMutexLocker lock(&m_mutex);
    QStringList out;
    out.reserve(qsizetype(m_values->size()));
    for (const auto& kv : *m_values) out.append(fromStd(kv.key()));
    return out;
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const json::value* v = m_values->if_contains(toStd(key));
    if (!v || !v->is_bool()) return std::nullopt;
    return v->get_bool();
}

std::optional<qint64> UserDefaults::intValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const json::value* v = m_values->if_contains(toStd(key));
    if (!v) return std::nullopt;
    if (v->is_int64()) return v->get_int64();
    // Covers whole numbers held as unsigned. 9223372036854775808, one more than qint64 can hold,
    // gives nullopt instead of wrapping to a negative number. A double is not converted either,
    // even when it has no fraction.
    if (v->is_uint64() && v->get_uint64() <= uint64_t(std::numeric_limits<qint64>::max()))
        return qint64(v->get_uint64());
    return std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const json::value* v = m_values->if_contains(toStd(key));
    if (!v) return std::nullopt;
    if (v->is_double()) return v->get_double();
    // Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
    if (v->is_int64()) return double(v->get_int64());
    if (v->is_uint64()) return double(v->get_uint64());
    return std::nullopt;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const json::value* v = m_values->if_contains(toStd(key));
    if (!v || !v->is_string()) return std::nullopt;
    return fromStd(v->get_string());
}

std::optional<QStringList> UserDefaults::stringListValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const json::value* v = m_values->if_contains(toStd(key));
    if (!v || !v->is_array()) return std::nullopt;
    QStringList out;
    for (const auto& e : v->get_array()) {
        // One element of another type voids the whole list: ["a",1] gives nullopt, while an empty
        // array gives an empty list.
        if (!e.is_string()) return std::nullopt;
        out.append(fromStd(e.get_string()));
    }
    return out;
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const json::value* v = m_values->if_contains(toStd(key));
    if (!v || !v->is_object()) return std::nullopt;
    // The inverse of setData: the two bytes "hi" are stored as {"$data":"aGk="}. A plain string is
    // not taken for data, even when it is valid Base64.
    const json::value* d = v->get_object().if_contains(kDataKey);
    if (!d || !d->is_string()) return std::nullopt;
    const auto& s = d->get_string();
    return QByteArray::fromBase64(QByteArray(s.data(), qsizetype(s.size())));
}

namespace {

// Takes a reference into the stored values, so callers keep the suite's mutex locked during the
// conversion. A value written by setData also passes, as a map with the single key "$data".
std::optional<QMap<QString, QString>> toStringMap(const json::value& v)
{
    if (!v.is_object()) return std::nullopt;
    QMap<QString, QString> out;
    for (const auto& kv : v.get_object()) {
        if (!kv.value().is_string()) return std::nullopt;
        out.insert(fromStd(kv.key()), fromStd(kv.value().get_string()));
    }
    return out;
}

json::object fromStringMap(const QMap<QString, QString>& map)
{
    json::object o;
    for (auto it = map.cbegin(); it != map.cend(); ++it) o[toStd(it.key())] = toStd(it.value());
    return o;
}

}  // namespace

std::optional<QMap<QString, QString>> UserDefaults::stringMapValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const json::value* v = m_values->if_contains(toStd(key));
    if (!v) return std::nullopt;
    return toStringMap(*v);
}

std::optional<QList<QMap<QString, QString>>> UserDefaults::stringMapListValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const json::value* v = m_values->if_contains(toStd(key));
    if (!v || !v->is_array()) return std::nullopt;
    QList<QMap<QString, QString>> out;
    for (const auto& e : v->get_array()) {
        auto map = toStringMap(e);
        if (!map) return std::nullopt;
        out.append(std::move(*map));
    }
    return out;
}

void UserDefaults::setStringMap(const QString& key, const QMap<QString, QString>& value)
{
    setValue(key, json::value(fromStringMap(value)));
}

void UserDefaults::setStringMapList(const QString& key, const QList<QMap<QString, QString>>& value)
{
    json::array a;
    a.reserve(size_t(value.size()));
    for (const auto& map : value) a.emplace_back(fromStringMap(map));
    setValue(key, json::value(std::move(a)));
}

void UserDefaults::setBool(const QString& key, bool value) { setValue(key, json::value(value)); }
void UserDefaults::setInt(const QString& key, qint64 value) { setValue(key, json::value(std::int64_t(value))); }
// For a key that exists, NaN or infinity therefore deletes the stored value and signals the
// change; for a missing key nothing happens.
void UserDefaults::setDouble(const QString& key, double value)
{
    // A number that is not finite has no JSON form: it is no value to keep.
    if (!std::isfinite(value)) return remove(key);
    setValue(key, json::value(value));
}
void UserDefaults::setString(const QString& key, const QString& value) { setValue(key, json::value(toStd(value))); }

void UserDefaults::setStringList(const QString& key, const QStringList& value)
{
    json::array a;
    a.reserve(size_t(value.size()));
    for (const auto& s : value) a.emplace_back(toStd(s));
    setValue(key, json::value(std::move(a)));
}

void UserDefaults::setData(const QString& key, const QByteArray& value)
{
    json::object o;
    o[kDataKey] = value.toBase64().toStdString();
    setValue(key, json::value(std::move(o)));
}

// The setters end here, with the JSON value built before the lock is taken. The value in memory is
// replaced before the file is written, so after a failed write reads still see the new value,
// `changed` is still emitted, and the next successful write of any key carries it to disk.
void UserDefaults::setValue(const QString& key, json::value value)
{
    {
        QMutexLocker lock(&m_mutex);
        const std::string k = toStd(key);
        const json::value* old = m_values->if_contains(k);
        // Compare with the JSON type included: an integer 1 and a double 1.0 are different values.
        if (old && old->kind() == value.kind() && *old == value) return;
        (*m_values)[k] = std::move(value);
        writeLocked(&m_lastWriteError);
    }
    // Emitted after the inner block has released the mutex. It is not recursive, so a directly
    // connected slot that reads a preference would otherwise deadlock.
    Q_EMIT changed(key);
}

bool UserDefaults::copyValue(const QString& from, const QString& to)
{
    json::value value;
    {
        QMutexLocker lock(&m_mutex);
        const json::value* v = m_values->if_contains(toStd(from));
        if (!v) return false;
        // Copied while locked, because the pointer is good only as long as nobody changes the
        // object. The lock has to end before setValue, which takes it again.
        value = *v;
    }
    setValue(to, std::move(value));
    // True means that `from` held something; when `to` already had an equal value, nothing was
    // written or signalled.
    return true;
}

void UserDefaults::remove(const QString& key)
{
    {
        QMutexLocker lock(&m_mutex);
        // Nothing erased means no write and no signal.
        if (!m_values->erase(toStd(key))) return;
        writeLocked(&m_lastWriteError);
    }
    Q_EMIT changed(key);
}

void UserDefaults::removeWithPrefix(const QString& prefix)
{
    QStringList removed;
    {
        QMutexLocker lock(&m_mutex);
        const std::string p = toStd(prefix);
        for (auto it = m_values->begin(); it != m_values->end();) {
            // An empty prefix matches every key and so empties the suite.
            if (std::string_view(it->key()).starts_with(p)) {
                removed.append(fromStd(it->key()));
                // Erasing moves the last entry into the gap and returns that position, so the
                // iterator must not advance. With keys a.x, b, a.y and prefix "a.", a.y moves into
                // the place of a.x and is tested next; only b remains.
                it = m_values->erase(it);
            } else {
                ++it;
            }
        }
        if (removed.isEmpty()) return;
        // One write covers all the removed keys, and the signals follow one by one when the file
        // has been written.
        writeLocked(&m_lastWriteError);
    }
    for (const auto& k : removed) Q_EMIT changed(k);
}

void UserDefaults::reload()
{
    json::object fresh = readFile(m_path);
    QStringList changedKeys;
    {
        QMutexLocker lock(&m_mutex);
        // The two loops find new or altered keys, then vanished ones, and both must run before
        // `fresh` is moved away. With {a:1,b:2} in memory and {a:1,c:3} in the file, c and b are
        // signalled and a is not. A missing or unreadable file reads as empty, so every key held
        // counts as changed.
        for (const auto& kv : fresh) {
            const json::value* old = m_values->if_contains(kv.key());
            if (!old || old->kind() != kv.value().kind() || *old != kv.value())
                changedKeys.append(fromStd(kv.key()));
        }
        for (const auto& kv : *m_values)
            if (!fresh.contains(kv.key())) changedKeys.append(fromStd(kv.key()));
        *m_values = std::move(fresh);
    }
    for (const auto& k : changedKeys) Q_EMIT changed(k);
}

QString UserDefaults::lastWriteError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastWriteError;
}

// The caller must hold m_mutex, which protects both the values and the error text. The method is
// const, so the error goes out through the pointer; callers pass m_lastWriteError.
bool UserDefaults::writeLocked(QString* error) const
{
    const std::string text = json::serialize(*m_values);
    auto result = writeOwnerOnlyFile(m_path, QByteArray(text.data(), qsizetype(text.size())));
    if (!result) {
        qCWarning(lcDefaults) << "cannot write preferences" << m_path << result.error();
        *error = result.error();
        return false;
    }
    // Cleared on success, so that the text describes the latest write alone.
    error->clear();
    return true;
}

}  // namespace pennrook::platform

#include "moc_UserDefaults.cpp"
