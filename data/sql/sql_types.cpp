/*
 * Parses a legacy column type into a lowercase base name, its parenthesised arguments and a
 * family, then renders it as PostgreSQL or SQLite type text. ParseLegacyType fills the LegacyType
 * that Length, Scale, PostgresTypeText and SqliteTypeText read. kFamilies classifies base names,
 * and kPostgres maps the spellings PostgreSQL lacks. IsLegacyOnlyTypeName uses that same table to
 * tell whether a name would need renaming.
 */
#include "data/sql/sql_types.h"

#include <array>

namespace zk::sql {

namespace {

struct FamilyEntry {
    const char* name;
    TypeFamily family;
};

// Keys are lowercase base names without arguments, compared exactly. A name absent here keeps the
// Other family unless IsBinaryBase matches it.
constexpr std::array<FamilyEntry, 34> kFamilies = {{
    {"char", TypeFamily::Text},          {"nchar", TypeFamily::Text},
    {"varchar", TypeFamily::Text},       {"nvarchar", TypeFamily::Text},
    {"character", TypeFamily::Text},     {"text", TypeFamily::Text},
    {"ntext", TypeFamily::Text},         {"memo", TypeFamily::Text},
    {"longtext", TypeFamily::Text},      {"datetime", TypeFamily::DateTime},
    {"datetime2", TypeFamily::DateTime}, {"smalldatetime", TypeFamily::DateTime},
    {"timestamp", TypeFamily::DateTime}, {"date", TypeFamily::Date},
    {"int", TypeFamily::Integer},        {"integer", TypeFamily::Integer},
    {"bigint", TypeFamily::Integer},     {"smallint", TypeFamily::Integer},
    {"tinyint", TypeFamily::Integer},    {"bit", TypeFamily::Integer},
    {"long", TypeFamily::Integer},       {"byte", TypeFamily::Integer},
    {"float", TypeFamily::Real},         {"real", TypeFamily::Real},
    {"double", TypeFamily::Real},        {"single", TypeFamily::Real},
    {"decimal", TypeFamily::Decimal},    {"numeric", TypeFamily::Decimal},
    {"money", TypeFamily::Decimal},      {"smallmoney", TypeFamily::Decimal},
    {"currency", TypeFamily::Decimal},   {"uniqueidentifier", TypeFamily::Guid},
    {"varbinary", TypeFamily::Binary},   {"image", TypeFamily::Binary},
}};

// Legacy spellings PostgreSQL lacks, and their PostgreSQL names.
struct PgEntry {
    const char* name;
    const char* pg;
};

// Only bases found here are renamed, plus the special cases that PostgresTypeText checks before
// this table.
constexpr std::array<PgEntry, 18> kPostgres = {{
    {"nvarchar", "varchar"},
    {"nchar", "char"},
    {"ntext", "text"},
    {"memo", "text"},
    {"longtext", "text"},
    {"datetime", "timestamp"},
    {"datetime2", "timestamp"},
    {"smalldatetime", "timestamp(0)"},
    {"tinyint", "smallint"},
    {"bit", "smallint"},
    {"long", "integer"},
    {"byte", "smallint"},
    {"single", "real"},
    {"double", "double precision"},
    {"money", "numeric(19,4)"},
    {"smallmoney", "numeric(10,4)"},
    {"currency", "numeric(19,4)"},
    {"uniqueidentifier", "varchar(36)"},
}};

bool IsBinaryBase(const QString& base)
{
    // This also covers binary and longbinary, which kFamilies lacks, so they still end up in the
    // Binary family.
    return base == u"varbinary" || base == u"image" || base == u"binary" || base == u"longbinary";
}

} // namespace

int LegacyType::Length() const
{
    // The result is -1 when the type is not Text, has no arguments, or IsMax holds. For example,
    // nvarchar(50) gives 50, while varchar(0) or an unparsable argument gives -1.
    if (family != TypeFamily::Text || args.isEmpty() || IsMax())
        return -1;
    bool ok = false;
    const int n = args.toInt(&ok);
    return ok && n > 0 ? n : -1;
}

int LegacyType::Scale() const
{
    // The family is not checked here. Arguments "18, 4" give 4, while "18", a negative value or
    // non-numeric text gives 0.
    const qsizetype comma = args.indexOf(u',');
    if (comma < 0)
        return 0;
    bool ok = false;
    const int s = args.mid(comma + 1).trimmed().toInt(&ok);
    return ok && s > 0 ? s : 0;
}

LegacyType ParseLegacyType(QStringView text)
{
    LegacyType t;
    t.original = text.trimmed().toString();
    qsizetype i = 0;
    // The base is the run of letters, digits and '_' at the start. " NVarChar ( 50 ) " gives the
    // original "NVarChar ( 50 )", the base "nvarchar" and the args "50".
    while (i < t.original.size() && (t.original[i].isLetterOrNumber() || t.original[i] == u'_'))
        ++i;
    t.base = t.original.left(i).toLower();
    const qsizetype open = t.original.indexOf(u'(', i);
    // The last ')' is used, so any inner parentheses stay inside args.
    const qsizetype close = t.original.lastIndexOf(u')');
    if (open >= 0 && close > open)
        t.args = t.original.mid(open + 1, close - open - 1).trimmed();
    for (const FamilyEntry& e : kFamilies) {
        if (t.base == QLatin1StringView(e.name)) {
            t.family = e.family;
            break;
        }
    }
    if (t.family == TypeFamily::Other && IsBinaryBase(t.base))
        t.family = TypeFamily::Binary;
    return t;
}

QString PostgresTypeText(const LegacyType& t)
{
    // The order of these checks matters: binary and MAX text are settled before the Jet TEXT(n)
    // case and before the table lookup.
    if (t.family == TypeFamily::Binary)
        return QStringLiteral("bytea");
    if (t.family == TypeFamily::Text && t.IsMax())
        return QStringLiteral("text");
    if (t.base == u"text" && !t.args.isEmpty())
        return "varchar(" + t.args + u')'; // Jet's TEXT(50)
    if (t.base == u"float")
        return QStringLiteral("double precision");
    if (t.base == u"datetime2" && !t.args.isEmpty())
        return "timestamp(" + t.args + u')';
    for (const PgEntry& e : kPostgres) {
        if (t.base == QLatin1StringView(e.name)) {
            QString pg = QString::fromLatin1(e.pg);
            // Text entries keep their length, so nvarchar(50) becomes varchar(50). Other mapped
            // entries drop their arguments.
            if (t.family == TypeFamily::Text && !t.args.isEmpty())
                pg += u'(' + t.args + u')';
            return pg;
        }
    }
    // An unmapped type comes back exactly as written, with its original case and arguments.
    return t.original;
}

QString SqliteTypeText(const LegacyType& t)
{
    // The base has the same length as the leading word of original, so this keeps the original
    // case: NVARCHAR(MAX) gives NVARCHAR.
    if (t.IsMax())
        return t.original.left(t.base.size());
    return t.original;
}

bool IsLegacyOnlyTypeName(QStringView name)
{
    // The comparison is case-insensitive. The result is true for the kPostgres names, the binary
    // names, varchar and float.
    const QString lower = name.toString().toLower();
    for (const PgEntry& e : kPostgres) {
        if (lower == QLatin1StringView(e.name))
            return true;
    }
    return IsBinaryBase(lower) || lower == u"varchar" || lower == u"float";
}

} // namespace zk::sql
