// The container family on the layer's own windows: objects in container
// order, sorted and filtered through the program's comparer and filter, the
// selection, the read-only attribute, the pop-up menu request, and the edit
// in place in a window of its own over the cell, its text in the object
// before the end of the edit is told.
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QTreeView>

#include "layertest.h"
#include "ui/icnrctl.h"
#include "ui/icnrhandlers.h"
#include "ui/icontrols.h"
#include "ui/iframe.h"
#include "ui/imessagebox.h"

namespace {

// The note is public because the column is built on a pointer to this member, and the tests change
// and read it directly.
class Row : public ICnrObj {
public:
    // In note(note) the outer name is the member and the inner one the parameter.
    Row(const char* name, const char* note, bool writable) : ICnrObj(name), note(note)
    {
        setReadOnly(!writable);
    }
    IString note;
};

// The casts are unchecked: the comparer may be used only on a container that holds nothing but Row
// objects. The notes "1", "2" and "3" put the rows in the order c, b, a.
class ByNote : public CompareFn {
public:
    int compare(ICnrObj* first, ICnrObj* second) const override
    {
        return std::string(static_cast<Row*>(first)->note)
            .compare(std::string(static_cast<Row*>(second)->note));
    }
};

// By the note's first character, with keys of it, so that rows of one
// character are equal for the sort.
class ByFirstCharacter : public CompareFn {
public:
    explicit ByFirstCharacter(bool keyed) : keyed(keyed) {}
    int compare(ICnrObj* first, ICnrObj* second) const override
    {
        // Through unsigned char, so that code page characters from 0x80 up sort after ASCII where
        // char is signed. "b1" and "b4" give 0 and count as equal.
        return int(static_cast<unsigned char>(static_cast<Row*>(first)->note.str()[0])) -
               int(static_cast<unsigned char>(static_cast<Row*>(second)->note.str()[0]));
    }
    // Returning false says that there is no key, and the order then has to come from compare().
    // The key is the same first character that compare() looks at, so both ways must sort alike.
    bool sortKey(ICnrObj* object, std::string& key) const override
    {
        if (keyed)
            key = static_cast<Row*>(object)->note.str().substr(0, 1);
        return keyed;
    }
    bool keyed;
};

// A row is shown when this returns true, so the read-only row "a" is the one it hides.
class WritableOnly : public FilterFn {
public:
    bool accepts(ICnrObj* object) const override { return !object->isReadOnly(); }
};

// Keeps what each notification carried, as the program's container does.
class Container : public ICnrCtl, public ICnrEditHandler, public ICnrMenuHandler {
public:
    explicit Container(IWindow* dialog)
        : ICnrCtl(16, dialog), name(IContainerColumn::isIconViewText), noteColumn(&Row::note)
    {
        // Both handler bases bring a function of this name, so each call has to say which base it
        // means.
        ICnrEditHandler::handleEventsFor(this);
        ICnrMenuHandler::handleEventsFor(this);
        // Without enableDataUpdate() a column's cells cannot be edited, as a test below shows with
        // a column that lacks it.
        name.setHeadingText("Name").enableDataUpdate();
        noteColumn.setHeadingText("Note").enableDataUpdate();
        // The order of these calls makes Name column 0 and Note column 1 of the view's model.
        addColumn(&name);
        addColumn(&noteColumn);
        setContainerAttributes(CA_DETAILSVIEWTITLES);
    }
    // Both handlers are taken off here, while the handler parts of this object still exist.
    ~Container() override
    {
        ICnrEditHandler::stopHandlingEventsFor(this);
        ICnrMenuHandler::stopHandlingEventsFor(this);
    }
    // Members of the derived class, so they are destroyed before the ICnrCtl base. The window that
    // uses them must be gone by then, which TearDown sees to.
    IContainerColumn name, noteColumn;
    std::string textAtEnd;
    bool editorAtEnd = false;
    // Starts as an address that is no object, so that a request over empty space, which stores
    // nullptr, can be told from no request at all. It is compared and never dereferenced.
    ICnrObj* menuObject = reinterpret_cast<ICnrObj*>(1);
    IPoint menuPoint;

protected:
    // Notes the state at the moment the end is told: the text already in the object, and whether
    // the editor's window still exists. Looked at after closeEdit(), the window would be gone in
    // either case.
    bool editEnded(ICnrEditEvent& event) override
    {
        textAtEnd = static_cast<Row*>(event.object())->note.str();
        editorAtEnd = WinIsWindow(0, event.editWindow());
        return ICnrEditHandler::editEnded(event);
    }
    bool makePopUpMenu(ICnrMenuEvent& event) override
    {
        menuObject = event.object();
        menuPoint = event.mousePosition();
        return true;
    }
};

// Counts the keys that reach the editor and takes Enter.
class EnterCounter : public IKeyboardHandler {
public:
    int characters = 0, enters = 0;

protected:
    // Returning false lets the key go on to the editor, so counting does not keep the character
    // out of the text.
    bool characterKey(IKeyboardEvent&) override
    {
        ++characters;
        return false;
    }
    // Returning true keeps Enter from the editor, which would otherwise start a new line. Other
    // keys are passed on and not counted.
    bool virtualKey(IKeyboardEvent& event) override
    {
        if (event.virtualKey() != VK_NEWLINE)
            return false;
        ++enters;
        return true;
    }
};

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = new IFrameWindow(layertest::containerDialogId, nullptr, nullptr);
        container = new Container(dialog);
        // The rows are b with note 2, a with note 3 and read-only, c with note 1. The vector keeps
        // this order whatever the container does: rows[0] is b, rows[1] is a and rows[2] is c.
        for (auto [name, note, writable] : {std::tuple{"b", "2", true}, std::tuple{"a", "3", false},
                                            std::tuple{"c", "1", true}}) {
            rows.push_back(new Row(name, note, writable));
            container->addObject(rows.back());
        }
        dialog->show();
        // Lets the shown window handle its waiting events before a test asks for positions or
        // sends input.
        uitest::processEvents();
    }
    void TearDown() override
    {
        // The window first: the columns and rows are in use while it exists.
        delete dialog;
        delete container;
        // The rows belong to the fixture, not to the container. A test that deletes one itself
        // must take its pointer out of the vector, or it would be deleted twice here.
        for (Row* row : rows)
            delete row;
    }
    // Joins the one-letter names in container order, so an order can be compared as a string. With
    // shownOnly the objects hidden by a filter are left out.
    std::string order(bool shownOnly = false)
    {
        std::string names;
        for (ICnrObj* object : container->objects())
            if (!shownOnly || container->isShown(object))
                names += object->iconText().str();
        return names;
    }
    QTreeView* view() { return static_cast<QTreeView*>(pm::widgetOf(container->handle())); }

    IFrameWindow* dialog = nullptr;
    Container* container = nullptr;
    std::vector<Row*> rows;
};

