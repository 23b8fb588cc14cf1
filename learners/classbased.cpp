/*
 * Searches for a division of a node's classes into two groups whose trained separator splits the
 * node well. markclasses must run first: it reads the instances once and resets the sides, the
 * present count and the tried divisions. choosegrouping then runs one of five searches, which all
 * change classside, have trained() rebuild the groups and train on them, and call keeptraining on
 * a training worth using. Since the next training replaces the latest one, keeptraining has to
 * come before another division is trained.
 */
#include "learners/classbased.h"

#include <cstddef>
#include <limits>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "core/tree/branchtests.h"
#include "learners/discriminant.h"
#include "platform/numbertext.h"
#include "platform/random.h"

namespace varno {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The sum of squared differences of two mean rows; 1000.0 when either group
// was empty.
double meandistance(const TMatrix& a, const TMatrix& b) {
    // meanrow gives an empty matrix for a group without rows, so this test must come before the
    // elements are read.
    if (a.empty() || b.empty() || a.cols() != b.cols()) return 1000.0;
    double sum = 0.0;
    // No root is taken, as only the order of distances matters: rows (1, 2) and (4, 6) give 9 + 16
    // = 25.
    for (int i = 1; i <= a.cols(); ++i) sum += (a(1, i) - b(1, i)) * (a(1, i) - b(1, i));
    return sum;
}

}  // namespace

// The range test relies on the codes running without gaps from Exchange to Withall. A new method
// needs this bound, the message and the switch in choosegrouping changed together.
std::optional<std::string> classselectionrefusal(std::int32_t code) {
    if (code >= Exchange && code <= Withall) return std::nullopt;
    return "the class selection " + formatint(code) + " is none of the methods 0 to 4";
}

int TClassbased::classcount() const { return groupingdata().classcount; }

void TClassbased::randomsides(Tsides& sides) {
    // An absent class takes no draw, so the numbers later steps get from the generator depend on
    // how many classes are present.
    for (int c = 1; c <= classcount() && at(c) < sides.size(); ++c)
        if (sides[at(c)] != Absent) sides[at(c)] = groupingrandom().draw(2) == 0 ? Firstgroup : Secondgroup;
}

bool TClassbased::onesided(const Tsides& sides) const {
    bool first = false, second = false;
    for (int c = 1; c <= classcount() && at(c) < sides.size(); ++c) {
        first = first || sides[at(c)] == Firstgroup;
        second = second || sides[at(c)] == Secondgroup;
    }
    // Unplaced and absent classes count for neither side, so a division with nothing placed is
    // one-sided too.
    return !first || !second;
}

bool TClassbased::alreadytried(const Tsides& sides, int count) const {
    const auto mirror = [](Tclassside s) {
        return s == Firstgroup ? Secondgroup : s == Secondgroup ? Firstgroup : s;
    };
    // Row 0 is an empty vector, so the search starts at 1; the stored rows need an entry for every
    // class.
    for (int i = 1; i <= count && at(i) < triedsides.size(); ++i) {
        const Tsides& row = triedsides[at(i)];
        bool same = true, mirrored = true;
        for (int c = 1; c <= classcount(); ++c) {
            same = same && row[at(c)] == sides[at(c)];
            mirrored = mirrored && row[at(c)] == mirror(sides[at(c)]);
        }
        // Exchanging the groups parts the classes in the same way: once sides 0, 1, 1 are stored,
        // 1, 0, 0 counts as tried.
        if (same || mirrored) return true;
    }
    return false;
}

void TClassbased::markclasses(const Tnode& node) {
    const TData& data = groupingdata();
    const int n = data.inputcount;
    const int count = countinstances(node);
    classside.assign(at(classcount()) + 1, Absent);
    classes_.assign(at(count), 0);
    inputs_ = TMatrix(count, n);
    for (int i = 0; i < count; ++i) {
        const Telement& e = node.instances[at(i)];
        const TMatrix row = tomatrix(e, n, true);
        // A skipped instance keeps class 0 and its position, so positions still match
        // node.instances; buildgroups and groupmean pass over class 0.
        if (row.empty() || data.classfeature <= 0 || e.features.size() <= at(data.classfeature)) continue;
        for (int k = 1; k <= n; ++k) inputs_(i + 1, k) = row(1, k);
        const int c = data.classindex(e.features[at(data.classfeature)].text);
        if (c < 1 || c > classcount()) continue;
        classes_[at(i)] = c;
        classside[at(c)] = Unplaced;
    }
    presentcount = 0;
    for (int c = 1; c <= classcount(); ++c) presentcount += classside[at(c)] != Absent ? 1 : 0;
    partcount = 0;
    triedsides.clear();
}

TMatrix TClassbased::inputrows(const std::vector<int>& positions) const {
    TMatrix rows(static_cast<int>(positions.size()), inputs_.cols());
    // Positions count from 0 and matrix rows from 1, hence the + 1 on both sides.
    for (std::size_t r = 0; r < positions.size(); ++r)
        rows.cells().row(static_cast<Eigen::Index>(r) + 1) = inputs_.cells().row(positions[r] + 1);
    return rows;
}

