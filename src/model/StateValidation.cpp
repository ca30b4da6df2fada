#include "model/StateValidation.h"

#include "model/AppData.h"
#include "model/EncodedCards.h"
#include "model/RecordFields.h"
#include "platform/JsonListInParallel.h"

#include <QtCore/QTextBoundaryFinder>

#include <array>
#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pennrook::model {

using platform::JsonReader;

QString InvalidDocument::textKey() const
{
    return kind == Kind::tooLarge ? QStringLiteral("dataTransfer.fileTooLarge") : QStringLiteral("dataTransfer.invalidData");
}

QMap<QString, QString> InvalidDocument::textArguments() const
{
    if (kind == Kind::tooLarge) return {};
    return {{QStringLiteral("path"), path}};
}

QString InvalidDocument::message() const
{
    return kind == Kind::tooLarge ? QStringLiteral("This file is too large to import.")
                                  : QStringLiteral("Invalid data: ") + path;
}

QString DocumentError::message() const
{
    return std::visit([](const auto& e) { return e.message(); }, error);
}

namespace StateValidation {

namespace {

enum class KeyRule { none, monthCount, remainingMonths, dayOfMonth, nonNegative, dayKey };

KeyRule ruleOf(std::string_view key)
{
    static constexpr std::array<std::pair<std::string_view, KeyRule>, 21> rules{{
        {"months", KeyRule::monthCount},
        {"tenorMonths", KeyRule::monthCount},
        {"remainingMonths", KeyRule::remainingMonths},
        {"couponMonths", KeyRule::monthCount},
        {"dueDay", KeyRule::dayOfMonth},
        {"bankDueDay", KeyRule::dayOfMonth},
        {"billingDay", KeyRule::dayOfMonth},
        {"adminFee", KeyRule::nonNegative},
        {"reimbursedAmount", KeyRule::nonNegative},
        {"remainingBalance", KeyRule::nonNegative},
        {"originalLoan", KeyRule::nonNegative},
        {"totalAmount", KeyRule::nonNegative},
        {"monthlyInstallment", KeyRule::nonNegative},
        {"weeklyInstallment", KeyRule::nonNegative},
        {"targetAmount", KeyRule::nonNegative},
        {"sourceAmount", KeyRule::nonNegative},
        {"date", KeyRule::dayKey},
        {"startDate", KeyRule::dayKey},
        {"maturityDate", KeyRule::dayKey},
        {"manualExpiryDate", KeyRule::dayKey},
        {"reimbursedDate", KeyRule::dayKey},
    }};
    // Most keys have no rule: a table of which lengths occur answers them at once.
    static constexpr quint64 lengths = [] {
        quint64 bits = 0;
        for (const auto& [name, rule] : rules) bits |= quint64(1) << name.size();
        return bits;
    }();
    if (key.size() >= 64 || !(lengths & (quint64(1) << key.size()))) return KeyRule::none;
    for (const auto& [name, rule] : rules)
        if (name.size() == key.size() && name == key) return rule;
    return KeyRule::none;
}

constexpr std::array<std::string_view, 5> settingsKeys = {
    "customCategories", "builtInCategoryOverrides", "customSubcategories", "sharingPreferences", "excludedCategories"};
constexpr std::array<std::string_view, 10> collectionKeys = {
    "creditLines", "sharedLimitGroups", "bills",     "mortgages",         "installments",
    "assets",      "spendingEntries",   "goals",     "rewardRedemptions", "budgets"};

template <size_t N>
int indexIn(const std::array<std::string_view, N>& keys, std::string_view key)
{
    for (size_t i = 0; i < N; ++i)
        if (keys[i] == key) return int(i);
    return -1;
}

QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

bool isFiniteAndBounded(double v) { return std::isfinite(v) && std::fabs(v) <= maxMagnitude; }

std::optional<qint64> wholeNumberText(double v)
{
    if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) > 9.2e18) return std::nullopt;
    return qint64(v);
}

