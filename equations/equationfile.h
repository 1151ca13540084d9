// The equation files: plain text, one equation a line, the bytes as they
// stand (code page 437). A line holds the abbreviation, the number of
// variables and the equation text; the writer separates them by single
// blanks, the reader by any run of white space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One equation as a line of a file holds it.
struct EquationLine {
    std::string abbreviation;
    long variableCount = 0;
    std::string equation;

    bool operator==(const EquationLine&) const = default;
};

// The reader takes a file in pieces of at most this many bytes: a piece ends
// at a line end (LF, CR LF or a lone CR) or at this length, and the rest of a
// longer line is read as a line of its own.
inline constexpr std::size_t equationPieceLimit = 2047;

// One piece read as a line: white space (blank, TAB, LF, VT, FF, CR) removed
// at both ends; nothing when that leaves nothing. The first word is the
// abbreviation; the second, read as strtol reads it in base 10, the number of
// variables (0 without digits or without a second word); the rest of the
// line from the first byte of the third word the equation, its inner white
// space kept. The piece is text: a NUL byte ends it.
std::optional<EquationLine> readEquationLine(std::string_view piece);

// Every line of a file's bytes, in order; empty lines give none.
std::vector<EquationLine> readEquationText(std::string_view bytes);

// The lines of a file's bytes, and whether the reader took them whole: it
// did not when it met a NUL byte or a line longer than a piece, and a save
// would then lose bytes that the lines do not hold. At most lineLimit lines
// are read; complete tells whether they are all of them.
struct EquationText {
    std::vector<EquationLine> lines;
    bool whole = true;
    bool complete = true;
};
EquationText readEquationContents(std::string_view bytes, std::size_t lineLimit = SIZE_MAX);

// The lines of the file at path, or nothing when it cannot be opened or read.
std::optional<std::vector<EquationLine>> readEquationFile(const char* path);

// The hash by which a file's bytes are known again.
std::size_t hashOfBytes(std::string_view bytes);

// A file read up to a bound: at most byteLimit bytes, cut after the last
// line end within them, and at most lineLimit lines. When it was read to its
// end, size and hash are those of all its bytes.
struct EquationFileText : EquationText {
    std::size_t size = 0;
    std::size_t hash = 0;
};
std::optional<EquationFileText> readEquationFile(const char* path, std::size_t byteLimit,
                                                 std::size_t lineLimit);

// One line as the writer writes it: "%s %ld %s\n" of the three fields.
// Reading it gives the same fields back when the abbreviation is not empty
// and holds no white space, the equation neither begins nor ends with white
// space and holds no line feed or CR, and the line without its line feed is
// at most equationPieceLimit bytes long.
std::string formatEquationLine(const char* abbreviation, long variableCount, const char* equation);

// The name a typed file name is saved under, in the current directory: the
// part after the last "\" or "/", without its last "." and what follows,
// with ".eqn" appended ("C:\X\Y.TXT" gives "Y.eqn", "../x" "x.eqn", "a.b.c"
// "a.b.eqn", the empty name ".eqn").
std::string normaliseFileName(const char* typed);
