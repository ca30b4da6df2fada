/*
 * Shows the captures waiting in the inbox as editable rows beside the automation panel, and saves
 * them as transactions. Inbox and document changes both end in refresh(), which chooses between
 * the empty state and the list and lets syncRows() alter only the rows that differ. Choices made
 * in a row don't touch the row itself: they write a changed copy to the inbox, and the row is
 * remade from that. Saving runs as a coroutine, one capture after another, with the ids in flight
 * kept in m_savingIds so that buttons are disabled and nothing is saved twice. Rows are made in
 * batches as the list is scrolled.
 */
#include "features/capture/CaptureInboxPage.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"

#include "interface/AppEvents.h"
#include "interface/CaptureActions.h"
#include "interface/DocumentView.h"
#include "interface/SessionState.h"
#include "interface/WindowNavigation.h"
#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/CaptureInbox.h"
#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "features/capture/AutomationPanel.h"
#include "features/capture/CaptureParts.h"
#include "features/capture/CaptureSheet.h"
#include "locale/Localize.h"
#include "model/capture/CaptureReview.h"
#include "model/categories/CategoryStyle.h"
#include "model/currency/ExchangeRateForm.h"
#include "model/transactions/TransactionTexts.h"
#include "platform/AccountGeneration.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryChips.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/TxCardToken.h"
#include "ui/page/TxWarningHint.h"
#include "ui/page/services/AreaServices.h"
#include "ui/tokens/Capture.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pennrook::features::capture {

using locale::localize;
using model::capture::CapturedTransaction;
using model::SpendingType;
namespace T = ui::DesignTokens;
namespace CR = model::capture;

namespace {

// Marks what a capture still lacks or has only guessed: the add-amount pill, the category chip and
// the note under the chips all take their colour here.
const ui::AdaptiveColor& inboxAmber()
{
    return T::warning();
}

const ui::AdaptiveColor& inboxGreen()
{
    return T::positive();
}

const ui::AdaptiveColor& inboxMutedInk()
{
    return T::inkSecondary();
}

// A check mark on a soft green square, above the empty inbox's title and body.
class InboxEmptyMark : public QWidget {
public:
    InboxEmptyMark() { setFixedSize(T::capture::emptyMarkWidth, T::capture::emptyMarkHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::PaintContext ctx = ui::PaintContext::current(this);
        const QColor green = ctx.color(inboxGreen());
        // The square is 56 wide and the inset of 14 on each side leaves 28 by 28 for the check
        // mark. The widget's fixed size comes from tokens and must be at least 56 each way, or the
        // square is cut off.
        const QRectF square(0, 0, 56, 56);
        ui::paint::fillPath(painter, ui::paint::continuousRect(square, T::capture::emptyMarkRadius), ui::withOpacity(green, 0.16));
        ui::paintSymbol(painter, square.adjusted(14, 14, -14, -14), QStringLiteral("checkmark"), 22, ui::FontWeight::bold,
                        green);
    }
};

}  // namespace

// ---- CaptureCapsuleButton

CaptureCapsuleButton::CaptureCapsuleButton(const QString& title, const QString& systemImage,
                                           std::function<QColor(const ui::PaintContext&)> ink, Look look, double height,
                                           double sidePadding, QWidget* parent)
    : ui::KitButton(parent),
      m_title(title),
      m_systemImage(systemImage),
      m_ink(std::move(ink)),
      m_look(look),
      m_height(height),
      m_sidePadding(sidePadding)
{
    // The button paints its title itself and leaves QAbstractButton's text unset, so the name has
    // to be given to assistive tools separately, here and in setTitle().
    setAccessibleName(title);
    setToolTip({});
}

// A new title changes the width as well as the picture: updateGeometry() makes the layout ask for
// sizeHint() again, and update() repaints even if the size stays the same.
void CaptureCapsuleButton::setTitle(const QString& title)
{
    m_title = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

// Measures the same pieces that paintButton() draws, so font size, weight and the gap of 6 must be
// changed in both. Colour has no part in the width and stays unset. Content 80 wide with a side
// padding of 14 gives 108.
QSize CaptureCapsuleButton::sizeHint() const
{
    QList<ui::RowPiece> pieces;
    if (!m_systemImage.isEmpty())
        pieces.append({ui::RowPiece::Kind::symbol, m_systemImage, 13.5, ui::FontWeight::semibold, QColor()});
    pieces.append({ui::RowPiece::Kind::text, m_title, 13.5, ui::FontWeight::semibold, QColor()});
    return {ui::ceilInt(ui::rowContentWidth(pieces, 6) + 2 * m_sidePadding), ui::ceilInt(m_height)};
}

// Painted from back to front: the look's background, the pressed fill, then symbol and title.
// Look::plain has no background. The ink function is asked at each painting, so the colour follows
// the current theme; it must not be empty, as calling an empty std::function throws.
void CaptureCapsuleButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r = shapeRect();
    const QColor ink = m_ink(ctx);
    if (m_look == Look::wash) ui::paint::fillPath(painter, ui::paint::capsule(r), ui::withOpacity(ink, 0.14));
    if (m_look == Look::glass) ui::paint::drawGlass(painter, r, r.height() / 2, ctx);
    if (isDown()) ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::hoverFill()));
    QList<ui::RowPiece> pieces;
    if (!m_systemImage.isEmpty())
        pieces.append({ui::RowPiece::Kind::symbol, m_systemImage, 13.5, ui::FontWeight::semibold, ink});
    pieces.append({ui::RowPiece::Kind::text, m_title, 13.5, ui::FontWeight::semibold, ink});
    const double width = ui::rowContentWidth(pieces, 6);
    // Centres the content: a button 120 wide with content of 80 starts at 20. When the content is
    // wider than the button, the offset stays 0 and does not go negative, so the start of the
    // title remains in view.
    const double left = std::max(0.0, (r.width() - width) / 2);
    ui::paintRowContent(painter, r.adjusted(left, 0, -left, 0), pieces, 6, ctx);
}

