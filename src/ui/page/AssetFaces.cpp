#include "ui/page/AssetFaces.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace pennrook::features {

using namespace pennrook::ui;

namespace {

namespace assetFacesMetrics {
constexpr double sheenOpacity = 0.16;
constexpr double markOpacity = 0.12;
constexpr double markSize = 64;
constexpr double markInset = 14;
constexpr double ringWidth = 10;
constexpr double tileRadiusShare = 0.28;  // of the tile's side
constexpr double tileFillOpacity = 0.2;
constexpr double tileTextShare = 0.48;
constexpr double pillHeight = 26;
constexpr double pillPadding = 10;
constexpr double pillSpacing = 4;
constexpr double pillTextSize = ui::DesignTokens::typeSize::subheadline;
constexpr double pillSymbolSize = 11;
constexpr double pillTintOpacity = 0.14;
constexpr double prefixSize = ui::DesignTokens::typeSize::body;
}  // namespace assetFacesMetrics

}  // namespace

AssetCardFace::AssetCardFace(const QString& hex, AssetCardMark mark, QWidget* parent)
    : QWidget(parent), m_hex(hex), m_mark(std::move(mark))
{
}

void AssetCardFace::paintFace(QPainter& painter, const QRectF& rect, const QColor& color, const AssetCardMark& mark,
                              double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = paint::continuousRect(rect, radius);
    paint::fillPath(painter, shape, color);
    QLinearGradient sheen(rect.topLeft(), rect.bottomRight());
    sheen.setColorAt(0, withOpacity(Qt::white, assetFacesMetrics::sheenOpacity));
    sheen.setColorAt(0.6, withOpacity(Qt::white, 0));
    painter.fillPath(shape, sheen);
    painter.setClipPath(shape);
    const QColor ink = withOpacity(Qt::white, assetFacesMetrics::markOpacity);
    if (mark.kind == AssetCardMark::Kind::banknote && !mark.text.isEmpty()) {
        const QRectF box(rect.left(), rect.bottom() - assetFacesMetrics::markSize - assetFacesMetrics::markInset / 2, rect.width() - assetFacesMetrics::markInset,
                         assetFacesMetrics::markSize);
        paint::drawTextLine(painter, box, mark.text, kitFontExact(assetFacesMetrics::markSize, FontWeight::bold), ink,
                            Qt::AlignRight | Qt::AlignBottom);
    } else if (mark.kind == AssetCardMark::Kind::rings) {
        painter.setPen(QPen(ink, assetFacesMetrics::ringWidth));
        painter.setBrush(Qt::NoBrush);
        const double r = rect.height() * 0.45;
        painter.drawEllipse(QPointF(rect.right() - r * 0.6, rect.bottom() - r * 0.4), r, r);
        painter.drawEllipse(QPointF(rect.right() - r * 0.6, rect.bottom() - r * 0.4), r * 0.6, r * 0.6);
    }
    painter.restore();
}

void AssetCardFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter, rect(), colorFromHex(m_hex), m_mark, 18);
}

AssetFaceTile::AssetFaceTile(const QString& sign, double size, QWidget* parent) : QWidget(parent), m_sign(sign), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AssetFaceTile::sizeHint() const { return QSize(int(m_size), int(m_size)); }

void AssetFaceTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    paint::fillPath(painter, paint::continuousRect(box, m_size * assetFacesMetrics::tileRadiusShare), withOpacity(Qt::white, assetFacesMetrics::tileFillOpacity));
    paint::drawTextLine(painter, box.adjusted(2, 0, -2, 0), m_sign, kitFont(m_size * assetFacesMetrics::tileTextShare, FontWeight::semibold),
                        Qt::white, Qt::AlignCenter, 0.6);
}

AssetPill::AssetPill(const QString& text, const AdaptiveColor& color, const QString& systemImage, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color), m_systemImage(systemImage)
{
    followTheme(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize AssetPill::sizeHint() const
{
    double w = paint::textWidth(kitFont(assetFacesMetrics::pillTextSize, FontWeight::semibold), m_text) + 2 * assetFacesMetrics::pillPadding;
    if (!m_systemImage.isEmpty()) w += symbolBoxSize(scaledSize(assetFacesMetrics::pillSymbolSize)) + assetFacesMetrics::pillSpacing;
    return QSize(int(std::ceil(w)), int(std::max(assetFacesMetrics::pillHeight, scaledSize(assetFacesMetrics::pillHeight))));
}

void AssetPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PaintContext ctx = PaintContext::current(this);
    const QColor color = ctx.color(m_color);
    paint::fillPath(painter, paint::capsule(rect()), withOpacity(color, assetFacesMetrics::pillTintOpacity));
    QRectF content = QRectF(rect()).adjusted(assetFacesMetrics::pillPadding, 0, -assetFacesMetrics::pillPadding, 0);
    if (!m_systemImage.isEmpty()) {
        const double box = symbolBoxSize(scaledSize(assetFacesMetrics::pillSymbolSize));
        const QRectF symbol(ctx.rightToLeft() ? content.right() - box : content.left(), content.center().y() - box / 2, box, box);
        paintSymbolForDirection(painter, symbol, m_systemImage, scaledSize(assetFacesMetrics::pillSymbolSize), FontWeight::semibold, color,
                                ctx.direction);
        if (ctx.rightToLeft()) content.setRight(content.right() - box - assetFacesMetrics::pillSpacing);
        else content.setLeft(content.left() + box + assetFacesMetrics::pillSpacing);
    }
    paint::drawTextLine(painter, content, m_text, kitFont(assetFacesMetrics::pillTextSize, FontWeight::semibold), color,
                        Qt::AlignCenter);
}

namespace {

// A field as wide as what it shows (its text, else its prompt), so the prefix stays beside it.
class HuggingEdit : public BareLineEdit {
public:
    using BareLineEdit::BareLineEdit;
    QSize sizeHint() const override
    {
        const QString shown = text().isEmpty() ? placeholderText() : text();
        return {int(std::ceil(paint::textWidth(font(), shown) + DesignTokens::entryRow::valueSlack)), QLineEdit::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The prefix before the digits, in the row's secondary ink.
class PrefixText : public QWidget {
public:
    PrefixText(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text))
    {
        followTheme(this);
        setObjectName(QStringLiteral("decimalPrefix"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        const QFont f = kitFont(assetFacesMetrics::prefixSize);
        return {int(std::ceil(paint::textWidth(f, m_text))), int(std::ceil(paint::lineHeight(f)))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paint::drawTextLine(p, rect(), m_text, kitFont(assetFacesMetrics::prefixSize), PaintContext::current(this).color(DesignTokens::inkTertiary()),
                            Qt::AlignTrailing | Qt::AlignVCenter);
    }

private:
    QString m_text;
};

}  // namespace

AssetDecimalRow::AssetDecimalRow(const QString& label, const QString& prompt, const QString& prefix, QWidget* parent)
    : EntryRow(label, {}, false, parent)
{
    auto* value = new QWidget(this);
    auto* line = new QHBoxLayout(value);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(int(DesignTokens::entryRow::valueSpacing));
    if (!prefix.isEmpty()) line->addWidget(new PrefixText(prefix, value));
    m_field = new HuggingEdit(assetFacesMetrics::prefixSize, FontWeight::regular, value);
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(label);
    m_field->setLayoutAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_field->setObjectName(QStringLiteral("decimalField"));
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    line->addWidget(m_field);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_field->updateGeometry();
        Q_EMIT textChanged(text);
    });
    setTrailing(value);
    setFocusProxy(m_field);
}

}  // namespace pennrook::features
