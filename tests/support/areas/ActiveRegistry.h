#pragma once

#include "ui/page/Registry.h"

// Makes a registry the one the views read for the life of the object, and the one before it again
// afterwards.
class ActiveRegistry {
public:
    explicit ActiveRegistry(pennrook::features::Registry registry)
        : m_previous(&pennrook::features::Registry::active()), m_registry(std::move(registry))
    {
        pennrook::features::Registry::activate(&m_registry);
    }
    ~ActiveRegistry() { pennrook::features::Registry::activate(m_previous); }
    ActiveRegistry(const ActiveRegistry&) = delete;
    ActiveRegistry& operator=(const ActiveRegistry&) = delete;

private:
    const pennrook::features::Registry* m_previous;
    pennrook::features::Registry m_registry;
};