// The id rule: text, not blank, at most 200 characters, none of "/", "\" and ".." (ids end up in
// file names), and no NUL, which would cut such a name short.
bool isAcceptableId(QStringView id)
{
    const char16_t* p = id.utf16();
    const qsizetype n = id.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Ids are mostly long runs of letters, digits and dashes: eight units at a time while none of
    // them is a character the rule looks at ("/", "\\", NUL, ".").
    while (n - i >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('/')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\\'))),
                         _mm_or_si128(_mm_cmpeq_epi16(v, _mm_setzero_si128()), _mm_cmpeq_epi16(v, _mm_set1_epi16('.'))));
        if (_mm_movemask_epi8(special) != 0) break;
        i += 8;
    }
#endif
    char16_t previous = i > 0 ? p[i - 1] : 0;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'/' || c == u'\\' || c == 0 || (c == u'.' && previous == u'.')) return false;
        previous = c;
    }
    const bool blank = std::all_of(p, p + n, [](char16_t c) { return QChar(c).isSpace(); });
    if (blank) return false;
    if (id.size() <= maxIdLength) return true;  // never more characters than UTF-16 units
    // Characters as people count them (grapheme clusters), like the platform's own text length.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, id.toString());
    qsizetype characters = 0;
    while (finder.toNextBoundary() != -1)
        if (++characters > maxIdLength) return false;
    return true;
}

// An id with its hash, taken while its text is at hand.
struct IdEntry {
    size_t hash = 0;
    QString id;
};

size_t hashOf(const QString& id)
{
    return std::hash<std::u16string_view>()(std::u16string_view(reinterpret_cast<const char16_t*>(id.constData()),
                                                                size_t(id.size())));
}

// Whether a list of ids holds one twice: one open-addressing table of their hashes.
bool hasDuplicate(const std::vector<IdEntry>& ids)
{
    if (ids.size() < 2) return false;
    size_t capacity = 16;
    while (capacity < ids.size() * 2) capacity *= 2;
    std::vector<const IdEntry*> table(capacity);
    for (const IdEntry& entry : ids) {
        for (size_t i = entry.hash & (capacity - 1);; i = (i + 1) & (capacity - 1)) {
            const IdEntry*& slot = table[i];
            if (!slot) {
                slot = &entry;
                break;
            }
            if (slot->hash == entry.hash && slot->id == entry.id) return true;
        }
    }
    return false;
}

// What a card adds to the check of its document beyond its own rules.
struct CardFacts {
    qsizetype values = 0;  // the card's object and every value in it
    IdEntry id;            // the card's own id
    std::vector<IdEntry> transactionIds;
};

// The document check as one pass over the document's values, fed by a JsonWriter: straight from
// the records when validating (no text is written or read back), or from a parsed tree.
//
// The rules are those of a walk over the document tree that stops at the first failure. Streaming
// keeps that order: a failure found inside a list waits in the list until its end, where the list's
// own rules (length, ids), which the tree walk checks before its elements, may take precedence.
class DocumentChecker final : public platform::JsonEventSink {
public:
    explicit DocumentChecker(bool allowDuplicateTransactionIds) : m_allowDuplicates(allowDuplicateTransactionIds)
    {
        m_frames.reserve(16);
    }

    std::expected<void, InvalidDocument> result() const
    {
        if (!m_sawRoot || !m_rootIsObject) return std::unexpected(InvalidDocument::data(QStringLiteral("state")));
        for (size_t i = 0; i < settingsKeys.size(); ++i)
            if (m_settingsFailed[i]) return std::unexpected(InvalidDocument::data(text(settingsKeys[i])));
        if (m_walkFailure) return std::unexpected(*m_walkFailure);
        for (const auto& failure : m_collectionFailures)
            if (failure) return std::unexpected(*failure);
        if (m_creditLinesAreObjects
            && (m_transactionIdsFailed || (!m_allowDuplicates && hasDuplicate(m_transactionIds))))
            return std::unexpected(InvalidDocument::data(QStringLiteral("transactions.id")));
        if (m_billFailure) return std::unexpected(*m_billFailure);
        if (m_mortgageFailure) return std::unexpected(*m_mortgageFailure);
        if (m_negativeSpending) return std::unexpected(InvalidDocument::data(QStringLiteral("spendingEntries.amount")));
        return {};
    }

