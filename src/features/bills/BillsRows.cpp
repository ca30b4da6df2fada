/*
 * Draws a bill as one row of a list and groups such rows into a card, putting off the making of a
 * row's child widgets until the row can be seen. A row's constructor settles its texts and
 * measures the room they need, so layouts around it can place it while it is still empty. Being
 * shown, moved or resized makes a row test its own visibility, and the card repeats that test for
 * its rows when something around it moves. Clicks and menu choices leave the row as signals; the
 * row never changes the bill itself.
 */
#include "features/bills/BillsRows.h"

#include "interface/CurrentChoices.h"
#include "features/bills/BillsInView.h"

#include "ui/PlainText.h"
#include "currency/MoneyText.h"
#include "ui/page/BillBrandIcon.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/bills/BillBrand.h"
#include "model/bills/BillStatus.h"
#include "model/categories/CategoryStyle.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/tokens/Bills.h"

#include <QtGui/QAccessible>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::bills {

namespace T = ui::DesignTokens;
using locale::localize;

namespace {

// A status without a tone, or with a value outside the three cases, gets the same quiet ink as the
// subtitle.
ui::AdaptiveColor billRowToneColor(const std::optional<model::bills::BillTone>& tone)
{
    if (!tone) return T::inkTertiary();
    switch (*tone) {
    case model::bills::BillTone::green: return T::positive();
    case model::bills::BillTone::red: return T::negative();
    case model::bills::BillTone::amber: return T::warning();
    }
    return T::inkTertiary();
}

}  // namespace

// Clips the widget's rectangle by each parent in turn, keeping the result in the widget's own
// coordinates. A row 300 by 60 at y 580 in a parent 300 by 600 sees that parent as y -580 to 19,
// so the top 20 pixels remain. An empty result means nothing is in view.
QRect billsPartInView(const QWidget* widget)
{
    QRect view = widget->rect();
    QPoint offset;
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        // A widget never placed (a page still being shown lays out from the outside in) lies at no
        // place yet: nothing of it is in view.
        if (!w->testAttribute(Qt::WA_Resized)) return {};
        // The position is added before the parent's rectangle is shifted: `offset` must already
        // reach from the widget to that parent's origin.
        offset += w->pos();
        view &= w->parentWidget()->rect().translated(-offset);
    }
    return view;
}

namespace {

// Both `build` and `partsSize` take the mark from here, so the room reserved for it matches what
// is shown.
QPixmap autoDebitMark(const QWidget* row)
{
    return ui::symbolIcon(QStringLiteral("bolt.fill"), 10, ui::PaintContext::current(row).color(T::warning())).pixmap(13);
}

// A line of the kit's texts is as wide as its text and as high as its font's line.
QSize kitTextSize(const QString& text, double size, ui::FontWeight weight)
{
    // Fractions round up, so a text 41.2 wide is given 42 and is not cut short.
    const QFont font = ui::kitFont(size, weight);
    return {int(std::ceil(ui::paint::textWidth(font, text))), int(std::ceil(ui::paint::lineHeight(font, text)))};
}

}  // namespace

// Keeps its own copy of the bill but only a pointer to the brand, which `build` may read much
// later, so the brand must outlive the row. The card is read here and not kept. Due text, amount
// and status stay as they were worked out now; showing newer ones takes a new row.
BillListRow::BillListRow(const model::Bill& bill, const model::CreditLine* card, const model::calendar::Clock& clock,
                         const model::bills::BillBrand* brand, QWidget* parent)
    : QWidget(parent), m_bill(bill), m_brand(brand)
{
    setObjectName(QStringLiteral("billRow-") + bill.id);
    setAccessibleName(bill.name);
    const auto language = locale::LanguageStore::shared().language();
    const model::bills::BillPeriod period = model::bills::billPeriod(bill, clock);
    m_paid = period.paid;
    QStringList parts{model::bills::billDueDateText(period.due, language), model::bills::billRecurrenceText(bill, language)};
    // A platform that isn't blank wins over the card. Trimming the joined names drops the stray
    // space when one is empty: "" and "Gold" give "Gold". With neither platform nor card the
    // subtitle has just two parts.
    if (bill.platform && !bill.platform->trimmed().isEmpty()) parts.append(*bill.platform);
    else if (card) parts.append(QStringList{card->bankName, card->productName}.join(u' ').trimmed());
    m_subtitle = parts.join(QStringLiteral(" \u00B7 "));
    m_amount = currency::formatMoney(bill.amount);
    const model::bills::BillStatus status = model::bills::billStatus(period.daysLeft, period.paid, language);
    m_status = status.text;
    m_tone = status.tone;
    // Must follow the assignments above, because `partsSize` measures the subtitle, amount and
    // status.
    m_unbuiltSize = partsSize();
    setCursor(Qt::PointingHandCursor);
}

