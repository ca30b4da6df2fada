#pragma once

#include <functional>

class QListView;
class QModelIndex;

namespace pennrook::ui {

// How a list of rows on a card differs from the usual one.
struct CardListSetup {
    bool selectable = false;              // rows keep the list view's own selection
    bool sizedByRows = true;              // as wide as offered, as high as the owner fixes it
    bool transparentStyleSheet = true;    // the style's list background is cleared as well
    // What Return, Enter and Space do on the row with the keys (what a click on it does); none:
    // the view answers those keys itself.
    std::function<void(const QModelIndex&)> activate = {};
};

// Sets `view` up as rows drawn by its delegate on a card the owner paints: no frame and no scroll
// bars (the card is as high as its rows and the page around it scrolls), the pointer tracked for
// hover, nothing filled behind the rows, and the rows reached by keys (reachRowsByKeys).
void setUpCardList(QListView& view, const CardListSetup& setup = {});

// The rows of a list as the keys reach them: the list is one stop of the Tab order, the arrows
// move between its rows, the row with the keys (the first, when the list takes them with none)
// wears the focus ring, and `activate`, when given, is what Return, Enter and Space do on it.
void reachRowsByKeys(QListView& view, std::function<void(const QModelIndex&)> activate = {});

}  // namespace pennrook::ui