// ---- CaptureCategoryChip

CaptureCategoryChip::CaptureCategoryChip(QMenu* menu, QWidget* parent) : ui::KitButton(parent), m_menu(menu)
{
    // The menu is filled at the click, before it pops up, so its entries come from the document as
    // it is then. Without a filler the menu opens as it stands.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_menu) return;
        if (m_fillMenu) m_fillMenu(*m_menu);
        ui::popUpMenuBelow(m_menu, this);
    });
}

// Title, icon and colours are all derived from the stored capture, so both the size and the
// painting have to be renewed. The accessible name stays the same while the description carries
// the current choice.
void CaptureCategoryChip::setCapture(const CapturedTransaction& capture)
{
    m_capture = capture;
    setAccessibleName(localize(u"spending.groupCategory"));
    setAccessibleDescription(title());
    updateGeometry();
    update();
}

// A card or a category is enough. With a card chosen and no category, the chip still invites a
// choice but is drawn in neutral colours.
bool CaptureCategoryChip::needsCategory() const { return !m_capture.lineId && !m_capture.category; }

// Looks the label up afresh at each call, so it follows the current language and the user's own
// category looks.
QString CaptureCategoryChip::title() const
{
    if (!m_capture.category) return localize(u"automation.pickCategory");
    return model::categories::categoryStyle(m_capture.kind, *m_capture.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks()).label;
}

// Gives sizeHint() and paintButton() the same content, so the measured width fits what is drawn. A
// chosen category brings its own symbol and colour; without one a tag stands in, amber if the
// choice is needed and muted if a card already settles it.
QList<ui::RowPiece> CaptureCategoryChip::pieces(const ui::PaintContext& ctx) const
{
    const QColor amber = ctx.color(inboxAmber());
    QColor iconInk = needsCategory() ? amber : ctx.color(inboxMutedInk());
    QString symbol = QStringLiteral("tag");
    if (m_capture.category) {
        const auto style = model::categories::categoryStyle(m_capture.kind, *m_capture.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks());
        symbol = style.systemImage;
        iconInk = ctx.color(transactions::adaptive(style.color));
    }
    const QColor text = needsCategory() ? amber : ctx.color(T::inkPrimary());
    QList<ui::RowPiece> out{{ui::RowPiece::Kind::symbol, symbol, 13.5, ui::FontWeight::semibold, iconInk},
                            {ui::RowPiece::Kind::text, title(), 14.5, ui::FontWeight::regular, text}};
    // Adds a small amber word after the label when showsGuessed() holds, which also makes the chip
    // wider.
    if (showsGuessed())
        out.append({ui::RowPiece::Kind::text, localize(u"automation.guessed"), 12, ui::FontWeight::regular, amber});
    return out;
}

// The 28 is the inset of 14 that paintButton() leaves on either side: content 100 wide gives a
// chip of 128. The two must be changed together.
QSize CaptureCategoryChip::sizeHint() const
{
    return {ui::ceilInt(ui::rowContentWidth(pieces(ui::PaintContext::current(this)), 7) + 28), 38};
}

void CaptureCategoryChip::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QRectF r = shapeRect();
    ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::surface()));
    // Three states: a chosen category tints and outlines the chip in its colour, a needed one does
    // so in amber, and a capture with a card but no category keeps the bare surface.
    if (m_capture.category) {
        const QColor color = ctx.color(transactions::adaptive(model::categories::categoryStyle(m_capture.kind, *m_capture.category, locale::LanguageStore::shared().language(), app::currentCategoryLooks()).color));
        ui::paint::fillPath(painter, ui::paint::capsule(r), ui::withOpacity(color, 0.2));
        ui::paint::strokeInside(painter, r, r.height() / 2, color, 1.5);
    } else if (needsCategory()) {
        const QColor amber = ctx.color(inboxAmber());
        ui::paint::fillPath(painter, ui::paint::capsule(r), ui::withOpacity(amber, 0.2));
        ui::paint::strokeInside(painter, r, r.height() / 2, ui::withOpacity(amber, 0.5), 1);
    }
    if (isDown()) ui::paint::fillPath(painter, ui::paint::capsule(r), ctx.color(T::hoverFill()));
    ui::paintRowContent(painter, r.adjusted(14, 0, -14, 0), pieces(ctx), 7, ctx);
}

