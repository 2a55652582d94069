/*
 * Binds each export command word to its handler in one constant table and hands the table out as a
 * span; the handlers themselves are declared in file_handlers.h.
 */
#include "runtime/commands/export_commands.h"

#include "runtime/commands/file_handlers.h"

#include <array>

namespace zk {

namespace {

constexpr std::array kExportBindings = {
    HandlerBinding{"copytable", &CopyTable},      HandlerBinding{"download_excel", &DownloadExcel},
    HandlerBinding{"open_excel", &OpenExcel},     HandlerBinding{"export_wnd", &ExportWnd},
    HandlerBinding{"export_table", &ExportTable}, HandlerBinding{"export_pic", &ExportPic},
    HandlerBinding{"show_excel", &ShowExcel},     HandlerBinding{"show_report", &ShowReport},
    HandlerBinding{"show_table", &ShowTable},
};

} // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const HandlerBinding> ExportExcelHandlerBindings()
{
    return kExportBindings;
}

} // namespace zk
