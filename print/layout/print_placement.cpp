/*
 * Walks the children of a print_para element once, in order, turning each item into PrintOps and
 * recording them in a PrintDocument. PrintPlacement keeps a vertical cursor and a page counter:
 * body items move the cursor down and go to a new page when they would pass the foot top, while
 * tables and label grids break pages row by row. Items with is_head set enter band mode and are
 * stored with page 0 and a BandPages rule instead of a page. Run then builds the per-page index
 * that DrawPage and PageOps read. All form data (control texts, grid cells, pictures) is read
 * through PrintSource while placing.
 */
#include "data/xml/xml_node.h"
#include "data/xml/xml_nodes.h"
#include "forms/definition/attributes.h"
#include "forms/definition/value_forms.h"
#include "print/codes/code128.h"
#include "print/layout/print_document.h"
#include "print/layout/print_source.h"
#include "util/format.h"
#include "util/money.h"
#include "util/numbers.h"
#include "util/program_folder.h"

#include <QDir>
#include <QPainter>
#include <QStringList>

namespace zk {

namespace tf = text_flags;

namespace {

// Ordinary text items draw with these flags unless their `format` gives
// others: left and top, breaking lines between any two characters.
constexpr int kItemTextFlags = 2064;
// Space in 0.1 mm that text keeps from each side of its rectangle.
constexpr int kItemInset = 3;
constexpr int kDefaultCellAlign = tf::kFitToWidth;
// A table without row_height still gets rows a person can read (6 mm).
constexpr int kDefaultRowHeight = 60;

// Copies the children into a list so that callers can loop over them with a range-for.
QList<CXmlNodePtr> ChildElements(const CXmlNode& node)
{
    QList<CXmlNodePtr> children;
    const CXmlNodesPtr nodes = node.GetChildren();
    for (int i = 0; i < nodes->GetCount(); ++i)
        children.append(nodes->GetItem(i));
    return children;
}

// Cell margins "l,t,r,b", "1,1,1,1" by default; a QR cell's default is
// "10,10,10,10", so that the symbol keeps clear of the cell's lines.
QMargins ParseMargins(const QString& text, bool qr)
{
    const QStringList parts = text.split(u',');
    // A QR cell that gives the ordinary default "1,1,1,1" (spaces ignored) counts as having set
    // nothing. Any other four-part text is taken as written. A text without exactly four parts
    // gets the kind's default.
    if (parts.size() != 4 || (qr && QString(text).remove(u' ') == u"1,1,1,1"))
        return qr ? QMargins(10, 10, 10, 10) : QMargins(1, 1, 1, 1);
    return QMargins(ToInt(parts[0]), ToInt(parts[1]), ToInt(parts[2]), ToInt(parts[3]));
}

// Makes `op` one of the kinds that items and label fields share: character
// cells, a line, a QR code or a Code 128 barcode. False for any other kind
// (the op stays a text).
bool ApplySharedKind(PrintOp& op, const QString& kind, const QString& value, int splitSize)
{
    // A "CNY" amount is drawn as character cells too, one character to a cell split_size wide,
    // with only a vertical inset.
    if (kind == u"split" || kind == u"CNY") {
        op.kind = PrintOpKind::CharCells;
        op.inset = QMargins(0, kItemInset, 0, kItemInset);
        op.format = splitSize;
    } else if (kind == u"line") {
        op.kind = PrintOpKind::Line;
        // The value is the line's width in device pixels, 1 when it is empty.
        op.format = value.isEmpty() ? 1 : ToInt(value);
    } else if (kind == u"qr") {
        op.kind = PrintOpKind::Qr;
    } else if (IsCode128Kind(kind)) {
        op.kind = PrintOpKind::Code128;
        op.codeKind = kind;
    } else {
        return false;
    }
    // Only character cells keep an inset; lines and codes fill their whole rectangle.
    if (op.kind != PrintOpKind::CharCells)
        op.inset = {};
    return true;
}

// Lines and pictures draw without a text; the other kinds draw nothing
// without one.
bool HasContent(const PrintOp& op)
{
    return op.kind == PrintOpKind::Line || op.kind == PrintOpKind::Picture || !op.text.isEmpty();
}

PrintOp FrameOp(const QRect& rect)
{
    PrintOp op;
    op.kind = PrintOpKind::Frame;
    op.rect = rect;
    return op;
}

// The 1-based grid column a table column prints: its col_id, else its own
// position.
int ColumnId(const CXmlNode& column, qsizetype position)
{
    // A missing or zero col_id falls back to the position: the third column (position 2) prints
    // grid column 3, and callers subtract 1 to get the zero-based cell index.
    const int id = AttrInt(column, QStringLiteral("col_id"));
    return id > 0 ? id : int(position) + 1;
}

QString PageNumberText(int page, int count)
{
    return QStringLiteral("第 %1/%2 页").arg(page).arg(count);
}

} // namespace

// The pagination walk over the items of one layout.
class PrintPlacement {
public:
    PrintPlacement(const CXmlNode& para, const PrintSource& source, const PrintDevice& device,
                   const PrintCorrection& correction);

