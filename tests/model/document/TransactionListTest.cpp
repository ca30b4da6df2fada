#include "model/ModelTestSupport.h"

#include "model/document/TransactionList.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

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

// A range-for over a list one can change still reads: the walk takes no record of its own.
static_assert(std::is_same_v<decltype(*std::declval<TransactionList&>().begin()), const Transaction&>);
static_assert(std::random_access_iterator<TransactionList::const_iterator>);
static_assert(std::ranges::random_access_range<const TransactionList>);

constexpr qsizetype B = TransactionList::blockSize;

// `n` transactions with ids "0", "1", ….
TransactionList numbered(qsizetype n)
{
    TransactionList out;
    for (qsizetype i = 0; i < n; ++i) out.append(tx(QByteArray::number(i).constData(), double(i)));
    return out;
}

QStringList numberedIds(qsizetype n)
{
    QStringList out;
    for (qsizetype i = 0; i < n; ++i) out.append(QString::number(i));
    return out;
}

// Every way of reading the list gives the same transactions: places, the walk both ways, iterator
// steps from any place.
void expectReadsAgree(const TransactionList& list, const QStringList& expected, const char* name)
{
    ASSERT_EQ(list.size(), expected.size()) << name;
    EXPECT_EQ(list.isEmpty(), expected.isEmpty()) << name;
    EXPECT_EQ(ids(list), expected) << name;
    QStringList backwards;
    for (auto it = list.rbegin(); it != list.rend(); ++it) backwards.prepend(it->id);
    EXPECT_EQ(backwards, expected) << name;
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].id, expected[i]) << name << " at " << i;
        EXPECT_EQ(&*(list.begin() + i), &list[i]) << name << " at " << i;
        EXPECT_EQ((list.end() - (list.size() - i))->id, expected[i]) << name << " at " << i;
    }
    if (!expected.isEmpty()) {
        EXPECT_EQ(list.first().id, expected.first()) << name;
        EXPECT_EQ(list.last().id, expected.last()) << name;
    }
}

}  // namespace

TEST(TransactionList, ACopySharesEveryBlockAndAnEditCopiesOnlyItsRecordAndItsBlocksHandles)
{
    const TransactionList original = numbered(2 * B + 10);
    TransactionList copy = original;
    EXPECT_TRUE(copy.isSharedWith(original));
    for (qsizetype i = 0; i < original.size(); ++i) EXPECT_EQ(&copy[i], &original[i]);

    const qsizetype edited = B + 3;  // in the second block
    copy.edit(edited, [](Transaction& t) { t.amount = 5000; });
    EXPECT_FALSE(copy.isSharedWith(original));
    EXPECT_EQ(original[edited].amount, double(edited));  // the original sees no edit
    EXPECT_EQ(copy[edited].amount, 5000);
    for (qsizetype i = 0; i < original.size(); ++i) EXPECT_EQ(copy.sameRecord(i, original, i), i != edited) << i;
    // The blocks before and after the edited one are still shared whole.
    EXPECT_EQ(copy.sharedEnds(original), (std::pair<qsizetype, qsizetype>{B, 10}));

    // A record and a block the list holds alone are changed where they are.
    const Transaction* own = &copy[edited];
    const Transaction* neighbour = &copy[edited + 1];
    copy.edit(edited, [](Transaction& t) { t.description = QStringLiteral("Lunch"); });
    copy.edit(edited + 1, [](Transaction& t) { t.description = QStringLiteral("Tea"); });
    EXPECT_EQ(&copy[edited], own);
    // Its neighbour in the block the list now holds alone is still the original's record.
    EXPECT_NE(&copy[edited + 1], neighbour);
    EXPECT_EQ(&original[edited + 1], neighbour);
    EXPECT_EQ(original[edited + 1].description, QStringLiteral("Coffee"));

    // A copy taken after the edit holds the edited block, and later edits of either stay apart.
    TransactionList later = copy;
    later.edit(edited, [](Transaction& t) { t.amount = 7000; });
    EXPECT_EQ(copy[edited].amount, 5000);
    EXPECT_EQ(later[edited].amount, 7000);
    EXPECT_EQ(original[edited].description, QStringLiteral("Coffee"));
}

