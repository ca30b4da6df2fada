/*
 * Builds and paints the controls of an entry form: the amount field, its read-only figure, the
 * name field, the segmented switch and the line edit they share. An amount edit passes through
 * AmountTyping, installed as the field's validator, before the field emits textChanged;
 * EntryHeroAmount then lays its row out again and passes the text on. The switch keeps no choice
 * of its own: it emits optionSelected and waits for setSelection. Size hints, placement and
 * painting work from the same theme values, so a change to one measurement has to be made in the
 * others too.
 */
#include "ui/entry/EntryFields.h"

#include "ui/KitText.h"
#include "ui/Symbols.h"
#include "ui/KitPainter.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"
#include "ui/controls/ItemNavigation.h"
#include "ui/entry/EntryRows.h"
#include "locale/NumberText.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pennrook::ui {

namespace T = DesignTokens;
namespace HA = T::heroAmount;
namespace NF = T::nameField;

QFont heroFigureFont(double scale)
{
    QFont font = kitFontExact(scaledSize(T::heroAmount::fontSize) * scale, FontWeight::semibold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, T::heroAmount::tracking * scale);
    return font;
}

// ---- MessageField

MessageField::MessageField(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

// ---- AmountTyping

AmountTyping::AmountTyping(QLineEdit* field, Form form, int decimals)
    : QValidator(field), m_field(field), m_form(form), m_decimals(decimals), m_shown(field->text())
{
    setObjectName(QStringLiteral("amountTyping"));
    // The validator runs before textChanged is emitted, so while kept works on an edit m_shown
    // still holds the text from before it. This connection moves it on once the edit is settled.
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = text; });
}

AmountTyping* AmountTyping::install(QLineEdit* field, Form form, int decimals)
{
    // A second install reuses the validator and its m_shown, and changes the form and decimals
    // without touching the text. Callers that want the text reshaped at once follow with
    // setTextInForm.
    if (AmountTyping* old = of(field)) {
        old->m_form = form;
        old->m_decimals = decimals;
        return old;
    }
    // The field is the parent of the validator and deletes it; QLineEdit does not take ownership
    // in setValidator.
    auto* typing = new AmountTyping(field, form, decimals);
    field->setValidator(typing);
    return typing;
}

AmountTyping* AmountTyping::of(const QLineEdit* field)
{
    // Gives null for a null field, for a field with no validator and for one with a validator of
    // another type. The cast is needed because QLineEdit hands its validator out as const.
    return field ? qobject_cast<AmountTyping*>(const_cast<QValidator*>(field->validator())) : nullptr;
}

void AmountTyping::setDecimals(int decimals)
{
    if (decimals == m_decimals) return;
    m_decimals = decimals;
    // The text shown is the only source, so raising the count does not bring back decimals that a
    // lower count removed earlier.
    setTextInForm(m_field->text());
}

void AmountTyping::setTextAsGiven(const QString& text)
{
    // setText runs the validator too; the flag makes kept hand the text back untouched. It must be
    // cleared straight after, or later typing would no longer be put in form.
    m_asGiven = true;
    m_field->setText(text);
    m_asGiven = false;
}

void AmountTyping::setTextInForm(const QString& text)
{
    // kept moves this position along with the text, so the caret stays beside the same digits
    // after the rewrite.
    int pos = m_field->cursorPosition();
    // Lifts the visibility test in kept for this one call, so a grouped field that is still hidden
    // gets its commas as well.
    m_inForm = true;
    const QString shown = kept(text, pos);
    m_inForm = false;
    // An unchanged text is not set again: setText would drop the selection and the undo history
    // for nothing.
    if (shown == m_field->text()) return;
    setTextAsGiven(shown);
    // setText leaves the caret at the end, so the position worked out by kept can be put back only
    // after it.
    m_field->setCursorPosition(pos);
}

