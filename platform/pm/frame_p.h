// Frames: the layer draws the border and the title bar with its buttons and
// places the client and the frame extensions. Private to the window
// services.
#pragma once

#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "pm/window_p.h"

namespace pm {

int titleBarHeight();
// A frame's own border width and title-bar height (0 without a title bar).
int borderOf(HWND frame);
int titleOf(HWND frame);
// The border of a dialog along the edge of a rectangle (Qt's orientation).
void drawDialogBorder(QPainter& painter, const QRect& rect);

struct Placement {
    LONG x = 0, y = 0, cx = 0, cy = 0;
};

bool isMinimized(HWND frame);
Placement restorePlacement(HWND frame);
// Places the client and the extensions after the frame's size changed.
void frameGeometryChanged(HWND frame);
void quitMessageLoop();

}  // namespace pm

class QEventLoop;
struct PresentationSpace;

struct FrameData {
    ULONG frameFlags = 0;
    ULONG frameStyle = 0;
    HACCEL accelerators = nullptr;
    HWND systemMenu = nullptr;
    // A dialog: the presentation space of the paint in progress, the loop of
    // a modal showing and what its dismissal hands back.
    bool dialog = false;
    PresentationSpace* painting = nullptr;
    QEventLoop* modalLoop = nullptr;
    bool dismissed = false;
    ULONG result = 0;
    std::function<void()> onDismissed;
    // A window shown without taking the keyboard hands any activation back
    // to the frame that was active before it.
    bool keepsOffKeyboard = false;
    HWND client = nullptr;
    std::vector<FRAMEEXTENSION> extensions;
};

class FrameWidget : public QWidget {
public:
    explicit FrameWidget(HWND hwnd);
    HWND hwnd;

    enum class Part { none, systemMenu, minimize, title };
    Part partAt(QPoint point) const;
    QRect partRect(Part part) const;
    void paintFrame(QPainter& painter);
    // The system menu's Move: the arrow keys move the frame until Enter
    // leaves it where it is or Esc puts it back.
    void startKeyboardMove();
    bool isMovingByKeys() const { return movingByKeys_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openSystemMenu();
    bool moveByKey(int qtKey);
    void endKeyboardMove();
    bool dragging_ = false;
    QPoint dragOffset_;
    bool movingByKeys_ = false;
    LONG moveStartX_ = 0, moveStartY_ = 0;
};
