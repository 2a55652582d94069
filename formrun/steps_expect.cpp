// The checks: expect message, messages, error, printed, text, rows, cell,
// sql, clipboard, enabled, visible, checked, picture.

#include "formrun/form_runner.h"
#include "formrun/script_interaction.h"
#include "formrun/step_file.h"
#include "formrun/step_support.h"
#include "formrun/step_vocabulary.h"
#include "forms/controls/control_values.h"
#include "forms/controls/zk_picture.h"
#include "forms/controls/zk_tree.h"
#include "forms/controls/zk_tree_ctrl.h"
#include "forms/controls/zk_tree_list.h"
#include "forms/grid/list_ctrl_ex.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zk::formrun {

namespace {

// Equal texts pass; otherwise the step fails with what was there.
StepResult Compare(const QString& found, const QString& expected)
{
    // The comparison is exact and case-sensitive; on failure, the text found is quoted with
    // QuoteText.
    if (found == expected)
        return StepResult::Ok();
    return StepResult::Fail(QuoteText(found));
}

StepResult Flag(bool found, const QString& expected, const QString& yes, const QString& no)
{
    // The expected word becomes a bool by comparing it with `yes`, and that bool is matched
    // against the state. For example, with yes "on", an expected "off" and a checked item, true
    // differs from false, so the step fails and reports "on". Any word other than `yes` counts as
    // its negative.
    if (found == (expected == yes))
        return StepResult::Ok();
    return StepResult::Fail(found ? yes : no);
}

StepResult Message(FormRunner& runner, const Step& step)
{
    // Only the last box in the recorded list is compared; the boxes before it are seen only
    // through expect messages.
    const QList<BoxRequest>& boxes = runner.Interaction().ActionBoxes();
    if (boxes.isEmpty())
        return StepResult::Fail(QStringLiteral("没有消息框"));
    return Compare(boxes.last().text, step.args[0]);
}

StepResult Messages(FormRunner& runner, const Step& step)
{
    const qsizetype count = runner.Interaction().ActionBoxes().size();
    // The argument was parsed as a Number, so toInt yields its value; on a mismatch every recorded
    // box's text is listed in order, quoted and separated by spaces.
    if (count == step.args[0].toInt())
        return StepResult::Ok();
    QStringList texts;
    for (const BoxRequest& box : runner.Interaction().ActionBoxes())
        texts.append(QuoteText(box.text));
    return StepResult::Fail(QStringLiteral("%1 个消息框 %2").arg(count).arg(texts.join(u' ')));
}

StepResult Error(FormRunner& runner, const Step& step)
{
    const std::optional<QString>& failure = runner.Interaction().ActionFailure();
    // No recorded failure fails the step whatever text was expected.
    if (!failure)
        return StepResult::Fail(QStringLiteral("没有失败的运行"));
    // A substring match: a fragment of the failure text is enough to pass.
    if (failure->contains(step.args[0]))
        return StepResult::Ok();
    return StepResult::Fail(QuoteText(*failure));
}

StepResult Printed(FormRunner& runner, const Step& step)
{
    const QStringList files = runner.Interaction().ActionPrinted();
    // Only the number of printed files is checked; their names are not compared.
    if (files.size() == step.args[0].toInt())
        return StepResult::Ok();
    return StepResult::Fail(QStringLiteral("%1 个打印任务").arg(files.size()));
}

StepResult Text(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = runner.Control(step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    // GetControlValue reads the control's value as text, so any control that Control resolves can
    // be checked this way.
    return Compare(GetControlValue(control), step.args[1]);
}

StepResult Rows(FormRunner& runner, const Step& step)
{
    QString problem;
    // Grid resolves the reference to a grid or fills problem, so a control of another kind fails
    // here with that text.
    CListCtrlEx* grid = runner.Grid(step.args[0], problem);
    if (!grid)
        return StepResult::Fail(problem);
    if (grid->RowCount() == step.args[1].toInt())
        return StepResult::Ok();
    return StepResult::Fail(QString::number(grid->RowCount()));
}

StepResult Cell(FormRunner& runner, const Step& step)
{
    QString problem;
    CListCtrlEx* grid = runner.Grid(step.args[0], problem);
    if (!grid)
        return StepResult::Fail(problem);
    // Rows and columns are one-based in the step: "expect cell 5 2 1 …" reads CellText(1, 0).
    const std::optional<int> row =
        IndexOf(step.args[1], grid->RowCount(), QStringLiteral("行"), problem);
    // The column is checked only once the row is valid, so problem holds the first error found and
    // is not overwritten.
    const std::optional<int> column =
        row ? IndexOf(step.args[2], grid->ColumnCount(), QStringLiteral("列"), problem)
            : std::nullopt;
    if (!row || !column)
        return StepResult::Fail(problem);
    return Compare(grid->CellText(*row, *column), step.args[3]);
}

StepResult Sql(FormRunner& runner, const Step& step)
{
    QStringList lines;
    QString error;
    // A query that fails reports the database's error text after a fixed prefix, and nothing is
    // compared.
    if (!runner.Query(step.args[0], lines, error))
        return StepResult::Fail(QStringLiteral("查询失败: ") + error);
    // The result's lines are joined with line breaks, so an expected answer of several rows
    // separates them with line breaks in the step's text.
    return Compare(lines.join(u'\n'), step.args[1]);
}

StepResult Clipboard(FormRunner&, const Step& step)
{
    // The runner is not used; the application-wide clipboard is read as plain text at the moment
    // the step runs.
    return Compare(QGuiApplication::clipboard()->text(), step.args[0]);
}

StepResult Enabled(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = runner.Control(step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    return Flag(control->isEnabled(), step.args[1], QStringLiteral("yes"), QStringLiteral("no"));
}

StepResult Visible(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = runner.Control(step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    // isVisibleTo the control's own window asks whether it would be shown if the window were, so
    // the answer does not depend on the window itself being shown.
    return Flag(control->isVisibleTo(control->window()), step.args[1], QStringLiteral("yes"),
                QStringLiteral("no"));
}

StepResult Checked(FormRunner& runner, const Step& step)
{
    QString problem;
    CZkTreeCtrl* tree = runner.Tree(step.args[0], problem);
    if (!tree)
        return StepResult::Fail(problem);
    // The lookup is handed the first top-level item as its start; a uid argument that is not a
    // number becomes 0.
    QTreeWidgetItem* item = FindItemByUid(*tree, tree->topLevelItem(0), step.args[1].toInt());
    if (!item)
        return StepResult::Fail(QStringLiteral("树中没有 uid 为 %1 的项").arg(step.args[1]));
    return Flag(IsItemChecked(item), step.args[2], QStringLiteral("on"), QStringLiteral("off"));
}

// Counts every descendant but not the node itself: a root with two children, one of which has
// three children of its own, gives 2 + 3 = 5.
int CountRows(const ZkTree& node)
{
    int rows = 0;
    for (const auto& child : node.children)
        rows += 1 + CountRows(*child);
    return rows;
}

// What a picture control shows: "none", the picture's size "WxH", "chart",
// or "tree list N" with the number of rows loaded.
QString PictureState(const ZkPicture& picture)
{
    // The TreeList mode breaks out to the shared code below, as does any mode this switch does not
    // list.
    switch (picture.Mode()) {
    case ZkPicture::DisplayMode::Picture:
        if (!picture.HasPicture())
            return QStringLiteral("none");
        return QStringLiteral("%1x%2")
            .arg(picture.Picture().width())
            .arg(picture.Picture().height());
    case ZkPicture::DisplayMode::Chart:
        return QStringLiteral("chart");
    case ZkPicture::DisplayMode::TreeList:
        break;
    }
    const ZkTreeList* list = TreeListOf(picture);
    // In tree-list mode, a missing list reports zero rows: "tree list 0".
    return QStringLiteral("tree list %1").arg(list ? CountRows(list->BodyRoot()) : 0);
}

StepResult PictureShown(FormRunner& runner, const Step& step)
{
    QString problem;
    QWidget* control = runner.Control(step.args[0], problem);
    if (!control)
        return StepResult::Fail(problem);
    // Control resolves any control, so the picture type is checked here to give its own failure
    // text.
    const auto* picture = qobject_cast<const ZkPicture*>(control);
    if (!picture)
        return StepResult::Fail(QStringLiteral("控件 %1 不是图片控件").arg(step.args[0]));
    return Compare(PictureState(*picture), step.args[1]);
}

} // namespace

// Each entry's argument kinds line up with the indices its function reads: for expect cell,
// args[0] to args[2] are the grid, row and column, and args[3] is the text.
std::vector<StepEntry> ExpectSteps()
{
    using A = ArgKind;
    using R = StepEntry::Role;
    // The first word of each pair is the one passed to Flag as `yes`, so it is the word that means
    // true.
    const QStringList yesNo{QStringLiteral("yes"), QStringLiteral("no")};
    const QStringList onOff{QStringLiteral("on"), QStringLiteral("off")};
    return {
        {QStringLiteral("expect message"),
         {A::Text},
         {},
         Message,
         R::Expect,
         QStringLiteral("expect message \"text\"")},
        {QStringLiteral("expect messages"),
         {A::Number},
         {},
         Messages,
         R::Expect,
         QStringLiteral("expect messages N")},
        {QStringLiteral("expect error"),
         {A::Text},
         {},
         Error,
         R::Expect,
         QStringLiteral("expect error \"text\"")},
        {QStringLiteral("expect printed"),
         {A::Number},
         {},
         Printed,
         R::Expect,
         QStringLiteral("expect printed N")},
        {QStringLiteral("expect text"),
         {A::Reference, A::Text},
         {},
         Text,
         R::Expect,
         QStringLiteral("expect text REF \"text\"")},
        {QStringLiteral("expect rows"),
         {A::Number, A::Number},
         {},
         Rows,
         R::Expect,
         QStringLiteral("expect rows GRID N")},
        {QStringLiteral("expect cell"),
         {A::Number, A::Number, A::Number, A::Text},
         {},
         Cell,
         R::Expect,
         QStringLiteral("expect cell GRID ROW COL \"text\"")},
        {QStringLiteral("expect sql"),
         {A::Text, A::Text},
         {},
         Sql,
         R::Expect,
         QStringLiteral("expect sql \"SELECT …\" \"rows\"")},
        {QStringLiteral("expect clipboard"),
         {A::Text},
         {},
         Clipboard,
         R::Expect,
         QStringLiteral("expect clipboard \"text\"")},
        {QStringLiteral("expect enabled"),
         {A::Reference, A::Choice},
         yesNo,
         Enabled,
         R::Expect,
         QStringLiteral("expect enabled REF yes|no")},
        {QStringLiteral("expect visible"),
         {A::Reference, A::Choice},
         yesNo,
         Visible,
         R::Expect,
         QStringLiteral("expect visible REF yes|no")},
        {QStringLiteral("expect checked"),
         {A::Number, A::Number, A::Choice},
         onOff,
         Checked,
         R::Expect,
         QStringLiteral("expect checked TREE UID on|off")},
        {QStringLiteral("expect picture"),
         {A::Reference, A::Text},
         {},
         PictureShown,
         R::Expect,
         QStringLiteral("expect picture REF \"none|WxH|chart|tree list N\"")},
    };
}

} // namespace zk::formrun