    PrintDocument Run();

private:
    // A width read from the width list is marked fromList, so that TableColumns can scale it
    // afterwards.
    struct Column {
        CXmlNodePtr element;
        int width = 0;
        bool fromList = false;
    };

    void ReadPageContext(const PrintCorrection& correction);
    void PlaceItem(const CXmlNode& item);
    void EnterBandMode(int isHead);
    void LeaveBandMode();
    // Moves a body item of `height` to the next page when it would pass the
    // foot top; true when it did.
    bool BreakPageFor(int& top, int height);

    void PlaceOrdinary(const CXmlNode& item, QRect rect);
    QList<PrintOp> OrdinaryOps(const CXmlNode& item, const QRect& rect,
                               const PrintFontSetting& font) const;
    void PlaceTable(const CXmlNode& table);
    QList<Column> TableColumns(const QList<CXmlNodePtr>& elements, int tableWidth,
                               const QStringList& widthList) const;
    void PlaceCellRow(const QList<Column>& columns, int left, int top, int height,
                      const PrintFontSetting& tableFont, int gridId, int row);
    void PlaceLabels(const CXmlNode& table);
    void PlaceLabelField(const CXmlNode& field, const QPoint& origin, const PrintFontSetting& font,
                         int gridId, int row);

    void AddBody(PrintOp op);
    void AddBand(PrintOp op, const QRect& lastPageRect, bool onLastPage);

    PrintFontSetting ItemFont(const CXmlNode& item, const PrintFontSetting& parent) const;
    QRect ItemRect(const CXmlNode& item, const QString& attribute) const;

    const CXmlNode& para_;
    const PrintSource& source_;
    PrintDocument document_;

    // The page context.
    int x0_ = 0;
    int y0_ = 0;
    int head_height_ = 0;
    int foot_height_ = 0;
    int head_width_ = 0;
    // The paper's width beyond head_width. Items with align 2, 3 or 4 shift or widen by it, and so
    // do the page number and listed table widths.
    int spare_width_ = 0;
    // The first y of the body on each page, just below the head band.
    int body_top_ = 0;
    // The y where the foot band begins; a body item that would end below it goes to the next page.
    int foot_top_ = 0;

