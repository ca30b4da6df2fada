/*
 * Draws one installment plan as a header, two tiles and a monthly schedule, and sends clicks on a
 * month to the loan actions. Everything below the header is rebuilt as one body by rebuild(),
 * which fetches the month rows from the store, stops early when nothing shown differs, and
 * otherwise replaces the old body. A click on a month row or on the status tile's button goes
 * through requestMark(), which locks the month by its id, and then runMark(), which awaits the
 * action and unlocks it. No click edits the rows here; a new paid state shows once the owner calls
 * setInstallment() and the pane is rebuilt.
 */
#include "features/loans/InstallmentDetail.h"

#include "interface/DocumentView.h"
#include "interface/LoanActions.h"
#include "features/loans/LoanCardLabel.h"
#include "features/loans/LoanDetailHeader.h"
#include "features/loans/LoanRowPill.h"
#include "features/loans/LoanSection.h"
#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "model/loans/InstallmentList.h"
#include "model/loans/KeptLoanRows.h"
#include "model/loans/LoanTexts.h"
#include "currency/MoneyText.h"
#include "ui/Lane.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/layout/KitLayouts.h"
#include "ui/layout/ScheduleWindow.h"

#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Loans.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::loans {

namespace {

namespace T = ui::DesignTokens;
using locale::localize;

// sizeHint() reserves the row's height from the same vertical inset and text sizes that
// paintButton() draws with, so both follow when one of these changes.
constexpr double kMonthRowMark = T::loans::monthRowMark;
constexpr double kMonthRowMarkSymbol = T::loans::monthRowMarkSymbol;
constexpr double kMonthRowInset = T::loans::monthRowInset;
constexpr double kMonthRowVertical = T::loans::monthRowVertical;
constexpr double kMonthRowMinHeight = T::loans::monthRowMinHeight;
constexpr double kMonthRowRadius = T::loans::monthRowRadius;
constexpr double kMonthRowTitleSize = T::loans::monthRowTitleSize;
constexpr double kMonthRowDateSize = T::loans::monthRowDateSize;
// The next payment's amount and the progress percentage share the first size; the three totals
// under the progress bar use the second.
constexpr double kDetailFigureSize = T::loans::detailFigureSize;
constexpr double kDetailValueSize = T::loans::detailValueSize;

// Read afresh at each call and not stored, so a repaint formats dates in the current language.
// rebuild() compares the language too, because the labels it creates hold finished text.
locale::AppLanguage detailLanguage() { return locale::LanguageStore::shared().language(); }

const ui::AdaptiveColor& monthRowNextFill()
{
    return T::markedRowFill();
}

// A rounded panel on the card surface whose content takes its whole width and stays at the top.
class InstallmentDetailTile : public QWidget {
public:
    // The layout makes the content a child of this tile, so callers can create it without a parent
    // and need not delete it.
    explicit InstallmentDetailTile(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(T::spacing::xl, T::spacing::xl, T::spacing::xl, T::spacing::xl);
        layout->addWidget(content);
        // The stretch takes the spare height when the tile is taller than its content, which would
        // otherwise be spread out.
        layout->addStretch(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        ui::followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ui::paintSurface(*this, T::surfaceCard::radius, T::cardSurface());
    }
};

QString monthRowTitle(const model::loans::InstallmentMonthlyRow& row)
{
    return localize(u"installments.monthLabel", {{u"month", QString::number(row.month)}});
}

// The parent may be null, as in scheduleSection(), where the caption is handed to a tile
// afterwards.
ui::ThemedLabel* detailCaption(const QString& text, QWidget* parent)
{
    return new ui::ThemedLabel(text, T::typeSize::subheadline, ui::FontWeight::regular, T::inkTertiary(),
                               ui::TextLines::single, parent);
}

}  // namespace

// ---- InstallmentMonthRow

InstallmentMonthRow::InstallmentMonthRow(const model::loans::InstallmentMonthlyRow& row, bool isNext, const model::calendar::Clock& clock,
                                         QWidget* parent)
    : KitButton(parent), m_row(row), m_isNext(isNext), m_clock(clock)
{
    setObjectName(QStringLiteral("installmentMonth-") + row.id);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // paintButton() draws the title and date itself, so this label is what gives the button the
    // same information as text.
    setLabel(monthRowTitle(row) + QStringLiteral(", ") + dateText());
    // The hint names what a click would do, so a paid month gets the unpaid hint and the reverse.
    // It is set once, as a row widget keeps its month for life and a changed month gets a new
    // widget.
    setToolTip(row.impliedPaid ? localize(u"mac.paidBeforeTrackingStarted")
                               : localize(row.paid ? u"loans.markUnpaidHint" : u"loans.markPaidHint"));
    // A month paid before tracking began is not a control.
    if (row.impliedPaid) setFocusPolicy(Qt::NoFocus);
    ui::followTheme(this);
}

QString InstallmentMonthRow::dateText() const
{
    return model::loans::formatDayKey(m_row.date, QStringLiteral("yMMMEd"), detailLanguage());
}

QString InstallmentMonthRow::pillText() const
{
    // These are the same arguments paintButton() passes, so the text reported here matches the
    // pill that is drawn. Keep the two calls alike.
    const auto pill = model::loans::loanRowPill(m_row.paid, m_row.date, m_isNext, m_row.impliedPaid, detailLanguage(), m_clock);
    return pill ? pill->text : QString();
}

QSize InstallmentMonthRow::sizeHint() const
{
    // The two text lines with the 1 px gap that paintButton() leaves between them. With line
    // heights of 18 and 15, a vertical inset of 8 and a minimum of 44, the height is max(44, 34 +
    // 16) = 50.
    const double texts = ui::paint::lineHeight(ui::kitFont(kMonthRowTitleSize)) + 1 + ui::paint::lineHeight(ui::kitFont(kMonthRowDateSize));
    return {320, ui::ceilInt(std::max(kMonthRowMinHeight, texts + 2 * kMonthRowVertical))};
}

// The width may shrink to 200 but the height may not, since the texts are stacked at a fixed
// height.
QSize InstallmentMonthRow::minimumSizeHint() const { return {200, sizeHint().height()}; }

double InstallmentMonthRow::shapeRadius() const { return kMonthRowRadius; }

void InstallmentMonthRow::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r(rect());
    if (m_isNext) ui::paint::fillPath(painter, ui::paint::continuousRect(r, kMonthRowRadius), ctx.color(monthRowNextFill()));
    const QRectF inner = r.adjusted(kMonthRowInset, kMonthRowVertical, -kMonthRowInset, -kMonthRowVertical);
    // Positions below are worked out left to right and flipped just before drawing. In a row 320
    // wide, a box 24 wide at x 12 lands at x 284 in a right-to-left layout. A box drawn without
    // this would stay on the wrong side.
    const auto mirrored = [&](const QRectF& box) { return ui::mirroredIn(box, r, ctx.rightToLeft()); };
    const QColor muted = ctx.color(T::inkTertiary());

