#pragma once

// The document check as one pass over a document's values (see StateValidation.h). Shared by the
// plain check and the writer that reuses the text of unchanged cards (EncodedCards.cpp), which
// replays what the check learnt from each card; nothing else includes it.

#include "model/document/StateValidation.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace pennrook::model::StateValidation::checking {

enum class KeyRule { none, monthCount, remainingMonths, dayOfMonth, nonNegative, dayKey };

inline constexpr std::array<std::string_view, 5> settingsKeys = {
    "customCategories", "builtInCategoryOverrides", "customSubcategories", "sharingPreferences", "excludedCategories"};
inline constexpr std::array<std::string_view, 10> collectionKeys = {
    "creditLines", "sharedLimitGroups", "bills",     "mortgages",         "installments",
    "assets",      "spendingEntries",   "goals",     "rewardRedemptions", "budgets"};

// A place on the way to the worked-out figures of the document (WorkedOutFigures.h): a record or a
// list whose keys may lead to one.
struct WorkedOutNode;

// An id with its hash, taken while its text is at hand.
struct IdEntry {
    size_t hash = 0;
    QString id;
};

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

    std::expected<void, InvalidDocument> result() const;

    void beginObject() override { beginContainer(false); }
    void beginArray() override { beginContainer(true); }
    void endObject() override { endContainer(); }
    void endArray() override { endContainer(); }

    void key(std::string_view utf8) override;

    void null() override;
    void boolean(bool) override;
    void integer(qint64 v) override { numberValue(double(v)); }
    void number(double v) override { numberValue(v); }
    void string(const QString& v) override { stringValue(v); }
    void string(std::string_view utf8) override;

    // ---- A card's part of the check, kept and replayed --------------------------------------
    // Between two cards of "creditLines" (the innermost frame is that list).
    struct Mark {
        qsizetype values = 0;
        size_t transactionIds = 0;
        size_t lineIds = 0;
        qsizetype lineIdProblems = 0;
    };
    Mark mark() const;
    // What the card walked since `mark` added to the check beyond itself; none when its id did not
    // count (such a document fails, and nothing of it is kept).
    std::optional<CardFacts> factsSince(const Mark& m) const;
    // A member of the document beside the cards, of a document that passed: beyond itself, its walk
    // only counted its values (its failures would have made the document fail). False as `replay`.
    bool replayMember(qsizetype values);
    qsizetype valuesSoFar() const { return m_count; }
    // A card of a document that passed, as its walk would have left the check, but for its
    // transaction ids: the caller compares them with those of the other cards. False when the
    // document now holds too many values: the walk would fail inside the card.
    bool replay(const CardFacts& facts);
    // A transaction of a card of a document that passed, inside the card being walked now (the
    // innermost frame is its transactions list): as its walk would have left the check. `values`
    // counts its object and every value in it. False as `replay`.
    bool replayTransaction(qsizetype values, const IdEntry& id);
    // Transaction ids that a card replayed with `replay` holds beyond those of the document that
    // passed, compared with the ids of the cards walked as the walk of that card would have left them.
    void replayTransactionIds(const std::vector<IdEntry>& ids);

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
        // On the way to a worked-out figure: where this container stands, and where its member's
        // key leads (null off the way, as for nearly every value).
        const WorkedOutNode* node = nullptr;
        const WorkedOutNode* keyNode = nullptr;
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

    QString pathOfFrames(size_t objectFramesUpTo) const;
    // The path of the value being written now (a member: with its key).
    QString valuePath() const { return pathOfFrames(m_frames.size()); }
    // The path of the innermost list.
    QString listPath() const { return pathOfFrames(m_frames.size() - 1); }

    void walkFailure(QString path, InvalidDocument::Reason reason = InvalidDocument::Reason::value);

    void countValue();

    bool isElementIdMember() const;
    void elementIdSeen(const QString* id);

    // A value begins: counts as a list element or a member.
    void elementOrMember(bool isObject, bool isArray);

    void scalarValue();

    void topLevelScalar(bool isNull);

    void numberValue(double v);

    void checkNumberMember(const Frame& f, double v);

    void stringValue(const QString& v);

    Role roleOf(bool array) const;

    void beginContainer(bool array);

    void endContainer();

    void endObject(Frame& f);

    void endList(Frame& f);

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

}  // namespace pennrook::model::StateValidation::checking
