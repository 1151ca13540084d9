// The class library's multi-line edit control.
#pragma once

#include "ui/iwindow.h"

class IMultiLineEdit : public IWindow {
public:
    // The object of an existing multi-line edit window.
    explicit IMultiLineEdit(HWND handle);
    ~IMultiLineEdit() override;
};
