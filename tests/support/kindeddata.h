#pragma once
// Small definitions of a few features of given kinds and the class behind
// them, and instances of them value by value, for the tests of the learners
// and views that read features by their kinds.
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/dataset.h"
#include "core/data/nodes.h"
#include "platform/numbertext.h"

namespace varno::testing {

// Features 1 up of the kinds, then the class as the last feature, with these
// class names.
inline TData kindeddata(const std::vector<Tfeaturekind>& kinds, const std::vector<std::string>& classes) {
    TData data;
    data.classes = classes;
    data.classcount = static_cast<std::int32_t>(classes.size());
    data.featurecount = static_cast<std::int32_t>(kinds.size()) + 1;
    data.classfeature = data.featurecount;
    data.featuredefs.resize(kinds.size() + 2);
    for (std::size_t k = 0; k < kinds.size(); ++k) data.featuredefs[k + 1].kind = kinds[k];
    data.featuredefs[kinds.size() + 1].kind = ClassDef;
    return data;
}

// Values as a data file holds them: the text a number is read from beside it.
inline Tfeature realvalue(double x) { return {Real, formatgeneral(x, 15), x, 0}; }
inline Tfeature integervalue(std::int32_t n) { return {Integer, formatint(n), 0.0, n}; }
inline Tfeature stringvalue(const std::string& text) { return {String, text, 0.0, 0}; }
inline Tfeature classvalue(const std::string& name) { return {ClassDef, name, 0.0, 0}; }

// An instance of the values, features 1 up.
inline Telement instanceof(const std::vector<Tfeature>& values, bool marked = false) {
    Telement e;
    e.marked = marked;
    e.features.resize(values.size() + 1);
    for (std::size_t k = 0; k < values.size(); ++k) e.features[k + 1] = values[k];
    return e;
}

}  // namespace varno::testing
