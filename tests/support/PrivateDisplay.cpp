#include "support/PrivateDisplay.h"

#include "support/FreshProcess.h"
#include "support/HelperProcess.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace testsupport {

bool onPrivateDisplay()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return inFreshProcess();
    QProcess server;
    startsAsHelper(server);
    server.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd: the server picks a display no one uses and writes its number once it takes clients.
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted(5000)) {
        ADD_FAILURE() << "Xvfb did not start (scripts/setup installs it)";
        return false;
    }
    QDeadlineTimer deadline(10'000);
    while (!server.canReadLine() && !deadline.hasExpired() && server.state() == QProcess::Running)
        server.waitForReadyRead(int(deadline.remainingTime()));
    const QString number = QString::fromUtf8(server.readLine()).trimmed();
    if (number.isEmpty()) {
        ADD_FAILURE() << "Xvfb named no display";
    } else {
        inFreshProcess({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}, {QStringLiteral("DISPLAY"), u':' + number}});
    }
    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();
    return false;
}

QImage displayedPixels(const QWindow& window, const QRect& area)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || area.isEmpty()) return {};
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_drawable_t(window.winId()), int16_t(area.x()), int16_t(area.y()),
                         uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr);
    if (!reply) return {};
    QImage image(area.size(), QImage::Format_RGB32);
    const int length = xcb_get_image_data_length(reply);
    const size_t rowBytes = size_t(area.width()) * 4;
    if (reply->depth == 24 && size_t(length) == rowBytes * size_t(area.height())) {
        const uint8_t* data = xcb_get_image_data(reply);
        for (int y = 0; y < area.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            std::memcpy(row, data + size_t(y) * rowBytes, rowBytes);
            // The fourth byte of a 24-bit pixel is no colour's: opaque, as the window is.
            for (int x = 0; x < area.width(); ++x) row[x] |= 0xff000000u;
        }
    } else {
        image = QImage();
    }
    std::free(reply);
    return image;
}

int farthestChannel(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

}  // namespace testsupport
