// The save through the real dialog: a write that failed is made by the next
// "Save" or "OK", a record that cannot go to its new file stays in its own in
// the file's order, files the reader could not take whole and files past the
// start-up bound are never written, and a save's leftover temporaries go.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "calctest.h"
#include "currentdirectory.h"
#include "engine.h"
#include "equationcontainer.h"
#include "equationdialog.h"
#include "equationlibrary.h"
#include "equationrecord.h"
#include "equationstest.h"
#include "ids.h"
#include "os/filewrite.h"
#include "os/programname.h"
#include "readonlyfilter.h"
#include "tempdir.h"
#include "uitest.h"

namespace {

namespace fs = std::filesystem;

// The file whose replacements fail as a full disk would; empty for none.
std::string failingFile;

int diskFull(const char* target)
{
    return fs::path(target).filename() == failingFile ? ENOSPC : 0;
}

// Replacements of the file named by failingFile fail as on a full disk
// while the test runs; sandboxed profiles and every message box answered
// and kept.
class EquationSaveTest : public equationstest::Fixture {
public:
    void SetUp() override
    {
        equationstest::Fixture::SetUp();
        failingFile.clear();
        setReplacementFault(diskFull);
    }
    void TearDown() override
    {
        setReplacementFault(nullptr);
        equationstest::Fixture::TearDown();
    }

    std::size_t rowsOf(const char* file)
    {
        std::size_t rows = 0;
        for (ICnrObj* object : container().objects())
            rows += static_cast<EquationRecord*>(object)->fileName == file;
        return rows;
    }
    void command(EquationRecord* row, unsigned long id)
    {
        container().currentRecord = row;
        WinSendMsg(container().handle(), WM_COMMAND, MPFROMSHORT(USHORT(id)),
                   MPFROM2SHORT(CMDSRC_MENU, 0));
    }
    // Edits one cell as the user does: the editor, the text typed, Enter.
    void edit(EquationRecord* row, unsigned long id, const char* text)
    {
        command(row, id);
        typeIntoEditor(text);
        pressInEditor(Qt::Key_Return);
    }
    // Shows the dialog and presses the button; the boxes it showed.
    std::vector<uitest::MessageBoxWatcher::Box> press(unsigned long button)
    {
        boxes.boxes.clear();
        uitest::whileShown([&] {
            WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(USHORT(button)), nullptr);
            if (button == equationsSaveId)
                WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(2), nullptr);
        });
        showEquations();
        return boxes.boxes;
    }
    std::string listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().extension() != ".hlp")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string all;
        for (const std::string& name : names)
            all += name + " ";
        return all;
    }

    uitest::Sandbox sandbox;
    uitest::MessageBoxWatcher boxes;
};

std::string textOf(const std::vector<uitest::MessageBoxWatcher::Box>& boxes)
{
    std::string text;
    for (const auto& box : boxes)
        text += box.caption + ": " + box.text + "\n";
    return text;
}

// A deletion that a full disk kept from its file: the next "Save" or "OK"
// writes it, and reports again while the disk stays full.
TEST_F(EquationSaveTest, AFailedWriteIsMadeByTheNextSaveOrOk)
{
    for (unsigned long retry : {equationsSaveId, equationsOkId}) {
        SCOPED_TRACE(retry == equationsSaveId ? "Save" : "OK");
        dir.write("f.eqn", "A 1 A\nB 1 B\n");
        start();
        command(record("B"), deleteCommandId);
        failingFile = "f.eqn";
        auto seen = press(equationsSaveId);
        ASSERT_EQ(seen.size(), 1u) << textOf(seen);
        EXPECT_NE(seen[0].text.find("f.eqn: No space left on device"), std::string::npos)
            << seen[0].text;
        EXPECT_EQ(dir.read("f.eqn"), "A 1 A\nB 1 B\n");

        seen = press(retry);
        ASSERT_EQ(seen.size(), 1u) << "failing again, reported again\n" << textOf(seen);
        EXPECT_EQ(dir.read("f.eqn"), "A 1 A\nB 1 B\n");

        failingFile.clear();
        seen = press(retry);
        EXPECT_TRUE(seen.empty()) << textOf(seen);
        EXPECT_EQ(dir.read("f.eqn"), "A 1 A\n");
        EXPECT_EQ(listing(), "f.eqn ");

        seen = press(equationsSaveId);
        EXPECT_TRUE(seen.empty()) << "nothing pending any more";
        start();
        EXPECT_EQ(record("B"), nullptr) << "the deletion holds at the next start";
        fs::remove(dir / "f.eqn");
    }
}

