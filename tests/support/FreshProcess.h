#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

namespace testsupport {

// For a test that needs a process nothing has touched yet (GLib keeps the first session-bus
// connection a process makes for good, so a test of "no bus" cannot follow one that connected):
// runs the current test again in a new run of the test program and reports how it went. Returns
// true in that new run, where the test goes on to its checks, and false in the run that started it,
// which has nothing more to do.
//
//     if (!testsupport::inFreshProcess()) return;
//
// `environment` adds to (or replaces in) the new run's environment, e.g. a platform of another
// screen size.
bool inFreshProcess(const QMap<QString, QString>& environment = {});

}  // namespace testsupport