// Returns the text the field should hold and moves pos to match. The as-given flag wins over both
// forms; after it, the grouped form regroups against m_shown and the normal form sanitizes to
// m_decimals.
QString AmountTyping::kept(const QString& text, int& pos) const
{
    if (m_asGiven) return text;
    if (m_form == Form::grouped) {
        // A hidden field keeps what the program puts in it, unless setTextInForm asked for the
        // form.
        if (!m_inForm && !m_field->isVisible()) return text;
        // With "98765" and the caret at 2, three characters follow the caret; the grouped "98,765"
        // has 6, so the caret goes to 6 − 3 = 3, just before the 7.
        const QString grouped = locale::groupAmountInput(text, m_shown);
        // The caret stays among the same digits counted from the end, where typing happens.
        if (grouped != text) pos = std::max(0, int(grouped.size()) - (int(text.size()) - pos));
        return grouped;
    }
    const QString normal = locale::sanitizeAmountInput(text, m_decimals);
    if (normal == text) return text;
    // The digits and point after the caret, kept or not, stay after it.
    const auto counted = [](QChar c) { return c.isDigit() || c == u'.'; };
    // The clamp keeps the start of the count inside the text whatever position comes in.
    qsizetype after = std::count_if(text.begin() + std::clamp<qsizetype>(pos, 0, text.size()), text.end(), counted);
    qsizetype position = normal.size();
    // Walks back from the end until as many digits and points lie behind the caret as before;
    // commas are passed without counting. For "1234.5" with the caret at 1, five follow it, and in
    // "1,234.5" the walk stops at 2, after the comma. If fewer are left than were counted, it
    // stops at 0.
    while (position > 0 && after > 0) {
        --position;
        if (counted(normal[position])) --after;
    }
    pos = int(position);
    return normal;
}

QValidator::State AmountTyping::validate(QString& input, int& pos) const
{
    // Both arguments are changed in place: QLineEdit takes over the rewritten text and caret of an
    // accepted input.
    input = kept(input, pos);
    // Never Invalid: a text the field cannot put in form is kept for the form to read or refuse.
    return Acceptable;
}

// ---- BareLineEdit

BareLineEdit::BareLineEdit(double designSize, FontWeight weight, QWidget* parent)
    : QLineEdit(parent), m_size(designSize), m_weight(weight)
{
    setFrame(false);
    // Turns off the native focus ring on macOS, which would otherwise be drawn around a field that
    // has no frame.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAutoFillBackground(false);
    restyle();
    connect(&Theme::shared(), &Theme::changed, this, &BareLineEdit::restyle);
}

void BareLineEdit::setLetterSpacing(double spacing)
{
    // The spacing is stored for scale 1; restyle multiplies it by the current scale, so
    // setFontScale need not be told about it.
    m_letterSpacing = spacing;
    restyle();
}

void BareLineEdit::setFontScale(double scale)
{
    // EntryHeroAmount::place calls this on each change of text or width. The tolerance spares
    // rebuilding the font and palette when the scale has not really moved.
    if (std::abs(scale - m_scale) < 1e-6) return;
    m_scale = scale;
    restyle();
}

// Rebuilds the font and palette from the stored size, weight, spacing and scale, so a font or one
// of these colours set from outside lasts only until the next theme change. Calling it again is
// harmless: changeEvent reacts to neither a font nor a palette change.
void BareLineEdit::restyle()
{
    QFont f = kitFontExact(scaledSize(m_size) * m_scale, m_weight);
    if (m_letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing * m_scale);
    setFont(f);
    const PaintContext ctx = PaintContext::current(this);
    // Starts from the present palette so that roles not set below keep their colours.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    p.setColor(QPalette::Text, ctx.color(T::inkPrimary()));
    p.setColor(QPalette::PlaceholderText, ctx.color(T::inkTertiary()));
    p.setColor(QPalette::Highlight, withOpacity(ctx.accentFill(), T::field::selectionOpacity));
    // The highlight is translucent, so selected text keeps the ordinary ink instead of switching
    // to a contrasting one.
    p.setColor(QPalette::HighlightedText, ctx.color(T::inkPrimary()));
    setPalette(p);
}

