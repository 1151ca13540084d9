// Frame windows, their handler and their system menu.
#pragma once

#include <string>

#include "ui/ihandlers.h"
#include "ui/iwindow.h"

class IFrameWindow : public IWindow {
public:
    enum Location { leftOfTitleBar, rightOfTitleBar };
    enum SeparatorType { none, thinLine };

    // A frame window with the frame controls (FCF_*) and frame styles (FS_*)
    // given; the icon (FS_ICON) and accelerator table (FS_ACCELTABLE) are the
    // resources with the frame's id. It is created invisible.
    IFrameWindow(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial,
                 unsigned long frameFlags, unsigned long frameStyle, const char* title);
    ~IFrameWindow() override;

    IFrameWindow& setClient(IWindow* client);
    IWindow* client() const;

    // The frame rectangle that holds the client rectangle.
    IRectangle frameRectFor(const IRectangle& clientRect) const;

    // Places a window in the title bar, left or right of the title text.
    IFrameWindow& addExtension(IWindow* extension, Location location, unsigned long width,
                               SeparatorType separator = thinLine);

    bool isMinimized() const;
    IFrameWindow& minimize();
    // Asks the frame to close, as the system menu's Close does.
    IFrameWindow& close();
};

class IFrameEvent : public IEvent {
public:
    explicit IFrameEvent(const IEvent& event) : IEvent(event) {}
};

class IFrameHandler : public IHandler {
public:
    bool dispatchEvent(IEvent& event) override;

protected:
    // The frame is being closed. The default lets the frame go on, which
    // destroys it with all its children and ends the message loop.
    virtual bool closed(IFrameEvent& event);
    // A command at the frame. The default lets the frame pass it on to its
    // client window.
    virtual bool command(ICommandEvent&) { return false; }
};

class IMenuItem {
public:
    explicit IMenuItem(unsigned long id, unsigned short style = MIS_TEXT) : id_(id), style_(style)
    {
    }
    IMenuItem& setText(const char* text)
    {
        text_ = text ? text : "";
        return *this;
    }
    unsigned long id() const { return id_; }
    unsigned short style() const { return style_; }
    const std::string& text() const { return text_; }

private:
    unsigned long id_;
    unsigned short style_;
    std::string text_;
};

// A view of a frame's system menu; the items added stay with the frame.
class ISystemMenu {
public:
    explicit ISystemMenu(IFrameWindow* frame) : frame_(frame) {}
    ISystemMenu& addAsLast(const IMenuItem& item, unsigned long intoSubmenuId = SC_SYSMENU);

private:
    IFrameWindow* frame_;
};
