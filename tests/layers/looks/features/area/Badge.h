// Read by the colour-and-corner check's own test, never compiled.
void paintBadge(QPainter& painter, const QRectF& rect, const QList<std::pair<int, double>>& parts,
                double radius);
// A default argument gives a radius too; one of 0 (square) and a token's are none.
void paintTag(QPainter& painter, const QRectF& rect, double cornerRadius = 5);
void paintBar(QPainter& painter, const QRectF& rect, double cornerRadius = 0, double gap = 2);

class Chip : public ui::KitButton {
    double shapeRadius() const override { return 9; }
};
class TokenChip : public ui::KitButton {
    double shapeRadius() const override { return T::area::chipRadius; }
};
class Capsule : public ui::KitButton {
    double shapeRadius() const override { return height() / 2.0; }
};
