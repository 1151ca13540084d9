// Frame windows, their handler and their system menu.
#pragma once

#include <string>

#include "ui/ihandlers.h"
#include "ui/imenu.h"
#include "ui/iwindow.h"

class IResourceId;

class IFrameWindow : public IWindow {
public:
    enum Location { leftOfTitleBar, rightOfTitleBar };
    enum SeparatorType { none, thinLine };

    // A frame window with the frame controls (FCF_*) and frame styles (FS_*)
    // given; the icon (FS_ICON) and accelerator table (FS_ACCELTABLE) are the
    // resources with the frame's id. It is created invisible.
    IFrameWindow(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial,
                 unsigned long frameFlags, unsigned long frameStyle, const char* title);
    // The frame of the dialog template with the id and its controls,
    // invisible, owned by the owner (kept above the owner's frame). A
    // missing template throws IAccessError.
    IFrameWindow(const IResourceId& dialogId, IWindow* parent, IWindow* owner);
    // Destroys the frame's window with its children.
    ~IFrameWindow() override;

    // Shows a frame made from a dialog template modally over its owner and
    // runs the message loop until it is dismissed; returns the dismiss value.
    virtual unsigned long showModally();
    // Ends a modal showing with the value; the frame is hidden, not destroyed.
    IFrameWindow& dismiss(unsigned long result);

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
    // A command at the frame. The default leaves it to the frame, where a
    // command nothing took ends.
    virtual bool command(ICommandEvent&) { return false; }
};
