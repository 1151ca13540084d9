// The equation library through its real dialog: the rows the main window's
// start-up gives it from the equation files of a temporary current
// directory, the pop-up menu, in-place edits, the filter, "OK", "Save" and
// "Cancel", and what the files and the engine hold afterwards.
#include <sys/stat.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "calctest.h"
#include "currentdirectory.h"
#include "engine.h"
#include "equationcontainer.h"
#include "equationdialog.h"
#include "equationlibrary.h"
#include "equationrecord.h"
#include "equationstest.h"
#include "readonlyfilter.h"
#include "tempdir.h"
#include "ui/iprofile.h"
#include "uitest.h"

namespace {

namespace fs = std::filesystem;

// Records the pop-up menu on the screen and chooses the action with the
// text, or closes the menu for none.
struct MenuSeen {
    struct Action {
        std::string text;
        bool enabled, checked;
    };
    std::vector<Action> actions;
    bool shown = false;
    // The pop-up request the container told: whether one came, and the
    // record it named (null for empty space).
    bool requested = false;
    ICnrObj* requestedObject = nullptr;
    const Action* find(const std::string& text) const
    {
        for (const Action& action : actions)
            if (action.text == text)
                return &action;
        return nullptr;
    }
};

// Sees the container's pop-up requests before the dialog's own handler
// and lets them go on.
class MenuRequestRecorder : public ICnrMenuHandler {
public:
    explicit MenuRequestRecorder(MenuSeen& seen) : seen_(seen) {}

protected:
    bool makePopUpMenu(ICnrMenuEvent& event) override
    {
        seen_.requested = true;
        seen_.requestedObject = event.object();
        return false;
    }

private:
    MenuSeen& seen_;
};

// Once a menu is up, records it and chooses the action with the text,
// enabled or not, or closes it with Esc for none.
void chooseLater(MenuSeen& seen, const char* text)
{
    equationstest::whenMenuUp([&seen, text](QMenu& menu) {
        seen.shown = true;
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            seen.actions.push_back(
                {action->text().toStdString(), action->isEnabled(), action->isChecked()});
            if (text && action->text() == QString::fromLatin1(text))
                chosen = action;
        }
        return chosen;
    });
}

// Sandboxed profiles and every message box answered and kept.
class EquationsTest : public equationstest::Fixture {
public:
    // The shown abbreviations of the rows in view, in order.
    std::vector<std::string> shown()
    {
        std::vector<std::string> names;
        for (EquationRecord* record : records())
            if (container().isShown(record))
                names.push_back(record->iconText().str());
        return names;
    }
    std::vector<std::string> equationFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().extension() != ".hlp")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Edits one cell as the user does: the editor opened by the command,
    // the text typed over the old one, Enter.
    void edit(EquationRecord* row, unsigned long command, const char* text)
    {
        container().currentRecord = row;
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(USHORT(command)),
                   MPFROM2SHORT(CMDSRC_MENU, 0));
        typeIntoEditor(text);
        pressInEditor(Qt::Key_Return);
    }
    // A right-click in the middle of the record's row, at the row's
    // rectangle in the view once the container has scrolled it into view,
    // or on the empty space below the rows for none; the pop-up request and
    // the menu are recorded and the text chosen.
    MenuSeen rightClick(EquationRecord* row, const char* choose)
    {
        MenuSeen seen;
        chooseLater(seen, choose);
        ToolkitFloatingPoint toolkit;
        QTreeView* tree = view();
        QPoint at(5, tree->viewport()->height() - 2);
        if (!row && tree->indexAt(at).isValid())
            ADD_FAILURE() << "no empty space under the rows";
        if (row) {
            container().scrollToObject(row);
            QModelIndex index = indexOf(row);
            if (!index.isValid())
                ADD_FAILURE() << row->iconText().str() << " is not a row of the view";
            QRect rect = tree->visualRect(index);
            at = rect.center();
            if (!tree->viewport()->rect().contains(at))
                ADD_FAILURE() << row->iconText().str() << " is not in view: its row at ("
                              << rect.x() << ", " << rect.y() << ") in a view of "
                              << tree->viewport()->height() << " pixels";
        }
        MenuRequestRecorder recorder(seen);
        recorder.handleEventsFor(&container());
        QPoint global = tree->viewport()->mapToGlobal(at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, global);
        QApplication::sendEvent(tree->viewport(), &event);
        uitest::processEvents();
        recorder.stopHandlingEventsFor(&container());
        return seen;
    }
    void clickOk() { WinSendMsg(dialog().handle(), WM_COMMAND, MPFROMSHORT(1), nullptr); }
    void clickSave() { WinSendMsg(dialog().handle(), WM_COMMAND, MPFROMSHORT(18), nullptr); }
    void clickCancel() { WinSendMsg(dialog().handle(), WM_COMMAND, MPFROMSHORT(2), nullptr); }

    static double value(const char* expression)
    {
        return evaluate((std::string(expression) + "~").c_str());
    }

    uitest::Sandbox sandbox;
    uitest::MessageBoxWatcher boxes;
};

