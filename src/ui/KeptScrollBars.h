#pragma once

#include <QtWidgets/QProxyStyle>

class QStyleOptionSlider;

namespace pennrook::ui {

// The application's style: Fusion, with each scroll bar drawn with a thumb darker than its track
// (drawScrollBar) and kept as a picture of that drawing.
//
// A page's scroll bar runs the window's height, and Fusion fills its groove and handle with
// gradients; fills that tall are split across Qt's worker threads and waited for, which on a busy
// machine made the scroll bar one of the dearest parts of repainting a page. What Fusion draws
// depends only on the bar's size, range, position, state and palette, so it is drawn once into a
// picture and copied from then on. A picture is kept only when every pixel of it comes out opaque:
// copying it then gives the very pixels drawing does, whatever lies behind the bar. A bar Fusion
// leaves partly transparent, a painter that is not a plain move onto whole pixels, or one with its
// own clip, opacity or blending is drawn by Fusion as before.
class KeptScrollBarStyle : public QProxyStyle {
public:
    KeptScrollBarStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    // A menu item's text (Fusion lays it out in the menu's direction) isolated as
    // paint::isolatedLine says, its shortcut apart: names and English words keep their order in a
    // right-to-left menu.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // Fusion's hints, but Alt pressed and released alone takes the keys to the menu bar (its first
    // title, the arrows and the titles' letters from there), as the desktop's other programs do.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    // Fusion's texts of labels and controls, drawn as Fusion draws them but from kept line layouts
    // (see paint::drawTextKept), each in its own direction as the kit draws its texts
    // (paint::drawTextAsWritten): a page made afresh draws the same labels as the last one did,
    // and a button named in English keeps its order in a right-to-left window.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;

    // A scroll bar as the app draws it afresh: Fusion's (`fusion`) with its groove in the window's
    // colour and its handle a rounded thumb in the text colour over it, stronger under the pointer
    // and while dragged, faint while disabled.
    static void drawScrollBar(const QStyle* fusion, const QStyleOptionSlider* bar, QPainter* painter,
                              const QWidget* widget = nullptr);

    // How many pictures are kept and their bytes; for tests.
    static qsizetype keptPictures();
    static qsizetype keptBytes();
    // The bound on the pictures' bytes; the least recently copied go first.
    static constexpr qsizetype kKeptBytes = qsizetype(4) << 20;
};

}  // namespace pennrook::ui
