/*
 * Builds the frame that console pages share: a toolbar, then one column holding three banners and
 * the page's content, scrolled here or by the content itself. Console signals run refreshBanners,
 * which works out the banners afresh from the console's state, so the buttons in them act on the
 * console and leave the banners to follow. Scroll movement reaches the charts found under the page
 * at that moment; on the overview it also holds a scrolling state until a timer runs out. The
 * column must end in its closing stretch, because addContent places content by counting back from
 * it.
 */
#include "features/admin/AdminScaffold.h"

#include "features/admin/AdminCurrencyMenu.h"
#include "features/admin/kit/AdminPageNames.h"
#include "features/admin/kit/AdminKitButtons.h"
#include "features/admin/kit/AdminKitChartControls.h"
#include "features/admin/kit/AdminKitMarks.h"
#include "interface/AdminConsoleAccess.h"
#include "model/admin/AdminOverviewInputs.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/page/PageFrame.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Admin.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using ui::FontWeight;

// ---- banner

AdminBanner::AdminBanner(const QString& systemImage, const QString& text, const ui::AdaptiveColor& color,
                         QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_systemImage(systemImage), m_color(color)
{
    setMinimumHeight(T::admin::noticeMinHeight);
    // placeText reads m_row, so the layout has to be stored before the first call.
    m_row = new QHBoxLayout(this);
    auto* row = m_row;
    placeText();
    row->setSpacing(T::spacing::ml);
    m_text = new ui::ThemedLabel(text, T::typeSize::callout, FontWeight::regular, T::inkPrimary(), ui::TextLines::wrapped, this);
    m_text->setObjectName(QStringLiteral("admin.bannerText"));
    row->addWidget(m_text, 1);
    // The layout stretches the text, so without a trailing control the message takes the whole
    // row. A control that is passed in becomes a child of the banner and is deleted with it.
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    ui::followTheme(this);
}

void AdminBanner::setText(const QString& text) { m_text->setText(text); }
QString AdminBanner::text() const { return m_text->text(); }
QWidget* AdminBanner::textLabel() const { return m_text; }

// Worked out from the current width and direction on each call, so a resize needs no bookkeeping.
// With an inset of 12 and a box of 20, say, a banner 400 wide puts the icon at x = 12 in
// left-to-right text and at 400 - 12 - 20 = 368 in right-to-left text.
QRect AdminBanner::iconRect() const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return QRect(rtl ? width() - T::admin::noticeSideInset - T::admin::noticeSymbolBox : T::admin::noticeSideInset, 0,
                 T::admin::noticeSymbolBox, height());
}

// The room for the icon is kept on its side: the layout mirrors the row's items in right-to-left
// text but not its margins, so they are set for the direction.
void AdminBanner::placeText()
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int leading = T::admin::noticeLeadingInset, trailing = T::spacing::block;
    m_row->setContentsMargins(rtl ? trailing : leading, T::admin::noticeVerticalPadding, rtl ? leading : trailing,
                              T::admin::noticeVerticalPadding);
}

void AdminBanner::changeEvent(QEvent* event)
{
    // Only the margins are stored state that depends on the direction; iconRect asks for the
    // direction itself at each paint.
    if (event->type() == QEvent::LayoutDirectionChange) placeText();
    QWidget::changeEvent(event);
}

void AdminBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    // The adaptive colour is resolved at paint time, so a repaint after a theme change picks up
    // the new shade for both the tint and the symbol.
    const QColor color = ctx.color(m_color);
    ui::paint::fillPath(painter, ui::paint::continuousRect(QRectF(rect()), T::admin::noticeRadius), ui::withOpacity(color, 0.12));
    ui::paintSymbol(painter, QRectF(iconRect()), m_systemImage, ui::scaledSize(T::admin::noticeSymbolSize), FontWeight::semibold, color);
}

// ---- scaffold

QString AdminScaffold::unpricedNote(qint64 unpriced)
{
    return QString::number(unpriced) +
           QStringLiteral(" purchases have no available exchange rate. Their original prices are shown in the details; "
                          "they are excluded from converted totals.");
}

