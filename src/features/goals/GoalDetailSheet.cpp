/*
 * Shows one goal of the document with its amount, progress, estimate, actions and history, and
 * opens the dialogs that change it. The goal is looked up by m_goalID when it is needed, and
 * document or exchange rate changes lead back to refresh, which updates the lasting figures in
 * place and builds the estimate, buttons and history anew. The goal's source, an asset, a debit
 * card or manual entry, decides which actions and rows appear. Dialogs open one at a time:
 * m_dialog blocks the next, and the state noted for a dialog is cleared when it finishes.
 */
#include "features/goals/GoalDetailSheet.h"

#include "currency/FxContext.h"
#include "ui/PlainText.h"
#include "interface/AreaContext.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/CardServices.h"
#include "ui/page/services/TransactionServices.h"
#include "interface/DocumentView.h"
#include "interface/GoalActions.h"
#include "features/goals/GoalFormSheet.h"
#include "features/goals/GoalHistoryRows.h"
#include "features/goals/GoalMoneySheet.h"
#include "model/document/Asset.h"
#include "model/document/AppData.h"
#include "model/goals/GoalFigures.h"
#include "currency/MoneyText.h"
#include "ui/Accent.h"
#include "ui/Surface.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/Motion.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"

#include "locale/FigureTexts.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Goals.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::goals {

namespace {

using locale::localize;
using model::GoalEntryKind;
using model::GoalSource;
using ui::DesignTokens::inkPrimary;
using ui::DesignTokens::inkSecondary;
using ui::DesignTokens::inkTertiary;
using ui::FontWeight;
using ui::TextLines;

constexpr double kGoalDetailWidth = ui::DesignTokens::goals::goalDetailWidth;
constexpr double kGoalDetailMaxHeight = ui::DesignTokens::goals::goalDetailMaxHeight;

// The rounded card-surface panel of the progress figures.
class GoalProgressPanel : public QWidget {
public:
    explicit GoalProgressPanel(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, ui::DesignTokens::surfaceCard::largeRadius, ui::DesignTokens::cardSurface());
    }
};

ui::ThemedLabel* detailLabel(const QString& text, double size, FontWeight weight, const ui::AdaptiveColor& color,
                             QWidget* parent, TextLines lines = TextLines::single)
{
    return new ui::ThemedLabel(text, size, weight, color, lines, parent);
}

struct EntryLook {
    const char16_t* title;
    const char* symbol;
    ui::AdaptiveColor color;
};

// The titles are keys that refresh turns into text when it builds a row, so this table holds no
// words of a particular language.
EntryLook entryLook(GoalEntryKind kind)
{
    switch (kind) {
    case GoalEntryKind::start: return {u"goal.startingAmount", "flag", inkSecondary()};
    case GoalEntryKind::add: return {u"goal.added", "plus", ui::DesignTokens::info()};
    case GoalEntryKind::take: return {u"goal.takenOut", "minus", ui::DesignTokens::negative()};
    case GoalEntryKind::update: return {u"goal.totalUpdated", "equal", inkSecondary()};
    }
    // Reached when kind holds a value that names none of the enumerators; it is shown like an
    // update.
    return {u"goal.totalUpdated", "equal", inkSecondary()};
}

// The starting amount cannot be deleted, nor can an entry without a creation stamp. The row's
// flag, the hint below the list and the context menu go by this one test.
bool isDeletable(const model::GoalEntry& e) { return e.createdAt.has_value() && e.kind != GoalEntryKind::start; }

}  // namespace

GoalDetailSheet::GoalDetailSheet(app::AreaContext& app, app::DocumentView& store, QString goalID, QWidget* parent)
    : DetailSheet(localize(u"goal.title"), {}, parent, kGoalDetailWidth, kGoalDetailMaxHeight), m_app(app),
      m_store(store), m_goalID(std::move(goalID))
{
    setObjectName(QStringLiteral("goalDetailSheet"));
    m_edit = new ui::PNCapsuleButton(localize(u"spending.edit"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, this);
    m_edit->setObjectName(QStringLiteral("editGoal"));
    connect(m_edit, &QAbstractButton::clicked, this, &GoalDetailSheet::startEditing);
    setTrailing(m_edit);
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::DesignTokens::spacing::block);
    addContent(m_content);
    // refresh writes into the figure widgets without testing them, so they have to exist before
    // its first call. Being first in the layout also keeps them above the part that refresh adds.
    buildFigures();
    connect(&store, &app::DocumentView::stateChanged, this, &GoalDetailSheet::refresh);
    // The goal's amount is worked out with exchange rates, so a new rate has to refresh the
    // figures even when the document stays as it is.
    connect(&store, &app::DocumentView::fxRevisionChanged, this, &GoalDetailSheet::refresh);
    refresh();
}

