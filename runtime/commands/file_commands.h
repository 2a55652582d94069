#pragma once

#include "runtime/commands/command_registry.h"

#include <span>

namespace zk {

// The handlers of the file and picture family: local files chosen and
// opened, files attached to records through the server's file store, and
// pictures in binary columns.
std::span<const HandlerBinding> FilePictureHandlerBindings();

} // namespace zk
