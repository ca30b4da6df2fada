/*
 * Wraps each path macro in a QStringLiteral, so the build must define every one as a quoted
 * string.
 */
#include "support/TestPaths.h"

namespace testsupport {

QString testsDir()
{
    return QStringLiteral(PENNROOK_TESTS_DIR);
}

QString buildDir()
{
    return QStringLiteral(PENNROOK_BUILD_DIR);
}

QString devServerPath()
{
    return QStringLiteral(PENNROOK_DEVSERVER_PATH);
}

QString storeBurstClientPath()
{
    return QStringLiteral(PENNROOK_STORE_BURST_CLIENT_PATH);
}

}  // namespace testsupport
