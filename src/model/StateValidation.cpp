#include "model/StateValidation.h"

#include "model/AppData.h"

#include <QtCore/QTextBoundaryFinder>

#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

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
    for (const auto& [name, rule] : rules)
        if (name.size() == key.size() && name == key) return rule;
    return KeyRule::none;
}

bool isFiniteAndBounded(double v) { return std::isfinite(v) && std::fabs(v) <= maxMagnitude; }

bool isIntegral(double v) { return v == std::trunc(v); }

// A JSON number (not a Boolean) holding a whole value.
std::optional<qint64> integerValue(const JsonReader& v)
{
    if (!v.isNumber()) return std::nullopt;
    return v.exactInteger();
}

bool isWhiteSpace(char32_t c)
{
    return c == 0x85 || QChar::isSpace(c);
}

// The id rule: text, not blank, at most 200 characters, none of "/", "\" and ".." (ids end up in
// file names), and no NUL, which would cut such a name short.
bool isAcceptableId(std::string_view id)
{
    if (id.find('/') != std::string_view::npos || id.find('\\') != std::string_view::npos
        || id.find("..") != std::string_view::npos || id.find('\0') != std::string_view::npos)
        return false;
    bool blank = true;
    bool ascii = true;
    for (const char c : id) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (!isWhiteSpace(char32_t(static_cast<unsigned char>(c)))) blank = false;
    }
    const QString text = ascii ? QString() : QString::fromUtf8(id.data(), qsizetype(id.size()));
    if (!ascii) {
        blank = true;
        for (char32_t c : text.toUcs4()) {
            if (!isWhiteSpace(c)) {
                blank = false;
                break;
            }
        }
    }
    if (blank) return false;
    if (id.size() <= size_t(maxIdLength)) return true;  // never more characters than bytes
    // Characters as people count them (grapheme clusters), like the platform's own text length.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                               ascii ? QString::fromLatin1(id.data(), qsizetype(id.size())) : text);
    qsizetype characters = 0;
    while (finder.toNextBoundary() != -1)
        if (++characters > maxIdLength) return false;
    return true;
}

using IdSet = std::unordered_set<std::string_view>;

// The id check of a list of objects; fails with `path` + ".id".
bool idsAcceptable(const JsonReader& list, IdSet& seen, bool allowDuplicates)
{
    return list.allElements([&](const JsonReader& element) {
        const JsonReader id = element.member("id");
        if (!id.isString()) return false;
        const std::string_view text = id.stringView();
        if (!isAcceptableId(text)) return false;
        return seen.insert(text).second || allowDuplicates;
    });
}

bool isListOfObjects(const JsonReader& v)
{
    return v.isArray() && v.allElements([](const JsonReader& e) { return e.isObject(); });
}

class NodeWalk {
public:
    explicit NodeWalk(bool allowDuplicateTransactionIds) : m_allowDuplicates(allowDuplicateTransactionIds)
    {
        m_keys.reserve(16);
    }

    std::optional<InvalidDocument> run(const JsonReader& state)
    {
        walk(state);
        return std::move(m_failure);
    }

private:
    QString currentPath() const
    {
        QString path = QStringLiteral("state");
        for (std::string_view k : m_keys) path += u'.' + QString::fromUtf8(k.data(), qsizetype(k.size()));
        return path;
    }
    QString childPath(std::string_view key) const
    {
        return currentPath() + u'.' + QString::fromUtf8(key.data(), qsizetype(key.size()));
    }
    bool fail(QString path)
    {
        m_failure = InvalidDocument::data(std::move(path));
        return false;
    }
    bool atTransactionsPath() const
    {
        return m_keys.size() == 2 && m_keys[0] == "creditLines" && m_keys[1] == "transactions";
    }