    // The mark.
    const QRectF mark = mirrored(QRectF(inner.left(), inner.center().y() - kMonthRowMark / 2, kMonthRowMark, kMonthRowMark));
    // Paid is tested before next, so a paid month shows the check mark in either case. A month
    // paid by implication gets it muted instead of in the success colour.
    if (m_row.paid) {
        ui::paintSymbol(painter, mark, QStringLiteral("checkmark.circle.fill"), ui::scaledSize(kMonthRowMarkSymbol),
                        ui::FontWeight::regular, m_row.impliedPaid ? muted : ctx.color(loanSuccessColor()));
    } else if (m_isNext) {
        // A corner radius of half the side turns the square into a ring, thick and accented for
        // the next month, thin and muted for the other unpaid ones.
        ui::paint::strokeInside(painter, mark, kMonthRowMark / 2, ctx.accentFill(), 5);
    } else {
        ui::paint::strokeInside(painter, mark, kMonthRowMark / 2, muted, 1.5);
    }

    // The amount and the pill, at their natural width.
    const QFont amountFont = ui::kitFont(kMonthRowTitleSize, ui::FontWeight::semibold);
    const QString amount = currency::formatMoney(m_row.amount);
    const auto pill = model::loans::loanRowPill(m_row.paid, m_row.date, m_isNext, m_row.impliedPaid, detailLanguage(), m_clock);
    const QSizeF pillSize = pill ? LoanPill::pillSize(pill->text) : QSizeF();
    const double amountHeight = ui::paint::lineHeight(amountFont);
    // Amount and pill share one trailing column as wide as the wider of the two. An amount 60 wide
    // over a pill 80 wide reserves 80, and the title has to end 8 before that.
    const double trailingWidth = std::max(ui::paint::textWidth(amountFont, amount), pillSize.width());
    // The pill adds its height and a gap of 3. An amount 20 high with a pill 18 high makes 41, so
    // the block begins 20.5 above the centre; without a pill the amount alone is centred.
    const double trailingHeight = amountHeight + (pill ? 3 + pillSize.height() : 0);
    const double trailingTop = inner.center().y() - trailingHeight / 2;
    ui::paint::drawTextLine(painter, mirrored(QRectF(inner.right() - trailingWidth, trailingTop, trailingWidth, amountHeight)),
                            amount, amountFont, ctx.color(T::inkPrimary()), Qt::AlignTrailing | Qt::AlignVCenter);
    if (pill) {
        const QRectF pillBox = mirrored(QRectF(inner.right() - pillSize.width(), trailingTop + amountHeight + 3,
                                               pillSize.width(), pillSize.height()));
        LoanPill::paintPill(painter, pillBox.topLeft(), pill->text, loanPillColor(pill->tone, ctx), ctx);
    }

