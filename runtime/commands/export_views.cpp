// show_report and show_table: a grid drawn as a chart, and rows loaded into
// a tree list, both by the picture control.
#include "data/session/db_session.h"
#include "data/xml/xml_nodes.h"
#include "forms/controls/argb_colour.h"
#include "forms/controls/zk_chart.h"
#include "forms/controls/zk_tree_list.h"
#include "forms/grid/grid_chart_source.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/file_form.h"
#include "runtime/commands/file_handlers.h"
#include "runtime/commands/file_support.h"
#include "runtime/commands/file_texts.h"
#include "runtime/commands/query_form.h"
#include "runtime/commands/query_support.h"
#include "util/numbers.h"

namespace zk {

namespace {

// A colour text of the definition; a text of the wrong shape is said once
// and drawn black.
quint32 Colour(D_T1& form, const QString& text, bool& complained)
{
    // ParseArgbColour reports the shape through `wellFormed`; `complained` is shared by all the
    // colours of one command, so a run of bad colours gives one message, and the parsed colour is
    // returned either way.
    bool wellFormed = true;
    const quint32 colour = ParseArgbColour(text, &wellFormed);
    if (!wellFormed && !complained) {
        ShowFormMessage(form, kArgbColourFormatError);
        complained = true;
    }
    return colour;
}

} // namespace

bool ShowReport(const CXmlNode& command, D_T1& form)
{
    const CommandParams params(command);
    // "target" names the picture control that draws the chart, "table_id" the grid it reads.
    auto* picture = qobject_cast<ZkPicture*>(QueryControl(form, params.Text("target")));
    CListCtrlEx* grid = QueryGrid(form, params.Text("table_id"));
    if (!picture || !grid) {
        SetErrorText(form, query_texts::kBadParameters);
        return false;
    }
    bool complained = false;
    ChartSettings settings;
    const CXmlNodePtr cols = params.Child("cols");
    const CXmlNodesPtr series = cols->GetChildren();
    // Series past ZkChart::kMaxSeries are ignored; each "col" child gives the grid column, colour,
    // bar width, chart type and line flag as numbers.
    for (int i = 0; i < series->GetCount() && i < ZkChart::kMaxSeries; ++i) {
        const CXmlNodePtr col = series->GetItem(i);
        ChartSeries one;
        one.dataColumn = ToInt(Attr(*col, "col"));
        one.colour = Colour(form, Attr(*col, "color"), complained);
        one.barWidth = ToInt(Attr(*col, "width"));
        one.kind = ToInt(Attr(*col, "chart_type"));
        one.lineFlag = ToInt(Attr(*col, "chart_zx"));
        settings.series.push_back(one);
    }
    // The title and the axis texts are the texts of the controls named by the *_id parameters, not
    // the parameters themselves.
    settings.title = params.ControlText(form, "title_id");
    settings.labelColumn = params.Number("sign_col");
    settings.splitWidth = params.Number("split_width");
    settings.leftSign = params.ControlText(form, "left_sign_id");
    settings.leftTitle = params.ControlText(form, "left_title_id");
    settings.rightSign = params.ControlText(form, "right_sign_id");
    settings.rightTitle = params.ControlText(form, "right_title_id");
    settings.signColour = Colour(form, params.Text("sign_color"), complained);
    // The chart reads the grid through a shared GridChartSource, and the settings are moved in, so
    // they are not used again here.
    SetChart(*picture, std::make_shared<GridChartSource>(grid), std::move(settings));
    // With no save path the chart is redrawn on screen; with one it is written to that file, a
    // relative path being taken from the program folder, and the screen is not refreshed.
    const QString savePath = params.ControlText(form, "save_path_id").trimmed();
    if (savePath.isEmpty()) {
        picture->RefreshPicture();
        return true;
    }
    if (!ExportChart(*picture, ProgramPath(savePath))) {
        SetErrorText(form, file_texts::kChartSaveFailed.arg(savePath));
        return false;
    }
    return true;
}

bool ShowTable(const CXmlNode& command, D_T1& form)
{
    const CommandParams params(command);
    // "table_id" names a picture control, and only one that holds a tree list is accepted.
    auto* picture = qobject_cast<ZkPicture*>(QueryControl(form, params.Text("table_id")));
    ZkTreeList* list = picture ? TreeListOf(*picture) : nullptr;
    if (!list) {
        SetErrorText(form, query_texts::kBadParameters);
        return false;
    }
    const CXmlNodePtr where = params.Child("para_info_where");
    // Reads the statement of attribute `name` from para_info_where, applies the conditions to it
    // with EscapedFragmentOfIdText and expands the result.
    auto prepared = [&](const char* name) {
        QString statement = Attr(*where, name);
        ApplyConditions(form, *where, ConditionRule::EscapedFragmentOfIdText, statement);
        return Expand(form, statement);
    };
    CDbSession& session = FormSession(form);
    QStringList names;
    QStringList values;
    // A failed query returns false before the list is cleared, so the rows already shown stay.
    if (!session.QueryTable(prepared("select"), names, values))
        return false;
    QStringList colours;
    const QString colourStatement = prepared("select_color");
    if (!colourStatement.isEmpty()) {
        QStringList colourNames;
        QStringList colourValues;
        if (!session.QueryTable(colourStatement, colourNames, colourValues))
            return false;
        // The first field of every row.
        const qsizetype fields = std::max<qsizetype>(1, colourNames.size());
        for (qsizetype at = 0; at < colourValues.size(); at += fields)
            colours.append(colourValues[at]);
    }
    // The old rows are removed first; a positive count from AddTreeRows means some colours were
    // malformed, and that is said once.
    list->ClearTreeRows();
    if (list->AddTreeRows(values, int(names.size()), colours, params.Number("height")) > 0)
        ShowFormMessage(form, kArgbColourFormatError);
    return true;
}

} // namespace zk
