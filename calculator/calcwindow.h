// The calculator's main window: a fixed-size frame whose client is the
// keypad, a grid of the expression field and the keys, with the mode keys
// and the ornament in its title bar. It is at once the frame, the handler of
// the frame's events, of the keypad's commands and of the keys typed into
// the expression field.
#pragma once

#include <cstdint>

#include "engine.h"
#include "keytables.h"
#include "ui/icanvas.h"
#include "ui/icontrols.h"
#include "ui/iframe.h"
#include "ui/ihandlers.h"
#include "ui/ihelp.h"

class TextKey;
class BitmapKey;

class CalcWindow : public IFrameWindow,
                   public IFrameHandler,
                   public ICommandHandler,
                   public IKeyboardHandler {
public:
    explicit CalcWindow(unsigned long windowId);
    ~CalcWindow() override;

    // The layouts: the whole keypad, the digits and operators only, or the
    // expression line only. Each fits the frame to its keypad.
    void showSciLayout();
    void showBaseLayout();
    void showMiniLayout();

    void showValue(double value);
    void setResultShown(std::uint8_t shown);
    // Evaluates the field: shows the result, or beeps and tells the error.
    void evaluateEntry();

    IHelpWindow* helpWindow = nullptr;
    IMultiCellCanvas* keypad = nullptr;
    IEntryField* entry = nullptr;
    ISize entrySize;
    TextKey* textKeys[textKeyCount] = {};
    IMultiCellCanvas* editKeyPanel = nullptr;
    BitmapKey* editKeys[editKeySlots] = {};  // by key id - firstEditKeyId; 311 has no key
    BitmapKey* equationsKey = nullptr;
    double value = 0.0;
    std::int16_t insertMode = 0;
    AngleMode angleMode = 0;
    std::uint8_t showingResult = 1;
    std::uint8_t layout = 0;  // 0 none yet, 1 sci, 2 base, 3 mini

    // The key with the id among the text keys; null when it is none of them.
    TextKey* textKey(unsigned long id) const;

protected:
    bool closed(IFrameEvent& event) override;
    bool command(ICommandEvent& event) override;
    bool characterKey(IKeyboardEvent& event) override;

public:
    // The history: the current item back into the field, and steps through it.
    void recallForEditing();
    void historyBack();
    void historyForward();
    // The memory keys.
    void storeInMemory();
    void recallFromMemory();
    void addToMemory();

private:
    // The steps of the construction, in their order.
    void startSplash();
    void addAboutItem();
    void createHelp();
    void createKeypad();
    void createEntry();
    void createTextKeys();
    void createEditKeys();
    void placeKeys();
    void showFirstLayout();
    void restoreSettings();
    void applyNationalSettings();
    void labelPiKey();
    void showInitialValue();
    void showAndFocus();

    void applyLayout(std::uint8_t next);
    void stepHistory(int direction);
};

// Types the text into the child of the keypad, one character message a byte.
void typeText(HWND keypad, unsigned long childId, const char* text);
// Types the value as the display shows it.
void typeValue(HWND keypad, unsigned long childId, double value);
// The labels of sin, cos and tan as the arc and hyp modifiers have them.
void updateTrigLabels(HWND keypad);

// Shows the text in an error message box owned by the window, captioned with
// the owner's title.
void showMessage(IWindow* owner, const char* text);

// Set by the entry function when code page 437 cannot be selected.
extern std::int16_t codePageFailed;
// What the pi key types: the code page 437 glyph, or "pi" without it.
extern char piText[3];
// The help window of the main window, once it exists.
extern IHelpWindow* mainHelpWindow;
