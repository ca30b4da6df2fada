#pragma once

#include "ui/page/AssetSummary.h"
#include "model/assets/CurrencyTotals.h"
#include "model/assets/HistoryPeriod.h"

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QMessageBox;
class QVBoxLayout;
class QWidget;

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::ui {
class ThemedLabel;
}

namespace pennrook::features::assets {

// The parts the assets page and the portfolio page both build.

// The page without anything to show: the message centred in `minHeight` with an add button under it.
struct AssetPageEmpty {
    QWidget* view = nullptr;
    QAbstractButton* add = nullptr;
};
AssetPageEmpty makeAssetPageEmpty(QWidget* parent, int minHeight, const QString& symbol, const QString& title,
                                  const QString& hint, const QString& name);

// The two columns: the groups stacked at the side and the open group's cards beside them.
struct AssetPageColumns {
    QWidget* view = nullptr;
    QWidget* side = nullptr;
    QWidget* main = nullptr;
};
AssetPageColumns makeAssetPageColumns(QWidget* parent);

// The summary's line under its total: a caption and the change after it, coloured by its sign.
struct AssetSummaryChangeRow {
    QWidget* view = nullptr;
    ui::ThemedLabel* caption = nullptr;
    ui::ThemedLabel* change = nullptr;
};
AssetSummaryChangeRow makeAssetSummaryChangeRow(QWidget* parent, const QString& caption, double textSize, int gap);

// The summary's breakdown: a share bar over its legend, named `namePrefix` + "ShareBar" and "Legend".
// Gives the bar.
AssetShareBar* addAssetShareBreakdown(QVBoxLayout* column, QWidget* content, const QList<AssetShare>& parts,
                            const QList<AssetLegend::Item>& legend, const QString& namePrefix);

// The question before an asset named `name` is deleted, opened over `parent`; `remove` runs when
// the user confirms.
QMessageBox* askToDeleteAsset(QWidget* parent, const QString& name, std::function<void()> remove);

// The context menu of a holding: open it (offered when given), edit it, delete it.
struct AssetMenuActions {
    std::function<void()> open;
    std::function<void()> edit;
    std::function<void()> remove;
};
void showAssetMenu(QWidget* parent, const QPoint& globalPos, AssetMenuActions actions);

}  // namespace pennrook::features::assets