    bool checkMember(std::string_view key, const JsonReader& value)
    {
        switch (value.type()) {
        case JsonReader::Type::integer:
        case JsonReader::Type::number: {
            const double v = value.numberValue();
            if (!isFiniteAndBounded(v)) return fail(childPath(key));
            switch (ruleOf(key)) {
            case KeyRule::monthCount:
                if (!isIntegral(v) || v < 1 || v > 1200) return fail(childPath(key));
                break;
            case KeyRule::remainingMonths:
                if (!isIntegral(v) || v < 0 || v > 1200) return fail(childPath(key));
                break;
            case KeyRule::dayOfMonth:
                if (!isIntegral(v) || v < 1 || v > 31) return fail(childPath(key));
                break;
            case KeyRule::nonNegative:
                if (!(v >= 0)) return fail(childPath(key));
                break;
            default: break;
            }
            return true;  // a scalar: counted by the walk below
        }
        case JsonReader::Type::string:
            if (ruleOf(key) == KeyRule::dayKey) {
                const std::string_view text = value.stringView();
                if (!text.empty() && !isValidDayKey(text)) return fail(childPath(key));
            }
            return true;
        default: return true;
        }
    }

    bool walk(const JsonReader& value)
    {
        if (++m_count > maxValues) return fail(QStringLiteral("too many values"));
        switch (value.type()) {
        case JsonReader::Type::object:
            return value.allMembers([&](std::string_view key, const JsonReader& child) {
                if (!checkMember(key, child)) return false;
                m_keys.push_back(key);
                const bool ok = walk(child);
                m_keys.pop_back();
                return ok;
            });
        case JsonReader::Type::array: {
            if (value.size() > maxListElements) return fail(currentPath());
            bool anyId = false;
            const bool allObjects = value.allElements([&](const JsonReader& e) {
                if (!e.isObject()) return false;
                anyId = anyId || e.contains("id");
                return true;
            });
            if (allObjects && anyId) {
                IdSet seen;
                seen.reserve(size_t(value.size()));
                if (!idsAcceptable(value, seen, m_allowDuplicates && atTransactionsPath()))
                    return fail(currentPath() + QStringLiteral(".id"));
            }
            return value.allElements([&](const JsonReader& element) {
                if (element.isNumber() && !isFiniteAndBounded(element.numberValue())) return fail(currentPath());
                return walk(element);
            });
        }
        default: return true;
        }
    }

    bool m_allowDuplicates;
    qsizetype m_count = 0;
    std::vector<std::string_view> m_keys;
    std::optional<InvalidDocument> m_failure;
};

constexpr std::array<std::string_view, 5> settingsKeys = {
    "customCategories", "builtInCategoryOverrides", "customSubcategories", "sharingPreferences", "excludedCategories"};
constexpr std::array<std::string_view, 10> collectionKeys = {
    "creditLines", "sharedLimitGroups", "bills",     "mortgages",         "installments",
    "assets",      "spendingEntries",   "goals",     "rewardRedemptions", "budgets"};

QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

