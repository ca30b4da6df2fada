#include "features/cards/CardFace.h"

#include "model/CreditLineOperations.h"
#include "ui/Theme.h"
#include "ui/Typography.h"

#include <QtGui/QPainter>

namespace pennrook::features {

namespace {

CardFacePainter& installed()
{
    static CardFacePainter painter;
    return painter;
}

ui::AdaptiveColor themeColor(model::CardTheme theme)
{
    switch (theme) {
    case model::CardTheme::graphite: return ui::adaptiveHexColor(u"#3A3A3C", u"#48484A");
    case model::CardTheme::ink: return ui::adaptiveHexColor(u"#1C2A44", u"#2A3B5C");
    case model::CardTheme::slate: return ui::adaptiveHexColor(u"#5B6770", u"#6B7780");
    case model::CardTheme::olive: return ui::adaptiveHexColor(u"#5E6B3A", u"#6E7B4A");
    case model::CardTheme::clay: return ui::adaptiveHexColor(u"#9A5B45", u"#AA6B55");
    }
    return ui::DesignTokens::inkSecondary();
}

void paintPlainFace(QPainter& p, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext& ctx)
{
    const QColor fill = line.accentColor ? QColor(*line.accentColor) : ctx.color(themeColor(line.theme));
    p.fillRect(rect, fill.isValid() ? fill : ctx.color(themeColor(line.theme)));
    const QString name = model::displayName(line);
    if (name.isEmpty()) return;
    const QFont font = ui::kitFontExact(rect.height() * 0.42, ui::FontWeight::semibold);
    ui::paint::drawTextLine(p, rect.adjusted(rect.width() * 0.12, 0, 0, 0), name.left(1).toUpper(), font,
                            QColor(255, 255, 255, 225), Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

void setCardFacePainter(CardFacePainter painter) { installed() = std::move(painter); }

void paintCardFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext& ctx)
{
    if (installed())
        installed()(painter, rect, line, ctx);
    else
        paintPlainFace(painter, rect, line, ctx);
}

CardFaceView::CardFaceView(const model::CreditLine& line, QSize size, double cornerRadius, QWidget* parent)
    : QWidget(parent), m_line(line), m_size(size), m_radius(cornerRadius)
{
    setFixedSize(size);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
    ui::followTheme(this);
}

void CardFaceView::setLine(const model::CreditLine& line)
{
    m_line = line;
    update();
}

void CardFaceView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(ui::paint::continuousRect(QRectF(rect()), m_radius));
    paintCardFace(p, QRectF(rect()), m_line, ui::PaintContext::current(this));
}

}  // namespace pennrook::features
