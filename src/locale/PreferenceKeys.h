#pragma once

#include <QtCore/QString>

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::locale {

// The display preferences' keys in the standard suite.
namespace keys {
inline const QString language = QStringLiteral("app.pennrook.language");
inline const QString appearance = QStringLiteral("app.pennrook.appearance");
inline const QString showDecimals = QStringLiteral("app.pennrook.showDecimals");
inline const QString colorCodeAmounts = QStringLiteral("app.pennrook.colorCodeAmounts");
inline const QString reduceMotion = QStringLiteral("app.pennrook.reduceMotion");
inline const QString currencyCode = QStringLiteral("app.pennrook.currencyCode");
inline const QString showCurrencySymbol = QStringLiteral("app.pennrook.showCurrencySymbol");
// Spelled without the "s" after "show", unlike the store's field.
inline const QString showsMainUnderAmounts = QStringLiteral("app.pennrook.showMainUnderAmounts");
inline const QString textSize = QStringLiteral("mac.textSize");
}  // namespace keys

// The suite a store reads and writes: the one it was given, or else the standard suite looked up
// at each use (the standard suite object is replaced when tests switch homes, so it is never kept).
class DefaultsRef {
public:
    explicit DefaultsRef(platform::UserDefaults* defaults = nullptr) : m_defaults(defaults) {}
    platform::UserDefaults& operator*() const;
    platform::UserDefaults* operator->() const { return &**this; }

private:
    platform::UserDefaults* m_defaults;
};

}  // namespace pennrook::locale
