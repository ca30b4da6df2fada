// Read by the layout-size check's own test, never compiled.
void lay(Layout* l, Widget* w)
{
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(T::spacing::m);
    w->setFixedHeight(2 * T::capsule::height);
    w->setFixedWidth(T::typeSize::caption2 / 2);
    // l->setSpacing(3) before a change
    l->setSpacing(0);  // 12 points once
    l->setSpacing(12);
    l->setContentsMargins(0, 6, 0, 0.0);
    w->setFixedSize(T::side + 2, T::side);
    w->setMinimumHeight(1);  // a flow that wraps
    w->setMinimumHeight(0.5);
    w->setMaximumSize(QSize(T::side, 40));
}