TEST_F(EquationsTest, WithoutFilesTheFixedRowsInOrderAndOnlyAtan2ForTheEngine)
{
    start();
    EXPECT_EQ(shown(), (std::vector<std::string>{"ABS",        "ACOS",
                                                 "ASIN",       "ATAN",
                                                 "ATAN2(y;x)", "COS",
                                                 "COSH",       "DERIV(value;eqn)",
                                                 "EXP",        "INTEGRATE(min;max;steps;eqn)",
                                                 "LN",         "LOG",
                                                 "PI",         "RT",
                                                 "SIN",        "SINH",
                                                 "SQRT",       "TAN",
                                                 "TANH",       "\xFB"}));
    for (EquationRecord* row : records()) {
        EXPECT_TRUE(row->isReadOnly()) << row->iconText().str();
        EXPECT_EQ(row->equationText, "read only") << row->iconText().str();
    }
    EXPECT_DOUBLE_EQ(value("ATAN2(1;1)"), 45.0) << "ATAN2 reaches its fixed row";
    EXPECT_EQ(value("ABS(1)"), 1.0);
    EXPECT_EQ(value("SIN(A)"), HUGE_VAL) << "the built-in rows are not handed over";
}

TEST_F(EquationsTest, FileRowsAreHandedToTheEngineByTheirNameBeforeTheParenthesis)
{
    dir.write("math.eqn", "HYP(a;b) 2 SQRT(A^2+B^2)\nAREA\t2   A*B\r\n\n");
    dir.write("ro.EQN", "TWICE 1 2*A\n", 0444);
    start();
    EXPECT_DOUBLE_EQ(value("HYP(3;4)"), 5.0);
    EXPECT_DOUBLE_EQ(value("AREA(3;4)"), 12.0);
    EXPECT_DOUBLE_EQ(value("TWICE(4)"), 8.0) << "a read-only file's rows are equations too";
    ASSERT_NE(record("HYP(a;b)"), nullptr);
    EXPECT_EQ(record("HYP(a;b)")->fileNameText, "math.eqn");
    EXPECT_FALSE(record("AREA")->isReadOnly());
    EXPECT_TRUE(record("TWICE")->isReadOnly());
    EXPECT_EQ(record("TWICE")->equationText, "read only");
    EXPECT_EQ(record("TWICE")->equation, "2*A");
}

