/*
 * Resolves a DefaultsRef to its suite on each dereference.
 */
#include "locale/PreferenceKeys.h"

#include "platform/UserDefaults.h"

namespace pennrook::locale {

platform::UserDefaults& DefaultsRef::operator*() const
{
    // A given suite isn't owned, so it must outlive this reference.
    return m_defaults ? *m_defaults : platform::UserDefaults::standard();
}

}  // namespace pennrook::locale
