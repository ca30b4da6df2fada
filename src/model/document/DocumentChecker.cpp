/*
 * Checks a document while it is walked as a stream of events (containers opening and closing,
 * keys, scalars), holding only a stack of frames for the containers still open. A frame's role
 * follows from its parent's role and key, and decides which record rules apply inside it. When a
 * container closes, what was learnt about it is folded into its parent or into the checker's
 * members. Failures are noted in separate slots as they are met, and `result` picks one of them by
 * a fixed precedence, not by position in the document. The mark and replay methods let a caller
 * add the counts and ids of a part without walking it again.
 */
#include "model/document/DocumentChecker.h"

#include "model/document/WorkedOutFigures.h"

#include <QtCore/QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <functional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pennrook::model::StateValidation::checking {

// The worked-out fields of the document as a tree of their keys, made once from the record tables.
struct WorkedOutNode {
    // Indexes rather than pointers, because the vector of nodes grows, and may move, while the
    // tree is built.
    std::vector<std::pair<std::string_view, qsizetype>> children;  // key, index of the node
    bool figure = false;                                           // a worked-out field ends here

    const WorkedOutNode* child(std::string_view key) const;
};

namespace {

const std::vector<WorkedOutNode>& workedOutTree()
{
    // Built on first use and not changed afterwards, so pointers to its nodes stay good for the
    // rest of the run. Node 0 is the document itself. The paths x.y and x.z would give node 1 for
    // x, shared by both, then node 2 for y and node 3 for z, with `figure` set on 2 and 3.
    static const std::vector<WorkedOutNode> tree = [] {
        std::vector<WorkedOutNode> nodes(1);
        for (const std::vector<std::string_view>& keys : workedOutFields()) {
            qsizetype at = 0;
            for (const std::string_view key : keys) {
                const auto& children = nodes[size_t(at)].children;
                const auto found = std::find_if(children.cbegin(), children.cend(),
                                                [&](const auto& c) { return c.first == key; });
                if (found != children.cend()) {
                    at = found->second;
                    continue;
                }
                // Adding a node can move the vector, which leaves `children` and `found` dangling;
                // the parent is therefore looked up by index again on the next line.
                nodes.emplace_back();
                nodes[size_t(at)].children.emplace_back(key, qsizetype(nodes.size() - 1));
                at = qsizetype(nodes.size() - 1);
            }
            nodes[size_t(at)].figure = true;
        }
        return nodes;
    }();
    return tree;
}

}  // namespace

const WorkedOutNode* WorkedOutNode::child(std::string_view key) const
{
    for (const auto& [name, at] : children)
        if (name == key) return &workedOutTree()[size_t(at)];
    return nullptr;
}

namespace {

// The rule hangs on the key's name alone, wherever in the document the key stands. A new entry
// needs the array's size raised, and a name shorter than 64 characters.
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
    // The size test has to come first, since shifting a 64-bit value by 64 or more is undefined.
    if (key.size() >= 64 || !(lengths & (quint64(1) << key.size()))) return KeyRule::none;
    for (const auto& [name, rule] : rules)
        if (name.size() == key.size() && name == key) return rule;
    return KeyRule::none;
}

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
    // The bound lies just under 2^63 (about 9.223e18), so the cast below cannot overflow. 7.5, NaN
    // and infinity give nothing.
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
        // A single "." is allowed, so a hit does not refuse the id yet. `i` stays at the start of
        // this block, and the loop below judges the rest one unit at a time; "a.b" passes and
        // "a..b" does not.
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
    // Also true for an empty id, which is refused here as blank.
    const bool blank = std::all_of(p, p + n, [](char16_t c) { return QChar(c).isSpace(); });
    if (blank) return false;
    if (id.size() <= maxIdLength) return true;  // never more characters than UTF-16 units
    // Characters as people count them (grapheme clusters), like the platform's own text length.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, id.toString());
    // A letter followed by a combining accent is two UTF-16 units but counts once, so an id of
    // more than 200 units can still pass.
    qsizetype characters = 0;
    while (finder.toNextBoundary() != -1)
        if (++characters > maxIdLength) return false;
    return true;
}

size_t hashOf(const QString& id)
{
    // Hashes the text's UTF-16 units in place, without a copy. The value is kept in the `IdEntry`,
    // so later duplicate searches need not read the text again for it.
    return std::hash<std::u16string_view>()(std::u16string_view(reinterpret_cast<const char16_t*>(id.constData()),
                                                                size_t(id.size())));
}

