// Counting the instances a grown tree classifies correctly: 10,000 instances
// of 10 Real features through a tree of about 1,000 nodes of threshold tests.
#include <benchmark/benchmark.h>

#include <string>

#include "core/tree/classify.h"
#include "platform/numbertext.h"
#include "platform/random.h"

namespace varno {
namespace {

constexpr int kFeatures = 10;

TData dataset() {
    TData data;
    data.classes = {"a", "b", "c"};
    data.classfeature = kFeatures + 1;
    data.featurecount = kFeatures + 1;
    data.inputcount = kFeatures;
    return data;
}

// A complete binary tree of the given depth; each inner node cuts a feature
// at a value, each leaf predicts a class.
void grow(Tnode& node, int depth, TRandom& random) {
    if (depth == 1) {
        node.majority = random.draw(3) + 1;
        return;
    }
    const int k = random.draw(kFeatures) + 1;
    const std::string cut = formatgeneral(random.draw(1000) / 1000.0, 5);
    for (const char op : {'<', '>'}) {
        node.children.push_back(newnode("Feature" + formatint(k) + op + cut, cut, op, &node, {}, k));
        grow(*node.children.back(), depth - 1, random);
    }
}

void BM_countcorrect(benchmark::State& state) {
    TRandom random(6876);
    const TData data = dataset();
    Pnode root = newset();
    grow(*root, 10, random);   // 1,023 nodes
    Pnode set = newset();
    for (int i = 0; i < 10000; ++i) {
        Telement e;
        e.features.resize(kFeatures + 2);
        for (int k = 1; k <= kFeatures; ++k) {
            e.features[static_cast<std::size_t>(k)].kind = Real;
            e.features[static_cast<std::size_t>(k)].realvalue = random.draw(1000000) / 1000000.0;
        }
        e.features[kFeatures + 1].kind = ClassDef;
        e.features[kFeatures + 1].text = data.classes[static_cast<std::size_t>(random.draw(3))];
        addinstance(*set, std::move(e));
    }
    for (auto _ : state) benchmark::DoNotOptimize(countcorrect(*root, *set, data, false, false));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_countcorrect)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varno
