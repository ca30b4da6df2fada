/*
 * Reading checks the size, then picks the binary or XML reader by the first bytes; writing builds
 * a libplist tree from the entries and serialises it.
 */
#include "platform/PropertyList.h"

#include "platform/BinaryPropertyListReader.h"
#include "platform/XmlPropertyListReader.h"

#include <plist/plist.h>

#include <memory>

namespace pennrook::platform {

namespace {

// Freeing a dictionary node frees its children too, so only the root needs an owner.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

plist_t nodeOf(const PropertyList::Value& value)
{
    struct Visitor {
        plist_t operator()(bool b) const { return plist_new_bool(b ? 1 : 0); }
        plist_t operator()(qint64 i) const { return plist_new_uint(uint64_t(i)); }
        plist_t operator()(double d) const { return plist_new_real(d); }
        plist_t operator()(const QString& s) const { return plist_new_string(s.toUtf8().constData()); }
        plist_t operator()(const QByteArray& b) const { return plist_new_data(b.constData(), uint64_t(b.size())); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

std::expected<PropertyList::Dictionary, PropertyListError> PropertyList::readDictionary(QByteArrayView bytes)
{
    // Exactly 16,777,216 bytes still pass; one more is refused.
    if (bytes.size() > maxBytes) return std::unexpected(PropertyListError{QStringLiteral("Property list: too large")});
    // Only the six letters are compared, not the version digits after them. Everything else, empty
    // input included, goes to the XML reader.
    if (bytes.startsWith("bplist")) return readBinaryPropertyList(bytes);
    return readXmlPropertyList(bytes);
}

QByteArray PropertyList::writeBinaryDictionary(const Dictionary& entries)
{
    const PlistPtr root(plist_new_dict());
    // The dictionary takes over each value node, so none may be freed here.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        plist_dict_set_item(root.get(), it.key().toUtf8().constData(), nodeOf(it.value()));
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &bin, &length);
    // Copies the bytes, so libplist's buffer can be released before returning.
    QByteArray out(bin, qsizetype(length));
    plist_to_bin_free(bin);
    return out;
}

}  // namespace pennrook::platform
