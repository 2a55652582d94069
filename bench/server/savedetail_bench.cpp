// Saving a 1,000-line order: insert_detail on a form window whose session works
// through zk_server on PostgreSQL (new rows, keys assigned by the database and
// read back), against libpq sending the same 1,000 INSERT statements one by one
// in one transaction.

#include "bench/harness/bench_harness.h"
#include "bench/harness/silent_interaction.h"
#include "bench/server/bench_server.h"
#include "data/schema/company_init.h"
#include "data/session/db_session.h"
#include "forms/controls/control_registry.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/commands/command_families.h"
#include "runtime/commands/command_registry.h"
#include "runtime/definition/form_cache.h"
#include "runtime/form_window/form_window.h"
#include "util/program_folder.h"

#include <QApplication>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <cstdio>

namespace {

// Each side writes this many rows per run, and the check below expects exactly this count after
// one save.
constexpr int kLines = 1000;

using zk::bench::SilentInteraction;

// A grid of order lines and a button that saves them all as new lines.
const QString kForm = QStringLiteral(
    "<html version='1.0' id='0'><head title='开单' pos='0,0,800,600'/><body><dialog>"
    "<textbox id='1' pos='10,10,110,30' value='1'/>"
    "<button id='2' pos='120,10,200,30' value='保存'><ACTION><CLICK>"
    "<reset_detail target_ids='20' values='1'/>"
    "<insert_detail><detail table_id='20' insert_sql='SELECT * FROM b_line WHERE 1=0'/>"
    "</insert_detail></CLICK></ACTION></button>"
    "<table id='20' pos='10,40,790,590'><PARA><table_info><para_info "
    "parent_field='order_uid_0' parent_field_ID='1' auto_index_field='uid_0'/></table_info>"
    "<col_info><col id='1' title='行号' width='40'/>"
    "<col id='2' title='物料' width='80' field_name='material_uid_0'/>"
    "<col id='3' title='数量' width='60' field_name='qty_1'/>"
    "<col id='4' title='单价' width='60' field_name='price_1'/>"
    "<col id='5' title='备注' width='120' field_name='note_0' empty='1'/>"
    "</col_info></PARA></table></dialog></body></html>");

// Gives one line's material, quantity, price and note as a comma-joined SQL value list. For
// example, i=100 gives 100%97+1=4, 100%50+1=1 and 100%30=10, so "4,1,10.5,'第100行'". The same text
// fills the grid cells after splitting on commas, which works because the note holds no comma. It
// also goes straight into the libpq INSERT.
QString LineValues(int i)
{
    return QStringLiteral("%1,%2,%3.5,'第%4行'").arg(i % 97 + 1).arg(i % 50 + 1).arg(i % 30).arg(i);
}

// Returns the process exit code: 1 after printing why setup or the agreement check failed, 0 after
// the timing is reported.
int Run(PGconn* connection, const QString& db)
{
    // The temporary folder stands in as the program folder for the session and the server, and it
    // lives until Run returns.
    QTemporaryDir dir;
    zk::SetProgramFolderOverride(dir.path());
    zk::CDbSession direct;
    direct.SetConnectionString(db);
    QString message;
    // b_line's uid_0 is SERIAL, so the database assigns the keys that the form's save must read
    // back into the grid.
    if (!direct.Open() ||
        !zk::InitCompanyDatabase(direct, zk::CompanySetup{QStringLiteral("基准公司")}, message) ||
        !direct.Execute(QStringLiteral(
            "CREATE TABLE b_line(uid_0 SERIAL PRIMARY KEY, order_uid_0 INTEGER, "
            "material_uid_0 INTEGER, qty_1 INTEGER, price_1 NUMERIC(12,2), note_0 TEXT)"))) {
        // Either the company setup message or the session's own error may explain the failure, so
        // both are printed.
        std::fprintf(stderr, "could not set up the database: %s\n",
                     qPrintable(message + direct.errorText));
        return 1;
    }
    zk::bench::BenchServer server;
    if (!server.Start(db, dir)) {
        std::fprintf(stderr, "zk_server did not start\n");
        return 1;
    }
    const zk::ScopedServerContext context([&] { return server.Context(); });

    zk::SessionState state;
    state.userid = QStringLiteral("1");
    zk::FormCache cache;
    zk::CommandRegistry registry;
    zk::AttachAllCommandFamilies(registry);
    SilentInteraction silent;
    // The context holds pointers to the locals above. The form is declared after them, so it is
    // destroyed before they are.
    zk::AppContext app;
    app.state = &state;
    app.formCache = &cache;
    app.commands = &registry;
    app.interaction = &silent;
    std::unique_ptr<zk::D_T1> form(zk::OpenFormWindow(
        app, kForm, QString(), QString(), QStringLiteral("0"), QStringLiteral("开单"), QString()));
    // "20" is the id of the table element in kForm; a null form or a missing grid both end the
    // run.
    zk::CListCtrlEx* grid = form ? form->FindGrid(QStringLiteral("20")) : nullptr;
    if (!grid) {
        std::fprintf(stderr, "the form did not open\n");
        return 1;
    }
    // Row text is the line number i+1. Columns 1 to 4 follow the col ids of kForm. The note's
    // quotes are cut off, so "'第0行'" becomes "第0行".
    for (int i = 0; i < kLines; ++i) {
        const int row = grid->InsertRow(i, QString::number(i + 1));
        const QStringList cells = LineValues(i).split(u',');
        grid->SetCellText(row, 1, cells[0]);
        grid->SetCellText(row, 2, cells[1]);
        grid->SetCellText(row, 3, cells[2]);
        grid->SetCellText(row, 4, cells[3].mid(1, cells[3].size() - 2));
    }
    // Clicks button 2, which resets detail 20 and inserts every grid row. The check below looks
    // for these rows under order_uid_0=1, the value of textbox 1 named by parent_field_ID.
    const auto save = [&] {
        form->RunControlEvent(zk::WindowIdOfElement(2), QStringLiteral("CLICK"));
    };
    // Writes the same values under order_uid_0=2 in one transaction. Every result is cleared
    // unread, so only the row count below shows whether it worked.
    const auto plain = [&] {
        PQclear(PQexec(connection, "BEGIN"));
        for (int i = 0; i < kLines; ++i) {
            const QByteArray sql =
                QStringLiteral("INSERT INTO b_line(order_uid_0,material_uid_0,qty_1,price_1,"
                               "note_0) VALUES (2,%1)")
                    .arg(LineValues(i))
                    .toUtf8();
            PQclear(PQexec(connection, sql.constData()));
        }
        PQclear(PQexec(connection, "COMMIT"));
    };

    // Both sides write the same rows: checked once before timing.
    save();
    // Each later timed run adds another kLines rows on each side; only this first pair is checked.
    plain();
    QString saved;
    QString sent;
    direct.IsFind(QStringLiteral("SELECT COUNT(*) FROM b_line WHERE order_uid_0=1"), saved);
    direct.IsFind(QStringLiteral("SELECT COUNT(*) FROM b_line WHERE order_uid_0=2"), sent);
    // The check passes only when the silent interaction recorded no failure, both counts equal
    // kLines, and the last grid row holds a positive key read back from the database.
    if (!silent.failure.isEmpty() || saved != QString::number(kLines) || sent != saved ||
        grid->RowKey(kLines - 1) <= 0) {
        std::fprintf(stderr, "the save and libpq disagree: %s %s %s\n", qPrintable(saved),
                     qPrintable(sent), qPrintable(silent.failure));
        return 1;
    }
    // Times save against plain, paired over 7 rounds, reported with the limit "<=1.5".
    zk::bench::Report("savedetail_vs_libpq", zk::bench::PairedRatio(save, plain, 7), "<=1.5");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // ZK_TEST_PG is the PostgreSQL connection text; without it the benchmark prints a skip notice
    // and exits 0.
    const QString pg = qEnvironmentVariable("ZK_TEST_PG");
    if (pg.isEmpty()) {
        std::printf("skipped savedetail_vs_libpq: ZK_TEST_PG is not set\n");
        return 0;
    }
    return zk::bench::RunOnScratchSchema(pg, Run);
}
