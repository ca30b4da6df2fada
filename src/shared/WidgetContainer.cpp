/*
 * Derives the shared folder, the locations in it and the links from constants, the environment and
 * the identifiers passed in. The paths build on each other: widgetContainerPath feeds
 * widgetContainerEntry, which feeds the snapshot and picture locations, and a missing data folder
 * travels up through them as nullopt. Only ensureWidgetContainer has the folder made; the others
 * just compute names, so a returned path or URL does not mean that a file exists there.
 */
#include "shared/WidgetContainer.h"

#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QStandardPaths>
#include <QtCore/QTextBoundaryFinder>

#include <unicode/uchar.h>

#ifndef PENNROOK_BUILT_URL_SCHEME
#define PENNROOK_BUILT_URL_SCHEME "pennrook-widget"
#endif

namespace pennrook::shared {

QString widgetAppGroupIdentifier() { return QString::fromLatin1(kWidgetAppGroupIdentifier); }

QString widgetURLScheme()
{
    // Read once, on the first call, and kept for the life of the process, so a later change of the
    // variable has no effect. A value of only spaces trims to empty and counts as unset.
    static const QString scheme = [] {
        const QString configured = qEnvironmentVariable("PENNROOK_URL_SCHEME").trimmed();
        return configured.isEmpty() ? QStringLiteral(PENNROOK_BUILT_URL_SCHEME) : configured;
    }();
    return scheme;
}

std::optional<QString> widgetContainerPath()
{
    // Asked each time: tests and a changed environment move the data folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return std::nullopt;
    return data + u'/' + widgetAppGroupIdentifier();
}

std::expected<QString, QString> ensureWidgetContainer()
{
    const std::optional<QString> path = widgetContainerPath();
    if (!path) return std::unexpected(QStringLiteral("The system gives no folder for user data."));
    // The error text from making the folder goes to the caller unchanged.
    if (auto made = platform::ensureOwnerOnlyDir(*path); !made) return std::unexpected(made.error());
    return *path;
}

std::optional<QString> widgetContainerEntry(const QString& name)
{
    const std::optional<QString> container = widgetContainerPath();
    if (!container) return std::nullopt;
    return *container + u'/' + name;
}

std::optional<QString> widgetSnapshotPath() { return widgetContainerEntry(QLatin1String(kWidgetSnapshotFileName)); }

QString widgetPictureName(const QString& identifier)
{
    QString name;
    name.reserve(identifier.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, identifier);
    qsizetype start = 0;
    // toNextBoundary gives -1 once no boundary is left, which ends the loop; an empty identifier
    // gives an empty name.
    for (qsizetype end = finder.toNextBoundary(); end != -1 && start < identifier.size(); end = finder.toNextBoundary()) {
        const QStringView character = QStringView(identifier).mid(start, end - start);
        // The first code point decides for the whole character: an "e" followed by a combining
        // accent is kept with its accent, as the "e" is alphabetic.
        const char32_t first = character.toUcs4().value(0);
        const bool keeps = first == U'-' || u_hasBinaryProperty(UChar32(first), UCHAR_ALPHABETIC)
                           || u_getIntPropertyValue(UChar32(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
        if (keeps)
            name += character;
        else
            name += u'_';
        start = end;
    }
    return name;
}

std::optional<QUrl> widgetPictureURL(const QString& identifier, const QString& folder, const QString& extension)
{
    const std::optional<QString> folderPath = widgetContainerEntry(folder);
    if (!folderPath) return std::nullopt;
    return QUrl::fromLocalFile(*folderPath + u'/' + widgetPictureName(identifier) + extension);
}

std::optional<QUrl> cardPictureURL(const QString& cardId)
{
    return widgetPictureURL(cardId, QLatin1String(kWidgetCardsFolderName), QStringLiteral(".jpg"));
}

std::optional<QUrl> brandPictureURL(const QString& brandId)
{
    return widgetPictureURL(brandId, QLatin1String(kWidgetBrandsFolderName), QStringLiteral(".png"));
}

std::optional<QUrl> widgetLink(const QString& page)
{
    // StrictMode makes a page with a bare space invalid, where the default TolerantMode would
    // encode it.
    const QUrl url(widgetURLScheme() + QStringLiteral("://open/") + page, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

std::optional<QUrl> cardWidgetLink(const QString& cardId) { return widgetLink(QStringLiteral("card/") + cardId); }

}  // namespace pennrook::shared
