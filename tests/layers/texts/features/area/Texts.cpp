// Read by the text-size check's own test, never compiled.
void texts(bool plain, int length, double size)
{
    const QFont scale = ui::kitFont(T::typeSize::body, FontWeight::semibold);
    const QFont role = kitFont(T::bills::calendarDaySize);
    const QFont half = ui::kitFont(size * 0.5), twice = ui::kitFont(2 * T::typeSize::micro);
    // The 2 is only compared with length; both sizes it chooses between are named ones.
    const QFont chosen = ui::kitFont(length <= 2 ? T::typeSize::body : T::typeSize::footnote);
    // The 6 is added to the finished line height, outside the call that takes the size.
    const double line = ui::paint::lineHeight(ui::kitFont(T::typeSize::body)) + 6;
    const QFont exact = ui::kitFontExact(12.5);
    // ui::kitFont(12) before a change
    const QFont title = ui::kitFont(15, FontWeight::semibold);
    const QFont back = ui::kitFont(plain ? 13.5 : T::typeSize::callout);
    // The literal is a floor: a size of 30 gives 11, 36 gives 12.
    const QFont initials = ui::kitFont(std::max(size / 3, 11.0), FontWeight::bold);
    const QFont name = plain ? ui::kitFont(T::wallet::lineNameSize) : kitFont(18, FontWeight::bold);
}
