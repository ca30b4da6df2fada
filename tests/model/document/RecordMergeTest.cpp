#include "model/document/RecordMerge.h"
#include "model/document/RecordPatch.h"
#include "model/RecordFiller.h"
#include "support/RecordPatchCases.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

namespace recordMergeTest {

using namespace pennrook::model;
using pennrook::platform::JsonFields;
using Kind = MergeCollision::Kind;

// A record whose first list of plain values keeps an order that matters.
struct Steps {
    QList<QString> steps;
    QList<QString> tags;
    bool operator==(const Steps&) const = default;
};

}  // namespace recordMergeTest

template <>
struct pennrook::platform::JsonFields<recordMergeTest::Steps> {
    using R = recordMergeTest::Steps;
    static constexpr auto fields = JsonFieldTable{
        field::required("steps", &R::steps),
        field::required("tags", &R::tags),
    };
};

template <>
struct pennrook::model::ListsInOrder<recordMergeTest::Steps> {
    static constexpr bool holds(std::string_view key) { return key == "steps"; }
};

namespace recordMergeTest {

namespace {

namespace cases = testsupport::record_patch_cases;

template <class T>
struct OptionalOf : std::false_type {};
template <class T>
struct OptionalOf<std::optional<T>> : std::true_type {
    using Value = T;
};

// Calls `visit(key, inOrder, at)` for every list (or map) row of `Record`, nested records' rows
// included, where `at(record)` answers the list in a record (making the optional records and
// lists on the way).
template <class Record, class Get, class Visit>
void eachListRow(const QString& prefix, const Get& get, const Visit& visit)
{
    JsonFields<Record>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(std::declval<Record&>().*f.member)>;
        const QString key = prefix + QString::fromUtf8(f.key.data(), qsizetype(f.key.size()));
        const auto member = f.member;
        const auto at = [get, member](auto& root) -> M& { return get(root).*member; };
        const bool inOrder = ListsInOrder<Record>::holds(f.key);
        if constexpr (cases::HasFieldTable<M>) {
            eachListRow<M>(key + u'.', at, visit);
        } else if constexpr (OptionalOf<M>::value) {
            using V = typename OptionalOf<M>::Value;
            const auto inside = [at](auto& root) -> V& {
                auto& held = at(root);
                if (!held) held.emplace();
                return *held;
            };
            if constexpr (cases::HasFieldTable<V>)
                eachListRow<V>(key + u'.', inside, visit);
            else if constexpr (cases::ListOf<V>::value || cases::MapOf<V>::value)
                visit(key, inOrder, inside);
        } else if constexpr (cases::ListOf<M>::value || cases::MapOf<M>::value) {
            visit(key, inOrder, at);
        }
    });
}

template <class E>
E madeElement(modeltest::RecordFiller& filler, int n)
{
    E e = filler.make<E>();
    if constexpr (cases::WithId<E>) e.id = QStringLiteral("e%1").arg(n);
    return e;
}

template <class L>
L listOf(std::initializer_list<typename cases::ListOf<L>::Element> elements)
{
    L out;
    for (const auto& e : elements) out.append(e);
    return out;
}

// One case of a list inside a record: the user's list and the other side's, both made from the base.
template <class L>
struct ListCase {
    const char* name;
    L mine;
    L theirs;
    L merged;
    QList<Kind> collisions = {};
};

// The record's list at `at` set to `list` in an otherwise empty record.
template <class Record, class At, class L>
Record holding(const At& at, const L& list)
{
    Record r{};
    at(r) = list;
    return r;
}

template <class Record, class At, class L>
void expectCases(const QString& key, const At& at, const L& base, const QList<ListCase<L>>& table)
{
    for (const ListCase<L>& c : table) {
        SCOPED_TRACE(std::string(c.name) + " in " + key.toStdString());
        const Record b = holding<Record>(at, base);
        const Record m = holding<Record>(at, c.mine);
        const Record t = holding<Record>(at, c.theirs);
        // As a form saves it: the user's changes over the document's record.
        const Record saved = RecordPatch<Record>::between(b, m).appliedTo(t);
        Record expected = t;
        at(expected) = c.merged;
        EXPECT_TRUE(saved == expected);
        // The other side preferred gives the same where nothing collides, and says what collided.
        for (const MergeSide side : {MergeSide::mine, MergeSide::theirs}) {
            MergeChoices choices{side, {}};
            EXPECT_TRUE(mergedRecord(b, m, t, choices) == expected);
            QList<Kind> kinds;
            for (const MergeCollision& collision : choices.collisions) kinds.append(collision.kind);
            EXPECT_EQ(kinds, c.collisions);
        }
    }
}

