/*
 * Turns a tree into fixed-size records and back, and moves them between memory and disk. Records
 * stand in pre-order and each names its parent's position, which is enough to rebuild the tree in
 * one pass. savetree encodes the whole tree before it touches the disk; readtreefile reads all
 * bytes, then decodes them. The inner functions throw Treefileerror with part of a sentence, which
 * savetree and readtreefile complete with the file name, while loadtreefile shows the message and
 * returns a status instead. The path functions build a tree file's place from names they check
 * first.
 */
#include "core/tree/treefile.h"

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>

#include "core/run/prompter.h"
#include "platform/atomicfile.h"
#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

namespace fs = std::filesystem;

// Field offsets of a node record.
constexpr std::size_t kNodeindex = 0;
constexpr std::size_t kParentindex = 4;
// A text field is one length byte and room for 255 characters, 256 bytes in all, so the label from
// 8 ends where kImpurity starts, at 264.
constexpr std::size_t kLabel = 8;
constexpr std::size_t kImpurity = 264;
constexpr std::size_t kOp = 272;
constexpr std::size_t kValue = 273;
constexpr std::size_t kValue2 = 529;
// The second value text ends at 529 + 256 = 785; bytes 785 to 787 belong to no field and are
// written as zero.
constexpr std::size_t kMajority = 788;
constexpr std::size_t kFeature = 792;
// Entry k, counted from 1, lies at kWeights + 8 * (k - 1): entry 1 at 796, entry 120 at 1748.
constexpr std::size_t kWeights = 796;
constexpr std::size_t kUsed = 1756;
// These two checks tie the offsets to the entry count and the record size, so a change to one
// alone does not compile.
static_assert(kUsed + kRecordentries == kTreerecordsize);
static_assert(kWeights + 8 * kRecordentries == kUsed);

// Checked on writing and on reading alike, so a character added here is at once accepted in both
// directions. The space is one of the accepted characters.
constexpr std::string_view kBranchops = "=<>!LN ";

using Record = std::array<unsigned char, kTreerecordsize>;

std::string position(std::size_t i) { return formatint(static_cast<std::int64_t>(i)); }

// Lowest byte first by shifts, so the file does not depend on the machine's byte order; -1 becomes
// four bytes of 255.
void put32(Record& r, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b) r[at + b] = static_cast<unsigned char>(u >> (8 * b));
}

// The bit pattern is stored, not a rounded text, so every double comes back exactly, -0 and NaN
// included.
void put64(Record& r, std::size_t at, double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    for (int b = 0; b < 8; ++b) r[at + b] = static_cast<unsigned char>(u >> (8 * b));
}

// Cuts a longer text without a word, so noderecord must refuse or note it beforehand. The bytes
// after the text keep the zeros the record began with.
void puttext(Record& r, std::size_t at, std::string_view text) {
    const std::size_t n = std::min(text.size(), kShorttextmax);
    r[at] = static_cast<unsigned char>(n);
    std::memcpy(r.data() + at + 1, text.data(), n);
}

std::int32_t get32(const unsigned char* r, std::size_t at) {
    std::uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u |= static_cast<std::uint32_t>(r[at + b]) << (8 * b);
    return static_cast<std::int32_t>(u);
}

double get64(const unsigned char* r, std::size_t at) {
    std::uint64_t u = 0;
    for (int b = 0; b < 8; ++b) u |= static_cast<std::uint64_t>(r[at + b]) << (8 * b);
    return std::bit_cast<double>(u);
}

// The length is a single byte, so the read cannot pass the end of the 256-byte field whatever the
// file holds.
std::string gettext(const unsigned char* r, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(r + at + 1), r[at]);
}

