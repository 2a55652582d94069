/*
 * Turns placed print items into painting on one device page. Draw dispatches each PrintOp by kind.
 * Rectangles in 0.1 mm, less the op's inset for text and codes, go through PrintDevice::Map into
 * device pixels. Fonts come from the shared cache, sized for that device, and QR symbols are
 * encoded once per text and kept in the job's QrCache. QtTextFlags maps the layout's text flags to
 * Qt's, and WrappedLineCount uses the same flags to measure wrapped lines.
 */
#include "print/layout/page_canvas.h"

#include "print/codes/code128.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTextLayout>

namespace zk {

namespace tf = text_flags;

int QtTextFlags(int format)
{
    // Horizontal alignment: right wins over centre, and anything else is left.
    int flags = (format & tf::kRight)    ? Qt::AlignRight
                : (format & tf::kCenter) ? Qt::AlignHCenter
                                         : Qt::AlignLeft;
    // Only single-line text gets a vertical alignment, and bottom wins over vertical centre.
    if (format & tf::kSingleLine) {
        flags |= Qt::TextSingleLine;
        flags |= (format & tf::kBottom)           ? Qt::AlignBottom
                 : (format & tf::kVerticalCentre) ? Qt::AlignVCenter
                                                  : Qt::AlignTop;
        return flags;
    }
    // Multi-line text always starts at the top.
    flags |= Qt::AlignTop;
    if (format & tf::kWordBreak)
        flags |= format >= tf::kBreakAnywhere ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
    return flags;
}

PageCanvas::PageCanvas(QPainter& painter, const PrintDevice& device, PrintFontCache& fonts,
                       QrCache& codes)
    : painter_(painter)
    , device_(device)
    , fonts_(fonts)
    , codes_(codes)
{
}

void PageCanvas::Draw(const PrintOp& op)
{
    switch (op.kind) {
    case PrintOpKind::Text:
        // Text and codes are drawn inside the rectangle less its inset; lines, pictures and frames
        // use the full rectangle.
        DrawText(op.rect - op.inset, op.text, op.font, op.format);
        break;
    case PrintOpKind::CharCells:
        DrawCells(op);
        break;
    case PrintOpKind::Line:
        DrawLine(op);
        break;
    case PrintOpKind::Picture:
        DrawPicture(op);
        break;
    case PrintOpKind::Qr:
        DrawQrSymbol(painter_, device_.Map(op.rect - op.inset), Symbol(op.text));
        break;
    case PrintOpKind::Code128:
        DrawCode128(painter_, device_.Map(op.rect - op.inset), op.text, op.codeKind,
                    fonts_.Get(op.font, device_));
        break;
    case PrintOpKind::Frame:
        DrawFrame(op);
        break;
    }
}

void PageCanvas::DrawText(const QRect& rect, const QString& text, const PrintFontSetting& font,
                          int format)
{
    // Empty text, or a rectangle with no area, draws nothing.
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    const QRectF area = device_.Map(rect);
    PrintFontSetting fitted = font;
    // Only the exact value kFitToWidth shrinks the font; combined with other flags, the font keeps
    // its size.
    if (format == tf::kFitToWidth) {
        // Stops at size 1, even if the text is still wider than the area.
        while (fitted.size > 1 &&
               QFontMetricsF(fonts_.Get(fitted, device_)).horizontalAdvance(text) > area.width())
            fitted = SmallerPrintFont(fitted);
    }
    painter_.setFont(fonts_.Get(fitted, device_));
    painter_.setPen(Qt::black);
    painter_.drawText(area, QtTextFlags(format), text);
}

void PageCanvas::DrawCells(const PrintOp& op)
{
    const QRect area = op.rect - op.inset;
    // For character cells, format holds the cell width in 0.1 mm.
    const int cell = op.format;
    if (cell <= 0)
        return;
    const qsizetype count = op.text.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Cells are right-aligned. Example: 3 characters in cells of 50 in an area from 0 to 200
        // start at 200 − 3·50 = 50, then 100, then 150.
        const int left = area.left() + area.width() - int(count - i) * cell;
        // Each character is fitted into its own cell.
        DrawText(QRect(left, area.top(), cell, area.height()), op.text.mid(i, 1), op.font,
                 tf::kFitToWidth);
    }
}

void PageCanvas::DrawLine(const PrintOp& op)
{
    QPen pen(Qt::black);
    // For lines, format is the pen width in device pixels, at least 1.
    pen.setWidthF(qMax(1, op.format));
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
    const QRectF area = device_.Map(op.rect);
    // The line runs from corner to corner of its rectangle, so a zero-height rectangle gives a
    // horizontal line.
    painter_.drawLine(area.topLeft(), area.bottomRight());
}

void PageCanvas::DrawPicture(const PrintOp& op)
{
    if (op.picture.isNull())
        return;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.drawImage(device_.Map(op.rect), op.picture);
    painter_.restore();
}

void PageCanvas::DrawFrame(const PrintOp& op)
{
    QPen pen(Qt::black);
    pen.setWidthF(device_.sy); // 0.1 mm
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(device_.Map(op.rect));
}

const QrSymbol& PageCanvas::Symbol(const QString& text)
{
    // A text is encoded only the first time it is asked for.
    auto found = codes_.constFind(text);
    if (found == codes_.constEnd())
        found = codes_.insert(text, EncodeQrCode(text));
    return *found;
}

QImage PictureOverlay(const QImage& picture)
{
    // Over a white page the overlay gives the picture itself; over a dark
    // page its light parts let the page through. Each pixel becomes its
    // darkest channel's darkness as opacity, the colour what over white
    // gives the pixel back.
    QImage overlay = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < overlay.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(overlay.scanLine(y));
        for (int x = 0; x < overlay.width(); ++x) {
            const QRgb pixel = line[x];
            const int lightest = qMin(qMin(qRed(pixel), qGreen(pixel)), qBlue(pixel));
            // Example: pixel (200, 100, 50) gives lightest 50 and alpha 205. The channels become
            // (150·255/205, 50·255/205, 0) = (186, 62, 0), and over white this blends back to
            // about (200, 100, 50).
            const int alpha = 255 - lightest;
            // A white pixel becomes fully transparent, which also avoids dividing by zero alpha.
            if (alpha == 0) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            auto channel = [&](int c) { return (c - lightest) * 255 / alpha; };
            line[x] = qRgba(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)),
                            alpha * qAlpha(pixel) / 255);
        }
    }
    return overlay;
}

int WrappedLineCount(const QString& text, int width, int format, const PrintFontSetting& font,
                     const PrintDevice& device, PrintFontCache& fonts)
{
    // Empty text, no word breaking, single-line text or a width of 0 or less all count as one
    // line.
    if (text.isEmpty() || !(format & tf::kWordBreak) || (format & tf::kSingleLine) || width <= 0)
        return 1;
    // Laid out as drawing lays it out, fallback fonts of the CJK characters
    // included, and the lines counted.
    QTextOption option;
    option.setWrapMode(format >= tf::kBreakAnywhere ? QTextOption::WrapAnywhere
                                                    : QTextOption::WordWrap);
    QTextLayout layout(text, fonts.Get(font, device));
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Every line gets the full width in device pixels, to match the font sized for that
        // device.
        line.setLineWidth(device.X(width));
        ++lines;
    }
    layout.endLayout();
    // At least 1, even if the layout produced no line.
    return qMax(1, lines);
}

} // namespace zk
