// The title bar's additions: the three layout keys at its right end and the
// product's ornament at its left.
#pragma once

class IFrameWindow;

void addTitleBarExtensions(IFrameWindow* frame);
