#include "ui/CardList.h"

#include <QtWidgets/QListView>

namespace pennrook::ui {

void setUpCardList(QListView& view, const CardListSetup& setup)
{
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!setup.selectable) view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setMouseTracking(true);
    view.viewport()->setAutoFillBackground(false);
    if (setup.transparentStyleSheet) view.setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    if (setup.sizedByRows) view.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

}  // namespace pennrook::ui
