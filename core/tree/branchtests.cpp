/*
 * Turns an instance's features into a numeric input vector counted from 1, then decides a branch
 * from it, either by a sigmoid network with one output or by a linear discriminant. One filling
 * loop serves the plain buffer, the network's input array and the matrix column, so all three see
 * the same order of inputs. For a network branch the caller loads the inputs first and runs the
 * forward pass after; the pass checks array sizes before the neuron sums, which index without
 * checks. Nothing is kept here between calls: the state lives in the network passed in.
 */
#include "core/tree/branchtests.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/linalg.h"
#include "platform/numkit.h"

namespace varno {
namespace {

double digitvalue(char c) {
    if (c < '0' || c > '9') throw Tinputerror(std::string("The input character '") + c + "' is not a digit");
    return static_cast<double>(c - '0');
}

// How many inputs a feature gives.
std::size_t inputwidth(const Tfeature& f) {
    // These widths must agree with what fillinputs writes per kind: setinputs and tomatrix check
    // inputtotal beforehand and then ignore the count fillinputs returns.
    switch (f.kind) {
        case Real:
        case Integer: return 1;
        case String: return f.text.size();
        default: return 0;
    }
}

std::size_t inputtotal(const Telement& instance) {
    std::size_t total = 0;
    for (std::size_t k = 1; k < instance.features.size(); ++k) total += inputwidth(instance.features[k]);
    return total;
}

// target[1..count] := the instance's inputs 1..count, as many as it has;
// returns how many it had.
std::size_t fillinputs(const Telement& instance, double* target, std::size_t count) {
    std::size_t p = 0;
    // Entry 0 of target is not written, and p is the last index filled. For a Real 2.5 followed by
    // the text "10", count 3 gives target[1..3] = 2.5, 1, 0; count 2 stops after the 1, so
    // characters past the count are not tested for being digits.
    for (std::size_t k = 1; k < instance.features.size() && p < count; ++k) {
        const Tfeature& f = instance.features[k];
        switch (f.kind) {
            case Real: target[++p] = f.realvalue; break;
            case Integer: target[++p] = static_cast<double>(f.intvalue); break;
            case String:
                for (std::size_t c = 0; c < f.text.size() && p < count; ++c) target[++p] = digitvalue(f.text[c]);
                break;
            default: break;
        }
    }
    return p;
}

// Highest index of an array used from 1; -1 for an array without index 0.
long long highest(const std::vector<double>& a) { return static_cast<long long>(a.size()) - 1; }

// Every index up to top can be read (nothing is read when top is below 1).
bool reaches(const std::vector<double>& a, long long top) { return top < 1 || highest(a) >= top; }

bool outputfits(const TNetwork& net) {
    // The empty case must be refused first, because outputneuron takes size() - 1 of outweights as
    // an unsigned number, which would wrap to a huge loop bound.
    return !net.outweights.empty() && reaches(net.hiddenout, highest(net.outweights));
}

bool hiddenfits(const TNetwork& net) {
    const long long h = highest(net.outweights);
    const long long n = highest(net.inputs);
    // hiddenunit's last read is at (n - 1) * h + h = n * h. With 3 inputs and 2 hidden units that
    // is index 6, so hiddenweights needs 7 entries. Without an inputs array n is -1 and counts as
    // 0, leaving just the biases to be read.
    return outputfits(net) && reaches(net.hiddenbias, h) && reaches(net.hiddenweights, (n < 0 ? 0 : n) * h);
}

double outputneuron(const TNetwork& net) {
    const std::size_t h = net.outweights.size() - 1;
    double sum = 0.0;
    for (std::size_t i = 1; i <= h; ++i) sum += net.hiddenout[i] * net.outweights[i];
    return sigmoid(sum + net.outbias);
}

double hiddenunit(const TNetwork& net, std::size_t j) {
    const std::size_t h = net.outweights.size() - 1;
    const std::size_t n = net.inputs.empty() ? 0 : net.inputs.size() - 1;
    double sum = 0.0;
    // Weights lie grouped by input, h in a row: with h = 2, input 3 reaches unit 1 through index 5
    // and unit 2 through index 6.
    for (std::size_t i = 1; i <= n; ++i) sum += net.hiddenweights[(i - 1) * h + j] * net.inputs[i];
    return sigmoid(sum + net.hiddenbias[j]);
}

}  // namespace

double inputvalue(const Telement& instance, int i) {
    if (i < 1) return 0.0;
    std::size_t p = 1;  // the position of the feature's first input
    const auto want = static_cast<std::size_t>(i);
    for (std::size_t k = 1; k < instance.features.size(); ++k) {
        const Tfeature& f = instance.features[k];
        const std::size_t width = inputwidth(f);
        // With a Real and then the text "407", input 3 is not below 1 + 1, so p moves to 2; then 3
        // < 2 + 3 holds and text[3 - 2] gives 0. Since want is at least p here, a feature of width
        // 0 cannot match, and the lines below see no other kinds.
        if (want < p + width) {
            if (f.kind == String) return digitvalue(f.text[want - p]);
            return f.kind == Real ? f.realvalue : static_cast<double>(f.intvalue);
        }
        p += width;
    }
    return 0.0;
}

bool readinputs(const Telement& instance, int n, std::span<double> into) {
    // The size must exceed n, not equal it, because entry 0 takes up a place. When the instance
    // turns out too short, the inputs it does have are already in the buffer.
    if (n < 0 || into.size() <= static_cast<std::size_t>(n)) return false;
    const auto count = static_cast<std::size_t>(n);
    return fillinputs(instance, into.data(), count) == count;
}

void copynetwork(TNetwork& dst, const TNetwork& src, int hiddenlayers) {
    dst.outweights = src.outweights;
    dst.hiddenout = src.hiddenout;
    dst.outbias = src.outbias;
    if (hiddenlayers == 1) {
        dst.hiddenweights = src.hiddenweights;
        dst.hiddenbias = src.hiddenbias;
        dst.inputs = src.inputs;
    }
    dst.output = src.output;
    dst.netcode = src.netcode;
}

bool setinputs(TNetwork& network, int hiddenlayers, const Telement& instance) {
    std::vector<double>* target = hiddenlayers == 0 ? &network.hiddenout
                                : hiddenlayers == 1 ? &network.inputs
                                                    : nullptr;
    if (target == nullptr) return false;
    // Without an index 1 there is nothing to load, which counts as success.
    if (target->size() < 2) return true;
    const std::size_t count = target->size() - 1;
    // Checked before the first write, so that a short instance leaves no mixture of new and old
    // inputs in the network.
    if (inputtotal(instance) < count) return false;
    fillinputs(instance, target->data(), count);
    return true;
}

std::optional<double> neuronoutput(const TNetwork& network, int kind, int j) {
    switch (kind) {
        case 1:
        case 3:
            if (!outputfits(network)) return std::nullopt;
            return outputneuron(network);
        case 2:
            if (!hiddenfits(network) || j < 1 || j > highest(network.outweights)) return std::nullopt;
            return hiddenunit(network, static_cast<std::size_t>(j));
        default: return sigmoid(0.0);
    }
}

bool forward(TNetwork& network, int hiddenlayers) {
    if (hiddenlayers == 0) {
        if (!outputfits(network)) return false;
        network.output = outputneuron(network);
        return true;
    }
    if (hiddenlayers == 1) {
        if (!hiddenfits(network)) return false;
        const std::size_t h = network.outweights.size() - 1;
        // Each hidden unit reads inputs, not hiddenout, so overwriting hiddenout in place is
        // harmless; the output neuron reads the new values and has to come last.
        for (std::size_t j = 1; j <= h; ++j) network.hiddenout[j] = hiddenunit(network, j);
        network.output = outputneuron(network);
        return true;
    }
    return false;
}

TMatrix tomatrix(const Telement& instance, int n, bool row) {
    if (n < 0 || inputtotal(instance) < static_cast<std::size_t>(n)) return {};
    std::vector<double> inputs(static_cast<std::size_t>(n) + 1, 0.0);
    fillinputs(instance, inputs.data(), static_cast<std::size_t>(n));
    TMatrix m = row ? zeromatrix(1, n) : zeromatrix(n, 1);
    for (int i = 1; i <= n; ++i) {
        const double value = inputs[static_cast<std::size_t>(i)];
        if (row) m(1, i) = value;
        else m(i, 1) = value;
    }
    return m;
}

std::optional<bool> ldatest(const Telement& instance, const Tnode& child, const TMatrix& W, double threshold,
                            int n) {
    // A comparison with NaN is false and would pass for a real "no"; returning nothing keeps
    // "cannot be computed" apart from "not admitted".
    if (child.parent == nullptr || std::isnan(threshold)) return std::nullopt;
    const TMatrix x = tomatrix(instance, n, false);
    const TMatrix m = tomatrix(child.parent->centre, n, false);
    // The shapes reduce to one number: a 1 x n row times an n x r transform times an r x 1 W is 1
    // x 1.
    const std::optional<double> v = scalarof(matmul(matmul(transpose(matsub(x, m)), child.transform), W));
    if (!v || std::isnan(*v)) return std::nullopt;
    return *v <= threshold;
}

}  // namespace varno
