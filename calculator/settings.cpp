// The window's settings in the user profile: where the frame stands, which
// layout it shows and whether the Equations dialog's read only filter is
// on, read while the window is built and written when it is closed.
#include "calcwindow.h"
#include "pm/win.h"
#include "readonlyfilter.h"
#include "ui/iexception.h"
#include "ui/iprofile.h"

namespace {

const char application[] = "Vornpad";
constexpr IPoint defaultPosition{10, 10};

// A stored coordinate: 4 bytes, least significant first. A value of another
// length is not one the program wrote, and the default stands instead.
long storedCoordinate(const IProfile& profile, const char* key, long fallback)
{
    if (!profile.containsKeyName(key))
        return fallback;
    if (profile.elementWithKey(key).length() != 4)
        return fallback;
    return profile.integerWithKey(key);
}

const char* layoutName(std::uint8_t layout)
{
    switch (layout) {
        case 2:
            return "base";
        case 3:
            return "mini";
        default:
            return "sci";
    }
}

}  // namespace

void CalcWindow::restoreSettings()
{
    long x = defaultPosition.x(), y = defaultPosition.y();
    IString view = "sci";
    IProfile profile(IProfile::userProfile());
    if (profile.containsApplication(application)) {
        profile.setDefaultApplicationName(application);
        x = storedCoordinate(profile, "x", x);
        y = storedCoordinate(profile, "y", y);
        if (x < 0)
            x = 0;
        if (y < 0)
            y = 0;
        if (profile.containsKeyName("view"))
            view = profile.elementWithKey("view");
        // Only the key's presence counts.
        if (profile.containsKeyName("filter"))
            setReadOnlyFilterOn();
    }

    if (view == "base")
        showBaseLayout();
    else if (view == "mini")
        showMiniLayout();

    IRectangle frame = frameRectFor(IRectangle(IPoint(0, 0), keypad->minimumSize()));
    frame.moveTo(IPoint(x, y));
    long desktopWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    long desktopHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // Kept inside the desktop's right and top edges only: a frame larger
    // than the desktop ends at a negative position.
    if (frame.right() > desktopWidth)
        frame.moveBy(IPoint(desktopWidth - frame.right(), 0));
    if (frame.top() > desktopHeight)
        frame.moveBy(IPoint(0, desktopHeight - frame.top()));
    WinSetWindowPos(handle(), nullptr, frame.left(), frame.bottom(), frame.width(), frame.height(),
                    SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
}

bool CalcWindow::closed(IFrameEvent& event)
{
    try {
        IProfile profile(IProfile::userProfile());
        IPoint position = this->position();
        // A minimised or maximised frame saves where it stands when restored.
        if (WinQueryWindowULong(handle(), QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED))
            position = IPoint(SHORT(WinQueryWindowUShort(handle(), QWS_XRESTORE)),
                              SHORT(WinQueryWindowUShort(handle(), QWS_YRESTORE)));
        profile.setDefaultApplicationName(application);
        profile.addOrReplaceElementWithKey("x", position.x());
        profile.addOrReplaceElementWithKey("y", position.y());
        profile.addOrReplaceElementWithKey("view", IString(layoutName(layout)));
        if (isReadOnlyFilterOn() != 0)
            profile.addOrReplaceElementWithKey("filter", IString("on"));
        else
            profile.deleteElementWithKey("filter");
    } catch (const IAccessError&) {
        // A profile that cannot be written keeps its previous settings; the
        // window closes all the same.
    }
    return IFrameHandler::closed(event);
}