// The menu on each kind of row: "edit" and "delete" only on a row the user
// may change; the check mark follows the filter.
TEST_F(EquationsTest, PopUpMenuItemsFollowTheRowAndTheFilter)
{
    dir.write("w.eqn", "MINE 1 A\nGONE 1 A\n");
    dir.write("r.eqn", "THEIRS 1 A\n", 0444);
    start();
    struct Case {
        const char* row;  // null: empty space
        bool filterOn;
        bool editable;
    };
    const Case cases[] = {
        {"SIN", false, false}, {"THEIRS", false, false}, {"GONE", false, false},
        {"MINE", false, true}, {nullptr, true, false},   {"MINE", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row ? c.row : "empty space");
        readOnlyFilterFlag = c.filterOn ? 1 : 0;
        MenuSeen seen;
        show([&] {
            // Marked anew each time: the Cancel of the last case revived it.
            record("GONE")->markDeleted();
            seen = rightClick(c.row ? record(c.row) : nullptr, nullptr);
            clickCancel();
        });
        ASSERT_TRUE(seen.requested);
        ASSERT_EQ(seen.requestedObject, c.row ? record(c.row) : nullptr)
            << "the pop-up request names the row clicked";
        ASSERT_TRUE(seen.shown);
        ASSERT_EQ(seen.actions.size(), 5u);
        EXPECT_EQ(seen.actions[0].text, "add");
        EXPECT_TRUE(seen.actions[0].enabled);
        EXPECT_EQ(seen.find("edit")->enabled, c.editable);
        EXPECT_EQ(seen.find("delete")->enabled, c.editable);
        EXPECT_EQ(seen.find("read only filter")->checked, c.filterOn);
    }
}

// The end-to-end path of an added equation: "add" at the end of the rows
// with the editor on "XXX", Enter, a click on the row, "OK".
TEST_F(EquationsTest, AddEnterSelectOkTypesTheCallAndSavesUserEqn)
{
    dir.write("z.eqn", "ZZZ 1 A\n");
    start();
    // The writable rows alone, and empty space under them.
    readOnlyFilterFlag = 1;
    std::vector<std::string> order;
    bool editorOnXXX = false;
    unsigned long result = show([&] {
        rightClick(nullptr, "add");
        uitest::processEvents();
        IMultiLineEdit* editor = container().editor();
        editorOnXXX = editor && editor->text() == "XXX";
        order = shown();
        pressInEditor(Qt::Key_Enter, Qt::KeypadModifier);
        container().setSelected(container().currentRecord);
        clickOk();
    });
    EXPECT_EQ(result, 1u);
    EXPECT_TRUE(editorOnXXX);
    EXPECT_EQ(order, (std::vector<std::string>{"ZZZ", "XXX"})) << "added at the end, not sorted in";
    EXPECT_EQ(selectedEquation(), "XXX( )");
    EXPECT_EQ(file("user.eqn"), "XXX 1 a\n");
    EXPECT_EQ(file("z.eqn"), "ZZZ 1 A\n");
    EXPECT_EQ(window->entry->text(), "0.") << "the dialog alone types nothing";
    EXPECT_DOUBLE_EQ(value("XXX(5)"), 5.0) << "A, the first variable";
}

