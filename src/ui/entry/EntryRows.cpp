/*
 * Builds the rows of a form and paints the card behind them. A group stacks its rows without
 * spacing and puts a divider before each row after the first, while a helper object watches the
 * rows and hides the dividers that hidden ones leave over. A row lays out symbol, caption,
 * stretch, trailing value and remove button; the text, money and picker rows differ in the
 * trailing widget they hand over, and report edits through signals. The toggle row and the choice
 * grid stand on their own. The grid only reports what was picked: its selection changes when its
 * owner sets it.
 */
#include "ui/entry/EntryRows.h"

#include "ui/KitText.h"
#include "ui/PlainText.h"
#include "ui/Surface.h"
#include "ui/Symbols.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ItemNavigation.h"
#include "locale/DateNames.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;
namespace entryRowsMetrics = T::menuLabel;
namespace CG = T::choiceGrid;

namespace {


// A painted symbol in a frame of fixed width.
class SymbolView : public QWidget {
public:
    SymbolView(const QString& name, double size, FontWeight weight, const AdaptiveColor& color, double frameWidth,
               QWidget* parent)
        : QWidget(parent), m_name(name), m_size(size), m_weight(weight), m_color(color)
    {
        // The frame is fixed and not taken from the symbol, so captions behind different symbols
        // start at the same x.
        setFixedWidth(ceilInt(frameWidth));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        followTheme(this);
    }
    QSize sizeHint() const override { return {width(), ceilInt(symbolBoxSize(scaledSize(m_size)))}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const PaintContext ctx = PaintContext::current(this);
        paintSymbolForDirection(painter, QRectF(rect()), m_name, scaledSize(m_size), m_weight, ctx.color(m_color),
                                ctx.direction);
    }

private:
    QString m_name;
    double m_size;
    FontWeight m_weight;
    AdaptiveColor m_color;
};

// One line of text that shrinks to a share of its size before it is elided.
class CaptionView : public QWidget {
public:
    CaptionView(const QString& text, double size, FontWeight weight, const AdaptiveColor& color, double minimumScale,
                QWidget* parent)
        : QWidget(parent), m_text(text), m_size(size), m_weight(weight), m_color(color), m_minimumScale(minimumScale)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        followTheme(this);
    }
    void setText(const QString& text)
    {
        // The same text again causes no new layout or repaint.
        if (m_text == text) return;
        m_text = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QFont f = kitFont(m_size, m_weight);
        return {ceilInt(paint::textWidth(f, m_text)), ceilInt(paint::lineHeight(f, m_text))};
    }
    // A caption of a few words ("From", in any language) stays whole while the value beside it
    // gives way (a long account name elides); only a longer one shrinks and is cut.
    QSize minimumSizeHint() const override
    {
        // If captionMinimumWidth were 60, a caption 40 wide would have a minimum of 40 and could
        // not be squeezed, while one 150 wide could go down to 60.
        return {std::min(sizeHint().width(), int(T::entryRow::captionMinimumWidth)), sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const PaintContext ctx = PaintContext::current(this);
        paint::drawTextLine(painter, QRectF(rect()), m_text, kitFont(m_size, m_weight), ctx.color(m_color),
                            Qt::AlignLeading | Qt::AlignVCenter, m_minimumScale);
    }

private:
    QString m_text;
    double m_size;
    FontWeight m_weight;
    AdaptiveColor m_color;
    // The smallest share of m_size the text may shrink to; callers pass 1.0 where it must keep its
    // full size.
    double m_minimumScale;
};

}  // namespace

// ---- EntryGroup

EntryGroup::EntryGroup(std::optional<AdaptiveColor> tint, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_tint(tint)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    followTheme(this);
}

