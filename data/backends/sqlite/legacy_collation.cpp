#include "data/backends/sqlite/legacy_collation.h"

#include "data/sql/legacy_collation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace zk {

namespace {

// The shortcut's table covers ASCII and the CJK Unified Ideographs of the basic block.
constexpr char32_t kTableEnd = 0xA000;
constexpr char32_t kNotInTable = 0xFFFFFFFF;

struct SetCloser {
    void operator()(USet* s) const { uset_close(s); }
};
using SetPtr = std::unique_ptr<USet, SetCloser>;

// The next code point of a UTF-8 text; kNotInTable for anything beyond three bytes or not
// well formed (ICU then decides).
inline char32_t NextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p;
    if (b < 0x80) {
        ++p;
        return b;
    }
    if ((b & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        const char32_t c = ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        p += 3;
        return c;
    }
    return kNotInTable;
}

// Every code point of the collator's contractions (with their prefixes) and expansions: the
// table cannot stand for them character by character.
SetPtr CharactersOutsideTheTable(const UCollator* collator)
{
    UErrorCode status = U_ZERO_ERROR;
    SetPtr contractions(uset_openEmpty());
    SetPtr excluded(uset_openEmpty());
    ucol_getContractionsAndExpansions(collator, contractions.get(), excluded.get(), true, &status);
    if (U_FAILURE(status))
        return nullptr;
    const int32_t items = uset_getItemCount(contractions.get());
    for (int32_t i = 0; i < items; ++i) {
        UChar32 first = 0;
        UChar32 last = 0;
        UChar text[64];
        UErrorCode itemStatus = U_ZERO_ERROR;
        const int32_t length =
            uset_getItem(contractions.get(), i, &first, &last, text, 64, &itemStatus);
        if (U_FAILURE(itemStatus))
            return nullptr;
        if (length == 0) {
            uset_addRange(excluded.get(), first, last);
            continue;
        }
        for (int32_t k = 0; k < length;) {
            UChar32 c = 0;
            U16_NEXT(text, k, length, c);
            uset_add(excluded.get(), c);
        }
    }
    return excluded;
}

struct Weighed {
    char32_t cp;
    std::string primary; // the primary level of its sort key
};

} // namespace

void LegacyTextOrder::CloseCollator::operator()(UCollator* c) const
{
    ucol_close(c);
}

const LegacyTextOrder* LegacyTextOrder::Instance()
{
    static const std::unique_ptr<LegacyTextOrder> order = [] {
        std::unique_ptr<LegacyTextOrder> o(new LegacyTextOrder);
        if (!o->Build())
            o.reset();
        return o;
    }();
    return order.get();
}