// Returns a copy, so a caller can keep the goal while the store replaces its document. It is empty
// when no document is loaded or the id is no longer in it, which the methods that open dialogs
// take as a reason to do nothing.
std::optional<model::Goal> GoalDetailSheet::goal() const
{
    const auto& document = m_store.state();
    if (!document) return std::nullopt;
    for (const model::Goal& g : document->goals)
        if (g.id == m_goalID) return g;
    return std::nullopt;
}

// isHidden tells whether the figures themselves were hidden, so this can be true before the sheet
// is on screen, where isVisible would still be false.
bool GoalDetailSheet::showsContent() const { return !m_figures->isHidden(); }

GoalRowsCard* GoalDetailSheet::historyCard() const { return m_history; }

// Read from the widgets rather than from a list kept beside them; findChildren also looks through
// nested children. The Edit button is not inside m_built and so is not listed.
QStringList GoalDetailSheet::actionNames() const
{
    QStringList names;
    if (!m_built) return names;
    for (auto* button : m_built->findChildren<ui::PNCapsuleButton*>()) names.append(button->objectName());
    return names;
}

// Runs once, from the constructor. Texts and the bar's fraction start blank and are filled in by
// refresh; keeping these widgets alive is what lets an amount roll from its old value to the new
// one.
void GoalDetailSheet::buildFigures()
{
    m_figures = new QWidget(m_content);
    m_figures->setObjectName(QStringLiteral("goalFigures"));
    auto* column = new QVBoxLayout(m_figures);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::DesignTokens::spacing::block);

    // Header.
    auto* header = new QVBoxLayout;
    header->setSpacing(0);
    header->addWidget(new ui::IconTile(QStringLiteral("target"), ui::DesignTokens::negative(),
                                         ui::DesignTokens::goals::detailTileSide, ui::DesignTokens::goals::detailTileRadius,
                                         m_figures), 0,
                      Qt::AlignHCenter);
    header->addSpacing(ui::DesignTokens::spacing::ml);
    m_title = detailLabel(QString(), 16, FontWeight::regular, inkSecondary(), m_figures, TextLines::wrapped);
    m_title->setObjectName(QStringLiteral("goalTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(m_title);
    m_figure = new ui::EntryHeroFigure(QString(), inkPrimary(), {}, m_figures);
    m_figure->setObjectName(QStringLiteral("goalCurrentFigure"));
    header->addWidget(m_figure, 0, Qt::AlignHCenter);
    m_of = new ui::AnimatedNumber(QString(), m_figures);
    m_of->setObjectName(QStringLiteral("goalTarget"));
    m_of->setColor(inkTertiary());
    m_of->setAlignment(Qt::AlignCenter);
    header->addWidget(m_of, 0, Qt::AlignHCenter);
    column->addLayout(header);

    // Progress.
    auto* panel = new GoalProgressPanel(m_figures);
    panel->setObjectName(QStringLiteral("goalProgress"));
    // Kept as a member because refresh appends the estimate block below the bar.
    m_panelColumn = new QVBoxLayout(panel);
    m_panelColumn->setContentsMargins(ui::DesignTokens::spacing::xl, ui::DesignTokens::spacing::xl, ui::DesignTokens::spacing::xl, ui::DesignTokens::spacing::xl);
    m_panelColumn->setSpacing(0);
    auto* first = new QHBoxLayout;
    m_percent = detailLabel(QString(), 16.5, FontWeight::semibold, inkPrimary(), panel);
    m_percent->setObjectName(QStringLiteral("goalPercent"));
    first->addWidget(m_percent, 0, Qt::AlignBaseline);
    first->addStretch(1);
    m_left = detailLabel(QString(), ui::DesignTokens::typeSize::body, FontWeight::regular, inkTertiary(), panel);
    m_left->setObjectName(QStringLiteral("goalLeft"));
    first->addWidget(m_left, 0, Qt::AlignBaseline);
    m_panelColumn->addLayout(first);
    m_panelColumn->addSpacing(ui::DesignTokens::spacing::ml);
    m_bar = new ui::LineBar(0, inkPrimary(), ui::DesignTokens::goals::barThickness, panel);
    m_bar->setObjectName(QStringLiteral("goalBar"));
    m_panelColumn->addWidget(m_bar);
    column->addWidget(panel);
    m_content->layout()->addWidget(m_figures);
}

void GoalDetailSheet::refresh()
{
    // deleteLater leaves the old column alive until control returns to the event loop, because
    // refresh can be set off from within one of its own widgets. Hiding it keeps it from showing
    // beside the new one in the meantime.
    if (m_built) {
        m_built->hide();
        m_built->deleteLater();
    }
    m_built = nullptr;
    // The card is a child of the old column, and the lists describe its rows. Clearing them before
    // the early return below keeps the accessors from answering with content that is no longer
    // shown.
    m_history = nullptr;
    m_actionHint.clear();
    m_deleteHint = false;
    m_shownEntries.clear();
    m_shownTransactions.clear();

    const auto& document = m_store.state();
    const std::optional<model::Goal> found = goal();
    m_edit->setEnabled(found.has_value());
    if (!document || !found) {
        // The figures start afresh if the goal comes back: nothing rolls from a goal no longer shown.
        m_currentText.clear();
        m_progressText.clear();
        m_estimateText.reset();
        m_figures->hide();
        return;
    }
    const model::Goal& g = *found;
    const double current = g.currentValue(document->assets, document->creditLines, *currency::FxContext::shared().snapshot());
    const QString sourceLabel = g.sourceName(document->assets, document->creditLines).value_or(localize(u"assets.manual"));
    const model::calendar::Clock& clock = m_store.dayClock();
    const QDate today = clock.today();
    const QString todayKey = model::calendar::dayKey(today);
    const locale::AppLanguage language = locale::LanguageStore::shared().language();

    // The figures stay in place and move to the goal's new amount; a goal shown afresh jumps.
    const bool moves = !m_currentText.isEmpty() && m_figures->isVisible();
    m_figures->show();
    m_title->setText(g.name + QStringLiteral(" \u00B7 ") + sourceLabel);
    m_currentText = currency::formatMoney(current);
    if (moves) m_figure->rollTo(m_currentText);
    else m_figure->setText(m_currentText);
    const QString of = localize(u"assets.ofAmount", {{u"target", currency::formatMoney(g.targetAmount)}});
    m_of->setText(of);
    // Stopping the timeline keeps the target amount from animating when the goal is shown afresh.
    if (!moves) m_of->animation()->timeline()->stop();
    const model::goals::GoalProgress progress = model::goals::goalProgress(current, g.targetAmount);
    m_percent->setText(QString::number(progress.percent) + u'%');
    // With a target of 1000 and a current amount of 400 the text names 600 as left; a reached goal
    // gets fixed words, so no zero or negative remainder is shown.
    m_progressText = progress.reached
                         ? localize(u"goal.reached")
                         : localize(u"assets.amountLeft", {{u"amount", currency::formatMoney(g.targetAmount - current)}});
    m_left->setText(m_progressText);
    m_left->setColor(progress.reached ? ui::DesignTokens::positive() : inkTertiary());
    m_bar->setColor(progress.reached ? ui::DesignTokens::positive() : inkPrimary());
    if (moves) m_bar->moveToFraction(progress.fraction);
    else m_bar->setFraction(progress.fraction);

    m_estimateText.reset();
    if (m_estimate) {
        m_estimate->hide();
        m_estimate->deleteLater();
    }
    if (const auto estimate = model::goals::goalEstimate(g, todayKey)) {
        // The bar's parent is the progress panel, so the estimate is created inside the card that
        // m_panelColumn lays out.
        auto* panel = m_bar->parentWidget();
        m_estimate = new QWidget(panel);
        m_estimate->setObjectName(QStringLiteral("goalEstimate"));
        auto* estimateColumn = new QVBoxLayout(m_estimate);
        estimateColumn->setContentsMargins(0, 0, 0, 0);
        estimateColumn->setSpacing(0);
        estimateColumn->addSpacing(ui::DesignTokens::spacing::block);
        estimateColumn->addWidget(new ui::PNDivider(0, 0, m_estimate));
        estimateColumn->addSpacing(ui::DesignTokens::spacing::l);
        auto* row = new QHBoxLayout;
        row->setSpacing(ui::DesignTokens::spacing::l);
        row->addWidget(new ui::IconTile(QStringLiteral("chart.line.uptrend.xyaxis"), ui::AccentStore::shared().color(),
                                        ui::DesignTokens::goals::estimateTileSide,
                                        ui::DesignTokens::goals::estimateTileRadius, m_estimate));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(ui::DesignTokens::textStack::spacing);
        const QString perMonth = localize(u"goal.perMonth", {{u"amount", currency::formatMoney(estimate->perMonth)}});
        // Zero padding keeps the year and month at a fixed width: year 2027 and month 3 give
        // "2027-03".
        const QString month = QString::asprintf("%04d-%02d", int(estimate->year), int(estimate->month));
        const QString done = localize(u"goal.doneAround", {{u"month", locale::monthYearLabel(month, language)}});
        m_estimateText = perMonth + u'\n' + done;
        lines->addWidget(detailLabel(perMonth, ui::DesignTokens::typeSize::body, FontWeight::regular, inkPrimary(), m_estimate));
        lines->addWidget(detailLabel(done, ui::DesignTokens::typeSize::subheadline, FontWeight::regular, inkTertiary(), m_estimate));
        row->addLayout(lines, 1);
        estimateColumn->addLayout(row);
        m_panelColumn->addWidget(m_estimate);
    }

    // Gathers the actions and the history in one widget, so that the next refresh can drop them as
    // a whole.
    auto* built = new QWidget(m_content);
    m_built = built;
    auto* column = new QVBoxLayout(built);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::DesignTokens::spacing::block);

    // Actions.
    auto actionRow = [&](const QString& firstTitle, const char* firstSymbol, const char* firstName,
                         const QString& secondTitle, const char* secondSymbol, const char* secondName) {
        auto* row = new QHBoxLayout;
        row->setSpacing(ui::DesignTokens::spacing::ml);
        auto* a = new ui::PNCapsuleButton(firstTitle, {ui::PNCapsuleButtonStyle::Kind::primary, false, true}, built);
        a->setSystemImage(QLatin1String(firstSymbol));
        a->setObjectName(QLatin1String(firstName));
        auto* b = new ui::PNCapsuleButton(secondTitle, {ui::PNCapsuleButtonStyle::Kind::secondary, false, true}, built);
        b->setSystemImage(QLatin1String(secondSymbol));
        b->setObjectName(QLatin1String(secondName));
        row->addWidget(a, 1);
        row->addWidget(b, 1);
        column->addLayout(row);
        return std::pair{a, b};
    };
    switch (g.source.kind) {
    // An asset goal takes its amount from the asset, so a hint naming the asset stands in place of
    // buttons. If no asset has the id, nothing is added.
    case GoalSource::Kind::asset:
        for (const model::Asset& a : document->assets) {
            if (a.id != g.source.id) continue;
            m_actionHint = localize(u"goal.followsAsset", {{u"name", a.name}});
            auto* hint = new ui::EntryHint(m_actionHint, Qt::AlignCenter, built);
            hint->setObjectName(QStringLiteral("goalFollowsAsset"));
            column->addWidget(hint);
            break;
        }
        break;
    case GoalSource::Kind::manual: {
        const auto [add, take] = actionRow(localize(u"goal.addMoney"), "plus", "goalAddMoney", localize(u"goal.takeOut"),
                                           "minus", "goalTakeOut");
        connect(add, &QAbstractButton::clicked, this, [this] { openMoney(GoalEntryKind::add); });
        connect(take, &QAbstractButton::clicked, this, [this] { openMoney(GoalEntryKind::take); });
        break;
    }
    case GoalSource::Kind::debitCard:
        // Asked once, for the inward direction, and both buttons depend on that answer.
        // openTransfer asks again with the direction clicked and the document of that moment.
        if (model::goals::goalTransferCards(g, document->creditLines, true)) {
            const auto [in, out] = actionRow(localize(u"goal.transferIn"), "arrow.down.left", "goalTransferIn",
                                             localize(u"goal.transferOut"), "arrow.up.right", "goalTransferOut");
            connect(in, &QAbstractButton::clicked, this, [this] { openTransfer(true); });
            connect(out, &QAbstractButton::clicked, this, [this] { openTransfer(false); });
        }
        break;
    }

    // History.
    auto historyTitle = [&] { column->addWidget(new ui::EntrySectionTitle(localize(u"goal.history"), nullptr, built)); };
    if (g.source.kind == GoalSource::Kind::debitCard) {
        for (const model::CreditLine& line : document->creditLines) {
            if (line.id != g.source.id) continue;
            historyTitle();
            m_shownTransactions = model::goals::goalCardHistory(line);
            QList<GoalHistoryRow> rows;
            rows.reserve(m_shownTransactions.size());
            for (const model::Transaction& t : m_shownTransactions) {
                // A negative card amount is money coming in, and the row shows it with the sign
                // turned: -50 becomes 50 with the inward arrow, 20 becomes -20 with the outward
                // one.
                const bool in = t.amount < 0;
                rows.append({t.id, in ? QStringLiteral("arrow.down.left") : QStringLiteral("arrow.up.right"),
                             in ? ui::DesignTokens::info() : ui::DesignTokens::negative(), t.description,
                             locale::relativeDayLabel(t.date, today, language), -t.amount, false});
            }
            m_history = new GoalRowsCard(built);
            m_history->setObjectName(QStringLiteral("goalHistory"));
            m_history->setRows(std::move(rows));
            connect(m_history, &GoalRowsCard::rowActivated, this, [this](int row) {
                // Row numbers match m_shownTransactions because the rows were built from it in the
                // same order; the test drops a number past the end of the list.
                if (row < m_shownTransactions.size()) openTransaction(m_shownTransactions[row].id);
            });
            column->addWidget(m_history);
            break;
        }
    } else if (g.source.kind == GoalSource::Kind::manual) {
        historyTitle();
        m_shownEntries = g.displayHistory(todayKey, clock.timeZone());
        if (m_shownEntries.isEmpty()) {
            auto* none = new ui::EntryHint(localize(u"goal.noHistory"), Qt::AlignLeading, built);
            none->setObjectName(QStringLiteral("goalNoHistory"));
            column->addWidget(none);
        } else {
            QList<GoalHistoryRow> rows;
            for (const model::GoalEntry& e : m_shownEntries) {
                const EntryLook look = entryLook(e.kind);
                QStringList subtitle;
                // The separator appears just between two parts: an entry with the note "Bonus" and
                // no date shows "Bonus" alone, and one with neither has an empty subtitle.
                if (!e.date.isEmpty()) subtitle.append(locale::relativeDayLabel(e.date, today, language));
                if (e.note && !e.note->isEmpty()) subtitle.append(*e.note);
                const bool deletable = isDeletable(e);
                // One deletable entry is enough to bring up the hint below the list.
                m_deleteHint = m_deleteHint || deletable;
                rows.append({e.id, QLatin1String(look.symbol), look.color, localize(look.title),
                             subtitle.join(QStringLiteral(" \u00B7 ")), e.change, deletable});
            }
            m_history = new GoalRowsCard(built);
            m_history->setObjectName(QStringLiteral("goalHistory"));
            m_history->setRows(std::move(rows));
            connect(m_history, &GoalRowsCard::rowMenuRequested, this, [this](int row, const QPoint& at) {
                // A menu request names just a row, so whether its entry may be deleted is tested
                // again here.
                if (row >= m_shownEntries.size() || !isDeletable(m_shownEntries[row])) return;
                // Copied, since the menu can stay open while a refresh replaces m_shownEntries.
                // The delete then concerns the entry that was clicked, not whichever one now has
                // its row.
                const model::GoalEntry entry = m_shownEntries[row];
                // popup returns at once, so the menu cannot be a local object; WA_DeleteOnClose
                // frees it when it closes.
                auto* menu = new QMenu(this);
                menu->setObjectName(QStringLiteral("goalEntryMenu"));
                menu->setAttribute(Qt::WA_DeleteOnClose);
                QAction* remove = menu->addAction(ui::withoutMnemonics(localize(u"common.delete")));
                connect(remove, &QAction::triggered, this, [this, entry] { askDeleteEntry(entry); });
                menu->popup(at);
            });
            column->addWidget(m_history);
        }
        if (m_deleteHint) {
            auto* hint = new ui::EntryHint(localize(u"mac.goalHistoryDeleteHint"), Qt::AlignCenter, built);
            hint->setObjectName(QStringLiteral("goalDeleteHint"));
            column->addWidget(hint);
        }
    }
    // An asset goal whose asset is gone has neither actions nor history: no gap below its figures.
    built->setVisible(!column->isEmpty());
    m_content->layout()->addWidget(built);
}