namespace {

// Keeps a group's dividers in step with its rows: a hidden row takes its divider with it, so the
// shown rows are separated by exactly one divider and none is left at either end.
class EntryGroupDividers : public QObject {
public:
    // As a child of the group, the helper is deleted with it and can be found again by addRow.
    explicit EntryGroupDividers(QObject* group) : QObject(group) {}
    // Rows must be added from top to bottom, because place() reads the list in that order.
    void add(QWidget* row, QWidget* divider)
    {
        m_entries.append(Entry{row, divider});
        row->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // These two events tell of a row shown or hidden within its parent, and arrive even while
        // the form itself is off screen. The event is then passed on, so the row still gets it.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) place();
        return QObject::eventFilter(watched, event);
    }

private:
    // Goes down the rows and wants a divider only where its row is shown and some row above is
    // shown too. With A, B and C and B hidden, the divider of B goes and that of C stays, below A.
    // With A hidden instead, B loses its divider, as it is now at the top.
    void place()
    {
        bool rowAbove = false;
        for (const Entry& entry : std::as_const(m_entries)) {
            // isHidden() is asked rather than isVisible(), which would be false for every row
            // while the form is off screen. A row that has been deleted counts as not shown.
            const bool shown = entry.row && !entry.row->isHidden();
            if (entry.divider) {
                const bool wanted = shown && rowAbove;
                // Equal values mean the divider is in the wrong state: hidden though wanted, or
                // showing though not wanted. Otherwise it is left alone.
                if (entry.divider->isHidden() == wanted) entry.divider->setVisible(wanted);
            }
            rowAbove = rowAbove || shown;
        }
    }

    struct Entry {
        QPointer<QWidget> row;
        QPointer<QWidget> divider;  // before the row; none for the first
    };
    QList<Entry> m_entries;
};

}  // namespace

// The row goes to the bottom. Three rows make five layout items: row, divider, row, divider, row.
// The count only grows here, so a row added after others were hidden still gets a divider, and the
// helper decides whether it shows.
void EntryGroup::addRow(QWidget* row)
{
    QWidget* divider = nullptr;
    if (m_rows > 0) {
        divider = new EntryDivider(T::entryGroup::dividerInset, this);
        m_layout->addWidget(divider);
    }
    m_layout->addWidget(row);
    ++m_rows;
    EntryGroupDividers* dividers = nullptr;
    // The helper is created with the first row and then found among the children. It has no
    // Q_OBJECT macro, so qobject_cast would not serve and dynamic_cast is used.
    for (QObject* child : children())
        if ((dividers = dynamic_cast<EntryGroupDividers*>(child))) break;
    if (!dividers) dividers = new EntryGroupDividers(this);
    dividers->add(row, divider);
}

void EntryGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    namespace G = T::entryGroup;
    const QRectF r(rect());
    if (m_tint) {
        // One tint gives both fill and border, at two opacities.
        const QColor tint = ctx.color(*m_tint);
        paint::drawSurface(painter, r, G::cornerRadius, withOpacity(tint, G::tintFillOpacity),
                           withOpacity(tint, G::tintBorderOpacity), G::borderWidth);
    } else {
        paint::drawSurface(painter, r, G::cornerRadius, ctx.color(T::cardSurface()));
    }
}

// ---- EntryRemoveButton

EntryRemoveButton::EntryRemoveButton(const QString& label, QWidget* parent) : KitButton(parent)
{
    setLabel(label.isEmpty() ? kitText(QStringLiteral("common.remove")) : label);
    setFixedSize(sizeHint());
}

QSize EntryRemoveButton::sizeHint() const
{
    const int side = int(T::removeButton::side);
    return {side, side};
}

void EntryRemoveButton::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    if (isDown() || isHovered()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::hoverFill()));
    paintSymbol(painter, r, QStringLiteral("xmark"), scaledSize(T::removeButton::symbolSize), FontWeight::bold,
                ctx.color(T::inkTertiary()));
}

// ---- EntryRow