    // The current page, counted from 1. It may pass kMaxPrintPages by one, and from then on
    // nothing more is placed.
    int page_ = 1;
    // The y that an item's rectangle is placed relative to. It moves down by each item's bottom,
    // so an item's pos is relative to where the item before it ended.
    int cursor_ = 0;
    bool band_mode_ = false;
    // In band mode the cursor of the last page, which differs from cursor_
    // after a band entered with -2.
    int last_page_cursor_ = 0;
    // The is_head of the band item being placed; -2 keeps the item off the last page.
    int current_is_head_ = 0;
};

PrintPlacement::PrintPlacement(const CXmlNode& para, const PrintSource& source,
                               const PrintDevice& device, const PrintCorrection& correction)
    : para_(para)
    , source_(source)
{
    // The device must be set first, because ReadPageContext reads the paper size from it.
    document_.device_ = device;
    ReadPageContext(correction);
}

void PrintPlacement::ReadPageContext(const PrintCorrection& correction)
{
    // Example: paper height 2970, top 50, head 200 and foot 150 give body_top_ 250 and foot_top_
    // 50 + 2970 - 150 = 2870.
    const int width = document_.device_.paperWidth;
    const int height = document_.device_.paperHeight;
    head_height_ = ToInt(AttrText(para_, QStringLiteral("head_height")));
    foot_height_ = ToInt(AttrText(para_, QStringLiteral("foot_height")));
    x0_ = ToInt(AttrText(para_, QStringLiteral("left"))) + correction.left;
    y0_ = ToInt(AttrText(para_, QStringLiteral("top"))) + correction.top;
    head_width_ = AttrInt(para_, QStringLiteral("head_width"));
    spare_width_ = width - head_width_;
    body_top_ = y0_ + head_height_;
    foot_top_ = y0_ + height - foot_height_;
    cursor_ = body_top_;

    const PrintFontSetting layoutDefault =
        ParsePrintFont(AttrText(para_, QStringLiteral("font_default")));
    // Resolving against the initial font means the document's default always has a size and a
    // face.
    document_.default_font_ = ResolvePrintFont(layoutDefault, InitialPrintFont());

    const QString background = AttrText(para_, QStringLiteral("bg_img"));
    if (!background.isEmpty()) {
        // The path is taken relative to the program folder. If loading fails, background_ stays
        // null and DrawPage skips it.
        document_.background_.load(QDir(ProgramFolder()).absoluteFilePath(background));
        document_.background_rect_ =
            ItemRect(para_, QStringLiteral("img_pos")).translated(x0_, y0_);
    }
    const QString pageInfo = AttrText(para_, QStringLiteral("page_info_pos"));
    // A missing position is read as an all-zero rectangle. A rectangle with no width means the
    // page has no number. The number is shifted right by spare_width_, so on wider paper it moves
    // right along with the right-aligned items.
    const DefRect numberRect =
        ReadRect(pageInfo.isEmpty() ? QStringLiteral("0,0,0,0") : pageInfo, source_.Messages());
    if (numberRect.left != numberRect.right)
        document_.page_number_rect_ = numberRect.toQRect().translated(x0_ + spare_width_, y0_);
}

PrintDocument PrintPlacement::Run()
{
    for (const CXmlNodePtr& item : ChildElements(para_)) {
        // Once the page limit is passed, the remaining items are not placed.
        if (page_ > kMaxPrintPages)
            break;
        PlaceItem(*item);
    }
    // page_ can stand one past the limit when placing stopped, so it is clamped.
    document_.page_count_ = qBound(1, page_, kMaxPrintPages);
    document_.pages_.assign(size_t(document_.page_count_), {});
    // A body op goes into the list of its own page. A band op (page 0) goes into the list of every
    // page its rule allows. Indices are added in rising order, so each page's list keeps layout
    // order.
    for (int i = 0; i < int(document_.placed_.size()); ++i) {
        const PrintDocument::Placed& placed = document_.placed_[size_t(i)];
        if (placed.page != 0) {
            document_.pages_[size_t(placed.page - 1)].push_back(i);
            continue;
        }
        for (int page = 1; page <= document_.page_count_; ++page)
            if (document_.OnPage(placed, page))
                document_.pages_[size_t(page - 1)].push_back(i);
    }
    return std::move(document_);
}

void PrintPlacement::PlaceItem(const CXmlNode& item)
{
    // The item is skipped when the controlling text is non-empty and reads as 0: "0" skips it,
    // while "" and "1" print it.
    const int printId = AttrInt(item, QStringLiteral("is_print_id"));
    if (printId > 0) {
        const QString text = source_.ControlText(printId);
        if (!text.isEmpty() && ToInt(text) == 0)
            return;
    }
    const QString name = item.GetName();
    if (name == u"table_print" || name == u"table_label") {
        // Tables flow with the body and break pages themselves.
        LeaveBandMode();
        if (name == u"table_print")
            PlaceTable(item);
        else
            PlaceLabels(item);
        return;
    }
    // A non-zero is_head puts the item in a band: -1 at the foot, -2 at the foot on every page but
    // the last, and any other value at the top of the page. A zero is_head ends any band.
    const int isHead = AttrInt(item, QStringLiteral("is_head"));
    if (isHead != 0)
        EnterBandMode(isHead);
    else
        LeaveBandMode();
    current_is_head_ = isHead;

    QRect rect = ItemRect(item, QStringLiteral("pos"));
    // Example with spare_width_ 100 and pos left 200: align 2 moves the left edge to 250, align 3
    // to 300, and align 4 keeps the left edge and moves the right edge 100 further.
    switch (AttrInt(item, QStringLiteral("align"))) {
    case 2:
        rect.translate(spare_width_ / 2, 0);
        break;
    case 3:
        rect.translate(spare_width_, 0);
        break;
    case 4:
        rect.setRight(rect.right() + spare_width_);
        break;
    default:
        break;
    }
    PlaceOrdinary(item, rect);
}

void PrintPlacement::EnterBandMode(int isHead)
{
    // Only the first item of a band run sets the cursors; later items of the same run follow on
    // from where the item before them ended.
    if (!band_mode_) {
        band_mode_ = true;
        if (isHead == -2) {
            // At the foot on every page but the last; there the cursor stays.
            last_page_cursor_ = cursor_;
            cursor_ = foot_top_;
        } else {
            cursor_ = last_page_cursor_ = y0_;
        }
    }
    // Each -1 item starts again at the foot top, whether or not band mode was already on.
    if (isHead == -1)
        cursor_ = last_page_cursor_ = foot_top_;
}

void PrintPlacement::LeaveBandMode()
{
    // After a band, the next body item starts again from the body top of the current page.
    if (band_mode_)
        cursor_ = body_top_;
    band_mode_ = false;
    current_is_head_ = 0;
}

bool PrintPlacement::BreakPageFor(int& top, int height)
{
    // An item that does not fit even on a fresh page stays where it is:
    // moving it again would only make empty pages.
    if (top + height <= foot_top_ || top == body_top_)
        return false;
    // Example: foot_top_ 2870, top 2800 and height 100 reach 2900, so the item goes to the next
    // page at body_top_.
    ++page_;
    top = body_top_;
    return true;
}

void PrintPlacement::PlaceOrdinary(const CXmlNode& item, QRect rect)
{
    const PrintFontSetting font = ItemFont(item, document_.default_font_);
    if (!band_mode_) {
        // rect.bottom() + 1 is the item's top offset plus its height: pos top 10 and height 50
        // give 60. The break check and the cursor step both use this value.
        BreakPageFor(cursor_, rect.bottom() + 1);
        if (page_ > kMaxPrintPages)
            return;
        const QRect placed = rect.translated(x0_, cursor_);
        for (PrintOp& op : OrdinaryOps(item, placed, font))
            AddBody(std::move(op));
        cursor_ += rect.bottom() + 1;
        return;
    }
    // Band items never break pages. The op for the other pages stands at cursor_, and the last
    // page's copy at last_page_cursor_; the two differ only after a band that began with -2.
    const QRect placed = rect.translated(x0_, cursor_);
    const QRect lastPagePlaced = rect.translated(x0_, last_page_cursor_);
    // A -2 item stands at the foot of every page but the last.
    const bool onLastPage = current_is_head_ != -2;
    for (PrintOp& op : OrdinaryOps(item, placed, font))
        AddBand(std::move(op), lastPagePlaced, onLastPage);
    cursor_ += rect.bottom() + 1;
    last_page_cursor_ += rect.bottom() + 1;
}

QList<PrintOp> PrintPlacement::OrdinaryOps(const CXmlNode& item, const QRect& rect,
                                           const PrintFontSetting& font) const
{
    const QString kind = AttrText(item, QStringLiteral("wnd_type"));
    const int wnd = AttrInt(item, QStringLiteral("wnd"));
    // Without a wnd the control text is empty, so only value_ahead is left.
    const QString controlText = wnd > 0 ? source_.ControlText(wnd) : QString();
    const QString ahead = AttrText(item, QStringLiteral("value_ahead"));
    const QString value = AttrText(item, QStringLiteral("value"));
    const int splitSize = AttrInt(item, QStringLiteral("split_size"));
    const int format = AttrInt(item, QStringLiteral("format"));

    PrintOp op;
    op.rect = rect;
    op.font = font;
    op.inset = QMargins(kItemInset, kItemInset, kItemInset, kItemInset);
    op.format = format != 0 ? format : kItemTextFlags;
    op.text = ahead + controlText;
    if (kind == u"checked") {
        // A "checked" item prints only when its box is checked. A non-empty value then replaces
        // the text; otherwise value_ahead plus the control text stays.
        if (!source_.IsCheckedBox(wnd))
            return {};
        if (!value.isEmpty())
            op.text = value;
    } else if (kind == u"CNY") {
        // The amount is written with two fixed decimals and the point removed. Any value_ahead
        // characters take cells of their own.
        op.text = ahead + FixedText(ToReal(controlText), 2).remove(u'.');
    } else if (kind == u"thousandth") {
        op.text = ahead + FormatThousands(controlText);
    } else if (kind == u"daxie") {
        // A blank amount gives no text, so HasContent drops the item.
        op.text = controlText.trimmed().isEmpty() ? QString()
                                                  : ahead + MoneyToChinese(ToReal(controlText));
    } else if (kind == u"pic") {
        op.kind = PrintOpKind::Picture;
        op.inset = {};
        const QImage picture = source_.Picture(wnd);
        if (picture.isNull())
            return {};
        // A picture that cannot be read drops the item.
        op.picture = PictureOverlay(picture);
    }
    // The shared kinds set the kind, format and inset again. "CNY" becomes character cells here,
    // and a line's format becomes its width. Other kinds stay text.
    ApplySharedKind(op, kind, value, splitSize);
    if (!HasContent(op))
        return {};
    return {op};
}

void PrintPlacement::PlaceTable(const CXmlNode& table)
{
    const QRect area = ItemRect(table, QStringLiteral("pos"));
    const PrintFontSetting tableFont = ItemFont(table, document_.default_font_);
    // value is the grid's id, and wnd_type holds the id of a control whose text is a
    // comma-separated list of column widths.
    const int gridId = AttrInt(table, QStringLiteral("value"));
    const int widthListId = AttrInt(table, QStringLiteral("wnd_type"));
    QStringList widthList;
    if (widthListId > 0) {
        const QString text = source_.ControlText(widthListId);
        if (!text.trimmed().isEmpty())
            widthList = text.split(u',');
    }
    // head_info_print children are header cells and col_info_print children are data columns;
    // other children are ignored.
    QList<CXmlNodePtr> headElements, columnElements;
    for (const CXmlNodePtr& child : ChildElements(table)) {
        if (child->GetName() == u"head_info_print")
            headElements.append(child);
        else if (child->GetName() == u"col_info_print")
            columnElements.append(child);
    }
    const QList<Column> heads = TableColumns(headElements, area.width(), widthList);
    const QList<Column> columns = TableColumns(columnElements, area.width(), widthList);
    int rowHeight = AttrInt(table, QStringLiteral("row_height"));
    if (rowHeight <= 0)
        rowHeight = kDefaultRowHeight;
    const bool autoHeight = AttrInt(table, QStringLiteral("auto_height")) != 0;
    const int left = x0_ + area.left();
    const int headHeight = heads.isEmpty() ? 0 : rowHeight;
    const int rows = gridId > 0 ? source_.GridRowCount(gridId) : 0;

    // With auto_height a row is as many row heights tall as its most-wrapped cell has lines,
    // counted in the column's width less its margins. Row height 60 and a cell of 3 lines give
    // 180.
    auto rowHeightOf = [&](int row) {
        if (!autoHeight)
            return rowHeight;
        int lines = 1;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const CXmlNode& column = *columns[c].element;
            const int align = AttrInt(column, QStringLiteral("align"), kDefaultCellAlign);
            const QMargins margins =
                ParseMargins(AttrText(column, QStringLiteral("format")), false);
            const int colId = ColumnId(column, c);
            lines =
                qMax(lines, WrappedLineCount(source_.GridCell(gridId, row, colId - 1),
                                             columns[c].width - margins.left() - margins.right(),
                                             align, ItemFont(column, tableFont), document_.device_,
                                             document_.fonts_));
        }
        return lines * rowHeight;
    };
    // Header cells are one row height tall. With no header cells, nothing is drawn and no room is
    // taken.
    auto placeHeader = [&](int top) {
        int x = left;
        for (const Column& head : heads) {
            const CXmlNode& cell = *head.element;
            const QRect rect(x, top, head.width, headHeight);
            AddBody(FrameOp(rect));
            PrintOp text;
            text.rect = rect;
            text.inset = ParseMargins(AttrText(cell, QStringLiteral("format")), false);
            text.text = AttrText(cell, QStringLiteral("title"));
            text.font = ItemFont(cell, tableFont);
            text.format = AttrInt(cell, QStringLiteral("align"), kDefaultCellAlign);
            if (!text.text.isEmpty())
                AddBody(std::move(text));
            x += head.width;
        }
    };

