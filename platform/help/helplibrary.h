// A help library: the panels of a help file, found by their numeric id.
//
// The file is UTF-8 text. A panel starts with a header line
//
//     :<id> <title>
//
// (a colon at the start of the line, directly followed by the decimal id
// from 1 to 65535, one blank, then the title; blanks around the title are
// dropped). The panel's text is every line after it up to the next header or
// the end of the file, without its trailing empty (or all-blank) lines.
// Lines before the first header, and every line that begins with "#", are
// comments. A line that starts with ":" but is not a well-formed header is an
// ordinary line of text. Line ends may be "\n" or "\r\n".
#pragma once

#include <optional>
#include <string>
#include <vector>

struct HelpPanel {
    unsigned long id;
    std::string title;  // UTF-8
    std::string text;   // UTF-8, lines separated by "\n", no final newline
};

class HelpLibrary {
public:
    // The library in the file at path; nullopt when the file cannot be read.
    static std::optional<HelpLibrary> load(const std::string& path);

    // The panel with the id, or nullptr when the library has none. Of panels
    // that share an id, the first in the file is the one found.
    const HelpPanel* panel(unsigned long id) const;

    // Every panel, in file order.
    const std::vector<HelpPanel>& panels() const { return panels_; }

private:
    std::vector<HelpPanel> panels_;
};