TEST_F(ContainerTest, ObjectsKeepTheirOrderUntilSortedAndFiltersHideWithoutRemoving)
{
    EXPECT_EQ(order(), "bac") << "added at the end";
    container->sort(ByNote());
    EXPECT_EQ(order(), "cba");
    container->filter(WritableOnly());
    EXPECT_EQ(order(true), "cb");
    EXPECT_EQ(order(), "cba") << "a hidden object is still in the container";
    // Without an argument the filter is lifted and every object is shown again.
    container->filter();
    EXPECT_EQ(order(true), "cba");
    delete rows[1];
    // Takes out the dangling pointer that TearDown would delete a second time.
    rows.erase(rows.begin() + 1);
    EXPECT_EQ(order(), "cb") << "a destroyed object leaves its container";
    // Removing does not destroy: b leaves the container but stays in the vector and is deleted in
    // TearDown.
    container->removeObject(rows[0]);
    EXPECT_EQ(order(), "c");
}

// Runs already in order of several lengths, their number odd and even, and
// rows equal for the sort that keep the order they had, with and without
// keys.
TEST_F(ContainerTest, ASortKeepsTheOrderOfEqualObjectsAcrossRunsWithAndWithoutKeys)
{
    for (bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "keyed" : "by comparison");
        for (const std::string notes : {"ba", "abcab", "cbaabccba", "aaabbbaaa", "dcbadcbadcb"}) {
            // A destroyed row leaves its container, so each round starts with an empty one.
            for (Row* row : rows)
                delete row;
            rows.clear();
            std::string expected;
            for (std::size_t i = 0; i < notes.size(); ++i) {
                // The name tells the row: its note and its place.
                rows.push_back(new Row(std::string(1, char('A' + i)).c_str(),
                                       (notes.substr(i, 1) + std::to_string(i)).c_str(), true));
                container->addObject(rows.back());
            }
            // Builds the expected order by taking the rows of each note in the order they were
            // added. For "abcab" the rows are A to E: the a's are A and D, the b's B and E, the c
            // is C, so "ADBEC" is expected.
            for (char note : std::string("abcd"))
                for (std::size_t i = 0; i < notes.size(); ++i)
                    if (notes[i] == note)
                        expected += char('A' + i);
            container->sort(ByFirstCharacter(keyed));
            EXPECT_EQ(order(), expected) << notes;
            EXPECT_EQ(order(true), expected) << notes << ": the view shows the order";
        }
    }
}

