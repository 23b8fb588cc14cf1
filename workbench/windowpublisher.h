#pragma once
// Where finished runs publish besides their pages: the Batch Runs page's
// status bar and result grid, and the server for a client's runs.
#include <QPointer>
#include <functional>
#include <string>

#include "core/run/runview.h"

namespace varno {

class TStatusbar;
class TStringGrid;

class Windowpublisher final : public Publisher {
public:
    Windowpublisher(TStatusbar& batchstatus, TStringGrid& batchgrid);

    void setbatchstatus(int panel, const std::string& text) override;
    void setbatchrow(int row, const std::vector<Batchcell>& cells) override;
    // Through the sender; without a connection to a server the result is
    // not sent, and the user is told so.
    void sendresult(const std::string& message) override;
    // Through the sender too; without a connection nothing is sent, and the
    // failure has been told already.
    void sendfailure(std::int32_t runno, std::int32_t split, const std::string& reason) override;
    // Sends a result message to the server; false when none is connected.
    void setsender(std::function<bool(const std::string&)> sender) { sender_ = std::move(sender); }
    void treesaved(const std::filesystem::path& file) override;
    // Told of every tree file written.
    void settreesaved(std::function<void(const std::filesystem::path&)> told) { treesaved_ = std::move(told); }

private:
    TStatusbar& batchstatus_;
    TStringGrid& batchgrid_;
    std::function<bool(const std::string&)> sender_;
    std::function<void(const std::filesystem::path&)> treesaved_;
};

}  // namespace varno
