/*
 * Collects the instances of a tree node as rows of text with class counts, and formats what a page
 * says about them. A listing starts in listinstances, which walks either the node's subtree or a
 * whole test or prune set and hands each instance to listone; that adds a row while there is room
 * and counts the instance in either case. The remaining functions keep no state between calls and
 * work on the texts, counts and selections they are given.
 */
#include "workbench/engine/instancelisting.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/tree/classify.h"
#include "core/tree/treemeasures.h"
#include "platform/numbertext.h"

namespace varno {
namespace {

void countinto(const Telement& instance, const TData& data, Tlisting& listing) {
    const int c = instanceclass(instance, data);
    // An instance of unknown class still adds to listedcount, so the class counts may sum to less
    // than it.
    if (c >= 1 && static_cast<std::size_t>(c) < listing.classcounts.size())
        ++listing.classcounts[static_cast<std::size_t>(c)];
    ++listing.listedcount;
}

void listone(const Telement& instance, const TData& data, int maxelements, Tlisting& listing) {
    // With maxelements 2 a row is added at sizes 0, 1 and 2, so three in all. The max keeps a
    // negative limit from turning into a huge unsigned one; it then lists one row.
    if (listing.rows.size() <= static_cast<std::size_t>(std::max(maxelements, 0)))
        listing.rows.push_back(listedrow(instance, data));
    countinto(instance, data, listing);
}

}  // namespace

Tlistedrow listedrow(const Telement& instance, const TData& data) {
    Tlistedrow row;
    row.marked = instance.marked;
    for (int k = 1; k <= data.featurecount; ++k)
        row.texts.push_back(static_cast<std::size_t>(k) < instance.features.size()
                                ? std::string(instance.features[static_cast<std::size_t>(k)].text)
                                : std::string());
    return row;
}

void listinstances(const Tnode& cell, Tlistmode mode, const TData& data, const Tlistsets& sets, int maxelements,
                   Tlisting& listing) {
    const std::size_t classes = data.classes.size() + 1;
    // The table only grows, so a second call on the same listing adds to the counts of the first.
    if (listing.classcounts.size() < classes) listing.classcounts.resize(classes, 0);
    if (mode == Tlistmode::trainset) {
        // Pre-order without recursion: a node's own instances, then its
        // children's subtrees in order.
        std::vector<const Tnode*> pending{&cell};
        while (!pending.empty()) {
            const Tnode* node = pending.back();
            pending.pop_back();
            for (const Telement& instance : node->instances) listone(instance, data, maxelements, listing);
            // The stack gives back the last node pushed, so children go on in reverse: for A and
            // B, B is pushed first, and A with its whole subtree is done before B.
            for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
                pending.push_back(child->get());
        }
        return;
    }
    const Tnode* set = mode == Tlistmode::testset ? sets.testset : sets.pruneset;
    if (!set) return;
    for (const Telement& instance : set->instances)
        if (testpath(cell, instance, sets.multivariate, data.inputcount))
            listone(instance, data, maxelements, listing);
}

void Tlistsort::click(int clicked) {
    if (clicked == column) {
        // Swaps the two values: 0 becomes 2 and 2 becomes 0.
        direction = 2 - direction;
    } else {
        column = clicked;
        direction = 0;
    }
}

Tfeaturekind columnkind(const TData& data, int column) {
    // Features count from 1, so column 0 shows feature 1. Column -1 would come out as feature 0,
    // inside the table, which is why the sign of column is tested as well.
    const auto feature = static_cast<std::size_t>(column) + 1;
    if (column < 0 || feature >= data.featuredefs.size()) return String;
    return data.featuredefs[feature].kind;
}

int comparecells(std::string_view a, std::string_view b, Tfeaturekind kind) {
    // As numbers "9" comes before "10", as texts after it. Two cells that both hold no number fall
    // through to the text order.
    if (kind == Real || kind == Integer) {
        const std::optional<double> x = parsereal(a);
        const std::optional<double> y = parsereal(b);
        if (x && y) return *x < *y ? -1 : (*y < *x ? 1 : 0);
        if (x) return -1;
        if (y) return 1;
    }
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

Tcounttable divisioncounts(const std::vector<bool>& selected, const std::vector<int>& classes, int classcount) {
    // Parts are counted first because the table needs its size. Rows selected yes, yes, no, yes
    // make 3 parts, and the loop below, using the same boundary test, puts them in parts 1, 1, 2,
    // 3. No rows make 0 parts.
    int parts = selected.empty() ? 0 : 1;
    for (std::size_t i = 1; i < selected.size(); ++i)
        if (selected[i] != selected[i - 1]) ++parts;
    Tcounttable counts(parts, classcount);
    int part = 1;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (i > 0 && selected[i] != selected[i - 1]) ++part;
        counts.add(part, i < classes.size() ? classes[i] : -1);
    }
    return counts;
}

std::string subtreetext(const Tnode& node) {
    std::string text = formatint(countnodes(node, false)) + " Nodes " + formatint(countnodes(node, true)) + " Leaves ";
    if (node.network.netcode > 0)
        text += formatint(countsplitkind(node, false)) + " Uni " + formatint(countsplitkind(node, true)) + " Multi";
    return text;
}

std::string listedtext(const Tlisting& listing, int classcount) {
    std::string text = formatint(listing.listedcount) + " Data (";
    // Classes without an entry count as 0, so an untouched listing with classcount 3 reads "0 Data
    // (0,0,0)".
    for (int c = 1; c <= classcount; ++c) {
        if (c > 1) text += ",";
        const auto at = static_cast<std::size_t>(c);
        text += formatint(at < listing.classcounts.size() ? listing.classcounts[at] : 0);
    }
    return text + ")";
}

std::string_view classsymbol(int c) {
    static constexpr std::array<std::string_view, 20> symbols = {
        "+", "-", "*", "o", "@", "$", "\"", "!", "&", ">", "<", "#", "%", "=", "~", "^", "x", "/", "|", ":"};
    if (c < 1 || static_cast<std::size_t>(c) > symbols.size()) return ".";
    return symbols[static_cast<std::size_t>(c - 1)];
}

std::string legendtext(const std::vector<std::string>& classes) {
    std::string text;
    // The list starts at 0 but symbols at class 1: classes yes and no give "+ yes - no ".
    for (std::size_t i = 0; i < classes.size(); ++i) {
        text += classsymbol(static_cast<int>(i) + 1);
        text += " " + classes[i] + " ";
    }
    return text;
}

std::string networkhint(const Tnode& node) {
    return "Uni " + formatfixed(node.unimean, 2) + "+-" + formatfixed(node.univariance, 2) + ";Multi " +
           formatfixed(node.multimean, 2) + "+-" + formatfixed(node.multivariance, 2) + ";Ratio " +
           formatfixed(node.fratio, 2) + ";";
}

}  // namespace varno
