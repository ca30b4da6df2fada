// Read by the layout-size check's own test, never compiled.
void build(QWidget* body)
{
    new ui::Columns(T::area::pageRow, body);
    new ui::Columns(ui::geometry::ColumnsParams{T::area::pageRow.side, T::area::sideMin}, body);  // named
    new ui::Columns(ui::geometry::ColumnsParams{ui::geometry::ColumnsParams::Side::leading, 320, 360, 0.35}, body);
    new ui::Columns(ui::geometry::ColumnsParams {Side::trailing, 300,
                                                 0.4, T::spacing::xl}, body);
}
