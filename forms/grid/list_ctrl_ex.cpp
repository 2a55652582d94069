/*
 * Implements the form grid as a QTableView whose data lives in a CGridModel and whose horizontal
 * header is a CHeaderCtrlZk. Row, column and cell records hold states, keys, colours, locks and
 * editors. The methods here change those records in place through the model's accessors, then tell
 * the model which row, column or cell changed so that it repaints. Inserting, deleting and
 * swapping rows drop any open edit without commit, while sorting and header clicks commit it
 * first. Fixed and hidden columns are kept as 1-based numbers, and the header reaches the fixed
 * list through a callback. Both selection signals funnel into CheckFocusedSelected, which emits
 * rowFocusedSelected once for each row that becomes focused and selected.
 */
#include "forms/grid/list_ctrl_ex.h"

#include "forms/controls/control_kind.h"

#include "forms/grid/editor_hook.h"
#include "forms/grid/grid_model.h"
#include "forms/grid/header_ctrl_zk.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QPalette>

#include <algorithm>
#include <set>

namespace zk {

namespace {

// Stripe colours for even and odd row indexes, with one text colour; ApplyStripes sets them only
// on a newly inserted row.
const QColor kStripeEven(255, 255, 255);
const QColor kStripeOdd(220, 230, 240);
const QColor kStripeText(0, 0, 0);

// Fences every entry with commas, so {2,5} gives ",2,5,". An empty list gives an empty string
// rather than a lone ",".
QString ColumnListText(const QList<int>& columns)
{
    if (columns.isEmpty())
        return {};
    QString text = QStringLiteral(",");
    for (int column : columns)
        text += QString::number(column) + QLatin1Char(',');
    return text;
}

} // namespace

// Formats the parts exactly as given, so the column number must already be 1-based; form 3,
// element 12, column 2 and uid "u" give "T3_12_2_u".
QString SavedWidthKey(int formNumber, int elementId, int column, const QString& userUid)
{
    return QStringLiteral("T%1_%2_%3_%4").arg(formNumber).arg(elementId).arg(column).arg(userUid);
}

CListCtrlEx::CListCtrlEx(QWidget* parent)
    : QTableView(parent)
    , ControlTag(ControlKind::Table)
    , model_(new CGridModel(this))
    , header_(new CHeaderCtrlZk(this))
{
    setHorizontalHeader(header_);
    setModel(model_);
    // The header asks per 0-based section, and adding 1 matches the 1-based numbers stored in
    // fixedColumns_.
    header_->SetFixedTest([this](int column) { return IsFixedColumn(column + 1); });
    connect(header_, &QHeaderView::sectionClicked, this, &CListCtrlEx::OnHeaderClicked);
    // A finished divider drag hands the section and its new width to SaveColumnWidth.
    connect(header_, &CHeaderCtrlZk::dividerDragFinished, this, &CListCtrlEx::SaveColumnWidth);

    // A minimum of 1 lets SetColumnWidth and SetRowHeight go down to a single pixel instead of the
    // style's default minimum.
    header_->setMinimumSectionSize(1);
    verticalHeader()->hide();
    // Rows cannot be resized one by one, so each row keeps the default section size that
    // SetRowHeight sets.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    SetRowHeight(RowHeightForFont());
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // NoEditTriggers keeps Qt's own delegates from opening; cells are edited only through the
    // form-control editors that BeginCellEdit places.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The selection stays visible when the grid loses the focus.
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
    model_->SetDefaultColors(colours.color(QPalette::Base), colours.color(QPalette::Text));

    // Both hook callbacks defer their work: ending goes through the queued PostEndCellEdit, and
    // navigation keys are posted with a queued invocation, so neither runs inside the event
    // filter's own call.
    hook_ = std::make_unique<CEditorHook>(
        this, [this](bool commit) { PostEndCellEdit(commit); },
        [this](int key, Qt::KeyboardModifiers modifiers) {
            QMetaObject::invokeMethod(
                this, [this, key, modifiers] { HandleNavigationKey(key, modifiers); },
                Qt::QueuedConnection);
        });

    // A changed selection and a moved current index can each make a row newly focused and
    // selected, so both feed the same check.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CListCtrlEx::CheckFocusedSelected);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CListCtrlEx::CheckFocusedSelected);
}

CListCtrlEx::~CListCtrlEx()
{
    // An editor left over the cell would stay on the form after the grid is gone.
    hook_->Detach();
    if (QWidget* editor = ActiveEditor())
        editor->hide();
}

void CListCtrlEx::SetIdentity(int formNumber, int elementId, const QString& userUid)
{
    formNumber_ = formNumber;
    elementId_ = elementId;
    userUid_ = userUid;
}

void CListCtrlEx::SetRowHeight(int pixels)
{
    // Zero or negative heights are ignored, and the previous row height stays.
    if (pixels > 0)
        verticalHeader()->setDefaultSectionSize(pixels);
}

int CListCtrlEx::RowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

int CListCtrlEx::RowHeightForFont() const
{
    // Adds six pixels of padding to the font's line height, so a 14-pixel line gives 20-pixel
    // rows.
    return fontMetrics().height() + 6;
}

void CListCtrlEx::changeEvent(QEvent* event)
{
    // The grid's own font (a definition's `font` comes after construction) sets the
    // height of its rows, so that a larger font does not clip them.
    if (event->type() == QEvent::FontChange)
        SetRowHeight(RowHeightForFont());
    QTableView::changeEvent(event);
}

// --- Columns -------------------------------------------------------------------

int CListCtrlEx::ColumnCount() const
{
    return model_->ColumnCount();
}

QString CListCtrlEx::HeaderText(int column) const
{
    const GridColumn* info = model_->Column(column);
    return info ? info->title : QString();
}

void CListCtrlEx::SetHeaderText(int column, const QString& text)
{
    model_->SetColumnTitle(column, text);
}

Qt::Alignment CListCtrlEx::ColumnAlignment(int column) const
{
    const GridColumn* info = model_->Column(column);
    return info ? info->alignment : Qt::AlignLeft;
}

void CListCtrlEx::SetColumnAlignment(int column, Qt::Alignment alignment)
{
    model_->SetColumnAlignment(column, alignment & Qt::AlignHorizontal_Mask);
}

int CListCtrlEx::ColumnWidth(int column) const
{
    // Out-of-range and hidden columns both read as 0, which is how a collapsed column is reported.
    if (column < 0 || column >= ColumnCount() || header_->isSectionHidden(column))
        return 0;
    return header_->sectionSize(column);
}

void CListCtrlEx::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= ColumnCount())
        return;
    // A width of 0 or less hides the section instead of sizing it. A positive width calls
    // showSection before resizeSection, so a hidden column reappears at the new width.
    if (width <= 0) {
        header_->hideSection(column);
        return;
    }
    header_->showSection(column);
    header_->resizeSection(column, width);
}

