// The conflict alert's lines: each value as the page that holds it shows it, in the user's
// language, one line for one amount typed, the partner named where the other side is the partner.

#include "model/sync/CollisionText.h"
#include "model/sync/DocumentMerge.h"

#include "support/HouseholdRecords.h"
#include "model/calendar/Clock.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace collisionTextTest {

using namespace pennrook::model;
using pennrook::locale::AppLanguage;
using sync::CollisionLooks;
using sync::DocumentCollision;
namespace household = testsupport::household;

namespace {

// A fixed day and zone keep the merges independent of when and where the tests run.
const calendar::Clock kClock = calendar::Clock::atDay(QDate(2025, 6, 15), QTimeZone::utc());

// Money as a caller writes it: "Rp" before the base amount; a currency's code before its own.
CollisionLooks looksIn(AppLanguage language)
{
    CollisionLooks looks;
    looks.language = language;
    // The cast drops any fraction and keeps every digit; QString::number would by default write a
    // double of seven digits such as 1'000'001 with an exponent.
    looks.money = [](double v) { return QStringLiteral("Rp%1").arg(qint64(v)); };
    // The stated return type makes this a QString even where Qt's string concatenation yields a
    // builder expression that refers to its temporaries.
    looks.moneyIn = [](const QString& code, double v) -> QString { return code + u' ' + QString::number(v); };
    return looks;
}

AppData aHousehold()
{
    AppData d;
    d.bills = {household::electricityBill()};
    d.creditLines = {household::everydayCard({"taxi"})};
    CreditLine dollars = household::everydayCard({"hotel"});
    // Both cards come from the same helper, so this one gets an id of its own to be merged as a
    // separate record.
    dollars.id = QStringLiteral("usd");
    dollars.bankName = QStringLiteral("Chase");
    dollars.productName = QStringLiteral("Sapphire");
    dollars.currency = QStringLiteral("USD");
    // 790'000 for 50 dollars is 15'800 a dollar; the card case below keeps that rate, with 52
    // giving 821'600 and 55 giving 869'000.
    dollars.transactions.edit(0, [](Transaction& t) {
        t.amount = 790'000;
        t.currencyAmount = 50;
    });
    d.creditLines.append(dollars);
    SpendingEntry lunch;
    lunch.id = QStringLiteral("lunch");
    lunch.category = QStringLiteral("foods_groceries");
    lunch.amount = 150'000;
    lunch.date = QStringLiteral("2025-06-02");
    // 150'000 for 12.5 is 12'000 a unit, the rate by which the foreign currency case below turns
    // 13 into 156'000 and 14 into 168'000.
    lunch.foreignCurrency = QStringLiteral("SGD");
    lunch.foreignAmount = 12.5;
    d.spendingEntries = {lunch};
    d.mortgages = {household::homeLoan()};
    // The schedule is set here because the rate tier case appends to its periods through the
    // optional, which must hold a value by then.
    d.mortgages[0].schedule = MortgageSchedule{QStringLiteral("2025-01-25"), 25, household::homeLoanTiers(), {}, {}, {}, {}};
    return d;
}

QStringList texts(const QList<sync::CollisionLine>& lines)
{
    QStringList out;
    for (const auto& l : lines) out.append(l.text());
    return out;
}

}  // namespace

