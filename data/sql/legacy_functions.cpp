/*
 * Maps a function name from a query to its Fn value, ignoring ASCII case, by bisection in a
 * constant table sorted by name. Names outside the table give Fn::None. The table maps several
 * names to Fn::Refused, which keeps a refused function distinct from an unknown one.
 */
#include "data/sql/legacy_functions.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace zk::sql {

namespace {

struct Entry {
    // Entries must stay in lower case and in strcmp order; an entry with capitals or out of order
    // would be missed by the bisection.
    const char* name; // lower case
    Fn fn;
};

// Sorted by name (strcmp order): LookupFunction searches it by bisection.
constexpr Entry kFunctions[] = {
    {"asc", Fn::Asc},
    {"ascii", Fn::Ascii},
    {"ascw", Fn::AscW},
    {"atn", Fn::Atn},
    {"cbool", Fn::CBool},
    {"cbyte", Fn::CByte},
    {"ccur", Fn::CCur},
    {"cdate", Fn::CDate},
    {"cdbl", Fn::CDbl},
    {"cdec", Fn::CDec},
    {"char", Fn::Char},
    {"choose", Fn::Choose},
    {"chr", Fn::Chr},
    {"chrw", Fn::ChrW},
    {"cint", Fn::CInt},
    {"clng", Fn::CLng},
    {"concat_ws", Fn::ConcatWs},
    {"count_big", Fn::CountBig},
    {"csng", Fn::CSng},
    {"currentuser", Fn::Refused},
    {"cvar", Fn::CVar},
    {"datalength", Fn::DataLength},
    {"datefromparts", Fn::DateFromParts},
    {"datename", Fn::DateName},
    {"dateserial", Fn::DateSerial},
    {"datevalue", Fn::DateValue},
    {"davg", Fn::DAvg},
    {"dcount", Fn::DCount},
    {"dfirst", Fn::DFirst},
    {"difference", Fn::Refused},
    {"dlast", Fn::DLast},
    {"dlookup", Fn::DLookup},
    {"dmax", Fn::DMax},
    {"dmin", Fn::DMin},
    {"dstdev", Fn::DStDev},
    {"dstdevp", Fn::DStDevP},
    {"dsum", Fn::DSum},
    {"dvar", Fn::DVar},
    {"dvarp", Fn::DVarP},
    {"environ", Fn::Refused},
    {"eomonth", Fn::EoMonth},
    {"eval", Fn::Refused},
    {"first", Fn::First},
    {"fix", Fn::Fix},
    {"format", Fn::Format},
    {"formatcurrency", Fn::FormatCurrency},
    {"formatdatetime", Fn::FormatDateTime},
    {"formatnumber", Fn::FormatNumber},
    {"formatpercent", Fn::FormatPercent},
    {"getutcdate", Fn::GetUtcDate},
    {"hex", Fn::Hex},
    {"hour", Fn::Hour},
    {"ident_current", Fn::Refused},
    {"inputbox", Fn::Refused},
    {"instrrev", Fn::InStrRev},
    {"int", Fn::Int},
    {"isdate", Fn::IsDate},
    {"isnumeric", Fn::IsNumeric},
    {"last", Fn::Last},
    {"log", Fn::Log},
    {"log10", Fn::Log10},
    {"minute", Fn::Minute},
    {"monthname", Fn::MonthName},
    {"msgbox", Fn::Refused},
    {"nchar", Fn::NChar},
    {"object_id", Fn::ObjectId},
    {"oct", Fn::Oct},
    {"partition", Fn::Refused},
    {"patindex", Fn::PatIndex},
    {"quotename", Fn::QuoteName},
    {"rand", Fn::Rand},
    {"replicate", Fn::Replicate},
    {"reverse", Fn::Reverse},
    {"rnd", Fn::Rnd},
    {"round", Fn::Round},
    {"second", Fn::Second},
    {"sgn", Fn::Sgn},
    {"shell", Fn::Refused},
    {"soundex", Fn::Refused},
    {"space", Fn::Space},
    {"sqr", Fn::Sqr},
    {"square", Fn::Square},
    {"stdev", Fn::StDev},
    {"stdevp", Fn::StDevP},
    {"str", Fn::Str},
    {"strcomp", Fn::StrComp},
    {"strconv", Fn::StrConv},
    {"string", Fn::String},
    {"string_agg", Fn::StringAgg},
    {"strreverse", Fn::StrReverse},
    {"stuff", Fn::Stuff},
    {"switch", Fn::Switch},
    {"sysdatetime", Fn::SysDateTime},
    {"timeserial", Fn::TimeSerial},
    {"timevalue", Fn::TimeValue},
    {"typename", Fn::Refused},
    {"unicode", Fn::Unicode},
    {"var", Fn::Var},
    {"varp", Fn::VarP},
    {"vartype", Fn::Refused},
    {"weekday", Fn::Weekday},
    {"weekdayname", Fn::WeekdayName},
};

// This is the length of the longest names, "formatcurrency" and "formatdatetime". It sizes the key
// buffer and lets over-long names fail before any search, so it must grow if a longer name is
// added.
constexpr int kLongestName = 14;

} // namespace

Fn LookupFunction(QStringView name)
{
    // The shortest names have three letters, so anything shorter than three or longer than the
    // longest name cannot match.
    if (name.size() < 3 || name.size() > kLongestName)
        return Fn::None;
    char key[kLongestName + 1];
    // Only ASCII letters, digits and underscores occur in the table, so any other character ends
    // the lookup at once. Upper-case letters are folded, so "DLookUp" finds "dlookup".
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 'A' && c <= 'Z')
            key[i] = static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            key[i] = static_cast<char>(c);
        else
            return Fn::None;
    }
    // strcmp needs the terminator; the buffer keeps one spare byte for it.
    key[name.size()] = '\0';
    const auto* end = std::end(kFunctions);
    // lower_bound gives the first entry not less than the key, which matches only if its name is
    // equal. "form" lands on "format" and yields None.
    const auto* it =
        std::lower_bound(std::begin(kFunctions), end, key,
                         [](const Entry& e, const char* k) { return std::strcmp(e.name, k) < 0; });
    return (it != end && std::strcmp(it->name, key) == 0) ? it->fn : Fn::None;
}

} // namespace zk::sql