    // The table's pos top is relative to the cursor, as with ordinary items.
    int top = cursor_ + area.top();
    const int firstHeight = rows > 0 ? rowHeightOf(0) : 0;
    // The header and the first row are checked together, so a header never ends a page on its own.
    BreakPageFor(top, headHeight + firstHeight);
    if (page_ > kMaxPrintPages)
        return;
    placeHeader(top);
    top += headHeight;
    for (int row = 0; row < rows; ++row) {
        const int height = row == 0 ? firstHeight : rowHeightOf(row);
        // A row that does not fit starts a new page with the header repeated, unless it is already
        // the first row under the header. There it stays, because a fresh page would give it no
        // more room.
        if (top + height > foot_top_ && top != body_top_ + headHeight) {
            ++page_;
            if (page_ > kMaxPrintPages)
                return;
            top = body_top_;
            placeHeader(top);
            top += headHeight;
        }
        PlaceCellRow(columns, left, top, height, tableFont, gridId, row);
        top += height;
    }
    // The cursor ends below the last row; the height in the table's pos has no effect.
    cursor_ = top;
}

QList<PrintPlacement::Column> PrintPlacement::TableColumns(const QList<CXmlNodePtr>& elements,
                                                           int tableWidth,
                                                           const QStringList& widthList) const
{
    QList<Column> columns;
    int fixed = 0;
    int listed = 0;
    for (const CXmlNodePtr& element : elements) {
        Column column{element, AttrInt(*element, QStringLiteral("width"))};
        // A negative width -n takes the n-th entry (from 1) of the width list when there is one,
        // and otherwise the text of control n.
        if (column.width < 0) {
            const int n = -column.width;
            if (!widthList.isEmpty()) {
                column.width = qMax(0, ToInt(widthList.value(n - 1)));
                column.fromList = true;
            } else {
                column.width = qMax(0, ToInt(source_.ControlText(n)));
            }
        }
        (column.fromList ? listed : fixed) += column.width;
        columns.append(column);
    }
    // The listed widths (a grid's own column widths, as a rule) are scaled
    // so that the columns fill the table's width on this paper.
    const int target = document_.device_.paperWidth - head_width_ + tableWidth - fixed;
    // Scaling happens only when head_width and the table width are set and there are listed
    // widths; otherwise the widths stay as written.
    if (head_width_ >= 1 && tableWidth >= 1 && listed > 0 && target > 0)
        for (Column& column : columns)
            if (column.fromList)
                column.width = int(qint64(column.width) * target / listed);
    return columns;
}