TEST(TransactionList, WritesKeepTheBlocksTheyDoNotTouchShared)
{
    // Three full blocks; each write names how many places at either end stay in the original's
    // blocks, shared whole.
    const TransactionList original = numbered(3 * B);
    const QStringList all = numberedIds(3 * B);
    const auto without = [&](std::initializer_list<qsizetype> places) {
        QStringList out = all;
        for (auto it = std::rbegin(places); it != std::rend(places); ++it) out.removeAt(*it);
        return out;
    };
    const auto with = [&](qsizetype place, const char* id) {
        QStringList out = all;
        out.insert(place, QString::fromLatin1(id));
        return out;
    };
    const auto replaced = [&](qsizetype place, const char* id) {
        QStringList out = all;
        out[place] = QString::fromLatin1(id);
        return out;
    };
    const auto isMiddle = [](const Transaction& t) { return t.id == QString::number(B + 5); };
    const auto reversed = [&] {
        QStringList out = all;
        std::reverse(out.begin(), out.end());
        return out;
    };
    struct Case {
        const char* name;
        std::function<void(TransactionList&)> write;
        QStringList ids;
        std::pair<qsizetype, qsizetype> sharedEnds;
    };
    const Case cases[] = {
        {"append", [](TransactionList& l) { l.append(tx("d")); }, with(3 * B, "d"), {3 * B, 0}},
        {"prepend", [](TransactionList& l) { l.prepend(tx("d")); }, with(0, "d"), {0, 2 * B}},
        {"insert", [](TransactionList& l) { l.insert(B + 5, tx("d")); }, with(B + 5, "d"), {B, B}},
        {"replace", [](TransactionList& l) { l.replace(B + 5, tx("d")); }, replaced(B + 5, "d"), {B, B}},
        {"removeAt", [](TransactionList& l) { l.removeAt(B + 5); }, without({B + 5}), {B, B}},
        {"remove across blocks", [](TransactionList& l) { l.remove(B - 2, 4); }, without({B - 2, B - 1, B, B + 1}), {0, B}},
        {"removeIf", [&](TransactionList& l) { EXPECT_EQ(l.removeIf(isMiddle), 1); }, without({B + 5}), {B, B}},
        {"replaceEach", [&](TransactionList& l) { EXPECT_EQ(l.replaceEach(isMiddle, tx("d")), 1); }, replaced(B + 5, "d"), {B, B}},
        {"editEach", [&](TransactionList& l) { l.editEach(isMiddle, [](Transaction& t) { t.id = "d"; }); }, replaced(B + 5, "d"), {B, B}},
        {"prepending", [](TransactionList& l) { l = prepending(l, tx("d")); }, with(0, "d"), {0, 2 * B}},
        {"stableSort in order already", [](TransactionList& l) { l.stableSort([](const Transaction& x, const Transaction& y) { return x.amount < y.amount; }); }, all, {3 * B, 0}},
        {"stableSort", [](TransactionList& l) { l.stableSort([](const Transaction& x, const Transaction& y) { return x.amount > y.amount; }); }, reversed(), {0, 0}},
        {"swapItemsAt", [](TransactionList& l) { l.swapItemsAt(0, 3 * B - 1); }, [&] { QStringList x = all; x.swapItemsAt(0, 3 * B - 1); return x; }(), {0, 0}},
    };
    for (const Case& c : cases) {
        TransactionList list = original;
        c.write(list);
        expectReadsAgree(list, c.ids, c.name);
        EXPECT_EQ(ids(original), all) << c.name;
        EXPECT_EQ(list.sharedEnds(original), c.sharedEnds) << c.name;
        // Every transaction the write kept is the original's record, not a copy of it.
        for (const Transaction& t : list) {
            const auto kept = std::find_if(original.begin(), original.end(), [&](const Transaction& o) { return &o == &t; });
            const bool fromOriginal = kept != original.end();
            EXPECT_EQ(fromOriginal, t.id != "d") << c.name << " " << t.id.toStdString();
        }
    }
}

