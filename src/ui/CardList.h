#pragma once

class QListView;

namespace pennrook::ui {

// How a list of rows on a card differs from the usual one.
struct CardListSetup {
    bool selectable = false;              // rows keep the list view's own selection
    bool sizedByRows = true;              // as wide as offered, as high as the owner fixes it
    bool transparentStyleSheet = true;    // the style's list background is cleared as well
};

// Sets `view` up as rows drawn by its delegate on a card the owner paints: no frame and no scroll
// bars (the card is as high as its rows and the page around it scrolls), the pointer tracked for
// hover, nothing filled behind the rows.
void setUpCardList(QListView& view, const CardListSetup& setup = {});

}  // namespace pennrook::ui
