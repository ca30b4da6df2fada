/*
 * Reads the document, its records and the sync reply from JSON, and checks the values, the text
 * written back and the errors for text that does not read. Where the text must read, the tests go
 * through decodeOrFail and encodeOrFail; where the result itself matters they call decodeJson,
 * which gives either a value or an error with a path. Exact text is compared in many places, so a
 * change to key order, to the form of numbers or to which members are left out fails here. Each
 * test builds its own document or text, so none depends on another having run.
 */
#include "model/ModelTestSupport.h"

#include "model/document/SyncResponse.h"
#include "platform/JsonListInParallel.h"

namespace documentJsonTest {

using namespace pennrook::model;
using namespace pennrook::platform;
using modeltest::decodeOrFail;
using modeltest::encodeOrFail;

TEST(DocumentJson, RealisticDocumentRoundTrips)
{
    const AppData doc = modeltest::fixtureDocument();
    // These spot checks tie the test to a filled fixture: a nearly empty document would survive
    // the round trip as well and prove little. The size is asserted first because the lines after
    // it index into the list.
    ASSERT_EQ(doc.creditLines.size(), 3);
    EXPECT_EQ(doc.creditLines[0].transactions[1].amount, 2412345.67);
    EXPECT_EQ(doc.creditLines[2].currency, QStringLiteral("USD"));
    EXPECT_EQ(doc.goals[1].source, GoalSource::debitCard(QStringLiteral("card-mandiri")));
    EXPECT_EQ(doc.mortgages[0].schedule->amortization[2][0], 1200000.1);
    EXPECT_EQ(doc.assets[1].pricing, AssetPricingMode::manual);

    const QByteArray once = encodeOrFail(doc);
    const AppData again = decodeOrFail<AppData>(once);
    EXPECT_EQ(again, doc);
    EXPECT_EQ(encodeOrFail(again), once);  // stable text: keys in a fixed order, numbers exact
    // What a newer version wrote stays, after the members this one knows.
    EXPECT_TRUE(once.endsWith(R"("someFutureKey":{"ignored":true}})"));
    // The comma right after the digits pins the number form: a whole amount is written as
    // 25000000, without a fraction or an exponent.
    EXPECT_TRUE(once.contains(R"("totalLimit":25000000,)"));
}

// A document large enough to have its cards and entries decoded while its text is parsed reads
// exactly as one decoded afterwards: the same records, the same repair of a repeated id, and the
// same error and path for a transaction that does not read.
TEST(DocumentJson, ALargeDocumentReadsAlikeWithItsListsDecodedWhileParsed)
{
    const AppData fixture = modeltest::fixtureDocument();
    AppData large = fixture;
    large.creditLines.clear();
    // Cards are taken from the fixture in turn, so with three of them card-3 starts as a copy of
    // the first again. Eight cards of 300 transactions make 2,400.
    for (int c = 0; c < 8; ++c) {
        CreditLine line = fixture.creditLines[c % fixture.creditLines.size()];
        line.id = QStringLiteral("card-%1").arg(c);
        // The seed is the first card's list whatever card is being built, so a fixture card with
        // few transactions gets its 300 as well.
        const TransactionList seed = fixture.creditLines[0].transactions;
        line.transactions.clear();
        for (int i = 0; i < 300; ++i) {
            Transaction t = seed[i % seed.size()];
            // The id spells out the position: tx-5-123 is transaction 123 of card 5. The text
            // edits below find their place by it, and the indexes in the checks rely on it.
            t.id = QStringLiteral("tx-%1-%2").arg(c).arg(i);
            line.transactions.append(t);
        }
        large.creditLines.append(line);
    }
    // These follow the entries the fixture already had, since only the cards were cleared.
    for (int i = 0; i < 1200; ++i) {
        SpendingEntry e = fixture.spendingEntries[i % fixture.spendingEntries.size()];
        e.id = QStringLiteral("entry-%1").arg(i);
        large.spendingEntries.append(e);
    }
    // The yardstick for the comparisons: parsed without naming any early lists, and decoded only
    // once the parse is done.
    const auto afterwards = [](const QByteArray& json) { return JsonDocument::parse(json).value().decode<AppData>(); };

    const QByteArray bytes = encodeOrFail(large);
    {
        // Shows that both lists really were decoded during the parse. Without this, the
        // comparisons below could pass with everything decoded afterwards.
        const auto parsed = JsonDocument::parse(bytes, JsonDocument::maxDepth, AppData::earlyLists()).value();
        EXPECT_NE(json_detail::claimEarlyList(parsed.root().member("creditLines"), typeid(CreditLine)), nullptr);
        EXPECT_NE(json_detail::claimEarlyList(parsed.root().member("spendingEntries"), typeid(SpendingEntry)), nullptr);
    }
    EXPECT_EQ(decodeJson<AppData>(bytes).value(), large);

    QByteArray repeated = bytes;
    // Card 6 now repeats an id of card 1. The closing quote in the pattern keeps tx-6-100 to
    // tx-6-109 from matching.
    repeated.replace("\"id\":\"tx-6-10\"", "\"id\":\"tx-1-10\"");
    const auto repaired = decodeJson<AppData>(repeated);
    ASSERT_TRUE(repaired.has_value());
    // Equality covers the replacement id too, so both ways must work out the same one. The later
    // holder is the one renamed, here transaction 10 of card 6.
    EXPECT_EQ(*repaired, afterwards(repeated).value());
    EXPECT_TRUE(repaired->creditLines[6].transactions[10].id.startsWith(QStringLiteral("legacy-tx-")));

    QByteArray broken = bytes;
    // Searching onward from the id finds the amount of that very transaction, which works because
    // id is written before amount.
    const qsizetype at = broken.indexOf("\"amount\":", broken.indexOf("\"id\":\"tx-5-123\""));
    // sizeof counts the closing zero, so 10 - 1 = 9 steps just past the key and its colon. An
    // amount of 5 becomes the text "x", and the 5 moves to a new member named was. The result is
    // still well-formed JSON, so it is the decoding that fails and not the parse.
    broken.insert(at + qsizetype(sizeof("\"amount\":")) - 1, "\"x\",\"was\":");
    const auto failed = decodeJson<AppData>(broken);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), afterwards(broken).error());
    EXPECT_EQ(failed.error().path, QStringLiteral("creditLines[5].transactions[123].amount"));
}

