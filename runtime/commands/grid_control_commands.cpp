/*
 * Binds each command name of the grid and control family to its handler in one constant table, and
 * hands the table out as a read-only span of HandlerBinding entries. The handlers are declared in
 * grid_control_handlers.h, and this file only pairs names with function addresses. Adding a
 * command means declaring its handler there and appending one entry here.
 */
#include "runtime/commands/grid_control_commands.h"

#include "runtime/commands/grid_control_handlers.h"

#include <array>

namespace zk {

namespace {

// The element type and size are deduced from the entries, so a new binding needs no size change.
// Names are kept exactly as written, including UrlEncode and UrlDecode beside lower-case ones such
// as md5; nothing here changes their case or rejects duplicates.
constexpr std::array kGridControlBindings = {
    HandlerBinding{"sendmessage", &SendMessage},
    HandlerBinding{"send_click", &SendClick},
    HandlerBinding{"menu", &PopupMenu},
    HandlerBinding{"get_daxie", &GetDaxie},
    HandlerBinding{"set_btn_state", &SetBtnState},
    HandlerBinding{"get_btn_state", &GetBtnState},
    HandlerBinding{"show", &Show},
    HandlerBinding{"lock_col", &LockCol},
    HandlerBinding{"set_table_readonly", &SetTableReadonly},
    HandlerBinding{"set_row_color", &SetRowColor},
    HandlerBinding{"set_rows_colors", &SetRowsColors},
    HandlerBinding{"set_cell_color", &SetCellColor},
    HandlerBinding{"format_cols", &FormatCols},
    HandlerBinding{"sum_cols", &SumCols},
    HandlerBinding{"del_cell_text", &DelCellText},
    HandlerBinding{"select_item", &SelectItem},
    HandlerBinding{"get_id_from_tree", &GetIdFromTree},
    HandlerBinding{"get_ids_from_tree", &GetIdsFromTree},
    HandlerBinding{"set_checked_all", &SetCheckedAll},
    HandlerBinding{"get_ids_from_list", &GetIdsFromList},
    HandlerBinding{"get_selected_rows", &GetSelectedRows},
    HandlerBinding{"get_name_from_tree", &GetNameFromTree},
    HandlerBinding{"sum_table_col", &SumTableCol},
    HandlerBinding{"click_page", &ClickPage},
    HandlerBinding{"addrow", &AddRow},
    HandlerBinding{"delrow", &DelRow},
    HandlerBinding{"uprow", &UpRow},
    HandlerBinding{"downrow", &DownRow},
    HandlerBinding{"UrlEncode", &UrlEncodeCommand},
    HandlerBinding{"UrlDecode", &UrlDecodeCommand},
    HandlerBinding{"md5", &Md5Command},
    HandlerBinding{"jiami_md5", &JiamiMd5},
    HandlerBinding{"save_pass", &SavePass},
    HandlerBinding{"return_selected", &ReturnSelected},
    HandlerBinding{"return_selected_node", &ReturnSelectedNode},
    HandlerBinding{"select_all", &SelectAll},
    HandlerBinding{"select_into", &SelectInto},
    HandlerBinding{"set_focus", &SetFocus},
    HandlerBinding{"copycontent", &CopyContent},
    HandlerBinding{"show_cols", &ShowCols},
};

} // namespace

std::span<const HandlerBinding> GridControlHandlerBindings()
{
    // The array has static storage, so the span stays valid for the whole program and no entries
    // are copied.
    return kGridControlBindings;
}

} // namespace zk
