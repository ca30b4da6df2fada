/*
 * Lists the document's redemptions in day sections under their totals, and deletes one after a
 * confirmation. rebuild() throws away the sections and makes them again from the current state; it
 * runs once at the end of the constructor and again on each stateChanged. A row's trash button and
 * its context menu both carry just the redemption's id to askDelete(), which looks it up afresh
 * and opens the question. Confirming runs runDelete(), which awaits the action and then emits
 * deleted(). That path does not touch the list itself: the rows change only when the document
 * reports its new state.
 */
#include "features/rewards/RedemptionHistorySheet.h"

#include "ui/PlainText.h"
#include "currency/MoneyText.h"
#include "features/rewards/RewardSheetParts.h"
#include "locale/Localize.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "model/rewards/RewardAmountText.h"
#include "ui/Accent.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/History.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Rewards.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::rewards {

namespace T = ui::DesignTokens;
namespace RH = model::rewards;
using locale::localize;
using ui::FontWeight;

namespace {

constexpr double kHistoryRowHeight = T::rewards::historyRowHeight;
constexpr double kHistoryTrashSide = T::rewards::historyTrashSide;

// The trash button of a row: seen only while the pointer is over its row.
class HistoryTrashButton : public ui::KitButton {
public:
    explicit HistoryTrashButton(QWidget* parent) : ui::KitButton(parent)
    {
        setLabel(localize(u"common.delete"));
        setToolTip(localize(u"common.delete"));
        setFixedSize(int(kHistoryTrashSide), int(kHistoryTrashSide));
        setCursor(Qt::PointingHandCursor);
    }
    // Only the painting changes. The button keeps its place in the row's layout, so the texts
    // beside it do not shift when the pointer comes and goes.
    void setShown(bool shown)
    {
        m_shown = shown;
        update();
    }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        if (!m_shown) return;
        ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("trash"), ui::scaledSize(T::typeSize::footnote),
                        FontWeight::regular, ctx.color(T::inkSecondary()));
    }

private:
    bool m_shown = false;
};

// A row on the surface that shows its trash button while hovered.
class HistoryRowCard : public QWidget {
public:
    // WA_Hover is what makes Qt send the HoverEnter and HoverLeave events that event() waits for.
    // Moving from the row onto its own button does not count as leaving the row, so the button
    // stays painted.
    explicit HistoryRowCard(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_Hover); }
    // Null until makeRow() sets it, hence the check in event(). The button is a child of the row
    // and is deleted with it.
    HistoryTrashButton* trash = nullptr;

protected:
    bool event(QEvent* e) override
    {
        if (trash && (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave))
            trash->setShown(e->type() == QEvent::HoverEnter);
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::smallRadius, T::surface());
    }
};

// One line of plain text: a name from the document never reads as markup.
ui::KitLabel* historyText(const QString& text, double size, FontWeight weight, const ui::AdaptiveColor& color,
                          QWidget* parent)
{
    return new ui::KitLabel(text, size, weight, color, parent);
}

}  // namespace

RedemptionHistorySheet::RedemptionHistorySheet(app::RewardActions& rewards, app::AppEvents& events,
                                               app::DocumentView& store, QWidget* parent)
    : ui::DetailSheet(localize(u"rewards.historyTitle"), {}, parent, 520, 700), m_rewards(rewards), m_app(&events), m_store(&store)
{
    setObjectName(QStringLiteral("redemptionHistorySheet"));
    // Closing deletes the sheet, even while a deletion is still being awaited; runDelete() guards
    // against that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The empty state, the totals and the day container are made once and kept. rebuild() only
    // switches their visibility and replaces what is inside the container.
    m_empty = new EmptyState(QStringLiteral("clock.arrow.circlepath"), localize(u"rewards.historyEmptyTitle"),
                             localize(u"rewards.historyEmptyBody"), this);
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    addContent(m_empty);
    m_totals = new RewardsTotalsCard(localize(u"rewards.totalMiles"), localize(u"rewards.historyPaidWithReward"), 19, this);
    m_totals->setObjectName(QStringLiteral("historyTotals"));
    addContent(m_totals);
    m_days = new QWidget(this);
    auto* days = new QVBoxLayout(m_days);
    days->setContentsMargins(0, 0, 0, 0);
    days->setSpacing(T::spacing::block);
    addContent(m_days);
    // After a deletion the document changes and the list follows; the sheet stays open.
    connect(&store, &app::DocumentView::stateChanged, this, &RedemptionHistorySheet::rebuild);
    // Must come last: rebuild() uses the empty state, the totals and the layout of the day
    // container.
    rebuild();
}

