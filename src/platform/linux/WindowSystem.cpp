// The window manager under X11: requests sent through xcb on Qt's own connection.

#include "platform/Platform.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace dayloom {
namespace {

// Qt's own xcb connection, or null when there is no application or Qt is not running on X11; every
// function below does nothing, or answers false or null, when this is null.
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Blocks for the server's reply. With only_if_exists 0, the server creates the atom if it is new.
// A failed request gives XCB_ATOM_NONE, and the reply xcb allocated is released with free().
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}

// The compositing manager's selection for the screen Qt connected to.
xcb_atom_t compositorSelection(xcb_connection_t* c)
{
    // The screen number follows the dot after the last colon of DISPLAY: ":0.1" gives 1, while
    // "host:0" has no dot and keeps 0.
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
    if (colon >= 0 && dot > colon)
        screen = std::atoi(display.constData() + dot + 1);
    // Screen 1, for example, gives "_NET_WM_CM_S1".
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    return atom(c, name.constData());
}

// XCB_ATOM_NONE answers false without a round trip. Otherwise this waits for the owner, and a
// failed reply counts as not owned.
bool selectionOwned(xcb_connection_t* c, xcb_atom_t selection)
{
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    free(reply);
    return owned;
}

// Qt asks the X server (XFixes) to tell it about every new owner of the
// compositing manager's selection; the notice passes the application's
// native event filters first, where this one sees it.
class CompositorWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // The ownership is read once here, so the first notice calls onChange only if it really
    // differs. The caller must make sure an event dispatcher exists, as watchCompositor does.
    CompositorWatch(xcb_connection_t* c, uint8_t firstXfixesEvent, std::function<void()> onChange)
        : c_(c), selection_(compositorSelection(c)), notifyType_(firstXfixesEvent), onChange_(std::move(onChange))
    {
        owned_ = selectionOwned(c_, selection_);
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
    }
    ~CompositorWatch() override
    {
        // At shutdown the dispatcher can already be gone, in which case instance() is null.
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->removeNativeEventFilter(this);
    }

    // Always returns false, so Qt still handles every event it sees here.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        // The mask clears the high bit, which marks an event sent by another client, so such an
        // event matches too.
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // XFixes' selection notice is its first event number.
        if ((event->response_type & 0x7f) != notifyType_)
            return false;
        // Asked after the event, from the loop: the owner may be on its way out.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // onChange runs only when the ownership flips, so repeated notices with the same
                // owner state stay silent.
                const bool owned = selectionOwned(c_, selection_);
                if (owned != owned_) {
                    owned_ = owned;
                    onChange_();
                }
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    xcb_connection_t* c_;
    xcb_atom_t selection_;
    uint8_t notifyType_;
    // The last ownership seen. It changes only in the queued check above.
    bool owned_ = false;
    std::function<void()> onChange_;
};

} // namespace

// DAYLOOM_PLATFORM wins and is copied into QT_QPA_PLATFORM. An inherited value without "wayland"
// (say "offscreen") is kept. Anything else becomes "xcb". Only an overridden wayland value returns
// a message: unset gives xcb and an empty string, while "wayland" gives xcb and the notice. Qt
// reads QT_QPA_PLATFORM when the QGuiApplication is created, so this has to run before that.
QString chooseWindowSystem()
{
    const QByteArray chosen = qgetenv("DAYLOOM_PLATFORM");
    if (!chosen.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", chosen);
        return {};
    }
    const QByteArray inherited = qgetenv("QT_QPA_PLATFORM");
    if (!inherited.isEmpty() && !inherited.contains("wayland"))
        return {};
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (inherited.isEmpty())
        return {};
    return QStringLiteral("QT_QPA_PLATFORM=%1 is set for the whole desktop; Dayloom runs on X11 through XWayland "
                          "instead (DAYLOOM_PLATFORM=%1 asks for it).")
        .arg(QString::fromLocal8Bit(inherited));
}

bool compositorRunning()
{
    xcb_connection_t* c = connection();
    return c && selectionOwned(c, compositorSelection(c));
}

// Returns null without an xcb connection, without an event dispatcher, or when the server lacks
// XFIXES. Otherwise the caller owns the watch, and destroying it removes its filter.
std::unique_ptr<QObject> watchCompositor(std::function<void()> onChange)
{
    xcb_connection_t* c = connection();
    if (!c || !QAbstractEventDispatcher::instance())
        return nullptr;
    // 6 is the length of "XFIXES".
    xcb_query_extension_reply_t* xfixes = xcb_query_extension_reply(c, xcb_query_extension(c, 6, "XFIXES"), nullptr);
    const bool present = xfixes && xfixes->present;
    // The base event number of the extension; the selection notice is event 0 of XFIXES.
    const uint8_t firstEvent = xfixes ? xfixes->first_event : 0;
    free(xfixes);
    if (!present)
        return nullptr;
    return std::make_unique<CompositorWatch>(c, firstEvent, std::move(onChange));
}

// Outline sets the bounding shape, the part that is drawn; any other shape sets the input shape,
// where clicks land. Null rects resets the shape to the whole window, and an empty list sets an
// empty region.
void setWindowShape(QWidget* window, WindowShape shape, const QList<QRect>* rects)
{
    xcb_connection_t* c = connection();
    // windowHandle() is null until the widget has a native window; the check keeps winId() from
    // creating one here.
    if (!c || !window || !window->windowHandle())
        return;
    const auto w = xcb_window_t(window->winId());
    const xcb_shape_kind_t kind = shape == WindowShape::Outline ? XCB_SHAPE_SK_BOUNDING : XCB_SHAPE_SK_INPUT;
    if (!rects) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, w, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> list;
        list.reserve(size_t(rects->size()));
        for (const QRect& r : *rects)
            list.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, w, 0, 0, uint32_t(list.size()),
                             list.data());
    }
    // Sends the request now instead of leaving it in xcb's buffer.
    xcb_flush(c);
}

void setSkipTaskbar(QWidget* window)
{
    xcb_connection_t* c = connection();
    if (!c || !window || !window->windowHandle())
        return;
    const xcb_window_t w = xcb_window_t(window->winId());
    // The root of the first screen in the connection setup.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!w || !screen)
        return;

    // The standard request to the window manager: _NET_WM_STATE_ADD (1) of two states.
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = atom(c, "_NET_WM_STATE");
    ev.data.data32[0] = 1;
    ev.data.data32[1] = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    ev.data.data32[2] = atom(c, "_NET_WM_STATE_SKIP_PAGER");
    ev.data.data32[3] = 1; // from a normal application
    // Sent to the root window with the substructure masks, so the window manager receives it;
    // propagate is 0.
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

// Pushes out requests still in xcb's buffer, such as those after a mask or opacity change in
// ColorKey.
void flushWindowSystem()
{
    if (xcb_connection_t* c = connection())
        xcb_flush(c);
}

} // namespace dayloom