QString CListCtrlEx::FixedColumnList() const
{
    return ColumnListText(fixedColumns_);
}

bool CListCtrlEx::IsFixedColumn(int column1) const
{
    return fixedColumns_.contains(column1);
}

void CListCtrlEx::AddFixedColumn(int column1)
{
    // Numbers below 1 and duplicates are ignored. A number past the current columns is still
    // recorded; its resize mode is set later, when ApplyColumnModes walks the columns.
    if (column1 < 1 || fixedColumns_.contains(column1))
        return;
    fixedColumns_.append(column1);
    if (column1 <= ColumnCount())
        header_->setSectionResizeMode(column1 - 1, QHeaderView::Fixed);
}

QString CListCtrlEx::HiddenColumnList() const
{
    return ColumnListText(hiddenColumns_);
}

bool CListCtrlEx::IsHiddenColumn(int column1) const
{
    return hiddenColumns_.contains(column1);
}

// Sets every column's resize mode from the fixed list, so a column not in the list becomes
// Interactive again.
void CListCtrlEx::ApplyColumnModes()
{
    for (int column = 0; column < ColumnCount(); ++column)
        header_->setSectionResizeMode(column, IsFixedColumn(column + 1) ? QHeaderView::Fixed
                                                                        : QHeaderView::Interactive);
}