EntryRow::EntryRow(const QString& label, const QString& systemImage, bool removable, QWidget* parent)
    : QWidget(parent), m_row(new QHBoxLayout(this)), m_label(label), m_systemImage(systemImage)
{
    namespace R = T::entryRow;
    m_row->setContentsMargins(int(R::sidePadding), 0, int(removable ? R::removableTrailingPadding : R::sidePadding), 0);
    m_row->setSpacing(int(R::spacing));
    if (!systemImage.isEmpty())
        m_row->addWidget(new SymbolView(systemImage, R::symbolSize, FontWeight::medium, T::inkSecondary(), R::symbolFrame, this));
    m_caption = new CaptionView(label, R::captionSize, FontWeight::regular, T::inkPrimary(), R::captionMinimumScale, this);
    m_caption->setAccessibleName(label);
    // The caption keeps its width before the value does.
    QSizePolicy captionPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    captionPolicy.setHorizontalStretch(0);
    m_caption->setSizePolicy(captionPolicy);
    m_row->addWidget(m_caption, 0);
    m_row->addSpacing(0);
    // The stretch pushes whatever follows it to the trailing edge. The order of these items
    // matters: setTrailing and the constructor of EntryTextRow find their place by counting back
    // from the end.
    m_row->addStretch(1);
    if (removable) {
        m_remove = new EntryRemoveButton({}, this);
        m_remove->setObjectName(QStringLiteral("rowRemove"));
        m_row->addWidget(m_remove);
        // The row does not remove itself; it only passes the request on to its owner.
        connect(m_remove, &QAbstractButton::clicked, this, &EntryRow::removeRequested);
    }
    setMinimumHeight(int(R::minHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QRect EntryRow::captionRect() const { return m_caption->geometry(); }

void EntryRow::setLabel(const QString& label)
{
    m_label = label;
    // The cast holds because the constructor makes m_caption a CaptionView. Its setText also
    // renews the accessible name.
    static_cast<CaptionView*>(m_caption)->setText(label);
}

void EntryRow::setTrailing(QWidget* trailing)
{
    // Deletion is put off to the event loop, so a trailing widget may be replaced while one of its
    // own signals is being handled.
    if (m_trailing) m_trailing->deleteLater();
    m_trailing = trailing;
    // The value goes before the remove button, or last if there is none. With a symbol the first
    // call finds symbol, caption, spacer and stretch, four items, and inserts at 4; with a remove
    // button it finds five and again inserts at 4, pushing the button to 5.
    const int at = m_remove ? m_row->count() - 1 : m_row->count();
    m_row->insertWidget(at, trailing, 0, Qt::AlignVCenter);
    // A value typed in a field: the whole row is its target, not only the digits.
    auto* field = qobject_cast<QLineEdit*>(trailing);
    // The field may sit inside a container, as in a money row. A picker label holds no field, so a
    // picker row does not take clicks this way.
    if (!field && trailing) field = trailing->findChild<QLineEdit*>();
    if (field) takeClicksFor(this, field);
}

void takeClicksFor(QWidget* row, QWidget* field)
{
    // A press is given to the nearest widget under it that takes clicks: the caption, the symbol
    // and the room between take none, so the press reaches the row, which hands it to the field.
    // The row's policy is set while it has no proxy: a policy set on a widget with a proxy is
    // passed on to the proxy, and the field, taking clicks only, would drop out of the Tab order.
    row->setFocusProxy(nullptr);
    row->setFocusPolicy(Qt::ClickFocus);
    row->setFocusProxy(field);
}

// The row draws nothing of its own, so the card painted by its group shows through.
void EntryRow::paintEvent(QPaintEvent*) {}

// ---- EntryTextRow and EntryMoneyRow

EntryTextRow::EntryTextRow(const QString& label, const QString& prompt, const QString& systemImage, bool removable,
                           QWidget* parent)
    : EntryRow(label, systemImage, removable, parent),
      m_field(new BareLineEdit(T::entryRow::captionSize, FontWeight::regular, this))
{
    m_field->setObjectName(QStringLiteral("rowField"));
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(label);
    m_field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Takes the stretch from the empty item the base constructor added, so that the field gets all
    // the free width. This must come before setTrailing, which adds an item and would shift the
    // count: with a remove button the stretch is now second from the end, without one it is last.
    m_row->setStretch(m_row->count() - (removable ? 2 : 1), 0);
    setTrailing(m_field);
    // setTrailing inserts with a stretch of 0, and the factor can be set only once the field is in
    // the layout.
    m_row->setStretchFactor(m_field, 1);
    connect(m_field, &QLineEdit::textChanged, this, &EntryTextRow::textChanged);
}

namespace {

// The field of a money row takes exactly the width of its text (or of its placeholder) while the
// row has room; a longer text scrolls within it rather than widening the row: it gives way down to
// the width of its placeholder.
class HuggingField : public BareLineEdit {
public:
    using BareLineEdit::BareLineEdit;
    QSize sizeHint() const override
    {
        // An empty field is measured by its placeholder, which would otherwise be cut.
        const QString shown = text().isEmpty() ? placeholderText() : text();
        return {ceilInt(paint::textWidth(font(), shown) + T::entryRow::valueSlack), QLineEdit::sizeHint().height()};
    }
    QSize minimumSizeHint() const override
    {
        const double least = paint::textWidth(font(), placeholderText()) + T::entryRow::valueSlack;
        // With a slack of 4 and a placeholder 30 wide, text 100 wide gives a hint of 104 and a
        // minimum of 34; text 12 wide gives 16 for both, as the minimum may not exceed the hint.
        return {std::min(sizeHint().width(), ceilInt(least)), QLineEdit::sizeHint().height()};
    }
};

}  // namespace

EntryMoneyRow::EntryMoneyRow(const QString& label, const QString& prompt, const QString& prefix,
                             const QString& systemImage, bool removable, QWidget* parent)
    : EntryRow(label, systemImage, removable, parent),
      m_field(new HuggingField(T::entryRow::captionSize, FontWeight::regular, this))
{
    m_field->setObjectName(QStringLiteral("rowAmount"));
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(label);
    m_field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // Maximum lets the layout make the field narrower than its hint but not wider, so the prefix
    // stays next to the digits.
    m_field->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Prefix and field share a container because a row has a single trailing widget.
    auto* value = new QWidget(this);
    auto* row = new QHBoxLayout(value);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(T::entryRow::valueSpacing));
    if (!prefix.isEmpty())
        row->addWidget(new CaptionView(prefix, T::entryRow::captionSize, FontWeight::regular, T::inkTertiary(), 1.0, value));
    row->addWidget(m_field);
    setTrailing(value);
    AmountTyping::install(m_field, AmountTyping::Form::grouped);
    // Connected last, so nothing done to the field during construction is reported as an edit.
    connect(m_field, &QLineEdit::textChanged, this, &EntryMoneyRow::relay);
}

void EntryMoneyRow::relay(const QString& text)
{
    // The hint depends on the text, so the layout has to ask again after each change; otherwise
    // the field would keep the width of the earlier text.
    m_field->updateGeometry();
    Q_EMIT textChanged(text);
}

// ---- KitSwitch and EntryToggleRow

KitSwitch::KitSwitch(Look look, QWidget* parent) : KitButton(parent), m_look(look), m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setFixedSize(sizeHint());
    m_slide->setDuration(DesignTokens::quickEase().durationMs);
    m_slide->setEasingCurve(DesignTokens::quickEase().curve);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // m_position is only where the knob is drawn, from 0 for off to 1 for on. The checked
        // state has already changed when the slide begins.
        m_position = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        m_slide->stop();
        // A switch that is not on screen jumps to its end position, so a form that sets its values
        // before it is shown does not open with moving knobs.
        if (Theme::shared().reduceMotion() || !isVisible()) {
            m_position = on ? 1 : 0;
            update();
            return;
        }
        // The slide starts from the drawn position, not from the opposite end: a switch turned off
        // again at 0.4 runs from 0.4 back to 0 without a jump.
        m_slide->setStartValue(m_position);
        m_slide->setEndValue(on ? 1.0 : 0.0);
        m_slide->start();
    });
}