// ---- CaptureInboxPage

CaptureInboxPage::CaptureInboxPage(app::AreaContext& app, app::DocumentView& store, app::CaptureInbox& inbox,
                                   QWidget* parent)
    : PageScaffold(localize(u"automation.inboxTitle"), app.navigation(), app.events(), parent), m_app(app), m_store(store),
      m_inbox(inbox)
{
    setObjectName(QStringLiteral("captureInboxPage"));
    // Starts without a title, as the count is known only in refresh(), which also shows or hides
    // the button.
    m_saveReady = new CaptureCapsuleButton(
        QString(), QStringLiteral("checkmark"), [](const ui::PaintContext& ctx) { return ctx.color(T::inkPrimary()); },
        CaptureCapsuleButton::Look::glass, 34, 14);
    m_saveReady->setObjectName(QStringLiteral("saveReady"));
    connect(m_saveReady, &QAbstractButton::clicked, this, &CaptureInboxPage::saveReady);
    addTrailing(m_saveReady);

    auto* body = new QWidget;
    auto* columns = new ui::Columns(T::capture::inboxRow, body);
    columns->setContentsMargins(0, 0, 0, 0);
    // The list's layout is filled later by showEmptyState() or showListHeader(). Until then
    // m_header, m_waiting and m_emptyState are unset, and that is how refresh() knows nothing has
    // been built.
    m_list = new QWidget(body);
    m_list->setObjectName(QStringLiteral("inboxList"));
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(T::spacing::block);
    columns->addWidget(m_list);
    auto* side = new QWidget(body);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(T::spacing::block);
    m_panel = new AutomationPanel(app.navigation(), inbox, side);
    sideColumn->addWidget(m_panel);
    sideColumn->addStretch(1);
    columns->addWidget(side);
    addContent(body, 1);

    // The next rows come as the list is scrolled near its end (or when the first do not fill it).
    QScrollBar* scrolling = scrollArea()->verticalScrollBar();
    // Scrolling changes the value, but a resize or newly laid out rows may change only the range.
    // Listening to both lets a first batch too short to fill the view be followed by the next
    // without any scrolling.
    connect(scrolling, &QScrollBar::valueChanged, this, &CaptureInboxPage::showMoreRowsIfNear);
    connect(scrolling, &QScrollBar::rangeChanged, this, &CaptureInboxPage::showMoreRowsIfNear);
    // An inbox change needs only refresh(). A document change goes through followDocument(), which
    // also hands the new cards to rows that are kept.
    followWhileShown(this, &inbox, &app::CaptureInbox::inboxChanged, [this] { refresh(); });
    followWhileShown(this, &store, &app::DocumentView::stateChanged, [this] { followDocument(); });
    // Builds the first content. It has to come after the save button and the row layout are made,
    // since refresh() uses both unchecked.
    refresh();
}

CaptureInboxPage::~CaptureInboxPage() = default;

// Gives an empty list while the document has no state yet, so callers need no check of their own.
QList<model::CreditLine> CaptureInboxPage::cardLines() const
{
    return m_store.state() ? m_store.state()->creditLines : QList<model::CreditLine>{};
}

// Looks through the whole inbox, not just the rows made so far, and returns copies that stay
// unchanged when the inbox moves on during a save.
QList<CapturedTransaction> CaptureInboxPage::readyCaptures() const
{
    QList<CapturedTransaction> out;
    for (const CapturedTransaction& c : m_inbox.inbox())
        if (CR::isReady(c)) out.append(c);
    return out;
}

// Picks rows by object name, which leaves out the header, the empty state and the closing stretch,
// an item without a widget. The name must match the one set in makeRow().
QList<QWidget*> CaptureInboxPage::rows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_rows->count(); ++i)
        if (QWidget* w = m_rows->itemAt(i)->widget(); w && w->objectName() == u"captureRow") out.append(w);
    return out;
}

// Gives the first row with this id, or null when there is none, which includes a capture still
// beyond the row limit.
QWidget* CaptureInboxPage::row(const QString& captureId) const
{
    for (QWidget* w : rows())
        if (w->property("captureId").toString() == captureId) return w;
    return nullptr;
}

namespace {

// The page's own copy of the rule in CaptureCategoryChip::needsCategory(). It decides the note and
// the card token's state, so a change to one must be made in the other for a row to agree with
// itself.
bool needsCategoryOrCard(const CapturedTransaction& capture) { return !capture.lineId && !capture.category; }

}  // namespace

