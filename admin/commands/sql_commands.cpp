// query and exec: one statement through a direct session, exactly as the client runs it.
#include "admin/admin_command.h"
#include "data/session/db_session.h"
#include "util/tsv.h"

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

} // namespace

QList<Command> SqlCommands()
{
    return {{u"query"_s, u"SQL"_s, true, Query}, {u"exec"_s, u"SQL"_s, true, Exec}};
}

} // namespace zk::admin
