/*
 * Maps an SQL word in any letter case to its Word value, or to Word::None when it is not one of
 * the names in kWords. On first use, Table() builds a 512-slot open-addressed hash table that
 * stores an index into kWords for each name, plus a cached length for each name. LookupWord
 * upper-cases, checks and hashes the input in a single pass, using the same steps as Hash, so it
 * starts at the slot where insertion began. It then probes linearly until it finds an equal name
 * or an empty slot.
 */
#include "data/sql/sql_words.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace zk::sql {

namespace {

// Pairs an upper-case name with its Word; the index of an Entry in kWords is what the hash table
// stores.
struct Entry {
    const char* name; // upper case
    Word word;
};

// The words by name (kept sorted for the reader).
constexpr Entry kWords[] = {
    {"AFTER", Word::After},
    {"ALL", Word::All},
    {"ALTER", Word::Alter},
    {"AND", Word::And},
    {"AS", Word::As},
    {"ASC", Word::Asc},
    {"AVG", Word::FnAvg},
    {"BEFORE", Word::Before},
    {"BEGIN", Word::Begin},
    {"BETWEEN", Word::Between},
    {"BY", Word::By},
    {"CASE", Word::Case},
    {"CAST", Word::FnCast},
    {"CHARINDEX", Word::FnCharindex},
    {"COLLATE", Word::Collate},
    {"CONFLICT", Word::Conflict},
    {"CONVERT", Word::FnConvert},
    {"COUNT", Word::FnCount},
    {"CREATE", Word::Create},
    {"CROSS", Word::Cross},
    {"CSTR", Word::FnCstr},
    {"CURRENT_DATE", Word::CurrentDate},
    {"CURRENT_TIME", Word::CurrentTime},
    {"CURRENT_TIMESTAMP", Word::CurrentTimestamp},
    {"DATE", Word::FnDate},
    {"DATEADD", Word::FnDateadd},
    {"DATEDIFF", Word::FnDatediff},
    {"DATEPART", Word::FnDatepart},
    {"DAY", Word::FnDay},
    {"DBO", Word::Dbo},
    {"DEFAULT", Word::Default},
    {"DELETE", Word::Delete},
    {"DESC", Word::Desc},
    {"DISTINCT", Word::Distinct},
    {"DISTINCTROW", Word::DistinctRow},
    {"DO", Word::Do},
    {"DROP", Word::Drop},
    {"ELSE", Word::Else},
    {"END", Word::End},
    {"ESCAPE", Word::Escape},
    {"EXCEPT", Word::Except},
    {"EXEC", Word::Exec},
    {"EXECUTE", Word::Execute},
    {"EXISTS", Word::Exists},
    {"FALSE", Word::False},
    {"FOR", Word::For},
    {"FROM", Word::From},
    {"FULL", Word::Full},
    {"GETDATE", Word::FnGetdate},
    {"GROUP", Word::Group},
    {"HAVING", Word::Having},
    {"IDENTITY_INSERT", Word::IdentityInsert},
    {"IIF", Word::FnIif},
    {"ILIKE", Word::Ilike},
    {"IN", Word::In},
    {"INNER", Word::Inner},
    {"INSERT", Word::Insert},
    {"INSTEAD", Word::Instead},
    {"INSTR", Word::FnInstr},
    {"INTERSECT", Word::Intersect},
    {"INTO", Word::Into},
    {"IS", Word::Is},
    {"ISNULL", Word::FnIsnull},
    {"JOIN", Word::Join},
    {"LCASE", Word::FnLcase},
    {"LEFT", Word::Left},
    {"LEN", Word::FnLen},
    {"LENGTH", Word::FnLength},
    {"LIKE", Word::Like},
    {"LIMIT", Word::Limit},
    {"LOCALTIME", Word::LocalTime},
    {"LOCALTIMESTAMP", Word::LocalTimestamp},
    {"LOWER", Word::FnLower},
    {"LTRIM", Word::FnLtrim},
    {"MID", Word::FnMid},
    {"MOD", Word::Mod},
    {"MONTH", Word::FnMonth},
    {"NATURAL", Word::Natural},
    {"NEWID", Word::FnNewid},
    {"NOCOUNT", Word::NoCount},
    {"NOT", Word::Not},
    {"NOTHING", Word::Nothing},
    {"NOW", Word::FnNow},
    {"NULL", Word::Null},
    {"NZ", Word::FnNz},
    {"OF", Word::Of},
    {"OFFSET", Word::Offset},
    {"ON", Word::On},
    {"OR", Word::Or},
    {"ORDER", Word::Order},
    {"OUTER", Word::Outer},
    {"OVER", Word::Over},
    {"PERCENT", Word::Percent},
    {"REPLACE", Word::FnReplace},
    {"RETURNING", Word::Returning},
    {"RIGHT", Word::Right},
    {"RTRIM", Word::FnRtrim},
    {"SCOPE_IDENTITY", Word::FnScopeIdentity},
    {"SELECT", Word::Select},
    {"SET", Word::Set},
    {"SUBSTRING", Word::FnSubstring},
    {"SUM", Word::FnSum},
    {"TABLE", Word::Table},
    {"THEN", Word::Then},
    {"TIES", Word::Ties},
    {"TIME", Word::FnTime},
    {"TOP", Word::Top},
    {"TRIM", Word::FnTrim},
    {"TRUE", Word::True},
    {"TRUNCATE", Word::Truncate},
    {"UCASE", Word::FnUcase},
    {"UNION", Word::Union},
    {"UPDATE", Word::Update},
    {"UPPER", Word::FnUpper},
    {"USING", Word::Using},
    {"VAL", Word::FnVal},
    {"VALUES", Word::Values},
    {"WHEN", Word::When},
    {"WHERE", Word::Where},
    {"WINDOW", Word::Window},
    {"WITH", Word::With},
    {"YEAR", Word::FnYear},
};

// Must be at least the length of the longest name in kWords: LookupWord sizes its key buffer from
// it and rejects longer input before hashing.
constexpr int kLongestWord = 17; // CURRENT_TIMESTAMP

// An open-addressed hash table over kWords, built once: a lookup hashes the word while
// upper-casing it and compares at most a few entries.
constexpr unsigned kSlots = 512;

// Starts from the length times a constant, then XORs in each byte and multiplies again; unsigned
// arithmetic wraps, so the result is well defined for any length. LookupWord repeats these exact
// steps inline on the upper-cased input, and the two must stay identical or lookups miss.
unsigned Hash(const char* key, size_t length)
{
    unsigned h = static_cast<unsigned>(length) * 2654435761u;
    for (size_t i = 0; i < length; ++i)
        h = (h ^ static_cast<unsigned char>(key[i])) * 16777619u;
    return h;
}

// slot holds an index into kWords, or -1 for an empty slot; length caches strlen of each name so a
// probe can reject a different-length entry without comparing bytes.
struct WordTable {
    short slot[kSlots];
    unsigned char length[std::size(kWords)];
};

// Built once by the initializer of a function-local static, which C++ runs once even under
// concurrent first calls; later calls return the same table.
const WordTable& Table()
{
    static const WordTable table = [] {
        WordTable t{};
        // -1 marks an empty slot, which is where every probe loop stops. kWords has far fewer
        // entries than kSlots, so an empty slot always exists and both loops terminate.
        std::fill(std::begin(t.slot), std::end(t.slot), static_cast<short>(-1));
        for (size_t k = 0; k < std::size(kWords); ++k) {
            const size_t length = std::strlen(kWords[k].name);
            t.length[k] = static_cast<unsigned char>(length);
            unsigned h = Hash(kWords[k].name, length) % kSlots;
            // Linear probing with wrap-around; a lookup follows the same sequence, so it meets
            // this entry before any empty slot.
            while (t.slot[h] >= 0)
                h = (h + 1) % kSlots;
            t.slot[h] = static_cast<short>(k);
        }
        return t;
    }();
    return table;
}

} // namespace

