#pragma once

#include "ui/DesignTokens.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/page/AssetFaces.h"
#include "ui/tokens/Kit.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QVBoxLayout;

// The pieces the pages about money held share to sum it up: a two-column summary tile with its
// caption line, a bar splitting a total into coloured shares with its legend, and the header of a
// column of holdings. They hold no data: texts arrive formatted (the pill, AssetPill, lives with the
// card faces).
namespace pennrook::features {

// A caption over a summary figure: muted, one line.
class AssetSummaryLabel : public ui::ThemedLabel {
    Q_OBJECT
public:
    explicit AssetSummaryLabel(const QString& text, QWidget* parent = nullptr);
};

// A tile with a fixed 300-point leading column (a caption and a figure) and a trailing column that
// takes the rest of the width (a bar, a breakdown).
class AssetSummaryCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLeadingWidth = ui::DesignTokens::assetSummary::leadingWidth;

    explicit AssetSummaryCard(QWidget* parent = nullptr);
    // The columns' stacks: the leading one 2 points apart, the trailing one without spacing.
    QVBoxLayout* leading() const { return m_leading; }
    QVBoxLayout* trailing() const { return m_trailing; }
    QWidget* leadingColumn() const { return m_leadingColumn; }
    QWidget* trailingColumn() const { return m_trailingColumn; }

private:
    QWidget* m_leadingColumn;
    QWidget* m_trailingColumn;
    QVBoxLayout* m_leading;
    QVBoxLayout* m_trailing;
};

// One share of a bar or a legend.
struct AssetShare {
    double value = 0;
    ui::AdaptiveColor color;
};

// A bar `height` high splitting its width between the positive shares, 2 points apart, each at
// least 3 points wide; shares adding up to 1 or less are fractions of the bar.
class AssetShareBar : public QWidget {
    Q_OBJECT
public:
    AssetShareBar(QList<AssetShare> parts, double height, QWidget* parent = nullptr);
    void setParts(QList<AssetShare> parts);
    const QList<AssetShare>& parts() const { return m_parts; }
    // The segments' (x, width) from the leading edge in a bar `width` wide.
    static QList<std::pair<double, double>> segments(const QList<AssetShare>& parts, double width);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<AssetShare> m_parts;
    double m_height;
};

// The entries under a share bar: a dot of the share's colour, its label and its share, wrapping
// entry by entry in their order.
class AssetLegend : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString label;
        QString share;
        ui::AdaptiveColor color;
    };
    explicit AssetLegend(const QList<Item>& items, QWidget* parent = nullptr);
    qsizetype count() const { return m_count; }

private:
    qsizetype m_count;
};

// The header of a column of holdings: a symbol tile, a title over a caption, and the column's
// amount, which keeps its width before the texts are cut.
class AssetColumnHeader : public QWidget {
    Q_OBJECT
public:
    AssetColumnHeader(const QString& systemImage, const ui::AdaptiveColor& color, const QString& title,
                      const QString& caption, const QString& amount, QWidget* parent = nullptr);
};

}  // namespace pennrook::features