// Whether a list of ids holds one twice: one open-addressing table of their hashes.
bool hasDuplicate(const std::vector<IdEntry>& ids)
{
    if (ids.size() < 2) return false;
    // A power of two lets the mask below stand in for a modulo, and at least twice as many slots
    // as ids guarantees a free one, without which the probing might not end. 9 ids get 32 slots,
    // as 16 is less than 18.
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
            // Comparing the texts as well keeps two different ids with the same hash from being
            // taken for a repeat.
            if (slot->hash == entry.hash && slot->id == entry.id) return true;
        }
    }
    return false;
}

}  // namespace

// To be asked after the root has closed: until then a failure inside a list is still held in that
// list's frame. The order of the tests is the order of precedence, so a bad settings value hides a
// repeated id, and a negative spending amount is reported only when nothing else failed.
std::expected<void, InvalidDocument> DocumentChecker::result() const
{
    if (!m_sawRoot || !m_rootIsObject) return std::unexpected(InvalidDocument::data(QStringLiteral("state")));
    for (size_t i = 0; i < settingsKeys.size(); ++i)
        if (m_settingsFailed[i]) return std::unexpected(InvalidDocument::data(text(settingsKeys[i])));
    if (m_walkFailure) return std::unexpected(*m_walkFailure);
    for (const auto& failure : m_collectionFailures)
        if (failure) return std::unexpected(*failure);
    if (m_creditLinesAreObjects && m_transactionIdsFailed)
        return std::unexpected(InvalidDocument::data(QStringLiteral("transactions.id"), InvalidDocument::Reason::badId));
    // Ids are compared across the whole document here: two cards may each have a list without
    // repeats and still share a transaction id.
    if (m_creditLinesAreObjects && !m_allowDuplicates && hasDuplicate(m_transactionIds))
        return std::unexpected(InvalidDocument::data(QStringLiteral("transactions.id"), InvalidDocument::Reason::repeatedId));
    if (m_billFailure) return std::unexpected(*m_billFailure);
    if (m_mortgageFailure) return std::unexpected(*m_mortgageFailure);
    if (m_negativeSpending) return std::unexpected(InvalidDocument::data(QStringLiteral("spendingEntries.amount")));
    return {};
}

// Needs an open object on top of the stack. What depends on the key is settled once here, so the
// value that follows is checked without looking the key up again.
void DocumentChecker::key(std::string_view utf8)
{
    Frame& f = m_frames.back();
    f.key.assign(utf8);
    f.keyIsId = utf8.size() == 2 && utf8[0] == 'i' && utf8[1] == 'd';
    f.rule = ruleOf(utf8);
    f.keyNode = f.node ? f.node->child(utf8) : nullptr;
}

// A null under an element's "id" counts as an id that is present but not acceptable, which is
// different from having no id.
void DocumentChecker::null()
{
    scalarValue();
    if (!m_frames.empty() && m_frames.back().role == Role::root) topLevelScalar(true);
    if (isElementIdMember()) elementIdSeen(nullptr);
}

void DocumentChecker::boolean(bool)
{
    scalarValue();
    if (!m_frames.empty() && m_frames.back().role == Role::root) topLevelScalar(false);
    if (isElementIdMember()) elementIdSeen(nullptr);
}

void DocumentChecker::string(std::string_view utf8)
{
    // From a parsed tree: texts are looked at only where a rule needs them.
    if (!m_frames.empty() && !m_frames.back().array) {
        const Frame& f = m_frames.back();
        // These conditions have to cover each case in which `stringValue` reads its text. A new
        // text rule there needs its case here too, or it will be handed an empty text.
        if (f.rule == KeyRule::dayKey || isElementIdMember() || (f.role == Role::bill && f.key == "frequency"))
            return stringValue(text(utf8));
    }
    stringValue(QString());
}

// Notes how far the counts have got just before the next element of the list on top of the stack;
// `factsSince` later takes the difference.
DocumentChecker::Mark DocumentChecker::mark() const
{
    const Frame& list = m_frames.back();
    return {m_count, m_transactionIds.size(), list.ids.size(), list.idProblems};
}

