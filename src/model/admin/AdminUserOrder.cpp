/*
 * Orders, searches and pages the users list, and checks the names, passwords and queries typed on
 * it. adminUserOrder returns positions into the given keys; sorting by name goes through
 * sortByName, which takes its collation keys from the shared NameKeys cache, and the other sorts
 * compare with bySort. Each order puts online users first and settles ties with laterJoinFirst.
 * adminUsersPage then gives the slice of the visible rows to show and adminUsersPageFooter its
 * caption. The cache is the only state kept between calls, and a mutex guards it.
 */
#include "model/admin/AdminUserOrder.h"

#include "platform/KeptCaches.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QMutex>
#include <QtCore/QTextBoundaryFinder>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <vector>

namespace pennrook::model::admin {

namespace {
// Collation keys of user names (ICU's, compared as bytes), remembered across sorts: the page
// sorts the same names on every redraw, and making a key costs far more than comparing two. The
// collator ignores case (secondary strength). Emptied whole when it is full or the user's locale
// changed. From any thread.
class NameKeys final : public platform::KeptCache {
public:
    NameKeys() : KeptCache("user name keys", Follows::nothing) {}

    platform::KeptCacheFill fill() const override
    {
        QMutexLocker lock(&m_mutex);
        return {m_keys.size(), m_keys.size(), kLimit};
    }
    void clear() override
    {
        QMutexLocker lock(&m_mutex);
        m_keys.clear();
    }

    // Returns one key for each user, in the order given. The lock is held for the whole batch, so
    // its keys all come from one collator and can be compared with each other.
    QList<QByteArray> keysOf(const QList<AdminUserSortKey>& users)
    {
        QMutexLocker lock(&m_mutex);
        const QString localeName = QLocale().name();
        // Keys made under different locales do not compare meaningfully, so a new collator also
        // empties the cache. If none could be created, the next call tries again.
        if (!m_collator || m_localeName != localeName) {
            m_localeName = localeName;
            UErrorCode status = U_ZERO_ERROR;
            m_collator.reset(icu::Collator::createInstance(icu::Locale(localeName.toLatin1().constData()), status));
            if (U_FAILURE(status)) m_collator.reset();
            if (m_collator) m_collator->setStrength(icu::Collator::SECONDARY);
            m_keys.clear();
        }
        QList<QByteArray> keys;
        keys.reserve(users.size());
        for (const AdminUserSortKey& u : users) {
            auto it = m_keys.constFind(u.username);
            if (it == m_keys.constEnd()) {
                // Emptying the cache in mid-batch does no harm to the keys already collected,
                // since the result list holds its own QByteArrays. The iterator is taken again
                // from insert, as clear() ends the old one.
                if (m_keys.size() >= kLimit) m_keys.clear();
                it = m_keys.insert(u.username, keyOf(u.username));
            }
            keys.append(*it);
        }
        return keys;
    }

private:
    QByteArray keyOf(const QString& name) const
    {
        // Folding here as well as in the collator keeps the order blind to case even without a
        // collator, when the UTF-8 bytes of the folded name serve as the key.
        const QString folded = name.toCaseFolded();
        if (!m_collator) return folded.toUtf8();
        const icu::UnicodeString text(reinterpret_cast<const char16_t*>(folded.utf16()), int32_t(folded.size()));
        // A first guess at the size: a name of 6 UTF-16 units gets 40 bytes.
        QByteArray key(int(folded.size()) * 4 + 16, Qt::Uninitialized);
        int32_t length = m_collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
        // getSortKey returns the length it needs even when the buffer is too small, so a second
        // call with that size gets the whole key.
        if (length > key.size()) {
            key.resize(length);
            length = m_collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
        }
        key.resize(std::max<int32_t>(0, length));
        return key;
    }

