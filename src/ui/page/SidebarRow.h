#pragma once

#include "ui/Theme.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::features {

// One clickable row of a sidebar (the main window's and the console's): a symbol, a title, an
// optional count badge and trailing symbol, the selection and hover as a rounded highlight. A way
// back (`setBack`) draws its symbol and title in the accent colour, its symbol smaller and bolder.
class SidebarRow : public ui::KitButton {
    Q_OBJECT
public:
    struct Badge {
        qint64 count = 0;
        ui::AdaptiveColor color{};
        bool accent = false;  // drawn in the accent colour instead
    };

    SidebarRow(const QString& title, const QString& systemImage, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // A count below 1 shows no badge.
    void setBadge(std::optional<Badge> badge);
    // The badge's text as drawn ("" without a badge).
    QString badgeText() const;
    void setTrailingImage(const QString& systemImage);
    // A way back: accent symbol and title, hovered in `hover`.
    void setBack(const ui::AdaptiveColor& hover);
    // Whether a selected row tells assistive technology so (it does unless told otherwise).
    void setAnnouncesSelection(bool announces) { m_announcesSelection = announces; }
    // The width the row asks for; it grows with its column.
    void setHintWidth(int width) { m_hintWidth = width; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;

private:
    QString m_title;
    QString m_systemImage;
    QString m_trailingImage;
    bool m_selected = false;
    std::optional<Badge> m_badge;
    std::optional<ui::AdaptiveColor> m_backHover;
    bool m_announcesSelection = true;
    int m_hintWidth = 200;
};

}  // namespace pennrook::features
