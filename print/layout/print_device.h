#pragma once

#include <QRect>
#include <QRectF>

class QPaintDevice;

// The page a layout is drawn on. Layouts measure in tenths of a millimetre
// from the top left of the printable area, y downwards; the device has its
// own pixels. Everything is converted with one scale factor per axis taken
// from the device's resolution, so a layout looks the same on a printer, in a
// PDF file and in the preview.

namespace zk {

struct PrintDevice {
    double sx = 1;       // device pixels per 0.1 mm, across
    double sy = 1;       // device pixels per 0.1 mm, down
    int paperWidth = 0;  // W: the printable width in 0.1 mm
    int paperHeight = 0; // H: the printable height in 0.1 mm

    // The device's printable area and resolution.
    static PrintDevice Of(const QPaintDevice& device);

    double X(double x) const { return x * sx; }
    double Y(double y) const { return y * sy; }
    // A layout rectangle in device pixels.
    QRectF Map(const QRect& rect) const
    {
        return QRectF(rect.left() * sx, rect.top() * sy, rect.width() * sx, rect.height() * sy);
    }

    bool operator==(const PrintDevice&) const = default;
};

} // namespace zk