void CaptureInboxPage::refresh()
{
    const QList<CapturedTransaction>& inbox = m_inbox.inbox();
    // Counts over the whole inbox, as the button saves captures whose rows have not been made yet
    // too. With 40 waiting, 25 of them ready, it says 25 however far the list is scrolled.
    const qsizetype ready = std::count_if(inbox.cbegin(), inbox.cend(), [](const CapturedTransaction& c) { return CR::isReady(c); });
    m_saveReady->setVisible(ready > 0);
    m_saveReady->setTitle(localize(u"automation.saveReady", {{u"count", qint64(ready)}}));
    // One save in flight, even from a single row, holds the button back until m_savingIds is empty
    // again.
    m_saveReady->setEnabled(m_savingIds.isEmpty());
    if (inbox.isEmpty()) {
        // The empty state is built once and then left alone. m_emptyState and m_waiting can't both
        // be set, because clearList() resets the two before either view is built.
        if (!m_emptyState) showEmptyState();
        return;
    }
    // Arriving from the empty state, or for the first time, the header must be built before its
    // text is set and before syncRows() counts on it.
    if (!m_waiting) showListHeader();
    m_waiting->setText(localize(u"automation.inboxWaiting", {{u"count", qint64(inbox.size())}}));
    syncRows(inbox);
}

void CaptureInboxPage::showMoreRowsIfNear()
{
    // Nothing is added while the page is hidden or once the list is complete. The row limit is
    // checked besides the number of rows because a list with a doubled id leaves m_shownRows
    // empty; without that check the limit would go on growing.
    if (!isVisible() || m_shownRows.size() >= m_inbox.inbox().size() || m_rowLimit >= m_inbox.inbox().size()) return;
    // With a maximum of 2000 and a view 600 high, a value of 1300 leaves 700 and adds nothing,
    // while 1400 leaves 600 and brings the next batch.
    const QScrollBar* scrolling = scrollArea()->verticalScrollBar();
    // Within a view's height of the end.
    if (scrolling->maximum() - scrolling->value() > scrolling->pageStep()) return;
    // refresh() keeps the rows already made and adds those the higher limit lets in. Once laid out
    // they change the scroll range, which calls this method again if the view is still not filled.
    m_rowLimit += kRowBatch;
    refresh();
}

// Rows of a list with a doubled id are not in m_shownRows and so are skipped by the loop;
// refresh() makes those anew with the current cards.
void CaptureInboxPage::followDocument()
{
    // A row shows the document's cards in its card choice and its categories in a menu made as it
    // opens: the choices take the new cards, and nothing else of a row changes.
    for (const ShownRow& row : std::as_const(m_shownRows)) setCardChoice(row.card, row.capture);
    refresh();
}

void CaptureInboxPage::clearList()
{
    // takeAt() hands over the layout item but not its widget, which still belongs to its parent.
    // The two are therefore disposed of separately.
    while (QLayoutItem* old = m_rows->takeAt(0)) {
        if (QWidget* w = old->widget()) {
            // A row's own button may have asked for this: it goes once the click is over.
            w->hide();
            w->deleteLater();
        }
        delete old;
    }
    // The widgets behind these entries are about to go, so the entries must be dropped with them.
    // The three pointers below are reset for the same reason, and because refresh() reads them to
    // see which view stands.
    m_shownRows.clear();
    m_header = nullptr;
    m_waiting = nullptr;
    m_emptyState = nullptr;
}

void CaptureInboxPage::showEmptyState()
{
    clearList();
    auto* header = new ui::ThemedLabel(localize(u"automation.inboxNone"), T::typeSize::headline, ui::FontWeight::semibold,
                                       T::inkPrimary());
    header->setObjectName(QStringLiteral("inboxHeader"));
    header->setMinimumHeight(T::capture::headingMinHeight);
    m_header = header;
    m_rows->addWidget(header);
    // The empty state fills the column, its mark and texts in the middle.
    auto* tile = new CaptureSurfaceBox(T::surfaceCard::radius);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(T::spacing::xl, T::spacing::xl, T::spacing::xl, T::spacing::xl);
    column->setSpacing(T::spacing::m);
    column->addStretch(1);
    column->addWidget(new InboxEmptyMark, 0, Qt::AlignHCenter);
    auto* title = new ui::ThemedLabel(localize(u"automation.inboxEmptyTitle"), 20, ui::FontWeight::bold, T::inkPrimary());
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* text = new ui::ThemedLabel(localize(u"automation.inboxEmptyBody"), T::typeSize::body, ui::FontWeight::regular,
                                     T::inkSecondary(), ui::TextLines::wrapped);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addStretch(1);
    tile->setObjectName(QStringLiteral("inboxEmpty"));
    tile->setMinimumHeight(T::capture::emptyTileMinHeight);
    m_emptyState = tile;
    // The stretch of 1 gives the tile the height left under the header; the two stretches inside
    // it then centre the mark and texts.
    m_rows->addWidget(tile, 1);
}