std::expected<void, InvalidDocument> checkDocument(const JsonReader& state, bool allowDuplicateTransactionIds)
{
    // 1. Settings objects: null, an object or an empty list.
    for (std::string_view key : settingsKeys) {
        if (!state.contains(key)) continue;
        const JsonReader v = state.member(key);
        if (v.isNull() || v.isObject() || (v.isArray() && v.size() == 0)) continue;
        return std::unexpected(InvalidDocument::data(text(key)));
    }

    // 2. The walk over every value.
    if (auto failure = NodeWalk(allowDuplicateTransactionIds).run(state)) return std::unexpected(std::move(*failure));

    // 3. Record collections: lists of objects with acceptable, unique ids.
    for (std::string_view key : collectionKeys) {
        if (!state.contains(key)) continue;
        const JsonReader list = state.member(key);
        if (!isListOfObjects(list)) return std::unexpected(InvalidDocument::data(text(key)));
        IdSet seen;
        seen.reserve(size_t(list.size()));
        if (!idsAcceptable(list, seen, false)) return std::unexpected(InvalidDocument::data(text(key) + QStringLiteral(".id")));
    }

    // 4. Transaction ids, unique across all lines.
    {
        IdSet seen;
        const JsonReader lines = state.member("creditLines");
        if (isListOfObjects(lines)) {
            const bool ok = lines.allElements([&](const JsonReader& line) {
                const JsonReader transactions = line.member("transactions");
                if (!isListOfObjects(transactions)) return true;
                return idsAcceptable(transactions, seen, allowDuplicateTransactionIds);
            });
            if (!ok) return std::unexpected(InvalidDocument::data(QStringLiteral("transactions.id")));
        }
    }

    // 5. Bills: the month of a yearly bill and the weekday of a weekly one.
    {
        std::optional<InvalidDocument> failure;
        state.member("bills").allElements([&](const JsonReader& bill) {
            if (!bill.isObject()) return true;
            if (const auto month = integerValue(bill.member("dueMonth")); month && (*month < 1 || *month > 12)) {
                failure = InvalidDocument::data(QStringLiteral("bills.dueMonth"));
                return false;
            }
            const JsonReader frequency = bill.member("frequency");
            if (frequency.isString() && frequency.stringView() == "weekly") {
                if (const auto day = integerValue(bill.member("dueDay")); day && (*day < 1 || *day > 7)) {
                    failure = InvalidDocument::data(QStringLiteral("bills.dueDay"));
                    return false;
                }
            }
            return true;
        });
        if (failure) return std::unexpected(std::move(*failure));
    }

    // 6. Mortgage schedules: at most 100 years of tiers, and [principal, interest] pairs.
    {
        std::optional<InvalidDocument> failure;
        state.member("mortgages").allElements([&](const JsonReader& mortgage) {
            const JsonReader schedule = mortgage.member("schedule");
            if (!schedule.isObject()) return true;
            qint64 months = 0;
            schedule.member("periods").forEachElement([&](const JsonReader& period) {
                if (const auto m = integerValue(period.member("months"))) months += *m;
            });
            if (months > 1200) {
                failure = InvalidDocument::data(QStringLiteral("schedule.periods"));
                return false;
            }
            const JsonReader amortization = schedule.member("amortization");
            if (amortization.isArray() && amortization.allElements([](const JsonReader& e) { return e.isArray(); })) {
                if (!amortization.allElements([](const JsonReader& row) { return row.size() == 2; })) {
                    failure = InvalidDocument::data(QStringLiteral("schedule.amortization"));
                    return false;
                }
            }
            return true;
        });
        if (failure) return std::unexpected(std::move(*failure));
    }

    // 7. Spending entries: amounts are never negative (the type says which way the money went).
    {
        const bool ok = state.member("spendingEntries").allElements([](const JsonReader& entry) {
            const JsonReader amount = entry.member("amount");
            return !amount.isNumber() || !(amount.numberValue() < 0);
        });
        if (!ok) return std::unexpected(InvalidDocument::data(QStringLiteral("spendingEntries.amount")));
    }
    return {};
}

std::expected<void, DocumentError> validate(const AppData& document)
{
    auto bytes = platform::encodeJson(document, 1 << 16);
    if (!bytes) return std::unexpected(DocumentError(std::move(bytes.error())));
    auto parsed = platform::JsonDocument::parse(*bytes);
    if (!parsed) return std::unexpected(DocumentError(std::move(parsed.error())));
    if (!parsed->root().isObject()) return std::unexpected(DocumentError(InvalidDocument::data(QStringLiteral("state"))));
    if (auto checked = checkDocument(parsed->root(), false); !checked)
        return std::unexpected(DocumentError(std::move(checked.error())));
    return {};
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

bool isValidDayKey(const QString& text)
{
    if (text.size() != 10) return false;
    const QByteArray latin = text.toLatin1();
    return isValidDayKey(std::string_view(latin.constData(), size_t(latin.size())));
}

}  // namespace StateValidation

}  // namespace pennrook::model
