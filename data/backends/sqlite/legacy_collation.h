#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct sqlite3;
struct UCollator;

namespace zk {

// Compares two UTF-8 texts in the legacy engines' order (data/sql/legacy_collation.h): ICU's
// collator, with a shortcut for the texts most business data holds. Texts made of printable
// ASCII characters and the common Chinese characters compare character by character through
// a table of their ICU weights, built once from the collator itself; a character the table
// does not hold (it takes part in a contraction, expands, or lies elsewhere) hands the whole
// comparison to ICU. Both ways give the same answer; the table only saves ICU's work.
class LegacyTextOrder {
public:
    // The process's one instance, built on first use and immutable afterwards, so any thread
    // may use it. Null when ICU could not open the collator.
    static const LegacyTextOrder* Instance();

    // < 0, 0 or > 0 as a sorts before, with or after b.
    int Compare(std::string_view a, std::string_view b) const;
    // The same through ICU alone (the shortcut's reference).
    int CompareThroughIcu(std::string_view a, std::string_view b) const;

private:
    LegacyTextOrder() = default;
    bool Build();

    struct CloseCollator {
        void operator()(UCollator* c) const;
    };
    std::unique_ptr<UCollator, CloseCollator> collator_;
    // The weight rank of each code point below the table's end; 0 sends the comparison to ICU.
    std::vector<std::uint16_t> rank_;
};

// Registers the collation sql::kLegacyCollation on an open connection. False without ICU.
bool RegisterLegacyCollation(sqlite3* db);

} // namespace zk