TEST_F(ContainerTest, HeadingsAndTextsAreShownAsTheColumnsSay)
{
    QAbstractItemModel* model = view()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Note");
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), "a");
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), "3");
    // The note is a plain member, so the container learns nothing of the assignment; redraw() is
    // what tells it to show the row anew.
    rows[1]->note = "\xFB";
    rows[1]->redraw();
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QString::fromUtf8("\u221A"))
        << "code page 437 converted where it meets Qt";
}

TEST_F(ContainerTest, TheSelectionIsKeptAcrossSortsAndLostWhenHidden)
{
    EXPECT_EQ(container->selectedObject(), nullptr);
    container->setSelected(rows[1]);
    // The sort moves row a from the second place to the last, so the selection must follow the
    // object and not the position.
    container->sort(ByNote());
    EXPECT_EQ(container->selectedObject(), rows[1]);
    // The selected row a is the read-only one and is therefore hidden by this filter.
    container->filter(WritableOnly());
    EXPECT_EQ(container->selectedObject(), nullptr);
}

TEST_F(ContainerTest, AnEditPutsItsTextIntoTheObjectBeforeItsEndIsTold)
{
    EnterCounter keys;
    // Set before the edit begins, so that the editor opened by editObject() has the key counter
    // from its first key.
    container->setMLEHandler(&keys);
    container->editObject(rows[0], &container->noteColumn);
    ASSERT_EQ(container->editedObject(), rows[0]);
    IMultiLineEdit* editor = container->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "2");
    // Kept in a variable because editor() returns nullptr once the edit is closed, while the
    // handle is still needed to ask whether the window exists.
    HWND editWindow = editor->handle();
    EXPECT_EQ(WinQueryWindow(editWindow, QW_PARENT), container->handle());
    RECTL cell;
    // The rectangle is in the container's coordinates, as is the editor's position, because the
    // container is the editor's parent. That lets the two corners be compared directly.
    ASSERT_TRUE(containerCellRect(container->handle(), rows[0]->record(),
                                  container->noteColumn.fieldInfo(), &cell));
    EXPECT_EQ(IWindow::windowWithHandle(editWindow)->position(), IPoint(cell.xLeft, cell.yBottom))
        << "the editor lies over the cell";
    {
        ToolkitFloatingPoint toolkit;
        QWidget* widget = pm::widgetOf(editWindow);
        // The typed character replaces the old text: the editor then holds "x" and not "2x".
        QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(widget, &x);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
    }
    // Enter comes in as a virtual key and not as a character, so the two keys sent give one count
    // of each kind.
    EXPECT_EQ(keys.characters, 1);
    EXPECT_EQ(keys.enters, 1);
    EXPECT_EQ(WinQueryWindowText(editWindow), "x") << "Enter, taken, made no line";
    // Ends the edit in the order under test: the text goes into the object, editEnded() runs, then
    // the editor's window is destroyed.
    container->closeEdit();
    EXPECT_EQ(container->textAtEnd, "x");
    EXPECT_TRUE(container->editorAtEnd);
    EXPECT_FALSE(WinIsWindow(0, editWindow)) << "the editor goes after the end";
    EXPECT_EQ(container->editor(), nullptr);
    EXPECT_EQ(rows[0]->note, "x");
}

