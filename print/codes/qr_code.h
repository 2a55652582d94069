#pragma once

#include <QString>

#include <vector>

class QPainter;
class QRectF;

// QR codes (ISO/IEC 18004, model 2) through zint: the text as UTF-8 in
// numeric, alphanumeric and byte segments chosen for the shortest data, error
// correction level M, mask pattern 0, the smallest version (1–40) that holds
// it. The symbol is drawn as filled modules straight onto the page; no file
// is written.

namespace zk {

struct QrSymbol {
    int size = 0;           // modules a side; 0 for no symbol
    std::vector<bool> dark; // row after row

    bool IsNull() const { return size == 0; }
    bool Dark(int row, int column) const
    {
        return dark[size_t(row) * size_t(size) + size_t(column)];
    }
};

// The symbol of `text`; null for an empty text and for one that no version
// can hold (the reason in *errorText).
QrSymbol EncodeQrCode(const QString& text, QString* errorText = nullptr);

// Draws the symbol with a quiet zone of 4 modules, stretched to fill `rect`
// (device pixels). Only the dark modules are painted: light ones let the page
// show through, as a bitwise AND of a black-on-white picture would. Module
// edges fall on whole device pixels.
void DrawQrSymbol(QPainter& painter, const QRectF& rect, const QrSymbol& symbol);

// EncodeQrCode then DrawQrSymbol; nothing for an empty text or one too long.
void DrawQrCode(QPainter& painter, const QRectF& rect, const QString& text);

} // namespace zk