void BareLineEdit::setLayoutAlignment(Qt::Alignment alignment)
{
    // visualAlignment gives a fixed left or right, which no longer follows the direction. The
    // logical alignment is kept so that changeEvent can work it out again when the direction
    // flips.
    m_layoutAlignment = alignment;
    setAlignment(QStyle::visualAlignment(layoutDirection(), alignment));
}

void BareLineEdit::paintEvent(QPaintEvent* event)
{
    // The base class draws first, and in the remaining cases it draws the prompt itself; the test
    // below lets through just the case it leaves out, so the prompt is not painted twice.
    QLineEdit::paintEvent(event);
    // Qt leaves out the prompt of a focused field whose text is centred, where it would sit under
    // the caret. An amount field has the focus the moment its sheet opens: it would ask for nothing.
    if (!text().isEmpty() || placeholderText().isEmpty() || !hasFocus() || !(alignment() & Qt::AlignHCenter)) return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    paint::drawTextAsWritten(painter, QRectF(contents), int(alignment() | Qt::AlignAbsolute) | Qt::TextSingleLine, placeholderText());
}

void BareLineEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange && m_layoutAlignment)
        setAlignment(QStyle::visualAlignment(layoutDirection(), *m_layoutAlignment));
    QLineEdit::changeEvent(event);
}

// ---- EntrySheetSwitch

EntrySwitchLook EntrySwitchLook::form()
{
    return {T::entrySwitch::height, T::entrySwitch::inset, T::entrySwitch::sidePadding, T::entrySwitch::fontSize,
            T::cardSurface()};
}

EntrySwitchLook EntrySwitchLook::smallForm()
{
    return {T::entrySwitch::smallHeight, T::entrySwitch::inset, T::entrySwitch::smallSidePadding,
            T::entrySwitch::smallFontSize, T::cardSurface()};
}

// Differs from the two form looks in its inset and its track fill as well as in its sizes; those
// two share both.
EntrySwitchLook EntrySwitchLook::listRow()
{
    return {T::entrySwitch::listHeight, T::entrySwitch::listInset, T::entrySwitch::listSidePadding,
            T::entrySwitch::listFontSize, T::controlFill()};
}

EntrySheetSwitch::EntrySheetSwitch(const QList<EntrySwitchOption>& options, const QVariant& selection, bool fillsWidth,
                                   bool small, QWidget* parent)
    : EntrySheetSwitch(options, selection, fillsWidth, small ? EntrySwitchLook::smallForm() : EntrySwitchLook::form(),
                       parent)
{
}

EntrySheetSwitch::EntrySheetSwitch(const QList<EntrySwitchOption>& options, const QVariant& selection, bool fillsWidth,
                                   const EntrySwitchLook& look, QWidget* parent)
    : QWidget(parent), m_options(options), m_selection(selection), m_fillsWidth(fillsWidth), m_look(look),
      m_slide(new QVariantAnimation(this))
{
    // Tab reaches the switch but a click does not take the focus, so choosing an option with the
    // mouse leaves the caret in the field being typed in.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(ceilInt(segmentHeight() + 2 * m_look.inset));
    // The animation carries just a progress from 0 to 1; paintEvent turns it into a place between
    // m_from and the selected segment.
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    connect(m_slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    followTheme(this);
}

// Found by value on each call, so the selection survives a reordering of the options. −1 means no
// option has the value, and then no capsule is drawn.
int EntrySheetSwitch::selectedIndex() const
{
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i].value == m_selection) return i;
    return -1;
}

