#pragma once

#include <QtCore/QString>

namespace testsupport {

// A death test in the "threadsafe" style runs its statement in a new run of the test program, with
// temporary folders (and a home) of its own. What the statement must reach of the test's run (the
// file the test checks afterwards) is handed over through the environment: in the test's run this
// notes `value` under `name` and returns it; in the death test's run it returns what the test's run
// noted, whatever `value` is there.
QString handedToDeathTest(const char* name, const QString& value);

}  // namespace testsupport
