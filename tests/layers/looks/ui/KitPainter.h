// Read by the colour-and-corner check's own test, never compiled.
QPainterPath continuousRect(const QRectF& rect, double radius);
void strokeInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width,
                  const QList<double>& dashes = {});