void EntrySheetSwitch::setSelection(const QVariant& value)
{
    // Setting the present value again does nothing, so a form may answer each optionSelected
    // without restarting the slide.
    if (value == m_selection) return;
    // Must be read before m_selection changes, since it is the old segment the capsule leaves.
    // With nothing selected it is a null rectangle, and the capsule then appears without sliding.
    m_from = segmentRect(selectedIndex());
    m_selection = value;
    m_slide->stop();
    // Only a shown switch slides: before it is laid out its segments have no real place to slide
    // from, and a page that opens on another option would first show a stray capsule.
    if (isVisible() && !Theme::shared().reduceMotion() && !m_from.isNull() && selectedIndex() >= 0) {
        m_slide->setDuration(DesignTokens::quickEase().durationMs);
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
        m_slide->start();
    }
    update();
}

void EntrySheetSwitch::setOptions(const QList<EntrySwitchOption>& options)
{
    const auto same = [](const EntrySwitchOption& a, const EntrySwitchOption& b) {
        return a.value == b.value && a.title == b.title && a.systemImage == b.systemImage;
    };
    // The same options again leave a sliding selection alone.
    if (std::equal(options.begin(), options.end(), m_options.begin(), m_options.end(), same)) return;
    m_options = options;
    // m_from was measured with the old titles, so a slide still running would start from a place
    // that no longer matches.
    m_slide->stop();
    updateGeometry();
    update();
}

namespace {

namespace ES = T::entrySwitch;

// The room a segment's symbol takes before its title.
double switchSymbolRoom(const EntrySwitchOption& option)
{
    return option.systemImage.isEmpty() ? 0 : symbolBoxSize(scaledSize(ES::symbolSize)) + ES::symbolSpacing;
}

}  // namespace

double EntrySheetSwitch::segmentHeight() const { return m_look.segmentHeight; }

// Widths the segments would like, in option order: title, padding on both sides and symbol. They
// are measured anew on each call, so a new font size or title needs no cache cleared.
QList<double> EntrySheetSwitch::naturalWidths() const
{
    QList<double> widths;
    const QFont font = kitFont(m_look.fontSize, FontWeight::semibold);
    for (const auto& option : m_options)
        widths.append(std::ceil(paint::textWidth(font, option.title) + 2 * m_look.sidePadding +
                                switchSymbolRoom(option)));
    return widths;
}

QSize EntrySheetSwitch::sizeHint() const
{
    // Gaps lie between segments, so three options have two; the maximum keeps an empty switch from
    // counting −1 gap.
    double width = 2 * m_look.inset + ES::spacing * std::max<qsizetype>(0, m_options.size() - 1);
    for (double w : naturalWidths()) width += w;
    return {ceilInt(width), ceilInt(segmentHeight() + 2 * m_look.inset)};
}

QSize EntrySheetSwitch::minimumSizeHint() const
{
    const QSize ideal = sizeHint();
    // Only a switch that fills its width may be squeezed, down to the smallest scale paintEvent
    // allows its titles; a fixed one keeps its full width.
    return {m_fillsWidth ? ceilInt(ideal.width() * ES::minimumScale) : ideal.width(), ideal.height()};
}

QRectF EntrySheetSwitch::segmentRect(int index) const
{
    // An index out of range gives a null rectangle, which setSelection relies on. It also means
    // there is at least one option below, so the divisions by the count are never by zero.
    if (index < 0 || index >= m_options.size()) return {};
    const QList<double> natural = naturalWidths();
    QList<double> widths = natural;
    if (m_fillsWidth) {
        // Flexible segments share the row equally while every title fits its share. A longer one
        // (a language's longer word) keeps its own width and the others give it room: each gets
        // its title's width and an equal part of what is left, or, with too little room for all,
        // a part in proportion to its title.
        const double room = width() - 2 * m_look.inset - ES::spacing * (m_options.size() - 1);
        const double each = room / double(m_options.size());
        const double total = std::accumulate(natural.cbegin(), natural.cend(), 0.0);
        // (A natural width is rounded up: within a point of the share the title still fits.)
        const bool allFit = std::all_of(natural.cbegin(), natural.cend(), [each](double w) { return w <= each + 1; });
        // With a room of 300 and natural widths 120, 60 and 60, the share is 100 and the first
        // does not fit; the 60 left over is split, giving 140, 80 and 80. With a room of 200 the
        // widths are scaled by 200/240 to 100, 50 and 50.
        for (double& w : widths) {
            if (allFit) w = each;
            else if (total <= room) w += (room - total) / double(m_options.size());
            else w *= room / total;
        }
    }
    double x = m_look.inset;
    for (int i = 0; i < index; ++i) x += widths[i] + ES::spacing;
    QRectF r(x, m_look.inset, widths[index], segmentHeight());
    // Mirrors the segment in the track: in a width of 200, one from 2 to 62 moves to 138 to 198.
    // Painting and hit testing both go through here, so they agree in either direction.
    if (layoutDirection() == Qt::RightToLeft) r.moveLeft(width() - r.right());
    return r;
}

