#pragma once

#include "print/codes/qr_code.h"
#include "print/layout/print_device.h"
#include "print/layout/print_font.h"
#include "print/layout/print_op.h"

#include <QHash>

class QPainter;

namespace zk {

// The symbols of one job by text: a label sheet or a page band prints the
// same code again and again.
using QrCache = QHash<QString, QrSymbol>;

// Draws placed items onto one page of a device.
class PageCanvas {
public:
    PageCanvas(QPainter& painter, const PrintDevice& device, PrintFontCache& fonts, QrCache& codes);

    void Draw(const PrintOp& op);
    // `text` in `rect` (0.1 mm) with the layout's drawing flags; with exactly
    // kFitToWidth a text wider than the rectangle is drawn a step smaller
    // until it fits.
    void DrawText(const QRect& rect, const QString& text, const PrintFontSetting& font, int format);

private:
    void DrawCells(const PrintOp& op);
    void DrawLine(const PrintOp& op);
    void DrawPicture(const PrintOp& op);
    void DrawFrame(const PrintOp& op);
    const QrSymbol& Symbol(const QString& text);

    QPainter& painter_;
    const PrintDevice& device_;
    PrintFontCache& fonts_;
    QrCache& codes_;
};

// A picture as it is combined with the page by a bitwise AND: dark parts
// darken the page, white ones let it show through. Exact for black, white
// and grey, near for colours; drawn normally it works the same on printers,
// PDF files and pictures, whose engines do not all combine bitwise.
QImage PictureOverlay(const QImage& picture);

// The number of lines `text` takes in `width` (0.1 mm) with those flags and
// that font: 1 without word breaking.
int WrappedLineCount(const QString& text, int width, int format, const PrintFontSetting& font,
                     const PrintDevice& device, PrintFontCache& fonts);

} // namespace zk