TEST(TransactionList, WritesAtTheEdgesOfBlocksKeepEveryPlace)
{
    // Writes at the first and last place of a block and of the list, on lists of no block, one
    // short block, one full block and a full block and one more; each against a plain list.
    struct Write {
        const char* name;
        std::function<void(TransactionList&, qsizetype)> onList;
        std::function<void(QStringList&, qsizetype)> onIds;
        bool insertion = false;
    };
    const Write writes[] = {
        {"edit", [](TransactionList& l, qsizetype i) { l.edit(i, [](Transaction& t) { t.id = "e"; }); },
         [](QStringList& l, qsizetype i) { l[i] = "e"; }},
        {"insert", [](TransactionList& l, qsizetype i) { l.insert(i, tx("n")); }, [](QStringList& l, qsizetype i) { l.insert(i, "n"); }, true},
        {"remove", [](TransactionList& l, qsizetype i) { l.removeAt(i); }, [](QStringList& l, qsizetype i) { l.removeAt(i); }},
        {"takeAt", [](TransactionList& l, qsizetype i) { EXPECT_EQ(l.takeAt(i).id, QString::number(i)); }, [](QStringList& l, qsizetype i) { l.removeAt(i); }},
        // Every transaction from the place on (their amounts are their places).
        {"editEach from here on",
         [](TransactionList& l, qsizetype i) {
             const qsizetype taken = l.editEach([&](const Transaction& t) { return t.amount >= double(i); }, [](Transaction& t) { t.id = "e"; });
             EXPECT_EQ(taken, l.size() - i);
         },
         [](QStringList& l, qsizetype i) { std::fill(l.begin() + i, l.end(), QStringLiteral("e")); }},
        {"removeIf from here on",
         [](TransactionList& l, qsizetype i) {
             const qsizetype before = l.size();
             EXPECT_EQ(l.removeIf([&](const Transaction& t) { return t.amount >= double(i); }), before - i);
         },
         [](QStringList& l, qsizetype i) { l.resize(i); }},
    };
    for (const qsizetype n : {qsizetype(0), qsizetype(1), B, B + 1}) {
        const TransactionList original = numbered(n);
        expectReadsAgree(original, numberedIds(n), "as built");
        for (const qsizetype place : {qsizetype(0), B - 1, B, n - 1, n}) {
            for (const Write& w : writes) {
                const qsizetype last = w.insertion ? n : n - 1;
                if (place < 0 || place > last) continue;
                TransactionList list = original;
                QStringList expected = numberedIds(n);
                w.onList(list, place);
                w.onIds(expected, place);
                const std::string name = std::string(w.name) + " at " + std::to_string(place) + " of " + std::to_string(n);
                expectReadsAgree(list, expected, name.c_str());
                expectReadsAgree(original, numberedIds(n), name.c_str());
                // And the list goes on taking writes at either end.
                list.append(tx("z"));
                list.prepend(tx("a"));
                expected.append("z");
                expected.prepend("a");
                expectReadsAgree(list, expected, name.c_str());
            }
        }
    }
}

TEST(TransactionList, PickingWalksReachEveryPlaceOfBlocksOfEverySize)
{
    // A full block grown by inserts to the longest a block gets before it is split, between a full
    // block and a short one; the walks that pick records by what they hold, against the plain list.
    TransactionList grown = numbered(2 * B + 3);
    QStringList plain = numberedIds(2 * B + 3);
    for (qsizetype k = 0; k < B; ++k) {
        grown.insert(B + 1, tx("g"));
        plain.insert(B + 1, QStringLiteral("g"));
    }
    expectReadsAgree(grown, plain, "grown");
    const TransactionList original = grown;
    struct Case {
        const char* name;
        std::function<bool(const Transaction&)> pick;
    };
    const Case cases[] = {
        {"none", [](const Transaction&) { return false; }},
        {"every one", [](const Transaction&) { return true; }},
        {"the grown ones", [](const Transaction& t) { return t.id == "g"; }},
        {"the first", [](const Transaction& t) { return t.id == "0"; }},
        {"the last", [&](const Transaction& t) { return t.id == plain.last(); }},
        {"the first after the grown block", [&](const Transaction& t) { return t.id == QString::number(2 * B); }},
        {"every seventh", [](const Transaction& t) { return qint64(t.amount) % 7 == 3; }},
    };
    for (const Case& c : cases) {
        const qsizetype expected = std::count_if(original.begin(), original.end(), c.pick);
        QStringList edited;
        for (qsizetype i = 0; i < original.size(); ++i) edited.append(c.pick(original[i]) ? QStringLiteral("e") : plain[i]);
        EXPECT_EQ(original.anyOf(c.pick), expected > 0) << c.name;
        TransactionList list = original;
        EXPECT_EQ(list.editEach(c.pick, [](Transaction& t) { t.id = "e"; }), expected) << c.name;
        expectReadsAgree(list, edited, c.name);
        expectReadsAgree(original, plain, c.name);
        EXPECT_EQ(list.isSharedWith(original), expected == 0) << c.name;
    }
    EXPECT_FALSE(TransactionList().anyOf([](const Transaction&) { return true; }));
}