// A record whose new file is a directory stays in its own file, in the
// file's order; once the directory is gone, the next save moves it.
TEST_F(EquationSaveTest, ARecordThatCannotMoveStaysInItsFileInOrder)
{
    dir.write("e.eqn", "EE 1 A+1\nEF 1 A+2\nEG 1 A+3\n");
    fs::create_directory(dir / "blocked.eqn");
    start();
    edit(record("EE"), editFileNameCommandId, "blocked");
    edit(record("EF"), editEquationCommandId, "A+22");
    auto seen = press(equationsSaveId);
    ASSERT_EQ(seen.size(), 1u) << textOf(seen);
    EXPECT_NE(seen[0].text.find("blocked.eqn: Is a directory"), std::string::npos) << seen[0].text;
    EXPECT_EQ(dir.read("e.eqn"), "EE 1 A+1\nEF 1 A+22\nEG 1 A+3\n");
    EXPECT_TRUE(fs::is_directory(dir / "blocked.eqn"));

    fs::remove(dir / "blocked.eqn");
    seen = press(equationsSaveId);
    EXPECT_TRUE(seen.empty()) << textOf(seen);
    EXPECT_EQ(dir.read("blocked.eqn"), "EE 1 A+1\n");
    EXPECT_EQ(dir.read("e.eqn"), "EF 1 A+22\nEG 1 A+3\n");
}

// Rows of several files that interleave in abbreviation order are in that
// order again after a save that sorted them by file, a moved row among them.
TEST_F(EquationSaveTest, AfterASaveTheRowsOfAllFilesAreInAbbreviationOrder)
{
    dir.write("a.eqn", "AA 1 A\nCC 1 C\nEE 1 E\n");
    dir.write("b.eqn", "BB 1 B\nDD 1 D\n");
    start();
    edit(record("DD"), editEquationCommandId, "D+1");
    edit(record("CC"), editFileNameCommandId, "b");
    auto seen = press(equationsSaveId);
    EXPECT_TRUE(seen.empty()) << textOf(seen);
    EXPECT_EQ(dir.read("a.eqn"), "AA 1 A\nEE 1 E\n");
    EXPECT_EQ(dir.read("b.eqn"), "BB 1 B\nCC 1 C\nDD 1 D+1\n");
    std::string order;
    for (ICnrObj* object : container().objects())
        if (!static_cast<EquationRecord*>(object)->fileName.str().empty())
            order += object->iconText().str() + " ";
    EXPECT_EQ(order, "AA BB CC DD EE ");
}

