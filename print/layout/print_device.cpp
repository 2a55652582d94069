/*
 * Measures a paint device's resolution and size in tenths of a millimetre. Example: at 600 dpi, sx
 * is 600 / 254, about 2.36 pixels per 0.1 mm.
 */
#include "print/layout/print_device.h"

#include <QPaintDevice>

namespace zk {

namespace {

constexpr double kTenthsOfMmPerInch = 254.0;

} // namespace

PrintDevice PrintDevice::Of(const QPaintDevice& device)
{
    PrintDevice page;
    page.sx = device.logicalDpiX() / kTenthsOfMmPerInch;
    page.sy = device.logicalDpiY() / kTenthsOfMmPerInch;
    page.paperWidth = device.widthMM() * 10;
    page.paperHeight = device.heightMM() * 10;
    return page;
}

} // namespace zk
