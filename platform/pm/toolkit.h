// The toolkit behind the windows, for tests that drive real windows as the
// display server would, read back what they draw, or draw into images of
// their own. The program itself never needs it, and including it brings no
// toolkit header along.
#pragma once

#include <memory>

#include "pm/pmdefs.h"

class QPainter;
class QWidget;

namespace pm {

// The width of a dialog frame's border.
inline constexpr int dialogBorderWidth = 3;

// The Qt application, made when the first window is.
void ensureApplication();

// The widget of a window, and the window a widget belongs to; every widget
// of a window knows it.
QWidget* widgetOf(HWND hwnd);
HWND handleOf(const QWidget* widget);

// A frame made from a dialog template.
bool isDialog(HWND hwnd);

// Whether a frame is being moved by the arrow keys, as its system menu's Move
// starts and Enter, Esc or a click ends.
bool isMovingByKeys(HWND frame);

// A presentation space that draws with the painter on a surface of the
// given height.
class PaintingSpace {
public:
    PaintingSpace(QPainter* painter, int height);
    PaintingSpace(const PaintingSpace&) = delete;
    PaintingSpace& operator=(const PaintingSpace&) = delete;
    ~PaintingSpace();
    HPS handle() const { return space_.get(); }

private:
    std::unique_ptr<PresentationSpace> space_;
};

}  // namespace pm
