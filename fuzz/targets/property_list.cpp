// A preference value from a backup: a property list in either form. What reads must write (with
// libplist) and read back to the same dictionary.

#include "FuzzSupport.h"

#include "platform/PropertyList.h"

#include <cmath>

using pennrook::platform::PropertyList;

namespace PENNROOK_FUZZ_FILE {

bool sameValue(const PropertyList::Value& a, const PropertyList::Value& b)
{
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    if (x && y && std::isnan(*x)) return std::isnan(*y);
    return a == b;
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(property_list)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    pennrook::fuzz::initialize();
    const auto read = PropertyList::readDictionary(QByteArrayView(data, qsizetype(size)));
    if (!read) {
        PENNROOK_FUZZ_CHECK(!read.error().message().isEmpty());
        return 0;
    }
    const auto back = PropertyList::readDictionary(PropertyList::writeBinaryDictionary(*read));
    PENNROOK_FUZZ_CHECK(back.has_value());
    PENNROOK_FUZZ_CHECK(back->keys() == read->keys());
    for (auto it = read->cbegin(); it != read->cend(); ++it) PENNROOK_FUZZ_CHECK(sameValue(back->value(it.key()), *it));
    return 0;
}
