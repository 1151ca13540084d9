// The help manager: a help window of a frame, the help libraries it shows
// panels from, and the help handler through which it asks the frame.
#pragma once

#include <memory>

#include "ui/iwindow.h"

class IFrameWindow;
class HelpLibrary;
class QWidget;

class IHelpWindow : public IWindow {
public:
    enum RequestType { keys };
    // A help window for a help table, associated with the frame: the help
    // requests of the frame go to it.
    IHelpWindow(unsigned long helpTableId, IFrameWindow* associated);
    ~IHelpWindow() override;

    // Adds the libraries named (blank-separated), found in the current
    // directory; a library that cannot be read throws IAccessError.
    IHelpWindow& addLibraries(const char* names);
    IHelpWindow& setTitle(const char* title);
    IString title() const;
    // Keys help: asks the associated frame for its keys-help panel and shows
    // it.
    IHelpWindow& show(RequestType type);
    // Shows the panel with the id; false when no library holds it.
    bool showPanel(unsigned long panelId);
    // The id of the panel shown last; 0 before any.
    unsigned long shownPanel() const { return shownPanel_; }

private:
    unsigned long helpTableId_;
    IFrameWindow* associated_;
    std::vector<std::unique_ptr<HelpLibrary>> libraries_;
    IString title_;
    unsigned long shownPanel_ = 0;
    QWidget* viewer_ = nullptr;
};

// Answers the help manager's questions to the window it is attached to.
class IHelpHandler : public IHandler {
public:
    bool dispatchEvent(IEvent& event) override;

protected:
    // Sets the event's result to the id of the keys-help panel.
    virtual bool keysHelpId(IEvent&) { return false; }
};