void PrintPlacement::PlaceCellRow(const QList<Column>& columns, int left, int top, int height,
                                  const PrintFontSetting& tableFont, int gridId, int row)
{
    int x = left;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const CXmlNode& column = *columns[c].element;
        const QRect rect(x, top, columns[c].width, height);
        x += columns[c].width;
        // Every cell gets its frame, even an empty one, and x moves by the column's width either
        // way.
        AddBody(FrameOp(rect));
        const QString kind = AttrText(column, QStringLiteral("wnd_type"));
        const int colId = ColumnId(column, c);
        PrintOp op;
        op.rect = rect;
        op.text = source_.GridCell(gridId, row, colId - 1);
        op.font = ItemFont(column, tableFont);
        op.format = AttrInt(column, QStringLiteral("align"), kDefaultCellAlign);
        // A QR cell gets its own default margins, so that the symbol keeps clear of the frame.
        op.inset = ParseMargins(AttrText(column, QStringLiteral("format")), kind == u"qr");
        if (kind == u"qr") {
            op.kind = PrintOpKind::Qr;
        } else if (IsCode128Kind(kind)) {
            op.kind = PrintOpKind::Code128;
            op.codeKind = kind;
        } else if (kind == u"thousandth" && !op.text.isEmpty()) {
            op.text = FormatThousands(op.text);
        } else if (kind == u"daxie" && !op.text.trimmed().isEmpty()) {
            op.text = MoneyToChinese(ToReal(op.text));
        }
        // An empty cell leaves only its frame.
        if (!op.text.isEmpty())
            AddBody(std::move(op));
    }
}

