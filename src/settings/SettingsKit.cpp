/*
 * Builds the widgets that settings pages are assembled from: a page stacks blocks, a block holds
 * one group, and the group lays its rows out on a painted card. The toggle and picker rows are
 * plain rows that hand a switch or a menu button to the base constructor as the trailing view,
 * then fetch it back through trailing(). Input leaves as signals (clicked, toggled, chosen) or,
 * for the segmented control, through a callback, so whoever builds the page has to listen and
 * store the new value.
 */
#include "settings/SettingsKit.h"

#include "ui/PlainText.h"
#include "ui/KitPainter.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/KeyboardReach.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "locale/AmountDisplayStore.h"
#include "ui/tokens/Settings.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::settings {

namespace T = ui::DesignTokens;
using ui::FontWeight;

namespace {

constexpr double kDisabledOpacity = T::settings::disabledOpacity;
constexpr int kDividerInset = T::settings::dividerInset;

// Gives the colour for the widget's state at the time of the call. Paint code calls it on each
// paint; a caller that keeps the result keeps that moment's colour.
QColor resolved(const ui::AdaptiveColor& color, const QWidget* widget)
{
    return ui::PaintContext::current(widget).color(color);
}

}  // namespace

// ---- Texts ---------------------------------------------------------------------------------------

SettingsTitle::SettingsTitle(const QString& title, QWidget* parent)
    : ui::ThemedLabel(title, T::typeSize::title, FontWeight::bold, T::inkPrimary(), ui::TextLines::single, parent)
{
    setObjectName(QStringLiteral("settingsTitle"));
    setAccessibleName(title);
}

SettingsCaption::SettingsCaption(const QString& text, QWidget* parent)
    : ui::ThemedLabel(text, T::typeSize::subheadline, FontWeight::semibold, T::inkTertiary(), ui::TextLines::single, parent)
{
    setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
}

SettingsHint::SettingsHint(const QString& text, const ui::AdaptiveColor& color, QWidget* parent)
    : ui::ThemedLabel(text, T::typeSize::subheadline, FontWeight::regular, color, ui::TextLines::wrapped, parent)
{
    // The same side inset as a caption's, so the text above a card and the text below it line up.
    setContentsMargins(T::spacing::s, 0, T::spacing::s, 0);
}

SettingsValue::SettingsValue(const QString& text, QWidget* parent)
    : ui::ThemedLabel(text, T::typeSize::body, FontWeight::regular, T::inkSecondary(), ui::TextLines::single, parent)
{
}

SettingsChevron::SettingsChevron(const QString& systemImage, QWidget* parent) : QWidget(parent), m_symbol(systemImage)
{
    // Presses on the mark fall through to the widget beneath, so a clickable row also reacts when
    // its chevron is hit.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ui::followTheme(this);
}

QSize SettingsChevron::sizeHint() const
{
    // Rounded up so that the symbol's box is not cut: a box of 13.2 gives a side of 14.
    const int side = int(std::ceil(ui::symbolBoxSize(ui::scaledSize(11))));
    return {side, side};
}

void SettingsChevron::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto ctx = ui::PaintContext::current(this);
    ui::paintSymbolForDirection(painter, QRectF(rect()), m_symbol, ui::scaledSize(11), FontWeight::semibold,
                                ctx.color(T::inkTertiary()), ctx.direction);
}

// ---- Page, group, block, card ----------------------------------------------------------------

SettingsPage::SettingsPage(const QString& title, QWidget* parent) : QScrollArea(parent), m_title(title)
{
    setObjectName(QStringLiteral("settingsPage"));
    ui::scrollToContentStops(this);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* outer = new QHBoxLayout(body);
    outer->setContentsMargins(T::spacing::page, T::spacing::s, T::spacing::page, T::spacing::page);
    auto* content = new QWidget;
    content->setMaximumWidth(T::settings::contentMaxWidth);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(T::spacing::block);
    m_header = new QHBoxLayout;
    m_header->setSpacing(T::spacing::m);
    m_header->addWidget(new SettingsTitle(title));
    m_header->addStretch(1);
    m_column->addLayout(m_header);
    outer->addWidget(content, 1, Qt::AlignTop);
    // Keeps the column at the leading edge when the window is wider than the column.
    outer->addStretch(0);
    // This stretch has to stay the last item of the column: it takes up the spare height, and
    // addWidget() counts on it being there.
    m_column->addStretch(1);
    setWidget(body);
}

// Inserts just ahead of the closing stretch. A fresh page holds the header and the stretch (count
// 2), so the first widget goes in at index 1 and the next at 2, which keeps the widgets in call
// order.
void SettingsPage::addWidget(QWidget* widget) { m_column->insertWidget(m_column->count() - 1, widget); }

