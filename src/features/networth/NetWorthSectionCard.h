#pragma once

#include "model/assets/NetWorthOverview.h"
#include "ui/DesignTokens.h"

#include <QtWidgets/QWidget>

#include <optional>

class QVBoxLayout;

namespace pennrook::ui {
class KitButton;
class KitLabel;
class ThemedLabel;
}

namespace pennrook::features::networth {

class NetWorthShowAllButton;

// One class of the composition: its symbol, title and total, then its lines, three of them until
// the card is opened when there are four or more. The liabilities card also says how far its total
// is from the sum of its lines when they differ.
class NetWorthSectionCard : public QWidget {
    Q_OBJECT
public:
    NetWorthSectionCard(const QString& title, const QString& icon, const ui::AdaptiveColor& iconColor,
                        QWidget* parent = nullptr);

    void setContent(double total, const QList<model::assets::NetWorthOverview::LineItem>& items, bool expanded,
                    std::optional<double> unlisted = std::nullopt);
    QString totalText() const;
    bool totalIsNegative() const { return m_total < 0; }
    // The labels of the lines shown.
    QStringList shownLabels() const;
    ui::KitButton* showAllButton() const;
    // The note on lines that do not add up to the total; empty without one.
    QString noteText() const;

Q_SIGNALS:
    void toggleRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_total = 0;
    QList<model::assets::NetWorthOverview::LineItem> m_items;
    ui::KitLabel* m_totalLabel;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    NetWorthShowAllButton* m_showAll;
    ui::ThemedLabel* m_note;
    QVBoxLayout* m_column;
};

}  // namespace pennrook::features::networth