// Lays out the grid's rows as labels, x_count across. Each field is placed relative to its label's
// top left, and the page breaks between label rows.
void PrintPlacement::PlaceLabels(const CXmlNode& table)
{
    const QRect area = ItemRect(table, QStringLiteral("pos"));
    const PrintFontSetting tableFont = ItemFont(table, document_.default_font_);
    const int gridId = AttrInt(table, QStringLiteral("value"));
    const CXmlNodePtr label = table.GetChild(QStringLiteral("col_info_label"));
    // Without a col_info_label nothing is placed and the cursor stays where it was.
    if (label->IsNull())
        return;
    // At least one label per row and a height of at least 1, so the row loop and the break check
    // always move on.
    const int perRow = qMax(1, AttrInt(*label, QStringLiteral("x_count"), 1));
    const int labelWidth = AttrInt(*label, QStringLiteral("x_width"));
    const int labelHeight = qMax(1, AttrInt(*label, QStringLiteral("y_height")));
    const QList<CXmlNodePtr> fields = ChildElements(*label);
    const int rows = gridId > 0 ? source_.GridRowCount(gridId) : 0;

    int rowTop = cursor_ + area.top();
    for (int i = 0; i < rows; ++i) {
        // A new label row starts every perRow grid rows, and the page break is checked once for
        // each label row. With perRow 3, rows 0 to 2 share a row and row 3 starts labelHeight
        // lower.
        if (i % perRow == 0) {
            if (i > 0)
                rowTop += labelHeight;
            BreakPageFor(rowTop, labelHeight);
            if (page_ > kMaxPrintPages)
                return;
        }
        const QPoint origin(x0_ + area.left() + (i % perRow) * labelWidth, rowTop);
        for (const CXmlNodePtr& field : fields)
            PlaceLabelField(*field, origin, ItemFont(*field, tableFont), gridId, i);
    }
    // With no grid rows the cursor still moves by the area's top offset.
    cursor_ = rows > 0 ? rowTop + labelHeight : rowTop;
}

