#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

namespace pennrook::locale {

// The process-wide instance of a preference store: created on first use by a thread-safe one-time
// initialisation, never destroyed (views may still read it during shutdown), and always living on
// the main thread so that its signals reach the views there.
template <class Store>
Store& sharedStore()
{
    static Store* const instance = [] {
        auto* store = new Store();
        if (auto* app = QCoreApplication::instance(); app && store->thread() != app->thread())
            store->moveToThread(app->thread());
        return store;
    }();
    return *instance;
}

}  // namespace pennrook::locale
