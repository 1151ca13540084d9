// Tells the help manager which panel is the main window's keys help.
#pragma once

#include "ui/ihelp.h"

class KeysHelpHandler : public IHelpHandler {
public:
    KeysHelpHandler() = default;
    ~KeysHelpHandler() override = default;

protected:
    bool keysHelpId(IEvent& event) override;
};

// The keys-help panel of the help library.
inline constexpr unsigned long keysHelpPanel = 4051;
