#pragma once

#include "platform/PropertyList.h"

namespace pennrook::platform {

// Reads an XML property list whose top level is a dictionary of text keys and scalar values:
// <plist><dict><key>…</key> then <true/>, <false/>, <integer>, <real>, <string> or <data>, …
// </dict></plist>. Anything else (dates, lists, nested dictionaries, other elements, text holding
// U+0000, numbers that do not fit, a key given twice, entity declarations) is refused; nothing is
// ever fetched from outside.
std::expected<PropertyList::Dictionary, PropertyListError> readXmlPropertyList(QByteArrayView bytes);

}  // namespace pennrook::platform
