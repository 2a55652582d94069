/*
 * Implements the server mode of a session over one CServerLink: each operation passes its request
 * to the link, then maps the link's outcome (return value, lastStatus, lastError) onto the
 * session's errorText, errorDetail and lastState. Refused copies the link's reason into
 * errorDetail. AppendReason and SetReason also add that reason to errorText or put it there, and
 * all three return false when the link gave no reason. The link gets its address from the
 * application's server context or from cfg.ini, and PointAt closes a live connection before moving
 * to another address. ServerLinkOf and ServerRefusal let other code reach a session's link.
 */
#include "data/session/link_server_ops.h"

#include "data/link/server_address.h"
#include "data/link/server_context.h"
#include "data/session/db_session.h"
#include "data/session/session_texts.h"
#include "util/ini.h"
#include "util/numbers.h"

namespace zk {

namespace {

QString ServerSetting(const QString& key)
{
    // Reads one key of the SERVER section of cfg.ini; ConfigureServer asks it for IP and PORT.
    return ReadIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), key);
}

// The recordset operations check the pairing of names and values before anything goes
// out, with the texts and results of the direct mode.
bool PairsUp(CDbSession& session, qsizetype names, qsizetype values)
{
    // Equal counts pass; otherwise errorText gets the mismatch text and nothing reaches the link,
    // so 3 names with 2 values stop here.
    if (names == values)
        return true;
    session.errorText = texts::kCountMismatch;
    return false;
}

} // namespace

LinkServerOps::LinkServerOps()
{
    // The constructor takes the same address that UseServer points the link at later.
    const ServerContext context = CurrentServerContext();
    link_.SetServer(context.server_ip, context.server_port);
}

void LinkServerOps::PointAt(const QString& host, int port)
{
    // A connection to another server must not carry the session's next request.
    if ((host != link_.host || port != link_.port) && link_.socket.connected)
        link_.Close();
    // The close above happens only when the host or port differs and the socket is connected; the
    // address is set either way.
    link_.SetServer(host, port);
}

// The reason of the failure, for errorDetail; false when the server gave none (an
// operation that found nothing to do reports failure without an error text).
bool LinkServerOps::Refused(CDbSession& session) const
{
    // With no reason from the link, errorDetail is left untouched and callers skip their own
    // reason handling.
    if (link_.lastError.isEmpty())
        return false;
    session.errorDetail = link_.lastError;
    return true;
}

bool LinkServerOps::AppendReason(CDbSession& session) const
{
    if (!Refused(session))
        return false;
    // Added to whatever errorText the session already holds, with no separator put in here.
    session.errorText += link_.lastError;
    return true;
}

bool LinkServerOps::SetReason(CDbSession& session) const
{
    if (!Refused(session))
        return false;
    // Replaces errorText outright, unlike AppendReason.
    session.errorText = link_.lastError;
    return true;
}

void LinkServerOps::UseServer(CDbSession&)
{
    // Ignores the session and follows the application's current server context.
    const ServerContext context = CurrentServerContext();
    PointAt(context.server_ip, context.server_port);
}

void LinkServerOps::ConfigureServer(CDbSession& session)
{
    QString address;
    // When the configured IP does not resolve, the session's mode and the link's address both stay
    // as they were.
    if (!ResolveServerAddress(ServerSetting(QStringLiteral("IP")), address))
        return;
    // useServer is turned on only after the address resolved.
    session.useServer = true;
    PointAt(address, ToInt(ServerSetting(QStringLiteral("PORT"))));
}

bool LinkServerOps::Open(CDbSession& session)
{
    // The token of the latest handshake: the login repeats it, and the server may have
    // issued a new one since this session last logged in.
    link_.SetToken(CurrentServerContext().init_reply);
    if (link_.Open())
        return true;
    // errorText always gets the fixed server-fault text; the link's own reason, if any, goes only
    // to errorDetail.
    session.errorText = texts::kServerFault;
    Refused(session);
    return false;
}

void LinkServerOps::Close(CDbSession&)
{
    link_.Close();
}

bool LinkServerOps::IsOpen(const CDbSession&) const
{
    // Asks the link whether it is logged in; link_ is mutable so this const method can touch the
    // socket.
    return link_.IsLoggedIn();
}