std::optional<CardFacts> DocumentChecker::factsSince(const Mark& m) const
{
    const Frame& list = m_frames.back();
    // Exactly one new id and no new id problem means that one object with an acceptable id was
    // closed since the mark. With 4 ids before there must be 5 now; otherwise there are no facts
    // to keep.
    if (list.ids.size() != m.lineIds + 1 || list.idProblems != m.lineIdProblems) return std::nullopt;
    CardFacts facts;
    facts.values = m_count - m.values;
    facts.id = list.ids.back();
    facts.transactionIds.assign(m_transactionIds.begin() + qsizetype(m.transactionIds), m_transactionIds.end());
    return facts;
}

// Adds many values at one go, so the count can jump past the one number at which `countValue`
// reports. Going over the limit therefore shows in the return value: false once it is passed.
bool DocumentChecker::replayMember(qsizetype values)
{
    m_count += values;
    return m_count <= maxValues;
}

// Leaves the list on top of the stack as if the card had just been walked and closed there. The
// card's transaction ids are not added here; `replayTransactionIds` appends such a list.
bool DocumentChecker::replay(const CardFacts& facts)
{
    Frame& list = m_frames.back();
    ++list.count;  // an object: the list's other marks stay as they are
    list.anyId = true;
    list.ids.push_back(facts.id);
    m_count += facts.values;
    return m_count <= maxValues;
}

// The list on top must be the one the transaction belongs to. Its id goes into that frame and
// reaches `m_transactionIds` when `endList` closes the list.
bool DocumentChecker::replayTransaction(qsizetype values, const IdEntry& id)
{
    Frame& list = m_frames.back();
    ++list.count;  // an object with an acceptable id
    list.anyId = true;
    list.ids.push_back(id);
    m_count += values;
    return m_count <= maxValues;
}

void DocumentChecker::replayTransactionIds(const std::vector<IdEntry>& ids)
{
    m_transactionIds.insert(m_transactionIds.end(), ids.begin(), ids.end());
}

// List positions are left out: an amount within a card's transactions reads
// "state.creditLines.transactions.amount". The argument counts frames from the root, lists
// included, although lists add nothing to the path.
QString DocumentChecker::pathOfFrames(size_t objectFramesUpTo) const
{
    QString path = QStringLiteral("state");
    for (size_t i = 0; i < objectFramesUpTo && i < m_frames.size(); ++i)
        if (!m_frames[i].array) path += u'.' + text(m_frames[i].key);
    return path;
}

// A failure goes to the innermost open list, and only the first one is kept there. `endList` then
// decides whether it moves outwards or gives way to a failure of the list itself; with no list
// open it becomes the walk's failure.
void DocumentChecker::walkFailure(QString path, InvalidDocument::Reason reason)
{
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        if (!it->array) continue;
        if (!it->inner) it->inner = InvalidDocument::data(std::move(path), reason);
        return;
    }
    if (!m_walkFailure) m_walkFailure = InvalidDocument::data(std::move(path), reason);
}

void DocumentChecker::countValue()
{
    // Equality rather than "greater than" makes this report once, at the first value over the
    // limit.
    if (++m_count == maxValues + 1) walkFailure(QStringLiteral("too many values"), InvalidDocument::Reason::tooMany);
}

// True while the top frame is an object standing directly in a list and its current key is "id".
// An "id" in an object that is itself a member of another object does not count.
bool DocumentChecker::isElementIdMember() const
{
    const size_t n = m_frames.size();
    return n >= 2 && !m_frames[n - 1].array && m_frames[n - 2].array && m_frames[n - 1].keyIsId;
}

void DocumentChecker::elementIdSeen(const QString* id)
{
    Frame& f = m_frames.back();
    f.hasId = true;
    // A null pointer stands for a value that was not text. When the key occurs twice in an object,
    // the later value decides.
    f.idAcceptable = id && isAcceptableId(*id);
    if (f.idAcceptable) f.id = {hashOf(*id), *id};
}

void DocumentChecker::elementOrMember(bool isObject, bool isArray)
{
    if (m_frames.empty()) return;
    Frame& parent = m_frames.back();
    // Only a list keeps these marks; for a member of an object nothing is noted.
    if (parent.array) {
        ++parent.count;
        if (!isObject) parent.allObjects = false;
        if (parent.role == Role::amortization && !isArray) parent.amortizationRowsOnly = false;
    }
}