    void beginObject() override { beginContainer(false); }
    void beginArray() override { beginContainer(true); }
    void endObject() override { endContainer(); }
    void endArray() override { endContainer(); }

    void key(std::string_view utf8) override
    {
        Frame& f = m_frames.back();
        f.key.assign(utf8);
        f.keyIsId = utf8.size() == 2 && utf8[0] == 'i' && utf8[1] == 'd';
        f.rule = ruleOf(utf8);
    }

    void null() override
    {
        scalarValue();
        if (!m_frames.empty() && m_frames.back().role == Role::root) topLevelScalar(true);
        if (isElementIdMember()) elementIdSeen(nullptr);
    }
    void boolean(bool) override
    {
        scalarValue();
        if (!m_frames.empty() && m_frames.back().role == Role::root) topLevelScalar(false);
        if (isElementIdMember()) elementIdSeen(nullptr);
    }
    void integer(qint64 v) override { numberValue(double(v)); }
    void number(double v) override { numberValue(v); }
    void string(const QString& v) override { stringValue(v); }
    void string(std::string_view utf8) override
    {
        // From a parsed tree: texts are looked at only where a rule needs them.
        if (!m_frames.empty() && !m_frames.back().array) {
            const Frame& f = m_frames.back();
            if (f.rule == KeyRule::dayKey || isElementIdMember() || (f.role == Role::bill && f.key == "frequency"))
                return stringValue(text(utf8));
        }
        stringValue(QString());
    }

    // ---- A card's part of the check, kept and replayed --------------------------------------
    // Between two cards of "creditLines" (the innermost frame is that list).
    struct Mark {
        qsizetype values = 0;
        size_t transactionIds = 0;
        size_t lineIds = 0;
        qsizetype lineIdProblems = 0;
    };
    Mark mark() const
    {
        const Frame& list = m_frames.back();
        return {m_count, m_transactionIds.size(), list.ids.size(), list.idProblems};
    }
    // What the card walked since `mark` added to the check beyond itself; none when its id did not
    // count (such a document fails, and nothing of it is kept).
    std::optional<CardFacts> factsSince(const Mark& m) const
    {
        const Frame& list = m_frames.back();
        if (list.ids.size() != m.lineIds + 1 || list.idProblems != m.lineIdProblems) return std::nullopt;
        CardFacts facts;
        facts.values = m_count - m.values;
        facts.id = list.ids.back();
        facts.transactionIds.assign(m_transactionIds.begin() + qsizetype(m.transactionIds), m_transactionIds.end());
        return facts;
    }
    // A member of the document beside the cards, of a document that passed: beyond itself, its walk
    // only counted its values (its failures would have made the document fail). False as `replay`.
    bool replayMember(qsizetype values)
    {
        m_count += values;
        return m_count <= maxValues;
    }
    qsizetype valuesSoFar() const { return m_count; }
    // A card of a document that passed, as its walk would have left the check. False when the
    // document now holds too many values: the walk would fail inside the card.
    bool replay(const CardFacts& facts)
    {
        Frame& list = m_frames.back();
        ++list.count;  // an object: the list's other marks stay as they are
        list.anyId = true;
        list.ids.push_back(facts.id);
        m_transactionIds.insert(m_transactionIds.end(), facts.transactionIds.begin(), facts.transactionIds.end());
        m_count += facts.values;
        return m_count <= maxValues;
    }

private:
    enum class Role {
        plain, root, settingsList, collection, line, transactions, bill, mortgage, schedule, periods, period,
        amortization, amortizationRow, spendingEntry
    };

