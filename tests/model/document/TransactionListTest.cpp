#include "model/ModelTestSupport.h"

#include "model/document/TransactionList.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <ranges>

namespace transactionListTest {

using namespace pennrook::model;

namespace {

Transaction tx(const char* id, double amount = 1000)
{
    Transaction t;
    t.id = QString::fromLatin1(id);
    t.date = QStringLiteral("2025-03-01");
    t.description = QStringLiteral("Coffee");
    t.amount = amount;
    return t;
}

QStringList ids(const TransactionList& list)
{
    QStringList out;
    for (const Transaction& t : list) out.append(t.id);
    return out;
}

}  // namespace

// A range-for over a list one can change still reads: the walk takes no record of its own.
static_assert(std::is_same_v<decltype(*std::declval<TransactionList&>().begin()), const Transaction&>);
static_assert(std::random_access_iterator<TransactionList::const_iterator>);
static_assert(std::ranges::random_access_range<const TransactionList>);

TEST(TransactionList, ACopySharesEveryRecordAndAnEditCopiesOnlyTheOneItChanges)
{
    const TransactionList original{tx("a"), tx("b"), tx("c")};
    TransactionList copy = original;
    EXPECT_TRUE(copy.isSharedWith(original));
    for (qsizetype i = 0; i < original.size(); ++i) EXPECT_EQ(&copy[i], &original[i]);

    copy.edit(1).amount = 5000;
    EXPECT_FALSE(copy.isSharedWith(original));
    EXPECT_EQ(original[1].amount, 1000);  // the original sees no edit
    EXPECT_EQ(copy[1].amount, 5000);
    EXPECT_NE(&copy[1], &original[1]);
    EXPECT_TRUE(copy.sameRecord(0, original, 0));
    EXPECT_TRUE(copy.sameRecord(2, original, 2));

    // A record the list holds alone is changed where it is.
    const Transaction* own = &copy[1];
    copy.edit(1).description = QStringLiteral("Lunch");
    EXPECT_EQ(&copy[1], own);

    // A copy taken after the edit holds the edited record, and later edits of either stay apart.
    TransactionList later = copy;
    later.edit(1).amount = 7000;
    EXPECT_EQ(copy[1].amount, 5000);
    EXPECT_EQ(later[1].amount, 7000);
}

TEST(TransactionList, WritesKeepTheOtherRecordsShared)
{
    const TransactionList original{tx("a"), tx("b"), tx("c")};
    struct Case {
        const char* name;
        std::function<void(TransactionList&)> write;
        QStringList ids;
    };
    const Case cases[] = {
        {"append", [](TransactionList& l) { l.append(tx("d")); }, {"a", "b", "c", "d"}},
        {"prepend", [](TransactionList& l) { l.prepend(tx("d")); }, {"d", "a", "b", "c"}},
        {"insert", [](TransactionList& l) { l.insert(1, tx("d")); }, {"a", "d", "b", "c"}},
        {"replace", [](TransactionList& l) { l.replace(1, tx("d")); }, {"a", "d", "c"}},
        {"removeAt", [](TransactionList& l) { l.removeAt(1); }, {"a", "c"}},
        {"removeIf", [](TransactionList& l) { EXPECT_EQ(l.removeIf([](const Transaction& t) { return t.id == "b"; }), 1); }, {"a", "c"}},
        {"replaceEach", [](TransactionList& l) { l.replaceEach([](const Transaction& t) { return t.id == "b"; }, tx("d")); }, {"a", "d", "c"}},
        {"editEach", [](TransactionList& l) { l.editEach([](const Transaction& t) { return t.id == "b"; }, [](Transaction& t) { t.id = "d"; }); }, {"a", "d", "c"}},
        {"prepending", [](TransactionList& l) { l = prepending(l, tx("d")); }, {"d", "a", "b", "c"}},
        {"stableSort", [](TransactionList& l) { l.stableSort([](const Transaction& x, const Transaction& y) { return x.id > y.id; }); }, {"c", "b", "a"}},
    };
    for (const Case& c : cases) {
        TransactionList list = original;
        c.write(list);
        EXPECT_EQ(ids(list), c.ids) << c.name;
        EXPECT_EQ(ids(original), (QStringList{"a", "b", "c"})) << c.name;
        // Every transaction the write kept is the original's record, not a copy of it.
        for (const Transaction& t : list) {
            const auto kept = std::find_if(original.begin(), original.end(), [&](const Transaction& o) { return &o == &t; });
            const bool fromOriginal = kept != original.end();
            EXPECT_EQ(fromOriginal, t.id != "d") << c.name << " " << t.id.toStdString();
        }
    }
}

TEST(TransactionList, EqualityComparesRecordsAndTakesASharedOneAsEqual)
{
    Transaction odd = tx("a");
    odd.pointsOverride = std::nan("");  // a value unequal to itself: only a shared record compares equal
    const TransactionList list{odd, tx("b")};
    const TransactionList copy = list;
    EXPECT_EQ(copy, list);

    TransactionList rebuilt(list.begin(), list.end());  // equal values in records of their own
    EXPECT_FALSE(rebuilt == list);
    rebuilt.replace(0, list, 0);
    EXPECT_EQ(rebuilt, list);

    TransactionList other = list;
    other.edit(1).amount = 2;
    EXPECT_FALSE(other == list);
    other.edit(1).amount = 1000;
    EXPECT_EQ(other, list);  // equal again by value
    EXPECT_FALSE((TransactionList{tx("a")} == TransactionList{tx("a"), tx("b")}));
    EXPECT_EQ(list.indexOf(list[1]), 1);
    EXPECT_EQ(list.indexOf(tx("c")), -1);
}

TEST(TransactionList, AFilteredOrPartListSharesItsRecordsAndAPlainListIsACopy)
{
    const TransactionList list{tx("a", 1), tx("b", -2), tx("c", 3)};
    const TransactionList charges = list.filtered([](const Transaction& t) { return t.amount > 0; });
    EXPECT_EQ(ids(charges), (QStringList{"a", "c"}));
    EXPECT_EQ(&charges[1], &list[2]);
    const TransactionList tail = list.mid(1);
    EXPECT_EQ(ids(tail), (QStringList{"b", "c"}));
    EXPECT_EQ(&tail[0], &list[1]);

    const QList<Transaction> plain = list.toList();
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(plain[2], list[2]);
    EXPECT_EQ(TransactionList(plain), list);
}

TEST(TransactionList, ACardReadFromItsJsonKeepsItsTransactionsAndWritesTheSameText)
{
    CreditLine line;
    line.id = QStringLiteral("card");
    line.bankName = QStringLiteral("Bank");
    line.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    line.transactions = {tx("a"), tx("b", -50)};
    QByteArray text = modeltest::encodeOrFail(line);
    ASSERT_TRUE(text.contains("\"transactions\":[{\"id\":\"a\""));
    const auto read = modeltest::decodeOrFail<CreditLine>(text);
    EXPECT_EQ(read, line);
    EXPECT_EQ(modeltest::encodeOrFail(read), text);
    // One transaction that is not one fails the card.
    EXPECT_FALSE(pennrook::platform::decodeJson<CreditLine>(text.replace("\"transactions\":[", "\"transactions\":[1,")).has_value());
}

}  // namespace transactionListTest
