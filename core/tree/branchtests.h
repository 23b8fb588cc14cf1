#pragma once
// The input coding of an instance, the one-output network that decides a
// network branch with its forward pass, and the test of a discriminant branch.
//
// The tree learner keeps the network under evaluation, its form
// (hiddenlayers: 0 no hidden layer, 1 one hidden layer) and the discriminant
// threshold, sets them immediately before each use and passes them in here.
//
// Networks and matrices that do not fit never crash: a network whose arrays
// are missing or too short is not evaluated, and a discriminant test that
// cannot be computed gives no answer, so the branch admits nobody.
#include <optional>
#include <span>
#include <stdexcept>

#include "core/data/nodes.h"
#include "platform/matrix.h"

namespace varno {

// A character of a String feature's text that is not a digit cannot be an input.
class Tinputerror : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The i-th input of the instance. Features are taken in order: a Real or
// Integer feature gives one input, its value; a String feature one input per
// character of its text, the digit it is; the class feature none. 0.0 for i
// below 1 or past the instance's last input. Throws Tinputerror when the
// character at i is not a digit.
double inputvalue(const Telement& instance, int i);

// into[1..n] := the instance's inputs 1..n, read in one pass over its
// features (into holds at least n + 1 entries; entry 0 is left). False when
// the instance has fewer than n inputs. Throws Tinputerror as inputvalue does.
bool readinputs(const Telement& instance, int n, std::span<double> into);

// dst gets copies of src's outweights, hiddenout and outbias, and of
// hiddenweights, hiddenbias and inputs only when hiddenlayers is 1; then its
// output and netcode.
void copynetwork(TNetwork& dst, const TNetwork& src, int hiddenlayers);

// Loads the instance's inputs 1 to the highest index of the network's input
// array: hiddenout without a hidden layer, inputs with one. False, leaving the
// network as it was, when the instance has fewer inputs than that or
// hiddenlayers is neither 0 nor 1. Throws Tinputerror as inputvalue does.
bool setinputs(TNetwork& network, int hiddenlayers, const Telement& instance);

// One neuron of the network through the sigmoid, H being the highest index of
// outweights and n the highest index of inputs: kind 1 or 3, the output
// neuron (hiddenout[1..H] times outweights[1..H], plus outbias); kind 2, hidden
// unit j (inputs[i] times hiddenweights[(i-1)*H + j] for i = 1..n, plus
// hiddenbias[j]); any other kind, the sigmoid of 0.0. Nothing when an array
// the neuron reads is missing or too short, or j is not 1..H.
std::optional<double> neuronoutput(const TNetwork& network, int kind, int j = 0);

// The forward pass: without a hidden layer output := neuron 1; with one,
// hiddenout[j] := hidden unit j for j = 1..H, then output := neuron 3. False,
// with the network unchanged, when an array the pass reads is missing or too
// short, or hiddenlayers is neither 0 nor 1.
bool forward(TNetwork& network, int hiddenlayers);

// A 1 x n (row) or n x 1 matrix of the instance's inputs 1..n; no matrix when
// n is negative or the instance has fewer than n inputs. Throws Tinputerror
// as inputvalue does.
TMatrix tomatrix(const Telement& instance, int n, bool row);

// The discriminant branch test over n inputs: with x the instance's input
// column and m that of the centre of the child's parent, v := ((x - m)
// transposed times the child's transform) times W, and the answer is
// v <= threshold. Nothing when the child has no parent, the instance or the
// centre lacks inputs, the transform or W does not fit, or v or the threshold
// is NaN: such a branch admits nobody.
std::optional<bool> ldatest(const Telement& instance, const Tnode& child, const TMatrix& W, double threshold,
                            int n);

}  // namespace varno
