/*
 * Checks how a decision tree is saved to and loaded from a file of 1876-byte records, one per node
 * in pre-order, each naming its parent by record position. The expected bytes are assembled by
 * hand, so a mistake shared by the encoder and the decoder still shows up. One five-node tree
 * exists both in memory and as such bytes, and the two must be changed together. The tests then
 * turn to trees that cannot be stored, files that cannot be read, where the tree already held must
 * survive, and the building of file paths from their pieces.
 */
#include "core/tree/treefile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/recording_prompter.h"
#include "tests/support/smalltree.h"
#include "tests/support/tempfolder.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using testing::addchild;

// The bytes of one record, put together field by field from the layout,
// independently of the writer. Doubles are given as their IEEE-754 bit patterns.
class Rawrecord {
public:
    // The index is the record's position in the file, counted from 0. A parent of -1 marks the
    // root.
    Rawrecord(std::int32_t index, std::int32_t parent) {
        int32(0, index);
        int32(4, parent);
    }
    Rawrecord& label(const std::string& t) { return text(8, t); }
    Rawrecord& impurity(std::uint64_t bits) { return int64(264, bits); }
    Rawrecord& op(char c) { bytes_[272] = c; return *this; }
    Rawrecord& value(const std::string& t) { return text(273, t); }
    Rawrecord& value2(const std::string& t) { return text(529, t); }
    Rawrecord& majority(std::int32_t v) { return int32(788, v); }
    Rawrecord& feature(std::int32_t v) { return int32(792, v); }
    // Entries count from 1, as in the node's own list, whose entry 0 is not stored: entry 2 goes
    // to 796 + 8 = 804.
    Rawrecord& weight(int entry, std::uint64_t bits) { return int64(796 + 8 * (entry - 1), bits); }
    // The flag is a byte and not a bool so that a test can write a value other than 0 and 1.
    Rawrecord& used(int entry, unsigned char flag) { bytes_[1756 + entry - 1] = static_cast<char>(flag); return *this; }
    const std::string& bytes() const { return bytes_; }

private:
    // Low byte first. The cast to unsigned makes the shifts well defined for negative values: -1
    // becomes four bytes of 0xFF.
    Rawrecord& int32(std::size_t at, std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int b = 0; b < 4; ++b) bytes_[at + b] = static_cast<char>((u >> (8 * b)) & 0xFF);
        return *this;
    }
    Rawrecord& int64(std::size_t at, std::uint64_t u) {
        for (int b = 0; b < 8; ++b) bytes_[at + b] = static_cast<char>((u >> (8 * b)) & 0xFF);
        return *this;
    }
    // One length byte, then the characters. Replacing as many bytes as are put in keeps the
    // record's size. The text may have at most 255 characters, or the length byte wraps and the
    // text runs into the next field.
    Rawrecord& text(std::size_t at, const std::string& t) {
        bytes_[at] = static_cast<char>(t.size());
        bytes_.replace(at + 1, t.size(), t);
        return *this;
    }
    // The offsets add up to the size: a text field takes 1 + 255 bytes, so the label fills 8 to
    // 263 and value2 ends at 784. Bytes 785 to 787 are a gap before majority. The 120 weights fill
    // 796 to 1755 and the 120 flags 1756 to 1875. Whatever is not set stays zero, so the writer
    // has to leave zeros there too.
    std::string bytes_ = std::string(1876, '\0');
};

constexpr std::uint64_t kHalf = 0x3FE0000000000000;      // 0.5
constexpr std::uint64_t kQuarter = 0x3FD0000000000000;   // 0.25
constexpr std::uint64_t kOneandhalf = 0x3FF8000000000000;  // 1.5
constexpr std::uint64_t kMinustwo = 0xC000000000000000;  // -2.0
constexpr std::uint64_t kThree = 0x4008000000000000;     // 3.0