// isVisibleTo() asks whether the widget would show once the sheet does, so the answer also holds
// before the sheet is opened.
bool RedemptionHistorySheet::showsEmptyState() const { return m_empty->isVisibleTo(this); }

// Everything is made anew rather than compared with what was there, so pointers to sections or
// rows must not be kept across a call.
void RedemptionHistorySheet::rebuild()
{
    auto* layout = static_cast<QVBoxLayout*>(m_days->layout());
    // takeAt() hands over the layout item but leaves its widget alive under m_days, so both are
    // deleted. Deleting a section takes its heading and rows with it.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cleared before the early return below, so that dayTitles() and rowTexts() are empty too when
    // nothing is left to show.
    m_dayTitles.clear();
    m_rowTexts.clear();
    // Stands in for the state when the document view is gone. The code after the early return
    // dereferences both m_store and data, so it relies on visibleRedemptions() giving an empty
    // list for an empty state.
    const std::optional<model::AppData> none;
    const auto& data = m_store ? m_store->state() : none;
    const QList<model::RewardRedemption> visible = RH::visibleRedemptions(data);
    m_empty->setVisible(visible.isEmpty());
    m_totals->setVisible(!visible.isEmpty());
    m_days->setVisible(!visible.isEmpty());
    if (visible.isEmpty()) return;

    const RH::RedemptionTotals totals = RH::redemptionTotals(visible);
    m_totals->setFigures(model::rewards::rewardFigureText(totals.miles), currency::formatMoney(totals.paid));
    // Read once, so that all headings are worded against the same moment even if midnight passes
    // during the loop.
    const QDateTime now = m_store->dayClock().now();
    for (const RH::RedemptionDayGroup& group : RH::redemptionDayGroups(visible)) {
        auto* section = new QWidget(m_days);
        auto* stack = new QVBoxLayout(section);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(T::spacing::s);
        const QString title = ui::historyGroupTitle(group.date, now);
        m_dayTitles.append(title);
        auto* heading = historyText(title, T::typeSize::subheadline, FontWeight::semibold, T::inkSecondary(), section);
        heading->setObjectName(QStringLiteral("historyDay"));
        stack->addWidget(heading);
        // makeRow() also appends to m_rowTexts, so the calls have to follow the order on screen.
        // That list is flat: two days with 2 and 3 redemptions give 2 titles and 5 row entries.
        for (const model::RewardRedemption& r : group.items) stack->addWidget(makeRow(*data, r, section));
        layout->addWidget(section);
    }
}

