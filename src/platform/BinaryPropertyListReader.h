#pragma once

#include "platform/PropertyList.h"

namespace pennrook::platform {

// Reads a binary property list ("bplist00") whose top object is a dictionary of text keys and
// scalar values (Boolean, integer, real, text, bytes).
//
// Every offset, reference and length is checked against the file before it is followed, every
// object is decoded at most once (a value shared by many keys costs nothing more), and whatever
// lies outside that shape is refused: other object kinds, containers inside the dictionary (so no
// reference can lead back into it), U+0000 or broken UTF-16 in a text, a key given twice.
std::expected<PropertyList::Dictionary, PropertyListError> readBinaryPropertyList(QByteArrayView bytes);

}  // namespace pennrook::platform