// A root with children A (with two children) and B; every stored field used.
Pnode smalltree() {
    auto root = std::make_unique<Tnode>("All", "", ' ', nullptr, 0);
    root->impurity = 0.5;
    root->majority = 1;
    Tnode& a = addchild(*root, "Feature1<2.5", '<', "2.5", 1, 1);
    a.impurity = 0.25;
    addchild(a, "Feature2=red", '=', "red", 2, 1);
    Tnode& blue = addchild(a, "Feature2=blue", '=', "blue", 2, 2);
    // Entry 0 is not stored. Entries 1, 2 and 4 appear in smalltreebytes, while the zero at entry
    // 3 needs no call there because the record starts out as zeros.
    blue.weights = {0.0, 1.5, -2.0, 0.0, 3.0};
    blue.used = {false, true, false, true};
    Tnode& b = addchild(*root, "Feature1 in (2.5,4]", '!', "2.5", 1, 2);
    b.value2 = "4";
    b.impurity = -2.0;
    return root;
}

std::string smalltreebytes() {
    // Pre-order puts both children of record 1 before the root's second child, which is therefore
    // record 4 with parent 0.
    return Rawrecord(0, -1).label("All").impurity(kHalf).op(' ').majority(1).feature(0).bytes() +
           Rawrecord(1, 0).label("Feature1<2.5").impurity(kQuarter).op('<').value("2.5").majority(1).feature(1).bytes() +
           Rawrecord(2, 1).label("Feature2=red").op('=').value("red").majority(1).feature(2).bytes() +
           Rawrecord(3, 1)
               .label("Feature2=blue")
               .op('=')
               .value("blue")
               .majority(2)
               .feature(2)
               .weight(1, kOneandhalf)
               .weight(2, kMinustwo)
               .weight(4, kThree)
               .used(1, 1)
               .used(3, 1)
               .bytes() +
           Rawrecord(4, 0)
               .label("Feature1 in (2.5,4]")
               .impurity(kMinustwo)
               .op('!')
               .value("2.5")
               .value2("4")
               .majority(2)
               .feature(1)
               .bytes();
}

// Entries 1..120 of a hyperplane or flag list, missing entries as zero.
std::vector<double> entries(const Thyperplane& w) {
    // Brings lists of different lengths to one form, shifted down by one. A node may hold five
    // weights and its copy from the file some other number; they count as equal when entries 1 to
    // 120 agree.
    std::vector<double> e(120, 0.0);
    for (std::size_t k = 1; k < w.size() && k <= 120; ++k) e[k - 1] = w[k];
    return e;
}
std::vector<bool> entries(const std::vector<bool>& used) {
    std::vector<bool> e(120, false);
    for (std::size_t k = 1; k < used.size() && k <= 120; ++k) e[k - 1] = used[k];
    return e;
}

// Takes the expected tree first and the loaded one second, with the node that the loaded one must
// name as its parent. Only the second tree's parent links and empty instance lists are checked.
// The assertion on the number of children leaves this call before the loop could index past the
// shorter list; the calling level carries on with its next child.
void expectsametree(const Tnode& a, const Tnode& b, const Tnode* parent) {
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.value2, b.value2);
    EXPECT_EQ(a.op, b.op);
    EXPECT_EQ(a.impurity, b.impurity);
    EXPECT_EQ(a.majority, b.majority);
    EXPECT_EQ(a.feature, b.feature);
    EXPECT_EQ(entries(a.weights), entries(b.weights));
    EXPECT_EQ(entries(a.used), entries(b.used));
    EXPECT_EQ(b.parent, parent);
    EXPECT_TRUE(b.instances.empty());
    ASSERT_EQ(a.children.size(), b.children.size()) << a.label;
    for (std::size_t c = 0; c < a.children.size(); ++c) expectsametree(*a.children[c], *b.children[c], &b);
}

using testing::readbytes;
using testing::writebytes;

