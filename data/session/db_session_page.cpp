/*
 * Fetches one page of a query's rows, either by handing the whole request to the server object or
 * by doing it directly. The direct path first runs a count query over the filtered table, then
 * plans the page and reads it through QueryTable. Both paths record the SELECT in lastSql and
 * report through Traced. The direct path sets total before anything else, and sets pageCount only
 * when total is positive.
 */
#include "data/backends/backend.h"
#include "data/session/db_session_trace.h"
#include "data/session/page_query.h"
#include "data/session/session_texts.h"
#include "util/numbers.h"

using namespace Qt::StringLiterals;

namespace zk {

bool CDbSession::QueryPage(const QString& select, const QString& condition, int pageSize,
                           int pageNumber, const QString& order, QStringList& names,
                           QStringList& values, int& total, int& pageCount)
{
    lastSql = select;
    if (useServer) {
        // The server pages by itself: one request, traced as the query it pages.
        const QString paged =
            trace_ ? select + u' ' + condition + u" ORDER BY "_s + order : QString();
        return Traced("QueryPage", paged, TraceOutcome::FalseFails, [&] {
            return server_ ? server_->QueryPage(*this, select, condition, pageSize, pageNumber,
                                                order, names, values, total, pageCount)
                           : ServerMissing();
        });
    }
    return QueryPageDirect(select, condition, pageSize, pageNumber, order, names, values, total,
                           pageCount);
}

bool CDbSession::QueryPageDirect(const QString& select, const QString& condition, int pageSize,
                                 int pageNumber, const QString& order, QStringList& names,
                                 QStringList& values, int& total, int& pageCount)
{
    const QString table = PageTable(select, condition);
    const QString countSql = PageCountSql(table);
    RowSet rows;
    Step step = Step::Failed;
    Traced("QueryPage", countSql, TraceOutcome::FalseFails, [&] {
        step = QueryStep(countSql, rows);
        return step == Step::Rows;
    });
    const qsizetype column = rows.IndexOf(QStringLiteral("zk_counts"));
    // There are three failure cases: the count query failed, it gave no result set or no rows, or
    // it lacks the zk_counts column. errorDetail is set only when the query itself ran, because a
    // failed step has already stored the backend's error there.
    if (step != Step::Rows || rows.rowCount == 0 || column < 0) {
        if (step != Step::Failed)
            errorDetail = texts::kNoSuchField + u"zk_counts"_s;
        errorText += texts::kPageCountFailed;
        return false;
    }
    total = ToInt(rows.Text(0, column));
    // With a count of zero or less, no page is read, and names, values and pageCount stay as the
    // caller passed them.
    if (total <= 0)
        return true;
    const PagePlan plan = PlanPage(total, pageSize, pageNumber);
    pageCount = plan.pageCount;
    return QueryTable(PageSql(plan, table, order), names, values);
}

} // namespace zk
