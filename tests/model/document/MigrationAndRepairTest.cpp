/*
 * Tests what decoding does to older stored documents: transaction ids that occur twice are
 * replaced, and categories in use are collected into the category lists. The helpers build small
 * JSON documents from text, decoding runs the repair or the migration, and the result is compared
 * with ids and lists worked out by hand. Where it matters, the result is encoded and decoded once
 * more to show that a second pass changes nothing. One test calls the id repair directly to check
 * that lists without repeats keep their storage.
 */
#include "model/ModelTestSupport.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>

namespace migrationAndRepairTest {

using namespace pennrook::model;
using namespace pennrook::platform;
using modeltest::decodeOrFail;
using modeltest::encodeOrFail;

namespace {

// The repaired id written out by hand: SHA-256 of the line id, a zero byte and the transaction's
// JSON with sorted keys.
QString expectedLegacyId(const char* lineId, const char* sortedTransactionJson)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(lineId));
    // The length must be given: a view made from the literal alone ends at the first zero byte and
    // would add nothing to the hash.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArrayView(sortedTransactionJson));
    // toHex gives 64 lower-case digits for the 32 bytes of SHA-256, the form the pattern in the
    // first test asks for.
    return QStringLiteral("legacy-tx-") + QString::fromLatin1(hash.result().toHex());
}

// `lines` is the inside of a JSON array: the caller puts the commas between the objects. The same
// holds for `transactions` in line().
QByteArray documentWithLines(const QByteArray& lines)
{
    return R"({"creditLines":[)" + lines + "]}";
}

// The id goes into the text as it is, so it must not hold characters that JSON escapes, such as
// quotes.
QByteArray line(const char* id, const QByteArray& transactions)
{
    return R"({"id":")" + QByteArray(id) +
           R"(","type":"credit_card","bankName":"B","productName":"P","totalLimit":1,"dueDay":1,"theme":"ink",)"
           R"("createdAt":"2024-01-01T00:00:00Z","transactions":[)" +
           transactions + "]}";
}

// The default amount of 5 appears again in the sorted JSON the tests hash, so changing it here
// means changing it there.
QByteArray tx(const char* id, int amount = 5)
{
    return R"({"id":")" + QByteArray(id) + R"(","date":"2025-01-01","description":"x","amount":)" +
           QByteArray::number(amount) + "}";
}

QList<QString> ids(const CreditLine& l)
{
    QList<QString> out;
    for (const auto& t : l.transactions) out.append(t.id);
    return out;
}

}  // namespace

