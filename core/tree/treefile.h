#pragma once
// Tree files: a grown tree saved as fixed-size node records in pre-order, and
// read back into a new tree that can be shown, inspected and drawn. A record
// holds a node's texts, test and class, never its instances, network or
// discriminant matrices, so network and discriminant branches of a tree read
// back cannot classify.
//
// Record layout (1876 bytes, numbers little-endian; a short text is a length
// byte followed by up to 255 bytes, unused bytes zero):
//     0   4  nodeindex    pre-order position, from 0 (not read back)
//     4   4  parentindex  the parent's position; -1 for the root
//     8 256  label        short text
//   264   8  impurity     double
//   272   1  op           '=', '<', '>', '!', 'L', 'N' or a blank
//   273 256  value        short text
//   529 256  value2       short text
//   785   3  padding      zeros
//   788   4  majority
//   792   4  feature
//   796 960  weights      entries 1 to 120 of the hyperplane, doubles
//  1756 120  used         entries 1 to 120 of the used-input flags, bytes 0 or 1
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/nodes.h"

namespace varno {

inline constexpr std::size_t kTreerecordsize = 1876;
inline constexpr std::size_t kShorttextmax = 255;
inline constexpr std::size_t kRecordentries = 120;   // hyperplane entries and used flags a record holds

// A tree that cannot be written as a tree file, a tree file that is not one,
// or a file that cannot be read or written. The text says which and why.
class Treefileerror : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What saving had to change: labels longer than a record holds are cut to
// their first 255 characters (a label is only shown).
struct Treesave {
    std::vector<std::int32_t> cutlabels;   // pre-order positions of the nodes whose label was cut
    // The text telling the user about the cut labels; empty when none was cut.
    std::string note(const std::filesystem::path& filename) const;
};

// The records of the tree of root, in pre-order. Refused (Treefileerror): a
// value text longer than 255 characters, whose cut would change which
// instances the branch admits; a hyperplane entry or a used flag beyond entry
// 120; an operator that is not a branch operator.
std::string encodetree(const Tnode& root, Treesave* save = nullptr);

// A new tree from the records; nullptr for no records. The whole of bytes is
// checked before a tree is returned: a size that is not a whole number of
// records, a first record that is not a root, a second root, a parent that is
// no earlier record or breaks the pre-order, an unknown operator or a used
// flag other than 0 or 1 is refused (Treefileerror). Weights and used flags of
// a node read back hold entries 1 up to the last one that is not zero (none
// when all are zero); entries past the end read as zero.
Pnode decodetree(std::string_view bytes);

// Writes the tree of root to filename, creating missing folders. The file is
// written beside and renamed over the old one, so a failed save
// (Treefileerror) leaves the old file as it was.
Treesave savetree(const Tnode& root, const std::filesystem::path& filename);

// A new tree from the file filename; nullptr for an empty file. Throws
// Treefileerror when the file is missing, unreadable or not a tree file.
Pnode readtreefile(const std::filesystem::path& filename);

enum class Treeload { loaded, empty, missing, refused };

// Reads filename and, only when the whole file is a sound tree, lets its tree
// replace root (the tree root held is released). A missing file shows
// "Error 1001: File not Found", a file that is not a tree file shows why; in
// both cases and for an empty file root stays as it was.
Treeload loadtreefile(const std::filesystem::path& filename, Pnode& root);

// The folder of a dataset's saved trees: the tree directory / the dataset
// folder, "\" and "/" separating folders and empty pieces skipped. Refused
// (Treefileerror): a "." or ".." piece, which would leave the tree directory,
// and a NUL.
std::filesystem::path treedatasetfolder(const std::filesystem::path& treedir, std::string_view directory);

// The file a finished run saves its tree to: tree directory / dataset folder /
// learner folder / "post" or "pre" / Split No / stem of the training file's
// name + ".tree". "\" and "/" in the dataset folder separate folders and
// empty pieces are skipped, so the path always stays below the tree directory.
// Refused (Treefileerror): a "." or ".." piece, a NUL, a learner folder that is
// not one folder name, an empty stem.
std::filesystem::path treefilepath(const std::filesystem::path& treedir, std::string_view directory,
                                   std::string_view learnername, bool postpruning, int splitno,
                                   std::string_view trainfile);

}  // namespace varno
