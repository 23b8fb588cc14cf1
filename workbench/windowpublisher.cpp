/*
 * Hands the texts of finished runs to the batch status bar and grid, and results, failures and
 * saved tree files to callbacks that may be unset. The two widgets are held by reference and must
 * outlive the publisher.
 */
#include "workbench/windowpublisher.h"

#include <algorithm>

#include "core/run/prompter.h"
#include "workbench/engine/failuremessage.h"
#include "workbench/widgets/qtext.h"
#include "workbench/widgets/statusbar.h"
#include "workbench/widgets/stringgrid.h"

namespace varno {

Windowpublisher::Windowpublisher(TStatusbar& batchstatus, TStringGrid& batchgrid)
    : batchstatus_(batchstatus), batchgrid_(batchgrid) {}

void Windowpublisher::setbatchstatus(int panel, const std::string& text) {
    batchstatus_.setpanel(panel, qtext(text));
}

void Windowpublisher::setbatchrow(int row, const std::vector<Batchcell>& cells) {
    // Row 0 holds the column titles, so it is never written from here.
    if (row < 1) return;
    // The row count includes the titles: writing row 5 needs a count of 6. The grid only grows
    // here.
    if (batchgrid_.rowcount() <= row) batchgrid_.setrowcount(row + 1);
    // An empty cell leaves the text already in the grid.
    for (int col = 0; col < static_cast<int>(cells.size()); ++col)
        if (const Batchcell& cell = cells[static_cast<std::size_t>(col)]) batchgrid_.setcell(col, row, qtext(*cell));
}

void Windowpublisher::sendresult(const std::string& message) {
    // An unset sender and one that returns false both lead to the message.
    if (sender_ && sender_(message)) return;
    prompter().message("This machine is not connected to a server, so the result " + message + " was not sent.");
}

void Windowpublisher::sendfailure(std::int32_t runno, std::int32_t split, const std::string& reason) {
    if (sender_) sender_(failuremessage(runno, split, reason));
}

void Windowpublisher::treesaved(const std::filesystem::path& file) {
    if (treesaved_) treesaved_(file);
}

}  // namespace varno