// Both sides changed one thing: the line gives each value as its page shows it.
TEST(CollisionText, EachValueIsWrittenAsItsPageShowsIt)
{
    const AppData base = aHousehold();
    // Works on a copy, so each side of each case starts from the same untouched base.
    const auto edit = [&](std::function<void(AppData&)> change) {
        AppData out = base;
        change(out);
        return out;
    };
    // The inner lambda captures by value because it outlives this call; a reference to the
    // parameter would dangle once stored in a case.
    const auto entry = [](std::function<void(SpendingEntry&)> change) {
        return [=](AppData& d) { change(d.spendingEntries[0]); };
    };
    struct Case {
        // More than a trace label: for a case without expected lines, the words "category" and
        // "dollars" in it choose which values are checked, so rewording it can change the check.
        const char* what;
        AppLanguage language;
        std::function<void(AppData&)> mine, theirs;
        // Left empty, the case expects exactly one line and has just its two values checked, not
        // the path and wording around them.
        QStringList lines;
    };
    const Case cases[] = {
        {"a category by its name", AppLanguage::en, entry([](SpendingEntry& e) { e.category = QStringLiteral("fashion_clothes"); }),
         entry([](SpendingEntry& e) { e.category = QStringLiteral("transportation"); }),
         {QStringLiteral("Spending \u203A Fashion \u203A Category: here Fashion, on the other device Transport")}},
        {"a category in German", AppLanguage::de, entry([](SpendingEntry& e) { e.category = QStringLiteral("fashion_clothes"); }),
         entry([](SpendingEntry& e) { e.category = QStringLiteral("baby_kids"); }), {}},
        {"a date in the app's form", AppLanguage::en, entry([](SpendingEntry& e) { e.date = QStringLiteral("2025-06-03"); }),
         entry([](SpendingEntry& e) { e.date = QStringLiteral("2025-06-04"); }),
         {QStringLiteral("Spending \u203A Foods \u203A Date: here Jun 3, 2025, on the other device Jun 4, 2025")}},
        {"a date in Indonesian", AppLanguage::id, entry([](SpendingEntry& e) { e.date = QStringLiteral("2025-06-03"); }),
         entry([](SpendingEntry& e) { e.date = QStringLiteral("2025-06-04"); }),
         {QStringLiteral("Belanja \u203A Makanan \u203A Tanggal: di sini 3 Jun 2025, di perangkat lain 4 Jun 2025")}},
        {"an amount typed in a foreign currency, one line",
         AppLanguage::en,
         entry([](SpendingEntry& e) {
             // Both fields change on both sides, yet the user typed one amount, so one line is
             // expected, in the currency typed.
             e.foreignAmount = 13;
             e.amount = 156'000;
         }),
         entry([](SpendingEntry& e) {
             e.foreignAmount = 14;
             e.amount = 168'000;
         }),
         {QStringLiteral("Spending \u203A Foods \u203A Amount: here SGD 13, on the other device SGD 14")}},
        {"an amount typed on a card in dollars, one line",
         AppLanguage::en,
         [](AppData& d) {
             // Here the same holds inside a record's nested list: the amount belongs to a
             // transaction of the card, whose currency gives the code in "USD 52".
             d.creditLines[1].transactions.edit(0, [](Transaction& t) {
                 t.currencyAmount = 52;
                 t.amount = 821'600;
             });
         },
         [](AppData& d) {
             d.creditLines[1].transactions.edit(0, [](Transaction& t) {
                 t.currencyAmount = 55;
                 t.amount = 869'000;
             });
         },
         {}},
        {"an amount in the base currency", AppLanguage::en, [](AppData& d) { d.bills[0].amount = 700'000; },
         [](AppData& d) { d.bills[0].amount = 720'000; },
         {QStringLiteral("Bills \u203A Electricity \u203A Amount: here Rp700000, on the other device Rp720000")}},
        {"a typed text in German quotes", AppLanguage::de, [](AppData& d) { d.bills[0].notes = QStringLiteral("Zähler 5"); },
         [](AppData& d) { d.bills[0].notes = QStringLiteral("Zähler 6"); }, {}},
        {"both sides changed the number of rate tiers", AppLanguage::en,
         [](AppData& d) { d.mortgages[0].schedule->periods.append({QStringLiteral("Floating"), 24, 9.75, 1'200'000, MortgageRateType::floating, {}}); },
         [](AppData& d) { d.mortgages[0].schedule->periods.append({QStringLiteral("Promo"), 6, 5.5, 900'000, MortgageRateType::fixed, {}}); },
         {QStringLiteral("Mortgage \u203A Home \u203A Payment schedule \u203A Interest periods: "
                         "here Fixed \u00B7 12 months \u00B7 0% \u00B7 Rp1000001 \u00B7 Fixed rate; "
                         "Floating \u00B7 24 months \u00B7 9.75% \u00B7 Rp1200000 \u00B7 Floating rate, "
                         "on the other device Fixed \u00B7 12 months \u00B7 0% \u00B7 Rp1000001 \u00B7 Fixed rate; "
                         "Promo \u00B7 6 months \u00B7 5.5% \u00B7 Rp900000 \u00B7 Fixed rate")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AppData mine = edit(c.mine);
        const AppData theirs = edit(c.theirs);
        const auto merged = sync::mergedDocuments(base, mine, theirs, MergeSide::mine, kClock);
        // Without a collision there would be no lines to compare. A failed ASSERT leaves the whole
        // test, so the cases after it do not run.
        ASSERT_FALSE(merged.collisions.isEmpty());
        // The lines are built from the collisions together with all three documents, so these must
        // be the same ones the merge was given.
        const auto lines = sync::collisionLines(merged.collisions, base, mine, theirs, looksIn(c.language));
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(texts(lines), c.lines);
            continue;
        }
        // Guards the reads of the first line below, and shows the lines found when there are more
        // or fewer than one.
        ASSERT_EQ(lines.size(), 1) << texts(lines).join(u'\n').toStdString();
        const QString what = QString::fromLatin1(c.what);
        if (what.contains(u"category")) {
            EXPECT_EQ(lines[0].mine, QStringLiteral("Mode"));
            EXPECT_EQ(lines[0].theirs, QStringLiteral("Kinder"));
        } else if (what.contains(u"dollars")) {
            EXPECT_EQ(lines[0].mine, QStringLiteral("USD 52"));
            EXPECT_EQ(lines[0].theirs, QStringLiteral("USD 55"));
        } else {
            // German quotes open low and close high, unlike the English pair expected in the
            // partner test.
            EXPECT_EQ(lines[0].mine, QStringLiteral("\u201EZ\u00E4hler 5\u201C"));
            EXPECT_EQ(lines[0].theirs, QStringLiteral("\u201EZ\u00E4hler 6\u201C"));
        }
    }
}

// In a household the other side may be the partner: named in the partner's records, and
// throughout when only the partner moved the server's copy; a record the server lacks and this
// device cannot place is told as what is known of it.
TEST(CollisionText, NamesThePartnerAndTellsWhatIsNotOnTheServer)
{
    AppData base = aHousehold();
    // Matches the account id of the partner set below, which makes this bill the partner's record;
    // the card gets no owner and serves as the contrast.
    base.bills[0].ownerAccountId = 7;
    AppData mine = base;
    AppData theirs = base;
    mine.bills[0].amount = 700'000;
    theirs.bills[0].amount = 720'000;
    mine.creditLines[0].bankName = QStringLiteral("BNI");
    theirs.creditLines[0].bankName = QStringLiteral("BRI");
    const auto merged = sync::mergedDocuments(base, mine, theirs, MergeSide::mine, kClock);
    // One collision for the bill's amount and one for the card's bank.
    ASSERT_EQ(merged.collisions.size(), 2);

    CollisionLooks looks = looksIn(AppLanguage::en);
    // Knowing the partner is not enough to name her everywhere: the bill's line says "with Nadia",
    // the card's still "on the other device".
    looks.partner = SyncPartnerRef{7, QStringLiteral("Nadia")};
    QStringList lines = texts(sync::collisionLines(merged.collisions, base, mine, theirs, looks));
    // The order of the lines is not under test; sorting puts Bills before Cards whatever order the
    // merge reports.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Bills \u203A Electricity \u203A Amount: here Rp700000, with Nadia Rp720000"),
                                  QStringLiteral("Cards \u203A BNI Everyday \u203A Bank: here \u201CBNI\u201D, on the other device \u201CBRI\u201D")}));
    // Now the card's line must name the partner too, although the card is not marked as hers.
    looks.onlyPartner = true;
    for (const auto& line : sync::collisionLines(merged.collisions, base, mine, theirs, looks))
        EXPECT_TRUE(line.text().contains(QStringLiteral("with Nadia"))) << line.text().toStdString();

    // A bill this device holds and the server's copy does not, which nothing places.
    AppData held = base;
    // The id and the name differ, so the expected text shows that the line uses the name.
    Bill made = household::electricityBill();
    made.id = QStringLiteral("dk");
    made.name = QStringLiteral("D-k");
    held.bills.append(made);
    // Made by hand instead of by a merge, so the test covers the wording alone and not when a
    // merge raises such a doubt.
    DocumentCollision doubt{QStringLiteral("bills"), QStringLiteral("dk"), {QString(), MergeCollision::Kind::changedMineRemovedTheirs}};
    // This flag goes with the wording that leaves open whether the bill was deleted elsewhere or
    // never arrived, in place of the two values.
    doubt.notOnServer = true;
    // The base stands in for the other side because it lacks the bill; the name can therefore come
    // from this device's document alone.
    for (const auto& [language, text] :
         {std::pair{AppLanguage::en, QStringLiteral("Bills \u203A D-k: not on the server: it may have been deleted on another device, or never arrived")},
          std::pair{AppLanguage::id, QStringLiteral("Tagihan \u203A D-k: tidak ada di server: mungkin sudah dihapus di perangkat lain, atau tidak pernah sampai")}})
        EXPECT_EQ(texts(sync::collisionLines({doubt}, base, held, base, looksIn(language))), QStringList{text});
}

}  // namespace collisionTextTest
