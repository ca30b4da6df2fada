/*
 * Turns an amount into text and draws it, rolling the digits when one finite amount replaces
 * another. The text and its roll live in a shared state that a page's memory keeps by key, so a
 * rebuilt widget picks up where the old one stopped. A new value passes through setValue() and
 * setText(), which choose between a roll and an instant change; the roll's frames then repaint the
 * view, and paint() draws them.
 */
#include "features/cards/WalletAmount.h"

#include "features/cards/WalletCards.h"
#include "ui/Theme.h"
#include "ui/Typography.h"
#include "ui/controls/Figures.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>

#include <cmath>

namespace pennrook::features {

WalletAmountState::WalletAmountState() : roll(new ui::NumericValueAnimation(walletEaseOut(), nullptr)) {}

// The animation has no QObject parent, so the state deletes it once the last holder, memory or
// amount, lets go.
WalletAmountState::~WalletAmountState() { delete roll; }

std::shared_ptr<WalletAmountState> WalletAmountMemory::state(const QString& key)
{
    std::shared_ptr<WalletAmountState>& state = m_states[key];
    if (!state) state = std::make_shared<WalletAmountState>();
    return state;
}

std::optional<bool> WalletAmountMemory::pageVisible() const
{
    if (!m_page) return std::nullopt;
    return m_page->isVisible();
}

const ui::MotionToken& walletEaseOut()
{
    static const ui::MotionToken token{QEasingCurve(QEasingCurve::OutQuad), 180};
    return token;
}

const ui::MotionToken& WalletAmount::motion() { return walletEaseOut(); }

// m_state reads m_memory, so the members must stay declared in this order. An empty key drops the
// memory and gives the amount a state of its own.
WalletAmount::WalletAmount(QWidget* view, QString key, WalletAmountMemoryRef memory)
    : QObject(view), m_view(view), m_memory(key.isEmpty() ? nullptr : std::move(memory)),
      m_state(m_memory ? m_memory->state(key) : std::make_shared<WalletAmountState>())
{
    connect(m_state->roll, &ui::NumericValueAnimation::frame, this, [this] {
        if (m_view) m_view->update();
    });
}

bool WalletAmount::onScreen() const
{
    // A view just built may not be shown yet, so the page's visibility goes first; without a
    // living page the view's own counts.
    if (m_memory)
        if (const auto visible = m_memory->pageVisible()) return *visible;
    return m_view && m_view->isVisible();
}

void WalletAmount::setValue(double value, bool hidden, const std::optional<model::CreditLine>& line)
{
    setText(walletAmountText(value, hidden, line ? &*line : nullptr), !hidden && std::isfinite(value));
}

void WalletAmount::setText(const QString& text, bool rollable)
{
    WalletAmountState& s = *m_state;
    // The same text again (a view built afresh for another change) lets a running roll go on.
    if (!(s.set && s.roll->text() == text)) {
        // s.rollable still describes the old text here, so both flags are updated afterwards.
        // Going from a masked amount to 1,200 it is false, and the new text shows at once.
        const bool mayRoll = rollable && s.set && s.rollable && onScreen();
        s.roll->setText(text, mayRoll);
    }
    s.set = true;
    s.rollable = rollable;
}

QString WalletAmount::text() const { return m_state->roll->text(); }

bool WalletAmount::isRolling() const { return m_state->roll->isRunning(); }

QVariantAnimation* WalletAmount::timeline() const { return m_state->roll->timeline(); }

void WalletAmount::paint(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color,
                         Qt::Alignment alignment, double minimumScale) const
{
    // Motion reduced in the middle of a roll: the rest of it is not drawn.
    if (!isRolling() || ui::Theme::shared().reduceMotion()) {
        ui::paint::drawTextLine(painter, rect, text(), font, color, alignment, minimumScale);
        return;
    }
    // text() is already the new amount, so the font is fitted to the final text, not to the digits
    // in passing.
    m_state->roll->paint(painter, rect, ui::fittedFont(font, text(), rect.width(), minimumScale), color, alignment);
}

// ---- figure

WalletAmountFigure::WalletAmountFigure(double size, QString key, WalletAmountMemoryRef memory, QWidget* parent)
    : QWidget(parent), m_size(size), m_amount(new WalletAmount(this, std::move(key), std::move(memory)))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::followTheme(this);
}

void WalletAmountFigure::setValue(double value, const std::optional<model::CreditLine>& line)
{
    const QString before = m_amount->text();
    m_amount->setValue(value, false, line);
    setAccessibleName(m_amount->text());
    if (m_amount->text() != before) updateGeometry();
}

QFont WalletAmountFigure::textFont() const
{
    QFont font = ui::kitFont(m_size, ui::FontWeight::bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    return font;
}

QSize WalletAmountFigure::sizeHint() const
{
    const QFont f = textFont();
    return {int(std::ceil(ui::paint::textWidth(f, text()))), int(std::ceil(ui::paint::lineHeight(f, text())))};
}

QSize WalletAmountFigure::minimumSizeHint() const
{
    const QSize ideal = sizeHint();
    // The 0.6 matches the minimum scale in paintEvent(): a text 200 wide may be squeezed to 120
    // before it is cut.
    return {int(std::ceil(ideal.width() * 0.6)), ideal.height()};
}

void WalletAmountFigure::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const ui::PaintContext ctx = ui::PaintContext::current(this);
    m_amount->paint(painter, QRectF(rect()), textFont(), ctx.color(ui::DesignTokens::inkPrimary()),
                    Qt::AlignLeading | Qt::AlignVCenter, 0.6);
}

}  // namespace pennrook::features

#include "moc_WalletAmount.cpp"