// Lands after the header's stretch, so controls sit at the far end from the title, in the order
// they were added.
void SettingsPage::addTrailing(QWidget* widget) { m_header->addWidget(widget); }

SettingsGroup::SettingsGroup(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(T::textStack::spacing);  // the divider's line
    ui::followTheme(this);
}

// The list holds plain pointers that dividerPositions() follows on each paint, so a row that
// should disappear has to be hidden, not deleted, while the group lives.
void SettingsGroup::addRow(QWidget* row)
{
    m_rows.append(row);
    m_layout->addWidget(row);
    update();
}

// A divider goes directly under a shown row once another shown row follows it, so none is drawn
// after the last, and fewer than two shown rows give an empty list. With the middle one of three
// rows hidden, the result is one divider, under the first.
QList<int> SettingsGroup::dividerPositions() const
{
    QList<int> positions;
    QWidget* previous = nullptr;
    for (QWidget* row : m_rows) {
        // isHidden() tells whether the row itself was hidden, so the answer is also right before
        // the window is on screen, when isVisible() would be false for each row.
        if (row->isHidden()) continue;
        // QRect::bottom() is the last pixel inside the rectangle: a row at y 0 with height 52 has
        // bottom 51, and the divider starts at 52.
        if (previous) positions.append(previous->geometry().bottom() + 1);
        previous = row;
    }
    return positions;
}

bool SettingsGroup::event(QEvent* event)
{
    // Showing, hiding or resizing a row makes Qt post a layout request here. The dividers are
    // painted by the group and are not child widgets, so they need this repaint to follow the
    // rows.
    if (event->type() == QEvent::LayoutRequest) update();
    return QWidget::event(event);
}

void SettingsGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto ctx = ui::PaintContext::current(this);
    ui::paint::drawSurface(painter, QRectF(rect()), T::surfaceCard::largeRadius, ctx.color(T::surface()));
    for (int y : dividerPositions()) {
        // The inset is on the leading side: the line starts after it in left-to-right layouts and
        // stops short of the right edge by the same amount in right-to-left ones.
        const QRectF line = ctx.rightToLeft() ? QRectF(0, y, width() - kDividerInset, 1)
                                              : QRectF(kDividerInset, y, width() - kDividerInset, 1);
        painter.fillRect(line, ctx.color(T::divider()));
    }
}

SettingsBlock::SettingsBlock(const std::optional<QString>& caption, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_group(new SettingsGroup)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(T::spacing::m);
    if (caption) m_layout->addWidget(new SettingsCaption(*caption));
    m_layout->addWidget(m_group);
}

void SettingsBlock::setFooter(QWidget* footer)
{
    // The old footer goes once control is back in the event loop. The QPointer reads null if the
    // footer was destroyed elsewhere, and passing null just leaves the block without one.
    if (m_footer) m_footer->deleteLater();
    m_footer = footer;
    if (footer) m_layout->addWidget(footer);
}

SettingsCard::SettingsCard(double padding, QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    const int p = int(padding);
    m_column->setContentsMargins(p, p, p, p);
    m_column->setSpacing(T::spacing::ml);
    ui::followTheme(this);
}

void SettingsCard::paintEvent(QPaintEvent*)
{
    ui::paintSurface(*this, T::surfaceCard::radius, resolved(T::surface(), this));
}

// ---- Rows ----------------------------------------------------------------------------------------

