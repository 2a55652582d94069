#pragma once

// What the SQLite functions of the legacy dialects share: reading arguments and setting
// results. Texts are UTF-8 in SQLite and QString here.

#include "data/sql/legacy_dates.h"

#include <QList>
#include <QString>

#include <sqlite3.h>

#include <optional>
#include <span>

namespace zk::sqlite_functions {

using sql::LegacyDateTime;

bool IsNumber(sqlite3_value* v);
bool IsNull(sqlite3_value* v);
bool AnyNull(int argc, sqlite3_value** argv);
QString RawText(sqlite3_value* v);
// How the legacy dialects write a number as text: whole numbers without a fraction.
QString NumberText(double v);
QString ValueText(sqlite3_value* v);
void ResultText(sqlite3_context* ctx, const QString& s);
void ResultError(sqlite3_context* ctx, const QString& message);

// A number written as a whole text: [sign] digits [. digits] [e [sign] digits].
struct ParsedNumber {
    double value = 0;
    qint64 integer = 0;
    bool isInteger = false;
};
std::optional<ParsedNumber> ParseNumberText(QStringView text);
void ResultNumber(sqlite3_context* ctx, const ParsedNumber& n);
ParsedNumber NumberOf(sqlite3_value* v);
// A number argument or a text that is one; none for anything else.
std::optional<ParsedNumber> NumberArg(sqlite3_value* v);
ParsedNumber Add(const ParsedNumber& a, const ParsedNumber& b, int sign);

// A date argument: a date text in any form the legacy dialects write, or a julian day.
std::optional<LegacyDateTime> DateOf(sqlite3_value* v);
// A count of days or intervals as an integer; none when it is beyond any calendar.
std::optional<qint64> WholeCount(double count);
// Adds a number of days (a fraction adds a time of day).
std::optional<LegacyDateTime> AddDays(const LegacyDateTime& d, double days);

// Code points: SQLite texts are UTF-8, QString is UTF-16, and a character outside the
// basic plane is two UTF-16 units.
QList<uint> CodePoints(sqlite3_value* v);
QString FromCodePoints(const QList<uint>& cps, qsizetype from, qsizetype count);
// 1-based position of sub in s from the 1-based start, 0 when absent, ignoring case.
qsizetype Find(const QString& s, const QString& sub, qsizetype start);

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

// One function to register: a scalar function (fn) or an aggregate (step and final).
struct FunctionDef {
    const char* name;
    int args; // -1: any number
    bool deterministic;
    Function fn;
    Function step = nullptr;
    void (*final)(sqlite3_context*) = nullptr;
};

// The families, each in its own file.
std::span<const FunctionDef> CoreFunctions();
std::span<const FunctionDef> TextFunctions();
std::span<const FunctionDef> NumberFunctions();
std::span<const FunctionDef> DateFunctions();
std::span<const FunctionDef> AggregateFunctions();

} // namespace zk::sqlite_functions