QString LinkServerOps::GetDbType(CDbSession& session)
{
    const QString type = link_.GetDbType();
    // dbType changes only on a status of 1 or more; the type text is returned even when the
    // request failed.
    if (link_.lastStatus >= 1)
        session.dbType = ToInt(type);
    else
        Refused(session);
    return type;
}

bool LinkServerOps::Execute(CDbSession& session, const QString& sql)
{
    if (link_.Execute(sql)) {
        session.lastState = 1;
        return true;
    }
    // The reason goes to errorDetail first; errorText then holds the fixed message followed by the
    // statement, not the server's reason.
    Refused(session);
    session.errorText = texts::kExecuteFailedServer + sql;
    session.lastState = -1;
    return false;
}

bool LinkServerOps::Exists(CDbSession& session, const QString& sql)
{
    if (link_.Exists(sql))
        return true;
    // Only a negative status with a reason marks the session failed; a false with status 0 or more
    // is an empty answer and leaves lastState alone.
    if (link_.lastStatus < 0 && SetReason(session))
        session.lastState = -1;
    return false;
}

bool LinkServerOps::IsFind(CDbSession& session, const QString& sql, QString& value)
{
    // The link gives a negative value for failure, 0 for not found and positive for found; both
    // failure and a miss return false, and lastState tells them apart only when the link gave a
    // reason.
    const int found = link_.IsFind(sql, value);
    if (found < 0 && AppendReason(session))
        session.lastState = -1;
    return found > 0;
}

int LinkServerOps::IsFind2(CDbSession& session, const QString& sql, QString& value)
{
    const int found = link_.IsFind(sql, value);
    // Unlike IsFind the three-way result passes through, and on failure value is overwritten with
    // the new errorText: the message, a line break, the statement.
    if (found < 0) {
        Refused(session);
        session.errorText = texts::kIsFind2Failed + u'\n' + sql;
        value = session.errorText;
    }
    return found;
}

int LinkServerOps::QueryList(CDbSession& session, const QString& sql, QStringList& list)
{
    // A positive count sets lastState to 1; 0 leaves it and every text alone.
    const int result = link_.QueryList(sql, list);
    if (result > 0)
        session.lastState = 1;
    else if (result < 0)
        Refused(session); // the text of the failure stays the link's
    return result;
}

bool LinkServerOps::QueryFields(CDbSession& session, const QString& sql, const QStringList& names,
                                QStringList& list)
{
    if (!link_.QueryFields(sql, names, list)) {
        Refused(session);
        session.errorText = texts::kSqlFailed + u'\n' + sql;
        return false;
    }
    // No row is success here, with an empty list.
    if (link_.lastStatus == 0)
        session.lastState = 0;
    return true;
}

bool LinkServerOps::QueryTable(CDbSession& session, const QString& sql, QStringList& names,
                               QStringList& values)
{
    if (link_.QueryTable(sql, names, values))
        return true;
    Refused(session);
    session.errorText = texts::kSelectFailedServer + sql;
    return false;
}

bool LinkServerOps::QueryPage(CDbSession& session, const QString& select, const QString& condition,
                              int pageSize, int pageNumber, const QString& order,
                              QStringList& names, QStringList& values, int& total, int& pageCount)
{
    if (link_.QueryPage(select, condition, pageSize, pageNumber, order, names, values, total,
                        pageCount))
        return true;
    AppendReason(session);
    return false;
}

bool LinkServerOps::ReadBinary(CDbSession& session, const QString& sql, const QStringList& names,
                               QList<QByteArray>& buffers)
{
    QByteArray data;
    // Only the first name is sent; with an empty list value(0) gives an empty string.
    if (!link_.ReadBinary(sql, names.value(0), data)) {
        SetReason(session);
        return false;
    }
    // A successful call whose status is 0 still returns false here, unlike QueryFields which
    // returns true for no row.
    if (link_.lastStatus == 0) {
        session.lastState = 0; // no row, as on a direct session
        return false;
    }
    // The data is appended to buffers rather than replacing them; with no names the call succeeds
    // and appends nothing.
    if (!names.isEmpty())
        buffers.append(data);
    return true;
}

