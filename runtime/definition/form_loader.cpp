/*
 * Loads the form definition text for a menu uid from one of two tables chosen by kind, decodes it,
 * and caches kind-1 results. It returns 1 with the text, 0 with the empty definition, or -1 with
 * session.errorText set.
 */
#include "runtime/definition/form_loader.h"

#include "data/session/db_session.h"
#include "forms/definition/value_forms.h"
#include "runtime/codec/form_blob.h"

namespace zk {

int LoadFormDefinition(CDbSession& session, QString& out, const QString& uid, int kind,
                       FormCache& cache)
{
    // For kind 1, a cache hit or an out that already holds text returns 1 at once, without reading
    // the database.
    if (kind == 1 && (cache.Find(uid, out) || !out.isEmpty()))
        return 1;
    // The uid goes into the statement unquoted, so only a number may.
    if ((kind != 1 && kind != 2) || !IsIntegerText(uid)) {
        out = QString::fromUtf16(kEmptyFormDefinition);
        return 0;
    }
    const QString table = kind == 1 ? QStringLiteral("c_menu_dh") : QStringLiteral("c_menu_dh_m");
    const QString sql =
        QStringLiteral("SELECT form_0 FROM %1 WHERE uid_0=%2").arg(table, uid.trimmed());
    QList<QByteArray> buffers;
    // Set to -1 so that a failed read that leaves it at 0 can be told apart; that case yields the
    // empty definition instead of an error.
    session.lastState = -1;
    if (!session.ReadBinary(sql, {QStringLiteral("form_0")}, buffers)) {
        if (session.lastState != 0)
            return -1;
        out = QString::fromUtf16(kEmptyFormDefinition);
        return 0;
    }
    const QByteArray blob = buffers.value(0);
    if (blob.isEmpty()) {
        session.errorText = QStringLiteral("表单数据为空：菜单项 %1 没有保存表单定义").arg(uid);
        return -1;
    }
    bool ok = false;
    QString error;
    const QString text = DecodeFormText(blob, &ok, &error);
    if (!ok) {
        session.errorText = error;
        return -1;
    }
    out = text;
    if (kind == 1)
        cache.Store(uid, out);
    return 1;
}

} // namespace zk