void PrintPlacement::PlaceLabelField(const CXmlNode& field, const QPoint& origin,
                                     const PrintFontSetting& font, int gridId, int row)
{
    const QString pos = AttrText(field, QStringLiteral("pos"));
    // The field's pos is relative to the label's origin.
    const QRect rect = ReadRect(pos.isEmpty() ? QStringLiteral("0,0,0,0") : pos, source_.Messages())
                           .toQRect()
                           .translated(origin);
    const QString type = AttrText(field, QStringLiteral("type"));
    const QString value = AttrText(field, QStringLiteral("value"));
    const int colId = AttrInt(field, QStringLiteral("col_id"));
    const QString cell = colId > 0 ? source_.GridCell(gridId, row, colId - 1) : QString();

    PrintOp op;
    op.rect = rect;
    op.font = font;
    op.format = AttrInt(field, QStringLiteral("align"), kDefaultCellAlign);
    op.inset = QMargins(kItemInset, kItemInset, kItemInset, kItemInset);
    // The field's text: its column's text, or its fixed `value` without one;
    // a "text" field puts `value` before the column's text.
    op.text = type == u"text" ? value + cell : (colId > 0 ? cell : value);
    // A "wnd" field shows only its column's text, even when it has no column.
    if (type == u"wnd")
        op.text = cell;
    // As with ordinary items, a line's value is its width and "split" uses the field's split_size.
    ApplySharedKind(op, type, value, AttrInt(field, QStringLiteral("split_size")));
    if (HasContent(op))
        AddBody(std::move(op));
}