TEST_F(EquationsTest, EqnsKeyTypesTheChosenCallIntoTheField)
{
    start();
    uitest::whileShown([&] {
        container().setSelected(record("INTEGRATE(min;max;steps;eqn)"));
        clickOk();
    });
    WinSendMsg(window->keypad->handle(), WM_COMMAND, MPFROMSHORT(322),
               MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
    EXPECT_EQ(window->entry->text(), "INTEGRATE( ; ; ; )");
    uitest::whileShown([&] { clickCancel(); });
    WinSendMsg(window->keypad->handle(), WM_COMMAND, MPFROMSHORT(322),
               MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
    EXPECT_EQ(window->entry->text(), "INTEGRATE( ; ; ; )") << "Cancel types nothing";
}

struct TemplateCase {
    const char* line;  // the equation file's line; null: a fixed row
    const char* select;
    const char* call;
};

TEST_F(EquationsTest, OkLeavesTheCallTemplateOfTheSelectedRecord)
{
    dir.write("t.eqn", "NEG -2 1\n(odd) 2 A\nF1 1 A\n");
    start();
    const TemplateCase cases[] = {
        {nullptr, "PI", "PI"},        {nullptr, "ATAN2(y;x)", "ATAN2( ; )"},
        {nullptr, "\xFB", "\xFB( )"}, {nullptr, "F1", "F1( )"},
        {nullptr, "NEG", "NEG"},      {nullptr, "(odd)", "( ; )"},
        {nullptr, nullptr, ""},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.select ? c.select : "nothing selected");
        unsigned long result = show([&] {
            if (EquationRecord* selected =
                    container().selectedObject()
                        ? static_cast<EquationRecord*>(container().selectedObject())
                        : nullptr)
                container().setSelected(selected, false);
            if (c.select)
                container().setSelected(record(c.select));
            clickOk();
        });
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(selectedEquation(), c.call);
    }
}

TEST_F(EquationsTest, DoubleClickAndEnterOnARowAreOk)
{
    start();
    show([&] {
        ToolkitFloatingPoint toolkit;
        container().setSelected(record("COS"));
        QTreeView* tree = view();
        // The row's own rectangle, once it is in view.
        tree->scrollTo(tree->currentIndex());
        QPoint at = tree->visualRect(tree->currentIndex()).center();
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, tree->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &twice);
    });
    EXPECT_EQ(selectedEquation(), "COS( )");
    unsigned long result = show([&] {
        ToolkitFloatingPoint toolkit;
        container().setSelected(record("LN"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view(), &enter);
    });
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(selectedEquation(), "LN( )");
}

TEST_F(EquationsTest, CancelRemovesNewRowsRevertsTheRestAndKeepsTheEngine)
{
    dir.write("w.eqn", "SQ 1 A*A\nCUBE 1 A*A*A\n");
    start();
    unsigned long result = show([&] {
        for (int i = 0; i < 3; ++i)
            WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(63), nullptr);
        pressInEditor(Qt::Key_Return);
        edit(record("SQ"), 67, "A+A");
        container().currentRecord = record("CUBE");
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(64), nullptr);
        clickCancel();
    });
    EXPECT_EQ(result, 2u);
    EXPECT_EQ(selectedEquation(), "");
    EXPECT_EQ(records().size(), 22u) << "the three added rows are gone";
    EXPECT_EQ(record("XXX"), nullptr);
    EXPECT_EQ(record("SQ")->equationText, "A*A");
    EXPECT_EQ(record("CUBE")->equationText, "A*A*A");
    EXPECT_FALSE(record("CUBE")->isReadOnly()) << "deleted and reverted: editable again";
    EXPECT_DOUBLE_EQ(value("SQ(3)"), 9.0);
    EXPECT_EQ(file("w.eqn"), "SQ 1 A*A\nCUBE 1 A*A*A\n");
}

TEST_F(EquationsTest, CancelRemovesAtMost255NewRows)
{
    start();
    show([&] {
        for (int i = 0; i < 257; ++i)
            WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(63), nullptr);
        clickCancel();
    });
    std::size_t left = 0;
    for (EquationRecord* row : records())
        if (row->iconText() == "XXX")
            ++left;
    EXPECT_EQ(left, 2u) << "the last two stay";
}

TEST_F(EquationsTest, SaveKeepsTheDialogOpenAndHandsTheEditsToTheEngine)
{
    dir.write("w.eqn", "SQ 1 A*A\n");
    start();
    dialog().resultText = "before";
    bool openAfterSave = false;
    double during = 0;
    show([&] {
        edit(record("SQ"), 67, "A*A+1");
        during = value("SQ(3)");
        clickSave();
        openAfterSave = dialog().isVisible();
        clickCancel();
    });
    EXPECT_TRUE(openAfterSave);
    EXPECT_DOUBLE_EQ(during, 9.0) << "an edit reaches the engine only with a save";
    EXPECT_DOUBLE_EQ(value("SQ(3)"), 10.0);
    EXPECT_EQ(file("w.eqn"), "SQ 1 A*A+1\n");
    EXPECT_EQ(dialog().resultText, "") << "Cancel, after the save";
}

// What one save does to the files of the directory.
struct SaveCase {
    const char* name;
    std::function<void(EquationsTest&)> change;
    std::vector<std::pair<const char*, const char*>> files;  // name, bytes or "(none)"
};

