// Colours, resources, bitmaps and the controls: buttons, entry fields,
// bitmap controls.
#pragma once

#include <memory>

#include "ui/iwindow.h"

class IColor {
public:
    enum Color {
        white,
        black,
        blue,
        red,
        pink,
        green,
        cyan,
        yellow,
        darkGray,
        darkBlue,
        darkRed,
        darkPink,
        darkGreen,
        darkCyan,
        brown,
        paleGray
    };
    IColor(Color color);
    IColor(unsigned char red, unsigned char green, unsigned char blue)
        : red_(red), green_(green), blue_(blue)
    {
    }
    unsigned char redMix() const { return red_; }
    unsigned char greenMix() const { return green_; }
    unsigned char blueMix() const { return blue_; }
    bool operator==(const IColor&) const = default;

private:
    unsigned char red_ = 0, green_ = 0, blue_ = 0;
};

class IResourceId {
public:
    IResourceId(unsigned long id) : id_(id) {}
    unsigned long id() const { return id_; }
    operator unsigned long() const { return id_; }

private:
    unsigned long id_;
};

// A reference-counted handle of a loaded bitmap; the bitmap is deleted
// with the last handle.
class IBitmapHandle {
public:
    IBitmapHandle() = default;
    explicit IBitmapHandle(HBITMAP bitmap);
    HBITMAP handle() const { return bitmap_.get(); }
    operator HBITMAP() const { return bitmap_.get(); }
    bool isValid() const { return bitmap_ != nullptr; }
    ISize size() const;

private:
    std::shared_ptr<BitmapRecord> bitmap_;
};

// The program's own resources. A missing resource throws IAccessError.
class IResourceLibrary {
public:
    IBitmapHandle loadBitmap(const IResourceId& id) const;
    IString loadString(const IResourceId& id) const;
};

class ITextControl : public IWindow {
public:
    // The size the text needs in the control's font: its box with 5 pixels
    // added to its width and to its height.
    ISize displaySize(const char* text) const;
};

class IButton : public ITextControl {
protected:
    // The button part without a window; the derived class creates it.
    IButton() = default;
};

class IEntryField : public ITextControl {
public:
    enum Alignment { left, center, right };
    IEntryField(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial = {});
    IEntryField& setLimit(unsigned long limit);
    unsigned long limit() const;
    IEntryField& setAlignment(Alignment alignment);
    Alignment alignment() const;

protected:
    ISize calcMinimumSize() const override;
};

// Shows a bitmap resource.
class IBitmapControl : public IWindow {
public:
    IBitmapControl(unsigned long id, IWindow* parent, IWindow* owner, const IResourceId& bitmapId,
                   const IRectangle& initial = {});

protected:
    ISize calcMinimumSize() const override;

private:
    IBitmapHandle bitmap_;
};