template <class Record, class At>
void checkListRow(const QString& key, bool inOrder, const At& at, QStringList& seen)
{
    using L = std::remove_cvref_t<decltype(at(std::declval<Record&>()))>;
    seen.append(key);
    modeltest::RecordFiller filler(true);
    if constexpr (cases::MapOf<L>::value) {
        using V = typename L::mapped_type;
        const auto v = [&] { return filler.make<V>(); };
        const V v0 = v(), v1 = v(), c0 = v(), c1 = v(), v2 = v();
        const L base{{QStringLiteral("k0"), v0}, {QStringLiteral("k1"), v1}};
        L mine = base;
        mine[QStringLiteral("k0")] = c0;
        L added = base, changed = base, removed = base;
        added[QStringLiteral("k2")] = v2;
        changed[QStringLiteral("k1")] = c1;
        removed.remove(QStringLiteral("k1"));
        const auto with = [&](L m) {
            m[QStringLiteral("k0")] = c0;
            return m;
        };
        expectCases<Record>(key, at, base,
                            QList<ListCase<L>>{{"another key added meanwhile", mine, added, with(added)},
                                               {"another key changed meanwhile", mine, changed, with(changed)},
                                               {"another key removed meanwhile", mine, removed, with(removed)}});
    } else {
        using E = typename cases::ListOf<L>::Element;
        const E e0 = madeElement<E>(filler, 0), e1 = madeElement<E>(filler, 1), e2 = madeElement<E>(filler, 2),
                e3 = madeElement<E>(filler, 3);
        // The first and second elements as the user, and the other side, change them.
        const auto changedOf = [&](const E& e) {
            E c = filler.make<E>();
            if constexpr (cases::WithId<E>) c.id = e.id;
            return c;
        };
        const E c0 = changedOf(e0), c1 = changedOf(e1);
        const L base = listOf<L>({e0, e1});
        const L mine = listOf<L>({c0, e1});
        const L none{};

        if constexpr (cases::WithId<E>) {
            EXPECT_EQ(listMergeRule<E>(inOrder), ListMergeRule::byId) << key.toStdString();
            QList<ListCase<L>> table{
                {"another element added meanwhile", mine, listOf<L>({e0, e1, e2}), listOf<L>({c0, e1, e2})},
                {"another element changed meanwhile", mine, listOf<L>({e0, c1}), listOf<L>({c0, c1})},
                {"another element removed meanwhile", mine, listOf<L>({e0}), listOf<L>({c0})},
                {"each side adds one, the user's after the element it follows", listOf<L>({c0, e1, e3}),
                 listOf<L>({e0, e1, e2}), listOf<L>({c0, e1, e3, e2})},
                {"the user adds one at the front", listOf<L>({e3, e0, e1}), listOf<L>({e0, c1}), listOf<L>({e3, e0, c1})},
            };
            // Both sides change the same element, in different rows: it takes both.
            QStringList rows = testsupport::rowsDiffering(e0, c0);
            rows.removeAll(QStringLiteral("id"));
            if (rows.size() >= 2) {
                const E mineRow = testsupport::withRowFrom(e0, c0, rows.first());
                const E theirsRow = testsupport::withRowFrom(e0, c0, rows.last());
                const E both = testsupport::withRowFrom(mineRow, c0, rows.last());
                table.append({"the same element, another row of it", listOf<L>({mineRow, e1}), listOf<L>({theirsRow, e1}),
                              listOf<L>({both, e1})});
            }
            expectCases<Record>(key, at, base, table);
        } else if constexpr (cases::plainValue<E>) {
            if (inOrder) return;  // merged by place, as below; none of the records' lists is so far
            EXPECT_EQ(listMergeRule<E>(inOrder), ListMergeRule::asSet) << key.toStdString();
            const L adds = listOf<L>({e0, e1, e2});
            expectCases<Record>(key, at, base,
                                QList<ListCase<L>>{
                                    {"each side adds one", adds, listOf<L>({e0, e1, e3}), listOf<L>({e0, e1, e3, e2})},
                                    {"one removed meanwhile", adds, listOf<L>({e0}), listOf<L>({e0, e2})},
                                    {"each side removes one", listOf<L>({e1}), listOf<L>({e0}), none},
                                    {"both add the same", adds, adds, adds},
                                });
        } else {
            EXPECT_EQ(listMergeRule<E>(inOrder), ListMergeRule::byPosition) << key.toStdString();
            // Merged by place where one side only appended or removed at the end.
            QList<ListCase<L>> table{
                {"another element changed meanwhile", mine, listOf<L>({e0, c1}), listOf<L>({c0, c1})},
                {"one appended meanwhile, the user's element stands", mine, listOf<L>({e0, e1, e2}),
                 listOf<L>({c0, e1, e2})},
                {"the last removed meanwhile, the user's element stands", mine, listOf<L>({e0}), listOf<L>({c0})},
                {"the user appends, the other side's element stands", listOf<L>({e0, e1, e3}), listOf<L>({e0, c1}),
                 listOf<L>({e0, c1, e3})},
                {"the user removes the last, the other side's first stands", listOf<L>({e0}), listOf<L>({c0, e1}),
                 listOf<L>({c0})},
            };
            if constexpr (cases::HasFieldTable<E>) {
                const QStringList rows = testsupport::rowsDiffering(e0, c0);
                if (rows.size() >= 2) {
                    const E mineRow = testsupport::withRowFrom(e0, c0, rows.first());
                    const E theirsRow = testsupport::withRowFrom(e0, c0, rows.last());
                    table.append({"the same element, another row of it", listOf<L>({mineRow, e1}), listOf<L>({theirsRow, e1}),
                                  listOf<L>({testsupport::withRowFrom(mineRow, c0, rows.last()), e1})});
                }
            }
            expectCases<Record>(key, at, base, table);
            // Otherwise the whole list collides, and each choice takes its side's list as it stands
            // (the user's, for a form): both changed the length, one changed an element the other
            // removed, one changed the length elsewhere than at the end while the other changed an
            // element.
            struct Whole {
                const char* name;
                L mine, theirs;
                Kind kind;
            };
            const QList<Whole> whole{
                {"both change the length", listOf<L>({e0}), listOf<L>({e0, e1, e2}), Kind::bothResized},
                {"both append, differently", listOf<L>({e0, e1, e2}), listOf<L>({e0, e1, e3}), Kind::bothResized},
                {"an element changed here, removed there", listOf<L>({e0, c1}), listOf<L>({e0}), Kind::bothChanged},
                {"an element removed here, changed there", listOf<L>({e0}), listOf<L>({e0, c1}), Kind::bothChanged},
                {"one put in front there", mine, listOf<L>({e2, e0, e1}), Kind::bothChanged},
                {"one changed and one appended here", listOf<L>({c0, e1, e2}), listOf<L>({e0, c1}), Kind::bothChanged},
            };
            for (const Whole& c : whole) {
                SCOPED_TRACE(std::string(c.name) + " in " + key.toStdString());
                const Record b = holding<Record>(at, base);
                const Record m = holding<Record>(at, c.mine);
                const Record t = holding<Record>(at, c.theirs);
                Record saved = RecordPatch<Record>::between(b, m).appliedTo(t);
                EXPECT_TRUE(at(saved) == c.mine);
                for (const MergeSide side : {MergeSide::mine, MergeSide::theirs}) {
                    MergeChoices choices{side, {}};
                    Record merged = mergedRecord(b, m, t, choices);
                    EXPECT_TRUE(at(merged) == (side == MergeSide::mine ? c.mine : c.theirs));
                    ASSERT_EQ(choices.collisions, (QList<MergeCollision>{MergeCollision{key, c.kind}}));
                    // The alert is given both lists, element by element.
                    if constexpr (cases::HasFieldTable<E>) {
                        EXPECT_EQ(choices.collisions[0].mineJson, *pennrook::platform::encodeJson(c.mine));
                        EXPECT_EQ(choices.collisions[0].theirsJson, *pennrook::platform::encodeJson(c.theirs));
                    }
                }
            }
        }
    }
}