void DocumentChecker::scalarValue()
{
    elementOrMember(false, false);
    countValue();
}

void DocumentChecker::topLevelScalar(bool isNull)
{
    const std::string& key = m_frames.back().key;
    // Null is accepted under a settings key but not under a record collection, so `"bills": null`
    // fails. Other scalars fail under both.
    if (const int s = indexIn(settingsKeys, key); s >= 0 && !isNull) m_settingsFailed[size_t(s)] = true;
    if (const int c = indexIn(collectionKeys, key); c >= 0)
        m_collectionFailures[size_t(c)] = InvalidDocument::data(text(key));
}

void DocumentChecker::numberValue(double v)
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
        // The frames from the top down are the period, the `periods` list and the schedule, so the
        // third from the top gathers the sum that `endObject` checks. `roleOf` gives the period
        // role only inside that nesting, so the frame exists.
        if (const auto m = wholeNumberText(v)) m_frames[m_frames.size() - 3].months += *m;
    } else if (f.role == Role::spendingEntry && f.key == "amount" && v < 0) {
        m_negativeSpending = true;
    }
}

void DocumentChecker::checkNumberMember(const Frame& f, double v)
{
    // A figure worked out from other records is a sum of values each within the bound: it need only
    // be a number the file can hold.
    const bool workedOut = f.keyNode && f.keyNode->figure;
    bool ok = workedOut ? std::isfinite(v) : isFiniteAndBounded(v);
    if (ok) {
        const bool integral = v == std::trunc(v);
        switch (f.rule) {
        // 0 is refused as a month count but accepted for remaining months, and 12.5 is refused by
        // both.
        case KeyRule::monthCount: ok = integral && v >= 1 && v <= 1200; break;
        case KeyRule::remainingMonths: ok = integral && v >= 0 && v <= 1200; break;
        case KeyRule::dayOfMonth: ok = integral && v >= 1 && v <= 31; break;
        case KeyRule::nonNegative: ok = v >= 0; break;
        default: break;
        }
    }
    if (!ok) walkFailure(valuePath());
}

