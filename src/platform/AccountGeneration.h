#pragma once

#include <QtCore/QtGlobal>

namespace pennrook::platform {

// The process-wide account generation: it moves on whenever the signed-in account (or what the
// application holds of it) changes, so asynchronous work can tell that the session it started for
// is gone. Changed on the GUI thread only; read anywhere.
quint64 currentAccountGeneration();
void advanceAccountGeneration();

// Notes the generation when made; after every wait, work checks isCurrent() and drops its result
// when the account moved on meanwhile.
class AccountGenerationGuard {
public:
    AccountGenerationGuard() : m_generation(currentAccountGeneration()) {}
    bool isCurrent() const { return m_generation == currentAccountGeneration(); }
    quint64 generation() const { return m_generation; }

private:
    quint64 m_generation;
};

}  // namespace pennrook::platform
