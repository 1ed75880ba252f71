/*
 * Measures the register form opening, searching and switching selections, against a plain table or
 * plain SQL over the same items. The form and its table are shared by the cases, so the order
 * counts: the opening case closes the table again and again, while the later ones need it open and
 * on the item-number index. The text written to the last item at the start is what the search
 * looks for.
 */
#include "RegisterBench.h"

#include "BenchData.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "PlainWindows.h"
#include "WindowQueries.h"
#include "data/datafile.h"
#include "data/tabell/Tableuni.h"
#include "items/Velgvare.h"
#include "widgets/DbGrid.h"

#include <QSqlDatabase>
#include <cstdio>

using namespace bench;

void RunRegisterCases(const Run& run)
{
    Base& base = run.base;
    const char* name = run.name;
    const QByteArray items = run.items();
    const QByteArray last = benchdata::itemNumber(benchdata::kItems - 1).toUtf8();
    base.run("UPDATE " + items + " SET \"Interntekst\" = 'unik hylle' WHERE \"Varenr\" = " + base.placeholder(1), {last});
    TVareUttakForm form;
    Table& t = *DataFiler()->table(QStringLiteral("VareRegister"));
    if (run.wants("register_open")) {
        const double ours = medianMs([&] {
            // Closed first, so that a run does not start from the table the run before left open.
            CloseTable(t);
            form.show();
            form.grab(); // the first rows, painted
            form.hide();
        });
        // The window made once, as the register window is.
        int failed = 0;
        const double plain = PlainTableMs(QSqlDatabase::database(run.qt, false), ItemsShown(run),
                                          form.DBGrid->size(), false, 7, &failed);
        // Timed for the note in the report; the time set against ours is the plain window's.
        const double sql = medianMs([&] {
            base.run("SELECT COUNT(*) FROM " + items, {});
            base.run("SELECT * FROM " + items + " ORDER BY \"Varenr\", \"_rowkey\" LIMIT 64", {});
        });
        if (failed > 0)
            std::fprintf(stderr, "%s.register_open: the plain window's query failed\n", name);
        report(name, "register_open", ours, plain,
               (" (100,000 items; the count and first rows in plain SQL " + QByteArray::number(sql, 'f', 3) + " ms)").constData());
    }
    // The opening case may have been left out, so the table's state is not known here.
    if (!t.isOpen())
        OpenTable(t);

    SetIndex(t, QStringLiteral("VARENR"));
    // Both functions give the position counted from 1, or 0 when the text is not there, hence the
    // "> 0" in the select.
    const QByteArray find = run.pg() ? "strpos" : "instr";
    if (run.wants("register_search"))
        compare(name, "register_search", [&] {
            form.LetITekst(QStringLiteral("UNIK HYLLE"), false);
            if (t.fieldByName(QStringLiteral("Varenr"))->asString() != QString::fromUtf8(last))
                std::fprintf(stderr, "register_search: wrong item\n");
        }, [&] {
            // upper() turns the stored "unik hylle" into the "UNIK HYLLE" that is bound; a text
            // bound in lower case would match nothing here.
            base.run("SELECT * FROM " + items + " WHERE " + find + "(upper(\"Varenr\"), " + base.placeholder(1) + ") > 0 OR "
                         + find + "(upper(\"Tekst\"), " + base.placeholder(2) + ") > 0 OR " + find
                         + "(upper(\"Interntekst\"), " + base.placeholder(3) + ") > 0 ORDER BY \"Varenr\", \"_rowkey\" LIMIT 1",
                     {"UNIK HYLLE", "UNIK HYLLE", "UNIK HYLLE"});
        }, " (100,000 items, only the last matches)", 3);

    if (!run.wants("register_select"))
        return;
    // Each selection as the grid shows it: filter, count and the first rows.
    const std::pair<TVareUttakForm::Utvalg, QByteArray> selections[] = {
        {TVareUttakForm::PaaLager, "\"PaaLager\" > 0"},
        {TVareUttakForm::UnderMinimum, "\"PaaLager\" < \"Minimum\""},
        {TVareUttakForm::IkkePaaLager, "\"PaaLager\" <= 0"},
        {TVareUttakForm::UtSiste3Mnd, "\"SistUt\" >= '2026-09-23 00:00:00.000'"},
    };
    double slowest = 0, itsBase = 1;
    for (const auto& [u, where] : selections) {
        const double ours = medianMs([&] {
            form.SetUtvalg(u);
            // Asks for the first cell, so that the run includes getting at a row of the selection
            // and not just setting it.
            form.DBGrid->model()->data(form.DBGrid->model()->index(0, 0));
            form.SetUtvalg(TVareUttakForm::AlleVarer);
        });
        const double plain = medianMs([&] {
            base.run("SELECT COUNT(*) FROM " + items + " WHERE " + where, {});
            base.run("SELECT * FROM " + items + " WHERE " + where + " ORDER BY \"Varenr\", \"_rowkey\" LIMIT 64", {});
            // Stands for the way back to all items, with which a run on our side ends.
            base.run("SELECT COUNT(*) FROM " + items, {});
        });
        // Keeps both times of the same selection together: with ours at 4, 9 and 6 ms and plain at
        // 3, 2 and 5 ms, 9 is reported against 2, not against the slowest plain time.
        if (ours > slowest) {
            slowest = ours;
            itsBase = plain;
        }
    }
    report(name, "register_select", slowest, itsBase, " (the slowest selection and back to all, 100,000 items)");
}