SettingsRow::SettingsRow(Options options, QWidget* parent)
    : QWidget(parent), m_title(options.title), m_trailing(options.trailing), m_clickable(options.clickable)
{
    setObjectName(QStringLiteral("settingsRow"));
    setAccessibleName(options.title);
    // A floor, not a fixed height: title and subtitle wrap, and the row grows with them.
    setMinimumHeight(options.minHeight);
    if (m_clickable) {
        // The keys press the row as a click does, a ring round it while it has them; a row that
        // takes no clicks answers neither the pointer nor the keys.
        ui::KeyboardReach::install(this, [this] { Q_EMIT clicked(); }, T::focusRing::rowRadius);
        setCursor(Qt::PointingHandCursor);
        // The row filters its own events, so eventFilter() sees a press before the normal handlers
        // do. Rows that are not clickable skip this and leave presses to Qt's default handling.
        installEventFilter(this);
    }
    auto* row = new QHBoxLayout(this);
    const int vertical = options.subtitle ? 9 : 6;
    row->setContentsMargins(T::spacing::xl, vertical, T::spacing::xl, vertical);
    row->setSpacing(T::spacing::l);
    // A leading view wins over an icon when both are given; with neither, the texts start at the
    // row's padding.
    if (options.leading)
        row->addWidget(options.leading, 0, Qt::AlignVCenter);
    else if (options.icon)
        row->addWidget(new ui::IconTile(*options.icon, options.color, T::settings::rowTileSide, T::settings::rowTileRadius), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(T::spacing::xxs);
    m_titleLabel = new ui::ThemedLabel(options.title, T::typeSize::body, FontWeight::regular, options.titleColor, ui::TextLines::wrapped);
    m_titleLabel->setObjectName(QStringLiteral("settingsRowTitle"));
    texts->addWidget(m_titleLabel);
    if (options.subtitle) {
        auto* subtitle = new ui::ThemedLabel(*options.subtitle, T::typeSize::footnote, FontWeight::regular, T::inkTertiary(), ui::TextLines::wrapped);
        subtitle->setObjectName(QStringLiteral("settingsRowSubtitle"));
        m_subtitleLabel = subtitle;
        texts->addWidget(subtitle);
    }
    // The texts take all the spare width, which pushes the trailing view to the end of the row.
    row->addLayout(texts, 1);
    row->addSpacing(T::spacing::m);
    if (m_trailing) row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    ui::followTheme(this);
    // A parent that is already disabled disables the row inside QWidget's constructor, before this
    // class's changeEvent() can be reached, so the state is read once here.
    applyOpacity();
}

double SettingsRow::drawnOpacity() const
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void SettingsRow::applyOpacity()
{
    // The row reads the enabled flag itself, so a disabled container dims every row in it.
    if (isEnabled()) {
        setGraphicsEffect(nullptr);
        return;
    }
    // The widget owns its effect, and setGraphicsEffect() deletes the one before, so repeated
    // calls do not stack the dimming.
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(kDisabledOpacity);
    setGraphicsEffect(effect);
}

void SettingsRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event to the children of a disabled container too, which is how the row learns
    // of it.
    if (event->type() == QEvent::EnabledChange) applyOpacity();
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    // Outside a press nothing is painted, so the group's card shows through.
    if (!m_pressed) return;
    QPainter painter(this);
    painter.fillRect(rect(), resolved(T::hoverFill(), this));
}

bool SettingsRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = true;
        update();
        return true;
    }
    // Qt keeps sending the mouse to the widget that was pressed, so a release can arrive from
    // outside the row. Dragging off before letting go therefore cancels the click.
    const bool inside = rect().contains(mouse->position().toPoint());
    // The shade is cleared before the signal goes out, so it does not linger if a handler opens a
    // dialog that runs its own event loop.
    m_pressed = false;
    update();
    // A filter runs ahead of QWidget::event(), where Qt drops mouse input for disabled widgets, so
    // the enabled state has to be tested here.
    if (inside && isEnabled()) Q_EMIT clicked();
    return true;
}

namespace {

ui::KitSwitch* listSwitch(const QString& title, bool isOn)
{
    auto* toggle = new ui::KitSwitch(ui::KitSwitch::listLook);
    toggle->setObjectName(QStringLiteral("settingsSwitch"));
    toggle->setChecked(isOn);
    toggle->setLabel(title);
    toggle->setToolTip({});
    return toggle;
}

}  // namespace

SettingsToggleRow::SettingsToggleRow(const QString& title, bool isOn, const ui::AdaptiveColor& color, QWidget* parent)
    : SettingsToggleRow(title, std::nullopt, isOn, color, parent)
{
}

SettingsToggleRow::SettingsToggleRow(const QString& title, const std::optional<QString>& subtitle, bool isOn,
                                     const ui::AdaptiveColor& color, QWidget* parent)
    : SettingsRow({.title = title, .subtitle = subtitle, .color = color, .trailing = listSwitch(title, isOn)}, parent)
{
    // The cast holds because the trailing view is the switch listSwitch() made. It got its initial
    // state before this connection, so building a row does not emit toggled.
    m_switch = static_cast<ui::KitSwitch*>(trailing());
    connect(m_switch, &ui::KitSwitch::toggled, this, &SettingsToggleRow::toggled);
}

// ---- Picker --------------------------------------------------------------------------------------

SettingsMenuButton::SettingsMenuButton(QList<SettingsOption> options, QVariant selection, QWidget* parent)
    : ui::KitButton(parent), m_options(std::move(options)), m_selection(std::move(selection))
{
    setObjectName(QStringLiteral("settingsMenu"));
    connect(this, &QAbstractButton::clicked, this, &SettingsMenuButton::openMenu);
}

QString SettingsMenuButton::labelText() const
{
    // The first option whose value equals the selection wins, should values repeat.
    for (const auto& option : m_options)
        if (option.value == m_selection) return option.title;
    return {};
}

