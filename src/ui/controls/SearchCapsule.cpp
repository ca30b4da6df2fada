/*
 * Combines a line edit and a clear button in a capsule that paints its own background, magnifier
 * and focus ring. The magnifier is not a widget: placeField reserves room for it through the
 * layout's margins, and paintEvent draws it there, so both must use the same padding and box size.
 * The field holds the only copy of the text, and its textChanged signal drives the clear button
 * and the capsule's own signal. An event filter on the field tells the capsule when to redraw the
 * ring.
 */
#include "ui/controls/SearchCapsule.h"

#include "ui/KitText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "ui/controls/KitButton.h"
#include "ui/entry/EntryFields.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

#include <cmath>

namespace pennrook::ui {

namespace T = DesignTokens;
namespace SC = DesignTokens::searchCapsule;

namespace {

// The round cross at the trailing end, in the field's secondary ink.
class ClearButton : public KitButton {
public:
    explicit ClearButton(QWidget* parent) : KitButton(parent)
    {
        // The widget is square, so KitButton's default radius of half the side makes its click
        // area round. The 4 leaves 2 on each side of the symbol: a box of 15.2 gives 19.2, rounded
        // up to 20.
        const int side = int(std::ceil(symbolBoxSize(scaledSize(SC::clearSymbolSize)) + 4));
        setFixedSize(side, side);
    }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        painter.setOpacity(isDown() ? T::capsuleButton::pressedOpacity : 1.0);
        paintSymbol(painter, shapeRect(), QStringLiteral("xmark.circle.fill"), scaledSize(SC::clearSymbolSize),
                    FontWeight::regular, ctx.color(T::inkTertiary()));
    }
};

double magnifierBox() { return symbolBoxSize(scaledSize(SC::symbolSize)); }

}  // namespace

SearchCapsule::SearchCapsule(const QString& prompt, QWidget* parent)
    : QWidget(parent), m_field(new BareLineEdit(SC::fontSize, FontWeight::regular, this)), m_clear(new ClearButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(int(SC::spacing));
    // The stretch gives the field all spare width, including the clear button's share while that
    // is hidden.
    row->addWidget(m_field, 1);
    row->addWidget(m_clear);
    m_clear->setLabel(kitText(QStringLiteral("mac.walletClearSearch")));
    // The field starts empty and has sent no textChanged yet, so the button has to be hidden by
    // hand.
    m_clear->hide();
    // The text and its prompt start at the leading end, after the magnifier, in either direction.
    m_field->setLayoutAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    setPrompt(prompt);
    setFixedHeight(int(SC::height));
    setMinimumWidth(int(SC::minimumWidth));
    setMaximumWidth(int(SC::maximumWidth));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Focus given to the capsule as a whole lands in the field.
    setFocusProxy(m_field);
    // The ring is drawn by the capsule, not by the field.
    m_field->installEventFilter(this);
    // QLineEdit sends textChanged for typing, setText and clear alike, so this one handler covers
    // them all. The button is updated first, so listeners find it in its new state.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
    // Clearing sends textChanged with an empty text, which hides the button through the handler
    // above.
    connect(m_clear, &QAbstractButton::clicked, m_field, &QLineEdit::clear);
    connect(&Theme::shared(), &Theme::changed, this, [this] {
        m_clear->setLabel(kitText(QStringLiteral("mac.walletClearSearch")));
        update();
    });
    connect(&Theme::shared(), &Theme::metricsChanged, this, &SearchCapsule::placeField);
    placeField();
}

void SearchCapsule::placeField()
{
    // The magnifier is painted at the leading end; the field starts after it.
    const int leading = int(std::ceil(SC::sidePadding + magnifierBox() + SC::spacing));
    const int trailing = int(SC::sidePadding);
    // Layout margins are absolute left and right and are not mirrored by Qt, so they are swapped
    // here. With padding 10, a box of 16.4 and spacing 6, the leading margin is 33: on the left
    // normally, on the right in a right-to-left layout.
    if (layoutDirection() == Qt::RightToLeft) layout()->setContentsMargins(trailing, 0, leading, 0);
    else layout()->setContentsMargins(leading, 0, trailing, 0);
}

void SearchCapsule::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange) placeField();
    QWidget::changeEvent(event);
}

QString SearchCapsule::text() const { return m_field->text(); }

void SearchCapsule::setText(const QString& text)
{
    // QLineEdit::setText moves the cursor to the end and drops the undo history, so writing back
    // the text already shown is skipped to leave the user's editing alone.
    if (m_field->text() != text) m_field->setText(text);
}

void SearchCapsule::setPrompt(const QString& prompt)
{
    m_field->setPlaceholderText(prompt);
    // The placeholder disappears once there is text; the accessible name keeps the field
    // identified.
    m_field->setAccessibleName(prompt);
}

QSize SearchCapsule::sizeHint() const { return {int(SC::maximumWidth), int(SC::height)}; }

QSize SearchCapsule::minimumSizeHint() const { return {int(SC::minimumWidth), int(SC::height)}; }

bool SearchCapsule::eventFilter(QObject* watched, QEvent* event)
{
    // A focus change in the child doesn't repaint its parent, so the ring would appear or vanish
    // late without this. The event itself goes on to the field.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    return QWidget::eventFilter(watched, event);
}

void SearchCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    const QRectF r(rect());
    paint::fillPath(painter, paint::capsule(r), ctx.color(T::surface()));
    const double box = magnifierBox();
    // Mirrors the margins set in placeField: at width 200, padding 10 and box 16, x is 174 from
    // right to left and 10 otherwise.
    const double x = ctx.rightToLeft() ? r.right() - SC::sidePadding - box : r.left() + SC::sidePadding;
    paintSymbol(painter, QRectF(x, r.center().y() - box / 2, box, box), QStringLiteral("magnifyingglass"),
                scaledSize(SC::symbolSize), FontWeight::medium, ctx.color(T::inkTertiary()));
    if (m_field->hasFocus()) paint::drawFocusRing(painter, r, r.height() / 2, ctx);
}

}  // namespace pennrook::ui

#include "moc_SearchCapsule.cpp"
