#pragma once
// The learning option values. The workbench mirrors its option controls into
// one of these, a batch line or a client job overwrites it, and the run driver
// copies it into each run it sets up, so a run never reads an option that
// changes after its set-up. The defaults are the values the option controls
// give when no stored option exists.
#include <cstdint>
#include <filesystem>

namespace varno {

struct TOptions {
    // Tree options.
    double overfitting = 0.049;            // "Overfitting Criteria" / 1000: the pre-pruning fraction
    std::int32_t prunepercentage = 1;      // "Prune Percentage": share of the training set kept for pruning
    bool postpruning = false;              // "Post-Pruning" rather than "Pre-Pruning"
    std::int32_t splitno = 5;              // "Split No": the most cut points of a continuous split
    std::int32_t partitionmerit = 0;       // 0 "Information Gain", 1 "Gini Index", 2 "Square Root"
    bool withratio = false;                // class weights by class ratio
    std::filesystem::path treedir;         // where finished runs save their trees

    // Cart.
    double epsilon = 0.0;
    std::int32_t featureselection = 0;     // 0 "None", 1 "Cart"

    // GeneticID3.
    std::int32_t geneticpopulation = 4;
    std::int32_t geneticrunsize = 1;
    std::int32_t forestsize = 0;

    // MultiGenetic.
    std::int32_t multigeneticpopulation = 4;
    std::int32_t multigeneticrunsize = 1;

    // LDA: "Class Selection" item index (-1 none) and whether "PCA" is "Always".
    std::int32_t ldaclassselection = 0;
    bool pcaalways = false;

    // Multineural: "Class Selection" and "Layered" item indexes (-1 none).
    std::int32_t neuralclassselection = 0;
    std::int32_t neurallayered = 0;
    std::int32_t neuralrunsize = 100;
    double learningrate = 0.3;             // a rate the networks learn with, as the wizard offers

    bool operator==(const TOptions&) const = default;
};

}  // namespace varno
