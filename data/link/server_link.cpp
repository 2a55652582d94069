/*
 * Carries a session's database operations to the server as numbered request frames and turns the
 * replies back into the values callers expect. Each operation builds a request text, mostly fields
 * joined by GS with RS between larger parts, and passes it through Request. Request exchanges the
 * frame, records lastStatus and, unless told not to check, fills lastError. Replies with several
 * parts come back as RS-separated groups of GS-separated values, which SplitGroups and SplitValues
 * take apart. The socket's loggedIn flag, set only by Open, is the link state that IsLoggedIn
 * reports.
 */
#include "data/link/server_link.h"

#include "util/files.h"
#include "util/numbers.h"
#include "util/program_folder.h"

namespace zk {

namespace {

// The parts of a text between the separators. Results run to a million values, so the
// list is sized once and every part is made straight from its characters.
QStringList SplitAt(QStringView text, QChar separator)
{
    QStringList parts;
    parts.reserve(text.count(separator) + 1);
    qsizetype start = 0;
    // Each round searches from just past the last separator, so a separator at the very start or
    // two in a row give empty parts, which are kept.
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, start)) {
        parts.emplaceBack(text.data() + start, at - start);
        start = at + 1;
    }
    // The text after the last separator is always a part, so n separators give n + 1 parts: "a,b,"
    // split at ',' gives "a", "b" and an empty last part, and an empty text gives one empty part.
    parts.emplaceBack(text.data() + start, text.size() - start);
    return parts;
}

// Appends a whole list, taking it over when there is nothing to append to.
void AppendAll(QStringList& to, QStringList&& from)
{
    if (to.isEmpty())
        to = std::move(from);
    else
        to.append(from);
}

// The values of a group. An empty group holds no values, except where one empty
// value is the only reading that fits: a reply with rows (status > 0) always
// carries at least one value, so an empty text of a single-column result is that
// one empty value. "No rows" comes as status 0.
QStringList SplitValues(QStringView group, qsizetype columns)
{
    // With two columns an empty text gives no values, but with one column it gives [""]; the text
    // "x<GS>y<GS>z<GS>w" of a two-column result gives four values, that is two rows of two.
    // Passing columns 0, as the name groups do, makes an empty group give no names.
    if (group.isEmpty() && columns != 1)
        return {};
    return SplitAt(group, link::GS.front());
}

// For names a, b and values 1, 2 the text is sql RS a GS b RS 1 GS 2.
QString Joined(const QString& sql, const QStringList& names, const QStringList& values)
{
    return sql + link::RS + names.join(link::GS) + link::RS + values.join(link::GS);
}

// A file name that stays inside the temp folder whatever the record says.
QString SafeFileName(QString name)
{
    // Replacing each path separator and NUL keeps the name a single component: "../x" becomes
    // ".._x", which still lands inside the folder.
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\' || c == QChar(0))
            c = u'_';
    }
    return name;
}

} // namespace

// Only stores the address. A connection that already stands is kept, so the new address is used
// when Open next has to connect.
void CServerLink::SetServer(const QString& serverHost, int serverPort)
{
    host = serverHost;
    port = serverPort;
}

int CServerLink::Request(qint32 code, const QString& text, Check check, ServerReply& reply,
                         const QByteArray& binary)
{
    // When no reply arrived, the status is forced to -2, so callers can tell a failed transport
    // from a negative status the server sent.
    const bool carried = ExchangeFrame(socket, code, text, binary, reply);
    if (!carried)
        reply.status = -2;
    lastStatus = reply.status;
    // Check::None leaves lastError untouched, so Close's command cannot overwrite the reason of an
    // earlier failure.
    if (check == Check::None)
        return reply.status;
    lastError.clear();
    // A failed transport picks its text by cause: an oversized reply, a request checked as
    // Connection, or else a general network error.
    if (!carried)
        lastError = reply.failure == FrameFailure::TooLarge ? link::kReplyTooLarge
                    : check == Check::Connection            ? link::kCannotConnect
                                                            : link::kNetworkError;
    else if (reply.status < 0)
        lastError = reply.serverMessage;
    else if (reply.status == 0)
        reply.text.clear();
    return reply.status;
}

bool CServerLink::Open()
{
    // CheckPeer closes a socket whose peer left or sent stray bytes and clears both flags, so a
    // dead link is reconnected below instead of being reported as logged in.
    if (socket.connected)
        socket.CheckPeer();
    if (socket.loggedIn && socket.connected)
        return true;
    // A socket that is connected but not logged in skips Connect and logs in over the existing
    // connection.
    if (!socket.connected && !socket.Connect(host, port)) {
        lastError = link::kCannotConnect;
        lastStatus = -2; // the network, not the server
        return false;
    }
    ServerReply reply;
    // The open command runs only after the token got a status of at least 1. Any failure closes
    // the socket, so the next Open starts from a new connection.
    if (Request(link::kLogin, token_, Check::Common, reply) >= 1 &&
        Request(link::kCommand, link::kOpenText, Check::Common, reply) >= 1)
        socket.loggedIn = true;
    else
        socket.Close();
    return socket.loggedIn;
}

