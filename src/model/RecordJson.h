#pragma once

// What every record of the document needs for its JSON form: the typed reader and writer and the
// error of a failed decoding. Record sources include "platform/JsonWriter.h" for the writing side.

#include "platform/JsonReader.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>
#include <optional>
#include <string_view>
#include <utility>

namespace pennrook::platform {
class JsonWriter;
}

namespace pennrook::model {

using platform::DecodeError;
using platform::JsonReader;
using platform::JsonWriter;

}  // namespace pennrook::model