void PrintPlacement::AddBody(PrintOp op)
{
    // Ops for pages past the limit are dropped.
    if (page_ > kMaxPrintPages)
        return;
    document_.placed_.push_back({page_, BandPages::Every, std::move(op)});
}

void PrintPlacement::AddBand(PrintOp op, const QRect& lastPageRect, bool onLastPage)
{
    // When the last page's position is the same, a single entry is stored. Otherwise the op goes
    // onto every page but the last, and a copy at the last page's position goes onto the last page
    // unless the band is a -2 band.
    if (lastPageRect == op.rect) {
        document_.placed_.push_back(
            {0, onLastPage ? BandPages::Every : BandPages::AllButLast, std::move(op)});
        return;
    }
    PrintOp last = op;
    last.rect = lastPageRect;
    document_.placed_.push_back({0, BandPages::AllButLast, std::move(op)});
    if (onLastPage)
        document_.placed_.push_back({0, BandPages::OnlyLast, std::move(last)});
}

PrintFontSetting PrintPlacement::ItemFont(const CXmlNode& item,
                                          const PrintFontSetting& parent) const
{
    // A column takes the table's font as its default, and the table takes the layout's, so an item
    // without its own font takes the nearest one above it.
    return ResolvePrintFont(ParsePrintFont(AttrText(item, QStringLiteral("font"))), parent);
}

QRect PrintPlacement::ItemRect(const CXmlNode& item, const QString& attribute) const
{
    return ReadRect(AttrText(item, attribute), source_.Messages()).toQRect();
}

bool PrintDocument::OnPage(const Placed& placed, int page) const
{
    if (placed.page != 0)
        return placed.page == page;
    switch (placed.band) {
    case BandPages::Every:
        return true;
    case BandPages::AllButLast:
        return page < page_count_;
    case BandPages::OnlyLast:
        return page == page_count_;
    }
    return false;
}

PrintDocument PlacePrintLayout(const CXmlNode& printPara, const PrintSource& source,
                               const PrintDevice& device, const PrintCorrection& correction)
{
    // Each layout gets its own placement, used once; Run moves the finished document out of it.
    return PrintPlacement(printPara, source, device, correction).Run();
}

void PrintDocument::DrawPage(QPainter& painter, int page) const
{
    // A page outside 1 to PageCount draws nothing.
    if (page < 1 || page > page_count_)
        return;
    // The canvas uses the document's own caches, so each font and code is made once for the whole
    // document, not for each page.
    PageCanvas canvas(painter, device_, fonts_, codes_);
    if (!background_.isNull())
        painter.drawImage(device_.Map(background_rect_), background_);
    if (!page_number_rect_.isEmpty())
        canvas.DrawText(page_number_rect_, PageNumberText(page, page_count_), default_font_,
                        tf::kPageNumber);
    for (int index : pages_[size_t(page - 1)])
        canvas.Draw(placed_[size_t(index)].op);
}

std::vector<PrintOp> PrintDocument::PageOps(int page) const
{
    std::vector<PrintOp> ops;
    if (page < 1 || page > page_count_)
        return ops;
    // The ops are copies, in the same order DrawPage draws them.
    for (int index : pages_[size_t(page - 1)])
        ops.push_back(placed_[size_t(index)].op);
    return ops;
}

} // namespace zk
