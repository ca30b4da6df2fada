#pragma once

// The document by name, for a header that only passes it by reference or pointer or declares
// functions that take or return one. A source that reads, builds or copies a document includes
// "model/document/AppData.h" (and with it every record's header).

namespace pennrook::model {

struct AppData;

}  // namespace pennrook::model
