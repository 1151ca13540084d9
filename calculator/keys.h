// The keypad keys: owner-drawn buttons whose window id is their key id, the
// command they send and the id of their label and bitmap resources.
#pragma once

#include "pm/pmdefs.h"
#include "ui/icontrols.h"
#include "ui/iwindow.h"

// The sizing text and the bitmap-key size the process starts with.
inline constexpr const char* initialSizingText = "fixed ";
inline constexpr ISize initialKeySize{24, 24};

// Paints the key it is attached to when the key asks for it (BN_PAINT).
class KeyPaintHandler : public IHandler {
public:
    ~KeyPaintHandler() override = default;
    KeyPaintHandler& handleEventsFor(IWindow* window) override;
    KeyPaintHandler& stopHandlingEventsFor(IWindow* window) override;
    bool dispatchEvent(IEvent& event) override;
    // Paints the key for one BN_PAINT event; true when it did.
    virtual bool paint(IEvent&) { return false; }
};

// A key with a label drawn engraved: black with a white copy 1 pixel to the
// right and below.
class TextKey : public IButton, public KeyPaintHandler {
public:
    TextKey(unsigned long id, IWindow* parent);
    ~TextKey() override = default;

    // The text whose display size is the minimum size of the text keys
    // created while it holds.
    static void setSizingText(const IString& text);
    static IString sizingText;

    bool paint(IEvent& event) override;
};

// A key that draws its bitmap resource inside the bevel; its label stays
// its window text but is never drawn.
class BitmapKey : public TextKey {
public:
    BitmapKey(unsigned long id, IWindow* parent);
    ~BitmapKey() override = default;

    // The size at which the bitmap keys created while it holds show their
    // bitmap.
    static void setKeySize(const ISize& size);
    static ISize keySize;

    bool paint(IEvent& event) override;

private:
    IBitmapHandle bitmap;
};

// Draws the 2-pixel bevel of a key whose rectangle starts at (0, 0), lit
// from the top left, or from the bottom right while pressed (state exactly
// BDS_HILITED), and returns the rectangle inside it, which moves 1 pixel
// right and down while pressed.
RECTL drawKeyBevel(HPS hps, ULONG state, const RECTL& key);