    static constexpr qsizetype kLimit = 50000;
    mutable QMutex m_mutex;
    QString m_localeName;
    std::unique_ptr<icu::Collator> m_collator;
    QHash<QString, QByteArray> m_keys;
};

NameKeys& nameKeys() { return platform::KeptCaches::shared().of<NameKeys>(); }

// -1, 0 or 1 for "a goes first", "no order", "b goes first" by the sort's own rule (the sorts
// other than by name).
int bySort(const AdminUserSortKey& a, const AdminUserSortKey& b, AdminUserSort sort)
{
    switch (sort) {
    case AdminUserSort::lastOnline: {
        // Compared as optionals first, so two users who both lack a last-seen time tie and go on
        // to laterJoinFirst.
        if (a.lastSeen == b.lastSeen) return 0;
        const qint64 sa = a.lastSeen.value_or(kAdminDistantPast);
        const qint64 sb = b.lastSeen.value_or(kAdminDistantPast);
        return sa > sb ? -1 : 1;
    }
    case AdminUserSort::newest:
        if (a.joined == b.joined) return 0;
        return a.joined > b.joined ? -1 : 1;
    case AdminUserSort::oldest:
        if (a.joined == b.joined) return 0;
        return a.joined < b.joined ? -1 : 1;
    case AdminUserSort::name: break;
    }
    return 0;
}

// What every order falls back to: the later join, the higher id, the smaller app id.
bool laterJoinFirst(const AdminUserSortKey& a, const AdminUserSortKey& b)
{
    // The id and then the app id settle equal join times, so accounts of different apps that share
    // an id still have a fixed order.
    if (a.joined != b.joined) return a.joined > b.joined;
    if (a.id != b.id) return a.id > b.id;
    return a.appID < b.appID;
}

// The order by name, over the names' collation keys. Most comparisons are told apart by eight bytes
// of the keys read as one number: the eight after what every key begins with (the names of one
// server tend to share a beginning, "user", and so do their keys); only keys equal there are
// compared whole.
void sortByName(QList<qsizetype>& order, const QList<AdminUserSortKey>& keys)
{
    const QList<QByteArray> names = nameKeys().keysOf(keys);
    // Starts with the whole first key and shrinks to what each further key has in common with it.
    // An empty key brings it to 0, which is also the value for an empty list.
    qsizetype shared = names.isEmpty() ? 0 : names.front().size();
    for (const QByteArray& name : names) {
        const qsizetype limit = std::min(shared, name.size());
        qsizetype same = 0;
        while (same < limit && name[same] == names.front()[same]) ++same;
        shared = same;
    }
    struct Entry {
        quint64 head = 0;
        // Points into the keys held by `names`, which must outlive the entries.
        std::string_view rest;  // the key after the shared beginning
        const AdminUserSortKey* key = nullptr;
        qsizetype index = 0;
    };
    std::vector<Entry> entries(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        Entry& e = entries[size_t(i)];
        e.rest = std::string_view(names[i].constData() + shared, size_t(names[i].size() - shared));
        // The first byte ends up highest, so comparing the numbers is comparing the bytes in
        // order. The quint8 cast keeps bytes above 127 from turning negative, and short keys are
        // filled with zeros; a tie this causes is settled by the full comparison of rest.
        for (size_t b = 0; b < 8; ++b) e.head = (e.head << 8) | (b < e.rest.size() ? quint8(e.rest[b]) : 0);
        e.key = &keys[i];
        e.index = i;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.key->online != b.key->online) return a.key->online;
        if (a.head != b.head) return a.head < b.head;
        if (const int c = a.rest.compare(b.rest)) return c < 0;
        return laterJoinFirst(*a.key, *b.key);
    });
    for (size_t i = 0; i < entries.size(); ++i) order[qsizetype(i)] = entries[i].index;
}
}  // namespace

QString rawText(AdminUserSort sort) { return platform::rawQString(sort); }

std::optional<AdminUserSort> adminUserSortFromRaw(const QString& raw) { return platform::fromRawString<AdminUserSort>(raw); }

// The raw text is also the visible label, so changing it changes what adminUserSortFromRaw
// accepts.
QString adminUserSortLabel(AdminUserSort sort)
{
    if (sort == AdminUserSort::lastOnline) return rawText(sort);
    return rawText(sort) + QStringLiteral(" · online first");
}

QList<qsizetype> adminUserOrder(const QList<AdminUserSortKey>& keys, AdminUserSort sort)
{
    // Holds indexes, not users: {2, 0, 1} means that keys[2] is the first row.
    QList<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    if (sort == AdminUserSort::name) {
        sortByName(order, keys);
        return order;
    }
    std::stable_sort(order.begin(), order.end(), [&](qsizetype ia, qsizetype ib) {
        const AdminUserSortKey& a = keys[ia];
        const AdminUserSortKey& b = keys[ib];
        if (a.online != b.online) return a.online;
        if (const int r = bySort(a, b, sort)) return r < 0;
        return laterJoinFirst(a, b);
    });
    return order;
}

