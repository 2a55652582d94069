#include "app/user_list_loader.h"

#include "data/session/db_session.h"
#include "data/session/link_server_ops.h"
#include "runtime/app_state/login_sql.h"

namespace zk {

UserListResult LoadUserList(CDbSession& session)
{
    UserListResult result;
    session.ConfigureServer();
    if (!session.Open())
        return result;
    result.opened = true;
    session.QueryList(UserListSql(), result.ids);
    if (CServerLink* link = ServerLinkOf(session)) {
        result.serverHost = link->host;
        result.serverPort = link->port;
    }
    result.dbKind = session.GetDbType();
    session.Close();
    return result;
}

UserListLoader::UserListLoader(QObject* receiver, Done done)
    : receiver_(receiver)
    , done_(std::move(done))
{
}

UserListLoader::~UserListLoader()
{
    Abort();
    wait();
}

void UserListLoader::Abort()
{
    if (CServerLink* link = ServerLinkOf(session_))
        link->socket.Abort();
}

void UserListLoader::run()
{
    const UserListResult result = LoadUserList(session_);
    // Posted with the receiver as context: Qt drops the call when the receiver has been
    // destroyed before the event loop reaches it.
    if (QObject* receiver = receiver_.data())
        QMetaObject::invokeMethod(
            receiver, [done = done_, result] { done(result); }, Qt::QueuedConnection);
}

} // namespace zk