void CListCtrlEx::ApplyColumnWidths(const QList<int>& widths)
{
    // Modes are applied before widths. Only columns present both in the grid and in the list are
    // sized, so a short list leaves the later columns as they are.
    ApplyColumnModes();
    for (int column = 0; column < ColumnCount() && column < widths.size(); ++column)
        SetColumnWidth(column, widths[column]);
}

void CListCtrlEx::SetColumnColors(int column, const QColor& background, const QColor& text)
{
    // Only negative columns are rejected here; a column beyond ColumnCount still reaches
    // ColumnInfoFor.
    if (column < 0)
        return;
    GridColumnInfo& info = model_->ColumnInfoFor(column);
    info.background = background;
    info.text = text;
    model_->ColumnColorsChanged(column);
}

void CListCtrlEx::SetColumnSort(int column, GridSortKind kind)
{
    if (column < 0)
        return;
    GridColumnInfo& info = model_->ColumnInfoFor(column);
    // A column is sortable exactly when its kind is not None, and SortByColumn checks that flag.
    info.sortable = kind != GridSortKind::None;
    info.sortKind = kind;
}

void CListCtrlEx::SetColumnEditor(int column, QWidget* editor, BeginEditCallback begin,
                                  EndEditCallback end)
{
    if (column < 0)
        return;
    // The column editor is stored by value in the column record, whereas row and cell editors are
    // held through unique_ptr.
    model_->ColumnInfoFor(column).editor = CellEditor{editor, std::move(begin), std::move(end)};
}

void CListCtrlEx::SetColumnReadOnly(int column, bool readOnly)
{
    if (column >= 0)
        model_->ColumnInfoFor(column).readOnly = readOnly;
}

bool CListCtrlEx::IsColumnReadOnly(int column) const
{
    // A column without an info record reads as writable.
    const GridColumnInfo* info = model_->ColumnInfo(column);
    return info && info->readOnly;
}

// --- Rows and cells --------------------------------------------------------------

int CListCtrlEx::RowCount() const
{
    return model_->RowCount();
}

void CListCtrlEx::ApplyStripes(GridRow& row, int index) const
{
    // With colour-by-column, rows get no stripe colours, so the column colours show.
    if (colorByColumn_)
        return;
    // The index decides the stripe: row 0 is even and row 1 is odd. Only the new record is striped
    // here; rows already present keep their colours.
    row.background = index % 2 == 0 ? kStripeEven : kStripeOdd;
    row.text = kStripeText;
}

int CListCtrlEx::InsertRow(int row, const QString& text)
{
    if (row < 0)
        return -1;
    // The open edit is dropped before the row indexes shift. An index past the end is clamped, so
    // InsertRow(99, t) on 3 rows inserts at 3.
    EndCellEdit(false);
    row = std::min(row, RowCount());
    GridRow record;
    record.texts.append(text);
    ApplyStripes(record, row);
    return model_->InsertRow(row, std::move(record));
}

void CListCtrlEx::DeleteRow(int row)
{
    // Invalid rows return before the edit is touched, so a bad index leaves an open edit alone.
    if (!model_->IsValidRow(row))
        return;
    EndCellEdit(false);
    model_->RemoveRow(row);
}

void CListCtrlEx::DeleteAllRows()
{
    EndCellEdit(false);
    // Replacing the rows with an empty list clears them in one model call.
    model_->ReplaceRows({});
}

int CListCtrlEx::RowState(int row) const
{
    const GridRow* record = model_->Row(row);
    return record ? record->state : -1;
}

void CListCtrlEx::SetRowState(int row, int state)
{
    if (GridRow* record = model_->Row(row))
        record->state = state;
}

void CListCtrlEx::MarkRowEdited(int row)
{
    // A row in kRowNew keeps that state; any other state, including one already edited, becomes
    // kRowEdited.
    if (GridRow* record = model_->Row(row); record && record->state != kRowNew)
        record->state = kRowEdited;
}