// The table: characters ranked by their primary weights. A character is left out when it
// takes part in a contraction or expansion, when it is ignorable, when its primary weights
// are a prefix of another's (so that comparing concatenated weights and comparing
// character by character could disagree), or when it shares its primary weight with a
// character the second level tells apart (the second level would then decide after the
// primary level of the whole text). What remains compares, text against text, exactly as the
// collator does: the first character of different rank decides; equal ranks all along mean
// equal texts at the second level.
bool LegacyTextOrder::Build()
{
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(ucol_open(sql::kLegacyCollationLocale, &status));
    if (U_FAILURE(status) || !collator_)
        return false;
    std::unique_ptr<UCollator, CloseCollator> primary(
        ucol_open(sql::kLegacyCollationLocale, &status));
    if (U_FAILURE(status) || !primary)
        return false;
    ucol_setStrength(primary.get(), UCOL_PRIMARY);
    const SetPtr excluded = CharactersOutsideTheTable(collator_.get());
    if (!excluded)
        return false;

    std::vector<Weighed> chars;
    auto weigh = [&](char32_t c) {
        if (uset_contains(excluded.get(), static_cast<UChar32>(c)))
            return;
        const UChar text[1] = {static_cast<UChar>(c)};
        uint8_t key[64];
        const int32_t length = ucol_getSortKey(primary.get(), text, 1, key, sizeof key);
        if (length <= 1 || length > static_cast<int32_t>(sizeof key))
            return; // ignorable, or a key beyond reason
        chars.push_back({c, std::string(reinterpret_cast<const char*>(key), length - 1)});
    };
    for (char32_t c = 0x20; c < 0x7F; ++c)
        weigh(c);
    for (char32_t c = 0x4E00; c < kTableEnd; ++c)
        weigh(c);
    std::sort(chars.begin(), chars.end(),
              [](const Weighed& a, const Weighed& b) { return a.primary < b.primary; });

    std::vector<bool> keep(chars.size(), true);
    for (size_t i = 0; i + 1 < chars.size(); ++i) {
        const std::string& a = chars[i].primary;
        const std::string& b = chars[i + 1].primary;
        if (a == b)
            continue;
        if (b.compare(0, a.size(), a) == 0)
            keep[i] = keep[i + 1] = false;
    }
    for (size_t start = 0; start < chars.size();) {
        size_t end = start + 1;
        while (end < chars.size() && chars[end].primary == chars[start].primary)
            ++end;
        for (size_t k = start + 1; k < end; ++k) {
            const UChar a[1] = {static_cast<UChar>(chars[start].cp)};
            const UChar b[1] = {static_cast<UChar>(chars[k].cp)};
            if (ucol_strcoll(collator_.get(), a, 1, b, 1) != UCOL_EQUAL) {
                std::fill(keep.begin() + static_cast<long>(start),
                          keep.begin() + static_cast<long>(end), false);
                break;
            }
        }
        start = end;
    }

    rank_.assign(kTableEnd, 0);
    std::uint16_t rank = 0;
    const std::string* last = nullptr;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!keep[i])
            continue;
        if (!last || *last != chars[i].primary) {
            if (rank == 0xFFFF)
                break;
            ++rank;
        }
        last = &chars[i].primary;
        rank_[chars[i].cp] = rank;
    }
    return true;
}

int LegacyTextOrder::CompareThroughIcu(std::string_view a, std::string_view b) const
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(collator_.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                         static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status))
        return a.compare(b);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

int LegacyTextOrder::Compare(std::string_view a, std::string_view b) const
{
    if (a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(a.data());
    const auto* q = reinterpret_cast<const unsigned char*>(b.data());
    const auto* pEnd = p + a.size();
    const auto* qEnd = q + b.size();
    auto rankOf = [this](char32_t c) { return c < kTableEnd ? rank_[c] : std::uint16_t(0); };
    while (true) {
        const bool moreA = p < pEnd;
        const bool moreB = q < qEnd;
        if (!moreA && !moreB)
            return 0;
        const std::uint16_t ra = moreA ? rankOf(NextCodePoint(p, pEnd)) : 0;
        const std::uint16_t rb = moreB ? rankOf(NextCodePoint(q, qEnd)) : 0;
        if (!moreA)
            return rb ? -1 : CompareThroughIcu(a, b);
        if (!moreB)
            return ra ? 1 : CompareThroughIcu(a, b);
        if (!ra || !rb)
            return CompareThroughIcu(a, b);
        if (ra != rb)
            return ra < rb ? -1 : 1;
    }
}

namespace {

int CompareLegacy(void* order, int lengthA, const void* a, int lengthB, const void* b)
{
    return static_cast<const LegacyTextOrder*>(order)->Compare(
        std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
        std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

} // namespace

bool RegisterLegacyCollation(sqlite3* db)
{
    const LegacyTextOrder* order = LegacyTextOrder::Instance();
    if (!db || !order)
        return false;
    return sqlite3_create_collation_v2(db, sql::kLegacyCollation, SQLITE_UTF8,
                                       const_cast<LegacyTextOrder*>(order), CompareLegacy,
                                       nullptr) == SQLITE_OK;
}

} // namespace zk
