/*
 * Turns built-in texts and JSON translation files into lookup tables, one per language, that many
 * threads can read at once. A lookup enters through table(), which returns a published table or
 * has build() load the base, lay the desktop overlay over it and publish the result. Two arrays
 * indexed by language share the work: one owns the tables, the other publishes them through atomic
 * pointers, and the mutex guards writing to both. isCountText() derives its key set from finished
 * tables, while textsOf() answers from a finished table or reads the sources afresh.
 */
#include "locale/StringTable.h"

#include "locale/BuiltInTexts.h"

#include <QtCore/QFile>

#include <boost/json/parse.hpp>

namespace pennrook::locale {

namespace json = boost::json;

StringTable::StringTable(QHash<QString, QString> entries) : m_entries(std::move(entries))
{
    m_index.reserve(size_t(m_entries.size()));
    // The index borrows from m_entries: views of its key text and addresses of its values. Const
    // iterators never detach the hash, so these are the addresses m_entries itself holds. A move
    // of the table hands over the same storage and keeps them valid; inserting into the hash later
    // could rehash it and leave them dangling.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) m_index.emplace(QStringView(it.key()), &it.value());
}

// The pointer leads into the table and lives no longer than it. A key whose text is empty still
// gives a non-null pointer, so null means the key is absent.
const QString* StringTable::find(QStringView key) const
{
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : it->second;
}

namespace {

// Every member of a translation file whose key `wanted` takes; empty when the file is missing,
// unreadable or not a JSON object of strings.
template <typename Wanted>
QHash<QString, QString> readTranslationResource(const QString& root, const QString& name, Wanted&& wanted)
{
    const QString fileName = name + QStringLiteral(".json");
    QFile file(root + QStringLiteral("/Translations/") + fileName);
    // For root ":" and name "strings-de" this tries ":/Translations/strings-de.json", then
    // ":/strings-de.json". The second is tried when the first does not exist, not when it fails to
    // open or parse.
    if (!file.exists()) file.setFileName(root + u'/' + fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before a failure, so the error state must be checked
    // before the bytes are parsed.
    if (file.error() != QFileDevice::NoError) return {};

    boost::system::error_code ec;
    const json::value doc = json::parse(json::string_view(bytes.constData(), size_t(bytes.size())), ec);
    if (ec || !doc.is_object()) return {};
    QHash<QString, QString> out;
    out.reserve(qsizetype(doc.get_object().size()));
    for (const auto& member : doc.get_object()) {
        // One wrong member spoils the file: a partial table would mix languages unpredictably.
        if (!member.value().is_string()) return {};
        QString key = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
        // The filter comes after the type check, so a non-string member empties the result even
        // when its key was not asked for, and both overloads accept or reject a file alike.
        if (!wanted(key)) continue;
        const auto& text = member.value().get_string();
        out.insert(std::move(key), QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    return out;
}

}  // namespace

QHash<QString, QString> loadTranslationResource(const QString& root, const QString& name)
{
    return readTranslationResource(root, name, [](const QString&) { return true; });
}

// Each member of the file is searched for in the list from front to back, which suits a short list
// of keys. An empty list gives an empty result, though the file is still read.
QHash<QString, QString> loadTranslationResource(const QString& root, const QString& name, const QList<QStringView>& keys)
{
    return readTranslationResource(root, name, [&](const QString& key) { return keys.contains(QStringView(key)); });
}

StringTables::StringTables(QString resourceRoot) : m_root(std::move(resourceRoot)) {}

StringTables::~StringTables() = default;

StringTables& StringTables::shared()
{
    // Never destroyed: other threads may still look texts up while the process winds down.
    static StringTables* const tables = new StringTables(QStringLiteral(":"));
    return *tables;
}

const StringTable& StringTables::table(AppLanguage language)
{
    // The acquire load pairs with the release store in build(): a thread that sees the pointer
    // also sees the finished table behind it. The index is not checked, so it must be below
    // AppLanguage::count.
    if (const StringTable* t = m_tables[size_t(language.index())].load(std::memory_order_acquire)) return *t;
    return build(language);
}

const StringTable& StringTables::build(AppLanguage language)
{
    // Reading and decoding happen under the lock, so two threads never load the same language.
    QMutexLocker lock(&m_mutex);
    auto& slot = m_tables[size_t(language.index())];
    // Another thread may have built the table while this one waited for the lock. Relaxed order is
    // enough here, since the mutex already orders the two.
    if (const StringTable* t = slot.load(std::memory_order_relaxed)) return *t;

    QHash<QString, QString> entries;
    if (language.isBuiltIn())
        entries = builtInTable(language);
    else
        entries = loadTranslationResource(m_root, QStringLiteral("strings-") + language.code());
    const QHash<QString, QString> overlay =
        loadTranslationResource(m_root, QStringLiteral("strings-mac-") + language.code());
    // insert() replaces an existing text, so the overlay wins over the base and may also add keys
    // the base lacks. If neither source gives anything, the empty table is published all the same
    // and the files are not tried again.
    for (auto it = overlay.cbegin(); it != overlay.cend(); ++it) entries.insert(it.key(), it.value());

    auto& owned = m_owned[size_t(language.index())];
    owned = std::make_unique<const StringTable>(std::move(entries));
    // Publishing comes last, once the table is complete and owned, because readers on the fast
    // path do not take the lock.
    slot.store(owned.get(), std::memory_order_release);
    return *owned;
}

bool StringTables::isCountText(QStringView key)
{
    const QSet<QString>* keys = m_countTexts.load(std::memory_order_acquire);
    if (!keys) {
        QSet<QString> made;
        // This loop runs without the lock because table() may call build(), which takes the same
        // non-recursive mutex and would deadlock. Built-in languages are passed over, so their "#"
        // keys do not count.
        for (const AppLanguage language : AppLanguage::allCases()) {
            if (language.isBuiltIn()) continue;
            const QHash<QString, QString>& entries = table(language).entries();
            // In "bills.daysLeft#few" the mark is at 14, and the 14 characters before it are kept.
            // A key without "#" gives -1 and one that starts with it gives 0; both are skipped.
            for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                if (const qsizetype mark = it.key().indexOf(QChar(u'#')); mark > 0) made.insert(it.key().left(mark));
        }
        QMutexLocker lock(&m_mutex);
        // Several threads may have gathered the set at once. The first to get here publishes its
        // own, and the others drop theirs and use that one.
        if (!m_countTexts.load(std::memory_order_relaxed)) {
            m_ownedCountTexts = std::make_unique<const QSet<QString>>(std::move(made));
            m_countTexts.store(m_ownedCountTexts.get(), std::memory_order_release);
        }
        keys = m_countTexts.load(std::memory_order_relaxed);
    }
    return keys->contains(key.toString());
}

// Keys without a text are left out of the result, so a caller must test for presence. Nothing on
// the unbuilt path touches the shared tables, so it needs no lock.
QHash<QString, QString> StringTables::textsOf(AppLanguage language, const QList<QStringView>& keys)
{
    QHash<QString, QString> texts;
    if (const StringTable* built = m_tables[size_t(language.index())].load(std::memory_order_acquire)) {
        for (const QStringView key : keys)
            if (const QString* text = built->find(key)) texts.insert(key.toString(), *text);
        return texts;
    }
    // As build() makes the table: the base, then the desktop overlay over it.
    if (language.isBuiltIn()) {
        const QHash<QString, QString>& base = builtInTable(language);
        for (const QStringView key : keys)
            if (const auto found = base.constFind(key.toString()); found != base.cend()) texts.insert(found.key(), found.value());
    } else {
        texts = loadTranslationResource(m_root, QStringLiteral("strings-") + language.code(), keys);
    }
    const QHash<QString, QString> overlay = loadTranslationResource(m_root, QStringLiteral("strings-mac-") + language.code(), keys);
    for (auto it = overlay.cbegin(); it != overlay.cend(); ++it) texts.insert(it.key(), it.value());
    return texts;
}

// The reference stays valid until the process ends, since the shared tables are never destroyed.
const StringTable& stringTable(AppLanguage language) { return StringTables::shared().table(language); }

}  // namespace pennrook::locale
