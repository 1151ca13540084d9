// The help library: the file format.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "help/helplibrary.h"
#include "os/codepage.h"

namespace {

namespace fs = std::filesystem;

// A temporary directory of its own for each test, removed afterwards.
class HelpFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in the string itself, so it needs a modifiable copy,
        // which afterwards holds the name of the new directory.
        std::string pattern = (fs::temp_directory_path() / "helplibrary-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // With an error code the removal does not throw on a file system error, so a failed
        // clean-up does not fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string write(const std::string& name, const std::string& contents)
    {
        const fs::path path = dir_ / name;
        // Binary mode keeps CRLF and the byte order mark exactly as a case spells them. The stream
        // is a temporary that closes at the end of the statement, so the file is complete before
        // its path is returned. An existing file of that name is overwritten, which lets all cases
        // share one.
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    fs::path dir_;
};

// The suite is named after the file, so that ctest -R helplibrary finds it.
using helplibrary = HelpFileTest;

struct Panel {
    unsigned long id;
    std::string title;
    std::string text;
};

TEST_F(helplibrary, FormatCases)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<Panel> panels;
    };
    // A header is a colon in the first column, an id from 1 to 65535, a blank and a title. A line
    // that misses any of this stays text: ":65536 too large" is one past the highest id, ":12" has
    // no title and ":12\tTab" has a tab where the blank belongs.
    const Case cases[] = {
        {"one panel", ":10 Intro\nLine one\nLine two\n", {{10, "Intro", "Line one\nLine two"}}},
        {"panels in file order",
         ":2 Second\nb\n:1 First\na\n",
         {{2, "Second", "b"}, {1, "First", "a"}}},
        {"text before the first header is a comment",
         "preface\n:1 A\n\ntext\n",
         {{1, "A", "\ntext"}}},
        {"# lines are comments everywhere", "# top\n:1 A\nx\n# inside\ny\n#\n", {{1, "A", "x\ny"}}},
        {"trailing empty and blank lines dropped, inner ones kept",
         ":1 A\nx\n\ny\n\n  \n\n:2 B\nz\n\n",
         {{1, "A", "x\n\ny"}, {2, "B", "z"}}},
        {"a panel without text", ":3 Empty\n\n\n:4 Next\nx", {{3, "Empty", ""}, {4, "Next", "x"}}},
        {"no final newline", ":5 T\nlast", {{5, "T", "last"}}},
        {"CRLF line ends", ":5 Title\r\nfirst\r\nsecond\r\n\r\n", {{5, "Title", "first\nsecond"}}},
        {"byte order mark", "\xEF\xBB\xBF:1 A\nx\n", {{1, "A", "x"}}},
        {"title of several words, outer blanks dropped",
         ":7   Keys  help  \nx",
         {{7, "Keys  help", "x"}}},
        {"UTF-8 kept as it is",
         ":1 \xE2\x88\x9A and \xCF\x80\nx\xC2\xBBM\n",
         {{1, "\xE2\x88\x9A and \xCF\x80", "x\xC2\xBBM"}}},
        {"lowest and highest id", ":1 Low\n:65535 High\n", {{1, "Low", ""}, {65535, "High", ""}}},
        {"damaged headers are text",
         ":1 A\n:x no digits\n: 2 blank first\n:0 zero\n:65536 too large\n"
         ":99999999999999999999999 overflow\n:-3 signed\n:+3 signed\n:12\n:12 \n"
         ":12Title\n:12\tTab\n :12 indented\nend\n",
         {{1, "A",
           ":x no digits\n: 2 blank first\n:0 zero\n:65536 too large\n"
           ":99999999999999999999999 overflow\n:-3 signed\n:+3 signed\n:12\n:12 \n"
           ":12Title\n:12\tTab\n :12 indented\nend"}}},
        {"a damaged header before the first is a comment",
         ":x Bad\ntext\n:1 A\na\n",
         {{1, "A", "a"}}},
        {"only comments", "nothing here\n# at all\n", {}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto library = HelpLibrary::load(write("case.hlp", c.file));
        // A file without panels still gives a library, with an empty list. No library at all is
        // kept for files that cannot be read.
        ASSERT_TRUE(library.has_value());
        const std::vector<HelpPanel>& panels = library->panels();
        ASSERT_EQ(panels.size(), c.panels.size());
        std::set<unsigned long> seen;
        for (std::size_t i = 0; i < panels.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(panels[i].id, c.panels[i].id);
            EXPECT_EQ(panels[i].title, c.panels[i].title);
            EXPECT_EQ(panels[i].text, c.panels[i].text);
            // Only the first panel with an id is looked up, because later ones with the same id
            // cannot be reached by it. The pointer must be to the very element of panels(), not to
            // a copy.
            if (seen.insert(c.panels[i].id).second) {
                EXPECT_EQ(library->panel(c.panels[i].id), &panels[i]);
            }
        }
        // Id 0 lies below the valid range and 9999 is used by no case, so both lookups must give
        // null.
        EXPECT_EQ(library->panel(0), nullptr);
        EXPECT_EQ(library->panel(9999), nullptr);
    }
}

TEST_F(helplibrary, FirstOfTwoPanelsWithOneIdIsFound)
{
    const auto library = HelpLibrary::load(write("twice.hlp", ":1 First\na\n:1 Second\nb\n"));
    ASSERT_TRUE(library.has_value());
    // Both panels stay in the list; the double id matters only to the lookup.
    ASSERT_EQ(library->panels().size(), 2u);
    ASSERT_NE(library->panel(1), nullptr);
    EXPECT_EQ(library->panel(1)->title, "First");
}

TEST_F(helplibrary, UnreadableFilesGiveNoLibrary)
{
    struct Case {
        const char* name;
        std::string path;
    };
    // On Linux a directory can be opened for reading and fails only when it is read, so it must
    // not pass for an empty file.
    const Case cases[] = {
        {"missing file", (dir_ / "missing.hlp").string()},
        {"directory", dir_.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(HelpLibrary::load(c.path).has_value());
    }
}

}  // namespace
