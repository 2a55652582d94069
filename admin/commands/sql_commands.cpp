// query and exec: one statement through a direct session, exactly as the client runs it.
// sql translate: what a legacy statement becomes on SQLite or PostgreSQL.
#include "admin/admin_command.h"
#include "data/session/db_session.h"
#include "util/tsv.h"
#include "data/sql/sql_translate.h"
#include "data/sql/tsql_batch.h"

using namespace Qt::StringLiterals;

namespace zk::admin {

namespace {

bool OneStatement(const Invocation& run, const char* command)
{
    if (run.args.size() == 1 && !run.args.first().trimmed().isEmpty())
        return true;
    run.err << "zk_admin " << command << ": give the statement as one argument\n";
    return false;
}

int Query(Invocation& run)
{
    if (!OneStatement(run, "query"))
        return kBadUsage;
    QStringList names;
    QStringList values;
    if (!run.session->QueryTable(run.args.first(), names, values)) {
        ReportSessionError(*run.session, run.err);
        return kFailed;
    }
    if (names.isEmpty())
        return kOk;
    run.out << TsvLine(names) << '\n';
    for (const QString& line : TsvLines(values, names.size()))
        run.out << line << '\n';
    return kOk;
}

int Exec(Invocation& run)
{
    if (!OneStatement(run, "exec"))
        return kBadUsage;
    if (!run.session->RunScript(run.args.first())) {
        ReportSessionError(*run.session, run.err);
        return kFailed;
    }
    return kOk;
}

// sql translate --to sqlite|postgres "SQL": the text the backend runs (a T-SQL batch as the
// statements it runs one by one).
int Translate(Invocation& run)
{
    Options options;
    QString error;
    if (!ReadOptions(run.args, {u"to"_s}, options, error) || options.positional.size() != 1 ||
        options.positional.first().trimmed().isEmpty()) {
        run.err << "zk_admin sql translate: "
                << (error.isEmpty() ? u"give --to sqlite|postgres and the statement"_s : error)
                << '\n';
        return kBadUsage;
    }
    const QString to = options.values.value(u"to"_s).toLower();
    if (to != u"sqlite" && to != u"postgres" && to != u"postgresql") {
        run.err << "zk_admin sql translate: --to is sqlite or postgres\n";
        return kBadUsage;
    }
    const sql::Dialect target = to == u"sqlite" ? sql::Dialect::SQLite : sql::Dialect::PostgreSQL;
    const QString& legacy = options.positional.first();
    run.out << (sql::IsTsqlBatch(legacy) ? sql::DescribeBatch(legacy, target)
                                         : sql::TranslateSql(legacy, target))
            << '\n';
    return kOk;
}

} // namespace

QList<Command> SqlCommands()
{
    return {{u"query"_s, u"SQL"_s, true, Query},
            {u"exec"_s, u"SQL"_s, true, Exec},
            {u"sql translate"_s, u"--to sqlite|postgres SQL"_s, false, Translate}};
}

} // namespace zk::admin
