#pragma once

// The handlers of the grid and control family, one declaration per command;
// the binding table in grid_control_commands.cpp attaches them.

namespace zk {

class CXmlNode;
class D_T1;

// Row editing (grid_rows.cpp).
bool AddRow(const CXmlNode& command, D_T1& form);
bool DelRow(const CXmlNode& command, D_T1& form);
bool UpRow(const CXmlNode& command, D_T1& form);
bool DownRow(const CXmlNode& command, D_T1& form);
bool SelectAll(const CXmlNode& command, D_T1& form);
bool SetTableReadonly(const CXmlNode& command, D_T1& form);

// Colours (grid_colours.cpp).
bool SetRowColor(const CXmlNode& command, D_T1& form);
bool SetRowsColors(const CXmlNode& command, D_T1& form);
bool SetCellColor(const CXmlNode& command, D_T1& form);
bool DelCellText(const CXmlNode& command, D_T1& form);

// Columns and arithmetic (grid_columns.cpp).
bool FormatCols(const CXmlNode& command, D_T1& form);
bool SumCols(const CXmlNode& command, D_T1& form);
bool SumTableCol(const CXmlNode& command, D_T1& form);
bool LockCol(const CXmlNode& command, D_T1& form);
bool ShowCols(const CXmlNode& command, D_T1& form);

// Controls (control_commands.cpp, control_menu.cpp).
bool SendMessage(const CXmlNode& command, D_T1& form);
bool SendClick(const CXmlNode& command, D_T1& form);
bool SetFocus(const CXmlNode& command, D_T1& form);
bool SetBtnState(const CXmlNode& command, D_T1& form);
bool GetBtnState(const CXmlNode& command, D_T1& form);
bool Show(const CXmlNode& command, D_T1& form);
bool CopyContent(const CXmlNode& command, D_T1& form);
bool ClickPage(const CXmlNode& command, D_T1& form);
bool PopupMenu(const CXmlNode& command, D_T1& form);

// Grids and trees as sources (grid_sources.cpp).
bool GetIdsFromList(const CXmlNode& command, D_T1& form);
bool GetSelectedRows(const CXmlNode& command, D_T1& form);
bool SelectItem(const CXmlNode& command, D_T1& form);
bool GetIdFromTree(const CXmlNode& command, D_T1& form);
bool GetNameFromTree(const CXmlNode& command, D_T1& form);
bool GetIdsFromTree(const CXmlNode& command, D_T1& form);
bool SetCheckedAll(const CXmlNode& command, D_T1& form);

// Handing values back and between grids (grid_picking.cpp).
bool ReturnSelected(const CXmlNode& command, D_T1& form);
bool ReturnSelectedNode(const CXmlNode& command, D_T1& form);
bool SelectInto(const CXmlNode& command, D_T1& form);

// Converters (value_converters.cpp).
bool GetDaxie(const CXmlNode& command, D_T1& form);
bool UrlEncodeCommand(const CXmlNode& command, D_T1& form);
bool UrlDecodeCommand(const CXmlNode& command, D_T1& form);
bool Md5Command(const CXmlNode& command, D_T1& form);
bool JiamiMd5(const CXmlNode& command, D_T1& form);
bool SavePass(const CXmlNode& command, D_T1& form);

} // namespace zk
