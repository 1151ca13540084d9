/*
 * Implements colours, bitmap and string resources, and two simple controls on top of the Gpi and
 * Win calls. A control's constructor creates its window and then attaches to it with
 * startHandlingEventsFor; the entry field's other methods talk to that window by message. A
 * resource that cannot be found raises IAccessError. The calcMinimumSize methods derive a
 * control's size from measured text or from its bitmap.
 */
#include "ui/icontrols.h"

#include <string>

#include "pm/gpi.h"
#include "pm/resource.h"
#include "pm/win.h"
#include "ui/iexception.h"

namespace {

struct NamedColor {
    IColor::Color name;
    LONG index;
};

// Pairs the library's colour names with the system's colour indexes. A name without a row here
// would leave the constructor below with no components to set.
const NamedColor namedColors[] = {
    {IColor::white, CLR_WHITE},         {IColor::black, CLR_BLACK},
    {IColor::blue, CLR_BLUE},           {IColor::red, CLR_RED},
    {IColor::pink, CLR_PINK},           {IColor::green, CLR_GREEN},
    {IColor::cyan, CLR_CYAN},           {IColor::yellow, CLR_YELLOW},
    {IColor::darkGray, CLR_DARKGRAY},   {IColor::darkBlue, CLR_DARKBLUE},
    {IColor::darkRed, CLR_DARKRED},     {IColor::darkPink, CLR_DARKPINK},
    {IColor::darkGreen, CLR_DARKGREEN}, {IColor::darkCyan, CLR_DARKCYAN},
    {IColor::brown, CLR_BROWN},         {IColor::paleGray, CLR_PALEGRAY},
};

}  // namespace

IColor::IColor(Color color)
{
    for (const NamedColor& named : namedColors) {
        if (named.name != color)
            continue;
        // The value is packed as red, green, blue from the high byte down, and the casts cut off
        // the rest: 0xFF8040 gives 255, 128 and 64.
        LONG rgb = GpiQueryRGBColor(nullptr, 0, named.index);
        red_ = static_cast<unsigned char>(rgb >> 16);
        green_ = static_cast<unsigned char>(rgb >> 8);
        blue_ = static_cast<unsigned char>(rgb);
    }
}

// Takes over the bitmap: the deleter stored with it calls GpiDeleteBitmap, so the caller must not
// delete it as well.
IBitmapHandle::IBitmapHandle(HBITMAP bitmap)
    : bitmap_(bitmap, [](HBITMAP b) { GpiDeleteBitmap(b); })
{
}

ISize IBitmapHandle::size() const
{
    BITMAPINFOHEADER2 info{};
    // A failed query, as for a handle that is no bitmap, yields a default size and no exception.
    if (!GpiQueryBitmapParameters(handle(), &info))
        return ISize();
    return ISize(long(info.cx), long(info.cy));
}

IBitmapHandle IResourceLibrary::loadBitmap(const IResourceId& id) const
{
    HBITMAP bitmap = GpiLoadBitmap(nullptr, 0, id.id(), 0, 0);
    if (!bitmap)
        throw IAccessError("bitmap resource " + std::to_string(id.id()) + " not found");
    return IBitmapHandle(bitmap);
}

IString IResourceLibrary::loadString(const IResourceId& id) const
{
    // A missing string is told by the null row, so a resource whose text is empty is still found
    // and returned.
    if (const StringResource* row = findString(id.id()))
        return IString(row->text);
    throw IAccessError("string resource " + std::to_string(id.id()) + " not found");
}

ISize ITextControl::displaySize(const char* text) const
{
    LONG width = 0, height = 0;
    // Without a window of its own yet, the control measures with a null handle. The 5 added each
    // way is room around the text: 60 by 13 becomes 65 by 18.
    WinQueryTextSize(isValid() ? handle() : nullptr, text, &width, &height);
    return ISize(width + 5, height + 5);
}

IEntryField::IEntryField(unsigned long id, IWindow* parent, IWindow* owner,
                         const IRectangle& initial)
{
    HWND hwnd = WinCreateWindow(parent ? parent->handle() : nullptr, WC_ENTRYFIELD, "", WS_VISIBLE,
                                initial.left(), initial.bottom(), initial.width(), initial.height(),
                                owner ? owner->handle() : nullptr, nullptr, id, nullptr, nullptr);
    // Has to come before setLimit, which sends its message to handle().
    startHandlingEventsFor(hwnd);
    setLimit(32);
}

IEntryField& IEntryField::setLimit(unsigned long limit)
{
    WinSendMsg(handle(), EM_SETTEXTLIMIT, MPFROMLONG(limit), nullptr);
    return *this;
}

unsigned long IEntryField::limit() const
{
    return LONGFROMMR(WinSendMsg(handle(), EM_QUERYTEXTLIMIT, nullptr, nullptr));
}

IEntryField& IEntryField::setAlignment(Alignment alignment)
{
    // Whatever is neither left nor center is taken as right.
    ULONG style = alignment == left ? ES_LEFT : alignment == center ? ES_CENTER : ES_RIGHT;
    WinSendMsg(handle(), EM_SETALIGNMENT, MPFROMLONG(style), nullptr);
    return *this;
}

IEntryField::Alignment IEntryField::alignment() const
{
    switch (LONGFROMMR(WinSendMsg(handle(), EM_QUERYALIGNMENT, nullptr, nullptr))) {
        case ES_RIGHT:
            return right;
        case ES_CENTER:
            return center;
        // Any other answer from the window reads as left.
        default:
            return left;
    }
}

// Room for ten zeros, whatever the field's text or limit. If they measure 60 by 13, displaySize
// makes that 65 by 18 and the extra 4 makes it 65 by 22.
ISize IEntryField::calcMinimumSize() const
{
    ISize text = displaySize("0000000000");
    return ISize(text.width(), text.height() + 4);
}

IBitmapControl::IBitmapControl(unsigned long id, IWindow* parent, IWindow* owner,
                               const IResourceId& bitmapId, const IRectangle& initial)
{
    // Loaded before the window is created, so a missing resource throws with no window left
    // behind. The member keeps the bitmap for as long as the control may show it.
    bitmap_ = IResourceLibrary().loadBitmap(bitmapId);
    HWND hwnd = WinCreateWindow(parent ? parent->handle() : nullptr, WC_STATIC, "", WS_VISIBLE,
                                initial.left(), initial.bottom(), initial.width(), initial.height(),
                                owner ? owner->handle() : nullptr, nullptr, id, nullptr, nullptr);
    // Uses hwnd directly, because the control is attached to its window only in the next step.
    WinSendMsg(hwnd, SM_SETHANDLE, MPFROMP(bitmap_.handle()), nullptr);
    startHandlingEventsFor(hwnd);
}

// The bitmap's own size with no margin added.
ISize IBitmapControl::calcMinimumSize() const
{
    return bitmap_.size();
}
