/*
 * Shows one mortgage with its figures, interest periods, payment schedule and prepayments, and
 * starts the changes made from them. Nearly every change of state ends in rebuild(), which fetches
 * the rows again and replaces the whole body, so widgets hold no state worth keeping: the picked
 * period, the rows being updated, the show-all choice and the schedule window live in members.
 * Clicks come back through togglePaid, selectPeriod and setShowsAllRows. Editing and deleting the
 * mortgage are passed on as signals, while rate changes and prepayments open sheets here.
 */
#include "features/loans/MortgageDetail.h"

#include "interface/DocumentView.h"
#include "interface/LoanActions.h"
#include "currency/MoneyText.h"
#include "features/loans/LoanCardLabel.h"
#include "features/loans/LoanDetailHeader.h"
#include "features/loans/LoanRowPill.h"
#include "features/loans/LoanSection.h"
#include "features/loans/MortgageDetailParts.h"
#include "features/loans/PrepaymentSheet.h"
#include "features/loans/RateScheduleSheet.h"
#include "locale/DateNames.h"
#include "locale/FigureTexts.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/document/KeptResultsOwner.h"
#include "model/loans/KeptLoanRows.h"
#include "model/loans/LoanTexts.h"
#include "model/loans/MortgageDetailFigures.h"
#include "ui/Symbols.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/ScheduleWindow.h"
#include "ui/tokens/Loans.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::loans {

using locale::localize;
using ui::FontWeight;
namespace T = ui::DesignTokens;
namespace Figures = model::loans;