    struct Frame {
        bool array = false;
        Role role = Role::plain;
        // An object: the key of the member being written and its rule.
        std::string key;
        bool keyIsId = false;
        KeyRule rule = KeyRule::none;
        // A list: what the tree walk asks of it, and the first failure found inside it.
        qsizetype count = 0;
        bool allObjects = true;
        bool anyId = false;
        qsizetype idProblems = 0;  // object elements whose id is missing or not acceptable
        std::vector<IdEntry> ids;
        std::optional<InvalidDocument> inner;
        int collection = -1;  // a top-level record collection: its index in collectionKeys
        // An object in a list: its id.
        bool hasId = false;
        bool idAcceptable = false;
        IdEntry id;
        // A bill, a mortgage schedule.
        bool weekly = false;
        std::optional<qint64> dueDay, dueMonth;
        qint64 months = 0;
        bool hasAmortization = false, amortizationRowsOnly = true, amortizationBadRow = false;
    };

    QString pathOfFrames(size_t objectFramesUpTo) const
    {
        QString path = QStringLiteral("state");
        for (size_t i = 0; i < objectFramesUpTo && i < m_frames.size(); ++i)
            if (!m_frames[i].array) path += u'.' + text(m_frames[i].key);
        return path;
    }
    // The path of the value being written now (a member: with its key).
    QString valuePath() const { return pathOfFrames(m_frames.size()); }
    // The path of the innermost list.
    QString listPath() const { return pathOfFrames(m_frames.size() - 1); }