    // The month and its date.
    const QFont titleFont = ui::kitFont(kMonthRowTitleSize, m_isNext ? ui::FontWeight::semibold : ui::FontWeight::regular);
    const QFont dateFont = ui::kitFont(kMonthRowDateSize);
    const double textLeft = inner.left() + kMonthRowMark + 12;
    // The title and date get what the mark and the trailing column leave over. In a very narrow
    // row that would be negative, so it stops at zero.
    const double textWidth = std::max(0.0, inner.right() - trailingWidth - 8 - textLeft);
    const double titleHeight = ui::paint::lineHeight(titleFont);
    const double dateHeight = ui::paint::lineHeight(dateFont);
    const double textTop = inner.center().y() - (titleHeight + 1 + dateHeight) / 2;
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;
    ui::paint::drawTextLine(painter, mirrored(QRectF(textLeft, textTop, textWidth, titleHeight)), monthRowTitle(m_row),
                            titleFont, ctx.color(T::inkPrimary()), leading);
    ui::paint::drawTextLine(painter, mirrored(QRectF(textLeft, textTop + titleHeight + 1, textWidth, dateHeight)), dateText(),
                            dateFont, muted, leading);
}

// ---- InstallmentDetail

InstallmentDetail::InstallmentDetail(app::LoanActions& loans, app::DocumentView& store,
                                     const model::Installment& installment, QWidget* parent)
    : QWidget(parent), m_loans(loans), m_store(store), m_installment(installment), m_column(new QVBoxLayout(this)),
      m_header(new LoanDetailHeader(QString(), QString(), this))
{
    setObjectName(QStringLiteral("installmentDetail"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(T::spacing::block);
    m_column->addWidget(m_header);
    // The header and its menu are created once and stay outside the body, so rebuilding the pane
    // leaves them in place. Both entries just emit a signal; the owner does the editing and
    // deleting.
    QAction* edit = m_header->addItem(QStringLiteral("pencil"), localize(u"installments.editInstallment") + QChar(0x2026));
    edit->setObjectName(QStringLiteral("editInstallment"));
    connect(edit, &QAction::triggered, this, &InstallmentDetail::editRequested);
    m_header->menu()->addSeparator();
    QAction* remove = m_header->addItem(QStringLiteral("trash"), localize(u"mac.deleteInstallment"));
    remove->setObjectName(QStringLiteral("deleteInstallment"));
    connect(remove, &QAction::triggered, this, &InstallmentDetail::deleteRequested);
    // There is no body yet, so this first call builds the pane even without force.
    rebuild();
}

void InstallmentDetail::setInstallment(const model::Installment& installment)
{
    // Compared before the assignment, which would make the two equal. rebuild() itself checks just
    // the month rows and BuiltFrom, so a change elsewhere in the plan, such as its name or
    // balance, has to reach it as force.
    const bool changed = !(installment == m_installment);
    m_installment = installment;
    rebuild(changed);
}

void InstallmentDetail::setShowsAllRows(bool showsAll)
{
    // Setting the same value again must not reset the window start, or the listed rows could jump.
    if (m_showsAllRows == showsAll) return;
    m_showsAllRows = showsAll;
    // Back to six rows, they begin around the next month again.
    m_windowStart.reset();
    rebuild(true);
}

QList<model::loans::InstallmentMonthlyRow> InstallmentDetail::shownRows() const
{
    // The schedule is built from this list, so it relies on m_rows and m_windowStart being up to
    // date; rebuild() sets both before it calls scheduleSection().
    if (m_showsAllRows) return m_rows;
    return ui::scheduleWindow(m_rows, model::loans::nextInstallmentRowIndex(m_rows), m_windowStart);
}

QList<InstallmentMonthRow*> InstallmentDetail::monthRows() const
{
    // The entries are guarded pointers, so a row widget that has already been destroyed is
    // skipped.
    QList<InstallmentMonthRow*> out;
    for (const auto& row : m_monthRows)
        if (row) out.append(row);
    return out;
}

void InstallmentDetail::rebuild(bool force)
{
    const locale::AppLanguage language = detailLanguage();
    // Held in a local first, because the check below needs the new rows beside those the pane was
    // built from.
    QList<model::loans::InstallmentMonthlyRow> rows = m_store.kept().of<model::loans::KeptLoanRows>().installmentRows(m_installment, m_store.dayClock());
    const auto& document = m_store.state();
    // Without a loaded document there is no card to look up, and the subtitle is made with a null
    // card.
    const model::CreditLine* card =
        document ? model::loans::installmentPaymentCard(m_installment, document->creditLines) : nullptr;
    // These can change what is drawn while the plan and its rows stay equal. After midnight, for
    // example, just the day key differs, yet the due badge and status texts must be made again.
    const BuiltFrom from{m_store.fxRevision(), language.index(), model::calendar::dayKey(m_store.dayClock().today()),
                         model::loans::installmentDetailSubtitle(m_installment, card, language)};
    // A redraw of the page for another plan's change leaves this pane as it is.
    if (!force && m_body && rows == m_rows && m_builtFrom == from) return;
    m_builtFrom = from;
    m_rows = std::move(rows);
    // Taken from m_rows after the move, since the local list no longer holds the rows. The index
    // is empty when no payment is next.
    const std::optional<qsizetype> nextIndex = model::loans::nextInstallmentRowIndex(m_rows);
    m_next = nextIndex ? std::optional(m_rows[*nextIndex]) : std::nullopt;
    // The previous start is passed in so that the window can stay where it was after a tick. With
    // the full list shown, the start stays unset.
    if (!m_showsAllRows) m_windowStart = ui::scheduleWindowStart(m_rows, nextIndex, m_windowStart);
    m_header->setTexts(m_installment.name, from.subtitle);

    if (m_body) {
        // The click that led here may come from a widget inside the old body, such as the show-all
        // link, so deleting it at once would destroy the sender during its own signal. Until the
        // deferred deletion runs, it is taken out of the layout and hidden so that it takes no
        // room beside the new body.
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    // scheduleSection() appends to this list, so the old body's rows have to go first.
    m_monthRows.clear();
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::block);

    auto* tiles = new QWidget(body);
    auto* grid = new ui::EvenGrid(T::loans::detailTiles, tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(statusTile(m_next));
    grid->addWidget(progressTile());
    column->addWidget(tiles);
    column->addWidget(scheduleSection(nextIndex));
    m_body = body;
    m_column->addWidget(body);
    // New widgets start out enabled. A month whose request is still running must be disabled
    // again, or a rebuild in the meantime would offer it as clickable.
    refreshEnabled();
}

QWidget* InstallmentDetail::statusTile(const std::optional<model::loans::InstallmentMonthlyRow>& next)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The old button lives on until its deferred deletion, so the guarded pointer would not clear
    // itself in time. Resetting it here keeps markPaidButton() from returning that button when no
    // payment is left.
    m_markPaid = nullptr;
    if (!next) {
        column->addWidget(new LoanCardLabel(localize(u"installments.status"), std::nullopt, std::nullopt, content));
        column->addSpacing(T::spacing::s);
        auto* done = new ui::ThemedLabel(localize(u"installments.allPaymentsCompleted"), 15, ui::FontWeight::semibold,
                                         loanSuccessColor(), ui::TextLines::single, content);
        done->setObjectName(QStringLiteral("installmentAllPaid"));
        column->addWidget(done);
    } else {
        const locale::AppLanguage language = detailLanguage();
        const model::calendar::Clock& clock = m_store.dayClock();
        const auto badge = model::loans::loanDueBadge(next->date, language, clock);
        auto* label = new LoanCardLabel(localize(u"installments.nextPayment", {{u"month", QString::number(next->month)}}),
                                        badge ? std::optional(badge->text) : std::nullopt,
                                        badge ? std::optional(loanDangerColor()) : std::nullopt, content);
        label->setObjectName(QStringLiteral("installmentNextLabel"));
        column->addWidget(label);
        column->addSpacing(T::spacing::xs);
        auto* figure = new ui::Figure(currency::formatMoney(next->amount), kDetailFigureSize, content);
        figure->setObjectName(QStringLiteral("installmentNextAmount"));
        column->addWidget(figure);
        column->addSpacing(T::spacing::xs);
        auto* date = new ui::ThemedLabel(model::loans::formatDayKey(next->date, QStringLiteral("yMMMEd"), language) +
                                             QStringLiteral(" \u00B7 ") + model::loans::loanDueStatusText(next->date, language, clock),
                                         T::typeSize::subheadline, ui::FontWeight::regular, T::inkTertiary(),
                                         ui::TextLines::single, content);
        date->setObjectName(QStringLiteral("installmentNextDate"));
        column->addWidget(date);
        column->addSpacing(T::spacing::block);
        column->addStretch(1);
        auto* mark = new ui::PNCapsuleButton(localize(u"bills.markPaid"),
                                             ui::PNCapsuleButtonStyle{ui::PNCapsuleButtonStyle::Kind::primary, true, false},
                                             content);
        mark->setObjectName(QStringLiteral("installmentMarkPaid"));
        mark->setToolTip(localize(u"loans.markPaidHint"));
        // Copied because next refers to m_next, which the following rebuild replaces while this
        // button may still exist.
        const model::loans::InstallmentMonthlyRow row = *next;
        connect(mark, &QAbstractButton::clicked, this, [this, row] { requestMark(row); });
        column->addWidget(mark, 0, Qt::AlignLeading);
        m_markPaid = mark;
    }
    return new InstallmentDetailTile(content);
}

QWidget* InstallmentDetail::progressTile()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new LoanCardLabel(localize(u"installments.progress"), std::nullopt, std::nullopt, content));
    column->addSpacing(T::spacing::xs);
    auto* percent = new ui::Figure(QString::number(model::loans::installmentProgressPercent(m_installment)) + u'%',
                                   kDetailFigureSize, content);
    percent->setObjectName(QStringLiteral("installmentProgressPercent"));
    column->addWidget(percent);
    column->addSpacing(T::spacing::l);
    column->addStretch(1);
    auto* bar = new ui::LineBar(model::loans::installmentProgressFraction(m_installment), T::inkPrimary(), T::lineBar::thickness, content);
    bar->setObjectName(QStringLiteral("installmentProgressBar"));
    column->addWidget(bar);
    column->addSpacing(T::spacing::l);

    auto* figures = new QWidget(content);
    auto* grid = new QGridLayout(figures);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(T::spacing::m);
    grid->setVerticalSpacing(T::spacing::xxs);
    // The paid amount is derived from the other two: a total of 1200 with 900 remaining shows 300
    // paid.
    const std::pair<const char16_t*, double> columns[] = {
        {u"bills.total", m_installment.totalAmount},
        {u"installments.paidSoFar", m_installment.totalAmount - m_installment.remainingBalance},
        {u"installments.remaining", m_installment.remainingBalance},
    };
    int index = 0;
    for (const auto& [key, value] : columns) {
        auto* caption = detailCaption(localize(key), figures);
        auto* number = new ui::AnimatedNumber(currency::formatMoney(value), figures);
        // The position becomes part of the name: 0 for the total, 1 for the amount paid, 2 for the
        // remainder. Reordering the columns therefore changes which name finds which figure.
        number->setObjectName(QStringLiteral("installmentFigure%1").arg(index));
        number->setTextFont(ui::kitFont(kDetailValueSize, ui::FontWeight::semibold));
        number->setColor(T::inkPrimary());
        number->setMinimumScale(0.7);
        grid->addWidget(caption, 0, index, Qt::AlignTop);
        grid->addWidget(number, 1, index, Qt::AlignTop);
        grid->setColumnStretch(index, 1);
        ++index;
    }
    column->addWidget(figures);
    return new InstallmentDetailTile(content);
}