// The record of node at pre-order position i; refuses what a record cannot hold.
Record noderecord(const Tnode& node, std::int32_t i, std::int32_t parent, Treesave& save) {
    // Everything a record would lose is refused here before any byte is laid down, except an
    // overlong label, which is cut and noted.
    if (kBranchops.find(node.op) == std::string_view::npos)
        throw Treefileerror("the node at position " + position(i) + " has an operator that is no branch operator");
    if (node.value.size() > kShorttextmax || node.value2.size() > kShorttextmax)
        throw Treefileerror("a value text of the node at position " + position(i) +
                            " is longer than 255 characters, which a tree file cannot hold");
    // Only a nonzero entry past 120 would be lost; a longer hyperplane that ends in zeros is
    // accepted and comes back shorter.
    for (std::size_t k = kRecordentries + 1; k < node.weights.size(); ++k)
        if (node.weights[k] != 0.0)
            throw Treefileerror("the hyperplane of the node at position " + position(i) +
                                " has more than 120 entries, which a tree file cannot hold");
    for (std::size_t k = kRecordentries + 1; k < node.used.size(); ++k)
        if (node.used[k])
            throw Treefileerror("the node at position " + position(i) +
                                " uses an input beyond input 120, which a tree file cannot hold");
    // The full label is still at hand only here; savetree's caller learns of the cut through the
    // positions collected in save.
    if (node.label.size() > kShorttextmax) save.cutlabels.push_back(i);

    Record r{};
    put32(r, kNodeindex, i);
    put32(r, kParentindex, parent);
    puttext(r, kLabel, node.label);
    put64(r, kImpurity, node.impurity);
    r[kOp] = static_cast<unsigned char>(node.op);
    puttext(r, kValue, node.value);
    puttext(r, kValue2, node.value2);
    put32(r, kMajority, node.majority);
    put32(r, kFeature, node.feature);
    for (std::size_t k = 1; k <= kRecordentries && k < node.weights.size(); ++k)
        put64(r, kWeights + 8 * (k - 1), node.weights[k]);
    for (std::size_t k = 1; k <= kRecordentries && k < node.used.size(); ++k)
        r[kUsed + k - 1] = node.used[k] ? 1 : 0;
    return r;
}

// A new node holding every stored field of record r (at position i).
Pnode recordnode(const unsigned char* r, std::size_t i, Tnode* parent) {
    const auto op = static_cast<char>(r[kOp]);
    if (kBranchops.find(op) == std::string_view::npos)
        throw Treefileerror("the record at position " + position(i) + " has an unknown branch operator");
    Pnode node = newnode(gettext(r, kLabel), gettext(r, kValue), op, parent, {}, get32(r, kFeature));
    node->value2 = gettext(r, kValue2);
    node->impurity = get64(r, kImpurity);
    node->majority = get32(r, kMajority);

    // A record does not tell how long the vectors were, so each is rebuilt up to its last entry
    // that is set. Weights in entries 1 and 3 give lastweight = 3 and a vector of 4, with entries
    // 0 and 2 at zero; with none set the vector is left as newnode made it.
    std::size_t lastweight = 0;
    std::size_t lastused = 0;
    for (std::size_t k = 1; k <= kRecordentries; ++k) {
        // Compared as bits because -0.0 equals 0.0 as a number: a trailing -0.0 is kept this way.
        if (std::bit_cast<std::uint64_t>(get64(r, kWeights + 8 * (k - 1))) != 0) lastweight = k;
        const unsigned char flag = r[kUsed + k - 1];
        if (flag > 1)
            throw Treefileerror("the record at position " + position(i) + " has a used flag that is neither 0 nor 1");
        if (flag == 1) lastused = k;
    }
    if (lastweight > 0) {
        node->weights.assign(lastweight + 1, 0.0);
        for (std::size_t k = 1; k <= lastweight; ++k) node->weights[k] = get64(r, kWeights + 8 * (k - 1));
    }
    if (lastused > 0) {
        node->used.assign(lastused + 1, false);
        for (std::size_t k = 1; k <= lastused; ++k) node->used[k] = r[kUsed + k - 1] == 1;
    }
    return node;
}

std::string displayname(const fs::path& filename) { return filename.string(); }

