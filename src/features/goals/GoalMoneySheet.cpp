/*
 * Builds the sheet that adds money to one goal or takes it out, and sends the entry to the goal
 * actions. Edits of the amount and changes of the store both lead to refresh(), which works out
 * the caption, the warning and whether Save is open. A save request runs save(), which copies the
 * fields into one value and starts runSave(); that coroutine waits for the recording and accepts
 * the sheet only if it was saved. m_saving covers the wait and keeps a second save out.
 */
#include "features/goals/GoalMoneySheet.h"

#include "interface/DocumentView.h"
#include "interface/GoalActions.h"
#include "model/goals/GoalChanges.h"
#include "model/goals/GoalForm.h"
#include "model/document/AppData.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/page/TransactionFormParts.h"

#include "locale/Localize.h"
#include "ui/tokens/Goals.h"

#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::goals {

namespace {

using locale::localize;
using model::GoalEntryKind;

constexpr double kGoalMoneySheetWidth = ui::DesignTokens::goals::goalMoneySheetWidth;
constexpr double kGoalMoneySheetMaxHeight = ui::DesignTokens::goals::goalMoneySheetMaxHeight;

}  // namespace

GoalMoneySheet::GoalMoneySheet(app::GoalActions& goals, app::DocumentView& store, model::Goal goal,
                               model::GoalEntryKind kind, QWidget* parent)
    : EntrySheet(parent, kGoalMoneySheetWidth, kGoalMoneySheetMaxHeight), m_goals(goals), m_store(store),
      m_goal(std::move(goal)), m_kind(kind)
{
    setObjectName(QStringLiteral("goalMoneySheet"));
    setCenter(new ui::EntrySheetTitle(localize(kind == GoalEntryKind::add ? u"goal.addMoney" : u"goal.takeOut"),
                                      m_goal.name));

    auto* top = new QWidget(this);
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::DesignTokens::spacing::m);
    m_amount = new ui::EntryHeroAmount(QStringLiteral("0"), top);
    m_amount->setObjectName(QStringLiteral("goalMoneyAmount"));
    m_amount->setPrefix(currency::currencySymbol(currency::displayCurrencyCode()));
    column->addWidget(m_amount);
    m_issue = new ui::EntryIssueLine(top);
    m_issue->setObjectName(QStringLiteral("goalMoneyIssue"));
    column->addWidget(m_issue);
    m_note = new ui::EntryNameField(localize(u"goal.notePlaceholder"), top);
    m_note->setObjectName(QStringLiteral("goalMoneyNote"));
    column->addWidget(m_note);
    addContent(top);

    auto* tokens = transactions::relaxed(new ui::EntryTokens(true, this));
    const QDate today = store.dayClock().today();
    m_date = new ui::EntryDateToken(today, tokens);
    m_date->setObjectName(QStringLiteral("goalMoneyDate"));
    // Nothing after the moment the sheet was opened.
    m_date->setRange(QDate(1, 1, 1), today);
    tokens->addWidget(m_date);
    addContent(tokens);

    m_tooMuch = new ui::ThemedLabel(localize(u"goal.tooMuch"), ui::DesignTokens::typeSize::subheadline,
                                    ui::FontWeight::regular, ui::DesignTokens::negative(), ui::TextLines::single, this);
    m_tooMuch->setObjectName(QStringLiteral("goalTooMuch"));
    m_tooMuch->setAlignment(Qt::AlignCenter);
    addContent(m_tooMuch);
    m_hint = new ui::EntryHint(localize(u"goal.changeGoesToHistory"), Qt::AlignCenter, this);
    addContent(m_hint);

    connect(m_amount, &ui::EntryHeroAmount::textChanged, this, &GoalMoneySheet::refresh);
    connect(&store, &app::DocumentView::stateChanged, this, &GoalMoneySheet::refresh);
    connect(this, &EntrySheet::saveRequested, this, &GoalMoneySheet::save);
    // No signal has fired yet, so the caption, the warning and the Save state get their first
    // values here.
    refresh();
}

// Looks the goal up by id in the live document, because m_goal is a copy from when the sheet was
// opened. A missing document, a goal that is gone and an unset amount all give 0.
double GoalMoneySheet::currentAmount() const
{
    const auto& document = m_store.state();
    if (!document) return 0;
    for (const model::Goal& g : document->goals)
        if (g.id == m_goal.id) return g.currentAmount.value_or(0.0);
    return 0;
}

std::optional<double> GoalMoneySheet::typedAmount() const
{
    return model::goals::readMoney(m_amount->text(), currency::MoneyDisplay::current());
}

bool GoalMoneySheet::showsTooMuch() const
{
    return m_kind == GoalEntryKind::take && currentAmount() < typedAmount().value_or(0.0);
}

void GoalMoneySheet::refresh()
{
    m_amount->setCaption(localize(u"goal.now", {{u"amount", currency::formatMoney(currentAmount())}}));
    const bool tooMuch = showsTooMuch();
    m_tooMuch->setVisible(tooMuch);
    m_hint->setVisible(!tooMuch);
    m_issue->setIssue(model::goals::moneyIssue(m_amount->text(), currency::MoneyDisplay::current()));
    const std::optional<double> amount = typedAmount();
    setCanSave(amount && *amount > 0 && !tooMuch);
    // Passes the flag on at every refresh, so save() and runSave() only need to change m_saving
    // and call refresh().
    setSaving(m_saving);
}

void GoalMoneySheet::save()
{
    if (m_saving || !canSave()) return;
    const std::optional<double> amount = typedAmount();
    if (!amount) return;
    m_saving = true;
    refresh();
    // The fields are read once, here: what is edited during the wait does not change the entry
    // being recorded.
    runSave(model::goals::GoalMoney{m_goal.id, m_kind, *amount, model::calendar::dayKey(m_date->date()), m_note->text()});
}

// Takes the entry by value so that it lives in the coroutine and not in the caller's finished
// frame.
QCoro::Task<> GoalMoneySheet::runSave(model::goals::GoalMoney money)
{
    // The sheet can be destroyed during the wait. The guarded pointer turns null then, and no
    // member may be touched after the co_await without checking it.
    QPointer<GoalMoneySheet> self(this);
    auto recording = m_goals.recordGoalMoney(std::move(money));
    const app::RecordSaveResult result = co_await std::move(recording);
    if (!self) co_return;
    self->m_saving = false;
    self->m_issue->setSaveRefusal(result.message());
    self->refresh();
    // Not applied: what was typed stays for the user to correct.
    if (result.saved) self->accept();
}

}  // namespace pennrook::features::goals

#include "moc_GoalMoneySheet.cpp"
