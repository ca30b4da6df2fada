// Read by the colour-and-corner check's own test, never compiled.
namespace {
// A plain number under a name: it becomes a corner in paint, through continuousRect.
constexpr double kCorner = 8;
// Worked out from a token, so it follows the token when that changes.
constexpr double kHalfCorner = T::radius::m / 2;
// About 4.37, passed to marks as a reach.
const double kDotReach = std::sqrt(60.0 / M_PI);

// A box of this file's own, and a shadow whose blur is no corner.
void roundBox(QPainter& p, const QRectF& r, double cornerRadius);
void softShadow(QPainter& p, const QRectF& r, double blurRadius);
}  // namespace

// The plain 5 set here comes back out through cornerRadius, while the size is a token's.
Face::Face(QWidget* parent) : QWidget(parent), m_radius(5), m_size(T::area::faceSize)
{
}

Tile::Tile(QWidget* parent) : QWidget(parent), m_radius(T::area::tileRadius)
{
}

double Chip::shapeRadius() const
{
    // The small chip has a plain 4 for its corner and the other one a token.
    if (m_small)
        return 4;
    return T::area::chipRadius;
}

double Face::cornerRadius() const { return m_radius; }

void paint(QPainter& p, const QRectF& r, const ui::PaintContext& ctx, bool dark)
{
    // "#2A78D6" and continuousRect(r, 12) before a change
    p.fillPath(ui::paint::continuousRect(r, T::radius::m), ctx.color(T::info()));
    // Half the height rounds the ends fully: 12 for a box 24 high.
    ui::paint::strokeInside(p, r, r.height() / 2, ctx.color(T::divider()), 1);
    p.drawRoundedRect(r, 0, 0);
    paintBadge(p, r, {{1, 0.5}, {2, 0.5}}, T::area::badgeRadius);
    bars.cornerRadius = 0;
    p.fillPath(ui::paint::continuousRect(r, kHalfCorner), blue);
    roundBox(p, r, T::radius::s);
    // The 8 here and the 20 on the next line are blurs, not corners.
    softShadow(p, r, 8);
    shadow->setBlurRadius(20);
    marks(p, kDotReach);
    const QColor blue = ctx.color(ui::adaptiveHexColor(u"#2A78D6", u"#3987E5"));
    const QColor panel = QColor(dark ? 0x121211 : 0xF4F4F6);
    p.fillPath(ui::paint::continuousRect(r, 12), blue);
    // The radius, 8, stands on the call's second line.
    ui::paint::strokeInside(p, r,
                            8, blue, 1);
    p.drawRoundedRect(r.x(), r.y(), r.width(), r.height(), 6, 6);
    // Two less than the token, so not the token's own radius.
    paintBadge(p, r, {}, T::area::badgeRadius - 2);
    p.fillPath(ui::paint::continuousRect(r, kCorner), blue);
    roundBox(p, r, 10);
    bars.cornerRadius = 3;
    tag->setCornerRadius(7);
    // Here the radius and the colour are inside a style sheet's text, not arguments of a call.
    field->setStyleSheet(QStringLiteral("QLineEdit { border-radius: 20px; background: #ECEBE6; }"));
}