namespace {

const QString kDetailDot = QStringLiteral(" \u00B7 ");
const QString kDetailEllipsis = QStringLiteral("\u2026");

QString detailMoney(double amount) { return currency::formatMoney(amount, currency::MoneyDisplay::current()); }

QVBoxLayout* detailColumn(QWidget* host, int spacing)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

ui::ThemedLabel* detailText(const QString& text, double size, FontWeight weight, const ui::AdaptiveColor& color,
                            QWidget* parent, ui::TextLines lines = ui::TextLines::single)
{
    auto* label = new ui::ThemedLabel(text, size, weight, color, lines, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

MortgageDetail::MortgageDetail(app::LoanActions& loans, app::DocumentView& store, const model::Mortgage& mortgage,
                               QWidget* parent)
    : QWidget(parent), m_loans(loans), m_store(store), m_mortgage(mortgage)
{
    setObjectName(QStringLiteral("mortgageDetail"));
    // The layout must exist before rebuild(), which adds the body to it.
    m_layout = detailColumn(this, 0);
    rebuild();
}

void MortgageDetail::setMortgage(const model::Mortgage& mortgage)
{
    // The ids are compared before m_mortgage is overwritten. The same mortgage with new figures
    // keeps the pick, the pending rows and any open sheet; for another one they are dropped,
    // because period numbers, row ids and open dialogs belong to the previous mortgage.
    if (mortgage.id != m_mortgage.id) {
        m_selectedPeriod.reset();
        m_updatingRows.clear();
        m_showsAllRows = false;
        if (m_sheet) m_sheet->close();
        if (m_confirmation) m_confirmation->close();
    }
    m_mortgage = mortgage;
    rebuild();
}

std::optional<qint64> MortgageDetail::activePeriodIndex() const
{
    // Worked out at each call from the rows, the pick and today's date, so it follows a new day or
    // changed rows without being stored.
    return Figures::listedPeriodIndex(m_rows, m_selectedPeriod, m_store.dayClock().today());
}

QMessageBox* MortgageDetail::openConfirmation() const { return m_confirmation; }
QDialog* MortgageDetail::openSheet() const { return m_sheet; }
MortgageScheduleList* MortgageDetail::scheduleList() const { return m_scheduleList; }
MortgagePeriodList* MortgageDetail::periodList() const { return m_periodList; }

// The task is not kept: the coroutine runs on by itself and does its own tidying up when the
// payment has been recorded.
void MortgageDetail::togglePaid(const Row& row) { runToggle(row); }

// The row is taken by value because the coroutine outlives its caller: the rebuild below replaces
// m_rows and the widgets, and a reference into them would dangle after the wait.
QCoro::Task<> MortgageDetail::runToggle(Row row)
{
    // A second click on a row that is still being recorded is dropped, so one change is under way
    // per row.
    if (m_updatingRows.contains(row.id)) co_return;
    m_updatingRows.insert(row.id);
    // Rebuilding before the request shows the row as updating and disables the next payment's
    // button for it.
    rebuild();
    QPointer<MortgageDetail> self(this);
    // Remembered before the wait, because setMortgage can put another mortgage into the pane
    // meanwhile.
    const QString mortgageId = m_mortgage.id;
    // The row carries the paid state it was shown with: the app acts only while it still holds.
    auto recording = m_loans.recordMortgagePayment(row.id, row.paid, mortgageId);
    co_await std::move(recording);
    // The pane may have been destroyed during the wait, and then its members must not be touched.
    if (!self) co_return;
    m_updatingRows.remove(row.id);
    // If the pane moved on to another mortgage, this result changes nothing on screen and the
    // rebuild is skipped.
    if (m_mortgage.id == mortgageId) rebuild();
}

void MortgageDetail::selectPeriod(qint64 index)
{
    // The old index must be read before the pick changes, as it is where the movement starts.
    const std::optional<qint64> before = activePeriodIndex();
    m_selectedPeriod = Figures::selectingMortgagePeriod(m_rows, index, m_store.dayClock().today());
    // Another period starts with the shortened schedule, whatever was chosen for the last one.
    m_showsAllRows = false;
    rebuild();
    const std::optional<qint64> after = activePeriodIndex();
    // Only a choice made on screen moves; a detail set up before it shows opens at rest.
    if (m_periodList && after != before && isVisible()) m_periodList->springFrom(before);
}

void MortgageDetail::setShowsAllRows(bool showsAll)
{
    m_showsAllRows = showsAll;
    rebuild();
}

void MortgageDetail::presentSheet(QDialog* sheet)
{
    // One sheet at a time: the earlier one is closed before the member is pointed at the new one.
    if (m_sheet) m_sheet->close();
    m_sheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
}

void MortgageDetail::showScheduleSheet() { presentSheet(new RateScheduleSheet(m_loans, m_store, m_mortgage, this)); }

void MortgageDetail::showPrepaymentSheet() { presentSheet(new PrepaymentSheet(m_loans, m_store, m_mortgage, this)); }

void MortgageDetail::askToRemovePrepayment(const model::MortgagePrepayment& prepayment)
{
    // A confirmation still open for another prepayment is closed, so that one question stands at a
    // time.
    if (m_confirmation) m_confirmation->close();
    const ui::DeleteConfirmation ask = ui::makeDeleteConfirmation(this, localize(u"loans.removePrepayment"),
                                                                  localize(u"loans.removePrepaymentMessage"), localize(u"mac.remove"));
    m_confirmation = ask.box;
    // The removal takes the prepayment and the mortgage as they were at the tap.
    connect(ask.remove, &QPushButton::clicked, this, [this, prepayment, mortgage = m_mortgage] {
        (void)m_loans.deleteMortgagePrepayment(prepayment, mortgage);
    });
    ask.box->open();
}

void MortgageDetail::rebuild()
{
    // The rows come first because activePeriodIndex() and the builders below read m_rows; with old
    // rows the tiles and the lists would show figures from before the change.
    m_rows = m_store.kept().of<model::loans::KeptLoanRows>().mortgageRows(m_mortgage, m_store.dayClock());
    if (m_body) {
        // Out of the tree at once (a click on it may still be running), gone at the next turn.
        m_body->hide();
        // A widget that loses its parent also leaves m_layout, so the layout does not gather old
        // bodies.
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    auto* body = new QWidget(this);
    // Set before any builder runs, since the builders use m_body as the parent of what they make.
    m_body = body;
    auto* column = detailColumn(body, T::spacing::block);
    column->addWidget(buildHeader());

    auto* tiles = new QWidget(body);
    auto* grid = new ui::EvenGrid(T::loans::detailTiles, tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto next = Figures::nextMortgageRow(m_rows);
    // Without a next payment the terms take its place, so the grid has two tiles either way.
    grid->addWidget(next ? buildNextTile(*next) : buildTermsTile());
    grid->addWidget(buildOutstandingTile());
    column->addWidget(tiles);
    column->addWidget(buildActions());

    // buildPeriods dereferences the schedule without a check, so it may be called just under this
    // condition. A schedule with no periods counts as none and gets the note.
    const bool hasPeriods = m_mortgage.schedule && !m_mortgage.schedule->periods.isEmpty();
    if (hasPeriods) {
        column->addWidget(new LoanSection(localize(u"loans.interestPeriods"), nullptr, buildPeriods(), body));
        column->addWidget(buildSchedule());
    } else {
        // The earlier lists went out with the old body, so these are reset to keep periodList()
        // and scheduleList() from returning them.
        m_periodList = nullptr;
        m_scheduleList = nullptr;
        auto* note = detailText(localize(u"loans.noDetailedSchedule"), 13, FontWeight::regular, T::inkTertiary(), body,
                                ui::TextLines::wrapped);
        note->setObjectName(QStringLiteral("noDetailedSchedule"));
        column->addWidget(new ui::Tile(note, T::spacing::xl, T::surfaceCard::radius, false, body));
    }
    // An absent list and an empty one are treated alike: the section is left out.
    if (!m_mortgage.prepayments.value_or(QList<model::MortgagePrepayment>{}).isEmpty())
        column->addWidget(new LoanSection(localize(u"loans.prepaymentHistory"), nullptr, buildPrepayments(), body));
    // The body joins the layout last, when it is complete.
    m_layout->addWidget(body);
}

QWidget* MortgageDetail::buildHeader()
{
    // Once there is a schedule, its bank due day takes precedence over the day stored on the
    // mortgage.
    const qint64 day = m_mortgage.schedule ? m_mortgage.schedule->bankDueDay : m_mortgage.dueDay;
    const QString detail = m_mortgage.bankName + kDetailDot +
                           localize(m_mortgage.remainingBalance > 0 ? u"loans.activeMortgage" : u"loans.paidMortgage") +
                           kDetailDot +
                           localize(u"loans.originalAndDue", {{u"amount", detailMoney(m_mortgage.originalLoan)},
                                                              {u"day", QString::number(day)}});
    auto* header = new LoanDetailHeader(m_mortgage.propertyName, detail, m_body);
    QMenu* menu = header->menu();
    menu->setObjectName(QStringLiteral("mortgageMenu"));
    QAction* edit = header->addItem(QStringLiteral("pencil"), localize(u"loans.editMortgage") + kDetailEllipsis);
    connect(edit, &QAction::triggered, this, &MortgageDetail::editRequested);
    // The same sheet serves both cases; the label tells whether it changes an existing schedule or
    // builds the first one.
    QAction* schedule = header->addItem(
        QStringLiteral("percent"),
        localize(m_mortgage.schedule ? u"loans.recordRateChange" : u"loans.buildScheduleShort") + kDetailEllipsis);
    connect(schedule, &QAction::triggered, this, &MortgageDetail::showScheduleSheet);
    menu->addSeparator();
    QAction* remove = header->addItem(QStringLiteral("trash"), localize(u"mac.deleteMortgage"));
    connect(remove, &QAction::triggered, this, &MortgageDetail::deleteRequested);
    return header;
}

QWidget* MortgageDetail::buildNextTile(const Row& next)
{
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    const model::calendar::Clock& clock = m_store.dayClock();
    auto* content = new QWidget;
    auto* column = detailColumn(content, T::spacing::xs);
    // No badge for this date means no pill beside the label; when there is one, it is drawn in the
    // danger colour.
    const auto badge = model::loans::loanDueBadge(next.date, language, clock);
    column->addWidget(new LoanCardLabel(localize(u"loans.nextPayment") + kDetailDot + model::loans::shortDayKeyText(next.date, language, clock),
                                        badge ? std::optional(badge->text) : std::nullopt, loanDangerColor(), content));
    auto* figure = new ui::Figure(detailMoney(next.amount), 30, content);
    figure->setObjectName(QStringLiteral("nextPaymentAmount"));
    column->addWidget(figure);
    auto* row = new QHBoxLayout;
    row->setSpacing(T::spacing::m);
    // The split wraps under itself beside the button where its words run long (Russian).
    auto* split = detailText(localize(u"loans.colPrincipal") + u' ' + detailMoney(next.principal) + kDetailDot +
                                 localize(u"loans.colInterest") + u' ' + detailMoney(next.interest),
                             13, FontWeight::regular, T::inkTertiary(), content, ui::TextLines::wrapped);
    split->setObjectName(QStringLiteral("nextPaymentSplit"));
    row->addWidget(split, 1);
    auto* mark = new ui::PNCapsuleButton(localize(u"bills.markPaid"), {ui::PNCapsuleButtonStyle::Kind::primary, true, false}, content);
    mark->setObjectName(QStringLiteral("markNextPaid"));
    mark->setLabel(localize(u"loans.markPaidHint"));
    // runToggle puts the id into the set and rebuilds, which brings the button back disabled; its
    // second rebuild, after the id is removed, enables it again.
    mark->setEnabled(!m_updatingRows.contains(next.id));
    // next refers to a local of rebuild(), which is gone by the time of a click, so the lambda
    // keeps a copy of the row.
    connect(mark, &QAbstractButton::clicked, this, [this, next] { togglePaid(next); });
    row->addWidget(mark);
    column->addLayout(row);
    auto* tile = new ui::Tile(content, T::spacing::xl, T::surfaceCard::radius, true, m_body);
    tile->setObjectName(QStringLiteral("nextPaymentTile"));
    return tile;
}

QWidget* MortgageDetail::buildTermsTile()
{
    auto* content = new QWidget;
    auto* column = detailColumn(content, T::spacing::m);
    const auto addRow = [&](const QString& label, const QString& value) {
        auto* row = new QHBoxLayout;
        row->addWidget(detailText(label, 14.5, FontWeight::regular, T::inkTertiary(), content), 1);
        row->addWidget(detailText(value, 14.5, FontWeight::semibold, T::inkPrimary(), content));
        column->addLayout(row);
    };
    // The frequency decides both which instalment is shown and how the due day is read: as a day
    // of the week or a day of the month.
    const bool weekly = m_mortgage.paymentFrequency == model::MortgagePaymentFrequency::weekly;
    addRow(localize(u"loans.monthlyInstallment"),
           detailMoney(weekly ? m_mortgage.weeklyInstallment.value_or(0) : m_mortgage.monthlyInstallment));
    // An unknown rate leaves its row out, while a weekly mortgage without a weekly instalment
    // still shows that row with 0.
    if (m_mortgage.interestRate)
        addRow(localize(u"loans.rateAnnual"), locale::trimmedNumberText(*m_mortgage.interestRate) + u'%');
    addRow(localize(u"loans.termMonths"), QString::number(m_mortgage.tenorMonths));
    // The value is clamped while it is still 64 bits wide, so a very large stored day cannot wrap
    // round to a valid weekday when narrowed to int; 12, for example, is passed on as 8.
    addRow(localize(u"loans.dueDateOfMonth"),
           weekly ? locale::weekdaySymbol(int(std::clamp<qint64>(m_mortgage.dueDay, 0, 8))) : QString::number(m_mortgage.dueDay));
    auto* tile = new ui::Tile(content, T::spacing::xl, T::surfaceCard::radius, true, m_body);
    tile->setObjectName(QStringLiteral("termsTile"));
    return tile;
}

QWidget* MortgageDetail::buildOutstandingTile()
{
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    auto* content = new QWidget;
    auto* column = detailColumn(content, T::spacing::xs);
    std::optional<QString> ratePill;
    // A mortgage that is paid off or has no schedule gets no rate pill.
    if (m_mortgage.remainingBalance > 0 && m_mortgage.schedule) {
        // The pill follows the current month, whichever period is pinned below.
        const auto current = model::loans::mortgageActivePeriodIndex(m_rows, m_store.dayClock().today());
        // The index comes from the rows but is used on the schedule's periods, so it is checked
        // against them: with three periods, 0 to 2 give a pill and 3 gives none.
        if (current && *current >= 0 && *current < m_mortgage.schedule->periods.size())
            ratePill = localize(u"loans.activeRate",
                                {{u"type", model::loans::ratePeriodTypeLabel(m_mortgage.schedule->periods[*current], language)}});
    }
    column->addWidget(new LoanCardLabel(localize(u"loans.outstandingPrincipal"), ratePill, std::nullopt, content));
    auto* figure = new ui::Figure(detailMoney(m_mortgage.remainingBalance), 30, content);
    figure->setObjectName(QStringLiteral("outstandingAmount"));
    column->addWidget(figure);
    column->addWidget(detailText(localize(u"loans.principalRepaid", {{u"amount", detailMoney(Figures::mortgageRepaid(m_mortgage))}}),
                                 13, FontWeight::regular, T::inkPrimary(), content));
    // The bar and the percentage below it are both derived from this one value, so they agree.
    const double progress = Figures::mortgageRepaidProgress(m_mortgage);
    column->addWidget(new ui::LineBar(progress, T::inkPrimary(), T::lineBar::thickness, content));
    auto* row = new QHBoxLayout;
    auto* percent = detailText(localize(u"loans.principalProgress", {{u"percent", QString::number(Figures::mortgageWholePercent(progress))}}),
                               13, FontWeight::regular, T::inkTertiary(), content);
    percent->setObjectName(QStringLiteral("principalProgress"));
    row->addWidget(percent, 1);
    // The finish year is the first four characters of the last row's date, as in "2031" from
    // "2031-05-01". This relies on dates that begin with the year and on the last payment being
    // the last row, and last() needs a list that is not empty.
    if (!m_rows.isEmpty())
        row->addWidget(detailText(localize(u"loans.estimatedFinish", {{u"year", m_rows.last().date.left(4)}}), 13,
                                  FontWeight::regular, T::inkTertiary(), content));
    column->addLayout(row);
    auto* tile = new ui::Tile(content, T::spacing::xl, T::surfaceCard::radius, true, m_body);
    tile->setObjectName(QStringLiteral("outstandingTile"));
    return tile;
}

QWidget* MortgageDetail::buildActions()
{
    auto* actions = new QWidget(m_body);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(T::spacing::l);
    auto* change = new ui::PNCapsuleButton(localize(m_mortgage.schedule ? u"loans.changeInterest" : u"loans.buildScheduleShort"),
                                           {ui::PNCapsuleButtonStyle::Kind::secondary, false, true}, actions);
    change->setObjectName(QStringLiteral("changeInterest"));
    change->setSystemImage(QStringLiteral("pencil"));
    connect(change, &QAbstractButton::clicked, this, &MortgageDetail::showScheduleSheet);
    auto* prepay = new ui::PNCapsuleButton(localize(u"loans.prepayPrincipal"), {ui::PNCapsuleButtonStyle::Kind::primary, false, true},
                                           actions);
    prepay->setObjectName(QStringLiteral("prepayPrincipal"));
    prepay->setSystemImage(QStringLiteral("plus"));
    // With nothing left to repay there is nothing to prepay, so the button stays visible but
    // disabled.
    prepay->setEnabled(m_mortgage.remainingBalance > 0);
    connect(prepay, &QAbstractButton::clicked, this, &MortgageDetail::showPrepaymentSheet);
    // Equal stretch factors let the two buttons share the width whatever the length of their
    // labels.
    row->addWidget(change, 1);
    row->addWidget(prepay, 1);
    return actions;
}

QWidget* MortgageDetail::buildPeriods()
{
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    const model::MortgageSchedule& schedule = *m_mortgage.schedule;
    // Line i describes period i of the schedule: the loop takes the label and the rate from
    // schedule.periods at the same index, so the order of the two lists must stay the same.
    const auto lines = Figures::mortgagePeriodLines(schedule, m_rows, model::calendar::dayKey(m_store.dayClock().today()));
    const auto active = activePeriodIndex();
    QList<MortgagePeriodList::Line> shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Figures::MortgagePeriodLine& l = lines[i];
        const model::MortgageSchedulePeriod& p = schedule.periods[i];
        using TypeText = Figures::MortgagePeriodLine::TypeText;
        // A period that is neither fixed nor floating by its line is shown under its own label.
        const QString type = l.typeText == TypeText::fixed      ? localize(u"loans.fixedRate")
                             : l.typeText == TypeText::floating ? localize(u"loans.floatingRate")
                                                                : p.label;
        MortgagePeriodList::Line line;
        line.title = type + kDetailDot + model::loans::formatDayKey(l.fromKey, QStringLiteral("yMMM"), language) +
                     QStringLiteral(" \u2013 ") + model::loans::formatDayKey(l.toKey, QStringLiteral("yMMM"), language);
        line.progress = localize(u"loans.periodPaidProgress", {{u"paid", QString::number(l.paid)},
                                                               {u"total", QString::number(l.total)},
                                                               {u"percent", QString::number(l.percent)}});
        if (l.projection) line.note = localize(u"loans.floatingProjection");
        // The asterisk goes with the note set just above, so a projected 7.5 reads "7.5%*" and an
        // agreed one "7.5%".
        line.rate = locale::trimmedNumberText(p.rate) + u'%' + (l.projection ? QStringLiteral("*") : QString());
        // The mark follows the pinned period, unlike the rate pill above, which follows the
        // calendar. If no period is active, no line is marked.
        line.active = active && *active == i;
        line.projection = l.projection;
        shown.append(line);
    }
    auto* list = new MortgagePeriodList(m_body);
    list->setObjectName(QStringLiteral("interestPeriods"));
    list->setLines(shown);
    // The list reports the index of the clicked line, which is the period index because one line
    // is added per period in order.
    connect(list, &MortgagePeriodList::periodClicked, this, &MortgageDetail::selectPeriod);
    connect(list, &MortgagePeriodList::addClicked, this, &MortgageDetail::showScheduleSheet);
    m_periodList = list;
    return list;
}

QWidget* MortgageDetail::buildSchedule()
{
    // Just the rows of the active period are listed, so picking another period changes the whole
    // schedule.
    const QList<Row> periodRows = Figures::mortgagePeriodRows(m_rows, activePeriodIndex());
    QWidget* trailing = nullptr;
    // With six rows or fewer there is no link; seven is the first count that gets one, and the
    // count in its title is that of this period alone.
    if (periodRows.size() >= 7) {
        auto* all = new LoanShowAllLink(periodRows.size(), m_showsAllRows);
        // The link does not flip itself: the choice is kept in m_showsAllRows, and the rebuild
        // replaces the link with one for the new state.
        connect(all, &QAbstractButton::clicked, this, [this] { setShowsAllRows(!m_showsAllRows); });
        trailing = all;
    }
    // The window's start survives rebuilds, so that recording a payment can take the earlier
    // position into account. It is dropped when all rows are shown or when the mortgage or period
    // differs from last time. The comparison must come before the two members are overwritten
    // below.
    if (m_showsAllRows || m_windowOf != m_mortgage.id || m_windowPeriod != activePeriodIndex()) m_windowStart.reset();
    m_windowOf = m_mortgage.id;
    m_windowPeriod = activePeriodIndex();
    // Starts from the first unpaid row and the previous start, which is empty after a reset; the
    // result is kept for the next rebuild.
    if (!m_showsAllRows) m_windowStart = ui::scheduleWindowStart(periodRows, Figures::firstUnpaidMortgageRow(periodRows), m_windowStart);
    const QList<Row> shown = m_showsAllRows ? periodRows : ui::scheduleWindow(periodRows, std::nullopt, m_windowStart);
    // The next payment is looked up among all the rows and not just this period's, so with another
    // period pinned its id may match no row in the list.
    const auto next = Figures::nextMortgageRow(m_rows);
    auto* list = new MortgageScheduleList;
    list->setObjectName(QStringLiteral("paymentSchedule"));
    // The pending ids go along so that the list can tell which rows are being recorded.
    list->setRows(shown, next ? std::optional(next->id) : std::nullopt, m_updatingRows, m_store.dayClock());
    connect(list, &MortgageScheduleList::rowClicked, this, &MortgageDetail::togglePaid);
    m_scheduleList = list;
    auto* card = new ui::Tile(list, T::spacing::ml, T::surfaceCard::radius, false);
    return new LoanSection(localize(u"loans.paymentSchedule"), trailing, card, m_body);
}

QWidget* MortgageDetail::buildPrepayments()
{
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    auto* card = new ui::TileList(T::tile::listDividerInset, m_body);
    card->setObjectName(QStringLiteral("prepaymentHistory"));
    for (const Figures::MortgagePrepaymentLine& line : Figures::mortgagePrepaymentLines(m_mortgage, m_store.dayClock())) {
        const model::MortgagePrepayment& p = line.prepayment;
        auto* row = new QWidget(card);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(T::spacing::xl, T::loans::mortgageRowVerticalPadding, T::spacing::xl, T::loans::mortgageRowVerticalPadding);
        layout->setSpacing(T::spacing::l);
        auto* texts = new QWidget(row);
        auto* column = detailColumn(texts, T::spacing::xxs);
        column->addWidget(detailText(detailMoney(p.principal) + kDetailDot + localize(u"loans.extraPrincipal"), 14.5,
                                     FontWeight::semibold, T::inkPrimary(), texts));
        // Any effect other than a shorter term is worded as a lower payment.
        const auto effect = p.effect == model::MortgagePrepaymentEffect::shorterTerm ? u"loans.shorterTerm" : u"loans.lowerPayment";
        column->addWidget(detailText(model::loans::formatDayKey(p.date, QStringLiteral("yMMMd"), language) + kDetailDot + localize(effect),
                                     12.5, FontWeight::regular, T::inkTertiary(), texts));
        column->addWidget(detailText(localize(u"loans.penaltyAmount") + u' ' + detailMoney(p.penaltyAmount) + kDetailDot +
                                         localize(u"loans.otherFees") + u' ' + detailMoney(p.otherFees),
                                     12.5, FontWeight::regular, T::inkTertiary(), texts));
        // The revised instalment has a line just when one was stored with the prepayment.
        if (p.revisedMonthlyAmount)
            column->addWidget(detailText(localize(u"loans.revisedInstallment") + u' ' + detailMoney(*p.revisedMonthlyAmount), 12.5,
                                         FontWeight::regular, T::inkTertiary(), texts));
        layout->addWidget(texts, 1, Qt::AlignTop);
        // A locked prepayment shows a lock with an explanation in place of the remove button, so
        // there is no way to start its removal from this row.
        if (line.locked) {
            auto* lock = new ui::IconTile(QStringLiteral("lock.fill"), T::inkTertiary(), T::loans::lockTileSide,
                                            T::loans::lockTileRadius, row);
            lock->setObjectName(QStringLiteral("prepaymentLocked"));
            lock->setToolTip(localize(u"loans.prepaymentLocked"));
            layout->addWidget(lock, 0, Qt::AlignTop);
        } else {
            auto* remove = new ui::GlassCircleButton(QStringLiteral("trash"), localize(u"loans.removePrepayment"), 28, row);
            remove->setObjectName(QStringLiteral("removePrepayment"));
            // p refers to an element of a list that lives just for this loop, so the click handler
            // keeps its own copy.
            connect(remove, &QAbstractButton::clicked, this, [this, p] { askToRemovePrepayment(p); });
            layout->addWidget(remove, 0, Qt::AlignTop);
        }
        card->addRow(row);
    }
    return card;
}

}  // namespace pennrook::features::loans

#include "moc_MortgageDetail.cpp"