TEST_F(EquationsTest, SaveRewritesRemovesAndKeepsFiles)
{
    const SaveCase cases[] = {
        {"nothing changed: every file as it was, duplicates or not",
         [](EquationsTest&) {},
         {{"trig.eqn", "  S 1 A\n\nS 1 B\nT2 1 A\nT1 1 A\n"}, {"ro.eqn", "R 1 A\n"}}},
        {"one of several deleted: rewritten without it, in order",
         [](EquationsTest& t) { t.record("T2")->markDeleted(); },
         {{"trig.eqn", "S 1 A\nS 1 B\nT1 1 A\n"}, {"ro.eqn", "R 1 A\n"}}},
        {"every record deleted: the file goes",
         [](EquationsTest& t) {
             for (EquationRecord* row : t.records())
                 if (row->fileName == "trig.eqn")
                     row->markDeleted();
         },
         {{"trig.eqn", "(none)"}, {"ro.eqn", "R 1 A\n"}}},
        {"every record moved to another file: the old one goes",
         [](EquationsTest& t) {
             for (EquationRecord* row : t.records())
                 if (row->fileName == "trig.eqn") {
                     row->fileNameText = "other";
                     row->isModified = 1;
                 }
         },
         {{"trig.eqn", "(none)"},
          {"other.eqn", "S 1 A\nS 1 B\nT1 1 A\nT2 1 A\n"},
          {"ro.eqn", "R 1 A\n"}}},
        {"a typed name keeps to the current directory",
         [](EquationsTest& t) {
             t.record("T1")->fileNameText = "../up/x.txt";
             t.record("T1")->isModified = 1;
             t.record("T2")->fileNameText = "C:\\EQ\\MY.TXT";
             t.record("T2")->isModified = 1;
         },
         {{"x.eqn", "T1 1 A\n"}, {"MY.eqn", "T2 1 A\n"}, {"trig.eqn", "S 1 A\nS 1 B\n"}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("trig.eqn", "  S 1 A\n\nS 1 B\nT2 1 A\nT1 1 A\n");
        dir.write("ro.eqn", "R 1 A\n", 0444);
        start();
        c.change(*this);
        show([&] {
            clickSave();
            clickCancel();
        });
        for (const auto& [name, bytes] : c.files)
            EXPECT_EQ(file(name), bytes) << name;
        delete window;
        window = nullptr;
        for (const std::string& name : equationFiles())
            fs::remove(dir / name);
    }
}

// An equation file whose name differs from another's only in case is one
// group: the save writes the group once and removes the other spelling, so
// that no equation comes back twice at the next start.
TEST_F(EquationsTest, FileNamesDifferingInCaseEndAsOneFile)
{
    dir.write("A.EQN", "BIG 1 A\n");
    dir.write("a.eqn", "SMALL 1 A\n");
    start();
    edit(record("SMALL"), 67, "A+1");
    show([&] {
        clickSave();
        clickCancel();
    });
    std::string big = file("A.EQN"), small = file("a.eqn");
    EXPECT_TRUE((big == "BIG 1 A\nSMALL 1 A+1\n" && small == "(none)") ||
                (small == "BIG 1 A\nSMALL 1 A+1\n" && big == "(none)"))
        << "A.EQN: " << big << "a.eqn: " << small;
    delete window;
    window = nullptr;
    start();
    EXPECT_EQ(shown().size(), 22u) << "each equation once after a restart";
}

// A file that cannot be written keeps its old bytes, its records stay in
// the dialog and the engine, and one warning names it with the reason. A
// record moved into it from a file that keeps other records stays on the
// disk in the file it came from.
TEST_F(EquationsTest, AFileThatCannotBeWrittenIsReportedAndKept)
{
    struct Case {
        const char* name;
        const char* before;  // w.eqn, whose record W moves to ro.eqn
        const char* after;
        double afterRestart;  // W(2) as the next start reads it
    };
    const Case cases[] = {
        {"its record's old file holds nothing else: not written", "W 1 A\n", "W 1 A\n", 2.0},
        {"its record's old file is rewritten: the record stays in it", "V 1 A\nW 1 A\n",
         "V 1 A\nW 1 A*3\n", 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("ro.eqn", "R 1 A\n", 0444);
        dir.write("w.eqn", c.before);
        start();
        edit(record("W"), 68, "ro");
        edit(record("W"), 67, "A*3");
        boxes.boxes.clear();
        show([&] {
            clickSave();
            clickCancel();
        });
        EXPECT_EQ(file("ro.eqn"), "R 1 A\n");
        EXPECT_EQ(file("w.eqn"), c.after);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, "Equation Warning");
        EXPECT_TRUE(boxes.boxes[0].warningIcon);
        EXPECT_NE(boxes.boxes[0].text.find("ro.eqn: Permission denied"), std::string::npos)
            << boxes.boxes[0].text;
        EXPECT_DOUBLE_EQ(value("W(2)"), 6.0) << "the engine has the record as saved";
        EXPECT_NE(record("W"), nullptr);
        delete window;
        window = nullptr;
        start();
        EXPECT_DOUBLE_EQ(value("W(2)"), c.afterRestart) << "read again at the next start";
        delete window;
        window = nullptr;
        for (const std::string& name : equationFiles())
            fs::remove(dir / name);
    }
}

struct DuplicateCase {
    const char* name;
    const char* lines;
    const char* modify;  // the record edited before the save; null for none
    bool warns;
};

TEST_F(EquationsTest, DuplicateAbbreviationsWarnOncePerSave)
{
    const DuplicateCase cases[] = {
        {"same count, one modified", "F 1 A\nF 1 B\n", "F", true},
        {"both with variables, case differs", "F 2 A\nf 3 B\n", "f", true},
        {"none and some variables", "F 0 1\nF 2 B\n", "F", false},
        {"neither modified", "F 1 A\nF 1 B\nG 1 A\n", "G", false},
        {"many pairs, one box", "F 1 A\nF 1 B\nG 1 A\nG 1 B\nH 1 A\n", "F", true},
        {"a file row named like a fixed row", "sin 1 A\n", "sin", true},
    };
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("d.eqn", c.lines);
        start();
        boxes.boxes.clear();
        for (EquationRecord* row : records())
            if (row->iconText() == c.modify) {
                row->isModified = 1;
                break;
            }
        show([&] {
            clickSave();
            clickCancel();
        });
        if (c.warns) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].caption, "Equation Warning");
            EXPECT_EQ(boxes.boxes[0].text,
                      "Warning:  Duplicate equation abbreviations were found, the first of each "
                      "one will be used.");
            EXPECT_TRUE(boxes.boxes[0].warningIcon);
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
        delete window;
        window = nullptr;
    }
}

