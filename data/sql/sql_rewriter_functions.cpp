// The functions of Jet and T-SQL that form authors call, as the targets call them.
//
// SQLite keeps most of them under their own names: RegisterLegacyFunctions gives it the
// functions. PostgreSQL finds the zk_compat schema's under the legacy names where no
// function of its own has the name, and gets another name or an expression where one has
// (PostgreSQL's own functions come first on its search path). Texts are cast to text for
// PostgreSQL, which does not turn numbers into texts by itself. docs/SQL_DIALECTS.md lists
// every function with what becomes of it.
#include "data/sql/legacy_format.h"
#include "data/sql/sql_rewriter.h"
#include "data/sql/sql_translate.h"

#include <QHash>

namespace zk::sql {

namespace {

// Doubles each single quote before wrapping, so it's becomes 'it''s' and the text stays one SQL
// literal.
QString Quoted(QString text)
{
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

// The name shown in DomainAggregate's refusal. Anything not listed falls to DVarP, the last domain
// function.
QString Named(Fn fn)
{
    switch (fn) {
    case Fn::DAvg:
        return QStringLiteral("DAvg");
    case Fn::DCount:
        return QStringLiteral("DCount");
    case Fn::DFirst:
        return QStringLiteral("DFirst");
    case Fn::DLast:
        return QStringLiteral("DLast");
    case Fn::DLookup:
        return QStringLiteral("DLookup");
    case Fn::DMax:
        return QStringLiteral("DMax");
    case Fn::DMin:
        return QStringLiteral("DMin");
    case Fn::DStDev:
        return QStringLiteral("DStDev");
    case Fn::DStDevP:
        return QStringLiteral("DStDevP");
    case Fn::DSum:
        return QStringLiteral("DSum");
    case Fn::DVar:
        return QStringLiteral("DVar");
    default:
        return QStringLiteral("DVarP");
    }
}

// The aggregate a domain function applies to its expression; empty for the lookups.
QString DomainAggregateName(Fn fn)
{
    switch (fn) {
    case Fn::DAvg:
        return QStringLiteral("Avg");
    case Fn::DCount:
        return QStringLiteral("Count");
    case Fn::DMax:
        return QStringLiteral("Max");
    case Fn::DMin:
        return QStringLiteral("Min");
    case Fn::DStDev:
        return QStringLiteral("StDev");
    case Fn::DStDevP:
        return QStringLiteral("StDevP");
    case Fn::DSum:
        return QStringLiteral("Sum");
    case Fn::DVar:
        return QStringLiteral("Var");
    case Fn::DVarP:
        return QStringLiteral("VarP");
    default:
        return {};
    }
}

// The text is chosen by the lower-cased name, while the message shows the name as written. soundex
// and difference share one text, ident_current has another, and every other refused name gets the
// last.
QString RefusedReason(QStringView name)
{
    const QString lower = name.toString().toLower();
    if (lower == u"soundex" || lower == u"difference")
        return QStringLiteral("不支持函数 %1：按读音比较没有对应的实现，请改用 LIKE").arg(name);
    if (lower == u"ident_current")
        return QStringLiteral("不支持函数 %1：请改用 @@IDENTITY 或 SCOPE_IDENTITY()").arg(name);
    return QStringLiteral("不支持函数 %1：它属于 Access/VBA 的运行环境，数据库中无法求值")
        .arg(name);
}

} // namespace

QString Rewriter::RefusalCall(const QString& message)
{
    // The refusal goes into the translated query as a call, with the message as a quoted literal.
    return "zk_refuse(" + Quoted(message) + u')';
}

// The text of an argument written as a text literal ('…', or Jet's "…" already made one).
QString Rewriter::LiteralText(const CallArg& a, bool* ok) const
{
    // ok only for a single item marked as a string literal with quotes at both ends. 'O''Brien'
    // yields O'Brien, and any other argument yields an empty text.
    const QString text = Arg(a).trimmed();
    *ok = a.simple && a.value.stringLiteral && text.size() >= 2 && text.startsWith(u'\'') &&
          text.endsWith(u'\'');
    if (!*ok)
        return {};
    return text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

// A condition argument (IIf, Switch): a bare value is tested for not being zero, which
// PostgreSQL wants written out.
QString Rewriter::ConditionText(const CallArg& a) const
{
    const QString text = Arg(a);
    // SQLite and anything already boolean or parenthesised stay as written. On PostgreSQL,
    // IIf(Active, ...) becomes CASE WHEN zk_true(Active) ..., while IIf(a > 1, ...) is not a
    // single item and stays.
    if (!pg_ || !a.simple || a.value.kind == ValueKind::Bool || a.value.grouped)
        return text;
    return "zk_true(" + text + u')';
}

// DLookup("expr", "domain", "criteria") and the other domain functions of Access, whose
// arguments are texts of SQL: a subquery made of them, translated like any statement.
QString Rewriter::DomainAggregate(Fn fn, const std::vector<CallArg>& args, Expr& e) const
{
    const QString name = Named(fn);
    // Needs two or three arguments, each a non-empty text literal. One bad argument refuses the
    // whole call.
    bool ok = args.size() == 2 || args.size() == 3;
    QStringList parts;
    for (const CallArg& a : args) {
        bool literal = false;
        parts << LiteralText(a, &literal);
        ok = ok && literal && !parts.back().trimmed().isEmpty();
    }
    if (!ok)
        return RefusalCall(
            QStringLiteral("%1 的参数须为文本常量：%1(\"表达式\", \"表\"[, \"条件\"])").arg(name));
    const QString aggregate = DomainAggregateName(fn);
    e.kind = aggregate.isEmpty() ? ValueKind::Other : ValueKind::Number;
    // DSum("Qty", "Orders", "Id = 3") builds SELECT Sum(Qty) FROM Orders WHERE Id = 3. DLookup
    // gets SELECT TOP 1 instead, and TranslateSql turns either into the target dialect.
    QString legacy = aggregate.isEmpty() ? "SELECT TOP 1 " + parts[0]
                                         : "SELECT " + aggregate + u'(' + parts[0] + u')';
    legacy += " FROM " + parts[1];
    if (parts.size() == 3)
        legacy += " WHERE " + parts[2];
    // Parenthesised so that the subquery stands as a single value in the enclosing expression.
    return u'(' + TranslateSql(legacy, pg_ ? Dialect::PostgreSQL : Dialect::SQLite) + u')';
}

// Format(value[, pattern]): SQLite formats at run time (zk_format); PostgreSQL gets the
// pattern turned into its own formatting functions, so it must be a text literal there.
// `patternSql` is the pattern argument as SQL, `pattern` its text when it is a literal.
QString Rewriter::FormatCall(const QString& value, const QString& patternSql,
                             const std::optional<QString>& pattern) const
{
    // With no pattern, PostgreSQL only casts to text.
    if (patternSql.isEmpty())
        return pg_ ? "CAST(" + value + " AS text)" : "zk_format(" + value + u')';
    // SQLite takes the pattern as any SQL expression and formats at run time.
    if (!pg_)
        return "zk_format(" + value + ", " + patternSql + u')';
    if (!pattern)
        return RefusalCall(QStringLiteral("Format 的格式须为文本常量"));
    // Forms use few patterns over and over: each is turned into SQL once per thread, with a
    // mark where the value goes.
    static constexpr QChar kValueMark(0xFFFF);
    thread_local QHash<QString, QString> compiled;
    auto found = compiled.constFind(*pattern);
    if (found == compiled.constEnd()) {
        // Over 256 cached patterns, the whole cache is emptied rather than trimmed.
        if (compiled.size() > 256)
            compiled.clear();
        found = compiled.insert(
            *pattern, PostgresFormatSql(ParseFormatPattern(*pattern), QString(kValueMark)));
    }
    // Replaces the mark in a copy, so the cached entry keeps its mark for later calls.
    return QString(*found).replace(kValueMark, value);
}

// Reached from RewriteCall for names that LookupFunction knows, and for Asc. call renames on both
// targets, pgCall only on PostgreSQL, and number sets e.kind, to Number unless a kind is given. A
// call with an argument count a case does not handle stays as written.
void Rewriter::RewriteFunction(Fn fn, Expr& e, int callStart, int nameIdx,
                               const std::vector<CallArg>& args)
{
    const int n = static_cast<int>(args.size());
    // The arguments' texts, read only by the rewrites that need them.
    auto arg = [&](int k) { return Arg(args[static_cast<size_t>(k)]); };
    auto all = [&] {
        QStringList list;
        for (const CallArg& x : args)
            list << Arg(x);
        return list;
    };
    auto text = [&](int k) { return ArgAsText(args[k]); };
    auto set = [&](const QString& replacement) { ReplaceFrom(callStart, replacement); };
    // Renamed on PostgreSQL (or on both), the arguments as they are or as texts.
    auto call = [&](const QString& name, const QStringList& list) {
        set(name + u'(' + list.join(u", ") + u')');
    };
    auto pgCall = [&](const QString& name, const QStringList& list) {
        if (pg_)
            call(name, list);
    };
    auto number = [&](ValueKind k = ValueKind::Number) { e.kind = k; };
    // The name as written, and in lower case (PostgreSQL's spelling of the compat function).
    auto written = [&] { return TextAt(nameIdx).toString(); };
    auto lower = [&] { return TextAt(nameIdx).toString().toLower(); };

    switch (fn) {
    case Fn::Asc:
        number();
        if (n == 1)
            pgCall(QStringLiteral("zk_asc"), {text(0)});
        return;
    case Fn::AscW:
    case Fn::Unicode:
        number();
        if (n == 1)
            pgCall(QStringLiteral("ascii"), {text(0)});
        return;
    case Fn::Atn:
        number();
        // Jet's Atn becomes atan on both targets.
        if (n == 1)
            call(QStringLiteral("atan"), all());
        return;
    case Fn::CBool:
    case Fn::CByte:
    case Fn::CCur:
    case Fn::CDbl:
    case Fn::CDec:
    case Fn::CInt:
    case Fn::CLng:
    case Fn::CSng:
    case Fn::IsDate:
    case Fn::IsNumeric:
    case Fn::DataLength:
        number();
        // On PostgreSQL the compat functions are called by the lower-cased name, e.g. CInt(x)
        // becomes cint(CAST(x AS text)).
        if (n == 1)
            pgCall(lower(), {text(0)});
        return;
    case Fn::CDate:
        number(ValueKind::Date);
        if (n == 1)
            pgCall(QStringLiteral("cdate"), {text(0)});
        return;
    case Fn::Chr:
        number(ValueKind::Text);
        if (n == 1)
            pgCall(QStringLiteral("zk_chr"), all());
        return;
    case Fn::ChrW:
    case Fn::NChar:
        number(ValueKind::Text);
        // PostgreSQL's chr gets its argument cast to integer, and SQLite's char takes it as is.
        if (n == 1)
            set(pg_ ? "chr(CAST(" + arg(0) + " AS integer))" : "char(" + arg(0) + u')');
        return;
    case Fn::Choose: {
        e.kind = ValueKind::Other;
        if (n < 2)
            return;
        // Choose(i, a, b) becomes CASE i WHEN 1 THEN a WHEN 2 THEN b END. An i outside 1..2 gives
        // NULL, since there is no ELSE.
        QString cases = "CASE " + arg(0);
        for (int k = 1; k < n; ++k)
            cases += " WHEN " + QString::number(k) + " THEN " + arg(k);
        set(cases + " END");
        return;
    }
    case Fn::CVar:
        if (n == 1) {
            // CVar only parenthesises its argument and takes that argument's kind.
            e.kind = args[0].value.kind;
            set(u'(' + arg(0) + u')');
        }
        return;
    case Fn::DateSerial:
    case Fn::TimeSerial:
    case Fn::DateFromParts:
        number(ValueKind::Date);
        if (n == 3)
            pgCall(lower(), all());
        return;
    case Fn::DateValue:
    case Fn::TimeValue:
        number(ValueKind::Date);
        if (n == 1)
            pgCall(lower(), {text(0)});
        return;
    case Fn::DAvg:
    case Fn::DCount:
    case Fn::DFirst:
    case Fn::DLast:
    case Fn::DLookup:
    case Fn::DMax:
    case Fn::DMin:
    case Fn::DStDev:
    case Fn::DStDevP:
    case Fn::DSum:
    case Fn::DVar:
    case Fn::DVarP:
        set(DomainAggregate(fn, args, e));
        return;
    case Fn::First:
    case Fn::Last:
        if (n == 1)
            e.kind = args[0].value.kind;
        return;
    case Fn::Fix:
        number();
        // Fix truncates toward zero and Int rounds down: Fix(-2.5) is -2 and Int(-2.5) is -3.
        if (n == 1)
            pgCall(QStringLiteral("trunc"), all());
        return;
    case Fn::Int:
        number();
        if (n == 1)
            pgCall(QStringLiteral("floor"), all());
        return;
    case Fn::Format:
        number(ValueKind::Text);
        if (n == 1) {
            set(FormatCall(arg(0), {}, std::nullopt));
        } else if (n == 2) {
            bool literal = false;
            // The pattern text goes along only when it is a literal; otherwise PostgreSQL refuses
            // the call in FormatCall.
            const QString pattern = LiteralText(args[1], &literal);
            set(FormatCall(arg(0), arg(1), literal ? std::optional(pattern) : std::nullopt));
        }
        return;
    case Fn::FormatCurrency:
    case Fn::FormatNumber:
    case Fn::FormatPercent:
    case Fn::FormatDateTime: {
        number(ValueKind::Text);
        if (n < 1 || n > 2)
            return;
        bool literal = n == 1;
        // Without a second argument, the option is 0 for FormatDateTime and 2 for the others. A
        // second argument must be a single integer literal, so FormatNumber(x, 3) works and
        // FormatNumber(x, n) is refused.
        int option = fn == Fn::FormatDateTime ? 0 : 2;
        if (n == 2) {
            bool isNumber = false;
            option = Arg(args[1]).trimmed().toInt(&isNumber);
            literal = isNumber && args[1].simple;
        }
        if (!literal) {
            set(RefusalCall(QStringLiteral("%1 的第二个参数须为数字常量").arg(written())));
            return;
        }
        const QString pattern =
            fn == Fn::FormatDateTime
                ? DateTimeFormatPattern(option)
                : NumberFormatPattern(fn == Fn::FormatCurrency, fn == Fn::FormatPercent, option);
        set(FormatCall(arg(0), Quoted(pattern), pattern));
        return;
    }
    case Fn::Hex:
    case Fn::Oct:
    case Fn::Space:
    case Fn::MonthName:
    case Fn::WeekdayName:
        number(ValueKind::Text);
        if (n >= 1)
            pgCall(lower(), all());
        return;
    case Fn::Hour:
    case Fn::Minute:
    case Fn::Second:
    case Fn::Weekday:
    case Fn::EoMonth:
        // Only the result kind is recorded; these names pass unchanged.
        number(fn == Fn::EoMonth ? ValueKind::Date : ValueKind::Number);
        return;
    case Fn::InStrRev:
        number();
        if (n == 2 || n == 3)
            pgCall(QStringLiteral("instrrev"),
                   n == 2 ? QStringList{text(0), text(1)} : QStringList{text(0), text(1), arg(2)});
        return;
    case Fn::Log:
        number();
        if (n == 1)
            call(QStringLiteral("ln"), all());
        else if (n == 2)
            set("(ln(" + arg(0) + ") / ln(" + arg(1) + "))");
        return;
    case Fn::Rnd:
    case Fn::Rand:
        number();
        // Any single argument is dropped.
        if (n <= 1)
            set(pg_ ? QStringLiteral("random()") : QStringLiteral("zk_rnd()"));
        return;
    case Fn::Round:
        number();
        // zk_round is used on both targets for one to three arguments.
        if (n >= 1 && n <= 3)
            call(QStringLiteral("zk_round"), all());
        return;
    case Fn::Sgn:
        number();
        if (n == 1)
            pgCall(QStringLiteral("sign"), all());
        return;
    case Fn::Sqr:
        number();
        if (n == 1)
            call(QStringLiteral("sqrt"), all());
        return;
    case Fn::Square:
        number();
        if (n == 1)
            set("power(" + arg(0) + ", 2)");
        return;
    case Fn::StDev:
    case Fn::StDevP:
    case Fn::Var:
    case Fn::VarP:
        number();
        if (n == 1 && pg_) {
            // PostgreSQL's own aggregates; SQLite keeps the legacy names.
            const char* pgName = fn == Fn::StDev    ? "stddev_samp"
                                 : fn == Fn::StDevP ? "stddev_pop"
                                 : fn == Fn::Var    ? "var_samp"
                                                    : "var_pop";
            call(QLatin1StringView(pgName), all());
        }
        return;
    case Fn::Str:
        number(ValueKind::Text);
        if (n >= 1 && n <= 3)
            pgCall(QStringLiteral("str"), all());
        return;
    case Fn::StrComp:
        number();
        if (n == 2 || n == 3)
            pgCall(QStringLiteral("strcomp"),
                   n == 2 ? QStringList{text(0), text(1)} : QStringList{text(0), text(1), arg(2)});
        return;
    case Fn::StrConv:
        number(ValueKind::Text);
        if (n == 2)
            pgCall(QStringLiteral("strconv"), {text(0), arg(1)});
        return;
    case Fn::String:
        number(ValueKind::Text);
        if (n == 2)
            pgCall(QStringLiteral("string"), all());
        return;
    case Fn::StrReverse:
    case Fn::Reverse:
        number(ValueKind::Text);
        if (n == 1)
            call(QStringLiteral("reverse"), {text(0)});
        return;
    case Fn::Switch: {
        e.kind = ValueKind::Other;
        // Arguments come in condition and value pairs. Switch(a > 1, 'x', b, 'y') becomes CASE
        // WHEN a > 1 THEN 'x' WHEN zk_true(b) THEN 'y' END on PostgreSQL, and an odd count stays
        // as written.
        if (n < 2 || n % 2 != 0)
            return;
        QString cases = QStringLiteral("CASE");
        for (int k = 0; k < n; k += 2)
            cases += " WHEN " + ConditionText(args[k]) + " THEN " + arg(k + 1);
        set(cases + " END");
        return;
    }
    case Fn::Ascii:
        number();
        if (n == 1)
            pgCall(QStringLiteral("zk_ascii"), {text(0)});
        return;
    case Fn::Char:
        number(ValueKind::Text);
        if (n == 1)
            call(QStringLiteral("zk_char"), all());
        return;
    case Fn::ConcatWs:
    case Fn::QuoteName:
    case Fn::Stuff:
    case Fn::PatIndex:
    case Fn::ObjectId:
        number(fn == Fn::PatIndex || fn == Fn::ObjectId ? ValueKind::Number : ValueKind::Text);
        if (pg_ && n >= 1) {
            QStringList list;
            for (int k = 0; k < n; ++k) {
                // STUFF's second and third arguments are a start and a length, so only the texts
                // are cast.
                const bool numberArg = fn == Fn::Stuff && (k == 1 || k == 2);
                list << (numberArg ? arg(k) : text(k));
            }
            call(fn == Fn::ConcatWs ? QStringLiteral("concat_ws") : lower(), list);
        }
        return;
    case Fn::CountBig:
        number();
        // Becomes count on both targets for any number of arguments.
        call(QStringLiteral("count"), all());
        return;
    case Fn::DateName:
        number(ValueKind::Text);
        // DateName(month, d) gets the bare part quoted, as in DATEADD, and keeps its name as
        // written.
        if (n == 2 && args[0].simple && args[0].value.bareName && ParseDatePart(arg(0)))
            set(written() + "(" + Quoted(arg(0).toLower()) + ", " + arg(1) + u')');
        return;
    case Fn::GetUtcDate:
        number(ValueKind::Date);
        if (n == 0 && pg_)
            set(QStringLiteral("CAST(now() AT TIME ZONE 'UTC' AS timestamp(0))"));
        return;
    case Fn::SysDateTime:
        number(ValueKind::Date);
        if (n == 0)
            set(pg_ ? QStringLiteral("LOCALTIMESTAMP(0)") : QStringLiteral("getdate()"));
        return;
    case Fn::Log10:
        number();
        return;
    case Fn::Replicate:
        number(ValueKind::Text);
        if (n == 2)
            pgCall(QStringLiteral("replicate"), {text(0), arg(1)});
        return;
    case Fn::StringAgg:
        number(ValueKind::Text);
        if (n == 2)
            set(pg_ ? "string_agg(" + text(0) + ", " + arg(1) + u')'
                    : "group_concat(" + arg(0) + ", " + arg(1) + u')');
        return;
    case Fn::Refused:
        set(RefusalCall(RefusedReason(written())));
        return;
    case Fn::None:
        return;
    }
}

} // namespace zk::sql