    void walkFailure(QString path)
    {
        for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
            if (!it->array) continue;
            if (!it->inner) it->inner = InvalidDocument::data(std::move(path));
            return;
        }
        if (!m_walkFailure) m_walkFailure = InvalidDocument::data(std::move(path));
    }

    void countValue()
    {
        if (++m_count == maxValues + 1) walkFailure(QStringLiteral("too many values"));
    }

    bool isElementIdMember() const
    {
        const size_t n = m_frames.size();
        return n >= 2 && !m_frames[n - 1].array && m_frames[n - 2].array && m_frames[n - 1].keyIsId;
    }
    void elementIdSeen(const QString* id)
    {
        Frame& f = m_frames.back();
        f.hasId = true;
        f.idAcceptable = id && isAcceptableId(*id);
        if (f.idAcceptable) f.id = {hashOf(*id), *id};
    }

    // A value begins: counts as a list element or a member.
    void elementOrMember(bool isObject, bool isArray)
    {
        if (m_frames.empty()) return;
        Frame& parent = m_frames.back();
        if (parent.array) {
            ++parent.count;
            if (!isObject) parent.allObjects = false;
            if (parent.role == Role::amortization && !isArray) parent.amortizationRowsOnly = false;
        }
    }

    void scalarValue()
    {
        elementOrMember(false, false);
        countValue();
    }

    void topLevelScalar(bool isNull)
    {
        const std::string& key = m_frames.back().key;
        if (const int s = indexIn(settingsKeys, key); s >= 0 && !isNull) m_settingsFailed[size_t(s)] = true;
        if (const int c = indexIn(collectionKeys, key); c >= 0)
            m_collectionFailures[size_t(c)] = InvalidDocument::data(text(key));
    }

    void numberValue(double v)
    {
        if (!m_frames.empty()) {
            Frame& f = m_frames.back();
            if (f.array) {
                if (!isFiniteAndBounded(v)) walkFailure(listPath());
            } else {
                checkNumberMember(f, v);
            }
        }
        scalarValue();
        if (m_frames.empty()) return;
        Frame& f = m_frames.back();
        if (f.role == Role::root) topLevelScalar(false);
        if (isElementIdMember()) elementIdSeen(nullptr);
        if (f.array) return;
        // The record rules that read numbers.
        if (f.role == Role::bill) {
            if (f.key == "dueDay") f.dueDay = wholeNumberText(v);
            if (f.key == "dueMonth") f.dueMonth = wholeNumberText(v);
        } else if (f.role == Role::period && f.key == "months") {
            if (const auto m = wholeNumberText(v)) m_frames[m_frames.size() - 3].months += *m;
        } else if (f.role == Role::spendingEntry && f.key == "amount" && v < 0) {
            m_negativeSpending = true;
        }
    }

    void checkNumberMember(const Frame& f, double v)
    {
        bool ok = isFiniteAndBounded(v);
        if (ok) {
            const bool integral = v == std::trunc(v);
            switch (f.rule) {
            case KeyRule::monthCount: ok = integral && v >= 1 && v <= 1200; break;
            case KeyRule::remainingMonths: ok = integral && v >= 0 && v <= 1200; break;
            case KeyRule::dayOfMonth: ok = integral && v >= 1 && v <= 31; break;
            case KeyRule::nonNegative: ok = v >= 0; break;
            default: break;
            }
        }
        if (!ok) walkFailure(valuePath());
    }

    void stringValue(const QString& v)
    {
        if (!m_frames.empty() && !m_frames.back().array) {
            const Frame& f = m_frames.back();
            if (f.rule == KeyRule::dayKey && !v.isEmpty() && !isValidDayKey(v)) walkFailure(valuePath());
        }
        scalarValue();
        if (m_frames.empty()) return;
        Frame& f = m_frames.back();
        if (f.role == Role::root) topLevelScalar(false);
        if (isElementIdMember()) elementIdSeen(&v);
        if (f.array) return;
        if (f.role == Role::bill && f.key == "frequency") f.weekly = v == u"weekly";
    }

    Role roleOf(bool array) const
    {
        if (m_frames.empty()) return array ? Role::plain : Role::root;
        const Frame& parent = m_frames.back();
        switch (parent.role) {
        case Role::root:
            if (array && indexIn(collectionKeys, parent.key) >= 0) return Role::collection;
            if (array && indexIn(settingsKeys, parent.key) >= 0) return Role::settingsList;
            return Role::plain;
        case Role::collection:
            if (array) return Role::plain;
            if (parent.collection == indexIn(collectionKeys, "creditLines")) return Role::line;
            if (parent.collection == indexIn(collectionKeys, "bills")) return Role::bill;
            if (parent.collection == indexIn(collectionKeys, "mortgages")) return Role::mortgage;
            if (parent.collection == indexIn(collectionKeys, "spendingEntries")) return Role::spendingEntry;
            return Role::plain;
        case Role::line: return array && parent.key == "transactions" ? Role::transactions : Role::plain;
        case Role::mortgage: return !array && parent.key == "schedule" ? Role::schedule : Role::plain;
        case Role::schedule:
            if (array && parent.key == "periods") return Role::periods;
            if (array && parent.key == "amortization") return Role::amortization;
            return Role::plain;
        case Role::periods: return array ? Role::plain : Role::period;
        case Role::amortization: return array ? Role::amortizationRow : Role::plain;
        default: return Role::plain;
        }
    }

    void beginContainer(bool array)
    {
        if (m_frames.empty()) {
            m_sawRoot = true;
            m_rootIsObject = !array;
        }
        const Role role = roleOf(array);
        if (!m_frames.empty()) {
            Frame& parent = m_frames.back();
            // At the top level an object is a fine settings value but not a record collection.
            if (const int c = indexIn(collectionKeys, parent.key); parent.role == Role::root && !array && c >= 0)
                m_collectionFailures[size_t(c)] = InvalidDocument::data(text(parent.key));
            if (parent.role == Role::schedule && array && parent.key == "amortization") parent.hasAmortization = true;
        }
        if (isElementIdMember()) elementIdSeen(nullptr);
        elementOrMember(!array, array);
        countValue();
        Frame& f = m_frames.emplace_back();
        f.array = array;
        f.role = role;
        if (role == Role::collection) f.collection = indexIn(collectionKeys, m_frames[m_frames.size() - 2].key);
    }

    void endContainer()
    {
        Frame f = std::move(m_frames.back());
        m_frames.pop_back();
        if (f.array)
            endList(f);
        else
            endObject(f);
    }

    void endObject(Frame& f)
    {
        if (!m_frames.empty() && m_frames.back().array) {
            Frame& list = m_frames.back();
            list.anyId = list.anyId || f.hasId;
            if (!f.hasId || !f.idAcceptable)
                ++list.idProblems;
            else
                list.ids.push_back(std::move(f.id));
        }
        if (f.role == Role::bill && !m_billFailure) {
            if (f.dueMonth && (*f.dueMonth < 1 || *f.dueMonth > 12))
                m_billFailure = InvalidDocument::data(QStringLiteral("bills.dueMonth"));
            else if (f.weekly && f.dueDay && (*f.dueDay < 1 || *f.dueDay > 7))
                m_billFailure = InvalidDocument::data(QStringLiteral("bills.dueDay"));
        }
        if (f.role == Role::schedule && !m_mortgageFailure) {
            if (f.months > 1200)
                m_mortgageFailure = InvalidDocument::data(QStringLiteral("schedule.periods"));
            else if (f.hasAmortization && f.amortizationRowsOnly && f.amortizationBadRow)
                m_mortgageFailure = InvalidDocument::data(QStringLiteral("schedule.amortization"));
        }
    }

    void endList(Frame& f)
    {
        const QString path = [&] {
            QString p = QStringLiteral("state");
            for (const Frame& enclosing : m_frames)
                if (!enclosing.array) p += u'.' + text(enclosing.key);
            return p;
        }();
        const bool duplicatesAllowed = m_allowDuplicates && f.role == Role::transactions;
        // Duplicates matter to the walk, to the record collections and to the transactions.
        const bool duplicateId = f.allObjects && (f.anyId || f.role == Role::collection) && hasDuplicate(f.ids);
        std::optional<InvalidDocument> own;
        if (f.count > maxListElements)
            own = InvalidDocument::data(path);
        else if (f.allObjects && f.anyId && (f.idProblems > 0 || (duplicateId && !duplicatesAllowed)))
            own = InvalidDocument::data(path + QStringLiteral(".id"));
        std::optional<InvalidDocument> failure = own ? std::move(own) : std::move(f.inner);
        if (failure) walkFailure(std::move(failure->path));

        if (!m_frames.empty()) {
            Frame& parent = m_frames.back();
            if (parent.role == Role::amortization) {
                if (f.count != 2) parent.amortizationBadRow = true;
            }
            if (parent.role == Role::schedule && f.role == Role::amortization) {
                parent.amortizationRowsOnly = f.amortizationRowsOnly;
                parent.amortizationBadRow = f.amortizationBadRow;
            }
        }
        switch (f.role) {
        case Role::settingsList:
            if (f.count > 0) m_settingsFailed[size_t(indexIn(settingsKeys, m_frames.back().key))] = true;
            break;
        case Role::collection: {
            const QString key = text(collectionKeys[size_t(f.collection)]);
            if (!f.allObjects)
                m_collectionFailures[size_t(f.collection)] = InvalidDocument::data(key);
            else if (f.idProblems > 0 || duplicateId)
                m_collectionFailures[size_t(f.collection)] = InvalidDocument::data(key + QStringLiteral(".id"));
            if (key == QLatin1String("creditLines")) m_creditLinesAreObjects = f.allObjects;
            break;
        }
        case Role::transactions:
            if (!f.allObjects) break;
            if (f.idProblems > 0) m_transactionIdsFailed = true;
            for (IdEntry& id : f.ids) m_transactionIds.push_back(std::move(id));
            break;
        default: break;
        }
    }

    bool m_allowDuplicates;
    std::vector<Frame> m_frames;
    qsizetype m_count = 0;
    bool m_sawRoot = false;
    bool m_rootIsObject = false;
    std::array<bool, settingsKeys.size()> m_settingsFailed{};
    std::optional<InvalidDocument> m_walkFailure;
    std::array<std::optional<InvalidDocument>, collectionKeys.size()> m_collectionFailures;
    std::vector<IdEntry> m_transactionIds;
    bool m_transactionIdsFailed = false;
    bool m_creditLinesAreObjects = true;
    std::optional<InvalidDocument> m_billFailure;
    std::optional<InvalidDocument> m_mortgageFailure;
    bool m_negativeSpending = false;
};

}  // namespace