QWidget* InstallmentDetail::scheduleSection(const std::optional<qsizetype>& nextIndex)
{
    QWidget* trailing = nullptr;
    // The short window holds six rows, so a schedule of exactly six is already complete and gets
    // no link; the seventh month brings it in.
    if (m_rows.size() > 6) {
        auto* link = new LoanShowAllLink(m_rows.size(), m_showsAllRows);
        connect(link, &QAbstractButton::clicked, this, [this] { setShowsAllRows(!m_showsAllRows); });
        trailing = link;
    }
    QWidget* content = nullptr;
    if (m_rows.isEmpty()) {
        auto* none = detailCaption(localize(u"installments.noPaymentsMatch"), nullptr);
        none->setObjectName(QStringLiteral("installmentNoPayments"));
        auto* tile = new ui::Tile(none, T::spacing::xl, T::surfaceCard::radius, false);
        tile->setAutoFillBackground(false);
        content = tile;
    } else {
        auto* list = new ui::TileList(T::loans::monthDividerInset);
        // The next month is matched by id and not by position, because the rows listed may be a
        // slice of m_rows. If the slice starts at index 4 and the next month has index 5, it is
        // the second row shown.
        const QString nextId = nextIndex ? m_rows[*nextIndex].id : QString();
        for (const model::loans::InstallmentMonthlyRow& row : shownRows()) {
            auto* view = new InstallmentMonthRow(row, !nextId.isEmpty() && row.id == nextId, m_store.dayClock(), list);
            // The row is captured by value, since m_rows is replaced on a rebuild. A month paid by
            // implication is not connected at all, in addition to being disabled and turned away
            // in requestMark().
            if (!row.impliedPaid) connect(view, &QAbstractButton::clicked, this, [this, row] { requestMark(row); });
            list->addRow(view);
            m_monthRows.append(view);
        }
        content = list;
    }
    return new LoanSection(localize(u"installments.paymentSchedule"), trailing, content);
}

