// Read by the colour-and-corner check's own test, never compiled.
void paint(QPainter& p, const QRectF& r, const ui::PaintContext& ctx, bool dark)
{
    // "#2A78D6" and continuousRect(r, 12) before a change
    p.fillPath(ui::paint::continuousRect(r, T::radius::m), ctx.color(T::info()));
    ui::paint::strokeInside(p, r, r.height() / 2, ctx.color(T::divider()), 1);
    p.drawRoundedRect(r, 0, 0);
    paintBadge(p, r, {{1, 0.5}, {2, 0.5}}, T::area::badgeRadius);
    bars.cornerRadius = 0;
    const QColor blue = ctx.color(ui::adaptiveHexColor(u"#2A78D6", u"#3987E5"));
    const QColor panel = QColor(dark ? 0x121211 : 0xF4F4F6);
    p.fillPath(ui::paint::continuousRect(r, 12), blue);
    ui::paint::strokeInside(p, r,
                            8, blue, 1);
    p.drawRoundedRect(r.x(), r.y(), r.width(), r.height(), 6, 6);
    paintBadge(p, r, {}, T::area::badgeRadius - 2);
    bars.cornerRadius = 3;
    field->setStyleSheet(QStringLiteral("QLineEdit { border-radius: 20px; background: #ECEBE6; }"));
}
