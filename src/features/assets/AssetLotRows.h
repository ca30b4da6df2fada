#pragma once

#include "model/assets/HoldingDetail.h"
#include "ui/tokens/Assets.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QListView>

namespace pennrook::features::assets {

// The model of a holding's lots as its detail sheet lists them, newest first: each row's texts
// come from the pure lot row.
class AssetLotModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<model::assets::LotRowTexts> rows);
    const QList<model::assets::LotRowTexts>& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<model::assets::LotRowTexts> m_rows;
};

// The rounded card of a holding's lots, as high as all of them (the sheet scrolls, not the card):
// a plus tile for a purchase and a minus tile for a sale, the kind and date over the detail line,
// and the lot's amount. A click asks to edit a lot, the context menu to edit or delete it.
class AssetLotRows : public QListView {
    Q_OBJECT
public:
    static constexpr double kRowHeight = ui::DesignTokens::assets::rowHeight;

    explicit AssetLotRows(QWidget* parent = nullptr);
    void setRows(QList<model::assets::LotRowTexts> rows);
    const QList<model::assets::LotRowTexts>& rows() const { return m_model->rows(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void rowActivated(int row);
    void rowMenuRequested(int row, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    AssetLotModel* m_model;
};

}  // namespace pennrook::features::assets
