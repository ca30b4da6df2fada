#pragma once

#include "model/document/AppData.h"
#include "model/document/StateValidation.h"
#include "platform/PropertyList.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>
#include <optional>

namespace pennrook::model {

// A backup: one JSON file with the whole document, the account's capture files and a chosen set
// of preferences. `read` is the one way into the app for such a file (and for cache files that are
// not in the cache's own form), so it checks everything it returns.
struct BackupArchive {
    // The start of a backup, checked before the rest.
    struct Header {
        QString app;
        qint64 version = 0;

        static std::expected<Header, DecodeError> decode(const JsonReader& reader);
        void encode(JsonWriter& writer) const;
        bool operator==(const Header&) const = default;
    };

    static inline const QString appMarker = QStringLiteral("pennrook");
    static constexpr qint64 currentVersion = 2;
    static constexpr qsizetype maxFileBytes = 60000000;
    static constexpr qsizetype maxLocalFileBytes = 20000000;
    static constexpr qsizetype maxPreferenceBytes = 1000000;
    // An account's own files, named as in its folder (and as a backup carries them): the capture
    // settings and the folder of receipt pictures.
    static constexpr QLatin1String automationFile{"automation.json"};
    static constexpr QLatin1String receiptsFolder{"Receipts"};

    QString app = appMarker;
    qint64 version = currentVersion;
    QString exportedAt;  // ISO 8601 in UTC, whole seconds, "Z"
    QString baseCurrency = AppData::baseCurrencyCode();
    AppData data;
    // Capture files by relative path: "automation.json" and "Receipts/<name>.jpg".
    std::optional<QMap<QString, QByteArray>> localFiles;
    // Preference values by key, each a property list {"value": ...}.
    std::optional<QMap<QString, QByteArray>> preferences;
    std::optional<QString> sourceAccount;

    static std::expected<BackupArchive, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const BackupArchive&) const = default;

    // Reads a backup (version 1 or 2), a cache-style {"state": document} or a bare document.
    static std::expected<BackupArchive, DocumentError> read(const QByteArray& bytes);

    // Every local file path must stay inside the account's capture folder.
    std::expected<void, InvalidDocument> validateLocalFiles() const;

    // The preferences a backup may carry, in their fixed order.
    static const QList<QString>& allowedPreferenceKeys();
    // The text preferences with a fixed list of values.
    static const QMap<QString, QList<QString>>& preferenceChoices();
    // Whether a stored preference entry may be restored: a known key and an allowed value.
    static bool isAllowedPreference(const QString& key, const QByteArray& bytes);
    static QMap<QString, QByteArray> filteringPreferences(const QMap<QString, QByteArray>& preferences);
    // The value a writer stores for a preference the account has not set; none for some keys.
    static std::optional<platform::PropertyList::Value> defaultPreference(const QString& key);
    // A preference value in its stored form: a binary property list {"value": value}.
    static QByteArray encodePreferenceValue(const platform::PropertyList::Value& value);
};

}  // namespace pennrook::model
