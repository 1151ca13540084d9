/*
 * Turns colour names into RGB values, loads bitmaps and strings from the program's resources, and
 * backs the entry and bitmap controls with Qt widgets. An entry field's limit and alignment are
 * not stored here: the methods go straight to the widget, and without a valid window the setters
 * do nothing and the getters return a default. Resource loading throws when an id is not found,
 * whereas a failed bitmap size query gives a default size.
 */
#include "ui/icontrols.h"

#include <QFontMetrics>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/gpi.h"
#include "pm/graphics_p.h"
#include "pm/resource.h"
#include "pm/win.h"
#include "pm/window_p.h"
#include "ui/iexception.h"

namespace {

struct NamedColor {
    IColor::Color name;
    LONG index;
};

// Each colour name needs a row here; the constructor leaves a name without one at 0, 0, 0, which
// is black.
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
        QColor rgb = pm::colorOf(named.index);
        red_ = static_cast<unsigned char>(rgb.red());
        green_ = static_cast<unsigned char>(rgb.green());
        blue_ = static_cast<unsigned char>(rgb.blue());
    }
}

// Takes ownership of the bitmap, so the caller must not delete it or wrap the same one in a
// second, separate handle. Copies share the count.
IBitmapHandle::IBitmapHandle(HBITMAP bitmap)
    : bitmap_(bitmap, [](HBITMAP b) { GpiDeleteBitmap(b); })
{
}

ISize IBitmapHandle::size() const
{
    BITMAPINFOHEADER2 info{};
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
    // The first row with the id wins.
    for (const StringResource& row : programResources().strings)
        if (row.id == id.id())
            return IString(row.text);
    throw IAccessError("string resource " + std::to_string(id.id()) + " not found");
}

ISize ITextControl::displaySize(const char* text) const
{
    // Qt's font classes need an application object, and text may be measured before any window
    // exists. In that case the default font stands in for the control's own.
    pm::ensureApplication();
    ToolkitFloatingPoint toolkit;
    QFont font = isValid() ? handle()->widget->font() : pm::defaultFont();
    // Texts arrive in code page 437 and are converted before measuring; a null text counts as
    // empty. A box of 60 by 13 is returned as 65 by 18.
    QString unicode = QString::fromStdString(cp437ToUtf8(text ? text : ""));
    QSize box = QFontMetrics(font).size(Qt::TextSingleLine, unicode);
    return ISize(box.width() + 5, box.height() + 5);
}

IEntryField::IEntryField(unsigned long id, IWindow* parent, IWindow* owner,
                         const IRectangle& initial)
{
    HWND hwnd = WinCreateWindow(parent ? parent->handle() : nullptr, WC_ENTRYFIELD, "", WS_VISIBLE,
                                initial.left(), initial.bottom(), initial.width(), initial.height(),
                                owner ? owner->handle() : nullptr, nullptr, id, nullptr, nullptr);
    startHandlingEventsFor(hwnd);
    // Has to follow startHandlingEventsFor(), because setLimit() does nothing while the control
    // has no valid window.
    setLimit(32);
}

IEntryField& IEntryField::setLimit(unsigned long limit)
{
    if (!isValid())
        return *this;
    ToolkitFloatingPoint toolkit;
    static_cast<EntryWidget*>(handle()->widget)->setMaxLength(int(limit));
    return *this;
}

unsigned long IEntryField::limit() const
{
    if (!isValid())
        return 0;
    ToolkitFloatingPoint toolkit;
    return static_cast<unsigned long>(static_cast<EntryWidget*>(handle()->widget)->maxLength());
}

IEntryField& IEntryField::setAlignment(Alignment alignment)
{
    if (!isValid())
        return *this;
    ToolkitFloatingPoint toolkit;
    // Any value other than left and center gives right. Vertical centring is added below because
    // setAlignment() replaces all the flags.
    Qt::Alignment flags = alignment == left     ? Qt::AlignLeft
                          : alignment == center ? Qt::AlignHCenter
                                                : Qt::AlignRight;
    static_cast<EntryWidget*>(handle()->widget)->setAlignment(flags | Qt::AlignVCenter);
    return *this;
}

IEntryField::Alignment IEntryField::alignment() const
{
    if (!isValid())
        return left;
    ToolkitFloatingPoint toolkit;
    Qt::Alignment flags = static_cast<EntryWidget*>(handle()->widget)->alignment();
    // Single bits are tested because the flags also carry the vertical alignment, so comparing the
    // whole value would not match.
    if (flags & Qt::AlignRight)
        return right;
    if (flags & Qt::AlignHCenter)
        return center;
    return left;
}

ISize IEntryField::calcMinimumSize() const
{
    // Room for ten digits in the current font, whatever the field's limit or contents. If the
    // digits measure 60 by 13, the result is 65 by 22.
    ISize text = displaySize("0000000000");
    return ISize(text.width(), text.height() + 4);
}

IBitmapControl::IBitmapControl(unsigned long id, IWindow* parent, IWindow* owner,
                               const IResourceId& bitmapId, const IRectangle& initial)
{
    // Loaded before the window is created, so a missing resource throws without leaving a window
    // behind.
    bitmap_ = IResourceLibrary().loadBitmap(bitmapId);
    HWND hwnd = WinCreateWindow(parent ? parent->handle() : nullptr, WC_STATIC, "", WS_VISIBLE,
                                initial.left(), initial.bottom(), initial.width(), initial.height(),
                                owner ? owner->handle() : nullptr, nullptr, id, nullptr, nullptr);
    // The widget gets the bare handle without a share in the count. The bitmap_ member keeps the
    // bitmap alive and must not be reset while the widget still draws it.
    static_cast<StaticBitmapWidget*>(hwnd->widget)->bitmap = bitmap_.handle();
    startHandlingEventsFor(hwnd);
}

ISize IBitmapControl::calcMinimumSize() const
{
    return bitmap_.size();
}