// Returns Word::None for anything that cannot be a name; for example "select" becomes key "SELECT"
// and finds Word::Select.
Word LookupWord(QStringView name)
{
    // Every name in kWords is between 2 and kLongestWord characters long, so other lengths need no
    // hashing.
    if (name.size() < 2 || name.size() > kLongestWord)
        return Word::None;
    char key[kLongestWord + 1];
    const auto length = static_cast<size_t>(name.size());
    unsigned hash = static_cast<unsigned>(length) * 2654435761u;
    for (size_t i = 0; i < length; ++i) {
        // Only ASCII letters and '_' occur in the names, so any other character, such as a digit
        // or a non-ASCII letter, ends the lookup at once. Lower-case letters are shifted to upper
        // case.
        char16_t c = name[static_cast<qsizetype>(i)].unicode();
        if (c >= 'a' && c <= 'z')
            c = static_cast<char16_t>(c - 'a' + 'A');
        else if (!((c >= 'A' && c <= 'Z') || c == '_'))
            return Word::None;
        key[i] = static_cast<char>(c);
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    const WordTable& table = Table();
    // Walks from the home slot until an empty one; entries of other words that landed here are
    // skipped by the length check and memcmp. memcmp is used because key is not NUL-terminated.
    for (unsigned h = hash % kSlots; table.slot[h] >= 0; h = (h + 1) % kSlots) {
        const int k = table.slot[h];
        if (table.length[k] == length && std::memcmp(kWords[k].name, key, length) == 0)
            return kWords[k].word;
    }
    return Word::None;
}

} // namespace zk::sql