void TClassbased::buildgroups() {
    // The highest index is classcount + 3: three classes need 7 entries, with class 3 at [6] while
    // it is unplaced.
    groupnode.assign(at(classcount()) + 4, {});
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        const int c = classes_[i];
        if (c == 0) continue;
        const int pos = static_cast<int>(i);
        switch (classside[at(c)]) {
            case Firstgroup: groupnode[1].push_back(pos), groupnode[3].push_back(pos); break;
            case Secondgroup: groupnode[2].push_back(pos), groupnode[3].push_back(pos); break;
            case Unplaced: groupnode[at(c) + 3].push_back(pos); break;
            case Absent: break;
        }
    }
    groupcentroid.assign(groupnode.size(), TMatrix{});
    for (std::size_t k = 1; k < groupnode.size(); ++k) groupcentroid[k] = meanrow(inputrows(groupnode[k]));
}

// Works from classes_ and classside directly, not from groupnode, so meanselect can call it again
// after changing a side without rebuilding the groups.
TMatrix TClassbased::groupmean(int sel) const {
    std::vector<int> chosen;
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        const int c = classes_[i];
        if (c == 0) continue;
        const bool in = sel == -1 ? classside[at(c)] == Firstgroup
                        : sel == 0 ? classside[at(c)] == Secondgroup
                                   : c == sel;
        if (in) chosen.push_back(static_cast<int>(i));
    }
    return meanrow(inputrows(chosen));
}

bool TClassbased::meanselect() {
    bool noneplaced = true, unplaced = false;
    for (int c = 1; c <= classcount(); ++c) {
        noneplaced = noneplaced && classside[at(c)] != Firstgroup && classside[at(c)] != Secondgroup;
        unplaced = unplaced || classside[at(c)] == Unplaced;
    }
    // The first step puts the two classes with the farthest means on opposite sides; later steps
    // add the class nearest to either group. With class means 1, 2 and 9 on one input, 1 and 9 are
    // parted (distance 64), then 2 joins 1 (distance 1 against 49).
    if (noneplaced) {
        double best = -100.0;
        int bi = 0, bj = 0;
        for (int i = 1; i <= classcount(); ++i)
            for (int j = i + 1; j <= classcount(); ++j) {
                if (classside[at(i)] != Unplaced || classside[at(j)] != Unplaced) continue;
                const double e = meandistance(groupmean(i), groupmean(j));
                if (e > best) best = e, bi = i, bj = j;
            }
        // bi stays 0 when fewer than two classes are unplaced, and then no side changes.
        if (bi > 0) classside[at(bi)] = Firstgroup, classside[at(bj)] = Secondgroup;
    } else if (unplaced) {
        // From +infinity, so that some class is always placed and a method
        // that repeats this step until no class is left unplaced ends.
        double best = std::numeric_limits<double>::infinity();
        int choice = 0;
        Tclassside side = Firstgroup;
        const TMatrix mean0 = groupmean(-1), mean1 = groupmean(0);
        for (int c = 1; c <= classcount(); ++c) {
            if (classside[at(c)] != Unplaced) continue;
            const TMatrix mean = groupmean(c);
            const double e0 = meandistance(mean, mean0);
            // The test for choice 0 accepts the first unplaced class whatever its distance, so
            // choice is a real class when classside is written below. A tie between the groups
            // goes to the first.
            if (e0 < best || choice == 0) best = e0, choice = c, side = Firstgroup;
            const double e1 = meandistance(mean, mean1);
            if (e1 < best) best = e1, choice = c, side = Secondgroup;
        }
        classside[at(choice)] = side;
    }
    return unplaced;
}

void TClassbased::flipside(Tsides& sides, int c) {
    if (c < 1 || at(c) >= sides.size()) return;
    if (sides[at(c)] == Firstgroup) sides[at(c)] = Secondgroup;
    else if (sides[at(c)] == Secondgroup) sides[at(c)] = Firstgroup;
}

bool TClassbased::canflip(int c) {
    // The second flip undoes the first, so classside is unchanged afterwards. With class 1 alone
    // against 2 and 3, class 1 cannot flip but 2 and 3 can.
    flipside(classside, c);
    const bool both = !onesided(classside);
    flipside(classside, c);
    return both;
}

bool TClassbased::trained(const Tnode& node) {
    // Changing a side leaves groupnode and groupcentroid out of date, so they are rebuilt before
    // every training.
    buildgroups();
    return traingrouping(node);
}

bool TClassbased::choosegrouping(const Tnode& node) {
    if (presentcount < 2 || groupingstopped()) return false;
    switch (classselection) {
        case Exchange: return exchangeclasses(node, false);
        case Meanexchange: return exchangeclasses(node, true);
        case Meanselection: return selectclasses(node, true);
        case Selection: return selectclasses(node, false);
        case Withall: return allpartitions(node);
        default: return false;
    }
}

