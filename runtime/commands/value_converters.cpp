// Value converters: get_daxie (an amount in Chinese capitals), UrlEncode,
// UrlDecode, and the digests md5 and jiami_md5, with save_pass, which keeps
// a typed password for "{{password}}".

#include "data/xml/xml_node.h"
#include "forms/controls/control_values.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/app_state/login_sql.h"
#include "runtime/commands/grid_control_handlers.h"
#include "runtime/commands/grid_control_support.h"
#include "runtime/commands/query_form.h"
#include "runtime/form_window/form_window.h"
#include "util/md5.h"
#include "util/money.h"
#include "util/numbers.h"
#include "util/url_coding.h"

#include <functional>
#include <optional>

namespace zk {

namespace {

bool Fail(D_T1& form, const QString& text)
{
    SetErrorText(form, text);
    return false;
}

// The source of a converter: the cell in column `col` (from 1; 0 the row's
// uid) of the selected row of grid `table_id`, or without a grid the text of
// control `num_id`. nullopt, with the failure text set, when there is none.
std::optional<QString> ConverterSource(D_T1& form, const CXmlNode& parameters)
{
    const QString tableId = Attr(parameters, "table_id");
    if (!tableId.isEmpty()) {
        const CListCtrlEx* grid = QueryGrid(form, tableId);
        const int row = grid ? grid->FirstSelectedRow() : -1;
        if (row < 0) {
            Fail(form, query_texts::kSelectRecord);
            return std::nullopt;
        }
        const int column1 = ToInt(Attr(parameters, "col"));
        return column1 == 0 ? QString::number(grid->RowKey(row)) : grid->CellText(row, column1 - 1);
    }
    const QString numId = Attr(parameters, "num_id");
    if (numId.isEmpty()) {
        Fail(form, grid_texts::kNumIdMissing);
        return std::nullopt;
    }
    return ControlWindowText(QueryControl(form, numId));
}

bool Convert(const CXmlNode& command, D_T1& form,
             const std::function<QString(const QString&)>& convert)
{
    const CXmlNodePtr parameters = command.GetChild(QStringLiteral("para_info"));
    const QString resultId = Attr(*parameters, "result_id");
    if (resultId.isEmpty())
        return Fail(form, grid_texts::kResultIdMissing);
    const std::optional<QString> source = ConverterSource(form, *parameters);
    if (!source)
        return false;
    SetControlText(QueryControl(form, resultId), convert(*source));
    return true;
}

// md5 and jiami_md5: the digest of control `values` into control `target_ids`.
bool Digest(const CXmlNode& command, D_T1& form,
            const std::function<QString(const QString&)>& digest)
{
    const QString source = Attr(command, "values");
    const QString target = Attr(command, "target_ids");
    if (source.isEmpty())
        return Fail(form, grid_texts::kValuesMissing);
    if (target.isEmpty())
        return Fail(form, grid_texts::kTargetIdsMissing);
    SetControlText(QueryControl(form, target),
                   digest(ControlWindowText(QueryControl(form, source))));
    return true;
}

} // namespace

bool GetDaxie(const CXmlNode& command, D_T1& form)
{
    return Convert(command, form, [](const QString& text) {
        return MoneyToChinese(ToReal(QString(text).remove(u',')));
    });
}

bool UrlEncodeCommand(const CXmlNode& command, D_T1& form)
{
    return Convert(command, form, [](const QString& text) { return UrlEncode(text); });
}

bool UrlDecodeCommand(const CXmlNode& command, D_T1& form)
{
    return Convert(command, form, [](const QString& text) { return UrlDecode(text); });
}

bool Md5Command(const CXmlNode& command, D_T1& form)
{
    return Digest(command, form, [](const QString& text) { return Md5Text(text); });
}

bool JiamiMd5(const CXmlNode& command, D_T1& form)
{
    // The form in which the users' passwords are stored.
    return Digest(command, form, [](const QString& text) { return LoginDigest(text); });
}

bool SavePass(const CXmlNode& command, D_T1& form)
{
    const QString source = Attr(command, "values");
    if (source.isEmpty())
        return Fail(form, grid_texts::kValuesMissing);
    form.State().password = ControlWindowText(QueryControl(form, source));
    return true;
}

} // namespace zk
