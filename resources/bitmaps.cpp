// The program's bitmaps and its icon: XPM pictures in the 16 colours of the
// standard colour table, found by resource id.
#include "tables.h"

#include "bitmaps/base.xpm"
#include "bitmaps/copy.xpm"
#include "bitmaps/cut.xpm"
#include "bitmaps/delete.xpm"
#include "bitmaps/down.xpm"
#include "bitmaps/equations.xpm"
#include "bitmaps/help.xpm"
#include "bitmaps/icon.xpm"
#include "bitmaps/insert.xpm"
#include "bitmaps/left.xpm"
#include "bitmaps/logo.xpm"
#include "bitmaps/mini.xpm"
#include "bitmaps/oops.xpm"
#include "bitmaps/ornament.xpm"
#include "bitmaps/paste.xpm"
#include "bitmaps/right.xpm"
#include "bitmaps/sci.xpm"
#include "bitmaps/up.xpm"

// Rows in id order. The key pictures (308 to 318, 322) are 24 x 24, the
// title-bar mode keys (319 to 321) 14 x 14 with strokes at least 2 pixels wide
// so that they survive being stretched; 27527 is the 289 x 191 product logo of
// the About box; 28000 is the 43 x 19 title-bar badge.
static const BitmapResource bitmapTable[] = {
    {308, cut_xpm},        {309, copy_xpm},  {310, paste_xpm},     {311, oops_xpm},
    {312, left_xpm},       {313, right_xpm}, {314, insert_xpm},    {315, delete_xpm},
    {316, help_xpm},       {317, up_xpm},    {318, down_xpm},      {319, mini_xpm},
    {320, sci_xpm},        {321, base_xpm},  {322, equations_xpm}, {27527, logo_xpm},
    {28000, ornament_xpm},
};

// The product icon, 32 x 32 on a transparent ground, under the main
// window's id.
static const BitmapResource pointerTable[] = {
    {256, icon_xpm},
};

constinit const std::span<const BitmapResource> bitmapResources{bitmapTable};
constinit const std::span<const BitmapResource> pointerResources{pointerTable};