std::expected<void, InvalidDocument> checkDocument(const JsonReader& state, bool allowDuplicateTransactionIds)
{
    DocumentChecker checker(allowDuplicateTransactionIds);
    platform::JsonWriter events(&checker);
    events.copy(state);
    return checker.result();
}

std::expected<void, DocumentError> validate(const AppData& document)
{
    DocumentChecker checker(false);
    platform::JsonWriter events(&checker);
    document.encode(events);
    if (auto written = events.finish(); !written) return std::unexpected(DocumentError(std::move(written.error())));
    if (auto checked = checker.result(); !checked) return std::unexpected(DocumentError(std::move(checked.error())));
    return {};
}

std::expected<QByteArray, DocumentError> encodeValidated(const AppData& document, qsizetype reserveBytes,
                                                         QByteArray buffer)
{
    DocumentChecker checker(false);
    platform::JsonWriter writer(reserveBytes, &checker, std::move(buffer));
    document.encode(writer);
    auto written = writer.finish();
    // The same order of failures as `validate`: a document that cannot be written first.
    if (!written) return std::unexpected(DocumentError(std::move(written.error())));
    if (auto checked = checker.result(); !checked) return std::unexpected(DocumentError(std::move(checked.error())));
    return std::move(*written);
}

struct EncodedCards::Card {
    CreditLine line;  // the card as it was written (sharing its storage, so that a match costs little)
    QByteArray bytes;
    CardFacts facts;
};