void SettingsMenuButton::setOptions(QList<SettingsOption> options)
{
    // The selection is not checked against the new list: if its value is gone, the label turns
    // empty while selection() still returns it. No chosen signal is sent.
    m_options = std::move(options);
    updateGeometry();
    update();
}

void SettingsMenuButton::choose(const QVariant& value)
{
    // Stored before the signal, so a handler that calls selection() gets the new value. The value
    // need not be among the options, and choosing the current one again still emits.
    m_selection = value;
    // The preferred width follows the selected title, so the layout has to ask for it again.
    updateGeometry();
    update();
    Q_EMIT chosen(value);
}

void SettingsMenuButton::openMenu()
{
    auto* menu = new QMenu(this);
    // Each click builds a new menu that deletes itself on closing, so titles, checkmark and ink
    // are current each time.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor ink = resolved(T::inkPrimary(), this);
    for (const auto& option : m_options) {
        QAction* action = menu->addAction(ui::withoutMnemonics(option.title));
        if (option.value == m_selection) action->setIcon(ui::symbolIcon(QStringLiteral("checkmark"), 12, ink));
        // A copy for the lambda: option refers into m_options, which setOptions() can replace
        // while the menu is open, as popup() returns at once.
        const QVariant value = option.value;
        connect(action, &QAction::triggered, this, [this, value] { choose(value); });
    }
    menu->popup(mapToGlobal(QPoint(0, height())));
}

QSize SettingsMenuButton::sizeHint() const
{
    const QFont font = ui::kitFont(T::typeSize::body);
    // Must leave room for what paintButton() takes. With text 60 wide and a mark of 14 the hint is
    // 102; painting removes 8 for the sides and 20 for the mark and its gap, leaving 74 for the
    // text.
    return {int(ui::paint::textWidth(font, labelText()) + 12 + ui::symbolBoxSize(ui::scaledSize(10)) + 16),
            int(std::max(28.0, ui::paint::lineHeight(font) + 8))};
}

void SettingsMenuButton::paintButton(QPainter& painter, const ui::PaintContext& ctx)
{
    const QFont font = ui::kitFont(T::typeSize::body);
    const double mark = ui::symbolBoxSize(ui::scaledSize(10));
    const QRectF box = QRectF(rect()).adjusted(4, 0, -4, 0);
    // The mark and its gap of 6 are cut from the side where the mark is drawn: left in
    // right-to-left layouts, right otherwise.
    const QRectF textRect = box.adjusted(ctx.rightToLeft() ? mark + 6 : 0, 0, ctx.rightToLeft() ? 0 : -(mark + 6), 0);
    ui::paint::drawTextLine(painter, textRect, labelText(), font, ctx.color(T::inkSecondary()),
                     Qt::AlignTrailing | Qt::AlignVCenter);
    const QRectF markRect(ctx.rightToLeft() ? box.left() : box.right() - mark, box.center().y() - mark / 2, mark, mark);
    ui::paintSymbol(painter, markRect, QStringLiteral("chevron.up.chevron.down"), ui::scaledSize(10),
                    FontWeight::semibold, ctx.color(T::inkTertiary()));
}

SettingsPickerRow::SettingsPickerRow(const QString& title, QList<SettingsOption> options, QVariant selection,
                                     const ui::AdaptiveColor& color, QWidget* parent)
    : SettingsRow({.title = title, .color = color,
                   .trailing = new SettingsMenuButton(std::move(options), std::move(selection))},
                  parent)
{
    m_menu = static_cast<SettingsMenuButton*>(trailing());
    // The text on the button comes from labelText(), so setting the row's title here does not
    // alter what is painted. Choices are reported by menu(), not by the row.
    m_menu->setLabel(title);
    m_menu->setToolTip({});
}

// ---- Segmented

ui::EntrySheetSwitch* segmentedChoice(const QList<SettingsOption>& options, const QVariant& selection,
                                      std::function<void(const QVariant&)> chosen)
{
    QList<ui::EntrySwitchOption> segments;
    for (const auto& option : options) segments.append({option.value, option.title, {}});
    auto* control = new ui::EntrySheetSwitch(segments, selection, false, ui::EntrySwitchLook::listRow());
    control->setObjectName(QStringLiteral("settingsSegmented"));
    // The control is also the connection's context, so the captured pointer cannot outlive it. The
    // callback lives as long as the connection, and anything it captures by reference must too.
    QObject::connect(control, &ui::EntrySheetSwitch::optionSelected, control,
                     [control, chosen = std::move(chosen)](const QVariant& value) {
                         // The control shows the new segment before the callback runs, so code
                         // called from there finds it up to date.
                         control->setSelection(value);
                         chosen(value);
                     });
    return control;
}

}  // namespace pennrook::settings

#include "moc_SettingsKit.cpp"