TEST(DocumentJson, EmptyObjectIsTheEmptyDocument)
{
    const AppData doc = decodeOrFail<AppData>("{}");
    EXPECT_EQ(doc, AppData::empty());
    EXPECT_EQ(AppData{}, AppData::empty());
    // Shows what is written even when empty: the lists, the category maps and the base currency.
    // Optionals such as mainCurrency are left out.
    EXPECT_EQ(encodeOrFail(AppData::empty()),
              R"({"creditLines":[],"sharedLimitGroups":[],"bills":[],"mortgages":[],"installments":[],"assets":[],)"
              R"("netWorthHistory":[],"assetCategoryHistory":[],"spendingEntries":[],)"
              R"("customCategories":{"spendingVersion":1,"assetVersion":1,"expense":[],"income":[],"asset":[],"bill":[]},)"
              R"("builtInCategoryOverrides":{"expense":{},"income":{},"asset":{},"bill":{}},"customSubcategories":{},)"
              R"("goals":[],"rewardRedemptions":[],"budgets":[],"baseCurrency":"IDR"})");
}

TEST(DocumentJson, DocumentLevelFieldRules)
{
    struct Case {
        const char* json;
        const char* failurePath;  // nullptr: decodes
    };
    // Null counts as absent for the lists and the base currency, but not for the amount of a
    // budget. A wrong type refuses the document for some members and is passed over for others,
    // such as sharingPreferences and currencyRates.
    const Case cases[] = {
        {R"({"baseCurrency":"idr"})", "baseCurrency"},
        {R"({"baseCurrency":5})", "baseCurrency"},
        {R"({"baseCurrency":null})", nullptr},
        {R"({"bills":{},"baseCurrency":"USD"})", "baseCurrency"},  // another base is refused as that first
        {R"({"customCategories":"x"})", "customCategories"},
        {R"({"builtInCategoryOverrides":[]})", "builtInCategoryOverrides"},
        {R"({"featuredGoalId":1})", "featuredGoalId"},
        {R"({"bills":{}})", "bills"},
        {R"({"bills":null,"goals":null})", nullptr},
        {R"({"customSubcategories":"x","sharingPreferences":[1],"excludedCategories":{"expense":5},)"
         R"("mainCurrency":5,"currencyRates":"x"})",
         nullptr},
        {R"({"budgets":[{"id":"b","categoryKey":"k","month":"m","amount":null}]})", "budgets[0].amount"},
        {R"({"creditLines":[{"id":"c","type":"credit_card","bankName":"B","productName":"P","totalLimit":1,)"
         R"("dueDay":1,"theme":"Graphite","transactions":[],"createdAt":"x"}]})",
         "creditLines[0].theme"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto r = decodeJson<AppData>(QByteArrayView(c.json));
        if (!c.failurePath) {
            // A failed assertion leaves the whole test, so the rows after it are not tried.
            ASSERT_TRUE(r.has_value()) << r.error().message().toStdString();
            continue;
        }
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().path, QString::fromUtf8(c.failurePath)) << r.error().message().toStdString();
    }
    // The path does not tell which rule refused the text; the description and kind do. Lower case
    // idr is refused here, although mainCurrency takes usd and raises it to USD.
    const auto idr = decodeJson<AppData>(R"({"baseCurrency":"idr"})");
    EXPECT_EQ(idr.error().description, QStringLiteral("Unsupported state currency"));
    EXPECT_EQ(idr.error().kind, DecodeError::Kind::dataCorrupted);
}

