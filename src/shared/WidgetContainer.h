#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <optional>

// Where the application and the widget host meet: one folder that both find under the user's data
// folder, and links of the application's own scheme. Both programs are built from these same
// definitions, so they agree on every name without storing it anywhere.
namespace pennrook::shared {

// The name of the shared folder, under the user's data folder. The same in both programs, whatever
// application id a developer's build runs under, or the widgets would find an empty folder.
inline constexpr auto kWidgetAppGroupIdentifier = "group.app.pennrook.desktop";
QString widgetAppGroupIdentifier();

// The scheme of the links the widgets open and the application answers to: the environment's
// "PENNROOK_URL_SCHEME" when set, else the scheme the build was configured with ("pennrook-widget").
QString widgetURLScheme();

inline constexpr auto kWidgetSnapshotFileName = "widget-snapshot.json";
inline constexpr auto kWidgetCardsFolderName = "widget-cards";
inline constexpr auto kWidgetBrandsFolderName = "widget-brands";

// The shared folder's path; nothing when the system gives no data folder. Finding it creates nothing.
std::optional<QString> widgetContainerPath();
// The folder, made owner-only (0700) when missing or looser, for the side that writes into it.
std::expected<QString, QString> ensureWidgetContainer();
// An entry of the folder by name ("widget-cards"); nothing without a folder.
std::optional<QString> widgetContainerEntry(const QString& name);
// The snapshot file in the folder.
std::optional<QString> widgetSnapshotPath();

// The file name a picture takes from an identifier: each character (as people count them) stays
// when its first code point is a letter or a number of any script, or is "-"; any other becomes one
// "_". Nothing else changes: "A/B 1" gives "A_B_1", "2024-x" stays. Two identifiers can share a name.
QString widgetPictureName(const QString& identifier);
// The location of a picture: the shared folder, `folder`, the picture name and `extension`.
std::optional<QUrl> widgetPictureURL(const QString& identifier, const QString& folder, const QString& extension);
// A card's picture, "widget-cards/<name>.jpg".
std::optional<QUrl> cardPictureURL(const QString& cardId);
// A bill brand's logo, "widget-brands/<name>.png" (the application writes none).
std::optional<QUrl> brandPictureURL(const QString& brandId);

// The pages a widget link opens.
namespace widgetPage {
inline constexpr auto dashboard = "dashboard";
inline constexpr auto cards = "cards";
inline constexpr auto bills = "bills";
inline constexpr auto budget = "budget";
inline constexpr auto spending = "spending";
}  // namespace widgetPage

// "<scheme>://open/<page>", the page as given. Nothing when the text is no valid URL: the widget is
// then drawn without a link.
std::optional<QUrl> widgetLink(const QString& page);
// The link to one card, "<scheme>://open/card/<id>", the id unescaped. The application treats the
// id as outside input: it opens the card only when an existing card has that id.
std::optional<QUrl> cardWidgetLink(const QString& cardId);

}  // namespace pennrook::shared