template <class Record>
QStringList checkEveryListRow()
{
    QStringList seen;
    SCOPED_TRACE(typeid(Record).name());
    const auto self = [](Record& r) -> Record& { return r; };
    eachListRow<Record>(QString(), self, [&](const QString& key, bool inOrder, const auto& at) {
        checkListRow<Record>(key, inOrder, at, seen);
    });
    return seen;
}

}  // namespace

// Every list inside a record, as the records' tables name them, nested records' lists too: the
// user changes one element while the other side adds, changes or removes another, and both edits
// stay; records with ids by their id, records without by place, plain values as sets, maps by key.
TEST(RecordMerge, EveryListInsideARecordTakesBothSidesElementEdits)
{
    QStringList seen;
    seen += checkEveryListRow<CreditLine>();
    seen += checkEveryListRow<Transaction>();
    seen += checkEveryListRow<Bill>();
    seen += checkEveryListRow<Mortgage>();
    seen += checkEveryListRow<Installment>();
    seen += checkEveryListRow<Asset>();
    seen += checkEveryListRow<AssetLot>();
    seen += checkEveryListRow<Goal>();
    seen += checkEveryListRow<SpendingEntry>();
    seen += checkEveryListRow<Budget>();
    seen += checkEveryListRow<RewardRedemption>();
    seen += checkEveryListRow<CustomCategories>();
    seen += checkEveryListRow<ExcludedCategories>();
    // The walk reaches the lists of every kind the records hold.
    for (const char* key : {"transactions", "milesPrograms", "paidPeriods", "pointsProgram.doubleCategories",
                            "cashbackProgram.categories", "schedule.periods", "schedule.amortization", "schedule.paidIds",
                            "prepayments", "schedulePaidIds", "schedulePaymentWeeks", "lots", "history"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(key))) << key;
}

