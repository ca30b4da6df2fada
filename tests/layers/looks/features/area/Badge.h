// Read by the colour-and-corner check's own test, never compiled.
void paintBadge(QPainter& painter, const QRectF& rect, const QList<std::pair<int, double>>& parts,
                double radius);