bool LinkServerOps::InsertRecord(CDbSession& session, const QString& sql, const QStringList& names,
                                 const QStringList& values)
{
    // A count mismatch sets lastState to -1 here, while Update and UpdateBinaryRecord leave
    // lastState alone.
    if (!PairsUp(session, names.size(), values.size())) {
        session.lastState = -1;
        return false;
    }
    if (link_.InsertRecord(sql, names, values))
        return true;
    // lastState becomes -1 only when the link gave a reason.
    if (AppendReason(session))
        session.lastState = -1;
    return false;
}

int LinkServerOps::InsertUidRecord(CDbSession& session, QString& id, const QString& sql,
                                   const QStringList& names, const QStringList& values)
{
    if (!PairsUp(session, names.size(), values.size())) {
        session.lastState = -1;
        // -2 marks a count mismatch, -1 a failure at the link and 1 success.
        return -2;
    }
    if (link_.InsertUidRecord(id, sql, names, values))
        return 1;
    AppendReason(session);
    return -1;
}

// The server's refusal (one that does not know the request, too) leaves the session's texts
// alone: the caller inserts the rows one by one next.
bool LinkServerOps::InsertRecordBatch(CDbSession&, const QList<RecordInsert>& rows,
                                      QStringList* ids)
{
    // One row with mismatched counts rejects the whole batch before the link is called.
    for (const RecordInsert& row : rows) {
        if (row.names.size() != row.values.size())
            return false;
    }
    return link_.InsertRecordBatch(rows, ids);
}

bool LinkServerOps::Update(CDbSession& session, const QString& sql, const QStringList& names,
                           const QStringList& values)
{
    if (!PairsUp(session, names.size(), values.size()))
        return false;
    if (link_.Update(sql, names, values))
        return true;
    AppendReason(session);
    return false;
}

bool LinkServerOps::UpdateBinaryRecord(CDbSession& session, const QString& sql,
                                       const QStringList& names, const QList<QByteArray>& buffers)
{
    if (!PairsUp(session, names.size(), buffers.size()))
        return false;
    // Only the first name and the first buffer are passed to the link.
    if (link_.UpdateBinaryRecord(sql, names.value(0), buffers.value(0)))
        return true;
    AppendReason(session);
    return false;
}

bool LinkServerOps::BeginTrans(CDbSession& session)
{
    return Transaction(session, link_.BeginTrans());
}

bool LinkServerOps::CommitTrans(CDbSession& session)
{
    return Transaction(session, link_.CommitTrans());
}

bool LinkServerOps::RollbackTrans(CDbSession& session)
{
    return Transaction(session, link_.RollbackTrans());
}

// A failed transaction request leaves the server's reason (or the transport's) in
// errorDetail, where the session takes it from.
bool LinkServerOps::Transaction(CDbSession& session, bool done) const
{
    // Nothing is written to errorText here; the link's result passes through unchanged.
    if (!done)
        Refused(session);
    return done;
}

QString LinkServerOps::GetClientIp(CDbSession& session)
{
    // Sends the link's fixed request text through CallServer, with its error handling.
    return CallServer(session, link::kGetIpText);
}

QString LinkServerOps::CallServer(CDbSession& session, const QString& text)
{
    const QString answer = link_.CallServer(text);
    // A status below 1 counts as failure, yet the answer text is returned either way.
    if (link_.lastStatus < 1)
        Refused(session);
    return answer;
}

CServerLink* ServerLinkOf(CDbSession& session)
{
    // dynamic_cast gives null when Server() is null or another ServerOps implementation.
    auto* ops = dynamic_cast<LinkServerOps*>(session.Server());
    return ops ? &ops->link() : nullptr;
}

QString ServerRefusal(CDbSession& session)
{
    // Only a server-mode session with a LinkServerOps link and lastStatus exactly -1 yields the
    // text; any other status gives an empty string.
    const CServerLink* link = session.useServer ? ServerLinkOf(session) : nullptr;
    return link && link->lastStatus == -1 ? link->lastError : QString();
}

} // namespace zk