TEST_F(EquationsTest, FilterHidesReadOnlyRowsAndCommandTwiceRestoresIt)
{
    dir.write("w.eqn", "MINE 1 A\nGONE 1 A\n");
    dir.write("r.eqn", "THEIRS 1 A\n", 0444);
    start();
    std::vector<std::string> on, deletedStillShown, off;
    show([&] {
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(69), nullptr);
        on = shown();
        container().currentRecord = record("GONE");
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(64), nullptr);
        deletedStillShown = shown();
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(69), nullptr);
        off = shown();
        clickCancel();
    });
    EXPECT_EQ(on, (std::vector<std::string>{"GONE", "MINE"}));
    EXPECT_EQ(deletedStillShown, on) << "a row marked deleted keeps its visibility";
    EXPECT_EQ(off.size(), 23u);
    EXPECT_EQ(readOnlyFilterFlag, 0);
}

// Enter and keypad Enter end the edit without a line break; a pop-up menu
// on a row closes an open edit, one on empty space leaves it open.
TEST_F(EquationsTest, InPlaceEditsEndByEnterAndByAMenuOnARow)
{
    dir.write("w.eqn", "ONE 1 A\nTWO 1 B\n");
    start();
    // Two rows, and empty space under them.
    readOnlyFilterFlag = 1;
    struct Step {
        const char* name;
        bool openAfterMenuOnEmptySpace, modifiedAfterMenuOnRow;
    } seen{};
    show([&] {
        edit(record("ONE"), 67, "A+1");
        container().currentRecord = record("TWO");
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(65), nullptr);
        rightClick(nullptr, nullptr);
        seen.openAfterMenuOnEmptySpace = container().editedObject() == record("TWO");
        rightClick(record("ONE"), nullptr);
        seen.modifiedAfterMenuOnRow =
            container().editedObject() == nullptr && record("TWO")->isModified == 1;
        clickCancel();
    });
    EXPECT_TRUE(seen.openAfterMenuOnEmptySpace);
    EXPECT_TRUE(seen.modifiedAfterMenuOnRow);
    EXPECT_EQ(record("ONE")->equationText, "A") << "reverted by Cancel";

    show([&] {
        edit(record("ONE"), 66, "2x");
        edit(record("TWO"), 65, "my f\t");
        clickSave();
        clickCancel();
    });
    EXPECT_EQ(record("ONE")->variablesText, "2x") << "shown as typed";
    EXPECT_EQ(record("ONE")->variableCount, 2);
    ASSERT_NE(record("myf"), nullptr) << "blanks leave the abbreviation";
    EXPECT_EQ(file("w.eqn"), "myf 1 B\nONE 2 A\n");
}

