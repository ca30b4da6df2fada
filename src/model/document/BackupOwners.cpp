/*
 * Strips owner markers by writing the document to JSON, editing the generic tree and decoding it
 * again. The input is left untouched, and a failure at any step returns its message instead of a
 * document.
 */
#include "model/document/BackupOwners.h"

#include "model/document/AppData.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

namespace pennrook::model {

namespace {

// Erases first, then descends into what remains, so
// {"ownerAccountId":1,"a":[{"ownerAccountId":2}]} becomes {"a":[{}]}. Objects without the marker
// are just walked through.
void dropOwnerMarkers(boost::json::value& value)
{
    if (auto* object = value.if_object()) {
        object->erase("ownerAccountId");
        for (auto& member : *object) dropOwnerMarkers(member.value());
    } else if (auto* array = value.if_array()) {
        for (auto& element : *array) dropOwnerMarkers(element);
    }
}

}  // namespace

std::expected<AppData, QString> documentWithoutOwners(const AppData& document)
{
    auto encoded = platform::encodeJson(document, qsizetype(1) << 20);
    if (!encoded) return std::unexpected(encoded.error().message());
    boost::system::error_code failure;
    // With the error code passed in, malformed text is reported through failure rather than
    // thrown.
    boost::json::value tree = boost::json::parse(std::string_view(encoded->constData(), size_t(encoded->size())), failure);
    if (failure) return std::unexpected(QString::fromStdString(failure.message()));
    dropOwnerMarkers(tree);
    const std::string text = boost::json::serialize(tree);
    auto parsed = platform::JsonDocument::parse(QByteArray(text.data(), qsizetype(text.size())));
    if (!parsed) return std::unexpected(parsed.error().message());
    auto decoded = AppData::decode(parsed->root());
    if (!decoded) return std::unexpected(decoded.error().message());
    return std::move(*decoded);
}

}  // namespace pennrook::model