TEST(TransactionIdRepair, LaterHoldersInALineGetTheLegacyForm)
{
    // The two holders of "A" differ in amount, so the values at the end show which of them got the
    // new id: the first keeps "A", and the one with 7 is renamed and keeps its other fields.
    const AppData doc = decodeOrFail<AppData>(documentWithLines(line("L", tx("A") + "," + tx("B") + "," + tx("A", 7))));
    const auto& t = doc.creditLines[0].transactions;
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].id, QStringLiteral("A"));
    EXPECT_EQ(t[1].id, QStringLiteral("B"));
    EXPECT_EQ(t[2].id, expectedLegacyId("L", R"({"amount":7,"date":"2025-01-01","description":"x","id":"A"})"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^legacy-tx-[0-9a-f]{64}$")).match(t[2].id).hasMatch());
    EXPECT_EQ(t[2].amount, 7);
    EXPECT_EQ(t[2].date, QStringLiteral("2025-01-01"));

    // Deterministic: the same stored document gives the same ids, and the repaired one is stable.
    const AppData again = decodeOrFail<AppData>(documentWithLines(line("L", tx("A") + "," + tx("B") + "," + tx("A", 7))));
    EXPECT_EQ(again, doc);
    EXPECT_EQ(decodeOrFail<AppData>(encodeOrFail(doc)), doc);
}

TEST(TransactionIdRepair, IdenticalRepeatsCountUpFromTheBaseId)
{
    // The second and third records have the same JSON and the same line, so both hash to the same
    // base id. The second takes it; the third finds it in use and gets "-1".
    const AppData doc = decodeOrFail<AppData>(documentWithLines(line("L", tx("A") + "," + tx("A") + "," + tx("A"))));
    const QString base = expectedLegacyId("L", R"({"amount":5,"date":"2025-01-01","description":"x","id":"A"})");
    EXPECT_EQ(ids(doc.creditLines[0]), (QList<QString>{QStringLiteral("A"), base, base + QStringLiteral("-1")}));
}

TEST(TransactionIdRepair, ABaseIdAlreadyInUseGetsTheNextCounter)
{
    const QString base = expectedLegacyId("L", R"({"amount":5,"date":"2025-01-01","description":"x","id":"A"})");
    // A record on another card that already has the id the repair is going to work out.
    const QByteArray taken = tx(base.toUtf8().constData(), 9);
    const AppData doc =
        decodeOrFail<AppData>(documentWithLines(line("M", taken) + "," + line("L", tx("A") + "," + tx("A"))));
    EXPECT_EQ(doc.creditLines[0].transactions[0].id, base);
    // The repair of the second "A" arrives at `base`, which the card "M" holds, and so moves on to
    // "-1". Ids in use have to be looked up across the cards, not just within the line being
    // repaired.
    EXPECT_EQ(ids(doc.creditLines[1]), (QList<QString>{QStringLiteral("A"), base + QStringLiteral("-1")}));
}

TEST(TransactionIdRepair, RepeatsAcrossCardsAreRepairedToo)
{
    // The document check demands ids unique across all cards, so a repeat on a second card must
    // be repaired as well, or the document would fail every later check.
    const AppData doc = decodeOrFail<AppData>(documentWithLines(line("L1", tx("A")) + "," + line("L2", tx("A"))));
    EXPECT_EQ(doc.creditLines[0].transactions[0].id, QStringLiteral("A"));
    // The hash takes the id of the card that holds the repeat, "L2", not that of the card where
    // "A" came first.
    EXPECT_EQ(doc.creditLines[1].transactions[0].id,
              expectedLegacyId("L2", R"({"amount":5,"date":"2025-01-01","description":"x","id":"A"})"));
}

TEST(TransactionIdRepair, NothingRepeatedKeepsTheSameStorage)
{
    // This document has been through decoding, so it has no repeated ids left to repair.
    const AppData doc = modeltest::fixtureDocument();
    const auto repaired = CreditLine::repairDuplicateTransactionIds(doc.creditLines);
    ASSERT_TRUE(repaired.has_value());
    // Equal addresses mean the very same list came back, not an equal one.
    EXPECT_EQ(repaired->constData(), doc.creditLines.constData());

    // With a repeat in one line, the other lines keep sharing their transactions.
    QList<CreditLine> lines = doc.creditLines;
    // Needs a second card with at least one transaction in the fixture. The non-const access gives
    // `lines` its own storage, so `doc` keeps the list without the repeat.
    lines[1].transactions.append(lines[1].transactions.first());
    const auto fixed = CreditLine::repairDuplicateTransactionIds(lines);
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ((*fixed)[0].transactions.storage(), doc.creditLines[0].transactions.storage());
    EXPECT_NE((*fixed)[1].transactions.last().id, lines[1].transactions.first().id);
}

TEST(CategoryMigration, CollectsCategoriesInUseInOrder)
{
    // No version markers are given, which counts as not yet migrated. The entries include things
    // to be passed over: an empty category, the "__total__" budget key, and categories that come
    // up more than once.
    const AppData doc = decodeOrFail<AppData>(R"({
        "spendingEntries":[{"id":"s1","type":"expense","category":"food","amount":1,"date":"2025-01-01","subcategory":"Snacks"},
                           {"id":"s2","type":"income","category":"salary","amount":1,"date":"2025-01-01"},
                           {"id":"s3","type":"expense","category":"","amount":1,"date":"2025-01-01"}],
        "creditLines":[{"id":"c","type":"credit_card","bankName":"B","productName":"P","totalLimit":1,"dueDay":1,
                        "theme":"ink","createdAt":"x","transactions":[
                          {"id":"t1","date":"2025-01-01","description":"d","amount":1,"category":"transport","subcategory":"Taxi"},
                          {"id":"t2","date":"2025-01-01","description":"d","amount":1,"category":"food","subcategory":"Snacks"},
                          {"id":"t3","date":"2025-01-01","description":"d","amount":1,"category":"rent","subcategory":"Flat"},
                          {"id":"t4","date":"2025-01-01","description":"d","amount":1,"category":"gifts","subcategory":""}],
                        "pointsProgram":{"enabled":true,"pointsPerAmount":1,"doubleCategories":["dining","food"]},
                        "cashbackProgram":{"enabled":true,"ratePercent":1,"categories":["fuel"]}}],
        "budgets":[{"id":"b1","categoryKey":"__total__","month":"total:weekly","amount":1},
                   {"id":"b2","categoryKey":"bills","month":"weekly","amount":1}],
        "builtInCategoryOverrides":{"expense":{"zoo":"Zoo","health":"Health"},"income":{"bonus":"Bonus"},
                                    "asset":{"stocks":"Shares"}},
        "customSubcategories":{"rent":["Kost"]},
        "assets":[{"id":"a","name":"n","category":"gold","value":1,"updatedAt":"2025-01-01"}],
        "assetCategoryHistory":[{"date":"2025-01-01","category":"crypto","value":1}],
        "customCategories":{"expense":["mine"],"bill":["Streaming"]}
    })");
    const auto s = [](std::initializer_list<const char*> texts) {
        QList<QString> out;
        for (const char* t : texts) out.append(QString::fromUtf8(t));
        return out;
    };
    // What was there stays first ("mine"). Then come the spending entries (food), the card
    // transactions (transport, rent, gifts), the points and cashback programs (dining, fuel), the
    // budgets (bills) and the overrides. A category is added where it is first met, so the later
    // uses of "food" add nothing. The overrides come in key order, health before zoo, although the
    // JSON has zoo first.
    EXPECT_EQ(doc.customCategories.expense,
              s({"mine", "food", "transport", "rent", "gifts", "dining", "fuel", "bills", "health", "zoo"}));
    EXPECT_EQ(doc.customCategories.income, s({"salary", "bonus"}));
    // The same for assets: those held now, then the history, then the overrides.
    EXPECT_EQ(doc.customCategories.asset, s({"gold", "crypto", "stocks"}));
    EXPECT_EQ(doc.customCategories.bill, s({"Streaming"}));  // never migrated
    EXPECT_EQ(doc.customCategories.spendingVersion, 1);
    EXPECT_EQ(doc.customCategories.assetVersion, 1);
    // "rent" had its own list before, so its subcategories in use are not added; an empty
    // subcategory still makes an (empty) entry.
    EXPECT_EQ(doc.customSubcategories.value(QStringLiteral("rent")), s({"Kost"}));
    // "Snacks" is used by a spending entry and by a transaction, and is listed once.
    EXPECT_EQ(doc.customSubcategories.value(QStringLiteral("food")), s({"Snacks"}));
    EXPECT_EQ(doc.customSubcategories.value(QStringLiteral("transport")), s({"Taxi"}));
    // Asked first because value() gives an empty list for a missing key too, so the next check
    // would pass without the entry.
    ASSERT_TRUE(doc.customSubcategories.contains(QStringLiteral("gifts")));
    EXPECT_TRUE(doc.customSubcategories.value(QStringLiteral("gifts")).isEmpty());

    // Decoding the written result again changes nothing: the markers are 1 now.
    EXPECT_EQ(decodeOrFail<AppData>(encodeOrFail(doc)), doc);
}