TEST(TransactionList, ALongRunOfMixedWritesReadsAsAPlainList)
{
    // Splits and joins of blocks under inserts and removals all over the list, and copies taken
    // between them, against a plain list of the same writes.
    TransactionList list = numbered(3 * B + 7);
    QStringList expected = numberedIds(3 * B + 7);
    std::vector<std::pair<TransactionList, QStringList>> copies;
    quint32 seed = 12345;
    const auto next = [&](qsizetype below) {
        seed = seed * 1103515245u + 12345u;
        return below <= 0 ? qsizetype(0) : qsizetype((seed >> 8) % quint32(below));
    };
    for (int step = 0; step < 3000; ++step) {
        const qsizetype n = list.size();
        const QString id = QStringLiteral("s%1").arg(step);
        switch (next(step < 1500 ? 5 : 6)) {  // more removals in the second half
        case 0:
        case 1: {
            const qsizetype at = next(n + 1);
            list.insert(at, tx(id.toLatin1().constData()));
            expected.insert(at, id);
            break;
        }
        case 2:
            if (n > 0) {
                const qsizetype at = next(n);
                list.edit(at, [&](Transaction& t) { t.id = id; });
                expected[at] = id;
            }
            break;
        case 3:
            if (n > 0) {
                const qsizetype at = next(n);
                const qsizetype count = std::min<qsizetype>(1 + next(40), n - at);
                list.remove(at, count);
                expected.remove(at, count);
            }
            break;
        default:
            if (n > 0) {
                const qsizetype at = next(n);
                list.removeAt(at);
                expected.removeAt(at);
            }
            break;
        }
        if (step % 250 == 0) copies.emplace_back(list, expected);
        if (step % 100 == 0) expectReadsAgree(list, expected, ("step " + std::to_string(step)).c_str());
    }
    expectReadsAgree(list, expected, "the end");
    for (const auto& [copy, itsIds] : copies) EXPECT_EQ(ids(copy), itsIds);
    // The part lists and appends of parts read as their places.
    const qsizetype half = list.size() / 2;
    TransactionList joined = list.mid(0, half);
    joined.append(list.mid(half));
    EXPECT_EQ(joined, list);
    expectReadsAgree(joined, expected, "joined");
}

TEST(TransactionList, EqualityComparesRecordsAndTakesASharedOneAsEqual)
{
    Transaction odd = tx("a");
    odd.pointsOverride = std::nan("");  // a value unequal to itself: only a shared record compares equal
    TransactionList list{odd};
    list.append(numbered(2 * B));
    const TransactionList copy = list;
    EXPECT_EQ(copy, list);

    TransactionList rebuilt(list.begin(), list.end());  // equal values in records of their own
    EXPECT_FALSE(rebuilt == list);
    rebuilt.replace(0, list, 0);
    EXPECT_EQ(rebuilt, list);
    // Parts that share the blocks, joined again.
    TransactionList parts = list.mid(0, 1);
    parts.append(list.mid(1));
    EXPECT_FALSE(parts.isSharedWith(list));
    EXPECT_EQ(parts, list);

    TransactionList other = list;
    other.edit(B + 1, [](Transaction& t) { t.amount = 2; });
    EXPECT_FALSE(other == list);
    other.edit(B + 1, [](Transaction& t) { t.amount = double(B); });
    EXPECT_EQ(other, list);  // equal again by value, the odd one's record still shared
    EXPECT_FALSE((TransactionList{tx("a")} == TransactionList{tx("a"), tx("b")}));
    EXPECT_EQ(list.indexOf(list[1]), 1);
    EXPECT_EQ(list.indexOf(tx("c")), -1);
}

