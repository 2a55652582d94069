/*
 * Encodes a text into a QR module matrix with zint and paints it with QPainter. EncodeQrCode
 * configures a zint symbol, copies its bit-packed rows into the QrSymbol's row-major vector, and
 * frees the zint symbol through SymbolDeleter. DrawQrSymbol maps module indices to rounded pixel
 * edges inside a 4-module quiet zone and fills runs of dark modules. DrawQrCode chains the two.
 */
#include "print/codes/qr_code.h"

#include <QPainter>
#include <QRectF>

#include <zint.h>

#include <memory>

namespace zk {

namespace {

constexpr int kQuietZone = 4;
// zint's option_1 value for error-correction level M.
constexpr int kLevelM = 2;
// zint takes a chosen mask as (mask + 1) << 8 in option_3.
constexpr int kMaskZero = (0 + 1) << 8;

// Lets unique_ptr free the zint symbol with ZBarcode_Delete on every return path of EncodeQrCode.
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// Module (row, column) of zint's encoded rows: one bit a module, least
// significant bit first.
bool ZintModule(const zint_symbol& symbol, int row, int column)
{
    // Example: column 10 is bit 2 of byte 1 of the row.
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

} // namespace

QrSymbol EncodeQrCode(const QString& text, QString* errorText)
{
    if (text.isEmpty())
        return {};
    const QByteArray data = text.toUtf8();
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_QRCODE;
    symbol->input_mode = DATA_MODE; // the UTF-8 bytes as they are: no Kanji conversion
    symbol->option_1 = kLevelM;
    symbol->option_2 = 0; // the smallest version that holds the data
    symbol->option_3 = kMaskZero;
    const int result = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    // Warnings below ZINT_ERROR still yield a usable symbol. A QR symbol must also be square, so a
    // zero or unequal row count is refused as well.
    if (result >= ZINT_ERROR || symbol->rows < 1 || symbol->rows != symbol->width) {
        if (errorText)
            *errorText = QString::fromLatin1(symbol->errtxt);
        return {};
    }
    QrSymbol qr;
    qr.size = symbol->width;
    // Row-major: module (row, column) sits at row × size + column, the same index QrSymbol::Dark
    // reads.
    qr.dark.resize(size_t(qr.size) * size_t(qr.size));
    for (int row = 0; row < qr.size; ++row)
        for (int column = 0; column < qr.size; ++column)
            qr.dark[size_t(row) * size_t(qr.size) + size_t(column)] =
                ZintModule(*symbol, row, column);
    return qr;
}

void DrawQrSymbol(QPainter& painter, const QRectF& rect, const QrSymbol& symbol)
{
    if (symbol.IsNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    const int modules = symbol.size + 2 * kQuietZone;
    // Each edge is rounded from the exact fraction, so neighbouring modules share an edge and no
    // gap opens, while module widths may differ by a pixel. Example: 100 pixels over a 21-module
    // symbol span 29 modules; edge 4 is round(13.79) = 14 and edge 5 is round(17.24) = 17.
    auto edgeX = [&](int i) { return qRound(rect.left() + rect.width() * i / modules); };
    auto edgeY = [&](int i) { return qRound(rect.top() + rect.height() * i / modules); };
    painter.save();
    // Switched off so the pixel-aligned rectangles get hard edges instead of blended ones.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < symbol.size; ++row) {
        const int top = edgeY(row + kQuietZone);
        const int bottom = edgeY(row + kQuietZone + 1);
        // One rectangle a run of dark modules: fewer drawing calls, no seams.
        for (int column = 0; column < symbol.size;) {
            if (!symbol.Dark(row, column)) {
                ++column;
                continue;
            }
            int end = column;
            while (end < symbol.size && symbol.Dark(row, end))
                ++end;
            const int left = edgeX(column + kQuietZone);
            painter.fillRect(QRect(left, top, edgeX(end + kQuietZone) - left, bottom - top),
                             Qt::black);
            column = end;
        }
    }
    painter.restore();
}

void DrawQrCode(QPainter& painter, const QRectF& rect, const QString& text)
{
    DrawQrSymbol(painter, rect, EncodeQrCode(text));
}

} // namespace zk
