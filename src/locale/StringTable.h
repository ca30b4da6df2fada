#pragma once

#include "locale/AppLanguage.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>

namespace pennrook::locale {

// A language's texts by dotted key. Immutable once built; lookups take a view of the key, so a
// caller's literal costs no allocation.
class StringTable {
public:
    StringTable() = default;
    explicit StringTable(QHash<QString, QString> entries);
    StringTable(StringTable&&) = default;
    StringTable& operator=(StringTable&&) = default;
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // The text of the key, or null when the table lacks it.
    const QString* find(QStringView key) const;
    bool contains(QStringView key) const { return find(key) != nullptr; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QHash<QString, QString>& entries() const { return m_entries; }

private:
    struct ViewHash {
        size_t operator()(QStringView v) const noexcept { return qHash(v); }
    };
    QHash<QString, QString> m_entries;
    // Views of m_entries' keys to its values; valid because the hash never changes after building.
    std::unordered_map<QStringView, const QString*, ViewHash> m_index;
};

// Reads one translation resource ("strings-de", "strings-mac-en", ...) from a resource root:
// first the folder "Translations", then the root itself. A missing or unreadable file, or one that
// is not a JSON object whose members are all strings, gives an empty table, silently.
QHash<QString, QString> loadTranslationResource(const QString& root, const QString& name);
// The same file read for `keys` alone: the texts of those of them it has, under the same rule for a
// file that is not all strings.
QHash<QString, QString> loadTranslationResource(const QString& root, const QString& name, const QList<QStringView>& keys);

// The string table of every language, built on first use and kept for the life of the object.
//
// A language's table is its base (the built-in table for English and Indonesian, the resource
// "strings-<code>" otherwise) with the desktop overlay "strings-mac-<code>" merged over it. One lock
// serialises building; a built table is published once and then read without the lock, so a warm
// lookup is a pointer load and a hash search.
class StringTables {
public:
    // Tables whose resources come from `resourceRoot` (":" for the application's resources).
    explicit StringTables(QString resourceRoot);
    ~StringTables();
    StringTables(const StringTables&) = delete;
    StringTables& operator=(const StringTables&) = delete;

    // The application's tables, from its compiled-in resources. Safe from any thread.
    static StringTables& shared();

    const StringTable& table(AppLanguage language);
    // The texts of `keys` in `language` as its table has them. A language whose table is not built
    // yet is read for those keys and nothing is kept, so a text looked for in every language (one
    // stored in a record in whichever language was chosen then) does not build and keep them all.
    QHash<QString, QString> textsOf(AppLanguage language, const QList<QStringView>& keys);
    // The keys some translated table gives forms of a count for ("bills.daysLeft" for
    // "bills.daysLeft#few"): the texts that carry a count. Builds every table the first time.
    bool isCountText(QStringView key);

private:
    const StringTable& build(AppLanguage language);

    QString m_root;
    QMutex m_mutex;
    std::array<std::atomic<const StringTable*>, AppLanguage::count> m_tables{};
    std::array<std::unique_ptr<const StringTable>, AppLanguage::count> m_owned;
    std::atomic<const QSet<QString>*> m_countTexts{nullptr};
    std::unique_ptr<const QSet<QString>> m_ownedCountTexts;
};

// The complete table of a language from the application's resources. Safe from any thread.
const StringTable& stringTable(AppLanguage language);

}  // namespace pennrook::locale