std::string readbytes(const fs::path& filename) {
    std::ifstream in(filename, std::ios::binary);
    if (!in) throw Treefileerror("it cannot be opened");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Treefileerror("it cannot be read");
    return bytes;
}

// Texts of a path piece: folders separated by "\" or "/", empty pieces skipped.
// Refuses anything that could lead outside the folder it is put under.
std::vector<std::string> safepieces(std::string_view text, const char* what) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The bound includes text.size(), so an empty text or one ending in a separator makes one last
    // round with an empty piece. "a//b/" yields "a" and "b".
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        if (piece == "." || piece == "..")
            throw Treefileerror(std::string("the ") + what + " \"" + std::string(text) + "\" leaves the tree directory");
        if (piece.find('\0') != std::string_view::npos)
            throw Treefileerror(std::string("the ") + what + " holds a NUL character");
        if (!piece.empty()) pieces.emplace_back(piece);
        start = end + 1;
    }
    return pieces;
}

}  // namespace

// Empty when no label was cut, so a caller can test the text itself to see whether there is
// anything to tell.
std::string Treesave::note(const fs::path& filename) const {
    if (cutlabels.empty()) return {};
    const std::string count = formatint(static_cast<std::int64_t>(cutlabels.size()));
    return (cutlabels.size() == 1 ? "The label of 1 node was" : "The labels of " + count + " nodes were") +
           std::string(" cut to 255 characters in the tree file ") + displayname(filename) + ".";
}

std::string encodetree(const Tnode& root, Treesave* save) {
    Treesave local;
    // Callers that do not care about cut labels pass null, and the notes then go to a local that
    // is dropped.
    Treesave& out = save ? *save : local;
    std::string bytes;
    // Pre-order without recursion, so a deep tree cannot exhaust the stack.
    std::vector<std::pair<const Tnode*, std::int32_t>> pending{{&root, -1}};
    std::size_t count = 0;
    while (!pending.empty()) {
        const auto [node, parent] = pending.back();
        pending.pop_back();
        if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw Treefileerror("the tree has more nodes than a tree file can number");
        const auto i = static_cast<std::int32_t>(count++);
        const Record r = noderecord(*node, i, parent, out);
        bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
        // Pushed last first, so the first child is popped next and its whole subtree is numbered
        // before its sibling. A root with children A and B, where A has a child C, gives root 0, A
        // 1, C 2 and B 3, with parents -1, 0, 1 and 0.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.emplace_back(child->get(), i);
    }
    return bytes;
}

Pnode decodetree(std::string_view bytes) {
    if (bytes.size() % kTreerecordsize != 0)
        throw Treefileerror("its size of " + position(bytes.size()) +
                            " bytes is not a whole number of 1876-byte records");
    const std::size_t count = bytes.size() / kTreerecordsize;
    // No bytes at all is a valid file without a tree, not an error; callers must expect the null
    // root.
    if (count == 0) return nullptr;
    if (count - 1 > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw Treefileerror("it holds more records than a tree file can number");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());

    if (get32(data, kParentindex) != -1) throw Treefileerror("its first record is not a root");
    Pnode root = recordnode(data, 0, nullptr);
    // The path from the root to the record read last: in pre-order, the parent
    // of the next record is always on it.
    std::vector<std::pair<std::int32_t, Tnode*>> path{{0, root.get()}};
    for (std::size_t i = 1; i < count; ++i) {
        const unsigned char* r = data + i * kTreerecordsize;
        const std::int32_t parent = get32(r, kParentindex);
        if (parent == -1) throw Treefileerror("the record at position " + position(i) + " is a second root");
        // With this check the parent is 0 or more, so the loop below stops at the root's entry at
        // the latest and path never runs empty.
        if (parent < 0 || static_cast<std::size_t>(parent) >= i)
            throw Treefileerror("the record at position " + position(i) + " names a parent that is no earlier record");
        while (path.back().first > parent) path.pop_back();
        // Records 0 to 3 with parents -1, 0, 1, 0 leave the path 0, 3. A record 4 naming parent 1
        // pops 3 and meets 0, so it is refused: the subtree of 1 was already closed.
        if (path.back().first != parent)
            throw Treefileerror("the record at position " + position(i) + " breaks the pre-order of the records");
        Tnode* owner = path.back().second;
        owner->children.push_back(recordnode(r, i, owner));
        // The path holds addresses of the nodes, not of the owning pointers, so it stays valid
        // when a children vector grows and moves its pointers.
        path.emplace_back(static_cast<std::int32_t>(i), owner->children.back().get());
    }
    return root;
}

