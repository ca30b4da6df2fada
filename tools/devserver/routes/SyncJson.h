#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <boost/json/object.hpp>
#include <boost/json/serializer.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <concepts>

// The sync routes' JSON: texts written in one piece, and documents told apart and compared as a
// document means them (numbers by value, members in any order, null as missing).
namespace devserver::syncing {

namespace json = boost::json;

// JSON text written straight into the bytes that are stored or sent (no second copy of a document
// that may be tens of megabytes). Objects are written as they are: taken as a json::value, an object
// would first be copied whole into a temporary value, block by block from the heap.
template <class Json>
    requires std::same_as<Json, json::value> || std::same_as<Json, json::object>
QByteArray syncJsonText(const Json& value, qsizetype expectedBytes = 0)
{
    json::serializer writer;
    writer.reset(&value);
    // Room for the text expected at once: a large document grown by doubling is copied again and
    // again.
    QByteArray out(expectedBytes > 0 ? expectedBytes + 64 * 1024 : 0, Qt::Uninitialized);
    qsizetype used = 0;
    while (!writer.done()) {
        if (out.size() - used < 4096) out.resize(std::max<qsizetype>(out.size() * 2, 64 * 1024));
        used += qsizetype(writer.read(out.data() + used, size_t(out.size() - used)).size());
    }
    out.truncate(used);
    return out;
}

// A number for a document such that documents `sameJson` takes for equal get the same number:
// numbers by value, members in any order, a member holding null counted as missing. Documents with
// different numbers differ; documents with the same number are compared in full.
quint64 fingerprintOf(const json::value& v);
quint64 fingerprintOf(const json::object& o);

// JSON equality as a document means it: numbers by value (2 and 2.0 are the same amount), object
// keys in any order, and a member holding null alike to a missing one. Documents are compared as
// they stand: a json::object passed where a json::value is taken would be copied whole into a
// temporary value first.
bool sameJson(const json::value& a, const json::value& b);
bool sameJson(const json::object& x, const json::object& y);

}  // namespace devserver::syncing
