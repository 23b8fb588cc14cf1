/*
 * Splits a node in two by a discriminant trained between two groups of its classes. choosesplit
 * fills centre_ and classes_ and then calls choosegrouping; the overrides traingrouping,
 * groupingmerit and firstfraction work on the division under trial through latest_ and
 * latestsides_, and keeptraining copies latest_ to chosen_. With the kept training choosesplit
 * fills sides_, which applysplit reads to deal out the instances, so applysplit must follow a
 * choosesplit of the same node.
 */
#include "learners/lda.h"

#include <cstddef>
#include <stdexcept>

#include "core/data/nodes.h"
#include "core/tree/branchtests.h"
#include "core/tree/impurity.h"
#include "platform/linalg.h"
#include "platform/numbertext.h"

namespace varno {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// "(12,0,3)": the counts of classes 1..classcount.
std::string counttext(const std::vector<int>& counts, int classcount) {
    // Slot 0 is skipped, so counts must hold classcount + 1 entries; no classes give "()".
    std::string text = "(";
    for (int c = 1; c <= classcount; ++c) text += (c > 1 ? "," : "") + formatint(counts[at(c)]);
    return text + ")";
}

}  // namespace

TLDA::TLDA(const Runlinks& links, std::int32_t classselection, bool pcaalways) : TMultivariate(links) {
    learnername = "LDA";
    forest = false;
    this->classselection = classselection;
    this->pcaalways = pcaalways;
    if (const auto refusal = classselectionrefusal(classselection)) throw std::invalid_argument(*refusal);
}

// With 3 of 8 components kept the label is "LDA3"; with all 8 it is "NOPCA".
std::string TLDA::branchlabel(int k, int n) { return k == n ? "NOPCA" : "LDA" + formatint(k); }

void TLDA::buildtree(Tnode& node) {
    Tgrowthpolicy policy = Tgrowthpolicy::multivariate();
    policy.memory = Tgrowthpolicy::Tmemory::atnode;
    policy.memorypanel = 4;
    grow(*trainset, node, policy);
}

bool TLDA::firstside(int i, const Tldatraining& t) const {
    return ldaside(inputrows({i}), centre_, t);
}

// The sides are worked out once here, so that groupingmerit and firstfraction need no further
// projection. A failed training returns before latest_ and latestsides_ change.
bool TLDA::traingrouping(const Tnode&) {
    const auto t = trainlda(inputrows(groupnode[1]), inputrows(groupnode[2]), centre_, pcaalways);
    if (!t) return false;
    latest_ = *t;
    latestsides_.resize(classes_.size());
    for (std::size_t i = 0; i < latestsides_.size(); ++i) latestsides_[i] = firstside(static_cast<int>(i), latest_);
    return true;
}

double TLDA::groupingmerit(const Tnode&) {
    std::vector<int> first, second;
    for (std::size_t i = 0; i < latestsides_.size(); ++i) (latestsides_[i] ? first : second).push_back(classes_[i]);
    if (first.empty() || second.empty()) return 10000.0;
    const auto impurity = [this](const std::vector<int>& part) {
        return varno::nodeimpurity(part, static_cast<int>(data.classes.size()), classweights, partitionmerit);
    };
    const double nl = static_cast<double>(first.size()), nr = static_cast<double>(second.size());
    // Weighted by plain instance counts: sides of 30 and 10 with impurities 0.2 and 0.4 give (6 +
    // 4) / 40 = 0.25.
    return (nl * impurity(first) + nr * impurity(second)) / (nl + nr);
}

double TLDA::firstfraction(const Tnode&, const std::vector<int>& positions) {
    if (positions.empty()) return 0.0;
    int passed = 0;
    for (int i : positions) passed += latestsides_[at(i)] ? 1 : 0;
    return static_cast<double>(passed) / static_cast<double>(positions.size());
}

Tsplitverdict TLDA::choosesplit(Tnode& node) {
    startnode(node);
    meaninstance(node, data.featurecount, data.featuredefs, node.centre, true);
    centre_ = tomatrix(node.centre, inputs(), true);
    if (centre_.empty()) return Tsplitverdict::unplacedleaf;
    markclasses(node);
    // Must precede choosegrouping: traingrouping takes the number of instances from classes_.
    classes_ = classesof(node);
    splitvalid = false;
    if (!choosegrouping(node)) return Tsplitverdict::unplacedleaf;

    std::vector<int> firstcounts(at(data.classcount) + 1, 0), secondcounts(at(data.classcount) + 1, 0);
    sides_.assign(at(countinstances(node)), false);
    for (int i = 0; i < countinstances(node); ++i) {
        // Taken from chosen_, since latest_ may belong to a division tried after the kept one.
        sides_[at(i)] = firstside(i, chosen_);
        const int c = classat(i);
        // An instance whose class is not positive gets a side but no count.
        if (c > 0) ++(sides_[at(i)] ? firstcounts : secondcounts)[at(c)];
    }
    const auto anyclass = [](const std::vector<int>& counts) {
        for (std::size_t c = 1; c < counts.size(); ++c)
            if (counts[c] > 0) return true;
        return false;
    };
    // Both sides need an instance with a class: (12,0,3) against (0,0,0) leaves the node a leaf.
    splitvalid = anyclass(firstcounts) && anyclass(secondcounts);
    showstatus(1, counttext(firstcounts, data.classcount));
    showstatus(2, counttext(secondcounts, data.classcount));
    return splitvalid ? Tsplitverdict::split : Tsplitverdict::unplacedleaf;
}

void TLDA::applysplit(Tnode& node) {
    threshold = chosen_.threshold;
    const std::string label = branchlabel(chosen_.components, inputs());
    const std::string value = formatgeneral(chosen_.threshold, 15);
    std::vector<Telement> firsts, seconds;
    // sides_ is indexed by position, so node.instances must still be in the order choosesplit saw.
    // The elements are moved out, which is why the list is cleared afterwards.
    for (std::size_t i = 0; i < node.instances.size(); ++i)
        (sides_[i] ? firsts : seconds).push_back(std::move(node.instances[i]));
    node.instances.clear();
    node.children.push_back(newnode(label, value, 'L', &node, std::move(firsts), 0));
    node.children.push_back(newnode(label, value, 'L', &node, std::move(seconds), 1));
    for (const Pnode& child : node.children) {
        child->transform = copymatrix(chosen_.transform);
        child->discriminant = copymatrix(chosen_.W);
        // Integer division drops the last digit of majorityclass's result: 31 becomes 3.
        child->majority = data.majorityclass(*child) / 10;
    }
}

}  // namespace varno