void CServerLink::Close()
{
    // The command has to go before socket.Close, which clears loggedIn and drops the connection.
    if (socket.loggedIn) {
        ServerReply reply;
        Request(link::kCommand, link::kCloseText, Check::None, reply);
    }
    socket.Close();
}

bool CServerLink::IsLoggedIn()
{
    if (socket.connected)
        socket.CheckPeer();
    return socket.loggedIn && socket.connected;
}

QString CServerLink::GetDbType()
{
    ServerReply reply;
    // A status of 0 also gives "0", since only a reply with rows counts as an answer.
    return Request(link::kCommand, link::kTypeText, Check::Common, reply) >= 1
               ? reply.text
               : QStringLiteral("0");
}

bool CServerLink::Execute(const QString& sql)
{
    ServerReply reply;
    // Only a positive status counts here, while InsertRecord and Update also accept status 0.
    return Request(link::kCommand, sql, Check::Common, reply) > 0;
}

bool CServerLink::Exists(const QString& sql)
{
    ServerReply reply;
    return Request(link::kExists, sql, Check::Common, reply) > 0;
}

int CServerLink::IsFind(const QString& sql, QString& value)
{
    ServerReply reply;
    const int status = Request(link::kIsFind, sql, Check::Common, reply);
    value = status > 0 ? reply.text : QString();
    // Every negative status, including -2 for a failed transport, folds into -1.
    return status > 0 ? 1 : status == 0 ? 0 : -1;
}

int CServerLink::QueryList(const QString& sql, QStringList& values)
{
    values.clear();
    ServerReply reply;
    // Check::Connection makes a failed transport report the cannot-connect text rather than the
    // network-error text.
    const int status = Request(link::kQueryList, sql, Check::Connection, reply);
    if (status <= 0)
        return status == 0 ? 0 : -1;
    // Split without SplitValues, so a reply with rows and an empty text gives one empty value.
    values = SplitAt(reply.text, link::GS.front());
    return 1;
}

bool CServerLink::QueryFields(const QString& sql, const QStringList& names, QStringList& values)
{
    values.clear();
    ServerReply reply;
    // The request text is the statement followed by each field name, all joined by GS.
    if (Request(link::kQueryFields, sql + link::GS + names.join(link::GS), Check::Connection,
                reply) < 0)
        return false;
    // Status 0 returns true with the list left empty; only a negative status fails.
    if (reply.status > 0)
        values = SplitValues(reply.text, names.size());
    return true;
}

bool CServerLink::SplitGroups(const QString& text, int count, QList<QStringView>& groups)
{
    // The count check catches a reply with missing or extra groups; lastError is set here because
    // Request saw success.
    groups = QStringView(text).split(link::RS.front());
    if (groups.size() == count)
        return true;
    lastError = link::kBadResultFormat;
    return false;
}

bool CServerLink::QueryTable(const QString& sql, QStringList& names, QStringList& values)
{
    ServerReply reply;
    if (Request(link::kQueryTable, sql, Check::Connection, reply) < 0)
        return false;
    // Status 0 leaves both lists as they were; QueryTable appends and never clears.
    if (reply.status == 0)
        return true; // no rows: nothing added
    QList<QStringView> groups;
    if (!SplitGroups(reply.text, 2, groups))
        return false;
    const QStringList columns = SplitValues(groups[0], 0);
    names += columns;
    AppendAll(values, SplitValues(groups[1], columns.size()));
    return true;
}

bool CServerLink::QueryPage(const QString& select, const QString& condition, int pageSize,
                            int pageNumber, const QString& order, QStringList& names,
                            QStringList& values, int& total, int& pageCount)
{
    // Five fields joined by GS: select, condition, page size, page number and order. pageSize 20
    // and pageNumber 3 travel as the texts "20" and "3".
    const QString text = select + link::GS + condition + link::GS + QString::number(pageSize) +
                         link::GS + QString::number(pageNumber) + link::GS + order;
    ServerReply reply;
    if (Request(link::kQueryPage, text, Check::Common, reply) < 0)
        return false;
    if (reply.status == 0) {
        total = 0; // nothing matched: names, values and the page count stay as they are
        return true;
    }
    QList<QStringView> groups;
    // The four groups are the total row count, the page count, the column names and the values of
    // the page.
    if (!SplitGroups(reply.text, 4, groups))
        return false;
    total = ToInt(groups[0].toString());
    pageCount = ToInt(groups[1].toString());
    const QStringList columns = SplitValues(groups[2], 0);
    names += columns;
    AppendAll(values, SplitValues(groups[3], columns.size()));
    return true;
}

bool CServerLink::ReadBinary(const QString& sql, const QString& firstName, QByteArray& data)
{
    ServerReply reply;
    // Status 0 still succeeds and hands back whatever binary the reply holds.
    if (Request(link::kReadBinary, sql + link::GS + firstName, Check::Common, reply) < 0)
        return false;
    data = reply.binary;
    return true;
}

