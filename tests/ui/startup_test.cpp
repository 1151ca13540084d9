// Start-up settings that the process reads once: each case runs in a fresh
// process of its own.
#include "calcwindow.h"

#include <cstdlib>

#include "engine.h"
#include "keys.h"
#include "numberformat.h"
#include "ui/iprofile.h"
#include "uitest.h"

namespace {

// The sandbox is a member, so each test gets its own, entered before anything is written to the
// profile.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { sandbox.enterSourceTree(); }
    uitest::Sandbox sandbox;
};

// The application name has to be set first, as the key is then added under that default.
void national(const char* application, const char* key, const char* value)
{
    IProfile::userProfile()
        .setDefaultApplicationName(application)
        .addOrReplaceElementWithKey(key, IString(value));
}

TEST_F(StartupTest, NationalSeparatorLabelsTheKeysAndReachesTheEngine)
{
    // Written before the child runs, so that the window built there finds the separator.
    national("PM_National", "sDecimal", ",");
    // With the comma in force "1,5+1~" is 1.5 + 1 = 2.5, while the point is no longer a separator
    // and "1.5~" gives HUGE_VAL.
    EXPECT_IN_CHILD({
        uitest::MessageBoxWatcher messages;
        CalcWindow window(mainWindowId);
        CHECK_IN_CHILD(decimalSeparatorChar == ',');
        CHECK_IN_CHILD(window.textKey(290)->text() == ",");
        CHECK_IN_CHILD(window.textKey(261)->text() == ",");
        CHECK_IN_CHILD(window.entry->text() == "0,");
        CHECK_IN_CHILD(evaluate("1,5+1~") == 2.5);
        CHECK_IN_CHILD(evaluate("1.5~") == HUGE_VAL);
    });
}

TEST_F(StartupTest, SeparatorOfSeveralCharactersLabelsKeysWholeButOnlyItsFirstCounts)
{
    // The setting comes from another application name this time. Both keys show ":-", but the
    // engine's separator and the entry's "0:" take the colon alone.
    national("PM_Default_National", "sDecimal", ":-");
    EXPECT_IN_CHILD({
        uitest::MessageBoxWatcher messages;
        CalcWindow window(mainWindowId);
        CHECK_IN_CHILD(decimalSeparatorChar == ':');
        CHECK_IN_CHILD(window.textKey(290)->text() == ":-");
        CHECK_IN_CHILD(window.textKey(261)->text() == ":-");
        CHECK_IN_CHILD(window.entry->text() == "0:");
    });
}

TEST_F(StartupTest, WithoutCodePage437ThePiKeyReadsPi)
{
    // The flag has to be set before the window is built, since the key's label and the layout are
    // checked right after construction.
    EXPECT_IN_CHILD({
        uitest::MessageBoxWatcher messages;
        codePageFailed = 1;
        CalcWindow window(mainWindowId);
        CHECK_IN_CHILD(std::string(piText) == "pi");
        CHECK_IN_CHILD(window.textKey(279)->text() == "pi");
        CHECK_IN_CHILD(window.layout == 1);
    });
}

}  // namespace
