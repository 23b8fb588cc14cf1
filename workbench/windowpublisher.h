#pragma once
// Where finished runs publish besides their pages: the Batch Runs page's
// status bar and result grid, and the server for a client's runs.
#include <QPointer>

#include "core/runview.h"

namespace varno {

class TStatusbar;
class TStringGrid;

class Windowpublisher final : public Publisher {
public:
    Windowpublisher(TStatusbar& batchstatus, TStringGrid& batchgrid);

    void setbatchstatus(int panel, const std::string& text) override;
    void setbatchrow(int row, const std::vector<Batchcell>& cells) override;
    // Without a connection to a server the result is not sent, and the user
    // is told so.
    void sendresult(const std::string& message) override;
    void treesaved(const std::filesystem::path& file) override;

private:
    TStatusbar& batchstatus_;
    TStringGrid& batchgrid_;
};

}  // namespace varno