class Treefiletest : public ::testing::Test {
protected:
    // Has to stay above dir, which is initialised from it: members are built in the order of their
    // declaration.
    testing::TempFolder temp;
    const fs::path dir = temp.path();
    // Collects the message boxes just by being alive during a test, as it is never passed to the
    // loader.
    testing::RecordingPrompter boxes;
};

TEST_F(Treefiletest, SmallTreeMatchesTheRecordLayoutByteForByte) {
    // Neither folder exists yet, so saving has to create both.
    const fs::path file = dir / "new" / "folders" / "small.tree";
    const Treesave save = savetree(*smalltree(), file);
    EXPECT_TRUE(save.cutlabels.empty());
    EXPECT_EQ(save.note(file), "");
    const std::string bytes = readbytes(file);
    ASSERT_EQ(bytes.size(), 5 * 1876u);
    EXPECT_EQ(bytes, smalltreebytes());
}

TEST_F(Treefiletest, WrittenTreeReadsBackAsTheSameTree) {
    const Pnode tree = smalltree();
    const fs::path file = dir / "small.tree";
    (void)savetree(*tree, file);
    Pnode root = std::make_unique<Tnode>("Old", "", ' ', nullptr, 0);
    ASSERT_EQ(loadtreefile(file, root), Treeload::loaded);
    expectsametree(*tree, *root, nullptr);
    // Encoding the loaded tree again also catches a difference that the field comparison does not
    // look at.
    EXPECT_EQ(encodetree(*root), smalltreebytes());
    EXPECT_TRUE(boxes.messages.empty());

    // A single node is one root record.
    const Tnode single("All", "", ' ', nullptr, 0);
    const std::string one = encodetree(single);
    ASSERT_EQ(one.size(), 1876u);
    // Impurity, majority and feature are not set here, so a new node must hold zero in them.
    EXPECT_EQ(one, Rawrecord(0, -1).label("All").op(' ').bytes());
    const Pnode back = decodetree(one);
    ASSERT_TRUE(back);
    expectsametree(single, *back, nullptr);
}

TEST_F(Treefiletest, LongLabelIsCutAndReported) {
    Tnode root(std::string(300, 'x'), "", ' ', nullptr, 0);
    addchild(root, std::string(255, 'y'), '<', "1", 1, 1);
    const fs::path file = dir / "long.tree";
    const Treesave save = savetree(root, file);
    // The list holds record positions, and 0 is the root. The child's label of exactly 255
    // characters fits and is not listed.
    EXPECT_EQ(save.cutlabels, std::vector<std::int32_t>{0});
    EXPECT_EQ(save.note(file), "The label of 1 node was cut to 255 characters in the tree file " + file.string() + ".");
    const Pnode back = readtreefile(file);
    EXPECT_EQ(back->label, std::string(255, 'x'));
    EXPECT_EQ(back->children.at(0)->label, std::string(255, 'y'));
}

