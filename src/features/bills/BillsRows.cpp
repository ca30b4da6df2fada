#include "features/bills/BillsRows.h"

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

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::bills {

namespace T = ui::DesignTokens;
using locale::localize;

namespace {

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

BillListRow::BillListRow(const model::Bill& bill, const model::CreditLine* card, const model::calendar::Clock& clock, QWidget* parent)
    : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("billRow-") + bill.id);
    setAccessibleName(bill.name);
    const auto language = locale::LanguageStore::shared().language();
    const model::bills::BillPeriod period = model::bills::billPeriod(bill, clock);
    m_paid = period.paid;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(T::spacing::block, T::spacing::ml, T::spacing::block, T::spacing::ml);
    row->setSpacing(T::spacing::l);
    const model::bills::BillBrand* brand = model::bills::BillBrand::isMatchingOff(bill.id) ? nullptr : model::bills::BillBrand::forName(bill.name);
    if (brand) {
        row->addWidget(new BillBrandIcon(*brand, 32, this));
    } else {
        const model::categories::AdaptiveHex hex = model::categories::categoryColor(bill.category);
        row->addWidget(new ui::IconTile(model::categories::categoryIcon(model::categories::CategoryKind::expense, bill.category),
                                        ui::adaptiveHexColor(hex.light, hex.dark), 32, 9, this));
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
        bolt->setPixmap(ui::symbolIcon(QStringLiteral("bolt.fill"), 10, ui::PaintContext::current(this).color(T::warning()))
                            .pixmap(13));
        nameRow->addWidget(bolt);
    }
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    QStringList parts{model::bills::billDueDateText(period.due, language), model::bills::billRecurrenceText(bill, language)};
    if (bill.platform && !bill.platform->trimmed().isEmpty()) parts.append(*bill.platform);
    else if (card) parts.append(QStringList{card->bankName, card->productName}.join(u' ').trimmed());
    auto* subtitle = new ui::KitLabel(parts.join(QStringLiteral(" \u00B7 ")), T::typeSize::footnote,
                                      ui::FontWeight::regular, T::inkTertiary(), this);
    subtitle->setObjectName(QStringLiteral("billRowSubtitle"));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(T::bills::figureSpacing);
    auto* amount = new ui::KitLabel(currency::formatMoney(bill.amount), T::typeSize::body, ui::FontWeight::semibold,
                                    T::inkPrimary(), this);
    amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    figures->addWidget(amount);
    const model::bills::BillStatus status = model::bills::billStatus(period.daysLeft, period.paid, language);
    auto* pill = new ui::StatusPill(status.text, billRowToneColor(status.tone), this);
    pill->setObjectName(QStringLiteral("billRowStatus"));
    figures->addWidget(pill, 0, Qt::AlignTrailing);
    row->addLayout(figures);
    setCursor(Qt::PointingHandCursor);
}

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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT openRequested();
}

void BillListRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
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

void BillListRow::paintEvent(QPaintEvent*)
{
    if (!m_hovered) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paint::fillPath(p, ui::paint::continuousRect(QRectF(rect()).adjusted(4, 2, -4, -2), 12),
                        ui::PaintContext::current(this).color(T::hoverFill()));
}

BillsRowsCard::BillsRowsCard(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new ui::TileList(T::bills::rowDividerInset, this);
    m_list = list;
    layout->addWidget(list);
}

void BillsRowsCard::addRow(BillListRow* row)
{
    static_cast<ui::TileList*>(m_list)->addRow(row);
    m_rows.append(row);
}

}  // namespace pennrook::features::bills

#include "moc_BillsRows.cpp"
