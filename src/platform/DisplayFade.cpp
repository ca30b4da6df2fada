#include "platform/DisplayFade.h"
#include "platform/PhaseProbe.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <unordered_map>
#include <vector>

namespace pennrook::platform {

namespace {

// A reply the library allocated, freed with it.
template <typename T>
struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

xcb_connection_t* displayConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

// What one display can do, asked once, and the shared memory of the two pictures, kept from one
// fade to the next of the same size (a page area's pictures are some 4 MB each: making them anew
// for every fade would cost a page fault for each 4 KB written into them).
struct DisplayFade::Display {
    struct Shared {
        xcb_shm_seg_t segment = 0;
        uchar* pixels = nullptr;
        xcb_pixmap_t pixmap = 0;
        xcb_render_picture_t picture = 0;
    };

    xcb_connection_t* connection = nullptr;
    bool usable = false;
    xcb_render_pictformat_t rgb24 = 0;  // 24-bit colour, no alpha: the pictures' pixels
    std::unordered_map<xcb_visualid_t, xcb_render_pictformat_t> visualFormats;
    std::unordered_map<xcb_window_t, bool> windowsInRgb24;
    Shared pictures[2];  // from, to
    QSize size;
    // The display may still be reading the pictures' memory for steps it was sent.
    bool drawnSinceSync = false;
    bool inUse = false;
    // The pictures' pages being filled ahead of the first fade (prepare).
    std::future<void> touching;

    // Unless told, as Qt's own window painting is, not to share memory with the display.
    explicit Display(xcb_connection_t* c) : connection(c) { usable = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM") && ask(); }

    bool ask()
    {
        xcb_connection_t* c = connection;
        const xcb_query_extension_reply_t* render = xcb_get_extension_data(c, &xcb_render_id);
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
        if (!render || !render->present || !shm || !shm->present) return false;
        // Solid fills (the fade's level) came with version 0.10.
        const Reply<xcb_render_query_version_reply_t> renderVersion(
            xcb_render_query_version_reply(c, xcb_render_query_version(c, 0, 11), nullptr));
        if (!renderVersion || (renderVersion->major_version == 0 && renderVersion->minor_version < 10)) return false;
        const Reply<xcb_shm_query_version_reply_t> shmVersion(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
        if (!shmVersion || !shmVersion->shared_pixmaps || shmVersion->pixmap_format != XCB_IMAGE_FORMAT_Z_PIXMAP) return false;
        // The pictures' bytes as they are: 24-bit colour in 32 bits, the low byte first.
        const xcb_setup_t* setup = xcb_get_setup(c);
        if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
        bool fourBytes = false;
        for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
            if (it.data->depth == 24) fourBytes = it.data->bits_per_pixel == 32;
        if (!fourBytes) return false;
        const Reply<xcb_render_query_pict_formats_reply_t> formats(
            xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
        if (!formats) return false;
        for (auto it = xcb_render_query_pict_formats_formats_iterator(formats.get()); it.rem; xcb_render_pictforminfo_next(&it)) {
            const xcb_render_pictforminfo_t& f = *it.data;
            const xcb_render_directformat_t& d = f.direct;
            if (f.type == XCB_RENDER_PICT_TYPE_DIRECT && f.depth == 24 && d.red_shift == 16 && d.red_mask == 0xff
                && d.green_shift == 8 && d.green_mask == 0xff && d.blue_shift == 0 && d.blue_mask == 0xff && d.alpha_mask == 0)
                rgb24 = f.id;
        }
        if (!rgb24) return false;
        for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem; xcb_render_pictscreen_next(&s))
            for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d))
                for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v))
                    visualFormats[v.data->visual] = v.data->format;
        return true;
    }

    bool windowInRgb24(xcb_window_t window)
    {
        const auto known = windowsInRgb24.find(window);
        if (known != windowsInRgb24.end()) return known->second;
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
        if (!attributes) return false;  // gone: asked again if it comes back
        const auto format = visualFormats.find(attributes->visual);
        const bool rgb = format != visualFormats.end() && format->second == rgb24;
        windowsInRgb24.emplace(window, rgb);
        return rgb;
    }

    // Waits until the display has done everything it was sent, so the pictures' memory can be
    // written again.
    void sync()
    {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        drawnSinceSync = false;
    }

