#pragma once

// The layout of a parsed JSON document that readers walk. The reader (JsonReader.h) and the
// decoding on several threads (JsonListInParallel.h) both build on it.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace pennrook::platform::json_detail {

// A parsed document is one flat array of nodes in document order (a "tape"): a container is
// followed by its children, and every node knows where the next sibling starts, so skipping a
// subtree is one step. Texts point into the document's own copy of the input when they had no
// escapes, else into its arena. Reading members and elements walks this array without any
// allocation, and a document is freed in a few blocks.
struct Tape;

struct Node {
    enum Kind : quint8 { null, boolean, int64, uint64, number, string, array, object };
    const char* key = nullptr;  // member key (nullptr for list elements and the top level)
    union {
        double number;
        qint64 int64;
        quint64 uint64;
        const char* text;
        bool boolean;
        const Tape* tape;  // in the node before the top level: the document it belongs to
    } v{};
    quint32 next = 0;        // index of the node after this one and its children
    quint32 length = 0;      // text length, or number of children
    quint32 keyLength = 0;
    Kind kind = null;
    // A member whose key occurs again later in its object: the later one wins, as with every
    // reader of JSON objects into maps, and this one is skipped.
    bool shadowed = false;
    // A number written with a fraction or an exponent whose value, as written, is a whole number
    // within the signed 64-bit range that the double holds exactly ("1e3", "-2.0"). Integers read
    // from other such numbers would be rounded ones: "-9223372036854775809" reads as -2^63.
    bool exactWhole = false;
};

// Texts of a document as QStrings; equal short texts share one string.
QString textOf(const Node* base, const Node* node);

}  // namespace pennrook::platform::json_detail
