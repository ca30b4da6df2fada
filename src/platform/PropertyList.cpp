#include "platform/PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace pennrook::platform {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

PropertyList::Value valueOf(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        // libplist keeps every integer as 64 unsigned bits; negative ones come back in two's
        // complement.
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return qint64(u);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        QString text = QString::fromUtf8(s);
        std::free(s);
        return text;
    }
    case PLIST_DATA: {
        char* data = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &data, &length);
        QByteArray bytes(data, qsizetype(length));
        std::free(data);
        return bytes;
    }
    default: return std::monostate();
    }
}

plist_t nodeOf(const PropertyList::Value& value)
{
    struct Visitor {
        plist_t operator()(std::monostate) const { return nullptr; }
        plist_t operator()(bool b) const { return plist_new_bool(b ? 1 : 0); }
        plist_t operator()(qint64 i) const { return plist_new_uint(uint64_t(i)); }
        plist_t operator()(double d) const { return plist_new_real(d); }
        plist_t operator()(const QString& s) const { return plist_new_string(s.toUtf8().constData()); }
        plist_t operator()(const QByteArray& b) const { return plist_new_data(b.constData(), uint64_t(b.size())); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

std::optional<QMap<QString, PropertyList::Value>> PropertyList::readDictionary(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() > maxBytes) return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), uint32_t(bytes.size()), &raw);
    const PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;

    QMap<QString, Value> entries;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(root.get(), &it);
    if (!it) return entries;
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root.get(), it, &key, &value);
        if (!key) break;
        entries.insert(QString::fromUtf8(key), valueOf(value));
        std::free(key);
    }
    std::free(it);
    return entries;
}

QByteArray PropertyList::writeBinaryDictionary(const QMap<QString, Value>& entries)
{
    const PlistPtr root(plist_new_dict());
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (plist_t node = nodeOf(it.value())) plist_dict_set_item(root.get(), it.key().toUtf8().constData(), node);
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bin, &length);
    QByteArray out(bin, qsizetype(length));
    plist_to_bin_free(bin);
    return out;
}

}  // namespace pennrook::platform
