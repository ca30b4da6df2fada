#pragma once

#include "program/ModelContext.h"

#include <memory>

namespace settingstest {

// A test fixture over the application model (`Base` has `model`) that also lends the model's parts
// as the settings window hands them to its sections. Made on first use, once the model is there.
template <class Base>
class WithSectionContext : public Base {
protected:
    pennrook::app::AreaContext& context()
    {
        if (!m_context) m_context = std::make_unique<pennrook::program::ModelContext>(*this->model);
        return *m_context;
    }

private:
    std::unique_ptr<pennrook::program::ModelContext> m_context;
};

}  // namespace settingstest