// Text that reaches the editor from outside, as a paste does, comes into
// the record as the expression field takes it: a NUL, which a C string of
// the program would end at, becomes "?".
TEST_F(ContainerTest, ANulInTheEditorReachesTheObjectAsAQuestionMark)
{
    container->editObject(rows[0], &container->noteColumn);
    ASSERT_NE(container->editor(), nullptr);
    HWND editWindow = container->editor()->handle();
    {
        ToolkitFloatingPoint toolkit;
        auto* widget = qobject_cast<QPlainTextEdit*>(pm::widgetOf(editWindow));
        ASSERT_NE(widget, nullptr);
        // Sets the text directly in the widget, past the keyboard handlers, with a NUL between the
        // digits.
        widget->setPlainText(QString("2") + QChar(0) + "3");
    }
    // The NUL is already replaced when the window's text is read, before the edit is closed.
    EXPECT_EQ(WinQueryWindowText(editWindow), "2?3");
    container->closeEdit();
    EXPECT_EQ(rows[0]->note, "2?3");
}

TEST_F(ContainerTest, AReadOnlyObjectOrAColumnNotEnabledIsNotEdited)
{
    // The Name column allows edits, so the refusal can come only from the row being read-only.
    container->editObject(rows[1], &container->name);
    EXPECT_EQ(container->editedObject(), nullptr);
    // Static because the container keeps using its columns until TearDown, which runs after the
    // locals of this test are gone. It lacks enableDataUpdate().
    static IContainerColumn fixed(&Row::note);  // outlives the container
    container->addColumn(&fixed);
    container->editObject(rows[0], &fixed);
    EXPECT_EQ(container->editedObject(), nullptr);
    // With the attribute cleared, the same row and column are accepted, which shows that it was
    // the attribute that stopped the first attempt.
    rows[1]->setReadOnly(false);
    container->editObject(rows[1], &container->name);
    EXPECT_EQ(container->editedObject(), rows[1]);
}

TEST_F(ContainerTest, APopUpRequestNamesTheObjectUnderThePointerOrNone)
{
    ToolkitFloatingPoint toolkit;
    QTreeView* tree = view();
    QPoint onRow = tree->visualRect(tree->model()->index(2, 0)).center();
    // Three pixels above the lower edge of the viewport, below the last of the three rows. The
    // assertion after it makes sure that no row lies there.
    QPoint below(4, tree->viewport()->height() - 3);
    ASSERT_FALSE(tree->indexAt(below).isValid());
    struct Case {
        QPoint at;
        ICnrObj* object;
    };
    for (const Case& c : {Case{onRow, rows[2]}, Case{below, nullptr}}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, c.at,
                                tree->viewport()->mapToGlobal(c.at));
        QApplication::sendEvent(tree->viewport(), &event);
        EXPECT_EQ(container->menuObject, c.object);
        // The event's point is relative to the viewport; the container reports one relative to the
        // whole control, so the point is mapped to the tree first.
        QPoint inContainer = tree->viewport()->mapTo(tree, c.at);
        // Qt counts rows down from the top and the layer counts up from the bottom. In a tree 100
        // pixels high, Qt's row 0 becomes 99 and its row 99 becomes 0.
        EXPECT_EQ(container->menuPoint,
                  IPoint(inContainer.x(), tree->height() - 1 - inContainer.y()))
            << "from the container's lower-left corner";
    }
}

TEST_F(ContainerTest, AWarningBoxHasItsOwnTitleAndTheWarningIcon)
{
    // Has to exist before the box is shown; what it recorded is read after show() has returned.
    uitest::MessageBoxWatcher watcher;
    IMessageBox box(dialog);
    box.setTitle("Careful");
    box.show("text", MB_OK | MB_WARNING);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].caption, "Careful");
    EXPECT_TRUE(watcher.boxes[0].warningIcon);
    EXPECT_FALSE(watcher.boxes[0].errorIcon);
}

}  // namespace
