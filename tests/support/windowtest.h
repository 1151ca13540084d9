// Real windows under the offscreen platform: a temporary profile and
// working directory per test, helpers that run Qt with the traps held off,
// as the layer does, the dialogs on the screen and checks run in a child
// process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/toolkit.h"
#include "pm/win.h"
#include "temporaries.h"
#include "ui/iwindow.h"

namespace uitest {

inline void processEvents()
{
    ToolkitFloatingPoint toolkit;
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A click of the left mouse button in the middle of the window, as the
// display server would deliver it.
inline void click(HWND hwnd)
{
    ToolkitFloatingPoint toolkit;
    QWidget* widget = pm::widgetOf(hwnd);
    QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Where the window stands in its parent (on the desktop for a frame).
inline IRectangle placement(HWND hwnd)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    return IRectangle(swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy);
}

// The window as it is drawn, in Qt's orientation (row 0 at the top).
inline QImage grab(HWND hwnd)
{
    ToolkitFloatingPoint toolkit;
    return pm::widgetOf(hwnd)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The dialogs on the screen, oldest first.
inline std::vector<HWND> openDialogs()
{
    std::vector<HWND> dialogs;
    ToolkitFloatingPoint toolkit;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        HWND hwnd = pm::handleOf(widget);
        if (pm::isDialog(hwnd) && widget->isVisible())
            dialogs.push_back(hwnd);
    }
    return dialogs;
}

// Runs the action once a modal loop has started; a dialog still open after
// five seconds is dismissed with 0, so that the test fails instead of
// waiting for ever.
inline void whileShown(const std::function<void()>& action)
{
    ToolkitFloatingPoint toolkit;
    QTimer::singleShot(20, action);
    QTimer::singleShot(5000, [] {
        for (HWND dialog : openDialogs())
            WinDismissDlg(dialog, 0);
    });
}

// A pixel by the window system's coordinates: from the lower-left corner.
inline QRgb pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, image.height() - 1 - y) & 0xFFFFFF;
}

// Answers every message box with OK, keeping its text (code page 437), its
// caption, whether it shows the error icon, whether OK is its only button
// and whether it shows the warning icon.
class MessageBoxWatcher {
public:
    struct Box {
        std::string text, caption;
        bool errorIcon, okOnly;
        bool warningIcon = false;
    };
    MessageBoxWatcher()
    {
        pm::ensureApplication();
        ToolkitFloatingPoint toolkit;
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxes.push_back({utf8ToCp437(box->text().toStdString()),
                             utf8ToCp437(box->windowTitle().toStdString()),
                             box->icon() == QMessageBox::Critical,
                             box->standardButtons() == QMessageBox::Ok,
                             box->icon() == QMessageBox::Warning});
            box->accept();
        });
        timer_.start();
    }
    std::vector<Box> boxes;

private:
    QTimer timer_;
};

// A fresh directory for the profiles and, optionally, as working directory.
class Sandbox {
public:
    Sandbox()
    {
        dir_ = temporaries::make("vornic-ui");
        setenv("USER_INI", (dir_ / "user.ini").c_str(), 1);
        setenv("SYSTEM_INI", (dir_ / "system.ini").c_str(), 1);
        previous_ = std::filesystem::current_path();
    }
    ~Sandbox()
    {
        std::filesystem::current_path(previous_);
        temporaries::remove(dir_);
    }
    const std::filesystem::path& dir() const { return dir_; }
    // Works in the source tree, where the help library is.
#ifdef VORNIC_SOURCE_DIR
    void enterSourceTree() const
    {
        std::filesystem::current_path(VORNIC_SOURCE_DIR);
    }
#endif
    void enterEmptyDirectory() const
    {
        std::filesystem::current_path(dir_);
    }

private:
    std::filesystem::path dir_, previous_;
};

}  // namespace uitest

// Checks of state that a process sets up once, run in a child process of
// their own: the body runs there, CHECK_IN_CHILD fails the child's exit
// code, and the test fails unless the body reaches its end. The child
// starts the test anew, so the fixture's directories in it are its own; it
// removes them as it ends.
#define CHECK_IN_CHILD(condition) \
    if (!(condition))             \
    temporaries::exitChild(10 + __LINE__ % 100)
#define EXPECT_IN_CHILD(...)                            \
    do {                                                \
        GTEST_FLAG_SET(death_test_style, "threadsafe"); \
        EXPECT_EXIT(                                    \
            {                                           \
                __VA_ARGS__;                            \
                temporaries::exitChild(0);              \
            },                                          \
            ::testing::ExitedWithCode(0), "");          \
    } while (false)

// Readable failure messages for the layer's geometry.
inline void PrintTo(const IRectangle& r, std::ostream* out)
{
    *out << "(" << r.left() << ", " << r.bottom() << ", " << r.right() << ", " << r.top() << ")";
}
inline void PrintTo(const ISize& s, std::ostream* out)
{
    *out << s.width() << " x " << s.height();
}
inline void PrintTo(const IPoint& p, std::ostream* out)
{
    *out << "(" << p.x() << ", " << p.y() << ")";
}
