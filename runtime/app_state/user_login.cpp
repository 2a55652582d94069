/*
 * Runs a login against an open CDbSession and copies the found user row into SessionState. It then
 * writes the login time and a log_client_login record, or a failed-attempt record instead.
 * LogInUser closes the session in every case, while LoadSessionUser leaves it open and writes
 * nothing. Both store user_id in its escaped form.
 */
#include "runtime/app_state/user_login.h"

#include "data/session/db_session.h"
#include "runtime/app_state/app_context.h"
#include "util/numbers.h"
#include "util/sysinfo.h"

#include <QStringList>

namespace zk {

LoginPlace Workstation(const QString& serverIp)
{
    LoginPlace place;
    GetHostNameAndIp(place.hostName, place.ip);
    GetMacAddress(place.mac);
    place.serverIp = serverIp;
    return place;
}

bool LogInUser(CDbSession& session, SessionState& state, const QString& enteredId,
               const QString& password)
{
    const QString digest = LoginDigest(password);
    const QString loginId = EscapeLoginId(enteredId);
    QString seenIp;
    if (session.useServer)
        seenIp = session.GetClientIp().section(QLatin1Char(':'), 0, 0);

    QStringList row;
    const int found = session.QueryList(LoginQuerySql(loginId, digest), row);
    const LoginPlace place = Workstation(seenIp);
    // Only three columns are required. value(4) yields an empty group id when the row is shorter.
    const bool ok = found > 0 && row.size() > 2;
    state.user_id = loginId;
    if (ok) {
        state.userid = row.value(0);
        state.auth = row.value(1);
        state.username = row.value(2);
        state.groupid = row.value(4);
        state.password = digest;
        session.Execute(LoginTimeSql(state.db_kind, state.userid));
        session.Execute(LoginRecordSql(state.db_kind, state.userid, loginId, place));
    } else {
        session.Execute(FailedLoginRecordSql(state.db_kind, loginId, place));
    }
    session.Close();
    return ok;
}

bool LoadSessionUser(CDbSession& session, SessionState& state, const QString& uid)
{
    QStringList row;
    // The uid passes through ToInt and QString::number before it sits unquoted in the statement.
    // Six columns are needed because the login id is the sixth.
    if (session.QueryList(SessionUserSql(QString::number(ToInt(uid))), row) <= 0 || row.size() < 6)
        return false;
    state.userid = row.value(0);
    state.auth = row.value(1);
    state.username = row.value(2);
    state.password = row.value(3);
    state.groupid = row.value(4);
    state.user_id = EscapeLoginId(row.value(5));
    return true;
}

} // namespace zk