TEST(TransactionList, AFilteredOrPartListSharesItsRecordsAndTheBlocksItTakesWholeAndAPlainListIsACopy)
{
    const TransactionList small{tx("a", 1), tx("b", -2), tx("c", 3)};
    const TransactionList charges = small.filtered([](const Transaction& t) { return t.amount > 0; });
    EXPECT_EQ(ids(charges), (QStringList{"a", "c"}));
    EXPECT_EQ(&charges[1], &small[2]);
    const TransactionList tail = small.mid(1);
    EXPECT_EQ(ids(tail), (QStringList{"b", "c"}));
    EXPECT_EQ(&tail[0], &small[1]);

    const TransactionList list = numbered(3 * B);
    // The middle block whole and a few of the last.
    const TransactionList picked = list.filtered([](const Transaction& t) {
        const qsizetype i = t.id.toLongLong();
        return (i >= B && i < 2 * B) || i >= 3 * B - 3;
    });
    ASSERT_EQ(picked.size(), B + 3);
    for (qsizetype i = 0; i < B; ++i) EXPECT_TRUE(picked.sameRecord(i, list, B + i)) << i;
    EXPECT_EQ(picked.sharedEnds(list.mid(B)).first, B);  // the middle block itself
    EXPECT_EQ(picked.last().id, QString::number(3 * B - 1));
    const TransactionList part = list.mid(B - 1, B + 2);
    ASSERT_EQ(part.size(), B + 2);
    EXPECT_EQ(part.first().id, QString::number(B - 1));
    for (qsizetype i = 1; i <= B; ++i) EXPECT_TRUE(part.sameRecord(i, list, B - 1 + i)) << i;

    const QList<Transaction> plain = small.toList();
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(plain[2], small[2]);
    EXPECT_EQ(TransactionList(plain), small);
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

TEST(TransactionList, RecordsReadFromJsonShareOneValueForEachRepeatedTextAndAChangeStaysWithItsRecord)
{
    // More repeated texts than a reader that kept one place for each could hold without two of them
    // taking each other's place: records of a category would then hold values of their own.
    constexpr int categories = 40;
    constexpr int subcategories = 12;
    TransactionList written;
    for (int i = 0; i < 1200; ++i) {
        Transaction t = tx(QByteArray::number(i).constData(), 100 + i);
        t.category = QStringLiteral("category %1").arg(i % categories);
        if (i % 3 == 0) t.subcategory = QStringLiteral("sub %1").arg(i / 3 % subcategories);
        if (i % 5 == 0) t.foreignCurrency = QStringLiteral("C%1").arg(i % 4);
        written.append(std::move(t));
    }
    TransactionList read = modeltest::decodeOrFail<TransactionList>(modeltest::encodeOrFail(written));
    ASSERT_EQ(read, written);

    const auto valuesByText = [](const TransactionList& list, OptionalText Transaction::*field) {
        QHash<QString, QSet<const QString*>> out;
        for (const Transaction& t : list)
            if (const OptionalText& text = t.*field) out[*text].insert(&*text);
        return out;
    };
    for (const auto& [field, texts] : {std::pair{&Transaction::category, categories}, std::pair{&Transaction::subcategory, subcategories}}) {
        const auto values = valuesByText(read, field);
        ASSERT_EQ(values.size(), texts);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << qPrintable(it.key()) << " is held by more than one value";
    }

    // A record given another category, or a longer one in place, leaves the others of its own.
    const TransactionList before = read;
    read.edit(0, [](Transaction& t) { t.category = QStringLiteral("renamed"); });
    read.edit(categories, [](Transaction& t) { t.category->append(QStringLiteral("!")); });
    EXPECT_EQ(read[0].category, QStringLiteral("renamed"));
    EXPECT_EQ(read[categories].category, QStringLiteral("category 0!"));
    for (qsizetype i = 1; i < read.size(); ++i)
        if (i != categories) { EXPECT_EQ(read[i], written[i]) << "at " << i; }
    EXPECT_EQ(before, written);
    EXPECT_EQ(&*std::as_const(read[2 * categories].category), &*std::as_const(before[0].category));
}

}  // namespace transactionListTest