TEST(CategoryMigration, CurrentDocumentsAreLeftAlone)
{
    // Both markers are 1, so "food" and "gold" are in use and still not added. A list the user has
    // emptied thus stays empty when the document is read again.
    const AppData doc = decodeOrFail<AppData>(
        R"({"customCategories":{"spendingVersion":1,"assetVersion":1},)"
        R"("spendingEntries":[{"id":"s","type":"expense","category":"food","amount":1,"date":"2025-01-01"}],)"
        R"("assets":[{"id":"a","name":"n","category":"gold","value":1,"updatedAt":"2025-01-01"}]})");
    EXPECT_TRUE(doc.customCategories.expense.isEmpty());
    EXPECT_TRUE(doc.customCategories.asset.isEmpty());

    // Only the asset list when only its marker is old.
    const AppData assetsOnly = decodeOrFail<AppData>(
        R"({"customCategories":{"spendingVersion":1},)"
        R"("spendingEntries":[{"id":"s","type":"expense","category":"food","amount":1,"date":"2025-01-01"}],)"
        R"("assets":[{"id":"a","name":"n","category":"gold","value":1,"updatedAt":"2025-01-01"}]})");
    EXPECT_TRUE(assetsOnly.customCategories.expense.isEmpty());
    // The two markers work apart: the missing asset marker brings in "gold", while the spending
    // marker of 1 keeps "food" out.
    EXPECT_EQ(assetsOnly.customCategories.asset, QList<QString>{QStringLiteral("gold")});
}

}  // namespace migrationAndRepairTest
