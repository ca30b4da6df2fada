#include "store/StoreHooks.h"

namespace pennrook::store {

StoreHooks& storeHooks()
{
    static StoreHooks hooks;
    return hooks;
}

}  // namespace pennrook::store
