/*
 * Builds the widget groups that pages showing assets share, and opens the delete question and the
 * context menu of a holding. The builders return plain structs of pointers or a single widget; Qt
 * parents own the widgets, so a caller may keep the pointers but must not delete them. Builders
 * leave behaviour to the caller: the add button comes back unconnected and the change label
 * without text. The question and the menu return at once and report the user's choice later
 * through the callbacks passed in.
 */
#include "features/assets/AssetPageParts.h"

#include "locale/Localize.h"
#include "ui/DesignTokens.h"
#include "ui/PlainText.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Assets.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::assets {

using locale::localize;
using namespace pennrook::ui;

namespace {

namespace assetPagePartsMetrics = ui::DesignTokens::assetPageParts;

}  // namespace

// The new view is not put into any layout of `parent`, so the caller places it and connects `add`.
AssetPageEmpty makeAssetPageEmpty(QWidget* parent, int minHeight, const QString& symbol, const QString& title,
                                  const QString& hint, const QString& name)
{
    AssetPageEmpty parts;
    parts.view = new QWidget(parent);
    parts.view->setMinimumHeight(minHeight);
    auto* column = new QVBoxLayout(parts.view);
    // This stretch and the equal one at the end share the spare height, which keeps the message
    // and button centred together when the view is taller than its minimum.
    column->addStretch(1);
    auto* empty = new EmptyState(symbol, title, hint, parts.view);
    empty->setObjectName(name);
    column->addWidget(empty);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* add = new PNCapsuleButton(localize(u"assets.addAsset"), {PNCapsuleButtonStyle::Kind::primary}, parts.view);
    add->setObjectName(QStringLiteral("addAsset"));
    parts.add = add;
    row->addWidget(add);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return parts;
}

AssetPageColumns makeAssetPageColumns(QWidget* parent)
{
    AssetPageColumns parts;
    parts.view = new QWidget(parent);
    auto* columns = new Columns(assetPagePartsMetrics::pageRow, parts.view);
    columns->setContentsMargins(0, 0, 0, 0);
    // Walks over the addresses of the two struct fields so both columns are set up alike. The
    // order matters: `side` is added to the layout before `main`.
    for (QWidget** slot : {&parts.side, &parts.main}) {
        *slot = new QWidget(parts.view);
        // Each column already carries an empty vertical layout without margins, so callers add
        // their content to that layout and must not install a second one.
        auto* inner = new QVBoxLayout(*slot);
        inner->setContentsMargins(0, 0, 0, 0);
        columns->addWidget(*slot);
    }
    return parts;
}

AssetSummaryChangeRow makeAssetSummaryChangeRow(QWidget* parent, const QString& caption, double textSize, int gap)
{
    AssetSummaryChangeRow parts;
    parts.view = new QWidget(parent);
    auto* row = new QHBoxLayout(parts.view);
    row->setContentsMargins(0, ui::DesignTokens::assets::shareRowTopPadding, 0, 0);
    row->setSpacing(gap);
    parts.caption = new ThemedLabel(caption, textSize, FontWeight::regular, DesignTokens::inkTertiary(), TextLines::single, parts.view);
    // Starts empty and in the positive colour; whoever fills in the change also has to set the
    // colour that fits its sign.
    parts.change = new ThemedLabel(QString(), textSize, FontWeight::semibold, DesignTokens::positive(), TextLines::single, parts.view);
    row->addWidget(parts.caption, 0, Qt::AlignVCenter);
    row->addWidget(parts.change, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return parts;
}

// `content` becomes the parent of both widgets while `column` only positions them, so `column`
// should be a layout that belongs to `content`.
AssetShareBar* addAssetShareBreakdown(QVBoxLayout* column, QWidget* content, const QList<AssetShare>& parts,
                            const QList<AssetLegend::Item>& legend, const QString& namePrefix)
{
    using namespace assetPagePartsMetrics;
    auto* bar = new AssetShareBar(parts, shareBarHeight, content);
    bar->setObjectName(namePrefix + QStringLiteral("ShareBar"));
    column->addWidget(bar);
    column->addSpacing(legendGap);
    auto* legendView = new AssetLegend(legend, content);
    legendView->setObjectName(namePrefix + QStringLiteral("Legend"));
    column->addWidget(legendView);
    return bar;
}

QMessageBox* askToDeleteAsset(QWidget* parent, const QString& name, std::function<void()> remove)
{
    const DeleteConfirmation ask = makeDeleteConfirmation(parent, localize(u"mac.delete", {{u"value", name}}),
                                                          localize(u"mac.removedHereYourIphone"), localize(u"bills.delete"));
    // With `parent` as the connection's context, `remove` is no longer called once `parent` is
    // destroyed. It is not tested for being empty, so it must hold a callable.
    QObject::connect(ask.remove, &QPushButton::clicked, parent, std::move(remove));
    // Opens without blocking: the function returns while the question is still on screen, and
    // nothing has been deleted at that point.
    ask.box->open();
    return ask.box;
}

// Only `open` may be left empty, which drops its entry; `edit` and `remove` are connected untested
// and must be set. `globalPos` is in screen coordinates.
void showAssetMenu(QWidget* parent, const QPoint& globalPos, AssetMenuActions actions)
{
    auto* menu = new QMenu(parent);
    // The popup call below does not wait for a choice, so the menu has to live on the heap and
    // free itself on closing; otherwise each request would leave one more menu under `parent`.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (actions.open)
        QObject::connect(menu->addAction(withoutMnemonics(localize(u"mac.assetsOpenHolding"))), &QAction::triggered, parent,
                         std::move(actions.open));
    QObject::connect(menu->addAction(withoutMnemonics(localize(u"mac.edit"))), &QAction::triggered, parent, std::move(actions.edit));
    menu->addSeparator();
    QObject::connect(menu->addAction(withoutMnemonics(localize(u"bills.delete"))), &QAction::triggered, parent,
                     std::move(actions.remove));
    menu->popup(globalPos);
}

}  // namespace pennrook::features::assets
