#pragma once

#include <QtCore/QString>

namespace testsupport {

// Where the test programs find their inputs and put their outputs. Kept out of the compile
// definitions of every test file, so that a build in another folder still hits the compiler cache.
QString testsDir();              // tests/ in the sources
QString buildDir();              // the build folder
QString devServerPath();         // the development server program
QString storeBurstClientPath();  // a store client as a process of its own (support/storeclient/)

}  // namespace testsupport