TEST(DocumentJson, LenientSettingsAreDroppedOrCleaned)
{
    // A wrong type leaves these settings unset and does not fail the document. customSubcategories
    // is not an optional, so it ends up empty.
    const AppData dropped = decodeOrFail<AppData>(
        R"({"customSubcategories":"x","sharingPreferences":[1],"excludedCategories":{"expense":5},"mainCurrency":5})");
    EXPECT_TRUE(dropped.customSubcategories.isEmpty());
    EXPECT_FALSE(dropped.sharingPreferences.has_value());
    EXPECT_FALSE(dropped.excludedCategories.has_value());
    EXPECT_FALSE(dropped.mainCurrency.has_value());

    // Rates of 0 and -1 are removed one by one, and the rest of the map stays.
    const AppData rates = decodeOrFail<AppData>(
        R"({"mainCurrency":"usd","currencyRates":{"USD":0,"JPY":-1,"SGD":11900.5}})");
    EXPECT_EQ(rates.mainCurrency, QStringLiteral("USD"));
    ASSERT_TRUE(rates.currencyRates.has_value());
    EXPECT_EQ(rates.currencyRates->keys(), QList<QString>{QStringLiteral("SGD")});

    // Losing its only rate leaves the map present and empty, and it is written as such. That
    // differs from having no map, which would be left out.
    const AppData allDropped = decodeOrFail<AppData>(R"({"currencyRates":{"USD":0}})");
    ASSERT_TRUE(allDropped.currencyRates.has_value());
    EXPECT_TRUE(allDropped.currencyRates->isEmpty());
    EXPECT_TRUE(encodeOrFail(allDropped).contains(R"("currencyRates":{})"));
}

