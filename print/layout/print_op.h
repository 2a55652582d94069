#pragma once

#include "print/layout/print_font.h"

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>

namespace zk {

// What a placed item draws. Positions are in 0.1 mm on the page, with the
// margins and the user's corrections already applied.
enum class PrintOpKind {
    Text,      // `text` in `font` with the drawing flags `format`
    CharCells, // one character a cell of width `format`, the cells ending at the right edge
    Line,      // from the rectangle's top left to its bottom right, `format` device pixels wide
    Picture,   // `picture` (a PictureOverlay) stretched into the rectangle
    Qr,        // a QR code of `text` filling the rectangle
    Code128,   // a Code 128 barcode of `text` in `codeKind`, the text under it
    Frame,     // the rectangle's outline (table cells)
};

struct PrintOp {
    PrintOpKind kind = PrintOpKind::Text;
    QRect rect;
    QMargins inset; // text, cells and codes keep inside it
    QString text;
    PrintFontSetting font; // resolved: size and face set
    int format = 0;
    QString codeKind;
    QImage picture;
};

// The drawing flags of the layouts (the system's text-drawing flags).
namespace text_flags {
inline constexpr int kCenter = 0x1;
inline constexpr int kRight = 0x2;
inline constexpr int kVerticalCentre = 0x4;
inline constexpr int kBottom = 0x8;
inline constexpr int kWordBreak = 0x10;
inline constexpr int kSingleLine = 0x20;
// Centre, vertical centre, single line: a text too wide is drawn smaller.
inline constexpr int kFitToWidth = 37;
// From here on word breaking may break between any two characters.
inline constexpr int kBreakAnywhere = 2064;
// The page number: right-aligned, vertically centred, single line.
inline constexpr int kPageNumber = kRight | kVerticalCentre | kSingleLine;
} // namespace text_flags

// The flags as Qt's: vertical placement only on a single line (as the
// system's text drawing has it), word breaking as word wrap, or wrapping at
// any character from kBreakAnywhere on.
int QtTextFlags(int format);

} // namespace zk