QWidget* RedemptionHistorySheet::makeRow(const model::AppData& data, const model::RewardRedemption& r, QWidget* parent)
{
    auto* row = new HistoryRowCard(parent);
    row->setObjectName(QStringLiteral("historyRow.") + r.id);
    row->setMinimumHeight(int(kHistoryRowHeight));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(T::spacing::xl, T::spacing::m, T::spacing::ml, T::spacing::m);
    line->setSpacing(T::spacing::l);
    const bool miles = r.kind == model::RewardRedemptionKind::miles;
    // Miles take the accent colour; every other kind takes the positive colour.
    const ui::AdaptiveColor tint = miles ? ui::AccentStore::shared().color() : T::positive();
    line->addWidget(new ui::IconTile(RH::redemptionSymbol(r), tint, T::rewards::redemptionTileSide,
                                          T::rewards::redemptionTileRadius, row));

    // Null when the redemption's card is not found in the document. The row is still shown, with a
    // fixed text in place of the card's name.
    const model::CreditLine* card = RH::redemptionLine(data, r);
    const QString title = RH::redemptionTitleText(r);
    const QString cardText = card ? model::displayName(*card) : localize(u"mac.rewardsRemovedCard");
    const QString value = RH::redemptionValueText(r);
    const QString spent = RH::redemptionSpentText(r);
    // The same four strings go into the labels below, in the order that rowTexts() promises.
    m_rowTexts.append({title, cardText, value, spent});

    auto* left = new QVBoxLayout;
    left->setSpacing(T::textStack::spacing);
    left->addWidget(historyText(title, T::typeSize::body, FontWeight::regular, T::inkPrimary(), row));
    left->addWidget(historyText(cardText, T::typeSize::footnote, FontWeight::regular, T::inkSecondary(), row));
    // The stretch gives the names all spare width, which keeps the figures and the trash button at
    // the trailing end.
    line->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(T::textStack::spacing);
    auto* valueLabel = historyText(value, T::typeSize::body, FontWeight::semibold, T::inkPrimary(), row);
    valueLabel->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    right->addWidget(valueLabel);
    auto* spentLabel = historyText(spent, T::typeSize::footnote, FontWeight::regular, T::inkSecondary(), row);
    spentLabel->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    right->addWidget(spentLabel);
    line->addLayout(right);

    auto* trash = new HistoryTrashButton(row);
    trash->setObjectName(QStringLiteral("deleteRedemption"));
    row->trash = trash;
    line->addWidget(trash);
    // Copied because r refers to an item of a list that lives only during rebuild(), while the
    // click comes later.
    const QString id = r.id;
    connect(trash, &QAbstractButton::clicked, this, [this, id] { askDelete(id); });
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(row, &QWidget::customContextMenuRequested, this, [this, row, id](const QPoint& at) {
        // The menu belongs to the sheet, not to the row, so a rebuild that deletes the row leaves
        // an open menu alone. It deletes itself on closing.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        connect(menu->addAction(ui::withoutMnemonics(localize(u"common.delete"))), &QAction::triggered, this, [this, id] { askDelete(id); });
        menu->popup(row->mapToGlobal(at));
    });
    return row;
}

// Returns null, and asks nothing, when there is no document or the id is no longer in it, as when
// the redemption went away after its row was made.
QDialog* RedemptionHistorySheet::askDelete(const QString& redemptionId)
{
    if (!m_store || !m_store->state()) return nullptr;
    const model::AppData& data = *m_store->state();
    const auto it = std::find_if(data.rewardRedemptions.cbegin(), data.rewardRedemptions.cend(),
                                 [&](const model::RewardRedemption& r) { return r.id == redemptionId; });
    if (it == data.rewardRedemptions.cend()) return nullptr;
    // A copy, since the question stays open while the document may change, which could leave the
    // iterator dangling. Confirming passes on the redemption as it was when asked about.
    const model::RewardRedemption redemption = *it;
    const ui::DeleteConfirmation ask = ui::makeDeleteConfirmation(this, localize(u"rewards.deleteRedemptionTitle"),
                                                                  RH::redemptionUndoMessage(data, redemption), localize(u"common.delete"));
    ask.box->setObjectName(QStringLiteral("deleteRedemptionQuestion"));
    // The returned task is dropped here; a QCoro task starts at once and runs to its end without
    // being held.
    connect(ask.remove, &QPushButton::clicked, this, [this, redemption] { runDelete(redemption); });
    // open() returns at once, so the answer arrives only through the button's signal.
    ask.box->open();
    return ask.box;
}

// The redemption is taken by value so that it lives in the coroutine's own frame and not in the
// caller's lambda.
QCoro::Task<> RedemptionHistorySheet::runDelete(model::RewardRedemption redemption)
{
    QPointer<RedemptionHistorySheet> self(this);
    // Without the application's events object nothing is deleted, and deleted() is not emitted
    // either.
    if (!m_app) co_return;
    const bool ok = co_await m_rewards.deleteRedemption(std::move(redemption));
    // The sheet may have been closed and destroyed during the await. After this point members may
    // be touched only because self was checked.
    if (!self) co_return;
    Q_EMIT deleted(ok);
}

}  // namespace pennrook::features::rewards

#include "moc_RedemptionHistorySheet.cpp"