// Leaves exactly two items in the layout, the header first and a stretch last. syncRows() relies
// on that when it clears down to two items and starts its rows at index 1. The count's text is
// left empty here, as refresh() sets it right after.
void CaptureInboxPage::showListHeader()
{
    clearList();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("inboxHeader"));
    header->setMinimumHeight(T::capture::headingMinHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(T::spacing::m);
    m_waiting = new ui::ThemedLabel(QString(), T::typeSize::headline, ui::FontWeight::semibold, T::inkPrimary());
    m_waiting->setObjectName(QStringLiteral("inboxWaiting"));
    headerRow->addWidget(m_waiting);
    headerRow->addStretch(1);
    headerRow->addWidget(new ui::ThemedLabel(localize(u"spending.sortDateDesc"), T::typeSize::subheadline,
                                             ui::FontWeight::regular, T::inkSecondary()),
                         0, Qt::AlignBottom);
    m_header = header;
    m_rows->addWidget(header);
    // The rows go between the header and this.
    m_rows->addStretch(1);
}

// Leaves the layout at once, so the positions syncRows() counts are right, but is deleted later:
// the call may come from a button inside this very row.
void CaptureInboxPage::dropRow(QWidget* row)
{
    m_rows->removeWidget(row);
    row->hide();
    row->deleteLater();
}