// Files the reader met a NUL byte or a line longer than its buffer in: their
// rows are read-only, and no save writes them. A file whose layout only the
// writer drops is rewritten as before.
TEST_F(EquationSaveTest, FilesNotReadWholeStayByteForByte)
{
    std::string binary(1 << 20, '\0');
    std::mt19937 random(3);
    for (char& c : binary)
        c = char(random());
    const std::pair<const char*, std::string> kept[] = {
        {"nul.eqn", std::string("NUL1 1 A\nNUL2 1 B\0C\nNUL3 1 D\n", 29)},
        {"binary.eqn", binary},
        {"long.eqn", "LONGLINE 1 " + std::string(10 << 20, 'x') + "\n"},
        {"tail.eqn", "TAIL 1 A\n" + std::string(3000, 'y')},
    };
    for (const auto& [name, bytes] : kept)
        dir.write(name, bytes);
    dir.write("layout.eqn", "\n  LA   1 x \r\n\r\n");
    dir.write("w.eqn", "WRITABLE 1 A\n");
    start();
    for (const char* row : {"NUL1", "NUL3", "LONGLINE", "TAIL"}) {
        ASSERT_NE(record(row), nullptr) << row;
        EXPECT_TRUE(record(row)->isReadOnly()) << row;
        EXPECT_EQ(record(row)->equationText, "read only") << row;
    }
    EXPECT_FALSE(record("LA")->isReadOnly());
    edit(record("WRITABLE"), editEquationCommandId, "A*2");
    auto seen = press(equationsSaveId);
    EXPECT_TRUE(seen.empty()) << textOf(seen);
    for (const auto& [name, bytes] : kept)
        EXPECT_TRUE(dir.read(name) == bytes) << name << " changed";
    EXPECT_EQ(dir.read("layout.eqn"), "LA 1 x\n");
    EXPECT_EQ(dir.read("w.eqn"), "WRITABLE 1 A*2\n");

    // A record moved into such a file stays where it is, and the save says so.
    edit(record("WRITABLE"), editFileNameCommandId, "nul");
    seen = press(equationsSaveId);
    ASSERT_EQ(seen.size(), 1u) << textOf(seen);
    EXPECT_NE(seen[0].text.find("nul.eqn: kept as it is"), std::string::npos) << seen[0].text;
    EXPECT_TRUE(dir.read("nul.eqn") == kept[0].second);
    EXPECT_EQ(dir.read("w.eqn"), "WRITABLE 1 A*2\n");
}

// Start-up reads at most 16 MiB of equation files: a file past that is read
// up to it and kept read-only, a file after it is not read, and one message
// names both once the window is there.
TEST_F(EquationSaveTest, FilesPastTheStartUpBoundAreNamedAndKept)
{
    dir.write("a.eqn", "A 1 A\n");
    std::string big;
    for (int i = 0; big.size() <= (std::size_t(16) << 20); ++i)
        big += "B" + std::to_string(i) + " 1 " + std::string(2000, 'x') + "\n";
    dir.write("big.eqn", big);
    dir.write("zz.eqn", "Z 1 A\n");
    start();
    ASSERT_EQ(boxes.boxes.size(), 1u) << textOf(boxes.boxes);
    EXPECT_EQ(boxes.boxes[0].caption, "Equation Warning");
    EXPECT_NE(boxes.boxes[0].text.find("\nbig.eqn\nzz.eqn"), std::string::npos)
        << boxes.boxes[0].text;
    const std::size_t rows = rowsOf("big.eqn");
    EXPECT_GT(rows, 8000u);
    EXPECT_LT(rows, std::size_t(std::count(big.begin(), big.end(), '\n')));
    EXPECT_TRUE(record("B0")->isReadOnly());
    EXPECT_EQ(record("Z"), nullptr);

    edit(record("A"), editEquationCommandId, "A*2");
    auto seen = press(equationsSaveId);
    EXPECT_TRUE(seen.empty()) << textOf(seen);
    EXPECT_EQ(dir.read("a.eqn"), "A 1 A*2\n");
    EXPECT_TRUE(dir.read("big.eqn") == big);
    EXPECT_EQ(dir.read("zz.eqn"), "Z 1 A\n");
}

// A temporary that a killed save left beside a file is removed by the next
// save that writes the file; one of a process still running stays.
TEST_F(EquationSaveTest, ASaveRemovesTheTemporariesLeftBesideItsFiles)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string ended = ".f.eqn." + programName() + "-" + std::to_string(child) + "-AbC123";
    const std::string running =
        ".f.eqn." + programName() + "-" + std::to_string(getppid()) + "-XyZ789";
    const std::string other = ".g.eqn." + programName() + "-" + std::to_string(child) + "-QqQ000";
    dir.write("f.eqn", "F 1 A\n");
    for (const std::string& name : {ended, running, other})
        dir.write(name, "F 1 HALF");
    start();
    edit(record("F"), editEquationCommandId, "A+1");
    press(equationsSaveId);
    EXPECT_EQ(dir.read("f.eqn"), "F 1 A+1\n");
    EXPECT_EQ(listing(), running + " " + other + " f.eqn ");
}

}  // namespace
