#include "features/assets/AssetCardColumn.h"

#include "locale/Localize.h"
#include "ui/entry/EntryChips.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/AssetSummary.h"
#include "ui/tokens/Assets.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::assets {

namespace {

namespace assetCardColumnMetrics = ui::DesignTokens::assetCardColumn;

}  // namespace

QWidget* freshAssetSlot(QWidget* slot)
{
    for (QWidget* old : slot->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->setObjectName(QString());
        old->deleteLater();
    }
    auto* content = new QWidget(slot);
    content->setObjectName(QStringLiteral("slotContent"));
    slot->layout()->addWidget(content);
    return content;
}

void showAssetCardColumn(QWidget* slot, AssetCardColumn column)
{
    using namespace assetCardColumnMetrics;
    QWidget* content = freshAssetSlot(slot);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ui::DesignTokens::spacing::l);
    auto* heading = new AssetColumnHeader(column.headerSymbol, column.headerColor, column.title, column.caption,
                                          column.amount, content);
    heading->setObjectName(column.headerName);
    layout->addWidget(heading);

    std::optional<int> openIndex;
    for (int i = 0; i < column.cards.size(); ++i)
        if (column.cards[i].id == column.openId) openIndex = i;
    const QString lastId = column.cards.isEmpty() ? QString() : column.cards.last().id;
    auto* stackHolder = new QWidget(content);
    auto* stack = new ui::CardStackLayout(ui::geometry::CardStackParams{strip, ui::kCardAspect, openIndex, column.cardHeight}, stackHolder);
    stack->setContentsMargins(0, 0, 0, 0);
    for (AssetColumnCard& c : column.cards) {
        c.fields.showsDetails = c.id == column.openId || c.id == lastId;
        auto* card = new AssetValueCard(std::move(c.fields), c.details, stackHolder);
        card->setObjectName(column.cardNamePrefix + c.id);
        if (c.tapped) QObject::connect(card, &AssetCardBase::clicked, card, c.tapped);
        if (c.menu) QObject::connect(card, &AssetCardBase::menuRequested, card, c.menu);
        stack->addWidget(card);
    }
    layout->addWidget(stackHolder);

    auto* chipRow = new QHBoxLayout;
    auto* add = new ui::EntryExtraChip(locale::localize(u"assets.addAsset"), QStringLiteral("plus"), content);
    add->setObjectName(column.addName);
    if (column.add) QObject::connect(add, &QAbstractButton::clicked, add, column.add);
    chipRow->addWidget(add);
    chipRow->addStretch(1);
    layout->addLayout(chipRow);
    content->show();
}

}  // namespace pennrook::features::assets