int CListCtrlEx::RowKey(int row) const
{
    const GridRow* record = model_->Row(row);
    return record ? record->key : 0;
}

void CListCtrlEx::SetRowKey(int row, int key)
{
    if (GridRow* record = model_->Row(row))
        record->key = key;
}

QString CListCtrlEx::CellText(int row, int column) const
{
    return model_->CellText(row, column);
}

void CListCtrlEx::SetCellText(int row, int column, const QString& text)
{
    model_->SetCellText(row, column, text);
}

void CListCtrlEx::RenumberRows(int firstRow)
{
    // A negative start is clamped to 0. Starting at 2 on 5 rows writes "3", "4" and "5" into
    // column 0. Only rows in kRowLoaded become kRowMoved; other states are kept.
    for (int row = std::max(firstRow, 0); row < RowCount(); ++row) {
        SetCellText(row, 0, QString::number(row + 1));
        if (RowState(row) == kRowLoaded)
            SetRowState(row, kRowMoved);
    }
}

void CListCtrlEx::SwapRowData(int a, int b)
{
    // The open edit is dropped without commit before the two rows' data trade places.
    EndCellEdit(false);
    model_->SwapRowData(a, b, 1);
}

void CListCtrlEx::SetRowReadOnly(int row, bool readOnly)
{
    if (GridRow* record = model_->Row(row))
        record->readOnly = readOnly;
}

bool CListCtrlEx::IsRowReadOnly(int row) const
{
    const GridRow* record = model_->Row(row);
    return record && record->readOnly;
}

void CListCtrlEx::SetCellReadOnly(int row, int column, bool readOnly)
{
    // IsValidCell guards the call, so CellFor is reached only for cells in range.
    if (model_->IsValidCell(row, column))
        model_->Row(row)->CellFor(column).readOnly = readOnly;
}

bool CListCtrlEx::IsCellReadOnly(int row, int column) const
{
    const GridRow* record = model_->Row(row);
    // Reads only the cell's own record: row and column locks do not show here, and a cell with no
    // record reads as unlocked.
    const GridCell* cell = record ? record->Cell(column) : nullptr;
    return cell && cell->readOnly;
}

void CListCtrlEx::SetRowColors(int row, const QColor& background, const QColor& text)
{
    GridRow* record = model_->Row(row);
    if (!record)
        return;
    record->background = background;
    record->text = text;
    // The record is changed in place, and RowChanged then tells the model to refresh the row.
    model_->RowChanged(row);
}

void CListCtrlEx::SetCellColors(int row, int column, const QColor& background, const QColor& text)
{
    if (!model_->IsValidCell(row, column))
        return;
    GridCell& cell = model_->Row(row)->CellFor(column);
    cell.background = background;
    cell.text = text;
    model_->CellChanged(row, column);
}

QColor CListCtrlEx::CellBackground(int row, int column) const
{
    // Out-of-range cells give an invalid QColor; for cells in range the model resolves the
    // precedence.
    return model_->IsValidCell(row, column) ? model_->BackgroundAt(row, column) : QColor();
}

QColor CListCtrlEx::CellTextColor(int row, int column) const
{
    return model_->IsValidCell(row, column) ? model_->TextColorAt(row, column) : QColor();
}

void CListCtrlEx::SetRowEditor(int row, QWidget* editor, BeginEditCallback begin,
                               EndEditCallback end)
{
    // Out-of-range rows are ignored silently; a new editor replaces any earlier one for that row.
    if (GridRow* record = model_->Row(row))
        record->editor =
            std::make_unique<CellEditor>(CellEditor{editor, std::move(begin), std::move(end)});
}

void CListCtrlEx::SetCellEditor(int row, int column, QWidget* editor, BeginEditCallback begin,
                                EndEditCallback end)
{
    if (model_->IsValidCell(row, column))
        model_->Row(row)->CellFor(column).editor =
            std::make_unique<CellEditor>(CellEditor{editor, std::move(begin), std::move(end)});
}

// --- Selection and scrolling ------------------------------------------------------