void KitSwitch::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect().adjusted(m_look.margin, m_look.margin, -m_look.margin, -m_look.margin);
    const QColor off = ctx.color(T::trackFill());
    const QColor on = ctx.accentFill();
    const double t = m_position;
    QColor track = t >= 1 ? on : off;
    // Blending is only for positions strictly between the ends; at rest the track has exactly the
    // off or the on colour.
    if (t > 0 && t < 1) track = blendColors(ctx.scheme, {off, off}, {on, on}, t);
    paint::fillPath(painter, paint::capsule(r), track);
    namespace S = T::kitSwitch;
    const double knob = r.height() - 2 * S::knobInset;
    // With a track of 40 by 24 and a knob inset of 2, the knob is 20 and the travel 16. Switched
    // on, the knob starts 18 from the left edge, or 2 from it when the layout runs right to left.
    const double travel = r.width() - 2 * S::knobInset - knob;
    double x = r.left() + S::knobInset + t * travel;
    if (ctx.rightToLeft()) x = r.right() - S::knobInset - knob - t * travel;
    const QRectF knobRect(x, r.top() + S::knobInset, knob, knob);
    paint::fillPath(painter, paint::capsule(knobRect.translated(0, S::knobShadowOffset)), ctx.color(T::knobShadow()));
    paint::fillPath(painter, paint::capsule(knobRect), ctx.color(T::knobFill()));
    // Painted last, so the veil dims track and knob together.
    if (!isEnabled() && m_look.veilWhenDisabled)
        paint::fillPath(painter, paint::capsule(r), withOpacity(ctx.color(T::sheetBackground()), S::disabledVeilOpacity));
}

