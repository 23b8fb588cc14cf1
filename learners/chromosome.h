#pragma once
// One individual of the genetic search over ID3 trees: the order of the
// features its tree splits by. Gene i names the feature of the i-th node that
// splits, nodes taken in pre-order; the stop gene (one past the last feature)
// ends the splitting. An individual is a plain record, copied by value.
#include <array>
#include <cstdint>

namespace varno {

// The most genes an individual holds.
inline constexpr int kMostgenes = 50;

struct Tchromosome {
    // Used from 1: feature numbers of the split nodes in pre-order; 0 is an
    // empty slot. Slots past genecount hold 0, but for a child of a parent
    // without genes whose gene 1 was changed.
    std::array<std::int32_t, kMostgenes + 1> genes{};
    std::int32_t genecount = 0;
    double fitness = 0.0;          // accuracy of its tree on the training set, 0 to 1
    std::int32_t nodecount = 0;    // nodes and leaves of that tree

    std::int32_t& gene(int i) { return genes[static_cast<std::size_t>(i)]; }
    std::int32_t gene(int i) const { return genes[static_cast<std::size_t>(i)]; }
    // All 50 genes 0; the other fields stay.
    void clear() { genes.fill(0); }

    bool operator==(const Tchromosome&) const = default;
};

// Genes 1..50 equal slot by slot (slots past the gene counts included) and
// a holding at least one gene that is not 0; gene counts, fitness and node
// counts are not compared, and two empty individuals are never the same.
bool sameindividual(const Tchromosome& a, const Tchromosome& b);

}  // namespace varno
