#pragma once
// Instances as texts, for comparing whole sets in one expectation.
#include <cstddef>
#include <string>

#include "core/data/nodes.h"
#include "platform/numbertext.h"

namespace varno::testing {

// The kind, the text and, for numbers, the value: "R:1.5=1.5", "S:red".
inline std::string describe(const Tfeature& f) {
    switch (f.kind) {
        case Real: return "R:" + f.text + "=" + formatgeneral(f.realvalue, 17);
        case Integer: return "I:" + f.text + "=" + formatint(f.intvalue);
        case String: return "S:" + f.text;
        case ClassDef: return "C:" + f.text;
    }
    return "?";
}

// Features 1..n of an instance in one text.
inline std::string describe(const Telement& e, int n) {
    std::string row;
    for (int k = 1; k <= n; ++k) {
        if (k > 1) row += ' ';
        row += describe(e.features[static_cast<std::size_t>(k)]);
    }
    return row;
}

}  // namespace varno::testing
