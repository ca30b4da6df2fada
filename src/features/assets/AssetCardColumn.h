#pragma once

#include "ui/DesignTokens.h"
#include "features/assets/AssetCards.h"

#include <QtCore/QPoint>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <variant>

class QWidget;

namespace pennrook::features::assets {

// Empties a slot of a page (a column that is rebuilt on every refresh) and gives it a fresh content
// widget. The old content goes once its own events are done: a card may be the one that asked for
// the change.
QWidget* freshAssetSlot(QWidget* slot);

// Takes a widget out of the page now and deletes it once its own events are done: it may be the one
// that asked for the change.
void retireAssetWidget(QWidget* old);

// What an open card shows under its header: figures, a note, or nothing. The column makes the
// widget only when a card's details change.
using AssetColumnDetails = std::variant<std::monostate, QList<AssetCardStats::Item>, QString>;

// One card of a column of holdings.
struct AssetColumnCard {
    QString id;
    AssetValueCard::Fields fields;  // showsDetails is set by the column
    AssetColumnDetails details;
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

// Shows the column in `slot`. A column already shown there is brought up to date in place: its
// cards are kept by id (the same widgets, taking only what changed), cards whose id went leave, new
// ones come in, and the stack follows the new order; anything else in the slot gives way to a fresh
// column (see freshAssetSlot).
void showAssetCardColumn(QWidget* slot, AssetCardColumn column);

}  // namespace pennrook::features::assets
