// Two computers of one account change the same record at once, against the development server: the
// second one's push is refused, merged with the server's copy and sent again. One table: every kind
// of record the document lists (taken from the document's own table) × the ways two devices' changes
// meet. Each row checks both devices' documents and the server's, the figures that follow from the
// merged fields, and what each user is told.
#include "StoreTestSupport.h"
#include "support/HouseholdRecords.h"

#include "model/document/DocumentFields.h"
#include "model/document/RecordMerge.h"
#include "model/goals/GoalChanges.h"
#include "model/loans/InstallmentSchedule.h"
#include "model/loans/MortgageChanges.h"
#include "server/ServerMessages.h"

#include <QtCore/QSet>
#include <QtCore/QTimeZone>

#include <boost/json/parse.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace twoDeviceMergeTest {

using namespace storetest;
using namespace pennrook::model;
using Change = AppDataStore::Change;
namespace household = testsupport::household;

namespace {

// Two documents' JSON, told apart where they first differ.
std::string difference(const std::optional<AppData>& a, const std::optional<AppData>& b)
{
    // Two missing documents count as equal and give the empty string, which the test takes as "no
    // difference". One missing gives a message, so neither optional is dereferenced below unless
    // both hold a document.
    if (!a || !b) return a.has_value() == b.has_value() ? std::string() : std::string("one is missing");
    const QByteArray x = *pennrook::platform::encodeJson(*a);
    const QByteArray y = *pennrook::platform::encodeJson(*b);
    if (x == y) return {};
    // The scan ends at the first differing byte, or at the end of the shorter text when that text
    // is the start of the longer one.
    qsizetype at = 0;
    while (at < x.size() && at < y.size() && x[at] == y[at]) ++at;
    // The window begins 160 bytes before the difference, held at 0 near the start: a difference at
    // byte 500 shows bytes 340 to 659 of both texts, one at byte 50 shows them from the start.
    // mid() cuts the window short at the end of the text.
    const qsizetype from = std::max<qsizetype>(0, at - 160);
    return "\n  " + x.mid(from, 320).toStdString() + "\n  " + y.mid(from, 320).toStdString();
}

// ---- A record of each kind, and the changes the table makes to it ---------------------------------

// How the table changes one kind of record. Each change is a change of the whole document, as a
// commit takes it.
struct KindSpec {
    // Must be spelled exactly as the JSON key: the unknown-member row searches the encoded text
    // for it, the completeness test compares it with the field keys, and the test's name is made
    // from it.
    std::string list;  // the document's member
    QString id;        // the record both devices start from
    // Takes the clock because a seed may go through model functions that need the current time;
    // the mortgage's does.
    std::function<void(AppData&, const calendar::Clock&)> seed;
    std::function<AppData(const AppData&)> editA;        // one field
    // Different numbers must give different values, and none may equal the seeded one. The rows
    // use 3 against 4 for a collision, 5 on both sides for agreement and 7 for a change that meets
    // no other.
    std::function<AppData(const AppData&, int)> setB;    // another field, to a value made from the number
    // Looked for as part of the collision line, so it has to match the wording shown to the user
    // and not the member's name.
    QString labelB;                                      // how the alert names that field
    std::function<AppData(const AppData&)> remove;
    std::function<AppData(const AppData&, const char* id)> add;  // another record of the kind
    // An element added inside the record, and another one of its elements changed (none: the kind
    // holds no list of elements with ids).
    std::function<AppData(const AppData&, const calendar::Clock&)> innerAdd, innerEdit;
    // A month (or period) ticked as paid (none: the kind has none).
    std::function<AppData(const AppData&, int, const calendar::Clock&)> tick;
    // The kind's list, for comparing: each record's JSON, by id.
    std::function<std::map<QString, QByteArray>(const AppData&)> records;
};

// Keying by id makes the comparison blind to the order of the list, which may differ after a
// merge. If an id occurred twice, the later record would replace the earlier one here.
template <class R>
std::map<QString, QByteArray> recordsOf(const QList<R>& list)
{
    std::map<QString, QByteArray> out;
    for (const R& r : list) out[r.id] = *pennrook::platform::encodeJson(r);
    return out;
}

// Turns a change of one record into a change of a whole document. The input is left as it was, and
// if no record has the id the result is an equal copy, so an edit made after a delete has no
// effect.
template <class R>
std::function<AppData(const AppData&)> editing(QList<R> AppData::*list, QString id, std::function<void(R&)> change)
{
    // Captures by value, because the returned function outlives this call and its arguments.
    return [=](const AppData& d) {
        AppData out = d;
        for (R& r : out.*list)
            if (r.id == id) change(r);
        return out;
    };
}

// Fills in what every kind can do from one base record and two field changes. innerAdd, innerEdit
// and tick stay empty, which makes rows() leave their rows out until kinds() sets them.
template <class R>
KindSpec kind(const char* list, QList<R> AppData::*member, R base, std::function<void(R&)> editA,
              std::function<void(R&, int)> setB, QString labelB)
{
    KindSpec k;
    k.list = list;
    k.id = base.id;
    k.seed = [member, base](AppData& d, const calendar::Clock&) { (d.*member).append(base); };
    k.editA = editing<R>(member, base.id, editA);
    // The edit is built at each call, since the value is known only then. The inner lambda may
    // hold setB and v by reference because it is run before this function returns.
    k.setB = [member, id = base.id, setB](const AppData& d, int v) {
        return editing<R>(member, id, [&](R& r) { setB(r, v); })(d);
    };
    k.labelB = std::move(labelB);
    k.remove = [member, id = base.id](const AppData& d) {
        AppData out = d;
        (out.*member).removeIf([&](const R& r) { return r.id == id; });
        return out;
    };
    // Copies the base record given to kind() and not the one in the document, so the new record
    // carries nothing that a seed or an earlier change put there. The id has to be new to the
    // document; where the type has a name, it becomes the id too.
    k.add = [member, base](const AppData& d, const char* id) {
        AppData out = d;
        R r = base;
        r.id = QLatin1String(id);
        if constexpr (requires { r.name; }) r.name = QLatin1String(id);
        // A card's transactions are the document's by id: the new card starts without any.
        if constexpr (std::is_same_v<R, CreditLine>) r.transactions.clear();
        (out.*member).append(r);
        return out;
    };
    k.records = [member](const AppData& d) { return recordsOf(d.*member); };
    return k;
}






// The mortgage with an extra payment of nothing on record, for the table's edits of a prepayment.
Mortgage homeWithPrepayment()
{
    Mortgage m = household::homeLoan();
    // Gives innerEdit an element to change at position 0 while the other device adds "p1". With
    // zeros for its figures, it is there as a record with an id.
    m.prepayments = QList<MortgagePrepayment>{
        {QStringLiteral("p0"), QStringLiteral("2025-01-10"), 0, 0, 0, 0, MortgagePrepaymentEffect::shorterTerm, {}, {}}};
    return m;
}

SpendingEntry groceries()
{
    SpendingEntry e;
    e.id = QStringLiteral("market");
    e.category = QStringLiteral("foods_groceries");
    // Differs from what setB writes (3,000 to 7,000 in this table), so setting the amount is a
    // real change on both devices.
    e.amount = 212'000;
    e.date = QStringLiteral("2025-06-03");
    e.description = QStringLiteral("Market");
    return e;
}


RewardRedemption redemption()
{
    RewardRedemption r;
    r.id = QStringLiteral("miles");
    r.lineId = QStringLiteral("__loyalty_balance__");
    r.sourceAmount = 0;
    r.date = QStringLiteral("2025-02-03");
    r.kind = RewardRedemptionKind::balance;
    r.catalogId = QStringLiteral("marriott");
    // Kept apart from the 3,000 to 7,000 miles that setB writes.
    r.miles = 12'000;
    return r;
}

Budget groceriesBudget()
{
    Budget b;
    b.id = QStringLiteral("food");
    b.categoryKey = QStringLiteral("foods_groceries");
    b.month = QStringLiteral("monthly");
    // Outside the 300,000 to 700,000 that setB writes, so each of the table's numbers changes the
    // amount.
    b.amount = 3'000'000;
    return b;
}

SharedLimitGroup sharedLimit()
{
    return {QStringLiteral("bca"), QStringLiteral("BCA shared"), 40'000'000, std::nullopt, {}};
}

loans::MortgageContext mortgageContext(const calendar::Clock& clock) { return {clock.nowStamp(), {}, clock}; }

// Row holds an index into this table, so its order must not change while the tests run. It is
// built once, at the first call, and the same object then serves the list of rows, their printed
// names and the test bodies; references into it stay valid.
const std::vector<KindSpec>& kinds()
{
    static const std::vector<KindSpec> table = [] {
        std::vector<KindSpec> t;
        {
            // The card needs at least two transactions: innerAdd copies the first and innerEdit
            // changes the second.
            auto k = kind<CreditLine>("creditLines", &AppData::creditLines, household::everydayCard({"taxi", "lunch"}),
                                      [](CreditLine& c) { c.productName = QStringLiteral("Platinum"); },
                                      [](CreditLine& c, int v) { c.totalLimit = 1'000'000.0 * v; }, QStringLiteral("Total Limit"));
            k.innerAdd = [](const AppData& d, const calendar::Clock&) {
                return editing<CreditLine>(&AppData::creditLines, QStringLiteral("card"), [](CreditLine& c) {
                    // Starting from an existing transaction fills in the remaining fields; the new
                    // id is what makes it a separate element for the merge.
                    Transaction t = c.transactions.at(0);
                    t.id = QStringLiteral("coffee");
                    t.description = QStringLiteral("Coffee");
                    c.transactions.append(t);
                })(d);
            };
            k.innerEdit = [](const AppData& d, const calendar::Clock&) {
                return editing<CreditLine>(&AppData::creditLines, QStringLiteral("card"), [](CreditLine& c) {
                    // Addressed by position. The laptop's new transaction is appended at the end,
                    // so position 1 is still the same transaction when the expected document is
                    // made by applying the add first and this edit second.
                    c.transactions.edit(1, [](Transaction& t) { t.amount = 95'000; });
                })(d);
            };
            k.tick = [](const AppData& d, int month, const calendar::Clock&) {
                return editing<CreditLine>(&AppData::creditLines, QStringLiteral("card"), [month](CreditLine& c) {
                    // Month 1 gives "2025-01-17" and month 2 "2025-02-17": the number is padded to
                    // two digits with zeros. The base card must already hold a list of paid
                    // periods, as this appends through it.
                    c.paidPeriods->append(QStringLiteral("2025-%1-17").arg(month, 2, 10, QChar(u'0')));
                })(d);
            };
            t.push_back(k);
        }
        // Neither elements nor ticks are set for this kind, so it gets nine of the eleven
        // meetings.
        t.push_back(kind<SharedLimitGroup>("sharedLimitGroups", &AppData::sharedLimitGroups, sharedLimit(),
                                           [](SharedLimitGroup& g) { g.name = QStringLiteral("Shared"); },
                                           [](SharedLimitGroup& g, int v) { g.totalLimit = 1'000'000.0 * v; },
                                           QStringLiteral("Total Limit")));
        {
            auto k = kind<Bill>("bills", &AppData::bills, household::electricityBill(), [](Bill& b) { b.name = QStringLiteral("Power"); },
                                [](Bill& b, int v) { b.amount = 1'000.0 * v; }, QStringLiteral("Amount"));
            k.tick = [](const AppData& d, int month, const calendar::Clock&) {
                return editing<Bill>(&AppData::bills, QStringLiteral("power"), [month](Bill& b) {
                    // Month 1 gives "2025-01-20". As with the card, the list must be present in
                    // the base bill.
                    b.paidPeriods->append(QStringLiteral("2025-%1-20").arg(month, 2, 10, QChar(u'0')));
                })(d);
            };
            t.push_back(k);
        }
        {
            auto k = kind<Mortgage>("mortgages", &AppData::mortgages, homeWithPrepayment(), [](Mortgage& m) { m.bankName = QStringLiteral("BRI"); },
                                    [](Mortgage& m, int v) { m.interestRate = double(v); }, QStringLiteral("Rate per year"));
            // Replaces the plain append from kind(): the mortgage goes in through the model's own
            // functions, and its schedule is saved with it. The order matters, since saving the
            // schedule refers to the mortgage "home" by id.
            k.seed = [](AppData& d, const calendar::Clock& clock) {
                d = loans::addingMortgage(d, homeWithPrepayment());
                d = loans::savingMortgageSchedule(d, QStringLiteral("home"), QStringLiteral("2025-01-25"), 25, household::homeLoanTiers(),
                                                  mortgageContext(clock))
                        .value();
            };
            k.innerAdd = [](const AppData& d, const calendar::Clock& clock) {
                // Dated after "p0", so position 0 still means "p0" for innerEdit whether the list
                // runs by entry or by date.
                const MortgagePrepayment p{QStringLiteral("p1"), QStringLiteral("2025-11-01"), 2'000'000, 0, 0, 0,
                                           MortgagePrepaymentEffect::lowerPayment, {}, {}};
                return loans::addingMortgagePrepayment(d, QStringLiteral("home"), p, mortgageContext(clock)).value();
            };
            k.innerEdit = [](const AppData& d, const calendar::Clock&) {
                return editing<Mortgage>(&AppData::mortgages, QStringLiteral("home"),
                                         [](Mortgage& m) { (*m.prepayments)[0].otherFees = 25'000; })(d);
            };
            k.tick = [](const AppData& d, int month, const calendar::Clock& clock) {
                // Months are addressed by ids made from the number, "m1" for the laptop and "m2"
                // for the desk, so the two ticks touch different months.
                return loans::togglingMortgageMonthPaid(d, QStringLiteral("home"), QStringLiteral("m%1").arg(month), false,
                                                        mortgageContext(clock))
                    .value();
            };
            t.push_back(k);
        }
        {
            auto k = kind<Installment>("installments", &AppData::installments, household::phonePlan(),
                                       [](Installment& i) { i.name = QStringLiteral("New phone"); },
                                       [](Installment& i, int v) { i.provider = QStringLiteral("Provider %1").arg(v); },
                                       QStringLiteral("Provider"));
            k.tick = [](const AppData& d, int month, const calendar::Clock& clock) {
                // Takes the first plan instead of searching by id, which relies on the seeded plan
                // being the first in the document.
                const Installment& plan = d.installments.first();
                const auto rows = loans::installmentMonthlyRows(plan, clock);
                // Turns the month, counted from 1, into a list position: month 2 reads rows.at(1).
                // The plan therefore needs at least two monthly rows.
                return loans::setInstallmentRowsPaid(rows.at(month - 1), plan.id, d, clock.nowStamp(), {}, clock).value();
            };
            t.push_back(k);
        }
        {
            auto k = kind<Asset>("assets", &AppData::assets, household::goldHolding(), [](Asset& a) { a.name = QStringLiteral("Antam gold"); },
                                 [](Asset& a, int v) { a.notes = QStringLiteral("Note %1").arg(v); }, QStringLiteral("Notes"));
            k.innerAdd = [](const AppData& d, const calendar::Clock&) {
                return editing<Asset>(&AppData::assets, QStringLiteral("gold"), [](Asset& a) {
                    // This edits the record directly and no model function runs, so appending a
                    // lot leaves the number of units alone. The next line has to set it.
                    a.lots->append({QStringLiteral("l1"), QStringLiteral("2025-06-10"), AssetLotKind::buy, 2, 1'000'000, {}, {}, {}, {}, {}, {}});
                    a.units = 12;
                })(d);
            };
            k.innerEdit = [](const AppData& d, const calendar::Clock&) {
                // Needs a lot in the base holding. The laptop's lot is appended behind it, so
                // position 0 is the same lot before and after.
                return editing<Asset>(&AppData::assets, QStringLiteral("gold"),
                                      [](Asset& a) { (*a.lots)[0].note = QStringLiteral("Anniversary"); })(d);
            };
            t.push_back(k);
        }
        t.push_back(kind<SpendingEntry>("spendingEntries", &AppData::spendingEntries, groceries(),
                                        [](SpendingEntry& e) { e.description = QStringLiteral("Pasar"); },
                                        [](SpendingEntry& e, int v) { e.amount = 1'000.0 * v; }, QStringLiteral("Amount")));
        {
            auto k = kind<Goal>("goals", &AppData::goals, household::holidayGoal(), [](Goal& g) { g.name = QStringLiteral("Japan"); },
                                [](Goal& g, int v) { g.targetAmount = 1'000'000.0 * v; }, QStringLiteral("Target"));
            k.innerAdd = [](const AppData& d, const calendar::Clock& clock) {
                const goals::GoalMoment moment{clock.nowStamp(), calendar::dayKey(clock.today()), clock.timeZone()};
                const goals::GoalMoney money{QStringLiteral("holiday"), GoalEntryKind::add, 250'000,
                                             calendar::dayKey(clock.today()), {}};
                // The id maker returns a fixed id. The change runs once for the expected document
                // and again in the laptop's commit, and the records are compared as JSON with
                // their ids, so a fresh id each time would never match.
                return goals::recordingGoalMoney(d, money, moment, [] { return QStringLiteral("bonus"); }).value();
            };
            k.innerEdit = [](const AppData& d, const calendar::Clock&) {
                // The seeded goal must have an entry in its history already, as position 0 is read
                // without a check.
                return editing<Goal>(&AppData::goals, QStringLiteral("holiday"),
                                     [](Goal& g) { (*g.history)[0].note = QStringLiteral("Savings"); })(d);
            };
            t.push_back(k);
        }
        t.push_back(kind<RewardRedemption>("rewardRedemptions", &AppData::rewardRedemptions, redemption(),
                                           [](RewardRedemption& r) { r.date = QStringLiteral("2025-02-04"); },
                                           [](RewardRedemption& r, int v) { r.miles = 1'000.0 * v; }, QStringLiteral("Miles")));
        // The amount is the field setB writes, so editA has to take another one, here the
        // category. The same split holds for each kind: if both wrote one field, the
        // different-fields rows would collide.
        t.push_back(kind<Budget>("budgets", &AppData::budgets, groceriesBudget(),
                                 [](Budget& b) { b.categoryKey = QStringLiteral("transportation"); },
                                 [](Budget& b, int v) { b.amount = 100'000.0 * v; }, QStringLiteral("Amount")));
        return t;
    }();
    return table;
}

// ---- The ways two devices' changes meet ---------------------------------------------------------

enum class Meeting {
    differentFields,
    // Both devices write the value made from 5, so the desk's push is refused for its old revision
    // but there is nothing to ask about.
    sameFieldSameValue,
    // This and the next meeting collide in the same way (3 on the laptop, 4 on the desk) and
    // differ in the answer the desk gives.
    sameFieldKeepMine,
    sameFieldDiscardMine,
    // The desk's change is named first here and in the next one: the desk edits what the laptop
    // has deleted, then the reverse.
    editAgainstDelete,
    deleteAgainstEdit,
    bothDelete,
    bothAdd,
    // Here the laptop's change is named first: it adds the element, and the desk edits another.
    innerAddAgainstInnerEdit,
    ticksOfDifferentMonths,
    unknownMember,
};
// Kept by hand next to the enum. A meeting left out of this list compiles but gets no rows.
constexpr Meeting kMeetings[] = {Meeting::differentFields,         Meeting::sameFieldSameValue, Meeting::sameFieldKeepMine,
                                 Meeting::sameFieldDiscardMine,    Meeting::editAgainstDelete,  Meeting::deleteAgainstEdit,
                                 Meeting::bothDelete,              Meeting::bothAdd,            Meeting::innerAddAgainstInnerEdit,
                                 Meeting::ticksOfDifferentMonths, Meeting::unknownMember};

// These become part of the test names, where GoogleTest accepts letters, digits and underscores.
// The switch has no default, so compilers that check enum switches can warn about a new meeting
// without a name.
const char* nameOf(Meeting m)
{
    switch (m) {
    case Meeting::differentFields: return "DifferentFields";
    case Meeting::sameFieldSameValue: return "SameFieldSameValue";
    case Meeting::sameFieldKeepMine: return "SameFieldKeepMine";
    case Meeting::sameFieldDiscardMine: return "SameFieldDiscardMine";
    case Meeting::editAgainstDelete: return "EditAgainstDelete";
    case Meeting::deleteAgainstEdit: return "DeleteAgainstEdit";
    case Meeting::bothDelete: return "BothDelete";
    case Meeting::bothAdd: return "BothAdd";
    case Meeting::innerAddAgainstInnerEdit: return "ElementAddedAgainstElementEdited";
    case Meeting::ticksOfDifferentMonths: return "TicksOfDifferentMonths";
    case Meeting::unknownMember: return "MemberOfANewerVersion";
    }
    return "";
}

struct Row {
    size_t kind;
    Meeting meeting;
};
void PrintTo(const Row& row, std::ostream* os);

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row;
// otherwise a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << kinds()[row.kind].list << " " << nameOf(row.meeting); }

// Ten kinds by eleven meetings make 110; six kinds have no elements and six have no ticks, which
// leaves 98 rows.
std::vector<Row> rows()
{
    std::vector<Row> out;
    for (size_t k = 0; k < kinds().size(); ++k)
        for (const Meeting m : kMeetings) {
            if (m == Meeting::innerAddAgainstInnerEdit && !kinds()[k].innerAdd) continue;
            if (m == Meeting::ticksOfDifferentMonths && !kinds()[k].tick) continue;
            out.push_back({k, m});
        }
    return out;
}

// The first device (the laptop) pushes first and is taken; the second (the desk) pushes on the same
// old revision and is refused, merges and goes again, or asks.
class TwoDeviceMerge : public TwoComputersTest, public testing::WithParamInterface<Row> {
protected:
    // Returns the reply's body undecoded. Decoding into AppData would not do for the
    // unknown-member row, which looks for text that AppData has no members for. A failed request
    // marks the test as failed and gives empty text.
    QByteArray serverText()
    {
        auto reply = run(probe->client->send(pennrook::server::APIRequest::get(QStringLiteral("/api/sync"))));
        EXPECT_TRUE(reply.has_value());
        return reply ? reply->body : QByteArray();
    }
    // Waiting until the store has settled fixes the order of the two pushes, the laptop's before
    // the desk's. The assertions here leave only this function, so the caller has to look at
    // HasFatalFailure().
    void commitAndSettle(AppDataStore& store, Change change)
    {
        ASSERT_TRUE(run(store.commit(std::move(change))));
        ASSERT_TRUE(eventually([&] { return settled(store); }, 60000));
    }
};

}  // namespace

TEST(TwoDeviceMergeKinds, EveryListOfRecordsOfTheDocumentIsARowOfTheTable)
{
    std::set<std::string> specified;
    for (const KindSpec& k : kinds()) specified.insert(k.list);
    pennrook::platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        using M = std::remove_cvref_t<decltype(std::declval<AppData&>().*f.member)>;
        // QString has a value_type as well, so it must be ruled out by name before its characters
        // are taken for list elements.
        if constexpr (requires { typename M::value_type; } && !std::is_same_v<M, QString>) {
            using E = typename M::value_type;
            // Lists whose elements are not records with ids are passed over. The check runs one
            // way: it finds document lists absent from the table, and uses EXPECT so that one run
            // names all of them.
            if constexpr (pennrook::model::record_merge_detail::RecordWithId<E>) {
                EXPECT_TRUE(specified.contains(std::string(f.key))) << f.key << " is missing from the table of kinds";
            }
        }
    });
}

TEST_P(TwoDeviceMerge, BothDevicesWorkIsKeptAndOnlyWhatCollidesIsAsked)
{
    const KindSpec& k = kinds()[GetParam().kind];
    const Meeting meeting = GetParam().meeting;
    const calendar::Clock& clock = calendar::Clock::system();

    // The document both start from, with the record (and a member of a newer version in it and at
    // the top, for that row).
    AppData base;
    k.seed(base, clock);
    QByteArray baseJson = *pennrook::platform::encodeJson(base);
    // The extra members are written into the JSON text because AppData has no fields through which
    // to set them.
    if (meeting == Meeting::unknownMember) {
        // For bills this is the text "bills":[{ up to the brace of the first record. It relies on
        // compact JSON and a list that is not empty; the assertion stops the row if the
        // replacement would silently do nothing.
        const QByteArray head = "\"" + QByteArray::fromStdString(k.list) + "\":[{";
        ASSERT_TRUE(baseJson.contains(head));
        baseJson.replace(head, QByteArray(head + R"("futureNote":{"kept":[1,"two"]},)"));
        // Position 1 is just behind the document's opening brace, and the trailing comma joins the
        // new member to those that follow.
        baseJson.insert(1, R"("futureTop":true,)");
    }
    storeOnServer(baseJson);
    if (HasFatalFailure()) return;
    auto laptopStore = start(*laptop);
    auto deskStore = start(*device);
    run(laptopStore->load());
    ASSERT_TRUE(eventually([&] { return settled(*laptopStore); }));
    // Both devices must hold the same records before either changes anything; otherwise a later
    // mismatch could come from loading and not from the merge.
    ASSERT_EQ(k.records(*laptopStore->state()), k.records(*deskStore->state()));
    // Taken from the loaded store and not from base, so that whatever loading does to a document
    // is in the expected one too.
    const AppData started = *deskStore->state();

    // What each side does, and what the document holds when the laptop's change is followed by
    // the desk's (the desk's side where they collide and it keeps its own).
    std::function<AppData(const AppData&)> onLaptop, onDesk;
    bool collides = false;
    switch (meeting) {
    case Meeting::differentFields:
    case Meeting::unknownMember:
        onLaptop = k.editA;
        onDesk = [&](const AppData& d) { return k.setB(d, 7); };
        break;
    case Meeting::sameFieldSameValue:
        onLaptop = onDesk = [&](const AppData& d) { return k.setB(d, 5); };
        break;
    case Meeting::sameFieldKeepMine:
    case Meeting::sameFieldDiscardMine:
        onLaptop = [&](const AppData& d) { return k.setB(d, 3); };
        onDesk = [&](const AppData& d) { return k.setB(d, 4); };
        collides = true;
        break;
    case Meeting::editAgainstDelete:
        onLaptop = k.remove;
        onDesk = k.editA;
        collides = true;
        break;
    case Meeting::deleteAgainstEdit:
        onLaptop = k.editA;
        onDesk = k.remove;
        collides = true;
        break;
    case Meeting::bothDelete:
        onLaptop = onDesk = k.remove;
        break;
    case Meeting::bothAdd:
        onLaptop = [&](const AppData& d) { return k.add(d, "added-on-laptop"); };
        onDesk = [&](const AppData& d) { return k.add(d, "added-on-desk"); };
        break;
    case Meeting::innerAddAgainstInnerEdit:
        onLaptop = [&](const AppData& d) { return k.innerAdd(d, clock); };
        onDesk = [&](const AppData& d) { return k.innerEdit(d, clock); };
        break;
    case Meeting::ticksOfDifferentMonths:
        onLaptop = [&](const AppData& d) { return k.tick(d, 1, clock); };
        onDesk = [&](const AppData& d) { return k.tick(d, 2, clock); };
        break;
    }
    // One change after the other is what a merge should come to. For a bill with different fields,
    // the laptop's name "Power" and the desk's amount 7,000 both remain; where both write the
    // amount, the desk's 4,000 replaces 3,000; where both delete, the second removal finds
    // nothing.
    AppData expected = onDesk(onLaptop(started));
    // In sequence, the desk's edit would find no record after the laptop's delete and the result
    // would lack it, hence the start from the untouched document.
    if (meeting == Meeting::editAgainstDelete) expected = onDesk(started);  // the desk keeps its edit
    if (meeting == Meeting::sameFieldDiscardMine) expected = onLaptop(started);

    const Change laptopChange = [&](const AppData& d) { return onLaptop(d); };
    const Change deskChange = [&](const AppData& d) { return onDesk(d); };
    commitAndSettle(*laptopStore, laptopChange);
    ASSERT_FALSE(laptopStore->saveError()) << told(*laptopStore);
    commitAndSettle(*deskStore, deskChange);
    if (HasFatalFailure()) return;

    // What the desk's user is told: nothing, or the collision, by record, field and both values.
    if (!collides) {
        EXPECT_FALSE(deskStore->saveError()) << told(*deskStore);
        EXPECT_FALSE(deskStore->hasPendingChanges());
    } else {
        // Asserted, because the next line dereferences the error.
        ASSERT_TRUE(deskStore->saveError()) << "nothing was asked";
        EXPECT_TRUE(pennrook::server::ServerMessages::isSyncConflict(*deskStore->saveError()));
        const QStringList lines = deskStore->syncCollisions();
        // Each colliding row changes one record, and in it one field or the whole, so a single
        // line is due. The assertion also guards the lines[0] below.
        ASSERT_EQ(lines.size(), 1) << told(*deskStore);
        if (meeting == Meeting::sameFieldKeepMine || meeting == Meeting::sameFieldDiscardMine) {
            EXPECT_TRUE(lines[0].contains(k.labelB)) << lines[0].toStdString();
        } else {
            // The wording is from the side of the desk, whose store is asked: "here" is the desk
            // and "the other device" the laptop.
            EXPECT_TRUE(lines[0].endsWith(meeting == Meeting::editAgainstDelete ? QStringLiteral("here changed, on the other device deleted")
                                                                                 : QStringLiteral("here deleted, on the other device changed")))
                << lines[0].toStdString();
        }
        // The laptop's work not in the collision is in the desk's document already.
        if (meeting == Meeting::sameFieldDiscardMine) run(deskStore->discardCollidingChanges());
        else run(deskStore->keepMyChanges());
        // The answer leads to another push, so the server is not compared until the desk has
        // settled again.
        ASSERT_TRUE(eventually([&] { return settled(*deskStore); }, 60000));
        EXPECT_FALSE(deskStore->saveError()) << told(*deskStore);
        EXPECT_FALSE(deskStore->hasPendingChanges());
    }
    // The laptop's user is told nothing; its next check brings the merge.
    run(laptopStore->checkServerRevisions());
    ASSERT_TRUE(eventually([&] { return settled(*laptopStore); }, 60000));
    EXPECT_FALSE(laptopStore->saveError()) << told(*laptopStore);

    const std::optional<AppData> onServer = serverDocument();
    ASSERT_TRUE(onServer);
    // Compares whole documents, so a difference in any encoded member shows, including lists this
    // row did not touch.
    EXPECT_EQ(difference(deskStore->state(), onServer), "") << "the desk's document is not the server's";
    EXPECT_EQ(difference(laptopStore->state(), onServer), "") << "the laptop's document is not the server's";
    // The records, with the figures that follow from what both did, are those of the two changes
    // made one after the other.
    EXPECT_EQ(k.records(*onServer), k.records(expected));
    if (meeting == Meeting::unknownMember) {
        // The added members must still be there after both devices have pushed, in the record that
        // both changed and at the top level.
        const QByteArray text = serverText();
        EXPECT_TRUE(text.contains(R"("futureNote":{"kept":[1,"two"]})")) << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(R"("futureTop":true)"));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfRecord, TwoDeviceMerge, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                             std::string kindName = kinds()[info.param.kind].list;
                             // Capitalises the list's name, so a row reads "Bills_BothAdd". Kind
                             // and meeting together are unique, as GoogleTest requires of the
                             // names in a suite.
                             kindName[0] = char(std::toupper(kindName[0]));
                             return kindName + "_" + nameOf(info.param.meeting);
                         });

}  // namespace twoDeviceMergeTest
