#pragma once

#include "print/layout/page_canvas.h"
#include "print/layout/print_device.h"
#include "print/layout/print_font.h"
#include "print/layout/print_op.h"

#include <QImage>
#include <QRect>

#include <vector>

class QPainter;

// A print layout placed on a device: every item with the page it belongs to,
// ready to draw page by page. Placing reads the form once (control texts,
// grid rows, pictures), so the pages of a preview show what was there when
// the job began, however long the preview stays open.

namespace zk {

class CXmlNode;
class PrintSource;

// The user's position corrections of the print section, in 0.1 mm.
struct PrintCorrection {
    int left = 0;
    int top = 0;
};

// The most pages a layout makes; what would go beyond is left out.
inline constexpr int kMaxPrintPages = 1000;

// Which pages a band item is drawn on.
enum class BandPages { Every, AllButLast, OnlyLast };

class PrintDocument {
public:
    int PageCount() const { return page_count_; }
    const PrintDevice& Device() const { return device_; }

    // Draws page `page` (from 1): the background picture, the page number,
    // then the items of that page and the band items, in layout order.
    void DrawPage(QPainter& painter, int page) const;

    // What DrawPage draws for the items of a page (without background and
    // page number), in order.
    std::vector<PrintOp> PageOps(int page) const;

private:
    friend class PrintPlacement;

    struct Placed {
        int page = 0; // 0: a band item
        BandPages band = BandPages::Every;
        PrintOp op;
    };
    bool OnPage(const Placed& placed, int page) const;

    PrintDevice device_;
    int page_count_ = 1;
    std::vector<Placed> placed_;
    // Indices into placed_ by page, built once placing is done.
    std::vector<std::vector<int>> pages_;
    QImage background_;
    QRect background_rect_;
    QRect page_number_rect_; // empty: no page number
    PrintFontSetting default_font_;
    mutable PrintFontCache fonts_;
    mutable QrCache codes_;
};

// Places the layout `printPara` (the print_para element) on `device`: the
// page context, the pagination walk and every item kind, reading the form
// through `source`.
PrintDocument PlacePrintLayout(const CXmlNode& printPara, const PrintSource& source,
                               const PrintDevice& device, const PrintCorrection& correction);

} // namespace zk
