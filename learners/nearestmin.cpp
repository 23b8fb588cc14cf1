#include "learners/nearestmin.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "core/tree/classify.h"
#include "core/data/prepare.h"
#include "learners/publish.h"
#include "platform/arraykit.h"
#include "platform/heapstatus.h"
#include "platform/numbertext.h"

namespace varno {

TNearestmin::TNearestmin(const Runlinks& links) : TRuntype(links) { learnername = "Nearestmean"; }

void TNearestmin::Execute() {
    if (!batchmode) {
        runinteractive();
        return;
    }
    normalize();
    buildmeans(*trainset);
}

void TNearestmin::runinteractive() {
    showcolumns(data.featurecount);
    normalize();
    buildmeans(*trainset);
    onmain([this] { view().setclasslist(data.classes); });
    countcorrect(*testset);
    showstatus(3, memorytext(allocatedkilobytes()));
    onmain([this] { view().offerlistpopup(); });
}

void TNearestmin::normalize() {
    normalizeset(*trainset, data, means, deviations);
    applynormalization(*testset, data, means, deviations);
    integertoreal(data);
}

void TNearestmin::buildmeans(Tnode& set) {
    const std::size_t classes = data.classes.size();
    classnode.clear();
    classnode.resize(classes + 1);
    for (std::size_t c = 1; c <= classes; ++c) classnode[c] = newset();

    // Each instance's class node, 0 for one staying in the set: one whose
    // class text names no class, and each one after a stop request is seen.
    std::vector<Telement>& instances = set.instances;
    std::vector<int> placed(instances.size(), 0);
    for (std::size_t next = 0; next < instances.size() && !Terminated(); ++next)
        placed[next] = std::max(instanceclass(instances[next], data), 0);

    // The means of the class lists taken in one walk along the set, where
    // each class's instances come in the order its list will hold them.
    classmean.assign(classes + 1, Telement{});
    meaninstances(set, placed, data.featurecount, data.featuredefs, classmean, true);

    std::vector<Telement> unplaced;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        if (placed[i] == 0)
            unplaced.push_back(std::move(instances[i]));
        else
            classnode[static_cast<std::size_t>(placed[i])]->instances.push_back(std::move(instances[i]));
    }
    instances = std::move(unplaced);
}

int TNearestmin::countcorrect(Tnode& set) {
    const std::size_t n = static_cast<std::size_t>(data.featurecount < 0 ? 0 : data.featurecount);
    std::vector<double> distances(classmean.size(), 0.0);
    int correct = 0;
    for (Telement& instance : set.instances) {
        instance.marked = false;
        // An instance too short for the run's features is classified as nothing.
        if (instance.features.size() <= n) continue;
        for (std::size_t c = 1; c < classmean.size(); ++c)
            distances[c] = distance(instance, classmean[c], data.featurecount);
        const int predicted = minindexreal(distances);
        if (predicted != 0 && predicted == instanceclass(instance, data)) {
            instance.marked = true;
            ++correct;
        }
    }
    showstatus(1, testresulttext(correct, countinstances(set)));
    return correct;
}

void TNearestmin::publishresults() {
    const Publishing how{2, nullptr, {}, [this] {
                             return Runfigures{countcorrect(*testset), countinstances(*testset), std::nullopt};
                         }};
    varno::publishresults(*this, how);
}

}  // namespace varno