    void release()
    {
        if (touching.valid()) touching.wait();
        touching = {};
        if (drawnSinceSync) sync();
        for (Shared& shared : pictures) {
            if (shared.picture) xcb_render_free_picture(connection, shared.picture);
            if (shared.pixmap) xcb_free_pixmap(connection, shared.pixmap);
            if (shared.segment) xcb_shm_detach(connection, shared.segment);
            if (shared.pixels) shmdt(shared.pixels);
            shared = {};
        }
        size = QSize();
    }

    // Memory for two pictures of `pictureSize`, shared with the display and owned by this user
    // alone. The display could write it (a pixmap over memory shared read only is refused), but
    // nothing is ever drawn into these pixmaps: they are only read from.
    bool share(QSize pictureSize, xcb_drawable_t drawable)
    {
        release();
        const size_t bytes = size_t(pictureSize.width()) * size_t(pictureSize.height()) * 4;
        for (Shared& shared : pictures) {
            const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            if (id < 0) return false;
            void* pixels = shmat(id, nullptr, 0);
            if (pixels == reinterpret_cast<void*>(-1)) {
                shmctl(id, IPC_RMID, nullptr);
                return false;
            }
            shared.pixels = static_cast<uchar*>(pixels);
            shared.segment = xcb_generate_id(connection);
            xcb_generic_error_t* error = xcb_request_check(connection, xcb_shm_attach_checked(connection, shared.segment, id, 0));
            // The segment goes once both sides have let go of it.
            shmctl(id, IPC_RMID, nullptr);
            if (error) {
                std::free(error);
                shared.segment = 0;
                return false;
            }
            shared.pixmap = xcb_generate_id(connection);
            error = xcb_request_check(connection, xcb_shm_create_pixmap_checked(connection, shared.pixmap, drawable,
                                                                                uint16_t(pictureSize.width()), uint16_t(pictureSize.height()),
                                                                                24, shared.segment, 0));
            if (error) {
                std::free(error);
                shared.pixmap = 0;
                return false;
            }
            shared.picture = xcb_generate_id(connection);
            xcb_render_create_picture(connection, shared.picture, shared.pixmap, rgb24, 0, nullptr);
        }
        size = pictureSize;
        return true;
    }

