/*
 * Turns a stored bill into editable fields and the fields back into a bill. `editing` fills the
 * state once, the amount, category and due-day helpers answer from the current fields, and
 * `record` builds the bill. `billFormEdits` runs `record` on both the opened and the current state
 * and keeps the difference. While the current amount does not read, neither gives a result.
 */
#include "model/bills/BillForm.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"

#include <algorithm>

namespace pennrook::model::bills {

namespace {

// `text` without the given characters at either end.
QString trimmedOf(const QString& text, QStringView characters)
{
    // The two ends close in but never cross, so a text made only of the given characters comes out
    // empty: two spaces give begin 2, end 2 and length 0.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && characters.contains(text[begin])) ++begin;
    while (end > begin && characters.contains(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

constexpr QStringView kBillFormBlanks = u" \t";
// Line breaks at the ends are stripped only from the notes; name and platform lose just spaces and
// tabs.
constexpr QStringView kBillFormBlankLines = u" \t\n\r";

}  // namespace

const QStringList& builtInBillCategories()
{
    static const QStringList keys{QStringLiteral("housing_utilities"),  QStringLiteral("internet_data"),
                                  QStringLiteral("subscriptions"),      QStringLiteral("healthcare_insurance"),
                                  QStringLiteral("transportation"),     QStringLiteral("foods_groceries"),
                                  QStringLiteral("baby_kids"),          QStringLiteral("fashion_clothes"),
                                  QStringLiteral("social_family"),      QStringLiteral("tech_electronics"),
                                  QStringLiteral("travel_entertainment")};
    return keys;
}

// ---- Working copy

BillFormState BillFormState::adding() { return {}; }

BillFormState BillFormState::editing(const Bill& bill)
{
    BillFormState s;
    s.bill = bill;
    s.name = bill.name;
    s.category = bill.category;
    s.amount = spending::TxMoney::fromAmount(bill.amount);
    s.frequency = bill.frequency;
    const bool weekly = bill.frequency == BillFrequency::weekly;
    // The stored `dueDay` is a weekday for a weekly bill and a day of the month otherwise, so it
    // fills one field and the other gets its default. A weekly bill with 3 opens with weekday 3
    // and day 5; a monthly one with 40 opens with day 31 and weekday 1.
    s.dueDay = weekly ? 5 : int(std::clamp<qint64>(bill.dueDay, 1, 31));
    s.dueWeekday = weekly ? int(std::clamp<qint64>(bill.dueDay, 1, 7)) : 1;
    s.dueMonth = int(bill.dueMonth.value_or(1));
    s.autoDebit = bill.autoDebit;
    s.platform = bill.platform.value_or(QString());
    s.paymentCreditLineId = bill.paymentCreditLineId;
    s.notes = bill.notes.value_or(QString());
    s.showsPlatform = !s.platform.isEmpty();
    s.showsNotes = !s.notes.isEmpty();
    return s;
}

namespace {

// Shared by the value and the message, so an amount is refused and explained under the same rule.
locale::AmountRule billAmountRule(const pennrook::currency::MoneyDisplay& display)
{
    return locale::AmountRule::positive(pennrook::currency::moneyRule(display.code).decimals);
}

}  // namespace

std::optional<double> BillFormState::amountValue(const pennrook::currency::MoneyDisplay& display) const
{
    const auto value = amount.reading(display, billAmountRule(display));
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<QString> BillFormState::amountIssue(const pennrook::currency::MoneyDisplay& display) const
{
    return locale::amountIssueMessage(amount.reading(display, billAmountRule(display)), billAmountRule(display));
}

bool BillFormState::canSave(const pennrook::currency::MoneyDisplay& display) const
{
    const std::optional<double> value = amountValue(display);
    return !trimmedOf(name, kBillFormBlanks).isEmpty() && value && *value > 0;
}

QStringList BillFormState::categories(const AppData* data) const
{
    QStringList keys = builtInBillCategories();
    if (data) keys += data->customCategories.bill;
    // The edited bill's category may be gone from the custom list; without this its key would be
    // missing from the choices.
    if (bill && !keys.contains(bill->category)) keys.append(bill->category);
    return keys;
}

QStringList BillFormState::visibleCategories(const AppData* data) const
{
    const QStringList all = categories(data);
    QStringList visible = !showsAllCategories && all.size() > 6 ? all.mid(0, 6) : all;
    // A selected key beyond the first six goes last: with `travel_entertainment` chosen, seven
    // chips show. A key that is not offered at all is not added.
    if (!visible.contains(category) && all.contains(category)) visible.append(category);
    return visible;
}

bool BillFormState::offersAllCategories(const AppData* data) const
{
    return !showsAllCategories && categories(data).size() > 6;
}

std::optional<Bill> BillFormState::record(const QString& newId, const pennrook::currency::MoneyDisplay& display) const
{
    const std::optional<double> value = amountValue(display);
    // Only the amount can stop the bill here; a blank name passes, so saving relies on `canSave`
    // for that check.
    if (!value) return std::nullopt;
    // An edit starts from the bill as opened, so that what the form does not show is the same in
    // every bill it makes and never counts as changed.
    Bill b = bill ? *bill : Bill{};
    if (!bill) b.id = newId;
    b.name = trimmedOf(name, kBillFormBlanks);
    b.category = category;
    b.amount = *value;
    b.frequency = frequency;
    b.dueDay = frequency == BillFrequency::weekly ? dueWeekday : dueDay;
    // A month left over from a yearly bill is not saved with another frequency, though the state
    // still holds it if the user switches back.
    b.dueMonth = frequency == BillFrequency::yearly ? std::optional<qint64>(dueMonth) : std::nullopt;
    b.autoDebit = autoDebit;
    const QString trimmedPlatform = trimmedOf(platform, kBillFormBlanks);
    b.platform = trimmedPlatform.isEmpty() ? std::nullopt : std::optional(trimmedPlatform);
    b.paymentCreditLineId = paymentCreditLineId;
    const QString trimmedNotes = trimmedOf(notes, kBillFormBlankLines);
    b.notes = trimmedNotes.isEmpty() ? std::nullopt : std::optional(trimmedNotes);
    return b;
}

std::optional<RecordPatch<Bill>> billFormEdits(const BillFormState& opened, const BillFormState& current,
                                              const pennrook::currency::MoneyDisplay& display)
{
    const std::optional<Bill> edited = current.record(QString(), display);
    if (!edited) return std::nullopt;
    // Fields that did not read when the form opened (a stored amount the form refuses) are
    // compared with the bill as it was opened.
    const std::optional<Bill> before = opened.record(QString(), display);
    // Comparing two bills built by `record` keeps the form's own adjustments out of the patch: a
    // stored monthly day 40 opens as 31, both sides say 31, and the day does not count as changed.
    return RecordPatch<Bill>::between(before ? *before : opened.bill.value_or(Bill{}), *edited);
}

QString BillFormState::dueText() const
{
    switch (frequency) {
    case BillFrequency::weekly: return locale::weekdaySymbol(dueWeekday);
    case BillFrequency::monthly: return locale::localize(u"common.dayOfMonth", {{u"day", QString::number(dueDay)}});
    case BillFrequency::yearly: return locale::formatDayMonth(dueMonth, dueDay);
    }
    return {};
}

}  // namespace pennrook::model::bills