// Used for the dialogs that this sheet shows itself. The caller notes its state first and passes a
// reset that undoes it on finished, which QDialog emits for acceptance and rejection alike.
// m_dialog is set before the dialog appears, so a second request is refused from then on.
void GoalDetailSheet::showSheet(QDialog* dialog, std::function<void()> reset)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<GoalDetailSheet> self(this);
    connect(dialog, &QDialog::finished, this, [self, reset] {
        if (self) reset();
    });
    m_dialog = dialog;
    // Entry sheets come up through their own present; another dialog uses open, which is window
    // modal and returns at once.
    if (auto* entry = qobject_cast<ui::EntrySheet*>(dialog)) entry->present();
    else dialog->open();
}

void GoalDetailSheet::startEditing()
{
    const auto g = goal();
    if (m_dialog || !g) return;
    m_editing = true;
    showSheet(new GoalFormSheet(m_app.goals(), m_store, *g, this), [this] { m_editing = false; });
}

void GoalDetailSheet::openMoney(GoalEntryKind kind)
{
    const auto g = goal();
    if (m_dialog || !g) return;
    m_moneyMode = kind;
    showSheet(new GoalMoneySheet(m_app.goals(), m_store, *g, kind, this), [this] { m_moneyMode.reset(); });
}

// The cards are worked out at the click from the current document rather than taken from the last
// refresh. There may be no suitable cards or no card service, and then nothing opens and no state
// is set.
void GoalDetailSheet::openTransfer(bool into)
{
    const auto g = goal();
    const auto& document = m_store.state();
    if (m_dialog || !g || !document) return;
    const auto cards = model::goals::goalTransferCards(*g, document->creditLines, into);
    const CardServices* cardArea = m_app.services().cards();
    if (!cards || !cardArea) return;
    m_transferCards = cards;
    showSheet(cardArea->debitTransferSheet(m_app, m_store, *cards, this), [this] { m_transferCards.reset(); });
}

