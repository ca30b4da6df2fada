/*
 * Works on a draft: the fields are filled from it, and each edit goes back into it before refresh
 * works out the issues and whether saving is allowed. Changing the source, picking an asset or
 * card, or a change in the store also rebuilds the single row under the source switch from the
 * draft. Saving turns the draft into a new goal, or into a patch against the goal the form was
 * given, and passes it to a coroutine. That coroutine closes the sheet on success and unlocks it
 * on failure.
 */
#include "features/goals/GoalFormSheet.h"

#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "interface/DocumentView.h"
#include "interface/GoalActions.h"
#include "model/document/Asset.h"
#include "model/document/CreditLine.h"
#include "model/document/CreditLineOperations.h"
#include "currency/ForeignMoney.h"
#include "currency/MoneyText.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/MenuChoice.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"

#include "locale/Localize.h"
#include "ui/tokens/Goals.h"

#include <QtCore/QUuid>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::goals {

namespace {

using locale::localize;
namespace Form = model::goals;

constexpr double kGoalFormWidth = ui::DesignTokens::goals::goalFormWidth;
constexpr double kGoalFormMaxHeight = ui::DesignTokens::goals::goalFormMaxHeight;

// Handed to goalRecord as a function rather than as a finished id. It yields an upper-case UUID
// without braces.
QString newGoalFormId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace

GoalFormSheet::GoalFormSheet(app::GoalActions& goals, app::DocumentView& store, std::optional<model::Goal> goal,
                             QWidget* parent)
    : EntrySheet(parent, kGoalFormWidth, kGoalFormMaxHeight), m_goals(goals), m_store(store), m_goal(std::move(goal))
{
    setObjectName(QStringLiteral("goalForm"));
    m_draft = Form::draftFor(m_goal, currency::MoneyDisplay::current());
    // Both copies start out equal and only m_draft changes afterwards. Updating m_opening later
    // would hide the user's changes from goalFormEdits.
    m_opening = m_draft;
    setCenter(new ui::EntrySheetTitle(localize(m_goal ? u"assets.editGoal" : u"assets.addGoal")));
    const QString prefix = currency::currencySymbol(currency::displayCurrencyCode());

    auto* top = new QWidget(this);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(ui::DesignTokens::spacing::m);
    m_target = new ui::EntryHeroAmount(QStringLiteral("0"), top);
    m_target->setObjectName(QStringLiteral("goalTarget"));
    m_target->setPrefix(prefix);
    m_target->setCaption(localize(u"mac.target"));
    // Filled before textChanged is connected below, so the opening text does not run a handler
    // that calls refresh while later widgets are still missing.
    m_target->setText(m_draft.targetText);
    topColumn->addWidget(m_target);
    m_targetIssue = new ui::EntryIssueLine(top);
    m_targetIssue->setObjectName(QStringLiteral("goalTargetIssue"));
    topColumn->addWidget(m_targetIssue);
    m_name = new ui::EntryNameField(localize(u"assets.goalNamePlaceholder"), top);
    m_name->setObjectName(QStringLiteral("goalName"));
    m_name->setText(m_draft.name);
    topColumn->addWidget(m_name);
    addContent(top);

    auto* middle = new QWidget(this);
    auto* middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    middleColumn->setSpacing(ui::DesignTokens::spacing::m);
    auto* caption = new ui::ThemedLabel(localize(u"mac.progressComesFrom"), ui::DesignTokens::typeSize::subheadline,
                                        ui::FontWeight::regular, ui::DesignTokens::inkTertiary(), ui::TextLines::single,
                                        middle);
    caption->setAlignment(Qt::AlignCenter);
    middleColumn->addWidget(caption);
    // The sources travel through the switch as ints, and the optionSelected handler casts them
    // back to the enum.
    m_switch = new ui::EntrySheetSwitch({{int(Form::GoalFormSource::manual), localize(u"assets.sourceManual"), {}},
                                         {int(Form::GoalFormSource::asset), localize(u"assets.sourceAsset"), {}},
                                         {int(Form::GoalFormSource::debit), localize(u"assets.sourceDebitCard"), {}}},
                                        int(m_draft.source), true, false, middle);
    m_switch->setObjectName(QStringLiteral("goalSource"));
    m_switch->setAccessibleName(localize(u"price.source"));
    middleColumn->addWidget(m_switch);
    addContent(middle);

    m_group = new ui::EntryGroup(std::nullopt, this);
    auto* holder = new QWidget(m_group);
    // rebuildSourceRow finds this holder by its object name, so the two strings must stay the
    // same; with no match it would use a null holder.
    holder->setObjectName(QStringLiteral("goalSourceRow"));
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_group->addRow(holder);
    addContent(m_group);
    // Placed outside the holder, so it outlives the source rows that are replaced above it.
    m_currentIssue = new ui::EntryIssueLine(this);
    m_currentIssue->setObjectName(QStringLiteral("goalCurrentIssue"));
    addContent(m_currentIssue);
    // Needs the group and the named holder in place, and must come before the refresh that ends
    // the constructor.
    rebuildSourceRow();

    connect(m_target, &ui::EntryHeroAmount::textChanged, this, [this](const QString& text) {
        m_draft.targetText = text;
        refresh();
    });
    connect(m_name, &ui::EntryNameField::textChanged, this, [this](const QString& text) {
        m_draft.name = text;
        refresh();
    });
    connect(m_switch, &ui::EntrySheetSwitch::optionSelected, this,
            [this](const QVariant& value) { setSource(Form::GoalFormSource(value.toInt())); });
    // Assets and cards may have been added, renamed or removed, so the choices are read again. A
    // manual row is rebuilt too and gets its text back from the draft.
    connect(&store, &app::DocumentView::stateChanged, this, [this] {
        rebuildSourceRow();
        refresh();
    });
    connect(this, &EntrySheet::saveRequested, this, &GoalFormSheet::save);
    refresh();
}

// Empty while the store has no document, which the source row then shows as having nothing to
// choose.
QList<model::Asset> GoalFormSheet::assets() const
{
    const auto& document = m_store.state();
    return document ? document->assets : QList<model::Asset>{};
}

QList<model::CreditLine> GoalFormSheet::debitCards() const
{
    const auto& document = m_store.state();
    return document ? Form::debitCards(document->creditLines) : QList<model::CreditLine>{};
}

void GoalFormSheet::setSource(Form::GoalFormSource source)
{
    // The other sources keep what was chosen or typed for them.
    m_switch->setSelection(int(source));
    // Picking the source already in use ends here, so its row and widgets are left alone.
    if (m_draft.source == source) return;
    m_draft.source = source;
    rebuildSourceRow();
    refresh();
}

// The id is stored without checking it against the current assets. The rebuild is what moves the
// label and the menu's mark to the new choice.
void GoalFormSheet::chooseAsset(const QString& id)
{
    m_draft.assetId = id;
    rebuildSourceRow();
    refresh();
}

void GoalFormSheet::chooseCard(const QString& id)
{
    m_draft.lineId = id;
    rebuildSourceRow();
    refresh();
}

void GoalFormSheet::rebuildSourceRow()
{
    QWidget* holder = m_group->findChild<QWidget*>(QStringLiteral("goalSourceRow"));
    // Deletion is deferred because the call may come from an entry of the menu inside this very
    // row. Hiding takes the old row out of view at once.
    if (m_sourceRow) {
        m_sourceRow->hide();
        m_sourceRow->deleteLater();
    }
    // The old widgets live until the deferred deletion, so the QPointers would not be null yet.
    // Clearing them by hand keeps the accessors from returning parts of the old row.
    m_current = nullptr;
    m_choiceLabel = nullptr;
    m_choiceMenu = nullptr;
    m_emptyText.clear();
    const QString prefix = currency::currencySymbol(currency::displayCurrencyCode());
    if (m_draft.source == Form::GoalFormSource::manual) {
        auto* row = new ui::EntryMoneyRow(localize(u"assets.currentAmountIdr"), localize(u"common.optional"), prefix, {},
                                          false, holder);
        row->setObjectName(QStringLiteral("goalCurrent"));
        // Set before connecting, so that restoring the text is not taken for an edit.
        row->setText(m_draft.currentText);
        connect(row, &ui::EntryMoneyRow::textChanged, this, [this](const QString& text) {
            m_draft.currentText = text;
            refresh();
        });
        m_current = row;
        m_sourceRow = row;
        holder->layout()->addWidget(row);
        return;
    }

    const bool asset = m_draft.source == Form::GoalFormSource::asset;
    struct Choice {
        QString id;
        QString title;
    };
    QList<Choice> choices;
    if (asset)
        for (const model::Asset& a : assets()) choices.append({a.id, a.name});
    else
        for (const model::CreditLine& l : debitCards()) choices.append({l.id, model::displayName(l)});
    auto* row = new ui::EntryRow(localize(asset ? u"assets.assetPicker" : u"assets.debitCardPicker"), {}, false, holder);
    row->setObjectName(QStringLiteral("goalChoiceRow"));
    m_sourceRow = row;
    holder->layout()->addWidget(row);
    // The row shows only a text here, and the label and menu stay null. An id chosen earlier
    // remains in the draft.
    if (choices.isEmpty()) {
        m_emptyText = localize(asset ? u"assets.noAssetsYet" : u"assets.noDebitCardsYet");
        auto* empty = new ui::ThemedLabel(m_emptyText, ui::DesignTokens::typeSize::body, ui::FontWeight::regular,
                                          ui::DesignTokens::inkTertiary(), ui::TextLines::single, row);
        empty->setObjectName(QStringLiteral("goalNoChoices"));
        row->setTrailing(empty);
        return;
    }
    // A chosen id that is no longer offered matches nothing: with "B" chosen and only "A" and "C"
    // left, the label asks for a choice while the draft still holds "B".
    const std::optional<QString>& selected = asset ? m_draft.assetId : m_draft.lineId;
    QString title = localize(u"assets.chooseOne");
    for (const Choice& c : choices)
        if (selected && c.id == *selected) title = c.title;
    auto* label = new ui::EntryMenuLabel(title, row);
    label->setObjectName(QStringLiteral("goalChoice"));
    // Owned by the label and so by the row, which means a rebuild disposes of the menu as well.
    auto* menu = new QMenu(label);
    menu->setObjectName(QStringLiteral("goalChoiceMenu"));
    for (const Choice& c : choices) {
        // Copied for the lambda, which runs long after the local list of choices is gone.
        const QString id = c.id;
        ui::addMenuChoice(menu, c.title, selected && *selected == id, [this, asset, id] {
            if (asset) chooseAsset(id);
            else chooseCard(id);
        });
    }
    connect(label, &QAbstractButton::clicked, this, [label, menu] { ui::popUpMenuBelow(menu, label); });
    row->setTrailing(label);
    m_choiceLabel = label;
    m_choiceMenu = menu;
}

// Reads the draft and the store's current lists but writes to no input field, so it can run on
// each keystroke.
void GoalFormSheet::refresh()
{
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    m_targetIssue->setIssue(Form::targetIssue(m_draft, money));
    // The refusal stays through further typing, until the next result of runSaveEdits replaces it.
    m_targetIssue->setSaveRefusal(m_saveRefusal);
    m_currentIssue->setIssue(Form::currentIssue(m_draft, money));
    setCanSave(Form::canSaveGoal(m_draft, assets(), debitCards(), money));
    setSaving(m_saving);
}

void GoalFormSheet::save()
{
    // A second request during a running save would otherwise store the goal twice.
    if (m_saving) return;
    // Read once, so the time stamp and the day key describe the same moment even around midnight.
    const QDateTime now = m_store.dayClock().now();
    const model::goals::GoalMoment moment{model::calendar::isoStamp(now), model::calendar::dayKey(now, m_store.dayClock()),
                                   m_store.dayClock().timeZone()};
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    if (m_goal) {
        // What the user changed is laid over the goal as the commit finds it, so that what reached
        // the goal while the form was open stays.
        std::optional<model::RecordPatch<model::Goal>> edits = Form::goalFormEdits(*m_goal, m_opening, m_draft, money);
        // Without a patch nothing is sent, and m_saving is still false, so the form remains
        // usable.
        if (!edits) return;
        // Raised before the coroutine starts, because a QCoro task runs at once up to its first
        // wait. If the save finished immediately, setting the flag afterwards would leave the form
        // locked.
        m_saving = true;
        refresh();
        runSaveEdits(m_goal->id, std::move(*edits));
        return;
    }
    // A new goal is built whole from the draft, with the moment and the id function passed in; an
    // empty result leaves the form open, as above.
    std::optional<model::Goal> goal = Form::goalRecord(m_draft, moment, money, newGoalFormId);
    if (!goal) return;
    m_saving = true;
    refresh();
    runSave(std::move(*goal));
}

// Takes the goal by value, so it lives in the coroutine's frame and does not depend on the
// caller's local variable.
QCoro::Task<> GoalFormSheet::runSave(model::Goal goal)
{
    // The sheet can be destroyed during the wait, which would leave this dangling. After co_await
    // only the guarded pointer is used, and a null one ends the coroutine.
    QPointer<GoalFormSheet> self(this);
    auto saving = m_goals.saveGoal(std::move(goal));
    const bool saved = co_await std::move(saving);
    if (!self) co_return;
    // Unlocked on both outcomes. After a failure the draft is untouched and the user can save
    // again.
    self->m_saving = false;
    self->refresh();
    if (saved) self->accept();
}

// Follows the same path as runSave, but its result also carries a message that can be shown in the
// form.
QCoro::Task<> GoalFormSheet::runSaveEdits(QString goalId, model::RecordPatch<model::Goal> edits)
{
    QPointer<GoalFormSheet> self(this);
    auto saving = m_goals.saveGoalEdits(std::move(goalId), std::move(edits));
    const app::RecordSaveResult result = co_await std::move(saving);
    if (!self) co_return;
    self->m_saving = false;
    // Stored before refresh, which is what passes it on to the issue line.
    self->m_saveRefusal = result.message();
    self->refresh();
    if (result.saved) self->accept();
}

}  // namespace pennrook::features::goals

#include "moc_GoalFormSheet.cpp"