EntryToggleRow::EntryToggleRow(const QString& label, const QString& hint, const QString& systemImage, QWidget* parent)
    : QWidget(parent), m_switch(new KitSwitch(this))
{
    m_switch->setObjectName(QStringLiteral("rowToggle"));
    m_switch->setLabel(label);
    m_switch->setToolTip(QString());
    namespace R = T::entryRow;
    namespace G = T::toggleRow;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(R::sidePadding), int(G::verticalPadding), int(R::sidePadding), int(G::verticalPadding));
    row->setSpacing(int(R::spacing));
    if (!systemImage.isEmpty())
        row->addWidget(new SymbolView(systemImage, R::symbolSize, FontWeight::medium, T::inkSecondary(), R::symbolFrame, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(int(G::textSpacing));
    texts->addWidget(new CaptionView(label, R::captionSize, FontWeight::regular, T::inkPrimary(), 1.0, this));
    if (!hint.isEmpty()) {
        m_hint = new QLabel(hint, this);
        // As plain text, a hint with characters such as < or & is shown as written and not read as
        // markup.
        m_hint->setTextFormat(Qt::PlainText);
        m_hint->setWordWrap(true);
        m_hint->setFont(kitFont(G::hintSize));
        m_hint->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(m_hint);
    }
    row->addLayout(texts, 1);
    row->addSpacing(int(G::switchSpacing));
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    setMinimumHeight(int(R::minHeight));
    // Focus given to the row goes to the switch, which handles the keys.
    setFocusProxy(m_switch);
    connect(m_switch, &QAbstractButton::toggled, this, &EntryToggleRow::toggled);
}

// Changes the hint of a row that was built with one; a row built with an empty hint has no label,
// and the call does nothing.
void EntryToggleRow::setHint(const QString& hint)
{
    if (m_hint) m_hint->setText(hint);
}

QString EntryToggleRow::hint() const { return m_hint ? m_hint->text() : QString(); }

// ---- EntryMenuLabel and EntryPickerRow

EntryMenuLabel::EntryMenuLabel(const QString& title, QWidget* parent) : KitButton(parent)
{
    setTitle(title);
    setFixedHeight(int(entryRowsMetrics::height));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void EntryMenuLabel::setTitle(const QString& title)
{
    setPlainText(title);
    setAccessibleName(title);
    // The width hint follows the title, so the row has to lay out the label again.
    updateGeometry();
    update();
}

QSize EntryMenuLabel::sizeHint() const
{
    // Without a title the spacing goes too, leaving just the chevrons between the paddings.
    const double title = text().isEmpty() ? 0 : paint::textWidth(kitFont(entryRowsMetrics::fontSize), text()) + entryRowsMetrics::spacing;
    return {ceilInt(entryRowsMetrics::sidePadding + title + symbolBoxSize(scaledSize(entryRowsMetrics::chevronSize)) + entryRowsMetrics::sidePadding), int(entryRowsMetrics::height)};
}

QSize EntryMenuLabel::minimumSizeHint() const
{
    const double title = text().isEmpty() ? 0 : entryRowsMetrics::minimumTitleWidth + entryRowsMetrics::spacing;
    const int least = ceilInt(entryRowsMetrics::sidePadding + title + symbolBoxSize(scaledSize(entryRowsMetrics::chevronSize)) + entryRowsMetrics::sidePadding);
    // If minimumTitleWidth were 40, a title 25 wide would keep its full width, while one 200 wide
    // could be squeezed to 40 and drawn in what remains.
    return {std::min(sizeHint().width(), least), int(entryRowsMetrics::height)};
}

void EntryMenuLabel::paintButton(QPainter& painter, const PaintContext& ctx)
{
    const QRectF r = shapeRect();
    paint::fillPath(painter, paint::capsule(r), ctx.color(T::controlFill()));
    if (isDown()) paint::fillPath(painter, paint::capsule(r), ctx.color(T::overlay07()));
    const QColor ink = ctx.color(T::inkPrimary());
    const double box = symbolBoxSize(scaledSize(entryRowsMetrics::chevronSize));
    const QRectF content = r.adjusted(entryRowsMetrics::sidePadding, 0, -entryRowsMetrics::sidePadding, 0);
    QRectF text(content.left(), content.top(), content.width() - box - entryRowsMetrics::spacing, content.height());
    QRectF chevrons(content.right() - box, content.center().y() - box / 2, box, box);
    // Both parts are swapped inside the padded content: the title against its right edge, the
    // chevrons against its left.
    if (ctx.rightToLeft()) {
        text.moveRight(content.right());
        chevrons.moveLeft(content.left());
    }
    paint::drawTextLine(painter, text, this->text(), kitFont(entryRowsMetrics::fontSize), ink, Qt::AlignLeading | Qt::AlignVCenter);
    paintSymbol(painter, chevrons, QStringLiteral("chevron.up.chevron.down"), scaledSize(entryRowsMetrics::chevronSize),
                FontWeight::bold, withOpacity(ink, entryRowsMetrics::chevronOpacity));
}

EntryPickerRow::EntryPickerRow(const QString& label, const QList<Option>& options, const QVariant& selection,
                               const QString& systemImage, QWidget* parent)
    : EntryRow(label, systemImage, false, parent), m_options(options), m_selection(selection),
      m_label(new EntryMenuLabel({}, this)), m_menu(new QMenu(this))
{
    m_label->setObjectName(QStringLiteral("pickerLabel"));
    setTrailing(m_label);
    connect(m_label, &QAbstractButton::clicked, this, [this] { popUpMenuBelow(m_menu, m_label); });
    // The check mark is an icon drawn in one ink colour, so the menu is built anew when the theme
    // changes.
    connect(&Theme::shared(), &Theme::changed, this, &EntryPickerRow::rebuildMenu);
    rebuildMenu();
}

// Sets the value without a signal; selectionWritten is emitted only for a choice made in the menu,
// so the owner can call this without hearing its own change back.
void EntryPickerRow::setSelection(const QVariant& value)
{
    m_selection = value;
    rebuildMenu();
}

// Builds the actions again and takes the label's title from the first option equal to the
// selection. Further equal options get a check mark too. If none matches, no action is checked and
// the title is empty.
void EntryPickerRow::rebuildMenu()
{
    m_menu->clear();
    QString title;
    bool found = false;
    const QColor ink = PaintContext::current(this).color(T::inkPrimary());
    for (const Option& option : m_options) {
        const bool chosen = option.value == m_selection;
        if (chosen && !found) {
            title = option.title;
            found = true;
        }
        // Menus read an ampersand in an action's text as a mnemonic, hence the conversion here but
        // not for the title on the label.
        QAction* action = m_menu->addAction(withoutMnemonics(option.title));
        if (chosen) action->setIcon(symbolIcon(QStringLiteral("checkmark"), entryRowsMetrics::checkmarkSize, ink, FontWeight::semibold));
        const QVariant value = option.value;
        connect(action, &QAction::triggered, this, [this, value] {
            // The new selection is in place before the signal goes out, so a listener that reads
            // the row sees it.
            setSelection(value);
            Q_EMIT selectionWritten(value);
        });
    }
    m_label->setTitle(title);
}

// ---- EntryChoiceGrid

EntryChoiceGrid::EntryChoiceGrid(const QList<Item>& items, int columns, std::optional<int> selection, QWidget* parent)
    : QWidget(parent), m_items(items), m_columns(std::max(columns, 1)), m_selection(selection)
{
    // The grid takes focus by Tab only; a click picks an item without moving the keyboard focus
    // here.
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    followTheme(this);
}

QList<EntryChoiceGrid::Item> EntryChoiceGrid::dayItems()
{
    QList<Item> items;
    for (int d = 1; d <= 31; ++d) items.append({d, QString::number(d)});
    return items;
}

QList<EntryChoiceGrid::Item> EntryChoiceGrid::weekdayItems()
{
    QList<Item> items;
    for (int d = 1; d <= 7; ++d) items.append({d, locale::shortWeekdaySymbol(d)});
    return items;
}

QList<EntryChoiceGrid::Item> EntryChoiceGrid::monthItems()
{
    QList<Item> items;
    for (int m = 1; m <= 12; ++m) items.append({m, locale::shortMonthSymbol(m)});
    return items;
}

// Leaves the keyboard's cell where it is and emits nothing.
void EntryChoiceGrid::setSelection(std::optional<int> selection)
{
    m_selection = selection;
    update();
}

// Division rounded up: 31 items in 7 columns give 37 / 7 = 5 rows, 28 give 34 / 7 = 4, and no
// items give 0. m_columns is at least 1 from the constructor, so the division is always defined.
int EntryChoiceGrid::rowCount() const { return int((m_items.size() + m_columns - 1) / m_columns); }

int EntryChoiceGrid::heightForWidth(int) const
{
    const int rows = rowCount();
    const double padding = 2 * CG::padding;
    // The width plays no part, as cells have a fixed height and the column count does not change.
    // Without the case for 0 rows, (rows - 1) would take one spacing off the padding.
    return ceilInt(rows == 0 ? padding : padding + rows * CG::cellHeight + (rows - 1) * CG::spacing);
}

QSize EntryChoiceGrid::sizeHint() const
{
    return {ceilInt(2 * CG::padding + m_columns * CG::idealCellWidth + (m_columns - 1) * CG::spacing), heightForWidth(0)};
}

QRectF EntryChoiceGrid::cellRect(int index) const
{
    if (index < 0 || index >= m_items.size()) return {};
    // The columns share the width left after padding and gaps. With padding 4, spacing 4, width
    // 312 and 7 columns a cell is (312 - 8 - 24) / 7 = 40 wide; index 9 is then row 1, column 2,
    // and starts at x = 4 + 2 * 44 = 92.
    const double cell =
        std::max(CG::minimumCellWidth, (width() - 2 * CG::padding - CG::spacing * (m_columns - 1)) / m_columns);
    const int row = index / m_columns, column = index % m_columns;
    QRectF r(CG::padding + column * (cell + CG::spacing), CG::padding + row * (CG::cellHeight + CG::spacing), cell,
             CG::cellHeight);
    // Mirrors the cell about the middle of the grid: one from 92 to 132 in a width of 312 moves to
    // 180.
    if (layoutDirection() == Qt::RightToLeft) r.moveLeft(width() - r.right());
    return r;
}

int EntryChoiceGrid::cellAt(const QPointF& pos) const
{
    return capsuleIndexAt(pos, int(m_items.size()), [this](int i) { return cellRect(i); });
}

void EntryChoiceGrid::mousePressEvent(QMouseEvent* event)
{
    // Any other button records -1, which the release treats as no press.
    m_pressed = event->button() == Qt::LeftButton ? cellAt(event->position()) : -1;
}

void EntryChoiceGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is used up by its release, whatever comes of it. An item is picked only if both
    // fall in the same cell, so dragging off a cell cancels.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && cellAt(event->position()) == pressed) {
        // Arrow keys carry on from the clicked cell.
        m_focusCell = pressed;
        Q_EMIT picked(m_items[pressed].value);
    }
}

