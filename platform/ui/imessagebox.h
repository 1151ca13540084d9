// Message boxes, captioned with their owner's title unless given one.
#pragma once

#include "ui/iwindow.h"

class IMessageBox {
public:
    enum Response { unknown, ok, cancel };
    explicit IMessageBox(IWindow* owner) : owner_(owner) {}
    IMessageBox& setTitle(const char* title);
    // Shows the text (code page 437) modally with the MB_ style given.
    Response show(const char* text, unsigned long style);

private:
    IWindow* owner_;
    IString title_;
    bool hasTitle_ = false;
};
