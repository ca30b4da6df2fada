/*
 * Supplies the English singular forms of count texts as constant pairs of key and text, handed out
 * through a single function. The part before "#" is the key of the text the form belongs to, so
 * the two must be renamed together. A form keeps the number as a placeholder where the sentence
 * shows it: "budget.transactionCount" has "{n} transactions", its form "{n} transaction", and 1
 * gives "1 transaction". "notifications.budgetWarnBody#one" shows no day count at all, so the
 * number that picks a form need not appear in it.
 */
#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// The English form of a count text for a count of one, where the text's own form is the plural
// ("is due in 1 day."). Indonesian writes every count alike and has none. A text the program
// shows for one thing alone under a key of its own ("…One" beside "…Other") needs none either.
constexpr BuiltInForm kEnglishCountForms[] = {
    {u"amount.tooManyDecimals#one", u"At most {count} decimal"},
    {u"assets.autoCount#one", u"{count} auto-priced"},
    {u"automation.inboxBanner#one", u"{count} to review"},
    {u"automation.inboxWaiting#one", u"{count} to review"},
    {u"automation.itemsRead#one", u"{count} item read"},
    {u"automation.needAmountCount#one", u"{count} needs an amount"},
    {u"automation.needCategoryCount#one", u"{count} needs a category"},
    {u"automation.readingLines#one", u"{count} line"},
    {u"automation.saveReady#one", u"Save {count} ready"},
    {u"automation.savedCountToast#one", u"{count} saved"},
    {u"bills.daysLeft#one", u"{days}d left"},
    {u"budget.overBudgetBody#one", u"You're over budget with {days} day left this month. Try to spend less here."},
    {u"budget.transactionCount#one", u"{n} transaction"},
    {u"cards.billedAfterDays#one", u"{count} day"},
    {u"cards.cardCount#one", u"{count} card"},
    {u"cards.daysAgo#one", u"{days}d ago"},
    {u"cards.dormantCardsTitle#one", u"{count} card not used lately"},
    {u"cards.dueInDaysBadge#one", u"{days}d Left"},
    {u"cards.importConfirm#one", u"Import {count} Transaction"},
    {u"cards.importDuplicateSummary#one", u"{count} looks like a duplicate and was unchecked."},
    {u"cards.importMultiCardMatch#one", u"This statement has {count} card. Only rows for the card ending {last4} are selected."},
    {u"cards.importMultiCardNoMatch#one", u"Found {count} card, but it doesn't match this card's last 4 digits. Tick its rows yourself."},
    {u"cards.importReviewSummary#one", u"{count} transaction found."},
    {u"csv.summary#one", u"{count} new · {duplicates} already imported · {transfers} transfers skipped"},
    {u"loans.months#one", u"{count} month"},
    {u"notifications.budgetWarnBody#one", u"{left} left for the next day."},
    {u"notifications.daysLeft#one", u"{days}d left"},
    {u"notifications.leadDaysBefore#one", u"{days}d before"},
    {u"notifications.overdue#one", u"{days}d overdue"},
    {u"notifications.pointsTitle#one", u"{points} {card} point expires in {days} days"},
    {u"notifications.pointsTitleTomorrow#one", u"{points} {card} point expires tomorrow"},
    {u"notifications.reminderBodyDaysBefore#one", u"{amount} is due in {days} day."},
    {u"notifications.streakTitle#one", u"Keep your {days}-day streak going"},
    {u"notifications.winBackBillsTitle#one", u"{count} bill due this week"},
    {u"onboarding.previewDaysLeft#one", u"{days} day left"},
    {u"price.autoCount#one", u"{count} automatic"},
    {u"price.navStale#one", u"NAV not updated for {days} day"},
    {u"price.reviewBanner#one", u"New price for {count} asset"},
    {u"price.time.minutesAgo#one", u"{n} min ago"},
    {u"rewards.milesProgramsCountHint#one", u"{count} configured"},
    {u"rewards.milesValue#one", u"{miles} mile"},
    {u"spending.insightTransactionFrequency#one", u"You've logged {count} transaction {period}, about {perDay} a day."},
};

}  // namespace

// The number that decides differs from row to row. In "notifications.pointsTitle#one" it is
// {points}, and {days} keeps its plural: 1 point and 3 days give "point expires in 3 days". A row
// here does not make StringTables::isCountText() true for its key, since that set is gathered from
// the translated languages' tables and passes over the built-in ones.
BuiltInForms englishCountForms() { return kEnglishCountForms; }

}  // namespace pennrook::locale::families
