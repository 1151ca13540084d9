// Container windows: a details view of records in rows and columns with
// headings, records hidden by a filter, sorted, selected, scrolled into
// view and edited in place, the edit in a multi-line edit window over the
// cell. Records are the caller's memory: each begins with a RECORDCORE, and
// the columns read and write their texts through the functions they carry,
// so that the container needs to know nothing of what the record holds.
#pragma once

#include <string>
#include <vector>

#include "pm/pmdefs.h"

inline constexpr PCSZ WC_CONTAINER = "#37";
inline constexpr PCSZ WC_MLE = "#10";
inline constexpr ULONG CID_MLE = 0x7FF0;  // the id of the in-place editor

// Container styles.
inline constexpr ULONG CCS_SINGLESEL = 0x00000004;

// Record attributes.
inline constexpr ULONG CRA_SELECTED = 0x00000001;
inline constexpr ULONG CRA_FILTERED = 0x00000100;
inline constexpr ULONG CRA_RECORDREADONLY = 0x00000800;

// Container attributes.
inline constexpr ULONG CV_DETAIL = 0x00000008;
inline constexpr ULONG CA_DETAILSVIEWTITLES = 0x00008000;

// Column attributes, of its heading and of its data.
inline constexpr ULONG CFA_STRING = 0x00000010;
inline constexpr ULONG CFA_LEFT = 0x00000001;
inline constexpr ULONG CFA_VCENTER = 0x00000400;
inline constexpr ULONG CFA_HORZSEPARATOR = 0x00000800;
inline constexpr ULONG CFA_FIREADONLY = 0x00080000;
inline constexpr ULONG CFA_FITITLEREADONLY = 0x00010000;

// The head of every record a container holds. The container keeps its
// attributes and the container it is in.
struct RECORDCORE {
    ULONG flRecordAttr = CRA_RECORDREADONLY;
    HWND hwndContainer = nullptr;
};
using PRECORDCORE = RECORDCORE*;

// A column: where its texts come from and go to, its heading and styles.
struct FIELDINFO;
using PFNCELLTEXT = std::string (*)(const FIELDINFO* field, const RECORDCORE* record);
using PFNSETCELLTEXT = void (*)(const FIELDINFO* field, RECORDCORE* record, const char* text);
struct FIELDINFO {
    ULONG flData = CFA_STRING | CFA_LEFT | CFA_VCENTER;
    ULONG flTitle = CFA_STRING | CFA_LEFT | CFA_VCENTER | CFA_FITITLEREADONLY;
    std::string title;  // code page 437
    bool editable = false;
    PFNCELLTEXT text = nullptr;
    PFNSETCELLTEXT setText = nullptr;
    void* user = nullptr;  // for the text functions
};

// Orders two records (negative, 0, positive) and accepts a record.
using PFNCOMPARE = int (*)(const RECORDCORE* first, const RECORDCORE* second, void* user);
using PFNFILTER = bool (*)(const RECORDCORE* record, void* user);

// Messages of a container.
inline constexpr ULONG CM_INSERTRECORD = 0x0331;  // mp1: record, mp2: after it (null: last)
inline constexpr ULONG CM_REMOVERECORD = 0x0332;  // mp1: record
inline constexpr ULONG CM_INSERTDETAILFIELDINFO = 0x0333;  // mp1: FIELDINFO*, mp2: after it
inline constexpr ULONG CM_SETCNRINFO = 0x0334;             // mp1: attributes to add, mp2: to remove
inline constexpr ULONG CM_SORTRECORD = 0x0336;             // mp1: PFNCOMPARE, mp2: its user data
inline constexpr ULONG CM_FILTER = 0x0337;                 // mp1: PFNFILTER or null for all, mp2
inline constexpr ULONG CM_INVALIDATERECORD = 0x0338;       // mp1: record, null for all
inline constexpr ULONG CM_OPENEDIT = 0x0339;               // mp1: record, mp2: FIELDINFO*
inline constexpr ULONG CM_CLOSEEDIT = 0x033A;
inline constexpr ULONG CM_QUERYEDITRECORD = 0x033B;      // answers the record being edited
inline constexpr ULONG CM_QUERYRECORDS = 0x033C;         // mp1: std::vector<PRECORDCORE>* to fill
inline constexpr ULONG CM_QUERYRECORDEMPHASIS = 0x033D;  // answers the selected record
inline constexpr ULONG CM_SETRECORDEMPHASIS = 0x033E;    // mp1: record, mp2: selected or not
inline constexpr ULONG CM_SCROLLTORECORD = 0x033F;       // mp1: record
inline constexpr ULONG CM_QUERYRECORDSHOWN = 0x0340;     // mp1: record; whether it is in view
inline constexpr ULONG CM_SETFONT = 0x0342;              // mp1: "points.name"

// Notifications a container sends its owner with WM_CONTROL: the first
// parameter holds the container's id and the code, the second the data.
inline constexpr USHORT CN_ENTER = 1;        // NOTIFYRECORDENTER*
inline constexpr USHORT CN_CONTEXTMENU = 2;  // CNRCONTEXT*
inline constexpr USHORT CN_BEGINEDIT = 3;    // CNREDITDATA*
inline constexpr USHORT CN_ENDEDIT = 4;      // CNREDITDATA*, the text already stored

struct NOTIFYRECORDENTER {
    HWND hwndCnr;
    PRECORDCORE pRecord;  // null when no record is under the cursor
};

// A pop-up menu request: the record under the pointer or none, and where
// the pointer is, in the container's coordinates.
struct CNRCONTEXT {
    HWND hwndCnr;
    PRECORDCORE pRecord;
    POINTL pointer;
};

struct CNREDITDATA {
    HWND hwndCnr;
    PRECORDCORE pRecord;
    const FIELDINFO* pFieldInfo;
    HWND hwndEdit;  // the multi-line edit window over the cell
};

// The rectangle of a cell in the container's coordinates; false when the
// record is not shown.
bool containerCellRect(HWND container, const RECORDCORE* record, const FIELDINFO* field,
                       RECTL* rect);
