#pragma once

// What every record header needs to declare its JSON form: the codecs, the error of a failed
// decoding, and the typed reader and writer by name. The form itself, one table of fields per
// record, is in "model/document/RecordFields.h", which the record sources include with the reader.

#include "platform/CompactOptional.h"
#include "platform/JsonCodec.h"
#include "platform/JsonUnknownMembers.h"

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
using platform::OptionalDouble;
using platform::OptionalText;
using platform::UnknownMembers;

}  // namespace pennrook::model
