// Frames: the layer draws the border and the title bar with its buttons and
// places the client and the frame extensions. Private to the layer.
#pragma once

#include <QPoint>
#include <QWidget>
#include <string>
#include <vector>

#include "pm/window_p.h"

namespace pm {

inline constexpr int dialogBorderWidth = 3;
int titleBarHeight();

struct Placement {
    LONG x = 0, y = 0, cx = 0, cy = 0;
};

struct Extension {
    HWND hwnd;
    bool left;
    LONG width;
    bool separator;
};

struct SystemMenuItem {
    ULONG id;
    USHORT style;
    std::string text;
};

bool isMinimized(HWND frame);
const Placement& restorePlacement(HWND frame);
// Places the client and the extensions after the frame's size changed.
void frameGeometryChanged(HWND frame);
// True while the frame passes a command down to this window, its client.
bool isPassingToClient(HWND hwnd);
void quitMessageLoop();
bool quitRequested();

}  // namespace pm

struct FrameData {
    ULONG frameFlags = 0;
    ULONG frameStyle = 0;
    HWND client = nullptr;
    std::vector<pm::Extension> extensions;
    std::vector<pm::SystemMenuItem> systemMenu;
    pm::Placement restore;
};

class FrameWidget : public QWidget {
public:
    explicit FrameWidget(HWND hwnd);
    HWND hwnd;

    enum class Part { none, systemMenu, minimize, title };
    Part partAt(QPoint point) const;
    QRect partRect(Part part) const;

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
    bool dragging_ = false;
    QPoint dragOffset_;
};
