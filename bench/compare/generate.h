#pragma once
// The generated datasets of the comparison, written as a user brings data: a
// catalogue "Idtree.ini" in a data folder, each dataset's folder with its data
// file, its "data.def" and a stored split RUN1.tra / RUN1.tes drawn by the
// half split.
#include <filesystem>
#include <string>

namespace varno::compare {

struct Tgenerated {
    std::string name;                  // the catalogue section
    std::filesystem::path datafile;
    std::filesystem::path trainfile;   // the stored split's halves
    std::filesystem::path testfile;
    int instances = 0;
    int features = 0;                  // used columns, the class not counted
};

// 10,000 instances of 100 Real features written with 6 significant digits, 2
// classes.
Tgenerated writecontinuous(const std::filesystem::path& datadir, int instances);
// The files writecontinuous writes, without writing them.
Tgenerated continuousfiles(const std::filesystem::path& datadir, int instances);
// 20,000 instances of 50 features mixing String, Integer and Real ones, 4
// classes.
Tgenerated writemixed(const std::filesystem::path& datadir, int instances);

}  // namespace varno::compare