// The document the members were written from (sharing its storage), and per member of its table
// in order: its text as written (key and value, empty for an absent one) and how many values it holds.
struct EncodedCards::Members {
    struct Member {
        QByteArray text;
        qsizetype values = 0;
    };
    AppData document;
    std::vector<Member> members;
};

EncodedCards::EncodedCards() = default;
EncodedCards::~EncodedCards() = default;
EncodedCards::EncodedCards(EncodedCards&&) noexcept = default;
EncodedCards& EncodedCards::operator=(EncodedCards&&) noexcept = default;

std::shared_ptr<const EncodedCards::Card> EncodedCards::find(const CreditLine& line, qsizetype position) const
{
    // Cards mostly keep their places; another place is tried only for a card of the same id.
    if (position < qsizetype(m_cards.size()) && m_cards[size_t(position)]->line == line) return m_cards[size_t(position)];
    for (qsizetype i = 0; i < qsizetype(m_cards.size()); ++i)
        if (i != position && m_cards[size_t(i)]->line.id == line.id && m_cards[size_t(i)]->line == line) return m_cards[size_t(i)];
    return nullptr;
}

namespace {

// The document written member by member into `out`, each card copied from `kept` when it is there
// unchanged: none when a value cannot be written or the check fails (the caller then writes the
// document the plain way, for that failure's own path and text).
using KeptCards = std::vector<std::shared_ptr<const EncodedCards::Card>>;

// The document written member by member into `out`: each card, and each other member, copied from
// what was kept when it is there unchanged. None when a value cannot be written or the check fails
// (the caller then writes the document the plain way, for that failure's own path and text).
std::optional<QByteArray> encodeReusing(const AppData& document, QByteArray out, const KeptCards& keptCards,
                                        const EncodedCards::Members* keptMembers, const auto& find,
                                        KeptCards& writtenCards, EncodedCards::Members& writtenMembers,
                                        qsizetype& reusedCards, qsizetype& reusedMembers)
{
    DocumentChecker checker(false);
    bool ok = true;
    bool first = true;
    size_t index = 0;
    writtenMembers.document = document;
    out += '{';
    checker.beginObject();
    platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        const size_t at = index++;
        writtenMembers.members.emplace_back();
        if (!ok) return;
        using Field = std::remove_cvref_t<decltype(f)>;
        if constexpr (std::is_same_v<typename Field::Value, QList<CreditLine>>) {
            // As the writer writes a member: its key (plain ASCII), then the list.
            if (!std::exchange(first, false)) out += ',';
            out += '"';
            out.append(f.key.data(), qsizetype(f.key.size()));
            out += "\":[";
            checker.key(f.key);
            checker.beginArray();
            const QList<CreditLine>& lines = document.*f.member;
            writtenCards.reserve(size_t(lines.size()));
            for (qsizetype i = 0; i < lines.size() && ok; ++i) {
                if (i > 0) out += ',';
                const CreditLine& line = lines[i];
                if (auto kept = find(line, i)) {
                    ok = checker.replay(kept->facts);
                    out += kept->bytes;
                    writtenCards.push_back(std::move(kept));
                    ++reusedCards;
                    continue;
                }
                const auto mark = checker.mark();
                const qsizetype hint =
                    i < qsizetype(keptCards.size()) ? keptCards[size_t(i)]->bytes.size() + 4096 : 65536;
                platform::JsonWriter card(hint, &checker);
                line.encode(card);
                auto text = card.finish();
                if (!text) {
                    ok = false;
                    break;
                }
                out += *text;
                if (auto facts = checker.factsSince(mark))
                    writtenCards.push_back(std::make_shared<const EncodedCards::Card>(
                        EncodedCards::Card{line, std::move(*text), std::move(*facts)}));
            }
            checker.endArray();
            out += ']';
        } else {
            EncodedCards::Members::Member& member = writtenMembers.members.back();
            if (keptMembers && at < keptMembers->members.size() && keptMembers->document.*f.member == document.*f.member) {
                member = keptMembers->members[at];
                ok = checker.replayMember(member.values);
                ++reusedMembers;
            } else {
                // Key and value from a writer of their own: nothing when the member is absent.
                const qsizetype before = checker.valuesSoFar();
                const qsizetype hint = keptMembers && at < keptMembers->members.size()
                                           ? keptMembers->members[at].text.size() + 256 : 256;
                platform::JsonWriter writer(hint, &checker);
                platform::json_detail::writeField(writer, document, f);
                auto text = writer.finish();
                if (!text) {
                    ok = false;
                    return;
                }
                member = {std::move(*text), checker.valuesSoFar() - before};
            }
            if (!member.text.isEmpty()) {
                if (!std::exchange(first, false)) out += ',';
                out += member.text;
            }
        }
    });
    checker.endObject();
    out += '}';
    if (!ok || !checker.result()) return std::nullopt;
    return out;
}

}  // namespace

