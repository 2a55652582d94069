/*
 * Binds each file and picture command word to its handler in one constant table and hands the
 * table out as a span; the handlers are declared in file_handlers.h.
 */
#include "runtime/commands/file_commands.h"

#include "runtime/commands/file_handlers.h"

#include <array>

namespace zk {

namespace {

constexpr std::array kFilePictureBindings = {
    HandlerBinding{"select_file", &SelectFile},
    HandlerBinding{"get_info", &GetInfo},
    HandlerBinding{"upload", &Upload},
    HandlerBinding{"download", &Download},
    HandlerBinding{"ds_pic", &DsPic},
    HandlerBinding{"deletefile", &DeleteFile},
    HandlerBinding{"deletefiles", &DeleteFiles},
    HandlerBinding{"open_file", &OpenFile},
    HandlerBinding{"show_pic", &ShowPic},
    HandlerBinding{"upload_pic", &UploadPic},
    HandlerBinding{"download_pic", &DownloadPic},
};

} // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const HandlerBinding> FilePictureHandlerBindings()
{
    return kFilePictureBindings;
}

} // namespace zk
