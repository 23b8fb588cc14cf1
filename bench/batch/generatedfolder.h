// The comparison's continuous set of so many instances, written into a folder
// of its own under the temporary folder and removed with it at exit.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "bench/compare/generate.h"
#include "bench/silentprompter.h"
#include "core/run/prompter.h"

namespace varno {

struct Tgeneratedfolder {
    Tgeneratedfolder(const std::string& tag, int instances)
        : datadir(std::filesystem::temp_directory_path() /
                  ("varno-bench-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(instances))) {
        Silentprompter quiet;
        Prompter* previous = setprompter(&quiet);
        set = compare::writecontinuous(datadir, instances);
        setprompter(previous);
    }
    ~Tgeneratedfolder() {
        std::error_code error;
        std::filesystem::remove_all(datadir, error);
    }
    Tgeneratedfolder(const Tgeneratedfolder&) = delete;
    Tgeneratedfolder& operator=(const Tgeneratedfolder&) = delete;

    std::filesystem::path datadir;
    compare::Tgenerated set;
};

}  // namespace varno