int EntrySheetSwitch::segmentAt(const QPointF& pos) const
{
    return capsuleIndexAt(pos, int(m_options.size()), [this](int i) { return segmentRect(i); });
}

void EntrySheetSwitch::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? segmentAt(event->position()) : -1;
}

void EntrySheetSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is forgotten before the signal goes out. A click counts only when it is released
    // over the segment it began on, so dragging off cancels it.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && segmentAt(event->position()) == pressed) Q_EMIT optionSelected(m_options[pressed].value);
}

void EntrySheetSwitch::keyPressEvent(QKeyEvent* event)
{
    const int step = horizontalArrowStep(event->key(), layoutDirection());
    if (step == 0 || m_options.isEmpty()) return QWidget::keyPressEvent(event);
    // With nothing selected, either arrow picks the first option. At an end the clamp repeats the
    // current option, such as 2 + 1 back to 2 of three, and setSelection ignores the repeat.
    const int next = std::clamp(selectedIndex() < 0 ? 0 : selectedIndex() + step, 0, int(m_options.size()) - 1);
    Q_EMIT optionSelected(m_options[next].value);
}

void EntrySheetSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    paint::fillPath(painter, paint::capsule(QRectF(rect())), ctx.color(m_look.track));
    const int selected = selectedIndex();
    if (selected >= 0) {
        // The target is measured on each paint, so a switch resized during a slide still ends on
        // its segment. At t = 0.25, a capsule going from left 0 to left 80 is drawn at 20.
        QRectF highlight = segmentRect(selected);
        if (m_slide->state() == QAbstractAnimation::Running) {
            const double t = m_slide->currentValue().toDouble();
            highlight = QRectF(m_from.left() + (highlight.left() - m_from.left()) * t, highlight.top(),
                               m_from.width() + (highlight.width() - m_from.width()) * t, highlight.height());
        }
        paint::fillPath(painter, paint::capsule(highlight), ctx.color(T::inkPrimary()));
    }
    const QFont font = kitFont(m_look.fontSize, FontWeight::semibold);
    const double pad = m_look.sidePadding;
    for (int i = 0; i < m_options.size(); ++i) {
        const auto& option = m_options[i];
        const QColor ink = ctx.color(i == selected ? T::pageBackground() : T::inkTertiary());
        const QRectF r = segmentRect(i).adjusted(pad, 0, -pad, 0);
        const double symbol = switchSymbolRoom(option);
        // Fitted here only to measure how wide the title will come out, so that symbol and title
        // can be centred as one block. drawTextLine below gets the unfitted font and the same
        // smallest scale.
        const QFont fitted = fittedFont(font, option.title, r.width() - symbol, ES::minimumScale);
        const double content = std::min(r.width(), paint::textWidth(fitted, option.title) + symbol);
        QRectF label(r.center().x() - content / 2, r.top(), content, r.height());
        if (symbol > 0) {
            const double box = symbolBoxSize(scaledSize(ES::symbolSize));
            // The symbol leads the title in reading order, and the label gives up that side so the
            // title is centred in what remains.
            QRectF icon(ctx.rightToLeft() ? label.right() - box : label.left(), label.center().y() - box / 2, box, box);
            paintSymbol(painter, icon, option.systemImage, scaledSize(ES::symbolSize), FontWeight::bold, ink);
            label = ctx.rightToLeft() ? label.adjusted(0, 0, -symbol, 0) : label.adjusted(symbol, 0, 0, 0);
        }
        paint::drawTextLine(painter, label, option.title, font, ink, Qt::AlignCenter, ES::minimumScale);
    }
    if (hasFocus()) paint::drawFocusRing(painter, QRectF(rect()), height() / 2.0, ctx);
}

