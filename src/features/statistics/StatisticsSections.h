#pragma once

#include "model/statistics/StatsFigures.h"
#include "ui/DesignTokens.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>

#include <functional>

namespace pennrook::features::statistics {

// A symbol in a colour, without a tile behind it, as tall as a line of body text.
class StatsSymbol : public QWidget {
    Q_OBJECT
public:
    StatsSymbol(const QString& name, const ui::AdaptiveColor& color, double size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    ui::AdaptiveColor m_color;
    double m_size;
};

// A hairline standing between two columns.
class StatsVerticalRule : public QWidget {
    Q_OBJECT
public:
    explicit StatsVerticalRule(int height, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The small capsule with an entry count ("1 trx", "12 trx").
class StatsCountCapsule : public QWidget {
    Q_OBJECT
public:
    explicit StatsCountCapsule(qint64 count, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// A row of a frequency tile: the whole row is one button that opens the category's budget.
class StatsFrequencyRow : public QAbstractButton {
    Q_OBJECT
public:
    StatsFrequencyRow(const model::statistics::StatsFrequency& frequency, bool subcategory, QWidget* parent = nullptr);
    const model::statistics::StatsFrequency& frequency() const { return m_frequency; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    model::statistics::StatsFrequency m_frequency;
    QWidget* m_content;
    bool m_hovered = false;
};

// The tiles below the chart, each made from lists the figures have already ordered.
QWidget* makeCardUsageTile(const QList<model::statistics::StatsCardBucket>& buckets, QWidget* parent = nullptr);
QWidget* makeInsightsTile(const QList<model::statistics::StatsInsight>& insights, QWidget* parent = nullptr);
// A tap on a row calls `open` with the row's frequency.
QWidget* makeFrequencyTile(const QList<model::statistics::StatsFrequency>& rows, bool subcategories,
                           const std::function<void(const model::statistics::StatsFrequency&)>& open, QWidget* parent = nullptr);

// The share of a bucket in the card-usage tile as a whole percent ("35%"), held to a sane range
// before it becomes an integer.
QString statsShareText(double total, double sum);

}  // namespace pennrook::features::statistics
