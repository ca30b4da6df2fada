#pragma once

#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"

#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

#include <optional>

class QIcon;

namespace pennrook::ui {
struct PaintContext;
}
namespace pennrook::model::admin {
struct AdminStoreIdentity;
enum class AdminGrowthAppIcon;
enum class AdminTier;
}

namespace pennrook::features::admin {

// The console's shared colours: its green (revenue and activity figures), the pink behind an app
// without a brand image, the red and amber of its banners, the faint tint of its sidebar rows.
const ui::AdaptiveColor& consoleGreen();
const ui::AdaptiveColor& consolePink();
const ui::AdaptiveColor& consoleRed();
const ui::AdaptiveColor& consoleAmber();
const ui::AdaptiveColor& consoleOnline();
const ui::AdaptiveColor& consoleFaintTint();
const ui::AdaptiveColor& consoleMutedInk();
// The platform's orange and purple: trials and canceled plans, lifetime plans and plan changes.
const ui::AdaptiveColor& consoleOrange();
const ui::AdaptiveColor& consolePurple();
// The avatar colours: the palette's orange, blue, pink, green, purple, amber, red and dark green.
const QList<ui::AdaptiveColor>& avatarColors();
// A plan tier's colour: free in the secondary ink, trial blue, premium green, lifetime the
// palette's purple, admin red.
const ui::AdaptiveColor& adminTierColor(model::admin::AdminTier tier);

// The brand image of an app ("PennrookBrand" for the product's own); none draws the app symbol.
enum class AdminAppIcon { pennrook, tamsel };
std::optional<AdminAppIcon> adminAppIconFor(const QString& appId, const QString& appName, const QUrl& baseURL);
// The brand image of an App Store app of the downloads reports: the product's own by its App Store
// identifier, the other app's by its identifier or by its name in the title; none otherwise.
std::optional<AdminAppIcon> adminAppIconForStoreApp(const QString& appleId, const QString& title);
std::optional<AdminAppIcon> adminAppIconForStoreApp(const QString& appleId, const QString& title,
                                                    const model::admin::AdminStoreIdentity& identity);
std::optional<AdminAppIcon> adminAppIconOf(model::admin::AdminGrowthAppIcon icon);

// The app an avatar stands for when several apps are in view: its brand image, or none for the
// generic app symbol.
struct AdminAvatarApp {
    std::optional<AdminAppIcon> brand;
    bool operator==(const AdminAvatarApp&) const = default;
};

// The rounded-square icon of an admin app, with the online dot on its corner when asked.
class AdminAppIconView : public QWidget {
    Q_OBJECT
public:
    AdminAppIconView(std::optional<AdminAppIcon> icon, double size, const ui::AdaptiveColor& color, bool online = false,
                     QWidget* parent = nullptr);
    void setIcon(std::optional<AdminAppIcon> icon);
    std::optional<AdminAppIcon> icon() const { return m_icon; }
    // Draws the mark with its top-left corner at `origin`, for views that paint one among their content.
    static void paintIcon(QPainter& painter, QPointF origin, std::optional<AdminAppIcon> icon, double size,
                          const QColor& color, bool online, const ui::PaintContext& ctx);
    // The brand mark as a menu item's icon, `size` points square, sharp on a dense screen too.
    static QIcon brandIcon(AdminAppIcon icon, double size, const ui::PaintContext& ctx);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<AdminAppIcon> m_icon;
    double m_size;
    ui::AdaptiveColor m_color;
    bool m_online;
};

// A round badge with a person's initials in a colour from the name.
class UserAvatar : public QWidget {
    Q_OBJECT
public:
    UserAvatar(const QString& name, double size, bool online = false, QWidget* parent = nullptr);
    void setName(const QString& name);
    QString initials() const;
    // Shows the app's icon (its brand image, or the app symbol without one) instead of the initials.
    void showApp(const AdminAvatarApp& app);
    const std::optional<AdminAvatarApp>& app() const { return m_app; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    double m_size;
    bool m_online;
    std::optional<AdminAvatarApp> m_app;
};

// The green dot on a mark's bottom-trailing corner, ringed in the card colour.
void paintOnlineDot(QPainter& painter, const QRectF& mark, const ui::PaintContext& ctx);

// A small grey badge for one short code; never cut.
class CodeBadge : public QWidget {
    Q_OBJECT
public:
    explicit CodeBadge(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

}  // namespace pennrook::features::admin
