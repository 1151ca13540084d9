// The program's own help library qz.hlp: what its keys panel names and how
// its lines fit the help window.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "help/helplibrary.h"
#include "os/codepage.h"
#include "tables.h"

namespace {

// The suite keeps the name of the help library's own tests.
class helplibrary : public testing::Test {};

// The program's help library, as shipped.
std::string shippedPath()
{
    return std::string(VORNIC_SOURCE_DIR) + "/qz.hlp";
}

// The words of a text, split at blanks and line ends.
std::set<std::string> words(const std::string& text)
{
    std::set<std::string> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        out.insert(word);
    return out;
}

TEST_F(helplibrary, ShippedKeysPanelNamesEveryKeyAndAccelerator)
{
    const auto library = HelpLibrary::load(shippedPath());
    ASSERT_TRUE(library.has_value()) << shippedPath();
    const HelpPanel* keys = library->panel(4051);
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(keys->title.empty());

    // Each label stands as a word of its own, as in the key column.
    const std::set<std::string> text = words(keys->text);
    for (const StringResource& label : stringResources) {
        // The key labels; the strings from 8208 on are the Equations
        // dialog's warning, not a key.
        if (label.id >= 8208)
            continue;
        const std::string word = cp437ToUtf8(label.text);
        EXPECT_TRUE(text.count(word)) << "label of " << label.id << ": " << word;
    }
    for (const char* accelerator :
         {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F11", "Shift+Delete",
          "Ctrl+Insert", "Shift+Insert", "Alt+Backspace"}) {
        EXPECT_TRUE(text.count(accelerator)) << accelerator;
    }
    EXPECT_FALSE(text.count("F10")) << "F10 has no command";
    EXPECT_NE(keys->text.find("\"About QZ ...\""), std::string::npos);
}

TEST_F(helplibrary, ShippedLinesFitTheHelpWindow)
{
    std::ifstream in(shippedPath(), std::ios::binary);
    ASSERT_TRUE(in) << shippedPath();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        SCOPED_TRACE(number);
        // Columns are aligned with blanks, so no tabs; the width counts
        // characters, not the bytes of their UTF-8 form.
        EXPECT_EQ(line.find('\t'), std::string::npos);
        EXPECT_EQ(line.find('\r'), std::string::npos);
        std::size_t characters = 0;
        for (unsigned char c : line)
            characters += (c & 0xC0) != 0x80;
        EXPECT_LE(characters, 78u) << line;
    }
    EXPECT_GT(number, 0);
}

}  // namespace