QList<int> CListCtrlEx::SelectedRows() const
{
    // A std::set merges rows that appear in several ranges and keeps them ordered, so the result
    // is ascending and has no duplicates.
    std::set<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    }
    return QList<int>(rows.begin(), rows.end());
}

int CListCtrlEx::FirstSelectedRow() const
{
    // Takes the smallest top over all ranges, because the ranges are not assumed to be in order;
    // with no ranges the result stays -1.
    int first = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    return first;
}

void CListCtrlEx::SelectRow(int row, bool selected)
{
    // Validity is tested on column 0, and the Rows flag then selects or clears the whole row.
    if (!model_->IsValidCell(row, 0))
        return;
    selectionModel()->select(model_->index(row, 0), (selected ? QItemSelectionModel::Select
                                                              : QItemSelectionModel::Deselect) |
                                                        QItemSelectionModel::Rows);
}

void CListCtrlEx::SelectAllRows()
{
    // An empty grid has no valid corner indexes, so it returns early; otherwise one range spans
    // from the first cell to the last.
    if (RowCount() == 0 || ColumnCount() == 0)
        return;
    selectionModel()->select(
        QItemSelection(model_->index(0, 0), model_->index(RowCount() - 1, ColumnCount() - 1)),
        QItemSelectionModel::Select);
}

void CListCtrlEx::DeselectAllRows()
{
    selectionModel()->clearSelection();
}

int CListCtrlEx::TopRow() const
{
    // rowAt(0) is the row at the viewport's top edge, or -1 when no row is there.
    return rowAt(0);
}

void CListCtrlEx::ScrollToTopRow(int row)
{
    if (model_->IsValidCell(row, 0))
        scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
}

void CListCtrlEx::EnsureRowVisible(int row)
{
    if (model_->IsValidCell(row, 0))
        scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
}

// A row that becomes focused and selected is the grid's "selection changed"
// event; a row that stays so does not repeat it.
void CListCtrlEx::CheckFocusedSelected()
{
    const QModelIndex current = selectionModel()->currentIndex();
    // A row counts only if the current index is valid and its whole row is selected. For example,
    // focus on row 4 with rows 2 to 5 selected gives 4, while deselecting row 4 gives -1.
    const int row = current.isValid() && selectionModel()->isRowSelected(current.row(), {})
                        ? current.row()
                        : -1;
    if (row == focusedSelectedRow_)
        return;
    // -1 is stored as well, so a row that later becomes focused and selected again, even the same
    // row, emits once more.
    focusedSelectedRow_ = row;
    if (row >= 0)
        emit rowFocusedSelected(row);
}

// --- Sorting -----------------------------------------------------------------------

void CListCtrlEx::SortByColumn(int column, bool toggle)
{
    GridColumnInfo* info = model_->ColumnInfo(column);
    // Rejects a column with no info, a column that is not sortable, and info kept for a column
    // past the current column count.
    if (!info || !info->sortable || column >= ColumnCount())
        return;
    // The open edit commits before the sort moves rows.
    EndCellEdit(true);
    // A never-sorted column is first set descending. With toggle that flips to ascending, so the
    // first click sorts up, then down, then up. Without toggle the stored direction is reused.
    if (!info->ascending && !info->descending)
        info->descending = true;
    if (toggle) {
        info->ascending = !info->ascending;
        info->descending = !info->ascending;
    }
    model_->SortRows(column, info->sortKind, info->ascending);
    sortColumn_ = column;
    header_->setSortIndicatorShown(true);
    header_->setSortIndicator(column, info->ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CListCtrlEx::OnHeaderClicked(int column)
{
    // Clicks on fixed columns neither sort nor emit. Header sections are 0-based, while fixed
    // numbers are 1-based.
    if (IsFixedColumn(column + 1))
        return;
    // The edit commits here even for a column that is not sortable, which SortByColumn then
    // rejects.
    EndCellEdit(true);
    SortByColumn(column, true);
    // Emitted after the sort attempt, whether or not the column sorted.
    emit headerClicked(column);
}

} // namespace zk
