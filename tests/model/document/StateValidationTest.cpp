#include "model/ModelTestSupport.h"

#include "model/document/StateValidation.h"

namespace stateValidationTest {

using namespace pennrook::model;
using namespace pennrook::platform;

namespace {

// Runs the document check on a JSON text; returns the failure path, or "" when it passes.
QString check(const QByteArray& json, bool allowDuplicates = false)
{
    auto doc = JsonDocument::parse(json);
    EXPECT_TRUE(doc.has_value()) << json.constData();
    if (!doc) return QStringLiteral("<not json>");
    const auto r = StateValidation::checkDocument(doc->root(), allowDuplicates);
    return r ? QString() : r.error().path;
}

QByteArray bills(const QByteArray& body) { return R"({"bills":[)" + body + "]}"; }

QByteArray bill(const QByteArray& extra, const QByteArray& id = R"("b1")")
{
    return R"({"id":)" + id + R"(,"name":"n","category":"c","amount":1,"frequency":"monthly","dueDay":1,"autoDebit":false)" +
           extra + "}";
}

QByteArray cards(const QByteArray& a, const QByteArray& b)
{
    return R"({"creditLines":[{"id":"c1","transactions":[)" + a + R"(]},{"id":"c2","transactions":[)" + b + "]}]}";
}

}  // namespace

TEST(StateValidation, RulesAndTheirPaths)
{
    struct Case {
        QByteArray json;
        const char* path;  // "" passes
        bool allowDuplicates = false;
    };
    const QByteArray longId = '"' + QByteArray(200, 'x') + '"';
    const QByteArray tooLongId = '"' + QByteArray(201, 'x') + '"';
    const Case cases[] = {
        {R"({"sharingPreferences":[]})", ""},
        {R"({"sharingPreferences":[true]})", "sharingPreferences"},
        {R"({"customCategories":5})", "customCategories"},
        {bills(bill(R"(,"dueDay":0)")), "state.bills.dueDay"},
        {bills(bill(R"(,"frequency":"weekly","dueDay":9)")), "bills.dueDay"},
        {bills(bill(R"(,"frequency":"yearly","dueMonth":13)")), "bills.dueMonth"},
        {R"({"installments":[{"id":"i","remainingMonths":0}]})", ""},
        {R"({"mortgages":[{"id":"m","tenorMonths":0}]})", "state.mortgages.tenorMonths"},
        {R"({"mortgages":[{"id":"m","tenorMonths":12.5}]})", "state.mortgages.tenorMonths"},
        {R"({"mortgages":[{"id":"m","tenorMonths":true}]})", ""},
        {R"({"mortgages":[{"id":"m","schedule":{"bankDueDay":32}}]})", "state.mortgages.schedule.bankDueDay"},
        {R"({"mortgages":[{"id":"m","schedule":{"periods":[{"months":1200},{"months":1}]}}]})", "schedule.periods"},
        {R"({"mortgages":[{"id":"m","schedule":{"amortization":[[1,2],[3]]}}]})", "schedule.amortization"},
        {R"({"mortgages":[{"id":"m","schedule":{"amortization":[[1,2],3]}}]})", ""},
        {R"({"spendingEntries":[{"id":"s","amount":1e15}]})", ""},
        {R"({"spendingEntries":[{"id":"s","amount":1.0000001e15}]})", "state.spendingEntries.amount"},
        {R"({"assets":[{"id":"a","lots":[{"id":"l","units":1.0000001e15}]}]})", "state.assets.lots.units"},
        {R"({"assets":[{"id":"a","lots":[{"id":"l","price":-1e16}]}]})", "state.assets.lots.price"},
        {R"({"mortgages":[{"id":"m","schedule":{"amortization":[[1,2e15]]}}]})", "state.mortgages.schedule.amortization"},
        {R"({"goals":[{"id":"g","targetAmount":-1}]})", "state.goals.targetAmount"},
        {R"({"spendingEntries":[{"id":"s","date":""}]})", ""},
        {R"({"spendingEntries":[{"id":"s","date":"2025-13-01"}]})", "state.spendingEntries.date"},
        {R"({"spendingEntries":[{"id":"s","date":"2025-02-30"}]})", "state.spendingEntries.date"},
        {R"({"spendingEntries":[{"id":"s","date":"2024-02-29"}]})", ""},
        {R"({"spendingEntries":[{"id":"s","date":"2025-2-01"}]})", "state.spendingEntries.date"},
        {R"({"spendingEntries":[{"id":"s","amount":-5}]})", "spendingEntries.amount"},
        {cards(R"({"id":"t1"})", R"({"id":"t1"})"), "transactions.id"},
        {cards(R"({"id":"t1"},{"id":"t1"})", ""), "state.creditLines.transactions.id"},
        {cards(R"({"id":"t1"})", R"({"id":"t1"})"), "", true},
        {cards(R"({"id":"t1"},{"id":"t1"})", ""), "", true},
        {bills(bill("", R"("a/b")")), "state.bills.id"},
        {bills(bill("", R"("a\\b")")), "state.bills.id"},
        {bills(bill("", R"("a..b")")), "state.bills.id"},
        {bills(bill("", R"("  \n ")")), "state.bills.id"},
        {bills(bill("", R"("a\u0000b")")), "state.bills.id"},
        {bills(bill("", R"(7)")), "state.bills.id"},
        {bills(bill("", tooLongId)), "state.bills.id"},
        {bills(bill("", longId)), ""},
        {bills(bill("") + "," + bill("")), "state.bills.id"},
        {R"({"bills":[{"name":"x"}]})", "bills.id"},
        {R"({"bills":null})", "bills"},
        {R"({"bills":[]})", ""},
        {R"({"bills":[1]})", "bills"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.constData());
        EXPECT_EQ(check(c.json, c.allowDuplicates), QString::fromUtf8(c.path));
    }
}

TEST(StateValidation, SizeLimits)
{
    const auto list = [](int n) -> QByteArray {
        QByteArray body = R"({"netWorthHistory":[)";
        for (int i = 0; i < n; ++i) body += i ? ",1" : "1";
        return body + "]}";
    };
    EXPECT_EQ(check(list(20000)), QString());
    EXPECT_EQ(check(list(20001)), QStringLiteral("state.netWorthHistory"));

    QByteArray many = "{";
    for (int i = 0; i < 26; ++i) many += (i ? "," : "") + QByteArray(R"("k)") + QByteArray::number(i) + R"(":)" + list(19999);
    many += "}";
    EXPECT_EQ(check(many), QStringLiteral("too many values"));
}

TEST(StateValidation, ValidateChecksTheWrittenDocument)
{
    AppData doc = modeltest::fixtureDocument();
    EXPECT_TRUE(StateValidation::validate(doc).has_value());

    QList<CreditLine> lines = doc.creditLines;
    lines[1].transactions.edit(0, [&](auto& t) { t.id = lines[0].transactions[0].id; });  // one id on two cards
    const auto dup = StateValidation::validate(doc.withCreditLines(lines));
    ASSERT_FALSE(dup.has_value());
    ASSERT_NE(dup.error().invalid(), nullptr);
    EXPECT_EQ(dup.error().invalid()->path, QStringLiteral("transactions.id"));
    EXPECT_EQ(dup.error().message(), QStringLiteral("Invalid data: transactions.id"));
    EXPECT_EQ(dup.error().invalid()->textKey(), QStringLiteral("dataTransfer.invalidData"));

    lines = doc.creditLines;
    lines[0].totalLimit = std::numeric_limits<double>::infinity();
    const auto inf = StateValidation::validate(doc.withCreditLines(lines));
    ASSERT_FALSE(inf.has_value());
    EXPECT_TRUE(std::holds_alternative<EncodeError>(inf.error().error));
    // The pass that writes the text fails alike, unwritable before invalid.
    const auto written = StateValidation::encodeValidated(doc.withCreditLines(lines));
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error(), inf.error());
}

TEST(StateValidation, DayKeys)
{
    for (const char* good : {"2024-02-29", "2025-12-31", "0001-01-01", "2000-02-29"})
        EXPECT_TRUE(StateValidation::isValidDayKey(std::string_view(good))) << good;
    for (const char* bad : {"2025-02-29", "1900-02-29", "2025-04-31", "0000-01-01", "2025-00-10", "2025-01-00",
                            "2025-1-010", "2025/01/01", "2025-01-01T", " 2025-01-1", "２０２５-01-01"})
        EXPECT_FALSE(StateValidation::isValidDayKey(QString::fromUtf8(bad))) << bad;
}

TEST(StateValidation, RecordsAndParsedTextGiveTheSameVerdict)
{
    // validate() checks the records directly; the backup reader checks parsed text; a commit checks
    // the records on the pass that writes their text. All must judge every document alike, and the
    // text written must be the plain writer's.
    const AppData base = modeltest::fixtureDocument();
    const auto edit = [&](auto change) {
        AppData d = base;
        change(d);
        return d;
    };
    const QList<std::pair<AppData, const char*>> documents = {
        {base, ""},
        {edit([](AppData& d) { d.bills[0].id = QStringLiteral("../etc"); }), "state.bills.id"},
        {edit([](AppData& d) { d.spendingEntries[0].date = QStringLiteral("2025-02-29"); }), "state.spendingEntries.date"},
        {edit([](AppData& d) { d.spendingEntries[1].amount = -1; }), "spendingEntries.amount"},
        {edit([](AppData& d) { d.bills[2].dueDay = 9; }), "bills.dueDay"},
        {edit([](AppData& d) { d.bills[1].dueMonth = 13; }), "bills.dueMonth"},
        {edit([](AppData& d) { d.mortgages[0].schedule->periods[0].months = 1200; }), "schedule.periods"},
        {edit([](AppData& d) { d.mortgages[0].schedule->amortization[1].append(5); }), "schedule.amortization"},
        {edit([](AppData& d) { d.installments[0].remainingMonths = 1201; }), "state.installments.remainingMonths"},
        {edit([](AppData& d) { d.goals[0].history->append(d.goals[0].history->first()); }), "state.goals.history.id"},
        {edit([](AppData& d) { d.creditLines[1].transactions.append(d.creditLines[1].transactions[0]); }),
         "state.creditLines.transactions.id"},
        {edit([](AppData& d) { d.netWorthHistory = QList<NetWorthSnapshot>(20001, d.netWorthHistory[0]); }),
         "state.netWorthHistory"},
        {edit([](AppData& d) { d.assets[0].lots->first().id = QString(QChar(0)); }), "state.assets.lots.id"},
    };
    for (const auto& [doc, path] : documents) {
        SCOPED_TRACE(path);
        const auto direct = StateValidation::validate(doc);
        EXPECT_EQ(direct ? QString() : direct.error().invalid()->path, QString::fromUtf8(path));
        EXPECT_EQ(check(modeltest::encodeOrFail(doc)), QString::fromUtf8(path));
        const auto written = StateValidation::encodeValidated(doc, 64);
        EXPECT_EQ(written ? QString() : written.error().invalid()->path, QString::fromUtf8(path));
        if (written) {
            EXPECT_EQ(*written, modeltest::encodeOrFail(doc));
        }
    }
}

}  // namespace stateValidationTest
