#include "learners/nearestmin.h"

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

    std::vector<Telement> unplaced;
    std::vector<Telement>& instances = set.instances;
    std::size_t next = 0;
    for (; next < instances.size() && !Terminated(); ++next) {
        const int c = instanceclass(instances[next], data);
        if (c < 1) {
            unplaced.push_back(std::move(instances[next]));
        } else {
            classnode[static_cast<std::size_t>(c)]->instances.push_back(std::move(instances[next]));
        }
    }
    for (; next < instances.size(); ++next) unplaced.push_back(std::move(instances[next]));
    instances = std::move(unplaced);

    classmean.assign(classes + 1, Telement{});
    for (std::size_t c = 1; c <= classes; ++c)
        meaninstance(*classnode[c], data.featurecount, data.featuredefs, classmean[c], true);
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