// Gives -1 both when nothing is chosen and when the chosen value is not among the items;
// focusInEvent turns that into the first cell.
int EntryChoiceGrid::selectedIndex() const
{
    if (!m_selection) return -1;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].value == *m_selection) return i;
    return -1;
}

void EntryChoiceGrid::focusInEvent(QFocusEvent* event)
{
    // Arriving at the grid puts the keyboard on the chosen item; coming back to the window or from a
    // popup keeps the cell the keyboard was on.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_focusCell = std::max(0, selectedIndex());
    QWidget::focusInEvent(event);
    update();
}

void EntryChoiceGrid::keyPressEvent(QKeyEvent* event)
{
    // An empty grid has no cell to pick, and the clamp below would get an upper bound of -1, under
    // its lower bound.
    if (m_items.isEmpty()) return QWidget::keyPressEvent(event);
    // Only the left and right arrows keep this step; the other cases replace it or return.
    int step = horizontalArrowStep(event->key(), layoutDirection());
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Left: break;
    case Qt::Key_Down: step = m_columns; break;
    case Qt::Key_Up: step = -m_columns; break;
    case Qt::Key_Space: Q_EMIT picked(m_items[m_focusCell].value); return;
    // Return and Enter go on to the sheet, which saves as it does from every other control.
    default: return QWidget::keyPressEvent(event);
    }
    // Arrows move the keyboard's cell without picking. Right from the end of a row goes on to the
    // next row. With 31 items in 7 columns, Down from index 27 aims at 34 and stops at 30; Up from
    // 3 aims at -4 and stops at 0.
    m_focusCell = std::clamp(m_focusCell + step, 0, int(m_items.size()) - 1);
    update();
}

void EntryChoiceGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF r = cellRect(i);
        // Compared by value, not by index, so a selection that matches no item leaves the grid
        // without a filled cell.
        const bool chosen = m_selection && *m_selection == m_items[i].value;
        if (chosen) paint::fillPath(painter, paint::capsule(r), ctx.accentFill());
        paint::drawTextLine(painter, r.adjusted(CG::textInset, 0, -CG::textInset, 0), m_items[i].title,
                            kitFont(CG::fontSize, chosen ? FontWeight::semibold : FontWeight::regular),
                            chosen ? ctx.accentInkColor() : ctx.color(T::inkPrimary()), Qt::AlignCenter,
                            CG::minimumScale);
        if (hasFocus() && i == m_focusCell) paint::drawFocusRing(painter, r, r.height() / 2, ctx);
    }
}

}  // namespace pennrook::ui

#include "moc_EntryRows.cpp"