void CaptureInboxPage::syncRows(const QList<CapturedTransaction>& inbox)
{
    // Every row's time says "Today" or "Yesterday": a new day writes them all again.
    if (const QDate today = m_store.dayClock().today(); today != m_rowsDay) {
        m_rowsDay = today;
        m_rowsStale = true;
    }
    // Rows for the first captures only, as far as the list has been scrolled.
    const QList<CapturedTransaction> shown = inbox.mid(0, std::min(inbox.size(), m_rowLimit));
    // The set drops repeats, so comparing sizes finds doubled ids: a, b, b gives 2 ids for 3
    // captures, and the rows can't be tracked by id.
    QSet<QString> present;
    present.reserve(shown.size());
    for (const CapturedTransaction& c : shown) present.insert(c.id);
    // A file from an older version may hold an id twice: such a list is shown as it stands, each
    // row made afresh.
    const bool keyed = present.size() == shown.size();
    // The layout is cleared by taking index 1 again and again, since the next row moves up into
    // it. The rows are then made anew by the loop at the end.
    if (m_rowsStale || !keyed) {
        // Every row between the header and the closing stretch goes.
        while (m_rows->count() > 2) {
            QLayoutItem* item = m_rows->takeAt(1);
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        m_shownRows.clear();
    } else {
        // Only rows whose capture has left the shown part go here. erase() returns the following
        // entry, so the iterator is advanced by hand only for a row that stays.
        for (auto it = m_shownRows.begin(); it != m_shownRows.end();) {
            if (present.contains(it.key())) {
                ++it;
                continue;
            }
            dropRow(it->widget);
            it = m_shownRows.erase(it);
        }
    }
    // Rows made without keys are not recorded in m_shownRows, so the next pass could neither find
    // nor remove them one by one. Staying stale makes it clear them all, even if the doubled id is
    // gone by then.
    m_rowsStale = !keyed;
    // In inbox order after the header: a row kept where it stands, moved where the order changed, or
    // made for a capture that came or changed.
    int index = 1;
    for (const CapturedTransaction& capture : shown) {
        const bool saving = m_savingIds.contains(capture.id);
        auto it = keyed ? m_shownRows.find(capture.id) : m_shownRows.end();
        // A row is replaced, not updated, when its capture or saving state differs. Its handlers
        // hold the capture by value, so a row kept after a change would write the old values back.
        if (it != m_shownRows.end() && (it->saving != saving || !(it->capture == capture))) {
            dropRow(it->widget);
            m_shownRows.erase(it);
            it = m_shownRows.end();
        }
        if (it == m_shownRows.end()) {
            ShownRow made{nullptr, capture, saving, nullptr};
            // makeRow() reads the saving state from m_savingIds, the same source as the flag
            // stored here, and leaves the card token in made.card for followDocument().
            made.widget = makeRow(capture, &made.card);
            m_rows->insertWidget(index, made.widget);
            if (keyed) m_shownRows.insert(capture.id, std::move(made));
        } else if (m_rows->itemAt(index)->widget() != it->widget) {
            // Everything before index is already in its final place, so a misplaced row can only
            // stand further down. Going from a, b, c to c, a, b moves c to index 1; a and b are
            // then found at 2 and 3 and stay untouched.
            m_rows->removeWidget(it->widget);
            m_rows->insertWidget(index, it->widget);
        }
        ++index;
    }
}

QWidget* CaptureInboxPage::makeAmountBlock(const CapturedTransaction& capture)
{
    // Without an amount there is no figure to show; a pill stands in its place and opens the edit
    // sheet on this capture.
    if (!capture.amount) {
        auto* pill = new CaptureCapsuleButton(
            localize(u"automation.addAmount"), QStringLiteral("plus"),
            [](const ui::PaintContext& ctx) { return ctx.color(inboxAmber()); }, CaptureCapsuleButton::Look::wash, 34, 12);
        pill->setObjectName(QStringLiteral("addAmount"));
        connect(pill, &QAbstractButton::clicked, this, [this, capture] { edit(capture); });
        return pill;
    }
    const QString code = CR::currencyCode(capture);
    const double amount = *capture.amount;
    // The figure stays in the captured currency. An amount in dollars is written as dollars; one
    // in rupiah uses the display settings only if rupiah is the display currency too, and is
    // otherwise written as plain rupiah, so that a row does not show a converted sum.
    QString figure;
    if (code != u"IDR") figure = currency::formatNativeMoney(code, amount);
    else if (currency::displayCurrencyCode().toUpper() == u"IDR") figure = currency::formatMoney(amount, currency::MoneyDisplay::current());
    else figure = currency::formatNativeMoney(QStringLiteral("IDR"), amount);
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("amountFigure"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* number = new ui::Figure(figure, 30);
    number->setObjectName(QStringLiteral("figure"));
    column->addWidget(number);
    // Other currencies are left to this smaller line, built from the currency code, the amount as
    // input text and the rates held at that moment.
    const QString hint = model::transactions::foreignAmountHint(code, model::currency::decimalInputText(amount),
                                                                    currency::FxContext::shared().rates());
    column->addWidget(new ui::ThemedLabel(hint, T::typeSize::subheadline, ui::FontWeight::regular, T::inkSecondary()));
    return block;
}

// Shared by makeRow() and followDocument(), so a new row and a kept one get the same state. The
// cast is unchecked: the widget passed must be the TxCardToken that makeRow() made.
void CaptureInboxPage::setCardChoice(QWidget* card, const CapturedTransaction& capture) const
{
    static_cast<transactions::TxCardToken*>(card)->setState(cardLines(), capture.lineId, localize(u"automation.cash"),
                                                             m_store.state(), needsCategoryOrCard(capture),
                                                             localize(u"spending.paidWith"), true);
}

// Builds a row for the capture as it is now, with no parent until it enters the layout. The
// handlers keep their own copy of the capture, so the row is valid only as long as that copy
// equals the inbox's. The card token is returned through cardChoice, which must not be null.
QWidget* CaptureInboxPage::makeRow(const CapturedTransaction& capture, QWidget** cardChoice)
{
    const bool ready = CR::isReady(capture);
    const bool saving = m_savingIds.contains(capture.id);
    const bool needsCategory = needsCategoryOrCard(capture);

    auto* row = new CaptureSurfaceBox(T::surfaceCard::radius);
    row->setObjectName(QStringLiteral("captureRow"));
    // row() finds a row by this property.
    row->setProperty("captureId", capture.id);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(T::spacing::xl, T::spacing::xl, T::spacing::xl, T::spacing::xl);
    column->setSpacing(T::spacing::block);

    // Source and time.
    auto* sourceLine = new QHBoxLayout;
    sourceLine->setSpacing(T::spacing::m);
    const auto& palette = T::chartPalette();
    sourceLine->addWidget(new ui::IconTile(captureSourceSymbol(capture.source),
                                           palette[model::capture::captureSourcePaletteIndex(capture.source) % palette.size()], 26, T::iconTile::badgeRadius));
    const QString time = CR::timeLabel(capture.createdAt, m_store.dayClock().now(), m_store.dayClock().timeZone(),
                                       locale::LanguageStore::shared().language());
    QString sourceText = model::capture::captureSourceLabel(capture.source);
    // A time that can't be worded leaves the source alone, without a dangling dot.
    if (!time.isEmpty()) sourceText += QStringLiteral(" · ") + time;
    auto* source = new ui::ThemedLabel(sourceText, T::typeSize::subheadline, ui::FontWeight::regular, T::inkSecondary());
    source->setObjectName(QStringLiteral("sourceLine"));
    sourceLine->addWidget(source);
    sourceLine->addStretch(1);
    column->addLayout(sourceLine);

    // Amount and title.
    auto* amountLine = new QHBoxLayout;
    amountLine->setSpacing(T::spacing::xl);
    amountLine->addWidget(makeAmountBlock(capture), 0, Qt::AlignBottom);
    auto* title = new ui::ThemedLabel(CR::displayTitle(capture), 16.5, ui::FontWeight::regular, inboxMutedInk());
    title->setObjectName(QStringLiteral("rowTitle"));
    // The title's own width is ignored, so a long one takes what the amount leaves over and does
    // not push the row wider.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    amountLine->addWidget(title, 1, Qt::AlignBottom);
    column->addLayout(amountLine);

    // Card, day and category.
    auto* chips = new QWidget;
    auto* flow = new ui::EntryFlowLayout(ui::geometry::FlowParams{8, 8, false}, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* card = new transactions::TxCardToken(m_app.services().cards());
    card->setObjectName(QStringLiteral("cardToken"));
    setCardChoice(card, capture);
    *cardChoice = card;
    // The token reports an empty id when no card is picked; that becomes nullopt, the capture's
    // way of having no card line.
    connect(card, &transactions::TxCardToken::chosen, this, [this, capture](const QString& id) {
        chooseCard(capture, id.isEmpty() ? std::nullopt : std::optional(id));
    });
    flow->addWidget(card);
    // A missing or unreadable date shows today. That is display only: the capture keeps its text
    // until the user picks a day and chooseDate() writes it.
    const QDate day = QDate::fromString(capture.date, QStringLiteral("yyyy-MM-dd"));
    auto* date = new ui::EntryDateToken(day.isValid() ? day : m_store.dayClock().today());
    date->setObjectName(QStringLiteral("dateToken"));
    connect(date, &ui::EntryDateToken::dateChanged, this, [this, capture](const QDate& d) { chooseDate(capture, d); });
    flow->addWidget(date);
    // The row owns the menu, so the two are deleted together when the row is remade.
    auto* category = new CaptureCategoryChip(new QMenu(row));
    category->setObjectName(QStringLiteral("categoryChip"));
    category->setCapture(capture);
    // Runs at each opening, so the entries of the last time must be cleared first. Reading the
    // document here, not when the row is made, lets a kept row offer categories added since.
    category->setMenuFiller([this, capture](QMenu& menu) {
        menu.clear();
        const model::CustomCategories custom = m_store.state() ? m_store.state()->customCategories : model::CustomCategories{};
        // Income and expense have separate categories, and the capture's kind decides which list
        // is offered.
        for (const QString& key : capture.kind == SpendingType::income ? custom.income : custom.expense) {
            // QAction takes an ampersand for a shortcut mark, so a name such as "Food & Drink"
            // would lose it without this call.
            QAction* entry = menu.addAction(ui::withoutMnemonics(model::categories::categoryStyle(capture.kind, key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()).label));
            entry->setCheckable(true);
            entry->setChecked(capture.category == key);
            // The entries are checkable, so picking the one already checked turns it off and
            // arrives with false. That is ignored, and the capture keeps its category.
            connect(entry, &QAction::triggered, this, [this, capture, key](bool on) {
                if (on) chooseCategory(capture, key);
            });
        }
    });
    flow->addWidget(category);
    column->addWidget(transactions::relaxed(chips));

    {
        // The note keeps its room once a card or category is chosen: the row keeps its height, so
        // its buttons and the rows under it stay where the user is about to click.
        auto* note = new QWidget;
        note->setObjectName(QStringLiteral("needsCategory"));
        auto* noteRow = new QHBoxLayout(note);
        noteRow->setContentsMargins(0, 0, 0, 0);
        noteRow->setSpacing(T::spacing::s);
        auto* text = new ui::ThemedLabel(localize(u"automation.needsCategory"), T::typeSize::subheadline,
                                         ui::FontWeight::regular, inboxAmber());
        noteRow->addWidget(text);
        noteRow->addStretch(1);
        QSizePolicy policy = note->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        note->setSizePolicy(policy);
        note->setVisible(needsCategory);
        column->addWidget(note);
    }

    auto* actions = new QHBoxLayout;
    actions->setSpacing(T::spacing::m);
    auto* save = new ui::PNCapsuleButton(localize(u"common.save"), {ui::PNCapsuleButtonStyle::Kind::primary, true, false});
    save->setObjectName(QStringLiteral("save"));
    save->setEnabled(ready && !saving);
    // Only a capture that isn't ready is faded. One being saved has its button disabled at full
    // strength, so the two states look different.
    if (!ready) {
        auto* fade = new QGraphicsOpacityEffect(save);
        fade->setOpacity(0.5);
        save->setGraphicsEffect(fade);
    }
    // The save runs on its own after the click returns; its progress reaches the row through
    // m_savingIds and refresh(), not through this task.
    connect(save, &QAbstractButton::clicked, this, [this, capture] {
        auto saving = saveCaptures({capture});
        Q_UNUSED(saving);
    });
    actions->addWidget(save);
    auto* editButton = new ui::PNCapsuleButton(localize(u"spending.edit"), {ui::PNCapsuleButtonStyle::Kind::secondary, true, false});
    editButton->setObjectName(QStringLiteral("edit"));
    connect(editButton, &QAbstractButton::clicked, this, [this, capture] { edit(capture); });
    actions->addWidget(editButton);
    auto* dismissButton = new CaptureCapsuleButton(
        localize(u"automation.dismiss"), QString(), [](const ui::PaintContext& ctx) { return ctx.color(T::inkSecondary()); },
        CaptureCapsuleButton::Look::plain, 30, 10);
    dismissButton->setObjectName(QStringLiteral("dismiss"));
    // Dismissing needs only the id, so it still works on the right capture whatever else in it has
    // changed.
    const QString id = capture.id;
    connect(dismissButton, &QAbstractButton::clicked, this, [this, id] { dismiss(id); });
    actions->addWidget(dismissButton);
    actions->addStretch(1);
    column->addLayout(actions);
    return row;
}

// ---- Actions

void CaptureInboxPage::saveReady()
{
    // A run under way keeps a second from starting, whatever the button's state.
    if (!m_savingIds.isEmpty()) return;
    auto saving = saveCaptures(readyCaptures());
    Q_UNUSED(saving);
}

// Takes the list by value: the coroutine pauses at each save, and a reference to the caller's
// temporary list would be dangling by the time it goes on.
QCoro::Task<> CaptureInboxPage::saveCaptures(QList<CapturedTransaction> captures)
{
    if (!m_app.session().canEdit()) co_return;
    // Remembers the account the run began under, to be compared after each wait.
    const platform::AccountGenerationGuard generation;
    // The page may be deleted while a save is awaited. This pointer then turns null, and it has to
    // be tested before any member is used again.
    QPointer<CaptureInboxPage> self(this);
    for (const CapturedTransaction& capture : captures) {
        // Skips a capture that isn't ready or whose save is already running, as can happen when a
        // row's button is used during a longer run.
        if (!CR::isReady(capture) || m_savingIds.contains(capture.id)) continue;
        // Dismissed, or saved by another routine, since this one began: not saved again.
        if (!m_inbox.inboxItem(capture.id)) continue;
        // Entered before refresh(), so that the row is remade with its save button disabled and
        // the button for all ready captures is held back as well.
        m_savingIds.insert(capture.id);
        refresh();
        // Only the copy sent to be saved goes through the QRIS replacement. The capture itself
        // stays as it was, and recordConfirmed() below gets that one.
        auto saving = m_app.capture().saveCapture(CR::replacingQrisDescription(capture));
        const std::optional<QString> saved = co_await saving;
        if (!self) co_return;
        // Comes before every later exit that still has a page; left in the set, the id would keep
        // its row and the page's save button disabled.
        m_savingIds.remove(capture.id);
        // Signed out, locked or another account: the list is no longer the one this run began on.
        if (!m_app.session().canEdit() || !generation.isCurrent()) {
            refresh();
            co_return;
        }
        if (!saved) {
            // Not saved: the capture stays in the inbox, where its row shows it, and the run goes
            // on with the next one.
            refresh();
            continue;
        }
        // A demo session makes no confirmed record. Elsewhere the record ties the capture to the
        // id the save returned.
        if (!m_app.session().isDemo()) m_inbox.recordConfirmed(capture, *saved);
        refresh();
    }
}

void CaptureInboxPage::dismiss(const QString& captureId) { m_inbox.removeFromInbox(captureId); }

void CaptureInboxPage::edit(const CapturedTransaction& capture)
{
    // One edit sheet at a time: one still open from another row is closed before the next is made.
    if (m_sheet) m_sheet->close();
    // The current account generation goes into the sheet's start, so the sheet is bound to the
    // account it was opened under.
    auto* sheet = new CaptureSheet(m_app, m_inbox, CaptureSheet::Start::ofCapture(capture, platform::currentAccountGeneration()),
                                   this);
    // The page is the sheet's parent, so without this closed sheets would pile up until the page
    // itself is deleted.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_sheet = sheet;
    sheet->present();
}

// Without a line id the capture has no card. As in the two methods below, a changed copy replaces
// the capture in the inbox, and syncRows() sees the difference and remakes the row.
void CaptureInboxPage::chooseCard(const CapturedTransaction& capture, const std::optional<QString>& lineId)
{
    CapturedTransaction copy = capture;
    copy.lineId = lineId;
    m_inbox.update(copy);
}

void CaptureInboxPage::chooseDate(const CapturedTransaction& capture, const QDate& day)
{
    if (!day.isValid()) return;
    CapturedTransaction copy = capture;
    // Must be the format makeRow() parses; any other would make the row fall back to today.
    copy.date = day.toString(QStringLiteral("yyyy-MM-dd"));
    m_inbox.update(copy);
}

void CaptureInboxPage::chooseCategory(const CapturedTransaction& capture, const QString& key)
{
    CapturedTransaction copy = capture;
    copy.category = key;
    // The user has picked it, so it no longer counts as a guess, even when it is the category that
    // had been guessed.
    copy.categoryGuessed = false;
    m_inbox.update(copy);
}

}  // namespace pennrook::features::capture

#include "moc_CaptureInboxPage.cpp"