// ---- EntryHeroAmount

EntryHeroAmount::EntryHeroAmount(const QString& prompt, QWidget* parent)
    : QWidget(parent), m_field(new BareLineEdit(HA::fontSize, FontWeight::semibold, this))
{
    m_field->setObjectName(QStringLiteral("heroAmountField"));
    m_field->setLetterSpacing(HA::tracking);
    // The field hugs its figure (see place), so the figure starts at its leading edge; a centred
    // line edit would hide the prompt while it has the focus, and an empty amount has the focus.
    m_field->setLayoutAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(kitText(QStringLiteral("cards.amountRp")));
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A click on the currency or the caption goes to the figure as well.
    takeClicksFor(this, m_field);
    // Installed before relay is connected: slots run in the order of connection, so m_shown is
    // already up to date when relay passes the text on to listeners.
    AmountTyping::install(m_field, AmountTyping::Form::grouped);
    connect(m_field, &QLineEdit::textChanged, this, &EntryHeroAmount::relay);
    connect(&Theme::shared(), &Theme::metricsChanged, this, [this] {
        m_field->setAccessibleName(kitText(QStringLiteral("cards.amountRp")));
        updateGeometry();
        place();
    });
    followTheme(this);
}

QString EntryHeroAmount::text() const { return m_field->text(); }

void EntryHeroAmount::setText(const QString& text) { m_field->setText(text); }

void EntryHeroAmount::setPrefix(const QString& prefix)
{
    m_prefix = prefix;
    // The field's position depends on the prefix's width, so it is laid out again; the caption
    // lies below the field and does not need this.
    place();
    update();
}

void EntryHeroAmount::setCaption(const QString& caption)
{
    m_caption = caption;
    updateGeometry();
    update();
}

void EntryHeroAmount::relay(const QString& text)
{
    // Lays the row out before the signal, so listeners find the field already fitted to the new
    // text.
    place();
    Q_EMIT textChanged(text);
}

QFont EntryHeroAmount::figureFont(double scale) const { return heroFigureFont(scale); }

double EntryHeroAmount::rowHeight() const { return std::ceil(paint::lineHeight(figureFont(1.0))); }

QSize EntryHeroAmount::sizeHint() const
{
    const QFont font = figureFont(1.0);
    const QString shown = m_field->text().isEmpty() ? m_field->placeholderText() : m_field->text();
    double width = paint::textWidth(font, shown) + HA::fieldSlack;
    if (!m_prefix.isEmpty()) width += paint::textWidth(font, m_prefix) + HA::prefixSpacing;
    double height = HA::topPadding + rowHeight();
    if (!m_caption.isEmpty()) height += HA::captionSpacing + paint::lineHeight(kitFont(HA::captionSize));
    return {ceilInt(width), ceilInt(height)};
}

QSize EntryHeroAmount::minimumSizeHint() const
{
    // What is typed never widens the row (nor the sheet around it): a long figure shrinks to half
    // its size and then scrolls within the field. Only the prompt and the prefix count.
    const QFont font = figureFont(1.0);
    double width = paint::textWidth(font, m_field->placeholderText()) + HA::fieldSlack;
    if (!m_prefix.isEmpty()) width += paint::textWidth(font, m_prefix) + HA::prefixSpacing;
    return {ceilInt(width * HA::minimumScale), sizeHint().height()};
}

