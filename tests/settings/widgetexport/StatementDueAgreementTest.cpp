// Which statement a card owes, and whether it is paid, over two months of marks and payments: the
// upcoming dues, the reminders and their payment checks, the inspector and the widget read the
// same answer at every moment, and a mark or a payment settles the statement it is about (the one
// shown, the due a reminder was made for), never a later one that nobody paid.

#include "features/FeatureDocuments.h"
#include "model/reminders/ReminderTestSupport.h"

#include "model/calendar/DayKeys.h"
#include "model/calendar/DueDates.h"
#include "model/cards/CardInspection.h"
#include "model/cards/StatementPayments.h"
#include "model/document/CreditLineOperations.h"
#include "model/reminders/DueReminders.h"
#include "widgetexport/WidgetSnapshotFigures.h"

#include <gtest/gtest.h>

#include <functional>

namespace statementDueAgreementTest {

using namespace pennrook;
using namespace pennrook::model;

namespace {

const QString kGroup = QStringLiteral("G");

// S: a card of its own, closing on the 5th and due on the 20th. T: the same, marked late in its
// inspector. L: the same, paid early by an earlier version (its stored mark is March's due date).
// A and B share a limit, due on the 5th and on the 20th.
AppData startingDocument()
{
    const auto credit = [](const char* id, qint64 dueDay, std::optional<QString> group = std::nullopt) {
        CreditLine l = testlite::card(id, CreditLineType::creditCard, std::nullopt,
                                      {testlite::charge((std::string(id) + "-buy").c_str(), 1'000'000, "2026-02-01")});
        l.dueDay = dueDay;
        l.statementDay = 5;
        l.sharedLimitGroupId = std::move(group);
        return l;
    };
    AppData d = testlite::withCategories({credit("S", 20), credit("T", 20), credit("L", 20), credit("A", 5, kGroup),
                                          credit("B", 20, kGroup)});
    d.creditLines[2].paidPeriods = QList<QString>{QStringLiteral("2026-03-20")};
    SharedLimitGroup group;
    group.id = kGroup;
    group.name = QStringLiteral("Shared");
    group.totalLimit = 5'000'000;
    d.sharedLimitGroups = {group};
    return d;
}

calendar::Clock at(int month, int day, int hour, int minute = 0)
{
    return remindertest::clockAt(QDate(2026, month, day), hour, minute);
}

CreditLine lineOf(const AppData& d, const QString& id)
{
    for (const CreditLine& l : d.creditLines)
        if (l.id == id) return l;
    ADD_FAILURE() << "no line " << id.toStdString();
    return {};
}

reminders::ReminderPreferences preferences()
{
    reminders::ReminderPreferences p = remindertest::remindersOn(1);
    p.notifications.confirmPaid = true;
    return p;
}

QList<reminders::ReminderRequest> remindersAt(const AppData& d, const calendar::Clock& clock)
{
    const remindertest::Rebuild rebuild(d, preferences(), clock);
    return reminders::dueReminders(rebuild.context()) + reminders::confirmPaidReminders(rebuild.context());
}

// A reminder ahead of the due of `item`, or its payment check (the notice of a statement closing
// is about the closing, not the payment).
bool isPaymentReminder(const reminders::ReminderRequest& r, const QString& item)
{
    return r.id == reminders::reminderPrefix + QStringLiteral("due.") + item ||
           r.id == reminders::reminderPrefix + QStringLiteral("confirm.") + item;
}

// What the user does at a moment, through the path the app takes for it.
using Action = std::function<AppData(const AppData&, const calendar::Clock&)>;

// "Mark as Paid" on the payment check (or else the due reminder) of `item`, built at `builtAt`.
Action markFromReminder(const char* item, calendar::Clock builtAt)
{
    return [item = QString::fromLatin1(item), builtAt](const AppData& d, const calendar::Clock& now) {
        const QList<reminders::ReminderRequest> requests = remindersAt(d, builtAt);
        const reminders::ReminderRequest* chosen = nullptr;
        for (const reminders::ReminderRequest& r : requests)
            if (isPaymentReminder(r, item) && (!chosen || r.id.contains(u".confirm."))) chosen = &r;
        if (!chosen || !chosen->pay) {
            ADD_FAILURE() << "no payable reminder of " << item.toStdString();
            return d;
        }
        const QString lineId = chosen->pay->mid(5);
        return cards::markCardPaidNow(d, lineId, lineOf(d, lineId), chosen->payDue, now);
    };
}

// The inspector of `card` shown at `shownAt`, its mark pressed at the action's moment.
Action markInInspector(const char* card, calendar::Clock shownAt)
{
    return [id = QString::fromLatin1(card), shownAt](const AppData& d, const calendar::Clock& now) {
        const CreditLine line = lineOf(d, id);
        return cards::settingStatementPaid(d, id, line.sharedLimitGroupId, true, cards::dueState(line, shownAt).statementKey, now);
    };
}

// The pay-early sheet of `card`'s inspector shown at `shownAt`, saved at the action's moment.
Action payEarly(const char* card, calendar::Clock shownAt)
{
    return [id = QString::fromLatin1(card), shownAt](const AppData& d, const calendar::Clock& now) {
        const CreditLine line = lineOf(d, id);
        cards::StatementPayment p = cards::prepareStatementPayment(line, std::nullopt, 1'000, QStringLiteral("pay-") + id,
                                                                   QString(), QStringLiteral("Full Payment"), QString(), now);
        p.statementKey = cards::dueState(line, shownAt).statementKey;
        return *cards::payingStatement(d, p, {}, now);
    };
}

// What every surface must say of one due: its day and whether it is paid, and the card whose
// inspector shows it (a shared limit is due on its soonest member).
struct Owed {
    const char* item;
    const char* card;
    const char* due;
    bool paid;
};

struct Row {
    const char* moment;
    calendar::Clock clock;
    Action action;  // done at that moment, before anything is read
    QList<Owed> owed;
};

void expectAgreement(const AppData& d, const calendar::Clock& clock, const Owed& owed)
{
    const QString item = QString::fromLatin1(owed.item);
    const QDate due = *calendar::dateFromDayKey(QString::fromLatin1(owed.due));
    const qint64 daysLeft = calendar::daysBetween(clock.today(), due);
    const pennrook::currency::FxRates rates;

    // The upcoming dues.
    const QList<calendar::UpcomingItem> upcoming = reminders::upcomingPayments(d, rates, clock);
    const auto found = std::find_if(upcoming.cbegin(), upcoming.cend(), [&](const auto& i) { return i.id == item; });
    EXPECT_EQ(found == upcoming.cend(), owed.paid) << "upcoming dues";
    if (found != upcoming.cend()) { EXPECT_EQ(found->daysLeft, daysLeft) << "upcoming dues"; }

    // The inspector.
    const cards::DueState state = cards::dueState(lineOf(d, QLatin1String(owed.card)), clock);
    EXPECT_EQ(state.dueDate, due) << "inspector";
    EXPECT_EQ(state.paid, owed.paid) << "inspector";

    // The reminders, and the payment check on the due day at 19:00.
    bool checked = false;
    for (const reminders::ReminderRequest& r : remindersAt(d, clock)) {
        if (!isPaymentReminder(r, item)) continue;
        EXPECT_FALSE(owed.paid) << "a reminder of a paid statement: " << r.id.toStdString();
        EXPECT_EQ(r.pay, QStringLiteral("card:") + QLatin1String(owed.card)) << r.id.toStdString();
        EXPECT_EQ(r.payDue, QLatin1String(owed.due)) << r.id.toStdString();
        if (r.id.contains(u".confirm.")) {
            checked = true;
            EXPECT_EQ(r.fireAt, QDateTime(due, QTime(19, 0), clock.timeZone())) << "payment check";
        }
    }
    const bool checkAhead = QDateTime(due, QTime(19, 0), clock.timeZone()) > clock.now();
    EXPECT_EQ(checked, !owed.paid && checkAhead) << "payment check";

    // The widget.
    const QList<spending::SpendingDisplayEntry> entries = spending::displayEntries(d, rates);
    const shared::WidgetSnapshot widget = widgetexport::draftWidgetSnapshot(d, entries, rates, clock).snapshot;
    const auto shown = std::find_if(widget.dues.cbegin(), widget.dues.cend(), [&](const auto& w) { return w.id == item; });
    EXPECT_EQ(shown == widget.dues.cend(), owed.paid) << "widget";
    if (shown != widget.dues.cend()) { EXPECT_EQ(shown->dueDate, QLatin1String(owed.due)) << "widget"; }
}

}  // namespace

TEST(StatementDueAgreement, EverySurfaceOwesTheSameStatementOverTwoMonths)
{
    const Row rows[] = {
        {"before S's March statement closes", at(3, 2, 9), {},
         {{"S", "S", "2026-03-20", false}, {"T", "T", "2026-03-20", false}, {"L", "L", "2026-03-20", true},
          {"G", "A", "2026-03-05", false}}},
        {"between closing and due: the shared limit's reminder, due with B, marked", at(3, 10, 12),
         markFromReminder("G", at(3, 10, 12)),
         {{"S", "S", "2026-03-20", false}, {"L", "L", "2026-03-20", true}, {"G", "B", "2026-03-20", true}}},
        {"S's due day, morning", at(3, 20, 8), {},
         {{"S", "S", "2026-03-20", false}, {"T", "T", "2026-03-20", false}, {"L", "L", "2026-03-20", true},
          {"G", "B", "2026-03-20", true}}},
        {"the day after, before anything is marked: April's statements", at(3, 21, 0, 10), {},
         {{"S", "S", "2026-04-20", false}, {"T", "T", "2026-04-20", false}, {"L", "L", "2026-04-20", false},
          {"G", "A", "2026-04-05", false}}},
        {"after midnight, S's payment check of the 20th marked", at(3, 21, 0, 30), markFromReminder("S", at(3, 20, 8)),
         {{"S", "S", "2026-04-20", false}, {"G", "A", "2026-04-05", false}}},
        {"after midnight, T marked in an inspector shown before it", at(3, 21, 0, 35), markInInspector("T", at(3, 20, 23, 50)),
         {{"T", "T", "2026-04-20", false}, {"G", "A", "2026-04-05", false}}},
        {"the group paid early from A's inspector", at(4, 1, 9), payEarly("A", at(4, 1, 8)),
         {{"S", "S", "2026-04-20", false}, {"G", "A", "2026-04-05", true}}},
        {"A's due day and S's next closing: paid early, not asked for again", at(4, 5, 10), {},
         {{"S", "S", "2026-04-20", false}, {"G", "A", "2026-04-05", true}}},
        {"the group due with B, whose statement nobody paid", at(4, 6, 9), {},
         {{"S", "S", "2026-04-20", false}, {"G", "B", "2026-04-20", false}}},
        {"S's April due day", at(4, 20, 8), {},
         {{"S", "S", "2026-04-20", false}, {"T", "T", "2026-04-20", false}, {"G", "B", "2026-04-20", false}}},
    };
    AppData d = startingDocument();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.moment);
        if (row.action) d = row.action(d, row.clock);
        for (const Owed& owed : row.owed) {
            SCOPED_TRACE(owed.item);
            expectAgreement(d, row.clock, owed);
        }
    }
    // What the marks hold: each member of the shared limit its own statements, never one that had
    // not closed, and every single card the due its mark was about.
    EXPECT_EQ(lineOf(d, QStringLiteral("A")).paidPeriods, (QList<QString>{"2026-03-05", "2026-04-05"}));
    EXPECT_EQ(lineOf(d, QStringLiteral("B")).paidPeriods, (QList<QString>{"2026-03-20"}));
    EXPECT_EQ(lineOf(d, QStringLiteral("S")).paidPeriods, (QList<QString>{"2026-03-20"}));
    EXPECT_EQ(lineOf(d, QStringLiteral("T")).paidPeriods, (QList<QString>{"2026-03-20"}));
}

}  // namespace statementDueAgreementTest
