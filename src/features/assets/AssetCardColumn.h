#pragma once

#include "ui/DesignTokens.h"
#include "features/assets/AssetCards.h"

#include <QtCore/QPoint>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QWidget;

namespace pennrook::features::assets {

// Empties a slot of a page (a column that is rebuilt on every refresh) and gives it a fresh content
// widget. The old content goes once its own events are done: a card may be the one that asked for
// the change.
QWidget* freshAssetSlot(QWidget* slot);

// One card of a column of holdings.
struct AssetColumnCard {
    QString id;
    AssetValueCard::Fields fields;  // showsDetails is set by the column
    QWidget* details = nullptr;     // taken over by the card
    std::function<void()> tapped;
    std::function<void(const QPoint& globalPos)> menu;  // none: no context menu
};

// A column of holdings as the assets and portfolio pages show it: its header, the cards stacked with
// the open one whole (and it and the last one with their details), and an add chip below.
struct AssetCardColumn {
    QString headerSymbol;
    ui::AdaptiveColor headerColor;
    QString title;
    QString caption;
    QString amount;
    QString headerName;  // object name of the header
    QList<AssetColumnCard> cards;
    std::optional<QString> openId;
    double cardHeight = 0;
    QString cardNamePrefix;  // a card's object name is this and its id
    QString addName;         // object name of the add chip
    std::function<void()> add;
};

// Fills `slot` with the column (see freshAssetSlot) and shows it.
void showAssetCardColumn(QWidget* slot, AssetCardColumn column);

}  // namespace pennrook::features::assets