bool TClassbased::exchangeclasses(const Tnode& node, bool usemean) {
    if (usemean) {
        // A step that places no class (the means give no order) would be
        // repeated for ever; the classes still unplaced then stay out.
        for (Tsides before = classside; meanselect() && classside != before; before = classside)
            if (groupingstopped()) return false;
    } else {
        // At least two classes are present here, so a draw can fill both sides; with exactly two,
        // half the possible draws are one-sided. If a stop ends the loop early, the check at the
        // top of the first round returns false.
        do randomsides(classside);
        while (onesided(classside) && !groupingstopped());
    }
    triedsides.assign(1, Tsides{});
    triedsides.push_back(classside);
    partcount = 1;
    // The impurity is fixed for the whole search, so the largest gain is the lowest merit.
    const double start = groupingimpurity(node);
    for (;;) {
        if (groupingstopped()) return false;
        // The round's own division is the one kept when no flip gains; a
        // division that gives no split gains nothing, so any trained flip
        // beats it.
        const bool kept = trained(node);
        double bestgain = -std::numeric_limits<double>::infinity();
        if (kept) {
            keeptraining();
            bestgain = start - groupingmerit(node);
        }
        int best = 0;
        // With two classes present, any flip would empty one side.
        if (presentcount > 2)
            for (int c = 1; c <= classcount(); ++c) {
                if (classside[at(c)] == Absent || !canflip(c)) continue;
                if (groupingstopped()) return false;
                flipside(classside, c);
                // Going on to another round takes a flip not stored before, and the divisions are
                // finite in number, so the rounds end. Three classes have only 3 divisions once
                // mirrors are left out.
                if (!alreadytried(classside, partcount)) {
                    ++partcount;
                    triedsides.push_back(classside);
                    if (trained(node)) {
                        const double gain = start - groupingmerit(node);
                        if (gain > bestgain) bestgain = gain, best = c;
                    }
                }
                flipside(classside, c);
            }
        if (best == 0) return kept;
        // Later trial flips may have replaced the winner's training, so the next round trains it
        // again before keeping it.
        flipside(classside, best);
    }
}

bool TClassbased::selectclasses(const Tnode& node, bool usemean) {
    if (usemean) {
        meanselect();
    } else {
        int a = 0, b = 0;
        // Draws until two different present classes come up. A stop may leave an unusable pair,
        // but the loop below then returns before training on it.
        do {
            a = groupingrandom().draw(classcount()) + 1;
            b = groupingrandom().draw(classcount()) + 1;
        } while ((a == b || classside[at(a)] == Absent || classside[at(b)] == Absent) && !groupingstopped());
        classside[at(a)] = Firstgroup;
        classside[at(b)] = Secondgroup;
    }
    for (;;) {
        if (groupingstopped()) return false;
        // A division that gives no split sends nobody to the first child.
        const bool ok = trained(node);
        double best = 0.0;
        int choice = 0;
        Tclassside side = Secondgroup;
        for (int c = 1; c <= classcount(); ++c) {
            if (classside[at(c)] != Unplaced) continue;
            // The unplaced class's positions are in groupnode because trained() has just rebuilt
            // it with the current sides.
            const double v = ok ? firstfraction(node, groupnode[at(c) + 3]) : 0.0;
            if (v > best) best = v, choice = c, side = Firstgroup;
            // The class leaning most clearly to one side is placed first. Fractions 0.7 and 0.1
            // score 0.7 for the first group and 0.9 for the second, so the other class goes to the
            // second group. The test for choice 0 makes each round place a class, which ends the
            // loop.
            if (1.0 - v > best || choice == 0) best = 1.0 - v, choice = c, side = Secondgroup;
        }
        // With no class left unplaced, the latest training covers the whole division and is the
        // one to keep.
        if (choice == 0) {
            if (ok) keeptraining();
            return ok;
        }
        classside[at(choice)] = side;
    }
}

bool TClassbased::allpartitions(const Tnode& node) {
    bool first = true;
    for (int c = 1; c <= classcount(); ++c)
        if (classside[at(c)] == Unplaced) {
            // The lowest present class starts alone in the first group and stays there, so no
            // mirror is tried. Three classes run through sides 0 1 1, 0 1 0 and 0 0 1, and 0 0 0
            // ends the loop.
            classside[at(c)] = first ? Firstgroup : Secondgroup;
            first = false;
        }
    double best = 20000.0;
    bool kept = false;
    do {
        // A stop gives false even when an earlier division was kept.
        if (groupingstopped()) return false;
        if (trained(node)) {
            const double merit = groupingmerit(node);
            // The strict comparison keeps the earliest of equal merits.
            if (merit < best) {
                keeptraining();
                best = merit;
                kept = true;
            }
        }
        // A binary down-counter over the present classes, the highest class
        // being the lowest digit.
        for (int c = classcount(); c >= 1; --c) {
            if (classside[at(c)] == Absent) continue;
            const bool borrow = classside[at(c)] == Firstgroup;
            flipside(classside, c);
            if (!borrow) break;
        }
    } while (!onesided(classside));
    return kept;
}

}  // namespace varno