Treesave savetree(const Tnode& root, const fs::path& filename) {
    const std::string failed = "Tree file " + displayname(filename) + " is not saved: ";
    Treesave save;
    std::string bytes;
    try {
        bytes = encodetree(root, &save);
    } catch (const Treefileerror& e) {
        throw Treefileerror(failed + e.what() + ".");
    }
    std::error_code ec;
    // A bare file name has no folder to make. A folder that already exists is no error and leaves
    // ec clear.
    if (filename.has_parent_path()) fs::create_directories(filename.parent_path(), ec);
    if (ec) throw Treefileerror(failed + "its folder cannot be created (" + ec.message() + ").");
    if (const Status written = writefileatomic(filename, bytes); !written)
        throw Treefileerror(failed + written.message() + ".");
    return save;
}

Pnode readtreefile(const fs::path& filename) {
    std::error_code ec;
    // Thrown outside the try block, so this message goes out as it is, without the file name
    // around it.
    if (!fs::is_regular_file(filename, ec)) throw Treefileerror("Error 1001: File not Found");
    try {
        return decodetree(readbytes(filename));
    } catch (const Treefileerror& e) {
        throw Treefileerror("Tree file " + displayname(filename) + " is not read: " + e.what() + ".");
    }
}

Treeload loadtreefile(const fs::path& filename, Pnode& root) {
    std::error_code ec;
    // Tested here as well because readtreefile would throw for a missing file, and the catch below
    // would then report it as refused.
    if (!fs::is_regular_file(filename, ec)) {
        prompter().message("Error 1001: File not Found");
        return Treeload::missing;
    }
    // Read into a local first: root is replaced only when a tree was loaded, and keeps its old
    // tree in the three other outcomes.
    Pnode tree;
    try {
        tree = readtreefile(filename);
    } catch (const Treefileerror& e) {
        prompter().message(e.what());
        return Treeload::refused;
    }
    if (!tree) return Treeload::empty;
    root = std::move(tree);
    return Treeload::loaded;
}

fs::path treedatasetfolder(const fs::path& treedir, std::string_view directory) {
    fs::path path = treedir;
    // An empty directory yields no pieces, and the path is then treedir itself.
    for (const auto& piece : safepieces(directory, "dataset folder")) path /= piece;
    return path;
}

fs::path treefilepath(const fs::path& treedir, std::string_view directory, std::string_view learnername,
                      bool postpruning, int splitno, std::string_view trainfile) {
    const auto learner = safepieces(learnername, "learner folder");
    // Exactly one piece is wanted: an empty name gives none and "a/b" gives two, and either would
    // shift the folder levels below.
    if (learner.size() != 1) throw Treefileerror("the learner folder \"" + std::string(learnername) + "\" is no folder name");
    const std::string stem = textbeforelast(filenameof(trainfile), '.');
    // The stem does not pass through safepieces, so its own check stands here.
    if (stem.empty() || stem == "." || stem == ".." || stem.find('\0') != std::string::npos)
        throw Treefileerror("the training file \"" + std::string(trainfile) + "\" gives no tree file name");

    // Directory "d/e", learner "x", post-pruning, split 3 and stem "t" give d/e/x/post/3/t.tree
    // under treedir.
    fs::path path = treedatasetfolder(treedir, directory);
    path /= learner.front();
    path /= postpruning ? "post" : "pre";
    path /= formatint(splitno);
    path /= stem + ".tree";
    return path;
}

}  // namespace varno