// A collision takes the side the merge is told to prefer and is listed by its row; the two choices
// give the same record in every row that did not collide.
TEST(RecordMerge, ACollisionTakesThePreferredSideAndIsNamedByItsRow)
{
    CreditLine base;
    base.id = QStringLiteral("L");
    base.bankName = QStringLiteral("Harbor");
    base.productName = QStringLiteral("Everyday");
    base.pointsProgram = PointsProgram{};
    base.pointsProgram->pointsPerAmount = 10'000;
    base.milesPrograms = QList<CardMilesProgram>{{QStringLiteral("m1"), QStringLiteral("krisflyer"), 2.5},
                                                 {QStringLiteral("m2"), QStringLiteral("asiamiles"), 4}};
    const auto programme = [](const CreditLine& l, const char* id) -> std::optional<CardMilesProgram> {
        for (const CardMilesProgram& p : l.milesPrograms.value_or(QList<CardMilesProgram>{}))
            if (p.id == QLatin1String(id)) return p;
        return std::nullopt;
    };

    struct Case {
        const char* name;
        std::function<void(CreditLine&)> mine;
        std::function<void(CreditLine&)> theirs;
        MergeCollision collision;
        std::function<void(const CreditLine& merged, MergeSide preferred)> expect;
    };
    const Case table[] = {
        {"a plain row both changed",
         [](CreditLine& l) { l.bankName = QStringLiteral("Bay"); },
         [](CreditLine& l) { l.bankName = QStringLiteral("Cove"); },
         {QStringLiteral("bankName"), Kind::bothChanged},
         [](const CreditLine& l, MergeSide s) { EXPECT_EQ(l.bankName, QString::fromLatin1(s == MergeSide::mine ? "Bay" : "Cove")); }},
        {"a row of one element both changed",
         [](CreditLine& l) { (*l.milesPrograms)[0].unitsPerMile = 3; },
         [](CreditLine& l) { (*l.milesPrograms)[0].unitsPerMile = 3.5; },
         {QStringLiteral("milesPrograms[m1].unitsPerMile"), Kind::bothChanged},
         [&](const CreditLine& l, MergeSide s) { EXPECT_EQ(programme(l, "m1")->unitsPerMile, s == MergeSide::mine ? 3 : 3.5); }},
        {"removed here, changed there",
         [](CreditLine& l) { l.milesPrograms->removeAt(1); },
         [](CreditLine& l) { (*l.milesPrograms)[1].unitsPerMile = 5; },
         {QStringLiteral("milesPrograms[m2]"), Kind::removedMineChangedTheirs},
         [&](const CreditLine& l, MergeSide s) {
             EXPECT_EQ(programme(l, "m2").has_value(), s == MergeSide::theirs);
             if (s == MergeSide::theirs) {
                 EXPECT_EQ(programme(l, "m2")->unitsPerMile, 5);
             }
         }},
        {"changed here, removed there",
         [](CreditLine& l) { (*l.milesPrograms)[1].unitsPerMile = 5; },
         [](CreditLine& l) { l.milesPrograms->removeAt(1); },
         {QStringLiteral("milesPrograms[m2]"), Kind::changedMineRemovedTheirs},
         [&](const CreditLine& l, MergeSide s) {
             EXPECT_EQ(programme(l, "m2").has_value(), s == MergeSide::mine);
             if (s == MergeSide::mine) {
                 EXPECT_EQ(programme(l, "m2")->unitsPerMile, 5);
             }
         }},
        {"both added one id, differently",
         [](CreditLine& l) { l.milesPrograms->append({QStringLiteral("m3"), QStringLiteral("garuda"), 1}); },
         [](CreditLine& l) { l.milesPrograms->append({QStringLiteral("m3"), QStringLiteral("garuda"), 2}); },
         {QStringLiteral("milesPrograms[m3]"), Kind::bothAdded},
         [&](const CreditLine& l, MergeSide s) { EXPECT_EQ(programme(l, "m3")->unitsPerMile, s == MergeSide::mine ? 1 : 2); }},
        {"a nested record removed here, changed there",
         [](CreditLine& l) { l.pointsProgram.reset(); },
         [](CreditLine& l) { l.pointsProgram->pointsPerAmount = 5000; },
         {QStringLiteral("pointsProgram"), Kind::removedMineChangedTheirs},
         [](const CreditLine& l, MergeSide s) { EXPECT_EQ(l.pointsProgram.has_value(), s == MergeSide::theirs); }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        CreditLine mine = base;
        CreditLine theirs = base;
        c.mine(mine);
        c.theirs(theirs);
        // Rows neither side collided on: each side's own change.
        mine.last4 = QStringLiteral("1234");
        theirs.expiry = QStringLiteral("08/29");
        CreditLine results[2];
        for (const MergeSide side : {MergeSide::mine, MergeSide::theirs}) {
            MergeChoices choices{side, {}};
            const CreditLine merged = mergedRecord(base, mine, theirs, choices);
            EXPECT_EQ(choices.collisions, QList<MergeCollision>{c.collision});
            EXPECT_EQ(merged.last4, QStringLiteral("1234"));
            EXPECT_EQ(merged.expiry, QStringLiteral("08/29"));
            c.expect(merged, side);
            results[side == MergeSide::mine ? 0 : 1] = merged;
        }
        // The other rows are alike whichever side is preferred.
        EXPECT_EQ(testsupport::rowsDiffering(results[0], results[1]).size(), 1);
    }
}

// Elements that cannot be told apart by their id (a damaged list repeats one) merge as a whole list.
TEST(RecordMerge, AListWithARepeatedIdMergesWhole)
{
    using Programs = QList<CardMilesProgram>;
    const Programs base{{QStringLiteral("m1"), QStringLiteral("krisflyer"), 2}, {QStringLiteral("m1"), QStringLiteral("asiamiles"), 3}};
    Programs mine = base;
    mine[0].unitsPerMile = 9;
    Programs theirs = base;
    theirs.append({QStringLiteral("m2"), QStringLiteral("garuda"), 1});
    for (const MergeSide side : {MergeSide::mine, MergeSide::theirs}) {
        MergeChoices choices{side, {}};
        EXPECT_EQ(mergedList(base, mine, theirs, choices, QStringLiteral("milesPrograms")), side == MergeSide::mine ? mine : theirs);
        EXPECT_EQ(choices.collisions, (QList<MergeCollision>{MergeCollision{QStringLiteral("milesPrograms"), Kind::bothChanged}}));
    }
}

// A list of the document's own (its cards, its bills) merges by the same rule as a list inside a
// record, and untouched transactions of a long card stay the records they were, not copies.
TEST(RecordMerge, TheDocumentsListsMergeAlikeAndKeepTheirRecordsShared)
{
    TransactionList base;
    for (int i = 0; i < 1000; ++i) {
        Transaction t;
        t.id = QStringLiteral("t%1").arg(i);
        t.date = QStringLiteral("2025-03-01");
        t.amount = i;
        base.append(t);
    }
    TransactionList mine = base;
    mine.edit(10, [](Transaction& t) { t.description = QStringLiteral("Lunch"); });
    TransactionList theirs = base;
    theirs.edit(900, [](Transaction& t) { t.amount = -1; });
    MergeChoices choices;
    TransactionList merged = mergedList(base, mine, theirs, choices, QStringLiteral("transactions"));
    ASSERT_EQ(merged.size(), 1000);
    EXPECT_TRUE(choices.collisions.isEmpty());
    EXPECT_EQ(merged.at(10).description, QStringLiteral("Lunch"));
    EXPECT_EQ(merged.at(900).amount, -1);
    EXPECT_TRUE(merged.sameRecord(500, base, 500));
    EXPECT_TRUE(merged.sameRecord(10, mine, 10));

    // With an element added on each side the list is made anew, of the same records.
    Transaction added;
    added.id = QStringLiteral("new");
    mine.insert(11, added);
    theirs.removeAt(0);
    merged = mergedList(base, mine, theirs, choices, QStringLiteral("transactions"));
    ASSERT_EQ(merged.size(), 1000);
    EXPECT_EQ(merged.at(0).id, QStringLiteral("t1"));
    EXPECT_EQ(merged.at(10).id, QStringLiteral("new"));
    EXPECT_TRUE(merged.sameRecord(500, base, 500));
    EXPECT_EQ(merged.at(11).id, QStringLiteral("t11"));

    QList<Bill> bills{Bill{}, Bill{}};
    bills[0].id = QStringLiteral("b1");
    bills[1].id = QStringLiteral("b2");
    QList<Bill> myBills = bills;
    myBills[0].name = QStringLiteral("Power");
    QList<Bill> theirBills = bills;
    theirBills[1].amount = 250'000;
    const QList<Bill> mergedBills = mergedList(bills, myBills, theirBills, choices, QStringLiteral("bills"));
    EXPECT_EQ(mergedBills, (QList<Bill>{myBills[0], theirBills[1]}));
}

// A list of plain values a record names as ordered merges by place instead of as a set.
TEST(RecordMerge, AListNamedAsOrderedMergesByPlace)
{
    const Steps base{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("a"), QStringLiteral("b")}};
    const Steps mine{{QStringLiteral("b"), QStringLiteral("b")}, {QStringLiteral("b"), QStringLiteral("b")}};
    const Steps theirs{{QStringLiteral("a"), QStringLiteral("c")}, {QStringLiteral("a"), QStringLiteral("c")}};
    MergeChoices choices;
    const Steps merged = mergedRecord(base, mine, theirs, choices);
    EXPECT_EQ(merged.steps, (QList<QString>{QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(merged.tags, QList<QString>{QStringLiteral("c")});
    EXPECT_EQ(listMergeRule<QString>(true), ListMergeRule::byPosition);
}

// A record is another one when its creation stamp differs from the one the form opened on; without
// a stamp on either side (an older record, a kind that keeps none) the id tells it.
TEST(RecordMerge, ARecordMadeAgainUnderItsIdIsAnotherRecord)
{
    CreditLine card;
    card.id = QStringLiteral("L");
    card.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    CreditLine again = card;
    again.createdAt = QStringLiteral("2025-03-01T00:00:00Z");
    CreditLine edited = card;
    edited.bankName = QStringLiteral("Bay");
    EXPECT_TRUE(isSameRecord(card, edited));
    EXPECT_FALSE(isSameRecord(card, again));

    Transaction t;
    t.id = QStringLiteral("bill-power-2025-03");
    Transaction stamped = t;
    stamped.createdAt = QStringLiteral("2025-03-02T08:00:00Z");
    Transaction paidAgain = stamped;
    paidAgain.createdAt = QStringLiteral("2025-03-05T08:00:00Z");
    EXPECT_TRUE(isSameRecord(t, stamped));
    EXPECT_TRUE(isSameRecord(stamped, t));
    EXPECT_FALSE(isSameRecord(stamped, paidAgain));

    Bill bill;
    bill.id = QStringLiteral("b");
    Bill other = bill;
    other.name = QStringLiteral("Internet");
    EXPECT_TRUE(isSameRecord(bill, other));

    // A form's patch knows the record it was made on.
    const auto patch = RecordPatch<CreditLine>::between(card, edited);
    EXPECT_TRUE(patch.isFor(card));
    EXPECT_FALSE(patch.isFor(again));
    const auto refused = patchedIn(QList<CreditLine>{again}, card.id, patch);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), SaveOverRecordError::recordDeleted);
}

}  // namespace recordMergeTest
