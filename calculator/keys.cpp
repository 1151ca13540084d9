/*
 * Creates the keypad's buttons and paints them when they ask for it. Each key is its own paint
 * handler: dispatchEvent picks out the paint request and calls the virtual paint, which draws the
 * bevel and then a label or a bitmap inside it. The class-wide sizes are read during construction,
 * so changing them affects later keys only.
 */
#include "keys.h"

#include "pm/gpi.h"
#include "pm/win.h"

IString TextKey::sizingText = initialSizingText;
ISize BitmapKey::keySize = initialKeySize;

namespace {

// A key is a visible owner-drawn button that never takes the focus.
constexpr ULONG keyStyle = WS_VISIBLE | BS_NOPOINTERFOCUS | BS_USERBUTTON;

void line(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2)
{
    POINTL from{x1, y1}, to{x2, y2};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
}

}  // namespace

KeyPaintHandler& KeyPaintHandler::handleEventsFor(IWindow* window)
{
    IHandler::handleEventsFor(window);
    return *this;
}

KeyPaintHandler& KeyPaintHandler::stopHandlingEventsFor(IWindow* window)
{
    IHandler::stopHandlingEventsFor(window);
    return *this;
}

// The high word of the first WM_CONTROL parameter is the notification code. Other events return
// false and so stay open to further handlers.
bool KeyPaintHandler::dispatchEvent(IEvent& event)
{
    if (event.eventId() == WM_CONTROL && event.parameter1().number2() == BN_PAINT)
        return paint(event);
    return false;
}

// For a 28 by 28 key, right and top are 27 and the result is {2, 2, 25, 25}, or {3, 1, 26, 24}
// while pressed. Presentation Manager counts y upwards, so the smaller y values move the content
// down.
RECTL drawKeyBevel(HPS hps, ULONG state, const RECTL& key)
{
    bool pressed = state == BDS_HILITED;
    LONG right = key.xRight - 1, top = key.yTop - 1;
    GpiSetColor(hps, pressed ? CLR_WHITE : CLR_DARKGRAY);
    for (LONG i = 0; i < 2; ++i) {
        line(hps, i + 1, i, right, i);
        line(hps, right - i, i, right - i, top - i);
    }
    GpiSetColor(hps, pressed ? CLR_DARKGRAY : CLR_WHITE);
    for (LONG i = 0; i < 2; ++i) {
        line(hps, i, top - i, right - i - 1, top - i);
        line(hps, i, i, i, top);
    }
    if (pressed)
        return RECTL{3, 1, right - 1, top - 3};
    return RECTL{2, 2, right - 2, top - 2};
}

TextKey::TextKey(unsigned long id, IWindow* parent)
{
    HWND hwnd = WinCreateWindow(parent->handle(), WC_BUTTON, "", keyStyle, 0, 0, 0, 0,
                                parent->handle(), nullptr, id, nullptr, nullptr);
    startHandlingEventsFor(hwnd);
    KeyPaintHandler::handleEventsFor(this);
    setText(IResourceLibrary().loadString(id));
    setMinimumSize(displaySize(sizingText));
}

void TextKey::setSizingText(const IString& text)
{
    sizingText = text;
}

bool TextKey::paint(IEvent& event)
{
    const auto* button = static_cast<const USERBUTTON*>(event.parameter2().asPointer());
    HPS hps = button->hps;
    ISize current = size();
    RECTL whole{0, 0, current.width(), current.height()};
    WinFillRect(hps, &whole, CLR_PALEGRAY);
    RECTL inner = drawKeyBevel(hps, button->fsState, whole);
    IString label = text();
    // Adding 2 to the right edge and taking 2 from the top shifts the centre of the text by 1 each
    // way. This white copy must be drawn first so that the black label lies over it.
    RECTL highlight{inner.xLeft, inner.yBottom, inner.xRight + 2, inner.yTop - 2};
    WinDrawText(hps, -1, label, &highlight, CLR_WHITE, CLR_PALEGRAY, DT_CENTER | DT_VCENTER);
    WinDrawText(hps, -1, label, &inner, CLR_BLACK, CLR_PALEGRAY, DT_CENTER | DT_VCENTER);
    return true;
}

BitmapKey::BitmapKey(unsigned long id, IWindow* parent) : TextKey(id, parent)
{
    bitmap = IResourceLibrary().loadBitmap(id);
    // Replaces the text-based minimum set by TextKey; the extra 4 is the 2-pixel bevel on both
    // sides, so 24 gives 28.
    setMinimumSize(keySize + ISize(4, 4));
}

void BitmapKey::setKeySize(const ISize& size)
{
    keySize = size;
}

bool BitmapKey::paint(IEvent& event)
{
    const auto* button = static_cast<const USERBUTTON*>(event.parameter2().asPointer());
    HPS hps = button->hps;
    // Only the area of the minimum size is painted, whatever the cell.
    ISize drawn = minimumSize();
    RECTL inner = drawKeyBevel(hps, button->fsState, RECTL{0, 0, drawn.width(), drawn.height()});
    // The target's upper edges are exclusive, hence the + 1: a 28-pixel key gives 2 to 26, the
    // bitmap's full 24 pixels.
    RECTL target{inner.xLeft, inner.yBottom, inner.xRight + 1, inner.yTop + 1};
    ULONG flags = DBM_STRETCH | (button->fsState == BDS_HILITED ? DBM_INVERT : 0);
    WinDrawBitmap(hps, bitmap, nullptr, &target, CLR_BACKGROUND, CLR_BACKGROUND, flags);
    return true;
}