TEST(DocumentJson, RecordsKeepOptionalsAbsentAndListsPresent)
{
    // Absent optionals are left out; present empty lists stay present.
    const auto line = decodeOrFail<CreditLine>(
        R"({"id":"c","type":"debit_card","bankName":"B","productName":"P","totalLimit":1,"dueDay":1,)"
        R"("statementDay":null,"theme":"clay","transactions":[],"createdAt":"x","paidPeriods":[]})");
    EXPECT_FALSE(line.statementDay.has_value());
    EXPECT_EQ(encodeOrFail(line),
              R"({"id":"c","type":"debit_card","bankName":"B","productName":"P","totalLimit":1,"dueDay":1,)"
              R"("theme":"clay","transactions":[],"createdAt":"x","paidPeriods":[]})");

    const auto points = decodeOrFail<PointsProgram>(R"({"enabled":true,"pointsPerAmount":1000})");
    EXPECT_EQ(encodeOrFail(points), R"({"enabled":true,"pointsPerAmount":1000})");

    const auto entry = decodeOrFail<SpendingEntry>(
        R"({"id":"s","type":"expense","category":"c","amount":125000,"date":"2025-01-01","subcategory":null,"x":1})");
    // The null subcategory is gone, while x, which the record does not know, is written back after
    // the known members.
    EXPECT_EQ(encodeOrFail(entry),
              R"({"id":"s","type":"expense","category":"c","amount":125000,"date":"2025-01-01","x":1})");

    const auto plan = decodeOrFail<Installment>(
        R"({"id":"i","name":"n","provider":"p","totalAmount":1,"remainingBalance":1,"monthlyInstallment":1,)"
        R"("remainingMonths":0,"dueDay":1,"schedulePaidIds":null})");
    // A null list is absent too, unlike the empty paidPeriods above, which is written back as an
    // empty list.
    EXPECT_EQ(encodeOrFail(plan), R"({"id":"i","name":"n","provider":"p","totalAmount":1,"remainingBalance":1,)"
                                  R"("monthlyInstallment":1,"remainingMonths":0,"dueDay":1})");

    const auto prepayment = decodeOrFail<MortgagePrepayment>(
        R"({"id":"p","date":"2024-01-01","principal":1,"penaltyRate":0,"penaltyAmount":0,"otherFees":0,)"
        R"("effect":"lower_payment"})");
    EXPECT_EQ(prepayment.effect, MortgagePrepaymentEffect::lowerPayment);
    EXPECT_TRUE(encodeOrFail(prepayment).contains(R"("effect":"lower_payment")"));
}

