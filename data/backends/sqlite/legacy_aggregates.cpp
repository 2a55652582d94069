// Aggregates of Jet and T-SQL that SQLite lacks: First, Last, StDev, StDevP, Var, VarP.
#include "data/backends/sqlite/sqlite_function_values.h"

#include <cmath>

namespace zk::sqlite_functions {

namespace {

// First and Last: the first and the last value that is not NULL, in the order SQLite reads
// the rows.
struct Kept {
    // An owned copy from sqlite3_value_dup, freed when replaced or in KeepFinal; null until the
    // first value that is not NULL, because SQLite zero-fills the aggregate context.
    sqlite3_value* value;
};

template <bool KeepFirst> void KeepStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return;
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (!kept)
        return sqlite3_result_error_nomem(ctx);
    // First stops at the value it already holds; Last replaces it on every row.
    if (kept->value && KeepFirst)
        return;
    sqlite3_value_free(kept->value);
    kept->value = sqlite3_value_dup(argv[0]);
}

void KeepFinal(sqlite3_context* ctx)
{
    // Size 0 allocates nothing, so a group that only had NULLs or no rows gets a null context and
    // a NULL result.
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(ctx, 0));
    if (!kept || !kept->value)
        return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, kept->value);
    sqlite3_value_free(kept->value);
    kept->value = nullptr;
}

// StDev, StDevP, Var, VarP by Welford's running mean.
struct Spread {
    qint64 n;
    double mean;
    double m2;
};

void SpreadStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        return;
    const auto x = NumberArg(argv[0]);
    if (!x)
        return ResultError(ctx,
                           QStringLiteral("统计函数的值不是数字: '%1'").arg(ValueText(argv[0])));
    auto* s = static_cast<Spread*>(sqlite3_aggregate_context(ctx, sizeof(Spread)));
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    // Welford's update, worked for 2, 4, 6: mean goes 2, 3, 4 and m2 goes 0, 2, 8; Var is then 8/2
    // = 4 and StDev is 2.
    ++s->n;
    const double delta = x->value - s->mean;
    s->mean += delta / static_cast<double>(s->n);
    s->m2 += delta * (x->value - s->mean);
}

template <bool Sample, bool Root> void SpreadFinal(sqlite3_context* ctx)
{
    const auto* s = static_cast<Spread*>(sqlite3_aggregate_context(ctx, 0));
    // Sample forms divide by n-1, so a single value gives NULL for StDev and Var, while StDevP and
    // VarP give 0.
    const qint64 divisor = s ? (Sample ? s->n - 1 : s->n) : 0;
    if (divisor <= 0)
        return sqlite3_result_null(ctx);
    // Clamping stops rounding from leaving a tiny negative variance, which sqrt would turn into
    // NaN.
    const double variance = std::max(0.0, s->m2 / static_cast<double>(divisor));
    sqlite3_result_double(ctx, Root ? std::sqrt(variance) : variance);
}

constexpr FunctionDef kFunctions[] = {
    {"First", 1, true, nullptr, KeepStep<true>, KeepFinal},
    {"Last", 1, true, nullptr, KeepStep<false>, KeepFinal},
    {"StDev", 1, true, nullptr, SpreadStep, SpreadFinal<true, true>},
    {"StDevP", 1, true, nullptr, SpreadStep, SpreadFinal<false, true>},
    {"Var", 1, true, nullptr, SpreadStep, SpreadFinal<true, false>},
    {"VarP", 1, true, nullptr, SpreadStep, SpreadFinal<false, false>},
};

} // namespace

std::span<const FunctionDef> AggregateFunctions()
{
    return kFunctions;
}

} // namespace zk::sqlite_functions
