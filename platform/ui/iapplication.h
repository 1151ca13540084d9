// The current application: the message loop of the user-interface thread.
#pragma once

class ICurrentApplication {
public:
    // Runs the message loop until a frame is closed that ends the
    // application (IFrameHandler::closed).
    ICurrentApplication& run();
};

ICurrentApplication& currentApplication();
