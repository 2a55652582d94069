#pragma once

#include <QList>
#include <QString>

class QFont;
class QPainter;
class QRectF;

// Code 128 barcodes (ISO/IEC 15417) in the four kinds the print layouts name:
// "128a", "128b", "128c" and "128e" (start C with FNC1, that is GS1-128).

namespace zk {

// True for the four kind names above.
bool IsCode128Kind(const QString& kind);

// The symbol values of `text` in that kind, in order: the start value (and
// FNC1 for "128e"), the data values, the check value and the stop value 106.
// Subsets A and B give each character its code minus 32 (in A, control
// characters 0–31 their code plus 64); subsets C and E give each pair of
// digits its number. A last single digit of C and E is encoded after a switch
// to subset B (value 100), so that a scanner reads the digit itself and not
// "0" followed by it. Empty for an empty text, an unknown kind, and a text
// with a character the subset cannot hold (a letter in C, a lower-case letter
// in A, anything beyond ASCII).
QList<int> Code128Values(const QString& text, const QString& kind);

// The pattern text: the bar and space widths of every value in order, six
// digits a value and "2331112" for the stop, e.g. "211214…" for start B.
// Empty when Code128Values is.
QString EncodeCode128(const QString& text, const QString& kind);

// Draws the barcode into `rect` (device pixels): the rectangle filled white,
// the bars left-aligned with a module width of the rectangle's width divided
// by the pattern's modules in whole device pixels (at least one; what does
// not fit is cut off), then the text under them in `font`, wrapped at any
// character, on a white band as high as the wrapped text. A text that cannot
// be encoded draws the text alone.
void DrawCode128(QPainter& painter, const QRectF& rect, const QString& text, const QString& kind,
                 const QFont& font);

} // namespace zk
