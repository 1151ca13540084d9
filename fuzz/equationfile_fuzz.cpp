// Feeds arbitrary bytes to the reader of equation files, and arbitrary fields
// to the writer: any bytes give lines without a crash, through a file as
// through memory; every line read can be written and read back; and fields
// that the format can carry come back from a write and a read unchanged.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "equationfile.h"
#include "equationtext.h"

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "equation file property broken: %s\n", what);
        std::abort();
    }
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool holdsWhiteSpaceOrNul(std::string_view text)
{
    for (char c : text) {
        if (isWhiteSpace(c) || c == '\0')
            return true;
    }
    return false;
}

// Whether writing and reading give the same fields back: an abbreviation
// that is not empty and holds no white space, an equation that neither
// begins nor ends with white space and holds no line feed nor CR (either
// ends a line), and a line that
// fits into one piece of the reader. Fields are texts, so a NUL ends them.
bool roundTrips(const EquationLine& line)
{
    const std::string& e = line.equation;
    const std::size_t length =
        line.abbreviation.size() + 1 + std::to_string(line.variableCount).size() + 1 + e.size();
    return !line.abbreviation.empty() && !holdsWhiteSpaceOrNul(line.abbreviation) &&
           (e.empty() || (!isWhiteSpace(e.front()) && !isWhiteSpace(e.back()))) &&
           e.find_first_of("\n\r") == std::string::npos && e.find('\0') == std::string::npos &&
           length <= equationPieceLimit;
}

// No NUL byte and no line (between LF, CR LF or CR ends) past a piece.
bool isWhole(std::string_view bytes)
{
    std::size_t length = 0;
    for (char c : bytes) {
        if (c == '\0')
            return false;
        length = c == '\n' || c == '\r' ? 0 : length + 1;
        if (length > equationPieceLimit)
            return false;
    }
    return true;
}

std::string written(const std::vector<EquationLine>& lines)
{
    std::string text;
    for (const EquationLine& l : lines)
        text += formatEquationLine(l.abbreviation.c_str(), l.variableCount, l.equation.c_str());
    return text;
}

// The reader through a real file: an anonymous file in memory.
void checkFileReader(std::string_view bytes, const std::vector<EquationLine>& expected)
{
    static const int fd = memfd_create("equations", 0);
    if (fd < 0)
        return;
    check(ftruncate(fd, 0) == 0 &&
              pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()),
          "the file can be written");
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const auto fromFile = readEquationFile(path.c_str());
    check(fromFile.has_value(), "the file can be read");
    check(*fromFile == expected, "a file reads as its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Any bytes read as a file; taken whole unless they hold a NUL byte or a
    // line longer than a piece.
    const std::vector<EquationLine> lines = readEquationText(bytes);
    checkFileReader(bytes, lines);
    const EquationText text = readEquationContents(bytes);
    check(text.lines == lines && text.complete, "the contents are the lines");
    check(text.whole == isWhole(bytes), "whole unless a NUL or a long line");
    std::vector<EquationLine> writable;
    for (const EquationLine& line : lines) {
        check(!line.abbreviation.empty(), "a line read has an abbreviation");
        check(!holdsWhiteSpaceOrNul(line.abbreviation), "an abbreviation is one word");
        check(line.equation.empty() ||
                  (!isWhiteSpace(line.equation.front()) && !isWhiteSpace(line.equation.back())),
              "an equation read is trimmed");
        check(line.equation.find_first_of("\n\r") == std::string::npos,
              "an equation read is one line");
        if (roundTrips(line))
            writable.push_back(line);
    }
    // What was read is saved and read again unchanged.
    check(readEquationText(written(writable)) == writable, "lines read are saved as they stand");

    // The same bytes as fields: abbreviation, number and equation of each
    // line separated by NUL bytes, the number as the "Vars" column reads it.
    std::vector<std::string> fields;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t nul = std::min(rest.find('\0'), rest.size());
        fields.emplace_back(rest.substr(0, nul));
        rest.remove_prefix(std::min(nul + 1, rest.size()));
    }
    std::vector<EquationLine> saved;
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3) {
        EquationLine line{fields[i], parseVariableCount(fields[i + 1].c_str()), fields[i + 2]};
        if (roundTrips(line))
            saved.push_back(std::move(line));
    }
    check(readEquationText(written(saved)) == saved, "saved fields read back");
    return 0;
}