void GoalDetailSheet::openTransaction(const QString& transactionId)
{
    const auto g = goal();
    const TransactionServices* transactions = m_app.services().transactions();
    if (m_dialog || !g || !transactions) return;
    // The goal's source id names the card line here; the rows that lead to this call are built
    // just for card goals.
    const model::transactions::TransactionTarget target = model::transactions::TransactionTarget::card(g->source.id, transactionId);
    QDialog* sheet = transactions->openDetail(m_app, target, this);
    if (!sheet) return;
    // The transaction sheet is already shown: only its closing is ours to follow.
    m_transaction = target;
    m_dialog = sheet;
    QPointer<GoalDetailSheet> self(this);
    QPointer<QDialog> opened(sheet);
    connect(sheet, &QDialog::finished, this, [self, opened] {
        if (!self) return;
        self->m_transaction.reset();
        // A sheet kept after closing must not block the next one.
        if (self->m_dialog == opened) self->m_dialog = nullptr;
    });
}

void GoalDetailSheet::askDeleteEntry(const model::GoalEntry& entry)
{
    if (m_dialog) return;
    m_deleting = entry;
    const auto [box, remove] = ui::makeDeleteConfirmation(this, localize(u"spending.deleteTransactionConfirm"), QString(),
                                                          localize(u"common.delete"));
    box->setObjectName(QStringLiteral("goalEntryDeleteConfirmation"));
    QPointer<GoalDetailSheet> self(this);
    // QMessageBox emits buttonClicked before finished, so m_deleting is still set when the delete
    // button is reported. The reset on finished then covers the case of cancelling.
    connect(box, &QMessageBox::buttonClicked, this, [self, remove](QAbstractButton* button) {
        if (self && button == static_cast<QAbstractButton*>(remove)) self->confirmDeleteEntry();
    });
    connect(box, &QDialog::finished, this, [self] {
        if (self) self->m_deleting.reset();
    });
    m_dialog = box;
    box->open();
}

void GoalDetailSheet::confirmDeleteEntry()
{
    if (!m_deleting) return;
    // Taken out before the delete starts, so a repeated call finds nothing and one question leads
    // to at most one deletion.
    const model::GoalEntry entry = *m_deleting;
    m_deleting.reset();
    runDeleteEntry(entry);
}

// The entry comes by value, because a reference to the caller's local would dangle once the
// coroutine waits. Nothing follows the wait: the list is rebuilt when the store's stateChanged
// leads to refresh.
QCoro::Task<> GoalDetailSheet::runDeleteEntry(model::GoalEntry entry)
{
    co_await m_app.goals().deleteGoalEntry(m_goalID, entry.id);
}

}  // namespace pennrook::features::goals

#include "moc_GoalDetailSheet.cpp"
