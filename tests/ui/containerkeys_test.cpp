// The equation container driven by the keyboard and the pointer as a user
// drives it: the pop-up menu asked for from the keyboard, the in-place
// editor keeping the keyboard through a menu on empty space, a right click
// that leaves the selection alone, the cursor drawn apart from the
// selection, columns as wide as their texts and an editor as tall as its
// text.
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "calctest.h"
#include "currentdirectory.h"
#include "equationcontainer.h"
#include "equationdialog.h"
#include "equationlibrary.h"
#include "equationrecord.h"
#include "equationstest.h"
#include "readonlyfilter.h"
#include "tempdir.h"
#include "uitest.h"

namespace {

namespace fs = std::filesystem;

// The pop-up menu as it was on the screen: each action's text and whether
// it was enabled.
struct MenuSeen {
    std::map<std::string, bool> enabled;
    bool shown = false;
    QImage rows;  // the container's rows while the menu was up
};

// Once a menu is up, records it and chooses the action with the text, or
// closes it with Esc for none; a disabled action is never chosen.
void chooseLater(MenuSeen& seen, const char* text)
{
    equationstest::whenMenuUp([&seen, text](QMenu& menu) {
        seen.shown = true;
        if (auto* tree = qobject_cast<QTreeView*>(menu.parentWidget()))
            seen.rows = tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            seen.enabled[action->text().toStdString()] = action->isEnabled();
            if (text && action->text() == QString::fromLatin1(text) && action->isEnabled())
                chosen = action;
        }
        return chosen;
    });
}

// The filter's flag put back after each test.
class ContainerKeysTest : public equationstest::Fixture {
public:
    void TearDown() override
    {
        equationstest::Fixture::TearDown();
        readOnlyFilterFlag = 0;
    }

    // A key as the display server delivers it: to the widget with the
    // focus.
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const char* text = "")
    {
        ToolkitFloatingPoint toolkit;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the keyboard";
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, QString::fromUtf8(text));
        QApplication::sendEvent(focus, &press);
    }
    void type(const char* text)
    {
        for (const char* at = text; *at; ++at)
            key(Qt::Key_unknown, Qt::NoModifier, std::string(1, *at).c_str());
    }

    // A right click on the row, or on the empty space under the rows for
    // none: the button's press and release, then the menu request they
    // make, the menu recorded and the text chosen.
    MenuSeen rightClick(EquationRecord* row, const char* choose)
    {
        MenuSeen seen;
        chooseLater(seen, choose);
        ToolkitFloatingPoint toolkit;
        QTreeView* tree = view();
        QPoint at(5, tree->viewport()->height() - 2);
        if (row)
            at = tree->visualRect(indexOf(row)).center();
        else if (tree->indexAt(at).isValid())
            ADD_FAILURE() << "no empty space under the rows";
        QPoint global = tree->viewport()->mapToGlobal(at);
        QWidget* viewport = tree->viewport();
        // The toolkit gives a clicked widget that takes the focus by a
        // click the focus, whichever button it is.
        tree->setFocus(Qt::MouseFocusReason);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, global);
        QApplication::sendEvent(viewport, &request);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
        uitest::processEvents();
        return seen;
    }
    void moveCursorTo(EquationRecord* row)
    {
        ToolkitFloatingPoint toolkit;
        view()->setFocus();
        view()->selectionModel()->setCurrentIndex(indexOf(row), QItemSelectionModel::NoUpdate);
    }
};

