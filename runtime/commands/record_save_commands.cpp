/*
 * Binds the four record save command names to their handlers in one constant table.
 */
#include "runtime/commands/record_save_commands.h"

#include "runtime/commands/record_handlers.h"

#include <array>

namespace zk {

namespace {

constexpr std::array kRecordSaveBindings = {
    HandlerBinding{"insert_head", &InsertHead},
    HandlerBinding{"update_head", &UpdateHead},
    HandlerBinding{"insert_detail", &InsertDetail},
    HandlerBinding{"reset_detail", &ResetDetail},
};

} // namespace

std::span<const HandlerBinding> RecordSaveHandlerBindings()
{
    // The span views a static array, so it never dangles.
    return kRecordSaveBindings;
}

} // namespace zk