void EntryHeroAmount::resizeEvent(QResizeEvent*) { place(); }

// Fits prefix and figure to the width as one centred row, sets the field's geometry and leaves
// m_scale for paintEvent. It has to run after each change of text, prefix, width or text size. It
// resizes the field, not this widget, so resizeEvent can call it without looping.
void EntryHeroAmount::place()
{
    const QString shown = m_field->text().isEmpty() ? m_field->placeholderText() : m_field->text();
    const auto rowWidth = [&](double scale) {
        const QFont font = figureFont(scale);
        double w = paint::textWidth(font, shown) + HA::fieldSlack;
        if (!m_prefix.isEmpty()) w += paint::textWidth(font, m_prefix) + HA::prefixSpacing;
        return w;
    };
    const double natural = rowWidth(1.0);
    // A natural width of 400 in a widget of 300 gives 0.75. A width of 1000 would give 0.3, but
    // the scale stops at the minimum and the field scrolls the rest.
    m_scale = natural > width() && natural > 0 ? std::max(HA::minimumScale, width() / natural) : 1.0;
    m_field->setFontScale(m_scale);
    const QFont font = figureFont(m_scale);
    // The slack and the prefix spacing do not shrink with the scale, so the scaled row can still
    // come out a little too wide; the minimums here and below hold it to the widget.
    const double fieldWidth = std::min<double>(width(), paint::textWidth(font, shown) + HA::fieldSlack);
    const double prefixWidth = m_prefix.isEmpty() ? 0 : paint::textWidth(font, m_prefix) + HA::prefixSpacing;
    const double total = std::min<double>(width(), fieldWidth + prefixWidth);
    double x = (width() - total) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The prefix stands before the figure in reading order.
    const double fieldX = rtl ? x : x + prefixWidth;
    // The height is that of the full-size row, so the field and the caption under it stay put
    // while the figure shrinks.
    m_field->setGeometry(int(std::floor(fieldX)), int(HA::topPadding), ceilInt(std::min(fieldWidth, width() - prefixWidth)),
                         int(rowHeight()));
    update();
}

void EntryHeroAmount::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    if (!m_prefix.isEmpty()) {
        const QFont font = figureFont(m_scale);
        const double prefixWidth = paint::textWidth(font, m_prefix);
        // The prefix is placed from the field's geometry and drawn at the scale place used, so the
        // two move and shrink together.
        const QRect field = m_field->geometry();
        const QRectF r = ctx.rightToLeft()
                             ? QRectF(field.right() + 1 + HA::prefixSpacing, field.top(), prefixWidth, field.height())
                             : QRectF(field.left() - prefixWidth - HA::prefixSpacing, field.top(), prefixWidth, field.height());
        paint::drawTextLine(painter, r, m_prefix, font, ctx.color(T::inkTertiary()), Qt::AlignCenter);
    }
    if (!m_caption.isEmpty()) {
        const QFont caption = kitFont(HA::captionSize);
        // The same sum as in sizeHint; if one changes without the other, the caption is cut off or
        // leaves a gap.
        const double top = HA::topPadding + rowHeight() + HA::captionSpacing;
        paint::drawTextLine(painter, QRectF(0, top, width(), paint::lineHeight(caption)), m_caption,
                            caption, ctx.color(T::inkTertiary()), Qt::AlignCenter);
    }
}

// ---- EntryHeroFigure

EntryHeroFigure::EntryHeroFigure(const QString& text, const AdaptiveColor& color, const QString& caption, QWidget* parent)
    : QWidget(parent), m_text(text), m_roll(new NumericValueAnimation(this)), m_color(color), m_caption(caption)
{
    m_roll->setText(text);
    connect(m_roll, &NumericValueAnimation::frame, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text);
    followTheme(this);
}

void EntryHeroFigure::rollTo(const QString& text)
{
    if (text == m_text) return;
    m_roll->setText(text, isVisible());
    setText(text);
}