// Runs once per row. Sizes, fonts and spacings used here are repeated in `partsSize`; changing one
// without the other makes the row jump in height or width when it is built.
void BillListRow::build()
{
    if (isBuilt()) return;
    const model::Bill& bill = m_bill;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(T::spacing::block, T::spacing::ml, T::spacing::block, T::spacing::ml);
    row->setSpacing(T::spacing::l);
    if (m_brand) {
        row->addWidget(new BillBrandIcon(*m_brand, 32, this));
    } else {
        const model::categories::AdaptiveHex hex = model::categories::categoryColor(bill.category, app::currentCategoryLooks());
        row->addWidget(new ui::IconTile(model::categories::categoryIcon(model::categories::CategoryKind::expense, bill.category, app::currentCategoryLooks()),
                                        ui::adaptiveHexColor(hex.light, hex.dark), 32, T::iconTile::rowRadius, this));
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::spacing::xxs);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(T::bills::nameSpacing);
    auto* name = new ui::KitLabel(bill.name, T::typeSize::body, ui::FontWeight::semibold, T::inkPrimary(), this);
    name->setObjectName(QStringLiteral("billRowName"));
    nameRow->addWidget(name);
    if (bill.autoDebit) {
        auto* bolt = new QLabel(this);
        bolt->setObjectName(QStringLiteral("billRowAutoDebit"));
        bolt->setToolTip(localize(u"bills.autoDebit"));
        bolt->setPixmap(autoDebitMark(this));
        nameRow->addWidget(bolt);
    }
    // The stretch takes the spare width, keeping the mark right beside the name.
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    auto* subtitle = new ui::KitLabel(m_subtitle, T::typeSize::footnote, ui::FontWeight::regular, T::inkTertiary(), this);
    subtitle->setObjectName(QStringLiteral("billRowSubtitle"));
    texts->addWidget(subtitle);
    // The texts alone have a stretch factor, which pushes the figures to the trailing edge.
    row->addLayout(texts, 1);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(T::bills::figureSpacing);
    auto* amount = new ui::KitLabel(m_amount, T::typeSize::body, ui::FontWeight::semibold, T::inkPrimary(), this);
    amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    figures->addWidget(amount);
    auto* pill = new ui::StatusPill(m_status, billRowToneColor(m_tone), this);
    pill->setObjectName(QStringLiteral("billRowStatus"));
    figures->addWidget(pill, 0, Qt::AlignTrailing);
    row->addLayout(figures);
    // The layout doubles as the built mark: from here `isBuilt` is true and the size hints come
    // from the layout.
    setLayout(row);
    // Made on screen, the parts take their places and show now: the next paint draws them.
    if (isVisible()) {
        // Activating first gives the parts their geometry, so none shows for a moment at its
        // default place.
        row->activate();
        for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) part->show();
    }
}

void BillListRow::buildIfInView()
{
    if (isBuilt()) return;
    // A row not yet placed counts as out of view and waits for a later event.
    if (QAccessible::isActive() || !billsPartInView(this).isEmpty()) build();
}

// What the row's layout asks for once built: the face, the name (with its mark) over the due line,
// and the amount over the status, side by side within the row's margins; none of the parts gives
// up any of its room.
QSize BillListRow::partsSize() const
{
    // The same side that `build` gives the brand icon or the category tile.
    const int face = 32;
    QSize nameRow = kitTextSize(m_bill.name, T::typeSize::body, ui::FontWeight::semibold);
    if (m_bill.autoDebit) {
        const QSize mark = autoDebitMark(this).deviceIndependentSize().toSize();
        nameRow = QSize(nameRow.width() + T::bills::nameSpacing + mark.width(), std::max(nameRow.height(), mark.height()));
    }
    const QSize subtitle = kitTextSize(m_subtitle, T::typeSize::footnote, ui::FontWeight::regular);
    const QSize amount = kitTextSize(m_amount, T::typeSize::body, ui::FontWeight::semibold);
    const QFont pillFont = ui::kitFont(T::statusPill::textSize, ui::FontWeight::semibold);
    const QSize pill(int(std::ceil(ui::paint::textWidth(pillFont, m_status) + 2 * T::statusPill::sidePadding)),
                     int(std::ceil(ui::paint::lineHeight(pillFont) + 2 * T::statusPill::verticalPadding)));
    const QSize texts(std::max(nameRow.width(), subtitle.width()), nameRow.height() + T::spacing::xxs + subtitle.height());
    const QSize figures(std::max(amount.width(), pill.width()), amount.height() + T::bills::figureSpacing + pill.height());
    // The tallest of the three columns sets the height: with a face of 32, texts of 38 and figures
    // of 42, the row is 42 plus the two vertical margins.
    return {2 * T::spacing::block + face + T::spacing::l + texts.width() + T::spacing::l + figures.width(),
            2 * T::spacing::ml + std::max({face, texts.height(), figures.height()})};
}

