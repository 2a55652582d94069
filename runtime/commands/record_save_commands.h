#pragma once

#include "runtime/commands/command_registry.h"

#include <span>

namespace zk {

// The handlers of the record save family: insert_head, update_head,
// insert_detail and reset_detail.
std::span<const HandlerBinding> RecordSaveHandlerBindings();

} // namespace zk
