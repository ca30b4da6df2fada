// Subcategories of an expense category: the list under its key, and the records that carry a
// subcategory by name.

#include "model/TestDocuments.h"
#include "model/categories/SubcategoryChanges.h"

#include <gtest/gtest.h>

namespace subcategoryChangesTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

const QString kFood = QStringLiteral("foods_groceries");
const QString kCoffee = QStringLiteral("Coffee");
const QString kKopi = QStringLiteral("Kopi");

// Amount and date are the same in all entries, so those built here differ in id, type, category
// and subcategory, the values that the operations are tested on.
SpendingEntry entry(const QString& id, SpendingType type, const QString& category, std::optional<QString> sub)
{
    SpendingEntry e;
    e.id = id;
    e.type = type;
    e.category = category;
    e.subcategory = std::move(sub);
    e.amount = 10'000;
    e.date = QStringLiteral("2025-03-01");
    return e;
}

// A card transaction with a subcategory added. The sign of the amount is left to the caller, since
// refunds must be renamed too.
Transaction carrying(const QString& id, double amount, const QString& category, std::optional<QString> sub)
{
    Transaction t = tx(id, QStringLiteral("2025-03-02"), amount, category);
    t.subcategory = std::move(sub);
    return t;
}

// Builds a new document on each call, so a test may change its own. Coffee is used under two
// categories and in both expense and income records, which catches an operation that goes by the
// name alone.
AppData document()
{
    AppData d;
    // Coffee stands in the middle, so a rename that moved it to the end, or a removal that
    // disturbed its neighbours, would show.
    d.customSubcategories.insert(kFood, {QStringLiteral("Lunch"), kCoffee, QStringLiteral("Snacks")});
    d.customSubcategories.insert(QStringLiteral("transport"), {kCoffee});
    d.spendingEntries = {
        entry(QStringLiteral("e1"), SpendingType::expense, kFood, kCoffee),
        entry(QStringLiteral("e2"), SpendingType::income, kFood, kCoffee),          // income: left alone
        entry(QStringLiteral("e3"), SpendingType::expense, QStringLiteral("transport"), kCoffee),  // other category
        entry(QStringLiteral("e4"), SpendingType::expense, kFood, QStringLiteral("Lunch")),
    };
    // The first line mixes records that a rename of food's Coffee must change with one that it
    // must not. The second has no Coffee at all and serves to check that such a line is left
    // whole.
    d.creditLines = {line(QStringLiteral("card"), CreditLineType::creditCard, 0,
                          {carrying(QStringLiteral("t1"), 25'000, kFood, kCoffee),
                           carrying(QStringLiteral("t2"), -25'000, kFood, kCoffee),  // a refund, renamed too
                           carrying(QStringLiteral("t3"), 8'000, QStringLiteral("transport"), kCoffee)}),
                     line(QStringLiteral("untouched"), CreditLineType::debitCard, 0,
                          {carrying(QStringLiteral("t4"), 1'000, kFood, QStringLiteral("Lunch"))})};
    return d;
}

}  // namespace

TEST(SubcategoryChanges, NamesAreTrimmedOfSpacesAndTabsOnly)
{
    EXPECT_EQ(categories::trimmedSubcategoryName(QStringLiteral("  Coffee ")), kCoffee);
    // A no-break space is cut like an ordinary one, while the line break in the next check stays
    // part of the name.
    EXPECT_EQ(categories::trimmedSubcategoryName(QStringLiteral("\tCoffee\u00A0")), kCoffee);
    EXPECT_EQ(categories::trimmedSubcategoryName(QStringLiteral("Coffee\n")), QStringLiteral("Coffee\n"));
    // A name of blanks becomes empty, which is how a caller can tell that nothing was typed.
    EXPECT_EQ(categories::trimmedSubcategoryName(QStringLiteral(" \t ")), QString());
}

TEST(SubcategoryChanges, AddingAppendsOnceAndRemovingKeepsTheKey)
{
    const AppData d = document();
    // The operations return a new document and leave the one passed in as it was, which is why d
    // can be reused and compared against throughout.
    const AppData added = categories::addingSubcategory(d, kFood, QStringLiteral("Bakery"));
    EXPECT_EQ(added.customSubcategories.value(kFood).last(), QStringLiteral("Bakery"));
    EXPECT_EQ(categories::addingSubcategory(d, kFood, kCoffee), d);  // already there
    // "health" has no list yet; adding creates it with this one name.
    EXPECT_EQ(categories::addingSubcategory(d, QStringLiteral("health"), kCoffee).customSubcategories.value(QStringLiteral("health")),
              QList<QString>{kCoffee});

    // Two removals in one: the inner call takes Coffee from transport, where it is the sole name,
    // and the outer one takes it from food.
    const AppData removed = categories::removingSubcategory(categories::removingSubcategory(d, QStringLiteral("transport"), kCoffee),
                                                kFood, kCoffee);
    EXPECT_EQ(removed.customSubcategories.value(kFood), (QList<QString>{QStringLiteral("Lunch"), QStringLiteral("Snacks")}));
    // value() also gives an empty list for a key that is absent, so the emptiness check below
    // would not notice a lost key without this one.
    ASSERT_TRUE(removed.customSubcategories.contains(QStringLiteral("transport")));
    EXPECT_TRUE(removed.customSubcategories.value(QStringLiteral("transport")).isEmpty());
    // Records keep the name they carried.
    EXPECT_EQ(removed.spendingEntries, d.spendingEntries);
    EXPECT_EQ(removed.creditLines, d.creditLines);
}

TEST(SubcategoryChanges, RenamingRewritesExpenseRecordsOfTheCategoryOnly)
{
    const AppData d = document();
    const AppData renamed = categories::renamingSubcategory(d, kFood, kCoffee, kKopi);
    // The new name takes the place of the old one, so the order the user arranged is kept.
    EXPECT_EQ(renamed.customSubcategories.value(kFood),
              (QList<QString>{QStringLiteral("Lunch"), kKopi, QStringLiteral("Snacks")}));
    EXPECT_EQ(renamed.customSubcategories.value(QStringLiteral("transport")), QList<QString>{kCoffee});

    EXPECT_EQ(renamed.spendingEntries[0].subcategory, kKopi);
    EXPECT_EQ(renamed.spendingEntries[1].subcategory, kCoffee);  // income
    EXPECT_EQ(renamed.spendingEntries[2].subcategory, kCoffee);  // another category
    // A record of the right type and category but with another subcategory, Lunch, comes through
    // unchanged.
    EXPECT_EQ(renamed.spendingEntries[3], d.spendingEntries[3]);

    const auto& card = renamed.creditLines[0].transactions;
    EXPECT_EQ(card[0].subcategory, kKopi);
    // The refund of -25000 is renamed like the purchase; the sign plays no part in choosing
    // records.
    EXPECT_EQ(card[1].subcategory, kKopi);
    EXPECT_EQ(card[2].subcategory, kCoffee);
    // Renaming builds a new record, so the amount and the id are checked to have been carried
    // over.
    EXPECT_EQ(card[0].amount, 25'000);
    EXPECT_EQ(card[0].id, QStringLiteral("t1"));
    // Equality of contents comes first; the check after it is stricter and fails if an equal copy
    // was made.
    EXPECT_EQ(renamed.creditLines[1], d.creditLines[1]);
    // The untouched line still shares its transactions with the old document.
    EXPECT_TRUE(renamed.creditLines[1].transactions.isSharedWith(d.creditLines[1].transactions));
}

TEST(SubcategoryChanges, RenamingOntoAPresentNameMergesAndAMissingNameChangesNothing)
{
    AppData d = document();
    // Replaces food's list with one that already holds the target name, so the rename would
    // otherwise leave Kopi in it twice.
    d.customSubcategories.insert(kFood, {kKopi, kCoffee});
    const AppData merged = categories::renamingSubcategory(d, kFood, kCoffee, kKopi);
    EXPECT_EQ(merged.customSubcategories.value(kFood), QList<QString>{kKopi});
    // The records follow even when the list merely loses a name; otherwise they would carry one
    // that is no longer listed.
    EXPECT_EQ(merged.spendingEntries[0].subcategory, kKopi);

    // Tea is not listed under food, so the whole document comes back equal, records included.
    EXPECT_EQ(categories::renamingSubcategory(d, kFood, QStringLiteral("Tea"), kKopi), d);
    // Letter case counts: a real rename.
    const AppData upper = categories::renamingSubcategory(document(), kFood, kCoffee, QStringLiteral("COFFEE"));
    EXPECT_EQ(upper.customSubcategories.value(kFood)[1], QStringLiteral("COFFEE"));
    EXPECT_EQ(upper.spendingEntries[0].subcategory, QStringLiteral("COFFEE"));
}

TEST(SubcategoryChanges, RenamingAcrossCardsOfManyBlocksRewritesExactlyTheCarriers)
{
    // Cards of several blocks each, with carriers in the first and last places, runs of them and
    // blocks with none; each transaction against the same one with only its subcategory changed.
    AppData d = document();
    QList<CreditLine> lines;
    for (int c = 0; c < 3; ++c) {
        QList<Transaction> transactions;
        for (int i = 0; i < 700; ++i) {
            // Chooses the records to be renamed: the first and the last, one in seven, and an
            // unbroken run from 300 to 559. The last needs its own condition, because 699 % 7 is
            // 6. The third card gets none.
            const bool carries = c != 2 && (i == 0 || i == 699 || i % 7 == 3 || (i >= 300 && i < 560));
            // The condition is read as (carries || i % 2), so carriers and odd positions are food
            // and the remaining even ones are transport.
            const QString category = carries || i % 2 ? kFood : QStringLiteral("transport");
            // Coffee under another category is not this one's.
            const std::optional<QString> sub = carries || (category != kFood && i % 3 == 0) ? std::optional(kCoffee)
                                               : i % 5 == 0 ? std::optional(QStringLiteral("Lunch"))
                                                            : std::nullopt;
            // Position 5 is food with Lunch, position 6 is transport with Coffee, and position 1
            // is food with nothing, so each near miss occurs. Amount and id differ by position, so
            // a record put in the wrong place would be noticed.
            transactions.append(carrying(QStringLiteral("t%1-%2").arg(c).arg(i), 1'000 + i, category, sub));
        }
        lines.append(line(QStringLiteral("card%1").arg(c), CreditLineType::creditCard, 0, transactions));
    }
    d.creditLines = lines;
    const AppData renamed = categories::renamingSubcategory(d, kFood, kCoffee, kKopi);
    ASSERT_EQ(renamed.creditLines.size(), 3);
    for (int c = 0; c < 3; ++c) {
        const TransactionList& before = d.creditLines[c].transactions;
        const TransactionList& after = renamed.creditLines[c].transactions;
        // Stops before the loop when a record was lost or added, since both lists are read with
        // the same index.
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            // Starts from the old record and changes the subcategory alone, so the comparison
            // covers the other fields too.
            Transaction expected = before[i];
            // Worked out from the record itself and not from the formula that built it, so a slip
            // in that formula cannot hide a wrong rename.
            const bool carries = expected.category == kFood && expected.subcategory == kCoffee;
            if (carries) expected.subcategory = kKopi;
            EXPECT_EQ(after[i], expected) << c << " " << i;
            // What is not renamed is the old document's record.
            EXPECT_EQ(after.sameRecord(i, before, i), !carries) << c << " " << i;
        }
    }
    // The third card has Coffee under transport but not under food, so its whole list is still the
    // old document's.
    EXPECT_TRUE(renamed.creditLines[2].transactions.isSharedWith(d.creditLines[2].transactions));
}

// "Café" typed with "é" or with "e" and a combining accent is one name in every operation; letter
// case still makes two.
TEST(SubcategoryChanges, CanonicallyEqualSpellingsAreOneName)
{
    const QString composed = QStringLiteral("Caf\u00E9");
    const QString decomposed = QStringLiteral("Cafe\u0301");
    // Makes sure that the two literals really differ. QString compares code units, and one has a
    // single character where the other has two; if they were equal, the test would prove nothing.
    ASSERT_NE(composed, decomposed);
    EXPECT_TRUE(categories::sameSubcategoryName(composed, decomposed));
    EXPECT_FALSE(categories::sameSubcategoryName(composed, QStringLiteral("caf\u00E9")));
    // The accent counts: equal spellings are joined, but letters are not reduced to their base
    // form.
    EXPECT_FALSE(categories::sameSubcategoryName(composed, QStringLiteral("Cafe")));

    AppData d;
    d.customSubcategories.insert(kFood, {QStringLiteral("Lunch"), composed});
    // Both spellings occur in the records while the list holds the composed one, so each operation
    // has to match across spellings in the list and in the records.
    d.spendingEntries = {entry(QStringLiteral("e1"), SpendingType::expense, kFood, decomposed),
                         entry(QStringLiteral("e2"), SpendingType::expense, kFood, composed)};
    d.creditLines = {line(QStringLiteral("card"), CreditLineType::creditCard, 0,
                          {carrying(QStringLiteral("t1"), 25'000, kFood, decomposed)})};

    EXPECT_EQ(categories::addingSubcategory(d, kFood, decomposed), d);
    // Gives the spelling that the list holds, so that a new record can carry the listed one. A
    // name that is not listed comes back as it was passed in.
    EXPECT_EQ(categories::listedSubcategoryName(d, kFood, decomposed), composed);
    EXPECT_EQ(categories::listedSubcategoryName(d, kFood, QStringLiteral("Tea")), QStringLiteral("Tea"));
    EXPECT_EQ(categories::removingSubcategory(d, kFood, decomposed).customSubcategories.value(kFood), QList<QString>{QStringLiteral("Lunch")});
    // Renaming into its own other spelling changes nothing, and loses nothing.
    EXPECT_EQ(categories::renamingSubcategory(d, kFood, composed, decomposed), d);

    // Asked for in the decomposed spelling, the composed entry of the list is replaced, and the
    // records in either spelling follow.
    const AppData renamed = categories::renamingSubcategory(d, kFood, decomposed, kKopi);
    EXPECT_EQ(renamed.customSubcategories.value(kFood), (QList<QString>{QStringLiteral("Lunch"), kKopi}));
    EXPECT_EQ(renamed.spendingEntries[0].subcategory, kKopi);
    EXPECT_EQ(renamed.spendingEntries[1].subcategory, kKopi);
    EXPECT_EQ(renamed.creditLines[0].transactions[0].subcategory, kKopi);

    // Renaming onto a name listed in the other spelling merges into it.
    AppData two = d;
    two.customSubcategories.insert(kFood, {composed, kKopi});
    // Kopi becomes "Café" in the decomposed spelling, which the list already holds as composed.
    // One entry remains, in the spelling that was there before.
    EXPECT_EQ(categories::renamingSubcategory(two, kFood, kKopi, decomposed).customSubcategories.value(kFood), QList<QString>{composed});

    const QList<QString> order{decomposed, QStringLiteral("Lunch")};
    // The new order counts as the same set of names although one is spelled the other way, and it
    // is stored just as given. This can change the spelling in the list.
    EXPECT_EQ(categories::orderingSubcategories(d, kFood, order).customSubcategories.value(kFood), order);
}

TEST(SubcategoryChanges, OrderIsStoredWholeWhileItHoldsTheSameNames)
{
    const QList<QString> order{QStringLiteral("Snacks"), QStringLiteral("Lunch"), kCoffee};
    const AppData d = document();
    EXPECT_EQ(categories::orderingSubcategories(d, kFood, order).customSubcategories.value(kFood), order);
    // Worked out before a name came or went: dropped rather than losing or reviving a name.
    EXPECT_EQ(categories::orderingSubcategories(d, kFood, {kCoffee, QStringLiteral("Lunch")}), d);
    // The number of names is right, but Tea has taken the place of Snacks. Comparing sizes would
    // let this pass, so the names themselves have to be compared.
    EXPECT_EQ(categories::orderingSubcategories(d, kFood, {kCoffee, QStringLiteral("Lunch"), QStringLiteral("Tea")}), d);
}

TEST(SubcategoryChanges, ARenamedCategoryTakesItsSubcategoriesChoicesAlong)
{
    // Choices of subcategories are stored under "sub::", the category and the name. The entries
    // cover one plain move, one clash with the target, and two keys that resemble Cafe's and must
    // stay.
    const QMap<QString, QString> icons{
        {QStringLiteral("sub::Cafe::Latte"), QStringLiteral("cup.and.saucer.fill")},
        {QStringLiteral("sub::Cafe::Tea"), QStringLiteral("leaf.fill")},
        {QStringLiteral("sub::Cafes::Tea"), QStringLiteral("drop.fill")},  // another category with a longer name
        {QStringLiteral("sub::Coffee::Tea"), QStringLiteral("star.fill")},  // the target's own choice
        {QStringLiteral("expense::Cafe"), QStringLiteral("fork.knife")},
    };
    const QMap<QString, QString> moved = categories::movingSubcategoryOverrides(icons, QStringLiteral("Cafe"), QStringLiteral("Coffee"));
    // Four of the five entries remain. Latte moves to Coffee. Tea existed under both, so the
    // target keeps "star.fill" and Cafe's "leaf.fill" is dropped. "sub::Cafes::Tea" stays, because
    // the category must match up to its "::". "expense::Cafe" is the category's own choice and is
    // not moved here.
    const QMap<QString, QString> expected{
        {QStringLiteral("sub::Coffee::Latte"), QStringLiteral("cup.and.saucer.fill")},
        {QStringLiteral("sub::Coffee::Tea"), QStringLiteral("star.fill")},
        {QStringLiteral("sub::Cafes::Tea"), QStringLiteral("drop.fill")},
        {QStringLiteral("expense::Cafe"), QStringLiteral("fork.knife")},
    };
    EXPECT_EQ(moved, expected);
    // The same function works on the colour map, whose values are numbers; the keys follow the
    // same form.
    const QMap<QString, qint64> colours{{QStringLiteral("sub::Cafe::Latte"), 3}};
    EXPECT_EQ(categories::movingSubcategoryOverrides(colours, QStringLiteral("Cafe"), QStringLiteral("Coffee")),
              (QMap<QString, qint64>{{QStringLiteral("sub::Coffee::Latte"), 3}}));
}

}  // namespace subcategoryChangesTest
