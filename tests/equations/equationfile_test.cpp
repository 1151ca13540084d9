// Reading and writing equation files, and the names typed files are saved
// under.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "equationfile.h"
#include "os/fileservices.h"
#include "tempdir.h"
#include "unprivileged.h"

// How a failure message shows a line.
void PrintTo(const EquationLine& line, std::ostream* out)
{
    *out << '{' << '"' << line.abbreviation << "\", " << line.variableCount << ", \""
         << line.equation << "\"}";
}

namespace {

TEST(EquationFile, LineReadsAsWordsOfAnyWhiteSpace)
{
    struct Case {
        std::string piece;
        EquationLine line;
    };
    // The first two words are the abbreviation and the count, and the equation is all that
    // follows, less the blanks at its ends. The second word is used up even when it is no number:
    // "X two A" gives 0 and "A", while "2x" counts as 2 and a number too large stops at LONG_MAX.
    // A line that starts with a blank has no empty first word, so " 1 A" gives the abbreviation
    // "1", the unreadable count "A" as 0, and no equation.
    const Case cases[] = {
        {"AREA 2 A*B", {"AREA", 2, "A*B"}},
        {"AREA\t2\tA*B\n", {"AREA", 2, "A*B"}},
        {"AREA   2    A*B", {"AREA", 2, "A*B"}},
        {"  AREA 2 A*B  \r\n", {"AREA", 2, "A*B"}},
        {"F 1  A  + 1 ", {"F", 1, "A  + 1"}},
        {"X\v1\fA", {"X", 1, "A"}},
        {"X", {"X", 0, ""}},
        {"X 2", {"X", 2, ""}},
        {"X two A", {"X", 0, "A"}},
        {"X 2x A", {"X", 2, "A"}},
        {"X -2 A", {"X", -2, "A"}},
        {"X +0 A", {"X", 0, "A"}},
        {"X 99999999999999999999 A", {"X", LONG_MAX, "A"}},
        {"X 1 A\rB", {"X", 1, "A\rB"}},  // a CR inside the equation stays
        {"HYP(a;b) 2 SQRT(A^2+B^2)", {"HYP(a;b)", 2, "SQRT(A^2+B^2)"}},
        {"\xFB\xFD 1 \xE3*A\xFF", {"\xFB\xFD", 1, "\xE3*A\xFF"}},  // bytes as they stand
        {" 1 A", {"1", 0, ""}},                         // a line written with an empty abbreviation
        {std::string("X 1 A\0B C", 9), {"X", 1, "A"}},  // a NUL ends the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        const std::optional<EquationLine> line = readEquationLine(c.piece);
        // Ends the test here if there is no line, as the next check dereferences the optional.
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(*line, c.line);
    }

    // Blanks alone give no line at all, rather than a line with an empty abbreviation. The last
    // string needs its explicit length of 6, since a string built from the literal alone would
    // stop at the leading NUL and repeat the empty case.
    for (const std::string& empty : {std::string(), std::string(" "), std::string("\t \r\n"),
                                     std::string("\n"), std::string("\0X 1 A", 6)}) {
        SCOPED_TRACE(empty);
        EXPECT_FALSE(readEquationLine(empty).has_value());
    }
}

TEST(EquationFile, TextReadsLineByLine)
{
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<EquationLine> lines;
    };
    // The second equation holds blanks of its own, so the cases also show that splitting the text
    // into lines leaves the inside of an equation alone.
    const std::vector<EquationLine> two = {{"A", 1, "a"}, {"B", 2, "b + c"}};
    const Case cases[] = {
        {"LF", "A 1 a\nB 2 b + c\n", two},
        {"CR LF", "A 1 a\r\nB 2 b + c\r\n", two},
        {"no last line end", "A 1 a\nB 2 b + c", two},
        {"empty lines", "\n\nA 1 a\n \t \r\n\nB 2 b + c\n\n", two},
        {"nothing", "", {}},
        {"blanks only", "  \n\r\n", {}},
        // A line feed inside a written equation makes two lines of it.
        {"equation with a line feed",
         formatEquationLine("F", 1, "A\nB 3"),
         {{"F", 1, "A"}, {"B", 3, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(readEquationText(c.bytes), c.lines);
    }
}

// A piece is at most 2047 bytes: a line of that length reads whole, the rest
// of a longer one is a line of its own.
TEST(EquationFile, LongLinesAreReadInPieces)
{
    // "L 1 " takes 4 bytes, so the equation is 4 short of the limit and the line fills one piece
    // exactly, its line end not counted.
    const std::string fits = "L 1 " + std::string(equationPieceLimit - 4, 'x');
    ASSERT_EQ(fits.size(), equationPieceLimit);
    // The line feed after a full piece must neither be taken for part of the equation nor add a
    // line of its own.
    EXPECT_EQ(readEquationText(fits + "\nB 2 b\n"),
              (std::vector<EquationLine>{{"L", 1, fits.substr(4)}, {"B", 2, "b"}}));
    EXPECT_EQ(readEquationText(fits + "\r\nB 2 b\n"),
              (std::vector<EquationLine>{{"L", 1, fits.substr(4)}, {"B", 2, "b"}}))
        << "the CR after a full piece is a line of blanks";

    // The cut falls after the last x, without regard to words, so the six bytes left over are
    // parsed afresh: "yz" becomes an abbreviation, 5 its count and "w" its equation.
    const std::string longer = fits + "yz 5 w";
    EXPECT_EQ(readEquationText(longer + "\nB 2 b\n"),
              (std::vector<EquationLine>{{"L", 1, fits.substr(4)}, {"yz", 5, "w"}, {"B", 2, "b"}}));

    // With a limit of 2047 this is 4095 bytes without a line end, which must come out as pieces of
    // 2047, 2047 and 1.
    const std::string twoPieces = std::string(2 * equationPieceLimit + 1, 'q');
    const std::vector<EquationLine> lines = readEquationText(twoPieces);
    // The count has to hold before the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].abbreviation.size(), equationPieceLimit);
    EXPECT_EQ(lines[1].abbreviation.size(), equationPieceLimit);
    EXPECT_EQ(lines[2].abbreviation, "q");
}

TEST(EquationFile, WrittenLinesReadBackWhereTheFormatAllows)
{
    struct Case {
        EquationLine written;
        const char* line;
        EquationLine read;
    };
    // The written text and what is read back are given separately because they may differ. "my f"
    // is written as it stands, so the reader takes "my" as the abbreviation, "f" as a count of 0
    // and "1 A" as the equation. The LONG_MIN text is that of a 64-bit long.
    const Case cases[] = {
        {{"XXX", 1, "a"}, "XXX 1 a\n", {"XXX", 1, "a"}},
        {{"AREA", 2, "A * B"}, "AREA 2 A * B\n", {"AREA", 2, "A * B"}},
        {{"G", 0, ""}, "G 0 \n", {"G", 0, ""}},
        {{"N", -2, "A"}, "N -2 A\n", {"N", -2, "A"}},
        {{"HYP(a;b)", 2, "SQRT(A^2+B^2)"},
         "HYP(a;b) 2 SQRT(A^2+B^2)\n",
         {"HYP(a;b)", 2, "SQRT(A^2+B^2)"}},
        {{"\xFB", 1, "A\xFD+\xE3"}, "\xFB 1 A\xFD+\xE3\n", {"\xFB", 1, "A\xFD+\xE3"}},
        {{"M", LONG_MIN, "1"}, "M -9223372036854775808 1\n", {"M", LONG_MIN, "1"}},
        // Where the format does not round-trip, the reader reads what stands.
        {{"", 1, "A"}, " 1 A\n", {"1", 0, ""}},
        {{"F", 1, "  A "}, "F 1   A \n", {"F", 1, "A"}},
        {{"my f", 1, "A"}, "my f 1 A\n", {"my", 0, "1 A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = formatEquationLine(
            c.written.abbreviation.c_str(), c.written.variableCount, c.written.equation.c_str());
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(readEquationText(line), std::vector<EquationLine>{c.read});
    }

    // The longest line that reads back whole.
    const EquationLine longest{"L", 1, std::string(equationPieceLimit - 4, 'x')};
    const std::string line = formatEquationLine("L", 1, longest.equation.c_str());
    // The one byte above the limit is the line feed that the writer adds; the reader does not
    // count it towards the piece.
    EXPECT_EQ(line.size(), equationPieceLimit + 1);
    EXPECT_EQ(readEquationText(line), std::vector<EquationLine>{longest});
}

TEST(EquationFile, FilesAreReadAsTheyStand)
{
    TempDir dir;
    // The literal is split after \xFB because b is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    const std::string bytes =
        "A 1 a\r\n\nB 2 \xFB"
        "b\n";
    dir.write("math.eqn", bytes);
    const auto lines = readEquationFile((dir / "math.eqn").c_str());
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<EquationLine>{{"A", 1, "a"},
                                                 {"B", 2,
                                                  "\xFB"
                                                  "b"}}));

    // An empty file is a success without lines, which a caller can tell from a file that could not
    // be read.
    dir.write("empty.eqn", "");
    ASSERT_TRUE(readEquationFile((dir / "empty.eqn").c_str()).has_value());
    EXPECT_TRUE(readEquationFile((dir / "empty.eqn").c_str())->empty());

    EXPECT_FALSE(readEquationFile((dir / "missing.eqn").c_str()).has_value());
    // Linux lets a directory be opened for reading and fails only when bytes are read from it, so
    // a successful open is not enough to report a file.
    mkdir((dir / "d.eqn").c_str(), 0755);
    EXPECT_FALSE(readEquationFile((dir / "d.eqn").c_str()).has_value());

    // A file the user may not read contributes nothing.
    dir.write("closed.eqn", bytes, 0200);
    // Mode 0200 grants writing but not reading. Root is not bound by the mode, so the attempt goes
    // through runUnprivileged, and its result comes back as text.
    const std::string read = runUnprivileged([&] {
        return readEquationFile((dir / "closed.eqn").c_str()).has_value() ? "read" : "none";
    });
    EXPECT_EQ(read, "none");
}

TEST(EquationFile, TypedNamesAreSavedInTheCurrentDirectory)
{
    struct Case {
        const char* typed;
        const char* saved;
    };
    // The directory part goes first, up to the last slash of either kind, and then everything from
    // the last "." of what remains gives way to ".eqn". So "a.b.c" keeps "a.b", ".hidden" keeps
    // nothing, and ".." keeps its first dot and becomes "..eqn". In the other order "x.y/z" would
    // lose its name to the dot in the directory.
    const Case cases[] = {
        {"user.eqn", "user.eqn"},
        {"MATH.EQN", "MATH.eqn"},
        {"trig", "trig.eqn"},
        {"a.b.c", "a.b.eqn"},
        {"C:\\X\\Y.TXT", "Y.eqn"},
        {"C:\\EQ\\MY.TXT", "MY.eqn"},
        {"", ".eqn"},
        {"../x", "x.eqn"},
        {"/etc/y.txt", "y.eqn"},
        {"a\\b/c.d", "c.eqn"},
        {"a/b\\c.d", "c.eqn"},
        {"x.y/z", "z.eqn"},  // a "." of a directory part goes with it
        {"dir/", ".eqn"},
        {".hidden", ".eqn"},
        {"..", "..eqn"},
        {"my file.txt", "my file.eqn"},
        {"\xFB.txt", "\xFB.eqn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(normaliseFileName(c.typed), c.saved);
    }
}

// Every name a typed one is saved under is found again by the search of the
// next start.
TEST(EquationFile, SavedNamesAreFoundAgain)
{
    // The list includes names that a search could easily pass over: "" is saved as ".eqn", which
    // starts with a dot, and "/etc/y.txt" and "C:\X\Y.TXT" give y.eqn and Y.eqn, which differ only
    // in case.
    const char* typed[] = {"",   "user",  "MATH.EQN", "../x", "/etc/y.txt", "C:\\X\\Y.TXT",
                           "..", "a.b.c", "\xFB"};
    TempDir dir;
    std::vector<std::string> saved;
    for (const char* t : typed) {
        saved.push_back(normaliseFileName(t));
        dir.write(saved.back(), "F 1 A\n");
    }
    std::vector<std::string> found;
    // HDIR_CREATE asks DosFindFirst for a new search handle, which it stores here for the calls
    // that follow.
    HDIR handle = HDIR_CREATE;
    FILEFINDBUF3 buffer;
    // The count is the number of entries wanted on the way in and the number found on the way out.
    // One at a time means the buffer holds a single name for each turn of the loop.
    unsigned long count = 1;
    // The pattern is in capitals while the names are saved with ".eqn", so the search has to match
    // without regard to case.
    APIRET rc = DosFindFirst((dir.path() + "/*.EQN").c_str(), &handle, FILE_NORMAL, &buffer,
                             sizeof buffer, &count, FIL_STANDARD);
    // Any code other than NO_ERROR ends the loop, so a search that fails early shows up below as
    // names not found.
    while (rc == NO_ERROR) {
        found.push_back(buffer.achName);
        rc = DosFindNext(handle, &buffer, sizeof buffer, &count);
    }
    DosFindClose(handle);
    for (const std::string& name : saved) {
        SCOPED_TRACE(name);
        // The comparison is exact, so the search must also return each name in the case it was
        // saved in.
        EXPECT_NE(std::find(found.begin(), found.end(), name), found.end());
    }
}

}  // namespace

// A lone CR ends a line as LF and CR LF do; the reader takes bytes whole
// unless it meets a NUL byte or a line longer than a piece.
TEST(EquationFile, LineEndsAndWhatTheReaderTakesWhole)
{
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<EquationLine> lines;
        bool whole;
    };
    const std::vector<EquationLine> two = {{"A", 1, "a"}, {"B", 2, "b"}};
    const std::string fits(equationPieceLimit, 'q');
    // In the NUL case the "c" after the NUL is dropped, so the lines equal those of a plain text
    // and only the whole flag tells that something was lost. The explicit length of 14 carries the
    // bytes past the NUL. A line past a piece loses no byte but is split in two, which clears the
    // flag as well.
    const Case cases[] = {
        {"lone CR", "A 1 a\rB 2 b\r", two, true},
        {"CR, then CR LF, then LF", "A 1 a\r\r\nB 2 b\n", two, true},
        {"blank lines and blanks", "\n  A   1 a \r\n\r\n\tB 2 b", two, true},
        {"a line of a whole piece", fits + "\r\n", {{fits, 0, ""}}, true},
        {"a NUL byte", std::string("A 1 a\nB 2 b\0c\n", 14), two, false},
        {"a line past a piece", fits + "x\n", {{fits, 0, ""}, {"x", 0, ""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const EquationText text = readEquationContents(c.bytes);
        EXPECT_EQ(text.lines, c.lines);
        EXPECT_EQ(text.whole, c.whole);
        // Complete is independent of whole: it says that reading reached the end of the text,
        // which holds even where a NUL or a long line was met.
        EXPECT_TRUE(text.complete);
    }
    // The second argument bounds the number of lines; with one line still unread the result is not
    // complete.
    const EquationText first = readEquationContents("A 1 a\nB 2 b\n", 1);
    EXPECT_EQ(first.lines, std::vector<EquationLine>{two[0]});
    EXPECT_FALSE(first.complete);
}

// Read up to a bound of bytes, a file is cut after the last line end within
// it, so that no line is read in part.
TEST(EquationFile, AFileIsReadUpToTheBound)
{
    TempDir dir;
    // Three lines of 6 bytes each, 18 in all.
    const std::string bytes = "A 1 a\nB 2 b\nC 3 c\n";
    dir.write("f.eqn", bytes);
    // A bound equal to the file's size still counts as a complete read.
    auto all = readEquationFile((dir / "f.eqn").c_str(), bytes.size(), 10);
    ASSERT_TRUE(all.has_value());
    EXPECT_TRUE(all->complete);
    EXPECT_EQ(all->size, bytes.size());
    // The hash is that of the file's bytes, not of the parsed lines.
    EXPECT_EQ(all->hash, hashOfBytes(bytes));
    // Fifteen bytes end after "C 3", so the read falls back to the line end at byte 12 and keeps
    // two lines. Without that, C would appear with a count of 3 and an empty equation.
    auto cut = readEquationFile((dir / "f.eqn").c_str(), 15, 10);
    ASSERT_TRUE(cut.has_value());
    EXPECT_FALSE(cut->complete);
    EXPECT_EQ(cut->lines, (std::vector<EquationLine>{{"A", 1, "a"}, {"B", 2, "b"}}));
}