TEST(DocumentJson, RecordFailuresNameTheirKey)
{
    struct Case {
        const char* json;
        const char* path;
    };
    // Generic because the calls pass results for different record types. The assertion has to come
    // before error() is read; when it fails it leaves only this lambda, so the calls after it
    // still run.
    const auto check = [](auto decoded, const Case& c) {
        ASSERT_FALSE(decoded.has_value()) << c.json;
        EXPECT_EQ(decoded.error().path, QString::fromUtf8(c.path)) << c.json;
    };
    // A required member that is missing is reported under its own key, just like one with a bad
    // value.
    check(decodeJson<CreditLine>(R"({"id":"c","type":"credit_card","bankName":"B","productName":"P","totalLimit":1,)"
                                 R"("dueDay":1,"theme":"ink","createdAt":"x"})"),
          {"", "transactions"});
    // 15.5 is a number but not a whole one, and it is refused, not rounded.
    check(decodeJson<CreditLine>(R"({"id":"c","type":"credit_card","bankName":"B","productName":"P","totalLimit":1,)"
                                 R"("dueDay":1,"statementDay":15.5,"theme":"ink","transactions":[],"createdAt":"x"})"),
          {"", "statementDay"});
    // The first transaction reads, so the failing one has index 1, counted from zero. The text "2"
    // is not turned into a number.
    check(decodeJson<CreditLine>(R"({"id":"c","type":"credit_card","bankName":"B","productName":"P","totalLimit":1,)"
                                 R"("dueDay":1,"theme":"ink","transactions":[{"id":"t1","date":"d","description":"x","amount":1},)"
                                 R"({"id":"t2","date":"d","description":"x","amount":"2"}],"createdAt":"x"})"),
          {"", "transactions[1].amount"});
    check(decodeJson<CashbackProgram>(R"({"enabled":true})"), {"", "ratePercent"});
    check(decodeJson<CardMilesProgram>(R"({"id":"m","catalogId":"c","unitsPerMile":"2"})"), {"", "unitsPerMile"});
    // Case counts in raw values: monthly gets past frequency in the next two calls, Monthly does
    // not.
    check(decodeJson<Bill>(R"({"id":"b","name":"n","category":"c","amount":1,"frequency":"Monthly","dueDay":1,)"
                           R"("autoDebit":false})"),
          {"", "frequency"});
    check(decodeJson<Bill>(R"({"id":"b","name":"n","category":"c","amount":1,"frequency":"monthly","dueDay":1.5,)"
                           R"("autoDebit":false})"),
          {"", "dueDay"});
    // autoDebit is required, so null fails and does not read as false.
    check(decodeJson<Bill>(R"({"id":"b","name":"n","category":"c","amount":1,"frequency":"monthly","dueDay":1,)"
                           R"("autoDebit":null})"),
          {"", "autoDebit"});
    // A failure inside schedule is reported from the record's top, with the two keys joined by a
    // dot.
    check(decodeJson<Mortgage>(R"({"id":"m","propertyName":"p","bankName":"b","originalLoan":1,"remainingBalance":1,)"
                               R"("paymentFrequency":"monthly","monthlyInstallment":1,"tenorMonths":1,"dueDay":1,)"
                               R"("schedule":{"startDate":"2024-01-01","bankDueDay":1,"periods":[],"amortization":[],)"
                               R"("dates":[]}})"),
          {"", "schedule.paidIds"});
    check(decodeJson<SpendingEntry>(R"({"id":"s","type":"expense","category":"c","amount":1,"date":"d",)"
                                    R"("ownerAccountId":12.5})"),
          {"", "ownerAccountId"});
    check(decodeJson<RewardRedemption>(R"({"id":"r","lineId":"l","source":"miles","sourceAmount":1,"date":"d",)"
                                       R"("kind":"miles"})"),
          {"", "source"});
    check(decodeJson<Asset>(R"({"id":"a","name":"n","category":"c","value":1})"), {"", "updatedAt"});
    check(decodeJson<Asset>(R"({"id":"a","name":"n","category":"c","value":1,"updatedAt":"d","pricing":"Auto"})"),
          {"", "pricing"});
    check(decodeJson<Asset>(R"({"id":"a","name":"n","category":"c","value":1,"updatedAt":"d",)"
                            R"("lots":[{"id":"l","date":"d","type":"hold","units":1,"price":1}]})"),
          {"", "lots[0].type"});
    check(decodeJson<Goal>(R"({"id":"g","name":"n","targetAmount":1,"source":{"type":"manual"}})"), {"", "createdAt"});
    // The members needed depend on the type: debit_card fails without a lineId, while the manual
    // source in the next test reads without one.
    check(decodeJson<GoalSource>(R"({"type":"debit_card"})"), {"", "lineId"});
}

TEST(DocumentJson, GoalSourceAndEntryKinds)
{
    const auto unknown = decodeJson<GoalSource>(R"({"type":"crypto_wallet"})");
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().path, QStringLiteral("type"));
    EXPECT_EQ(unknown.error().description, QStringLiteral("Unknown GoalSource type crypto_wallet"));
    // A member this kind does not take is kept as one a newer version wrote.
    const auto manual = decodeOrFail<GoalSource>(R"({"type":"manual","assetId":"a"})");
    EXPECT_EQ(manual.kind, GoalSource::Kind::manual);
    EXPECT_EQ(encodeOrFail(manual), R"({"type":"manual","assetId":"a"})");
    EXPECT_EQ(encodeOrFail(GoalSource::asset(QStringLiteral("a"))), R"({"type":"asset","assetId":"a"})");

    // An entry's kind is more forgiving than a source's type: unknown text such as bonus reads as
    // update. A kind that is not text, such as 3, still fails.
    const auto entry = decodeOrFail<GoalEntry>(R"({"id":"e","date":"2024-01-01","change":5,"kind":"bonus"})");
    EXPECT_EQ(entry.kind, GoalEntryKind::update);
    EXPECT_FALSE(decodeJson<GoalEntry>(R"({"id":"e","date":"2024-01-01","change":5,"kind":3})").has_value());
}