    // Whether the pictures' memory can be written now.
    bool touched()
    {
        if (touching.valid() && touching.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        touching = {};
        return true;
    }

    // The first write of each page of fresh memory costs a fault of its own (some two thousand for a
    // page area's two pictures): taken on a thread of its own, not by the fade's first frame.
    void touchAhead()
    {
        const size_t bytes = size_t(size.width()) * size_t(size.height()) * 4;
        uchar* const first = pictures[0].pixels;
        uchar* const second = pictures[1].pixels;
        touching = std::async(std::launch::async, [first, second, bytes] {
            std::memset(first, 0, bytes);
            std::memset(second, 0, bytes);
        });
    }
};

DisplayFade::DisplayFade(Display& display, unsigned window, QPoint at, QSize size)
    : m_display(display), m_window(window), m_at(at), m_size(size)
{
    m_windowPicture = xcb_generate_id(display.connection);
    xcb_render_create_picture(display.connection, m_windowPicture, window, display.rgb24, 0, nullptr);
    display.inUse = true;
}

DisplayFade::~DisplayFade()
{
    xcb_render_free_picture(m_display.connection, m_windowPicture);
    xcb_flush(m_display.connection);
    m_display.inUse = false;
}

std::unique_ptr<DisplayFade> DisplayFade::start(const QWindow& window, const QImage& from, const QImage& to, QPoint at)
{
    const QSize size = from.size();
    if (from.isNull() || to.size() != size || from.format() != QImage::Format_RGB32 || to.format() != QImage::Format_RGB32
        || size.width() > 32767 || size.height() > 32767 || at.x() < 0 || at.y() < 0)
        return nullptr;
    xcb_window_t native = 0;
    Display* display = freeDisplayOf(window, native);
    if (!display) return nullptr;
    if (display->size != size) {
        if (!display->share(size, native)) {
            // Memory the display cannot share (a display on another computer, say): the window paints
            // its fades itself from now on.
            display->release();
            display->usable = false;
            return nullptr;
        }
    } else if (!display->touched()) {
        return nullptr;
    } else if (display->drawnSinceSync) {
        display->sync();
    }
    const size_t rowBytes = size_t(size.width()) * 4;
    const QImage* sources[2] = {&from, &to};
    for (int i = 0; i < 2; ++i) {
        uchar* const shared = display->pictures[i].pixels;
        // A picture painted into the shared memory itself (sharedPicture) is there already.
        if (sources[i]->constBits() == shared && sources[i]->bytesPerLine() == qsizetype(rowBytes)) continue;
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(shared + size_t(y) * rowBytes, sources[i]->constScanLine(y), rowBytes);
    }
    return std::unique_ptr<DisplayFade>(new DisplayFade(*display, native, at, size));
}

bool DisplayFade::prepare(const QWindow& window, QSize size)
{
    if (size.isEmpty() || size.width() > 32767 || size.height() > 32767) return false;
    xcb_window_t native = 0;
    Display* display = freeDisplayOf(window, native);
    if (!display || display->size == size) return false;
    if (!display->share(size, native)) {
        display->release();
        display->usable = false;
        return false;
    }
    display->touchAhead();
    return true;
}

QImage DisplayFade::sharedPicture(const QWindow& window, QSize size, int which)
{
    if (which < 0 || which > 1 || size.isEmpty()) return {};
    xcb_window_t native = 0;
    Display* display = freeDisplayOf(window, native);
    if (!display || display->size != size || !display->touched()) return {};
    // What the display was sent of the last fade is done before its memory is written again.
    if (display->drawnSinceSync) display->sync();
    return QImage(display->pictures[which].pixels, size.width(), size.height(), qsizetype(size.width()) * 4, QImage::Format_RGB32);
}

void DisplayFade::draw(int alpha, const QRegion& clip)
{
    const QRegion area = clip & QRect(m_at, m_size);
    if (area.isEmpty() || alpha <= 0) return;
    xcb_connection_t* c = m_display.connection;
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(size_t(area.rectCount()));
    for (const QRect& r : area)
        rects.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    xcb_render_set_picture_clip_rectangles(c, m_windowPicture, 0, 0, uint32_t(rects.size()), rects.data());
    const auto x = int16_t(m_at.x()), y = int16_t(m_at.y());
    const auto width = uint16_t(m_size.width()), height = uint16_t(m_size.height());
    const xcb_render_picture_t from = m_display.pictures[0].picture;
    const xcb_render_picture_t to = m_display.pictures[1].picture;
    if (alpha >= 255) {
        xcb_render_composite(c, XCB_RENDER_PICT_OP_SRC, to, XCB_NONE, m_windowPicture, 0, 0, 0, 0, x, y, width, height);
    } else {
        xcb_render_composite(c, XCB_RENDER_PICT_OP_SRC, from, XCB_NONE, m_windowPicture, 0, 0, 0, 0, x, y, width, height);
        const xcb_render_picture_t level16 = xcb_generate_id(c);
        xcb_render_create_solid_fill(c, level16, xcb_render_color_t{0, 0, 0, uint16_t(alpha * 257)});
        xcb_render_composite(c, XCB_RENDER_PICT_OP_OVER, to, level16, m_windowPicture, 0, 0, 0, 0, x, y, width, height);
        xcb_render_free_picture(c, level16);
    }
    xcb_flush(c);
    m_display.drawnSinceSync = true;
    // Timed: the display has drawn the step once it answers a request sent after it.
    if (PhaseProbe::installed()) {
        PhaseProbe::Scope drawn("fade.displayDrawn");
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

DisplayFade::Display* DisplayFade::freeDisplayOf(const QWindow& window, unsigned& native)
{
    xcb_connection_t* connection = displayConnection();
    Display* display = connection ? displayFor(connection) : nullptr;
    if (!display || !display->usable || display->inUse) return nullptr;
    native = xcb_window_t(window.winId());
    return native && display->windowInRgb24(native) ? display : nullptr;
}

DisplayFade::Display* DisplayFade::displayFor(void* connection)
{
    // One display for the program's life: what it holds goes with the connection when that closes.
    static Display* display = nullptr;
    if (!display || display->connection != connection) display = new Display(static_cast<xcb_connection_t*>(connection));
    return display;
}

}  // namespace pennrook::platform