TEST_F(Treefiletest, TreeAFileCannotHoldIsRefusedAndTheOldFileStays) {
    const fs::path file = dir / "kept.tree";
    (void)savetree(*smalltree(), file);
    struct Case {
        const char* what;
        void (*spoil)(Tnode&);
        const char* reason;
    };
    const Case cases[] = {
        {"long value", [](Tnode& n) { n.value = std::string(256, 'v'); }, "longer than 255 characters"},
        {"long value2", [](Tnode& n) { n.value2 = std::string(256, 'v'); }, "longer than 255 characters"},
        {"weight 121",
         [](Tnode& n) {
             // 122 elements have the indexes 0 to 121, so the one set below is the first entry
             // that has no place in a record.
             n.weights.assign(122, 0.0);
             n.weights[121] = 0.5;
         },
         "more than 120 entries"},
        {"used 121",
         [](Tnode& n) {
             n.used.assign(122, false);
             n.used[121] = true;
         },
         "beyond input 120"},
        {"unknown op", [](Tnode& n) { n.op = '?'; }, "no branch operator"},
    };
    for (const Case& c : cases) {
        Pnode tree = smalltree();
        // This is the "Feature2=blue" node, record 3, which is why the message must name position
        // 3. Three nodes come before it, so a writer that replaced the file while still checking
        // would damage it.
        c.spoil(*tree->children[0]->children[1]);
        try {
            (void)savetree(*tree, file);
            ADD_FAILURE() << c.what << " was saved";
        } catch (const Treefileerror& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("is not saved"), std::string::npos) << text;
            EXPECT_NE(text.find("position 3"), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
        EXPECT_EQ(readbytes(file), smalltreebytes()) << c.what;
    }

    // Zero entries past 120 carry nothing and are no reason to refuse.
    Pnode zeros = smalltree();
    zeros->weights.assign(200, 0.0);
    zeros->used.assign(200, false);
    EXPECT_EQ(encodetree(*zeros), smalltreebytes());
}

TEST_F(Treefiletest, FailedWriteIsReported) {
    // A plain file where a folder is needed stops the creation of the path; further down, a folder
    // with the target's own name stops the writing of the file.
    writebytes(dir / "afile", "not a folder");
    EXPECT_THROW((void)savetree(*smalltree(), dir / "afile" / "x.tree"), Treefileerror);
    fs::create_directories(dir / "folder.tree");
    EXPECT_THROW((void)savetree(*smalltree(), dir / "folder.tree"), Treefileerror);
}

TEST_F(Treefiletest, MalformedFilesAreRefusedAndTheTreeHeldStays) {
    const std::string good = smalltreebytes();
    const auto record = [&](int i) { return good.substr(static_cast<std::size_t>(i) * 1876, 1876); };
    const std::string root = record(0);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each case spoils one thing. In the pre-order case record 3 hangs from the root, which closes
    // the subtree of record 1; record 4 then names record 1 as its parent, which is an earlier
    // record but no longer open. In "cut record" 5 bytes are left over after two whole records.
    const Case cases[] = {
        {"short file", good.substr(0, 1000), "is not a whole number of 1876-byte records"},
        {"cut record", good.substr(0, 2 * 1876 + 5), "is not a whole number of 1876-byte records"},
        {"no root first", record(1) + record(2), "first record is not a root"},
        {"second root", root + Rawrecord(1, -1).label("x").op(' ').bytes(), "position 1 is a second root"},
        {"parent ahead", root + Rawrecord(1, 0).op('<').bytes() + Rawrecord(2, 5).op('<').bytes(),
         "position 2 names a parent that is no earlier record"},
        {"parent itself", root + Rawrecord(1, 1).op('<').bytes(), "position 1 names a parent that is no earlier record"},
        {"negative parent", root + Rawrecord(1, -7).op('<').bytes(), "position 1 names a parent"},
        {"out of pre-order",
         root + Rawrecord(1, 0).op('<').bytes() + Rawrecord(2, 1).op('<').bytes() + Rawrecord(3, 0).op('>').bytes() +
             Rawrecord(4, 1).op('>').bytes(),
         "position 4 breaks the pre-order"},
        {"unknown op", root + Rawrecord(1, 0).op('Q').bytes(), "position 1 has an unknown branch operator"},
        {"used flag 2", root + Rawrecord(1, 0).op('<').used(7, 2).bytes(), "position 1 has a used flag"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "bad.tree";
        writebytes(file, c.bytes);
        Pnode held = smalltree();
        const Tnode* before = held.get();
        boxes.messages.clear();
        EXPECT_EQ(loadtreefile(file, held), Treeload::refused) << c.what;
        // The same address shows that the tree was not swapped for an equal copy, and the
        // comparison below that it was not altered in place.
        EXPECT_EQ(held.get(), before) << c.what;
        expectsametree(*smalltree(), *held, nullptr);
        ASSERT_EQ(boxes.messages.size(), 1u) << c.what;
        EXPECT_NE(boxes.messages[0].find("Tree file " + file.string() + " is not read: "), std::string::npos)
            << boxes.messages[0];
        EXPECT_NE(boxes.messages[0].find(c.reason), std::string::npos) << boxes.messages[0];
    }
}

TEST_F(Treefiletest, MissingAndEmptyFilesLeaveTheTreeHeld) {
    Pnode held = smalltree();
    const Tnode* before = held.get();
    EXPECT_EQ(loadtreefile(dir / "none.tree", held), Treeload::missing);
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Error 1001: File not Found"});
    EXPECT_EQ(held.get(), before);

    // An empty file has its own result and shows no message, unlike a missing one.
    boxes.messages.clear();
    writebytes(dir / "empty.tree", "");
    EXPECT_EQ(loadtreefile(dir / "empty.tree", held), Treeload::empty);
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(held.get(), before);
}

TEST(Treefilepath, IsBuiltFromSafePieces) {
    const fs::path trees = "/t/TREES";
    // The folder of the training file is dropped and only its name without the extension is used.
    // The flag chooses between "pre" and "post".
    EXPECT_EQ(treefilepath(trees, "iris", "Idtree", false, 5, "/d/iris/RUN3.tra"), "/t/TREES/iris/Idtree/pre/5/RUN3.tree");
    // The folder the tree viewer makes for a dataset: refused before anything is made when it leaves.
    EXPECT_EQ(treedatasetfolder(trees, "uci\\iris\\"), "/t/TREES/uci/iris");
    EXPECT_THROW(treedatasetfolder(trees, "..\\outside\\iris"), Treefileerror);
    EXPECT_THROW(treedatasetfolder(trees, "iris/./x"), Treefileerror);
    EXPECT_EQ(treefilepath(trees, "iris", "Geneticid3", true, 1, "a.b.tra"), "/t/TREES/iris/Geneticid3/post/1/a.b.tree");
    // Backslashes separate folders on each platform, in the dataset directory and in the training
    // file alike. Only the last extension is removed, so "a.b.tra" above keeps "a.b".
    EXPECT_EQ(treefilepath(trees, "uci\\iris", "Idtree", true, 2, "C:\\data\\x.tra"), "/t/TREES/uci/iris/Idtree/post/2/x.tree");
    // Separators at either end are dropped. Joined as an absolute path, the directory would
    // replace the tree folder instead of extending it.
    EXPECT_EQ(treefilepath(trees, "\\iris\\", "Idtree", false, 3, "noext"), "/t/TREES/iris/Idtree/pre/3/noext.tree");

    struct Refused {
        const char* directory;
        const char* learner;
        const char* trainfile;
    };
    // The last training files fail once their extension is gone: ".tra" leaves an empty name, "d/"
    // has no file name at all, and "x/...tra" leaves "..". A learner must be a single folder name,
    // while a dataset directory may have several parts.
    const Refused refused[] = {
        {"..", "Idtree", "a.tra"},        {"iris/../..", "Idtree", "a.tra"}, {"iris\\..", "Idtree", "a.tra"},
        {".", "Idtree", "a.tra"},         {"iris", "", "a.tra"},             {"iris", "a/b", "a.tra"},
        {"iris", "..", "a.tra"},          {"iris", "Idtree", ".tra"},        {"iris", "Idtree", "d/"},
        {"iris", "Idtree", "x/...tra"},
    };
    for (const Refused& r : refused)
        EXPECT_THROW((void)treefilepath(trees, r.directory, r.learner, false, 1, r.trainfile), Treefileerror)
            << r.directory << " " << r.learner << " " << r.trainfile;
    // The explicit length keeps the zero byte in the string. As a plain literal, like those in the
    // table, it would end at "ir" and pass as an ordinary name.
    EXPECT_THROW((void)treefilepath(trees, std::string("ir\0is", 5), "Idtree", false, 1, "a.tra"), Treefileerror);
}

}  // namespace
}  // namespace varno