// The Menu key and Shift+F10 ask for the menu on the row with the cursor:
// a keyboard user can edit and delete the row that the pointer is nowhere
// near.
TEST_F(ContainerKeysTest, TheKeyboardOpensThePopUpMenuOnTheCursorRow)
{
    dir.write("w.eqn", "AA 1 A+1\nAB 1 A+2\n");
    start();
    struct Case {
        const char* name;
        std::function<void(ContainerKeysTest&)> ask;
    };
    const Case cases[] = {
        {"the Menu key",
         [](ContainerKeysTest& t) {
             ToolkitFloatingPoint toolkit;
             // What the toolkit makes of the Menu key nobody took.
             QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
             QApplication::sendEvent(t.view(), &request);
         }},
        {"Shift+F10", [](ContainerKeysTest& t) { t.key(Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuSeen seen;
        bool deleted = false;
        show([&] {
            moveCursorTo(record("AB"));
            chooseLater(seen, "delete");
            c.ask(*this);
            uitest::processEvents();
            deleted = record("AB")->equationText == "<< deleted >>";
            WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(2), nullptr);
        });
        ASSERT_TRUE(seen.shown);
        EXPECT_TRUE(seen.enabled["edit"]);
        EXPECT_TRUE(seen.enabled["delete"]);
        EXPECT_TRUE(deleted) << "the menu's commands act on the cursor row";
        EXPECT_EQ(record("AA")->equationText, "A+1");
    }
}

// The keyboard's request is made at the cursor row's place, where the
// pointer's would be made over it.
TEST_F(ContainerKeysTest, TheKeyboardsRequestLiesOnTheCursorRow)
{
    dir.write("w.eqn", "AA 1 A+1\nAB 1 A+2\n");
    start();
    struct Spy : ICnrMenuHandler {
        IPoint at;
        ICnrObj* object = reinterpret_cast<ICnrObj*>(1);
        bool makePopUpMenu(ICnrMenuEvent& event) override
        {
            at = event.mousePosition();
            object = event.object();
            return true;
        }
    } spy;
    spy.handleEventsFor(&container());
    show([&] {
        moveCursorTo(record("AB"));
        key(Qt::Key_F10, Qt::ShiftModifier);
        WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(2), nullptr);
    });
    spy.stopHandlingEventsFor(&container());
    EXPECT_EQ(spy.object, record("AB"));
    ToolkitFloatingPoint toolkit;
    QRect row = view()->visualRect(indexOf(record("AB")));
    row.moveTopLeft(view()->viewport()->mapTo(view(), row.topLeft()));
    QPoint at(spy.at.x(), view()->height() - 1 - spy.at.y());
    EXPECT_TRUE(row.contains(at)) << "at (" << at.x() << ", " << at.y() << ")";
}

// An edit left open by a menu on empty space keeps the keyboard: what is
// typed next goes into it, and Enter ends the edit, not the dialog.
TEST_F(ContainerKeysTest, TheEditorKeepsTheKeyboardAfterAMenuOnEmptySpace)
{
    dir.write("w.eqn", "AA 1 A+1\n");
    dir.write("r.eqn", "AB 1 A+2\n", 0444);
    start();
    readOnlyFilterFlag = 1;
    bool stillOpen = false;
    MenuSeen seen;
    std::string fieldBefore = window->entry->text().str();
    unsigned long result = show([&] {
        container().currentRecord = record("AA");
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(67), MPFROM2SHORT(CMDSRC_MENU, 0));
        key(Qt::Key_A, Qt::ControlModifier);
        type("A+5");
        seen = rightClick(nullptr, nullptr);
        type("9");
        key(Qt::Key_Return);
        uitest::processEvents();
        stillOpen = WinIsWindow(0, equationDialog->handle()) &&
                    pm::widgetOf(equationDialog->handle())->isVisible();
        WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(18), nullptr);
        WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(2), nullptr);
    });
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(stillOpen) << "Enter ended the edit and left the dialog open";
    EXPECT_EQ(result, 2u);
    EXPECT_EQ(record("AA")->equationText, "A+59");
    std::ifstream in(dir / "w.eqn");
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "AA 1 A+59\n");
    EXPECT_EQ(window->entry->text().str(), fieldBefore) << "nothing was typed into the field";
}

// A right click gives the row under the pointer the menu but not the
// selection: "OK" afterwards types the call of the row selected before.
TEST_F(ContainerKeysTest, ARightClickLeavesTheSelectionAsItWas)
{
    dir.write("w.eqn", "AA 1 A+1\nAB 2 A+B\n");
    start();
    ICnrObj* selectedAfter = nullptr;
    MenuSeen seen;
    unsigned long result = show([&] {
        container().setSelected(record("AB"));
        seen = rightClick(record("AA"), nullptr);
        selectedAfter = container().selectedObject();
        WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(1), nullptr);
    });
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.enabled["edit"]) << "the menu was opened on the writable row AA";
    EXPECT_EQ(selectedAfter, record("AB"));
    // Source emphasis, an outline round the row, only while the menu is up.
    auto outlined = [&](const QImage& rows) {
        ToolkitFloatingPoint toolkit;
        QRect row = view()->visualRect(indexOf(record("AA")));
        int black = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            black += (rows.pixel(0, y) & 0xFFFFFF) == 0;
        return black > 0;
    };
    ASSERT_FALSE(seen.rows.isNull());
    EXPECT_TRUE(outlined(seen.rows));
    ToolkitFloatingPoint toolkit;
    EXPECT_FALSE(
        outlined(view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32)));
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(selectedEquation(), "AB( ; )");
}

