/*
 * Builds one card from a title, a total, item rows, an optional note and a button that opens or
 * folds the rows. Data enters through setContent(), which throws the old rows away, makes new ones
 * and then fits the button, note and spacing to them. The open state is an argument, not something
 * the card decides: a click only emits toggleRequested(), and the rows stay as they are until the
 * owner calls setContent() again. The constructor's order of adding to the column matters, because
 * setContent() finds the spacer by counting from the end.
 */
#include "features/networth/NetWorthSectionCard.h"

#include "currency/MoneyText.h"
#include "locale/Localize.h"
#include "ui/Accent.h"
#include "ui/KitPainter.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/tokens/NetWorth.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::networth {

namespace T = ui::DesignTokens;
using model::assets::NetWorthOverview;
using ui::FontWeight;

namespace {

constexpr int kSectionCollapsedLines = 3;
constexpr double kSectionIcon = T::networth::sectionIcon;
constexpr double kSectionIconRadius = T::networth::sectionIconRadius;
constexpr int kSectionRowHeight = T::networth::sectionRowHeight;
constexpr double kShowAllFont = T::networth::showAllFont;
constexpr double kShowAllChevron = T::networth::showAllChevron;
constexpr double kShowAllGap = T::networth::showAllGap;

// One line: its symbol, name and kind, and its value as the money text writes it.
QWidget* sectionRow(const NetWorthOverview::LineItem& item, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("netWorthRow:") + item.id);
    row->setMinimumHeight(kSectionRowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(T::spacing::l);
    layout->addWidget(new ui::IconTile(item.icon, transactions::adaptive(item.color), kSectionIcon, kSectionIconRadius, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::textStack::spacing);
    auto* label = new ui::KitLabel(item.label, 14.5, FontWeight::regular, T::inkPrimary(), row);
    // shownLabels() finds the names by this object name, so the two strings must stay the same.
    label->setObjectName(QStringLiteral("netWorthRowLabel"));
    texts->addWidget(label);
    texts->addWidget(new ui::KitLabel(item.sublabel, 12.5, FontWeight::regular, T::inkSecondary(), row));
    layout->addLayout(texts, 1);
    layout->addSpacing(T::spacing::m);
    auto* value = new ui::KitLabel(currency::formatMoney(item.value), 14.5, FontWeight::semibold, T::inkPrimary(), row);
    value->setObjectName(QStringLiteral("netWorthRowValue"));
    // The fixed width keeps the amount at its size hint, while the text column with stretch 1
    // takes whatever is left.
    value->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    layout->addWidget(value);
    return row;
}

}  // namespace

// "Show all (n)" or "Show less" with its chevron, in the accent colour.
class NetWorthShowAllButton : public ui::KitButton {
public:
    explicit NetWorthShowAllButton(QWidget* parent) : ui::KitButton(parent)
    {
        setObjectName(QStringLiteral("netWorthShowAll"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        ui::followTheme(this);
    }
    // The title has to be set before the size, since sizeHint() measures m_title. The count goes
    // only into the folded title; the flag also picks the chevron.
    void setState(qsizetype count, bool expanded)
    {
        m_expanded = expanded;
        m_title = expanded ? locale::localize(u"mac.assetsShowLess")
                           : locale::localize(u"mac.showAll", {{u"count", qint64(count)}});
        setPlainText(m_title);
        setLabel(m_title);
        setFixedSize(sizeHint());
        update();
    }
    QString title() const { return m_title; }
    // Text, gap and chevron box side by side, rounded up to whole pixels and at least 22 high: a
    // line height of 17.2 gives 22, one of 24.3 gives 25. The font and chevron size must match
    // those in paintButton(), or the title no longer fits its box.
    QSize sizeHint() const override
    {
        const QFont font = ui::kitFont(kShowAllFont, FontWeight::semibold);
        const double width = ui::paint::textWidth(font, m_title) + kShowAllGap + ui::symbolBoxSize(ui::scaledSize(kShowAllChevron));
        return {ui::ceilInt(width), ui::ceilInt(std::max(ui::paint::lineHeight(font), 22.0))};
    }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override
    {
        const QFont font = ui::kitFont(kShowAllFont, FontWeight::semibold);
        QColor ink = ctx.color(ui::AccentStore::shared().color());
        if (isDown()) ink = ui::withOpacity(ink, 0.6);
        const double symbol = ui::symbolBoxSize(ui::scaledSize(kShowAllChevron));
        // The title leads and the chevron trails. With a width of 100, a chevron of 12 and a gap
        // of 4, the title has 0 to 84 and the chevron 88 to 100. Right to left, both boxes keep
        // their size and only move: the title to 16 to 100, the chevron to 0 to 12.
        QRectF textBox(0, 0, width() - symbol - kShowAllGap, height());
        QRectF symbolBox(width() - symbol, (height() - symbol) / 2, symbol, symbol);
        if (ctx.rightToLeft()) {
            textBox.moveRight(width());
            symbolBox.moveLeft(0);
        }
        ui::paint::drawTextLine(painter, textBox, m_title, font, ink, Qt::AlignLeading | Qt::AlignVCenter);
        ui::paintSymbol(painter, symbolBox, m_expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                        ui::scaledSize(kShowAllChevron), FontWeight::bold, ink);
    }

private:
    QString m_title;
    bool m_expanded = false;
};

// Members are initialised in the order the header declares them, so m_rows must stay declared
// before m_rowsLayout, which is installed on it. The children are parented to the card or to
// m_rows and are deleted with it.
NetWorthSectionCard::NetWorthSectionCard(const QString& title, const QString& icon, const ui::AdaptiveColor& iconColor,
                                         QWidget* parent)
    : QWidget(parent),
      m_totalLabel(new ui::KitLabel(QString(), 17, FontWeight::bold, T::inkPrimary(), this)),
      m_rows(new QWidget(this)), m_rowsLayout(new QVBoxLayout(m_rows)), m_showAll(new NetWorthShowAllButton(this)),
      m_note(new ui::ThemedLabel(QString(), T::typeSize::subheadline, FontWeight::regular, T::inkSecondary(),
                                 ui::TextLines::wrapped, this)),
      m_column(new QVBoxLayout(this))
{
    // The card is exactly as high as its size hint, which is why setContent() has to announce a
    // new one with updateGeometry().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_column->setContentsMargins(T::spacing::xl, T::spacing::block, T::spacing::xl, T::spacing::s);
    m_column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(T::spacing::l);
    header->setContentsMargins(0, 0, 0, T::spacing::ml);
    header->addWidget(new ui::IconTile(icon, iconColor, kSectionIcon, kSectionIconRadius, this));
    header->addWidget(new ui::KitLabel(title, 14.5, FontWeight::semibold, T::inkPrimary(), this), 1);
    header->addSpacing(T::spacing::m);
    m_totalLabel->setObjectName(QStringLiteral("netWorthSectionTotal"));
    m_totalLabel->setMinimumScale(0.75);
    header->addWidget(m_totalLabel);
    m_column->addLayout(header);

    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_column->addWidget(m_rows);
    m_note->setObjectName(QStringLiteral("netWorthSectionNote"));
    m_note->setContentsMargins(0, T::spacing::s, 0, T::spacing::xs);
    m_note->hide();
    m_column->addWidget(m_note);
    // An empty spacer that setContent() resizes. It must stay directly before the button: the
    // column holds header, rows, note, spacer and button, so count() - 2 is 5 - 2 = 3, the
    // spacer's index.
    m_column->addSpacing(0);
    m_column->addWidget(m_showAll, 0, Qt::AlignLeading);
    connect(m_showAll, &QAbstractButton::clicked, this, &NetWorthSectionCard::toggleRequested);
    ui::followTheme(this);
}

// The total is shown as given and never summed from the items; a difference between the two is
// told only through `unlisted`, where nullopt means no note.
void NetWorthSectionCard::setContent(double total, const QList<NetWorthOverview::LineItem>& items, bool expanded,
                                     std::optional<double> unlisted)
{
    m_total = total;
    m_items = items;
    m_totalLabel->setText(totalText());
    m_totalLabel->setColor(total < 0 ? T::negative() : T::inkPrimary());

    // takeAt() hands over the layout item without deleting its widget, so both are deleted, the
    // widget first because it is reached through the item. Deleting at once also keeps old names
    // out of shownLabels().
    while (QLayoutItem* old = m_rowsLayout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    // Three items are all shown without a button, whatever `expanded` says. Five items show three
    // rows when folded and five when open, with the button in both cases.
    const bool collapsible = items.size() > kSectionCollapsedLines;
    const qsizetype shown = collapsible && !expanded ? kSectionCollapsedLines : items.size();
    for (qsizetype i = 0; i < shown; ++i) m_rowsLayout->addWidget(sectionRow(items[i], m_rows));
    m_rows->setVisible(shown > 0);

    m_showAll->setVisible(collapsible);
    if (collapsible) m_showAll->setState(items.size(), expanded);
    m_column->setContentsMargins(T::spacing::xl, T::spacing::block, T::spacing::xl, collapsible ? T::spacing::l : T::spacing::s);
    // The button stands 8 below the last line.
    m_column->itemAt(m_column->count() - 2)->spacerItem()->changeSize(0, collapsible ? 8 : 0);

    // The sign selects the sentence and the amount is written without it: 500 uses the "above"
    // text and -500 the "below" text, both with 500.
    if (unlisted) {
        const QString amount = NetWorthOverview::signedMoneyText(std::abs(*unlisted), false);
        m_note->setText(locale::localize(*unlisted > 0 ? u"mac.netWorthDebtAboveLines" : u"mac.netWorthDebtBelowLines",
                                         {{u"amount", amount}}));
    }
    m_note->setVisible(unlisted.has_value());
    // A spacer's changeSize() takes effect only once its layout is invalidated.
    m_column->invalidate();
    updateGeometry();
}

ui::KitButton* NetWorthSectionCard::showAllButton() const { return m_showAll; }

QString NetWorthSectionCard::totalText() const { return NetWorthOverview::signedMoneyText(m_total, false); }

// Reads the row widgets instead of m_items, so a folded card of five items gives three names.
QStringList NetWorthSectionCard::shownLabels() const
{
    QStringList labels;
    for (const auto* label : m_rows->findChildren<ui::KitLabel*>(QStringLiteral("netWorthRowLabel"))) labels.append(label->text());
    return labels;
}

// A hidden note keeps its last text, so visibility decides. isHidden() is about the note itself
// and also answers correctly while the card is not on screen yet, where isVisible() would be
// false.
QString NetWorthSectionCard::noteText() const { return m_note->isHidden() ? QString() : m_note->text(); }

void NetWorthSectionCard::paintEvent(QPaintEvent*)
{
    ui::paintSurface(*this, T::surfaceCard::radius, T::surface());
}

}  // namespace pennrook::features::networth

#include "moc_NetWorthSectionCard.cpp"