void EntryHeroFigure::setText(const QString& text)
{
    m_roll->setText(text, false);
    // sizeHint and paintEvent measure m_text, so the layout is told of a possible new width below.
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void EntryHeroFigure::setCaption(const QString& caption)
{
    if (m_caption == caption) return;
    m_caption = caption;
    updateGeometry();
    update();
}

QSize EntryHeroFigure::sizeHint() const
{
    const QFont font = heroFigureFont();
    double height = paint::lineHeight(font);
    if (!m_caption.isEmpty()) height += HA::captionSpacing + paint::lineHeight(kitFont(HA::captionSize));
    return {ceilInt(paint::textWidth(font, m_text)), ceilInt(height)};
}

QSize EntryHeroFigure::minimumSizeHint() const
{
    // Only the width may shrink: paintEvent makes the figure smaller inside a row of unchanged
    // height.
    return {ceilInt(sizeHint().width() * HA::minimumScale), sizeHint().height()};
}

void EntryHeroFigure::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    const QFont font = heroFigureFont();
    const double h = paint::lineHeight(font);
    // A running roll is given a font already fitted to the new text, while drawTextLine does its
    // own fitting; both use the same smallest scale, so the figure keeps its size when the roll
    // ends.
    if (m_roll->isRunning())
        m_roll->paint(painter, QRectF(0, 0, width(), h), fittedFont(font, m_text, width(), HA::minimumScale),
                      ctx.color(m_color), Qt::AlignCenter);
    else
        paint::drawTextLine(painter, QRectF(0, 0, width(), h), m_text, font, ctx.color(m_color), Qt::AlignCenter,
                            HA::minimumScale);
    if (!m_caption.isEmpty()) {
        const QFont caption = kitFont(HA::captionSize);
        paint::drawTextLine(painter, QRectF(0, h + HA::captionSpacing, width(), paint::lineHeight(caption)), m_caption,
                            caption, ctx.color(T::inkTertiary()), Qt::AlignCenter);
    }
}

// ---- EntryNameField

EntryNameField::EntryNameField(const QString& prompt, QWidget* parent)
    : QWidget(parent), m_field(new BareLineEdit(NF::fontSize, FontWeight::regular, this))
{
    m_field->setObjectName(QStringLiteral("nameField"));
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(prompt);
    // Being centred, the empty field relies on BareLineEdit::paintEvent to show its prompt while
    // it has the focus.
    m_field->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(this);
    const int side = int(NF::sidePadding);
    row->setContentsMargins(side, 0, side, 0);
    row->addWidget(m_field);
    setFixedHeight(int(NF::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_field);
    // The ring is drawn by this capsule, not by the field: repaint when the field's focus moves.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &EntryNameField::textChanged);
    followTheme(this);
}

QSize EntryNameField::sizeHint() const { return {int(NF::idealWidth), int(NF::height)}; }

bool EntryNameField::eventFilter(QObject* watched, QEvent* event)
{
    // update only schedules a paint, which runs after the field has handled the event, so
    // paintEvent sees the new focus state. The event is passed on, not swallowed, or the field
    // would never get its caret.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    return QWidget::eventFilter(watched, event);
}

void EntryNameField::setWarningOutline(bool outlined)
{
    if (outlined == m_warningOutline) return;
    m_warningOutline = outlined;
    update();
}

void EntryNameField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    const QRectF r(rect());
    paint::fillPath(painter, paint::capsule(r), ctx.color(T::cardSurface()));
    if (m_warningOutline) {
        painter.setRenderHint(QPainter::Antialiasing);
        paint::strokeInside(painter, r, r.height() / 2, ctx.color(T::warning()), NF::warningOutlineWidth);
    }
    // Drawn last, so the focus ring lies over the warning outline when the capsule shows both.
    if (m_field->hasFocus()) paint::drawFocusRing(painter, r, height() / 2.0, ctx);
}

}  // namespace pennrook::ui

#include "moc_EntryFields.cpp"
