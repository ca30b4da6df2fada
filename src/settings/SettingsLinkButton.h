#pragma once

#include "ui/DesignTokens.h"
#include "ui/controls/KitButton.h"

#include <optional>

namespace pennrook::settings {

// A plain text button of the settings pages: its title (13.5 pt semibold) in the accent colour,
// or in a colour given, with an optional symbol after it.
class SettingsLinkButton : public ui::KitButton {
    Q_OBJECT
public:
    explicit SettingsLinkButton(const QString& title, QWidget* parent = nullptr);
    void setTitle(const QString& title, const QString& trailingSymbol = {});
    QString title() const { return text(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;

private:
    QString m_symbol;
};

}  // namespace pennrook::settings