bool CServerLink::InsertRecord(const QString& sql, const QStringList& names,
                               const QStringList& values)
{
    ServerReply reply;
    // Any status of 0 or more counts as success.
    return Request(link::kInsertRecord, Joined(sql, names, values), Check::Connection, reply) >= 0;
}

bool CServerLink::InsertUidRecord(QString& id, const QString& sql, const QStringList& names,
                                  const QStringList& values)
{
    ServerReply reply;
    if (Request(link::kInsertUidRecord, Joined(sql, names, values), Check::Connection, reply) < 0)
        return false;
    // The new row's identity is the reply's text, given even when the status is 0.
    id = reply.text;
    return true;
}

bool CServerLink::InsertRecordBatch(const QList<RecordInsert>& rows, QStringList* ids)
{
    // The text opens with a flag, "1" when ids are wanted, and each row follows its own FS: two
    // rows give flag FS row1 FS row2.
    QString text = ids ? QStringLiteral("1") : QStringLiteral("0");
    for (const RecordInsert& row : rows) {
        const QString joined = Joined(row.sql, row.names, row.values);
        // A text holding the row separator would split its row: such rows go one by one.
        if (joined.contains(link::FS))
            return false;
        text += link::FS + joined;
    }
    ServerReply reply;
    // Unlike the single inserts, the batch needs a status of at least 1.
    if (Request(link::kInsertRecordBatch, text, Check::Connection, reply) < 1)
        return false;
    if (!ids)
        return true;
    // Ids come back joined by GS. A count other than one per row fails without touching ids.
    const QStringList found = reply.text.split(link::GS);
    if (found.size() != rows.size())
        return false;
    ids->append(found);
    return true;
}

bool CServerLink::Update(const QString& sql, const QStringList& names, const QStringList& values)
{
    ServerReply reply;
    return Request(link::kUpdate, Joined(sql, names, values), Check::Connection, reply) >= 0;
}

bool CServerLink::UpdateBinaryRecord(const QString& sql, const QString& firstName,
                                     const QByteArray& data)
{
    ServerReply reply;
    // The bytes travel as the frame's binary payload; the text only names the statement and the
    // field.
    return Request(link::kUpdateBinary, sql + link::GS + firstName, Check::Connection, reply,
                   data) >= 0;
}

bool CServerLink::Transaction(const QString& text)
{
    // Checked like any request, so that a refused commit brings the server's reason.
    ServerReply reply;
    return Request(link::kCommand, text, Check::Common, reply) >= 1;
}

bool CServerLink::BeginTrans()
{
    return Transaction(link::kBeginTransText);
}

bool CServerLink::CommitTrans()
{
    return Transaction(link::kCommitTransText);
}

bool CServerLink::RollbackTrans()
{
    return Transaction(link::kRollbackTransText);
}

QString CServerLink::CallServer(const QString& text)
{
    ServerReply reply;
    return Request(link::kCallServer, text, Check::Common, reply) >= 1 ? reply.text
                                                                       : QStringLiteral("0");
}

QString CServerLink::FileRequest(const QString& verb, const QString& table, const QString& recordId,
                                 const QString& format) const
{
    // Four fields joined by GS, for example the verb, "orders", "17" and "pdf".
    return verb + link::GS + table + link::GS + recordId + link::GS + format;
}

bool CServerLink::Upload(const QString& table, const QString& recordId, const QString& format,
                         const QByteArray& bytes)
{
    ServerReply reply;
    return Request(link::kFile, FileRequest(link::kUploadVerb, table, recordId, format),
                   Check::Connection, reply, bytes) >= 0;
}

bool CServerLink::Download(const QString& table, const QString& recordId, const QString& format,
                           const QString& fileName, QString& localPath)
{
    ServerReply reply;
    // The store answers a missing file with the no-such-file text rather than a negative status,
    // so both are checked.
    if (Request(link::kFile, FileRequest(link::kDownloadVerb, table, recordId, format),
                Check::Connection, reply) <= 0 ||
        reply.text == link::kNoSuchFile)
        return false;
    const QString folder = ProgramFolder() + QStringLiteral("temp/");
    // A file stored without a format keeps its bare name.
    const QString path =
        folder + SafeFileName(format.isEmpty() ? fileName : fileName + u'.' + format);
    if (!CreateFolder(folder) || !WriteFileBytes(path, reply.binary)) {
        // The error names the full path, and localPath stays unchanged on every failure.
        lastError = QStringLiteral("不能写入文件:") + path;
        return false;
    }
    localPath = path;
    return true;
}

bool CServerLink::Delete(const QString& table, const QString& recordId, const QString& format)
{
    ServerReply reply;
    // As in Download, a positive status with the no-such-file text still counts as failure.
    return Request(link::kFile, FileRequest(link::kDeleteVerb, table, recordId, format),
                   Check::Connection, reply) > 0 &&
           reply.text != link::kNoSuchFile;
}

} // namespace zk
