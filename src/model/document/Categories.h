#pragma once

#include "model/document/RecordJson.h"

namespace pennrook::model {

// The user's own categories per kind, each entry both key and name, in the user's order. The two
// version markers record that the lists were brought up to date by the category migration.
struct CustomCategories {
    qint64 spendingVersion = 0;
    qint64 assetVersion = 0;
    QList<QString> expense;
    QList<QString> income;
    QList<QString> asset;
    QList<QString> bill;

    // The value of a new document: both markers 1 and four empty lists.
    static CustomCategories initial();
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<CustomCategories, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const CustomCategories&) const = default;
};

// The user's names for built-in category keys, per kind.
struct BuiltInCategoryOverrides {
    QMap<QString, QString> expense;
    QMap<QString, QString> income;
    QMap<QString, QString> asset;
    QMap<QString, QString> bill;

    static BuiltInCategoryOverrides empty() { return {}; }
    UnknownMembers unknownMembers{};  // what a newer version wrote, kept as it was

    static std::expected<BuiltInCategoryOverrides, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const BuiltInCategoryOverrides&) const = default;
};

}  // namespace pennrook::model
