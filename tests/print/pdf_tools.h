#pragma once

// Reading printed output back from outside, as a person or another program
// would: the text of PDF pages (pdftotext -layout), the page count
// (pdfinfo), pages as pictures (pdftoppm) and the barcodes on them (zbarimg).

#include <QImage>
#include <QString>
#include <QStringList>

namespace zk::test {

// The standard output of a program run to its end; *ok false when it could
// not start, failed or took longer than a minute.
QString RunTool(const QString& program, const QStringList& arguments, bool* ok = nullptr);

int PdfPageCount(const QString& pdf);

// The text of one page (0: all pages, separated by form feeds) laid out as on
// the page, through ReadableText.
QString PdfText(const QString& pdf, int page = 0);

// Text taken out of a PDF as a person reads it. The PDF writer names a few
// CJK glyphs by the radical that shares their shape (页 comes out as U+2EDA,
// 黑 as U+2FCA); those are mapped back to the characters.
QString ReadableText(const QString& text);

// The page as a PNG file at `dpi`; its path (in `folder`), empty on failure.
QString RasterPage(const QString& pdf, int page, const QString& folder, int dpi = 300);

// Every barcode zbarimg finds on a picture, as "KIND:data" lines
// ("CODE-128:12345", "QR-Code:…"), sorted.
QStringList DecodeBarcodes(const QString& png);
QStringList DecodeBarcodes(const QImage& picture, const QString& folder);

// The line of `text` that contains `needle` (read as ReadableText), and the
// column it starts at (-1 when no line has it).
struct TextPlace {
    int line = -1;
    int column = -1;
};
TextPlace FindText(const QString& text, const QString& needle);

// Keeps a page picture (a PNG of RasterPage) as build/tests/screenshots/NAME,
// for a person to look at.
void KeepScreenshot(const QString& png, const QString& name);

} // namespace zk::test