TEST_F(EquationsTest, F1ShowsTheMainWindowsKeysHelp)
{
    start();
    show([&] {
        ToolkitFloatingPoint toolkit;
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(view(), &f1);
        clickCancel();
    });
    EXPECT_EQ(window->helpWindow->shownPanel(), 4051u);
}

TEST_F(EquationsTest, CentredAtEveryShowing)
{
    start();
    IPoint first, second;
    show([&] {
        first = dialog().position();
        dialog().moveTo(IPoint(1, 1));
        clickCancel();
    });
    show([&] {
        second = dialog().position();
        clickCancel();
    });
    long width = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    long height = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    EXPECT_EQ(first, IPoint((width - dialog().size().width()) / 2,
                            (height - dialog().size().height()) / 2));
    EXPECT_EQ(second, first);
}

// The filter is kept in the profile: written at the close while it is on,
// its key removed while it is off, and a stored key switches it on before
// the first showing. (A closed main window ends the message loops of the
// process, so each test closes last.)
TEST_F(EquationsTest, AFilterSwitchedOnIsStoredAtTheClose)
{
    start();
    show([&] {
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(69), nullptr);
        clickCancel();
    });
    window->close();
    uitest::processEvents();
    IProfile profile = IProfile::userProfile();
    profile.setDefaultApplicationName("Vornpad");
    ASSERT_TRUE(profile.containsKeyName("filter"));
    EXPECT_EQ(profile.elementWithKey("filter"), "on");
}

TEST_F(EquationsTest, AStoredFilterHidesReadOnlyRowsAtTheFirstShowing)
{
    dir.write("r.eqn", "THEIRS 1 A\n", 0444);
    dir.write("w.eqn", "MINE 1 A\n");
    IProfile::userProfile().setDefaultApplicationName("Vornpad").addOrReplaceElementWithKey(
        "filter", IString("off"));
    start();
    std::vector<std::string> first;
    MenuSeen menu;
    show([&] {
        first = shown();
        menu = rightClick(record("MINE"), nullptr);
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(69), nullptr);
        clickCancel();
    });
    EXPECT_EQ(first, std::vector<std::string>{"MINE"}) << "only the key's presence counts";
    ASSERT_NE(menu.find("read only filter"), nullptr);
    EXPECT_TRUE(menu.find("read only filter")->checked);
    window->close();
    uitest::processEvents();
    EXPECT_FALSE(
        IProfile::userProfile().setDefaultApplicationName("Vornpad").containsKeyName("filter"));
}

}  // namespace
