/*
 * Gives the fuzz targets fixed answers to prompts, files on disk for readers that take paths,
 * ready demo definitions and a check that aborts. The prompter, folder and definitions are
 * function-local statics, made at first use and kept for the process, so they need no set-up order
 * among themselves. A target whose code may prompt calls quiet first; loading the demo definitions
 * does so itself.
 */
#include "fuzz/fuzzing.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

#include "core/data/catalogue.h"
#include "core/run/prompter.h"
#include "platform/inifile.h"

namespace varno::fuzzing {
namespace {

namespace fs = std::filesystem;

class Quietprompter final : public Prompter {
public:
    void message(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
    std::string input(const std::string&, const std::string& defaulttext) override { return defaulttext; }
};

class Scratchfolder {
public:
    Scratchfolder() {
        // In memory where the system offers it: the readers sync what they
        // write, which a disk makes slow for a fuzzer.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
        std::string pattern = (base / "varno-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable string. A
        // failure aborts inside expect, and path_ is only set to a folder that was made.
        if (ec || !mkdtemp(pattern.data())) expect(false, "the scratch folder cannot be made");
        path_ = pattern;
    }
    ~Scratchfolder() {
        // The error code form does not throw on a failed removal, which would end the process from
        // within a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

void quiet() {
    static Quietprompter prompter;
    // The comma expression installs the prompter as part of initializing a static, so later calls
    // do nothing. The prompter is static too and outlives the call that hands out its address.
    static const bool installed = (setprompter(&prompter), true);
    (void)installed;
}

const fs::path& scratch() {
    static const Scratchfolder folder;
    return folder.path();
}

// A name used again is truncated and rewritten, so a file lasts only until the next call with that
// name.
fs::path scratchfile(const std::string& name, std::string_view bytes) {
    const fs::path file = scratch() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then is still seen by the check
    // below.
    out.close();
    expect(static_cast<bool>(out), "a scratch file cannot be written");
    return file;
}

std::string filebytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<TData>& demodefinitions() {
    static const std::vector<TData> definitions = [] {
        quiet();
        const fs::path demo = fs::path(VARNO_SOURCE_DIR) / "demo";
        TIniFile catalogue;
        expect(static_cast<bool>(catalogue.load(demo / kCataloguename)), "the demo catalogue cannot be read");
        std::vector<TData> all;
        for (const std::string& name : datasetnames(catalogue)) {
            fs::path datadir = demo;
            all.push_back(TData::Create(catalogue, name, datadir, {demo}));
            expect(all.back().defined, "a demo dataset has no definition file");
        }
        return all;
    }();
    return definitions;
}

void expect(bool ok, const char* what) {
    if (ok) return;
    std::fputs("fuzz check failed: ", stderr);
    std::fputs(what, stderr);
    std::fputs("\n", stderr);
    // Aborting runs no static destructors, so the scratch folder and its files stay behind after a
    // failed check.
    std::abort();
}

}  // namespace varno::fuzzing