// The colour in the middle of a cell, away from its text: the file name of
// a built-in row is empty.
QRgb middleOf(QTreeView* tree, const QModelIndex& index)
{
    ToolkitFloatingPoint toolkit;
    QImage image = tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The part of the cell in view: a wide font may push the cell partly
    // past the right edge.
    QRect shown = tree->visualRect(index).intersected(tree->viewport()->rect());
    if (shown.width() < 5) {
        ADD_FAILURE() << "the cell is out of view";
        return 0;
    }
    return image.pixel(shown.center()) & 0xFFFFFF;
}

// At the first showing nothing is selected, and the cursor row is not drawn
// as if it were: only a selected row has the selection's colour.
TEST_F(ContainerKeysTest, OnlyASelectedRowHasTheSelectionsColour)
{
    start();
    QRgb base = 0, cursorRow = 0, selectedRow = 0;
    ICnrObj* selected = reinterpret_cast<ICnrObj*>(1);
    show([&] {
        ToolkitFloatingPoint toolkit;
        QTreeView* tree = view();
        base = tree->palette().color(QPalette::Active, QPalette::Base).rgb() & 0xFFFFFF;
        QModelIndex fileName = tree->model()->index(0, tree->model()->columnCount() - 1);
        tree->setFocus();
        uitest::processEvents();
        selected = container().selectedObject();
        cursorRow = middleOf(tree, fileName);
        tree->selectionModel()->select(
            fileName, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        uitest::processEvents();
        selectedRow = middleOf(tree, fileName);
        WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(2), nullptr);
    });
    EXPECT_EQ(selected, nullptr);
    EXPECT_EQ(cursorRow, base) << "the cursor row is drawn as if selected";
    EXPECT_NE(selectedRow, base);
}

// Every column is as wide as its heading and its widest cell, and a
// container too narrow for them scrolls sideways.
TEST_F(ContainerKeysTest, ColumnsAreAsWideAsTheirTextsAndScrollWhenTheyDoNotFit)
{
    start();
    int tooNarrow = -1, scrollRange = -1;
    show([&] {
        ToolkitFloatingPoint toolkit;
        QTreeView* tree = view();
        QAbstractItemModel* model = tree->model();
        QFontMetrics metrics(tree->font());
        QFontMetrics headings(tree->header()->font());
        tooNarrow = 0;
        for (int column = 0; column < model->columnCount(); ++column) {
            int widest =
                headings.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < model->rowCount(); ++row)
                widest = std::max(widest, metrics.horizontalAdvance(
                                              model->data(model->index(row, column)).toString()));
            if (tree->columnWidth(column) < widest) {
                ADD_FAILURE() << "column " << column << " is " << tree->columnWidth(column)
                              << " wide for a text of " << widest;
                ++tooNarrow;
            }
        }
        IWindow* cnr = &container();
        cnr->sizeTo(ISize(cnr->size().width() / 3, cnr->size().height()));
        uitest::processEvents();
        scrollRange = tree->horizontalScrollBar()->maximum();
        WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(2), nullptr);
    });
    EXPECT_EQ(tooNarrow, 0);
    EXPECT_GT(scrollRange, 0) << "no horizontal scroll bar";
}

// The in-place editor shows its line of text whole, even where the row is
// lower than the editor's line.
TEST_F(ContainerKeysTest, TheEditorIsAsTallAsItsText)
{
    dir.write("w.eqn", "AREA 2 A*B\n");
    start();
    int textBottom = 0, viewportHeight = -1, textTop = -1;
    show([&] {
        container().currentRecord = record("AREA");
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(67), MPFROM2SHORT(CMDSRC_MENU, 0));
        IMultiLineEdit* editor = container().editor();
        if (editor) {
            ToolkitFloatingPoint toolkit;
            auto* edit = qobject_cast<QPlainTextEdit*>(pm::widgetOf(editor->handle()));
            QTextCursor start(edit->document());
            QRect line = edit->cursorRect(start);
            textTop = line.top();
            textBottom = line.bottom();
            viewportHeight = edit->viewport()->height();
        }
        WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(2), nullptr);
    });
    EXPECT_GE(textTop, 0);
    EXPECT_LT(textBottom, viewportHeight) << "the line is cut at the editor's bottom";
}

}  // namespace
