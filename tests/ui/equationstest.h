// The equation dialog of a real main window, built in a temporary current
// directory that holds the help library and the equation files a test writes:
// the dialog's container and view, its rows, the files, the dialog shown with
// steps run inside it, and the pop-up menu once it is up.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calctest.h"
#include "currentdirectory.h"
#include "equationcontainer.h"
#include "equationdialog.h"
#include "equationlibrary.h"
#include "equationrecord.h"
#include "readonlyfilter.h"
#include "tempdir.h"
#include "uitest.h"

namespace equationstest {

// Once a pop-up menu is up, hands it to the caller, who records it and
// returns the action to choose, or null to close the menu with Esc.
inline void whenMenuUp(std::function<QAction*(QMenu&)> choose)
{
    ToolkitFloatingPoint toolkit;
    QTimer::singleShot(20, [choose = std::move(choose)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* chosen = choose(*menu);
        if (chosen)
            menu->setActiveAction(chosen);
        QKeyEvent key(QEvent::KeyPress, chosen ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(menu, &key);
    });
}

// The main window, built anew by start() in the temporary directory, and
// the equation dialog it made.
class Fixture : public ::testing::Test {
public:
    void SetUp() override
    {
        calctest::resetKeySizes();
        readOnlyFilterFlag = 0;
        std::filesystem::copy_file(std::filesystem::path(VORNIC_SOURCE_DIR) / "qz.hlp",
                                   std::filesystem::path(dir.path()) / "qz.hlp");
    }
    void TearDown() override { delete window; }

    // The main window, built in the directory with its equation files; a
    // window from an earlier start goes first.
    void start()
    {
        delete window;
        window = nullptr;
        here.reset();
        here = std::make_unique<CurrentDirectory>(dir.path());
        window = new CalcWindow(mainWindowId);
        uitest::processEvents();
        ASSERT_NE(equationDialog, nullptr);
    }
    EquationDialog& dialog() { return *equationDialog; }
    EquationContainer& container() { return *equationDialog->container; }
    QTreeView* view() { return static_cast<QTreeView*>(pm::widgetOf(container().handle())); }

    std::vector<EquationRecord*> records()
    {
        std::vector<EquationRecord*> all;
        for (ICnrObj* object : container().objects())
            all.push_back(static_cast<EquationRecord*>(object));
        return all;
    }
    EquationRecord* record(const char* abbreviation)
    {
        for (EquationRecord* each : records())
            if (each->iconText() == abbreviation)
                return each;
        return nullptr;
    }
    // The view's index of the record's row, by its abbreviation.
    QModelIndex indexOf(EquationRecord* row)
    {
        QAbstractItemModel* model = view()->model();
        const QString name = QString::fromStdString(cp437ToUtf8(row->iconText().str()));
        for (int i = 0; i < model->rowCount(); ++i)
            if (model->data(model->index(i, 0)).toString() == name)
                return model->index(i, 0);
        return {};
    }
    // The bytes of the file in the directory, or "(none)".
    std::string file(const char* name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        if (!in)
            return "(none)";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Shows the dialog and runs the steps inside it; the dismiss value.
    unsigned long show(const std::function<void()>& steps)
    {
        uitest::whileShown(steps);
        return showEquations();
    }
    // Types over the text of the open in-place editor, code page 437 text
    // a key per character.
    void typeIntoEditor(const char* text)
    {
        IMultiLineEdit* editor = container().editor();
        ASSERT_NE(editor, nullptr) << "no editor open";
        ToolkitFloatingPoint toolkit;
        QWidget* widget = pm::widgetOf(editor->handle());
        QKeyEvent clear(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(widget, &clear);
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(widget, &erase);
        QString typed = QString::fromStdString(cp437ToUtf8(text));
        for (QChar c : typed) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &key);
        }
    }
    // A key pressed in the open in-place editor.
    void pressInEditor(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        IMultiLineEdit* editor = container().editor();
        ASSERT_NE(editor, nullptr) << "no editor open";
        ToolkitFloatingPoint toolkit;
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(pm::widgetOf(editor->handle()), &press);
    }

    TempDir dir;
    std::unique_ptr<CurrentDirectory> here;
    CalcWindow* window = nullptr;
};

}  // namespace equationstest
