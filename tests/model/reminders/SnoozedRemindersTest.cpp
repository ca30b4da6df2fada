/*
 * Checks what a snoozed notification says when it comes back. Each test wraps a small document in
 * a Rebuild whose clock stands at the morning of return, then passes the snoozed copy and that
 * context to snoozedReminder. The result is a request with fresh words, or nothing when the
 * payment was made or its record is gone. Edits to the document must come before the Rebuild,
 * whose constructor derives the upcoming and spending lists once.
 */
#include "model/reminders/SnoozedReminders.h"

#include "model/calendar/DueDates.h"
#include "ReminderTestSupport.h"

#include <gtest/gtest.h>

namespace snoozedRemindersTest {

using namespace pennrook::model;
using namespace remindertest;

namespace {

// Internet, due on the 10th of every month; BCA Visa, a card due on the 20th owing 1,200,000.
AppData household()
{
    AppData doc;
    Bill internet;
    internet.id = QStringLiteral("internet");
    internet.name = QStringLiteral("Internet");
    internet.amount = 450'000;
    internet.dueDay = 10;
    doc.bills = {internet};
    CreditLine visa;
    visa.id = QStringLiteral("visa");
    visa.bankName = QStringLiteral("BCA");
    visa.productName = QStringLiteral("Visa");
    visa.type = CreditLineType::creditCard;
    visa.dueDay = 20;
    // The 1,200,000 owed comes from this one purchase, as no balance is set on the card itself.
    Transaction dinner;
    dinner.id = QStringLiteral("t1");
    dinner.date = QStringLiteral("2026-03-01");
    dinner.amount = 1'200'000;
    visa.transactions = TransactionList({dinner});
    doc.creditLines = {visa};
    return doc;
}

// The title and body given here match no expected text in the table, so a copy that kept its old
// words would fail. Bills leave payDue empty, while cards name the due date they were snoozed for.
reminders::ReminderRequest snoozedCopy(const char* pay, std::optional<QString> payDue = std::nullopt)
{
    reminders::ReminderRequest r;
    r.id = QStringLiteral("pennrook.snooze.pennrook.reminder.confirm.x");
    r.title = QStringLiteral("as it was");
    r.body = QStringLiteral("as it was");
    r.route = QStringLiteral("bills");
    r.pay = QString::fromLatin1(pay);
    r.payDue = std::move(payDue);
    return r;
}

}  // namespace

// What the copy says on the morning it comes back, from the document as it is then.
TEST(SnoozedReminders, ACopySaysHowItsPaymentStandsOnTheMorningItShows)
{
    struct Case {
        const char* what;
        const char* pay;
        std::optional<QString> payDue;
        QDate shown;
        const char* paidPeriod;  // marked paid in the document
        std::optional<QString> title;  // none: nothing comes back
        QString body;
        bool timeSensitive;
    };
    const QString overdueBody = QStringLiteral("%1 was due %2 and isn't marked as paid yet. Already paid?");
    // Internet falls due on 10 March: shown on the 8th it is 2 days ahead and not time-sensitive,
    // on the 10th and 11th it is. By 21 March the card's next due day is 20 April, so payDue ties
    // the copy to the March payment.
    const Case cases[] = {
        {"a bill a day overdue", "bill:internet", std::nullopt, {2026, 3, 11}, nullptr, QStringLiteral("Internet is overdue"),
         overdueBody.arg(QStringLiteral("450,000"), calendar::dayKeyLabel(QStringLiteral("2026-03-10"), clockAt({2026, 3, 11}, 9))), true},
        {"a bill due that day", "bill:internet", std::nullopt, {2026, 3, 10}, nullptr, QStringLiteral("Internet is due today"),
         QStringLiteral("450,000 isn't marked as paid yet. Already paid?"), true},
        {"a bill still ahead", "bill:internet", std::nullopt, {2026, 3, 8}, nullptr, QStringLiteral("Internet"),
         QStringLiteral("450,000 is due in 2 days."), false},
        {"a bill paid meanwhile", "bill:internet", std::nullopt, {2026, 3, 11}, "2026-03-10", std::nullopt, {}, false},
        {"a bill deleted meanwhile", "bill:gone", std::nullopt, {2026, 3, 11}, nullptr, std::nullopt, {}, false},
        {"a card's due, a day late", "card:visa", QStringLiteral("2026-03-20"), {2026, 3, 21}, nullptr, QStringLiteral("BCA Visa is overdue"),
         overdueBody.arg(QStringLiteral("1,200,000"), calendar::dayKeyLabel(QStringLiteral("2026-03-20"), clockAt({2026, 3, 21}, 9))), true},
        {"a card's due paid meanwhile", "card:visa", QStringLiteral("2026-03-20"), {2026, 3, 21}, "2026-03-20", std::nullopt, {}, false},
        {"a card deleted meanwhile", "card:gone", QStringLiteral("2026-03-20"), {2026, 3, 21}, nullptr, std::nullopt, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppData doc = household();
        // The same key goes on the bill and the card, so a row can test either one.
        if (c.paidPeriod) {
            doc.bills[0].paidPeriods = QList<QString>{QLatin1String(c.paidPeriod)};
            doc.creditLines[0].paidPeriods = QList<QString>{QLatin1String(c.paidPeriod)};
        }
        const Rebuild atFire(doc, remindersOn(), clockAt(c.shown, 9));
        const reminders::ReminderRequest was = snoozedCopy(c.pay, c.payDue);
        const auto made = reminders::snoozedReminder(was, atFire.context());
        // Guards the dereferences below: past this line, an empty result means the row expected
        // nothing, and its body and timeSensitive go unread.
        ASSERT_EQ(made.has_value(), c.title.has_value());
        if (!made) continue;
        EXPECT_EQ(made->title, *c.title);
        EXPECT_EQ(made->body, c.body);
        EXPECT_EQ(made->timeSensitive, c.timeSensitive);
        // Only the words change: it stays the same copy, with the same payment to mark.
        EXPECT_EQ(made->id, was.id);
        EXPECT_EQ(made->pay, was.pay);
        EXPECT_EQ(made->payDue, was.payDue);
        EXPECT_EQ(made->route, was.route);
    }
}

TEST(SnoozedReminders, AmountsStayHiddenAndACopyThatPaysNothingComesBackAsItWas)
{
    reminders::ReminderPreferences hidden = remindersOn();
    hidden.notifications.hideAmounts = true;
    const Rebuild atFire(household(), hidden, clockAt({2026, 3, 10}, 9));
    const auto made = reminders::snoozedReminder(snoozedCopy("bill:internet"), atFire.context());
    ASSERT_TRUE(made);
    // Only the figure is masked: 450,000 becomes five bullets and the rest of the due-today
    // sentence stays.
    EXPECT_EQ(made->body, QStringLiteral("\u2022\u2022\u2022\u2022\u2022 isn't marked as paid yet. Already paid?"));

    // With no payment to look up, the whole request must come back equal, old title and body
    // included.
    reminders::ReminderRequest note = snoozedCopy("bill:internet");
    note.pay.reset();
    EXPECT_EQ(reminders::snoozedReminder(note, atFire.context()), note);
}

}  // namespace snoozedRemindersTest