// Works out the enabled state from m_updating and the rows alone, so it can be called after either
// changes. The next month can appear both in the schedule and on the status tile, and both
// controls are locked together.
void InstallmentDetail::refreshEnabled()
{
    // A month paid before tracking began is no control: it stays disabled, its tooltip saying why.
    for (const auto& row : m_monthRows)
        if (row) row->setEnabled(!row->row().impliedPaid && !m_updating.contains(row->row().id));
    // Either may be missing: a fully paid plan has no next month and no button.
    if (m_markPaid && m_next) m_markPaid->setEnabled(!m_next->impliedPaid && !m_updating.contains(m_next->id));
}

void InstallmentDetail::requestMark(const model::loans::InstallmentMonthlyRow& row)
{
    // The status tile's button and the schedule row can ask for the same month, so the check on
    // the id is what stops a second request, whichever control it comes from.
    if (row.impliedPaid || m_updating.contains(row.id)) return;
    // The id goes in before the request starts. Were the action to finish without suspending, a
    // later insert would come after runMark() had removed the id, and the month would stay locked.
    m_updating.insert(row.id);
    refreshEnabled();
    runMark(row);
}

// The row is taken by value, because a reference could outlive the caller's row once the coroutine
// suspends.
QCoro::Task<> InstallmentDetail::runMark(model::loans::InstallmentMonthlyRow row)
{
    // The pane can be destroyed while the request runs. After the await, no member is touched
    // until this pointer has been checked.
    QPointer<InstallmentDetail> self(this);
    // Copied before the wait, as setInstallment() may replace m_installment in the meantime.
    const QString planId = m_installment.id;
    // The result is not shown: the document's change (or its absence) is the answer.
    co_await m_loans.recordInstallmentPayment(row, planId);
    if (!self) co_return;
    // The id is released whatever the outcome, so after a request that changed nothing the month
    // can be clicked again.
    self->m_updating.remove(row.id);
    self->refreshEnabled();
}

}  // namespace pennrook::features::loans

#include "moc_InstallmentDetail.cpp"