void DocumentChecker::stringValue(const QString& v)
{
    if (!m_frames.empty() && !m_frames.back().array) {
        const Frame& f = m_frames.back();
        // An empty text passes as a day key.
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

// Reads the parent from the top of the stack, so it has to run before the new frame is pushed.
// Roles are reached step by step: a "schedule" object has its role only inside a mortgage, and the
// same key elsewhere is plain. Whatever lies below a plain container is plain as well.
DocumentChecker::Role DocumentChecker::roleOf(bool array) const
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

// Everything that concerns the parent is done while the parent is still on top of the stack;
// pushing the new frame first would credit the container to itself.
void DocumentChecker::beginContainer(bool array)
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
    // An object or list given as an "id" counts as an id that is not acceptable.
    if (isElementIdMember()) elementIdSeen(nullptr);
    elementOrMember(!array, array);
    countValue();
    const WorkedOutNode* node = nullptr;
    // Lists are transparent for the tree of worked-out fields: an element takes over its list's
    // node, so the path x.y matches y in each object of a list x.
    if (m_frames.empty())
        node = &workedOutTree().front();
    else if (const Frame& parent = m_frames.back(); parent.array)
        node = parent.node;
    else
        node = parent.keyNode;
    Frame& f = m_frames.emplace_back();
    f.array = array;
    f.role = role;
    f.node = node;
    if (role == Role::collection) f.collection = indexIn(collectionKeys, m_frames[m_frames.size() - 2].key);
}

// The frame is taken off first, so that both functions below find the parent on top of the stack.
void DocumentChecker::endContainer()
{
    Frame f = std::move(m_frames.back());
    m_frames.pop_back();
    if (f.array)
        endList(f);
    else
        endObject(f);
}

void DocumentChecker::endObject(Frame& f)
{
    if (!m_frames.empty() && m_frames.back().array) {
        Frame& list = m_frames.back();
        list.anyId = list.anyId || f.hasId;
        // A missing id and a bad one are counted alike; whether a missing one matters is decided
        // when the list ends.
        if (!f.hasId || !f.idAcceptable)
            ++list.idProblems;
        else
            list.ids.push_back(std::move(f.id));
    }
    // Judged only now because the keys may come in any order: "dueDay" can be read before
    // "frequency". Day 9 passes the general 1 to 31 rule but fails for a weekly bill.
    if (f.role == Role::bill && !m_billFailure) {
        if (f.dueMonth && (*f.dueMonth < 1 || *f.dueMonth > 12))
            m_billFailure = InvalidDocument::data(QStringLiteral("bills.dueMonth"));
        else if (f.weekly && f.dueDay && (*f.dueDay < 1 || *f.dueDay > 7))
            m_billFailure = InvalidDocument::data(QStringLiteral("bills.dueDay"));
    }
    if (f.role == Role::schedule && !m_mortgageFailure) {
        // The sum over the periods is limited too: 700 and 600 months pass one by one but make
        // 1300 together.
        if (f.months > 1200)
            m_mortgageFailure = InvalidDocument::data(QStringLiteral("schedule.periods"));
        else if (f.hasAmortization && f.amortizationRowsOnly && f.amortizationBadRow)
            m_mortgageFailure = InvalidDocument::data(QStringLiteral("schedule.amortization"));
    }
}

void DocumentChecker::endList(Frame& f)
{
    // Spelled out only for a failure of this list's own: most lists end without one.
    const auto path = [&] {
        QString p = QStringLiteral("state");
        for (const Frame& enclosing : m_frames)
            if (!enclosing.array) p += u'.' + text(enclosing.key);
        return p;
    };
    const bool duplicatesAllowed = m_allowDuplicates && f.role == Role::transactions;
    // Duplicates matter to the walk, to the record collections and to the transactions.
    const bool duplicateId = f.allObjects && (f.anyId || f.role == Role::collection) && hasDuplicate(f.ids);
    std::optional<InvalidDocument> own;
    using Reason = InvalidDocument::Reason;
    if (f.count > maxListElements)
        own = InvalidDocument::data(path(), Reason::tooMany);
    else if (f.allObjects && f.anyId && (f.idProblems > 0 || (duplicateId && !duplicatesAllowed)))
        own = InvalidDocument::data(path() + QStringLiteral(".id"), f.idProblems > 0 ? Reason::badId : Reason::repeatedId);
    // The list's own failure wins over one found inside it, so a list with repeated ids reports
    // those and not a bad amount in one of its elements.
    std::optional<InvalidDocument> failure = own ? std::move(own) : std::move(f.inner);
    // This list's frame is already off the stack, so the failure lands in the next list outwards,
    // or becomes the walk's failure.
    if (failure) walkFailure(std::move(failure->path), failure->reason);

    if (!m_frames.empty()) {
        Frame& parent = m_frames.back();
        if (parent.role == Role::amortization) {
            // An amortization row must have exactly two elements. The mark is set on the enclosing
            // list, since the row's own frame ends here.
            if (f.count != 2) parent.amortizationBadRow = true;
        }
        if (parent.role == Role::schedule && f.role == Role::amortization) {
            // Handed up to the schedule, because the list's frame is gone by the time `endObject`
            // judges it.
            parent.amortizationRowsOnly = f.amortizationRowsOnly;
            parent.amortizationBadRow = f.amortizationBadRow;
        }
    }
    switch (f.role) {
    case Role::settingsList:
        // A settings key may hold an empty list but not a filled one. The frame on top is the
        // root, whose key still names the setting.
        if (f.count > 0) m_settingsFailed[size_t(indexIn(settingsKeys, m_frames.back().key))] = true;
        break;
    case Role::collection: {
        const QString key = text(collectionKeys[size_t(f.collection)]);
        if (!f.allObjects)
            m_collectionFailures[size_t(f.collection)] = InvalidDocument::data(key);
        else if (f.idProblems > 0 || duplicateId)
            m_collectionFailures[size_t(f.collection)] =
                InvalidDocument::data(key + QStringLiteral(".id"), f.idProblems > 0 ? Reason::badId : Reason::repeatedId);
        if (key == QLatin1String("creditLines")) m_creditLinesAreObjects = f.allObjects;
        break;
    }
    case Role::transactions:
        if (!f.allObjects) break;
        if (f.idProblems > 0) m_transactionIdsFailed = true;
        // Gathered over the whole document, for the search across cards in `result`.
        for (IdEntry& id : f.ids) m_transactionIds.push_back(std::move(id));
        break;
    default: break;
    }
}

}  // namespace pennrook::model::StateValidation::checking