std::expected<QByteArray, DocumentError> encodeValidated(const AppData& document, qsizetype reserveBytes,
                                                         QByteArray buffer, EncodedCards& cards)
{
    // The buffer's storage is written again (it is no longer shared): it keeps its pages.
    QByteArray out = std::move(buffer);
    out.resize(0);
    out.reserve(qMax<qsizetype>(reserveBytes, 64));
    KeptCards writtenCards;
    auto writtenMembers = std::make_shared<EncodedCards::Members>();
    qsizetype reusedCards = 0, reusedMembers = 0;
    const auto find = [&cards](const CreditLine& line, qsizetype position) { return cards.find(line, position); };
    if (auto text = encodeReusing(document, std::move(out), cards.m_cards, cards.m_members.get(), find, writtenCards,
                                  *writtenMembers, reusedCards, reusedMembers)) {
        cards.m_cards = std::move(writtenCards);
        cards.m_members = std::move(writtenMembers);
        cards.m_reused = reusedCards;
        cards.m_membersReused = reusedMembers;
        return std::move(*text);
    }
    // A failure: found again the plain way, with its own path and text. What was kept stays (it
    // belongs to a document that passed).
    cards.m_reused = 0;
    cards.m_membersReused = 0;
    return encodeValidated(document, reserveBytes);
}

bool isValidDayKey(std::string_view s)
{
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    int digits[8];
    int n = 0;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (s[i] < '0' || s[i] > '9') return false;
        digits[n++] = s[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    // The Gregorian calendar has no year 0; formatting a parsed date gives the same text back only
    // for real dates, written with all their digits.
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int length = month == 2 && leap ? 29 : lengths[month - 1];
    return day <= length;
}

bool isValidDayKey(QStringView text)
{
    if (text.size() != 10) return false;
    char latin[10];
    for (int i = 0; i < 10; ++i) {
        if (text[i].unicode() > 0x7F) return false;
        latin[i] = char(text[i].unicode());
    }
    return isValidDayKey(std::string_view(latin, 10));
}

}  // namespace StateValidation

}  // namespace pennrook::model