AdminScaffold::AdminScaffold(app::AdminConsoleAccess& console, app::AdminPage page, bool scrolls, QWidget* parent)
    : QWidget(parent), m_console(console), m_page(page)
{
    setObjectName(QStringLiteral("admin.page.") + adminPageRawValue(page));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setFixedHeight(T::admin::toolbarHeight);
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(kSidePadding - T::spacing::s, T::spacing::ml, kSidePadding - T::spacing::m, T::spacing::s);
    bar->setSpacing(T::spacing::m);
    bar->addWidget(new PageTitle(adminPageTitle(page), toolbar), 0, Qt::AlignVCenter);
    bar->addStretch(1);
    // This nested row stands before the currency menu and the refresh button, so controls a page
    // adds later through addTrailing still come ahead of those two.
    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(T::spacing::m);
    bar->addLayout(m_trailing);
    // Needs both a currency source in the console and a page that shows money. Otherwise
    // m_currencyMenu stays null, and callers of currencyMenu() must allow for that.
    if (auto* currencies = console.currencies(); currencies && adminPageShowsCurrency(page)) {
        m_currencyMenu = new AdminCurrencyMenu(*currencies, console.isFixture(), toolbar);
        bar->addWidget(m_currencyMenu, 0, Qt::AlignVCenter);
    }
    m_refresh = new AdminRefreshButton(console, page, toolbar);
    bar->addWidget(m_refresh, 0, Qt::AlignVCenter);
    outer->addWidget(toolbar);

    // The column: at most 1500 wide with its padding, centred in a wider window.
    auto* canvas = new QWidget;
    auto* centre = new QHBoxLayout(canvas);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(canvas);
    // A widget narrower than its layout cell is centred in it. With a limit of 1500, a canvas 1900
    // wide leaves 200 free on each side.
    column->setMaximumWidth(kMaxWidth);
    centre->addWidget(column, 1);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(kSidePadding, T::spacing::m, kSidePadding, T::spacing::xxxl);
    m_column->setSpacing(T::spacing::block);
    if (scrolls) {
        m_scroll = new QScrollArea(this);
        ui::scrollToContentStops(m_scroll);
        m_scroll->setObjectName(QStringLiteral("admin.scroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The canvas follows the viewport's width, which is what lets the horizontal scroll bar be
        // switched off.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setWidget(canvas);
        // QScrollArea::setWidget turns the background fill on for the widget it is given, so this
        // has to come after it.
        canvas->setAutoFillBackground(false);
        outer->addWidget(m_scroll, 1);
        // The timer exists only when the page scrolls here. scrolled() is connected in this same
        // branch, so it does not run with a null timer.
        m_settle = new QTimer(this);
        m_settle->setSingleShot(true);
        m_settle->setInterval(kScrollSettleMs);
        connect(m_settle, &QTimer::timeout, this, [this] { setScrolling(false); });
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &AdminScaffold::scrolled);
    } else {
        // The page scrolls inside its own content; the column is clipped to the window.
        canvas->setParent(this);
        outer->addWidget(canvas, 1);
    }

    auto* tryAgain = new ui::PNCapsuleButton(QStringLiteral("Try Again"),
                                         {ui::PNCapsuleButtonStyle::Kind::secondary, true, false});
    tryAgain->setObjectName(QStringLiteral("admin.tryAgain"));
    connect(tryAgain, &QAbstractButton::clicked, this, [this] { (void)m_console.refresh(m_page, false, false); });
    m_failure = new AdminBanner(QStringLiteral("exclamationmark.triangle.fill"), {}, consoleRed(), tryAgain, column);
    m_failure->setObjectName(QStringLiteral("admin.failure"));
    auto* dismiss = new AdminChipIconButton(QStringLiteral("xmark"), QStringLiteral("Dismiss"));
    dismiss->setObjectName(QStringLiteral("admin.dismiss"));
    // This clears the console's error, not the banner. The banner goes when refreshBanners next
    // finds no error to show.
    connect(dismiss, &QAbstractButton::clicked, this, [this] { m_console.setActionError(std::nullopt); });
    m_actionError = new AdminBanner(QStringLiteral("xmark.octagon.fill"), {}, consoleRed(), dismiss, column);
    m_actionError->setObjectName(QStringLiteral("admin.actionError"));
    m_rateNote = new AdminBanner(QStringLiteral("info.circle"), {}, consoleAmber(), nullptr, column);
    m_rateNote->setObjectName(QStringLiteral("admin.rateNote"));
    // The order here is the order on the page, top to bottom. Hidden widgets take no room in the
    // layout, so a page without messages starts with its content.
    for (AdminBanner* banner : {m_failure, m_actionError, m_rateNote}) {
        m_column->addWidget(banner);
        banner->hide();
    }
    m_column->addStretch(1);

    connect(&console, &app::AdminConsoleAccess::failuresChanged, this, &AdminScaffold::refreshBanners);
    connect(&console, &app::AdminConsoleAccess::actionErrorChanged, this, &AdminScaffold::refreshBanners);
    connect(&console, &app::AdminConsoleAccess::dataChanged, this, &AdminScaffold::refreshBanners);
    connect(&console, &app::AdminConsoleAccess::openChanged, this, &AdminScaffold::refreshBanners);
    // A virtual call made during construction reaches AdminScaffold's own unpricedShown, not an
    // override. A page that overrides it gets its own count into the note from the next refresh
    // on.
    refreshBanners();
    ui::followTheme(this);
}

void AdminScaffold::addTrailing(QWidget* control) { m_trailing->addWidget(control, 0, Qt::AlignVCenter); }

// Before the closing stretch, so that a short page keeps its content at the top; content that
// stretches takes the room the closing stretch would have had.
void AdminScaffold::addContent(QWidget* content, int stretch)
{
    // Hidden banners count too: with three banners and the stretch, count() is 4, so the first
    // content goes in at index 3 and the stretch moves to 4. Later content lands below earlier
    // content.
    m_column->insertWidget(m_column->count() - 1, content, stretch);
    // The insertion has raised the count by one, so count() - 1 names the closing stretch again.
    if (stretch > 0) m_column->setStretch(m_column->count() - 1, 0);
}

void AdminScaffold::scrolled()
{
    // Pages other than the overview return here, so isScrolling() stays false for them and
    // scrollingChanged is not emitted.
    if (m_page != app::AdminPage::overview) {
        for (AdminChartPick* pick : findChildren<AdminChartPick*>()) pick->leave();
        return;
    }
    // Starting a running timer begins its wait again. Movements at 0, 100 and 200 ms therefore end
    // the scrolling state at 350 ms, not at 150.
    m_settle->start();
    setScrolling(true);
}

void AdminScaffold::setScrolling(bool scrolling)
{
    // scrolled() asks for true at each movement; this lets the charts and the signal hear of
    // changes only.
    if (scrolling == m_scrolling) return;
    m_scrolling = scrolling;
    // The charts are looked up at each change, not kept in a list, so charts that a page has
    // rebuilt in the meantime are reached and deleted ones are not.
    for (AdminChartPick* pick : findChildren<AdminChartPick*>()) pick->setScrolling(scrolling);
    Q_EMIT scrollingChanged(scrolling);
}

void AdminScaffold::refreshBanners()
{
    const auto failure = m_console.pageFailure(m_page);
    m_failure->setText(failure.value_or(QString()));
    m_failure->setVisible(failure.has_value());
    // The same words twice say nothing more: an action that failed for the reason the page shows
    // (the server out of reach) leaves it to the page's banner and its "Try Again".
    const auto error = m_console.actionError();
    m_actionError->setText(error.value_or(QString()));
    // Two optionals are compared: an error equal to the page's failure is hidden, while an error
    // with no failure beside it is shown.
    m_actionError->setVisible(error.has_value() && error != failure);
    // Whether there is a value decides if the note shows, not its size: a count of 0 would still
    // be displayed. An override of unpricedShown must return nullopt when there is nothing to say.
    const std::optional<qint64> unpriced = app::adminPageRow(m_page).showsRateNote ? unpricedShown() : std::nullopt;
    m_rateNote->setText(unpriced ? unpricedNote(*unpriced) : QString());
    m_rateNote->setVisible(unpriced.has_value());
}

std::optional<qint64> AdminScaffold::unpricedShown() const { return model::admin::adminUnpricedPurchases(m_console.revenue()); }

// ---- pages without a view of their own

QWidget* makeEmptyAdminPage(app::AdminConsoleAccess& console, app::AdminPage page, QWidget* parent)
{
    auto* scaffold = new AdminScaffold(console, page, true, parent);
    // A page whose row has no empty title gets the bare frame, with its toolbar and banners.
    if (const app::AdminPageRow& row = app::adminPageRow(page); row.emptyTitle) {
        auto* empty = new EmptyState(QString::fromLatin1(row.symbol), QString::fromLatin1(row.emptyTitle),
                                     QString::fromLatin1(row.emptyBody), scaffold);
        empty->setObjectName(QStringLiteral("admin.empty"));
        empty->setMinimumHeight(T::admin::pageEmptyMinHeight);
        scaffold->addContent(empty);
    }
    return scaffold;
}

}  // namespace pennrook::features::admin

#include "moc_AdminScaffold.cpp"