QString adminUserSearchText(const QString& typed)
{
    qsizetype from = 0;
    qsizetype to = typed.size();
    // Only spaces and tabs are trimmed; other white space stays part of the search.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(typed[from])) ++from;
    while (to > from && blank(typed[to - 1])) --to;
    return typed.mid(from, to - from);
}

bool adminUserTextsMatch(const QString& search, const QString& username, const QString& email,
                         const QStringList& supportIds)
{
    // An empty search is contained in any text, so it matches every user.
    if (username.contains(search, Qt::CaseInsensitive) || email.contains(search, Qt::CaseInsensitive)) return true;
    return std::any_of(supportIds.cbegin(), supportIds.cend(),
                       [&](const QString& id) { return id.contains(search, Qt::CaseInsensitive); });
}

AdminUsersPage adminUsersPage(qsizetype visibleCount, int storedPage, int pageSize)
{
    AdminUsersPage page;
    // Rounds up, and keeps one page when nothing is visible. pageSize must be above 0. With 101
    // rows and a size of 50 there are 3 pages; a stored page of 7 is clamped to index 2, and from
    // and to become 100 and 101.
    page.pageCount = int(std::max<qsizetype>(1, (visibleCount + pageSize - 1) / pageSize));
    page.pageIndex = std::clamp(storedPage, 0, page.pageCount - 1);
    page.from = std::min<qsizetype>(visibleCount, qsizetype(page.pageIndex) * pageSize);
    page.to = std::min<qsizetype>(visibleCount, page.from + pageSize);
    return page;
}

QString adminUsersPageFooter(const AdminUsersPage& page, qsizetype visibleCount)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (visibleCount == 0) return QStringLiteral("0 accounts");
    // from counts from 0 and to is exclusive, so only from gets the + 1: 0 and 50 read "1–50".
    // Thousands get commas whatever the user's locale.
    return QStringLiteral("Showing %1–%2 of %3")
        .arg(english.toString(page.from + 1), english.toString(page.to), english.toString(visibleCount));
}

QMap<QString, QString> adminUsersPageQuery(const QMap<QString, QString>& query, qint64 cursor)
{
    QMap<QString, QString> next = query;
    // insert replaces an existing cursor, so the query of any page can serve to ask for the next.
    next.insert(QStringLiteral("cursor"), QString::number(cursor));
    return next;
}

QString adminNormalizedUsername(const QString& typed)
{
    QString kept;
    for (const QChar c : typed.toLower()) {
        // Other characters are dropped, not replaced: "Anna.B_1" becomes "annab_1". Only kept ones
        // count towards the 20.
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (allowed) kept += c;
        if (kept.size() == 20) break;
    }
    return kept;
}

bool adminUsernameIsValid(const QString& username)
{
    // A valid name is one that normalizing leaves as it is, so "Anna" fails for its capital; both
    // functions thus share one set of allowed characters.
    return username.size() >= 3 && username.size() <= 20 && adminNormalizedUsername(username) == username;
}

namespace {
qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

bool sameText(const QString& a, const QString& b)
{
    // Keyboards may deliver "é" as one code point or as "e" with a combining accent; composing
    // both sides makes them equal.
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}
}  // namespace

bool adminPasswordCanSave(const QString& password, const QString& confirm)
{
    // An empty confirmation fails here, yet adminPasswordMismatch does not report it, so saving
    // can be off without a red line.
    const qsizetype n = graphemeCount(password);
    return n >= 8 && n <= 1024 && sameText(password, confirm);
}

bool adminPasswordMismatch(const QString& password, const QString& confirm)
{
    return !confirm.isEmpty() && !sameText(password, confirm);
}

QString adminSearchQuery(const QString& trimmed, int limit)
{
    qsizetype units = 0;
    // The limit counts code points, not UTF-16 units, so a surrogate pair is never cut in half:
    // "a😀b" with a limit of 2 keeps 3 units, "a😀".
    for (int taken = 0; taken < limit && units < trimmed.size(); ++taken)
        units += (trimmed[units].isHighSurrogate() && units + 1 < trimmed.size()) ? 2 : 1;
    return trimmed.left(units);
}

}  // namespace pennrook::model::admin
