#pragma once

#include <span>

namespace zk {

// The install statements of the legacy dialects' functions, run after the translator's
// helpers (compat_schema.cpp), which they call.
std::span<const char* const> CompatLegacyFunctionStatements();

} // namespace zk