TEST(SyncRecords, JsonForms)
{
    // Nothing in the reply is required, and nothing is written for an empty one, unlike the
    // document, which writes its lists even when empty.
    const auto empty = decodeOrFail<SyncResponse>("{}");
    EXPECT_EQ(empty, SyncResponse{});
    EXPECT_EQ(encodeOrFail(empty), "{}");
    EXPECT_EQ(encodeOrFail(decodeOrFail<SyncRevisions>("{}")), "{}");

    EXPECT_FALSE(decodeJson<SyncPartnerRef>(R"({"id":4})").has_value());
    const auto badRevisions = decodeJson<SyncResponse>(R"({"revisions":5,"paired":true})");
    ASSERT_FALSE(badRevisions.has_value());
    EXPECT_EQ(badRevisions.error().path, QStringLiteral("revisions"));
    // The nested document keeps its own rules: a base currency it refuses fails the whole reply
    // and does not just leave the state absent.
    const auto badState = decodeJson<SyncResponse>(R"({"state":{"baseCurrency":"USD"}})");
    ASSERT_FALSE(badState.has_value());
    EXPECT_EQ(badState.error().description, QStringLiteral("Unsupported state currency"));

    const auto full = decodeOrFail<SyncResponse>(
        R"({"state":{},"updatedAt":"2025-03-01 10:00:00","revisions":{"own":"r1"},"paired":true,)"
        R"("partner":{"id":77,"username":"dita"}})");
    // An empty object for the state is a present, empty document, not an absent one.
    EXPECT_EQ(full.state, AppData::empty());
    EXPECT_EQ(full.partner, (SyncPartnerRef{77, QStringLiteral("dita")}));
    EXPECT_EQ(decodeOrFail<SyncResponse>(encodeOrFail(full)), full);
}

TEST(DocumentSettings, SharingAndExcludedCategories)
{
    EXPECT_EQ(fromRawString<SharingCategory>(std::string_view("Wallet")), std::nullopt);
    EXPECT_EQ(allSharingCategories().size(), 8);
    EXPECT_EQ(allSharingCategories().first(), SharingCategory::wallet);

    // Only the category that was set gets an entry. The wallet has none and still counts as
    // shared, so sharing is the default.
    const AppData shared = AppData::empty().settingSharing(SharingCategory::goals, false);
    ASSERT_TRUE(shared.sharingPreferences.has_value());
    EXPECT_EQ(shared.sharingPreferences->size(), 1);
    EXPECT_FALSE(shared.isShared(SharingCategory::goals));
    EXPECT_TRUE(shared.isShared(SharingCategory::wallet));

    // A side missing from the text reads as empty, and both sides are written back.
    const auto onlyIncome = decodeOrFail<ExcludedCategories>(R"({"income":["gift"]})");
    EXPECT_EQ(encodeOrFail(onlyIncome), R"({"expense":[],"income":["gift"]})");

    const ExcludedCategories excluded{{QStringLiteral("food"), QStringLiteral("transport"), QStringLiteral("food")}, {}};
    // Counting food again must remove both of its copies; one left behind would keep it excluded.
    EXPECT_EQ(excluded.settingCounted(SpendingType::expense, QStringLiteral("food"), true).expense,
              QList<QString>{QStringLiteral("transport")});
    // Excluding food when it is already there twice leaves it once, at the end: food, transport,
    // food becomes transport, food.
    EXPECT_EQ(excluded.settingCounted(SpendingType::expense, QStringLiteral("food"), false).expense,
              (QList<QString>{QStringLiteral("transport"), QStringLiteral("food")}));
    // Only the side of the given type changes, so the expense list keeps even its repeated food.
    EXPECT_EQ(excluded.settingCounted(SpendingType::income, QStringLiteral("food"), false).expense, excluded.expense);
}

}  // namespace documentJsonTest
