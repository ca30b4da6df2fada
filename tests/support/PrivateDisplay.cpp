/*
 * Runs a test on an X server started for it, and asks that server over xcb what it shows. The run
 * that starts the server reads the display number from its output, waits for a window manager if
 * one is wanted, hands the display to a second run through the environment, and stops both helpers
 * afterwards. In the second run the pixel and window queries go through Qt's own X connection, so
 * they give empty results on other platforms. The picture comparison needs no display.
 */
#include "support/PrivateDisplay.h"

#include "privatebus/HelperProcess.h"
#include "support/FreshProcess.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {

// Waits until a window manager runs on `display`: it names its check window on the root window.
bool windowManagerRuns(const QByteArray& display)
{
    // xcb_connect reports failure through an error state on the object it returns, which still has
    // to be disconnected.
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    // The length leaves out the terminating zero: sizeof gives 25, the name sent has 24
    // characters.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kCheck - 1, kCheck), nullptr);
    bool runs = false;
    if (atom) {
        // The manager sets the property some time after its process starts, so the root is asked
        // again every 20 ms for up to ten seconds; an unset property comes back with length 0.
        QDeadlineTimer deadline(10'000);
        while (!runs && !deadline.hasExpired()) {
            xcb_get_property_reply_t* property =
                xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            runs = property && xcb_get_property_value_length(property) > 0;
            std::free(property);
            if (!runs) QThread::msleep(20);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return runs;
}

}  // namespace

bool onPrivateDisplay(DisplayDesktop desktop)
{
    // The run started below has QT_QPA_PLATFORM set to xcb, so it turns off here instead of
    // starting a further server.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return inFreshProcess();
    QProcess server;
    pennrook::privatebus::startsAsHelper(server);
    server.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd: the server picks a display no one uses and writes its number once it takes clients.
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted(5000)) {
        ADD_FAILURE() << "Xvfb did not start (scripts/setup installs it)";
        return false;
    }
    QDeadlineTimer deadline(10'000);
    // Output can arrive in pieces, so this waits for a whole line; it gives up at the deadline or
    // as soon as the server exits.
    while (!server.canReadLine() && !deadline.hasExpired() && server.state() == QProcess::Running)
        server.waitForReadyRead(int(deadline.remainingTime()));
    const QString number = QString::fromUtf8(server.readLine()).trimmed();
    // Declared outside the branches so the shutdown below can ask its state; one never started is
    // NotRunning and is skipped.
    QProcess manager;
    if (number.isEmpty()) {
        ADD_FAILURE() << "Xvfb named no display";
    } else {
        const QString display = u':' + number;
        bool ready = true;
        if (desktop == DisplayDesktop::windowManager) {
            pennrook::privatebus::startsAsHelper(manager);
            manager.setStandardOutputFile(QProcess::nullDevice());
            manager.setStandardErrorFile(QProcess::nullDevice());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), display);
            manager.setProcessEnvironment(environment);
            manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            ready = manager.waitForStarted(5000) && windowManagerRuns(display.toLocal8Bit());
            if (!ready) ADD_FAILURE() << "openbox did not start on the display (scripts/setup installs it)";
        }
        // The result is dropped because this run only hosts the display: it answers false whatever
        // the other run did.
        if (ready) inFreshProcess({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}, {QStringLiteral("DISPLAY"), display}});
    }
    // The manager is a client of the server, so it is stopped first, while its display still
    // exists. Each gets five seconds to end before it is killed.
    if (manager.state() != QProcess::NotRunning) {
        manager.terminate();
        if (!manager.waitForFinished(5000)) manager.kill();
    }
    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();
    return false;
}

QImage displayedPixels(const QWindow& window, const QRect& area)
{
    // The native interface is null on any platform but X11, which leaves the connection null too.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || area.isEmpty()) return {};
    // The coordinates are relative to the window, and ~0u asks for all colour planes. The server
    // answers with an error, seen here as a null reply, when the area reaches outside the window.
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_drawable_t(window.winId()), int16_t(area.x()), int16_t(area.y()),
                         uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr);
    if (!reply) return {};
    QImage image(area.size(), QImage::Format_RGB32);
    const int length = xcb_get_image_data_length(reply);
    const size_t rowBytes = size_t(area.width()) * 4;
    // The copy below relies on four bytes a pixel and unpadded rows: an area of 100 by 50 must
    // come as 20000 bytes. Any other depth or length yields a null image.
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

QList<QRect> shownTopLevelWindows()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QList<QRect> shown;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return shown;
    // The array lies inside the tree reply, so that reply is freed only after the loop. X lists
    // the children from bottom to top, and the result keeps that order.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        // A window can be destroyed between the tree query and this one; its reply is then null
        // and it is left out, as unmapped windows are.
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable) continue;
        if (xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr)) {
            shown.append(QRect(geometry->x, geometry->y, geometry->width, geometry->height));
            std::free(geometry);
        }
    }
    std::free(tree);
    return shown;
}

int farthestChannel(const QImage& a, const QImage& b)
{
    // One more than the largest possible channel difference, 255, so it cannot be mistaken for a
    // measured one.
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Alpha is not compared. For (10, 20, 30) against (12, 20, 25) the differences are 2,
            // 0 and 5, so the pixel counts as 5.
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

}  // namespace testsupport
