#pragma once

#include "runtime/app_state/login_sql.h"

#include <QString>

// The login of a user against view_c_user, shared by the client's login
// dialog and zk_form: the digest of the typed password, the session members
// it fills and the login record it writes.

namespace zk {

class CDbSession;
struct SessionState;

// The workstation as the login record names it; `serverIp` is the address the
// server sees (empty for a direct session).
LoginPlace Workstation(const QString& serverIp);

// One login attempt of `enteredId` with the typed `password` on `session`,
// which the caller has opened. On success the login members of `state`
// (user_id, userid, auth, username, groupid, password) are set, the login
// time and the login record are written; on failure user_id is set and the
// failed attempt is recorded. The session is closed afterwards. `db_kind` of
// the state picks the dialect of the records (the caller sets it first).
bool LogInUser(CDbSession& session, SessionState& state, const QString& enteredId,
               const QString& password);

// The session members of user `uid` read from the user table, without a
// password, a login time or a record (a program that runs as that user
// without logging in). False when there is no such user.
bool LoadSessionUser(CDbSession& session, SessionState& state, const QString& uid);

} // namespace zk