QSize BillListRow::sizeHint() const { return isBuilt() ? QWidget::sizeHint() : m_unbuiltSize; }

QSize BillListRow::minimumSizeHint() const { return isBuilt() ? QWidget::minimumSizeHint() : m_unbuiltSize; }

// These events tell only of the row itself. When a scroll moves a widget around it, the row hears
// nothing, and the card's `buildRowsInView` does the check.
bool BillListRow::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool handled = QWidget::event(event);
    // Placed or shown, the row looks whether it lies in view.
    if (!isBuilt() && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) buildIfInView();
    return handled;
}

// Only makes the menu; the caller shows it and sees to its deletion. The paid state picks the
// first entry's wording, while the signal is the same both ways.
QMenu* BillListRow::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("billRowMenu"));
    connect(menu->addAction(ui::withoutMnemonics(localize(m_paid ? u"bills.unpay" : u"bills.markPaid"))), &QAction::triggered, this,
            &BillListRow::togglePaidRequested);
    connect(menu->addAction(ui::withoutMnemonics(localize(u"mac.edit"))), &QAction::triggered, this, &BillListRow::editRequested);
    menu->addSeparator();
    connect(menu->addAction(ui::withoutMnemonics(localize(u"mac.delete3"))), &QAction::triggered, this, &BillListRow::deleteRequested);
    return menu;
}

void BillListRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The pressed widget also receives a release outside it, so dragging off the row before
    // letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT openRequested();
}

void BillListRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    // `popup` returns at once, so the menu deletes itself on closing; otherwise each right click
    // would leave one more child on the row.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void BillListRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void BillListRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

// Paints just the hover plate, beneath the child widgets. It is inset by 4 at the sides and 2
// above and below: a row of 300 by 60 gets a plate of 292 by 56.
void BillListRow::paintEvent(QPaintEvent*)
{
    if (!m_hovered) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint::fillPath(p, ui::paint::continuousRect(QRectF(rect()).adjusted(4, 2, -4, -2), T::radius::l),
                        ui::PaintContext::current(this).color(T::hoverFill()));
}

// The first callback builds the rows in view, the second tells whether a row still waits, and the
// third builds every row wherever it lies. An empty card has no row waiting. `m_rows` is declared
// ahead of `m_ancestors`, so it exists before the callbacks are handed over.
BillsRowsCard::BillsRowsCard(QWidget* parent)
    : QWidget(parent),
      m_ancestors(new AncestorMoves(this, [this] { buildRowsInView(); }, [this] {
          // Every row built, nothing is left to watch for.
          return !std::all_of(m_rows.cbegin(), m_rows.cend(), [](const BillListRow* row) { return row->isBuilt(); });
      }, [this] {
          for (BillListRow* row : std::as_const(m_rows)) row->build();
      }))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new ui::TileList(T::bills::rowDividerInset, this);
    m_list = list;
    layout->addWidget(list);
}

void BillsRowsCard::addRow(BillListRow* row)
{
    // The cast holds because the constructor sets `m_list` to a `TileList` and nothing else
    // assigns it.
    static_cast<ui::TileList*>(m_list)->addRow(row);
    m_rows.append(row);
    // The row is in `m_rows` by now, so the callback that looks for waiting rows counts it.
    if (!m_ancestors->watches()) m_ancestors->follow();
}

// Tries every row, then calls `follow` again once none waits, when the callback's answer has
// turned to false. With 12 rows and 4 of them in view, 8 still wait and the watching goes on.
void BillsRowsCard::buildRowsInView()
{
    bool waiting = false;
    for (BillListRow* row : std::as_const(m_rows)) {
        row->buildIfInView();
        waiting = waiting || !row->isBuilt();
    }
    if (!waiting && m_ancestors->watches()) m_ancestors->follow();
}

bool BillsRowsCard::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // A new parent means a different chain of widgets around the card, so the watching is set up
    // anew.
    if (type == QEvent::ParentChange) m_ancestors->follow();
    else if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) buildRowsInView();
    return QWidget::event(event);
}

}  // namespace pennrook::features::bills

#include "moc_BillsRows.cpp"
