#pragma once

#include "ui/controls/KitButton.h"
#include "locale/AppAppearance.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::settings {

class SettingsPage;

// How the wallet pages lay out their cards, kept as "stack" or "grid" under "mac.walletDisplay";
// any other text reads as stack.
enum class WalletDisplay { stack, grid };
inline const QString kWalletDisplayKey = QStringLiteral("mac.walletDisplay");
QString rawValue(WalletDisplay display);
WalletDisplay storedWalletDisplay();
void setWalletDisplay(WalletDisplay display);

// The card stack styles in display order; the raw value is the case name.
enum class CardStackStyle { compact, expanded, spotlight, byBank };
inline const QString kCardStackStyleKey = QStringLiteral("cards.stackStyle");
QString rawValue(CardStackStyle style);
std::optional<CardStackStyle> cardStackStyleFromRawValue(const QString& raw);
QString title(CardStackStyle style);

inline const QString kStartPageKey = QStringLiteral("mac.startPage");
inline const QString kShowInMenuBarKey = QStringLiteral("mac.showInMenuBar");

// A miniature of the main window in the light, dark or split (system) scheme.
class ThemeThumbnail : public QWidget {
    Q_OBJECT
public:
    explicit ThemeThumbnail(locale::AppAppearance option, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {112, 66}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    locale::AppAppearance m_option;
};

// The appearance section: theme and accent, start page, wallet layout and card style, text size,
// and the five display switches. Every control writes its preference at once; the windows follow
// the preference keys, so there is nothing to save.
class AppearanceSettings : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceSettings(QWidget* parent = nullptr);

private:
    void build();
    SettingsPage* m_page = nullptr;
};

}  // namespace pennrook::settings
