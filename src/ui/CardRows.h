#pragma once

#include "ui/KitPainter.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtGui/QPainter>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace pennrook::ui {

// The rounded card of a sheet's list of rows, as high as all of them (the sheet scrolls, not the
// card); only the rows in view are drawn, each by the list's delegate. A click on a row asks to
// open it, the context menu for its menu.
class CardRows : public QListView {
    Q_OBJECT
public:
    explicit CardRows(double rowHeight, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void rowActivated(int row);
    void rowMenuRequested(int row, const QPoint& globalPos);

protected:
    // Takes the height of the rows the model holds now.
    void fitToRows();
    void paintEvent(QPaintEvent* event) override;
    // The card is as high as its rows: the wheel scrolls the sheet around it.
    void wheelEvent(QWheelEvent* event) override;

private:
    double m_rowHeight;
};

// A card of rows of one type: `paint` draws a row into its rectangle (with the divider above it
// unless it is the first), `describe` gives the text an assistive client reads for it.
template <class Row>
class CardRowsOf : public CardRows {
public:
    using Paint = void (*)(QPainter&, const QRectF&, const Row&, bool first, const PaintContext&);
    using Describe = QString (*)(const Row&);

    CardRowsOf(double rowHeight, Paint paint, Describe describe, QWidget* parent)
        : CardRows(rowHeight, parent), m_model(new Model(describe, this))
    {
        setModel(m_model);
        setItemDelegate(new Delegate(paint, rowHeight, this));
    }

    void setRows(QList<Row> rows)
    {
        m_model->setRows(std::move(rows));
        fitToRows();
    }
    const QList<Row>& rows() const { return m_model->rows(); }

private:
    class Model : public QAbstractListModel {
    public:
        Model(Describe describe, QObject* parent) : QAbstractListModel(parent), m_describe(describe) {}
        void setRows(QList<Row> rows)
        {
            beginResetModel();
            m_rows = std::move(rows);
            endResetModel();
        }
        const QList<Row>& rows() const { return m_rows; }
        int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
        QVariant data(const QModelIndex& index, int role) const override
        {
            if (!index.isValid() || index.row() >= m_rows.size()) return {};
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_describe(m_rows[index.row()]);
            return {};
        }

    private:
        Describe m_describe;
        QList<Row> m_rows;
    };

    class Delegate : public QStyledItemDelegate {
    public:
        Delegate(Paint paint, double rowHeight, QObject* parent)
            : QStyledItemDelegate(parent), m_paint(paint), m_rowHeight(rowHeight)
        {
        }
        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
        {
            const auto* model = static_cast<const Model*>(index.model());
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            m_paint(*painter, QRectF(option.rect), model->rows().at(index.row()), index.row() == 0,
                    PaintContext::current(option.widget));
            painter->restore();
        }
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
        {
            return QSize(option.rect.width(), int(m_rowHeight));
        }

    private:
        Paint m_paint;
        double m_rowHeight;
    };

    Model* m_model;
};

}  // namespace pennrook::ui
