/*
 * Saves a dataset in two stages: its section goes into the catalogue file, then its data file is
 * read with a definition made from that section, and the definition file is written from the
 * result. The return value tells which stage was reached, and a failure in the second does not
 * undo the first.
 */
#include "workbench/engine/datasetsave.h"

#include "core/data/datafile.h"
#include "core/data/definitionfile.h"
#include "core/data/nodes.h"
#include "core/run/prompter.h"
#include "platform/inifile.h"
#include "platform/textkit.h"

namespace varno {

TData pagedefinition(const std::string& name, const Tcataloguesection& section,
                     const std::filesystem::path& datadir) {
    TData d;
    d.name = name;
    d.directory = section.directory;
    d.datafile = datafilepath(datadir, section.directory, section.file);
    d.datafiledir = d.datafile.parent_path();
    d.separator = section.separator.empty() ? ' ' : section.separator.front();
    d.classes = classnames(section.classes);
    d.classcount = static_cast<std::int32_t>(d.classes.size());
    d.classsizes.assign(d.classes.size() + 1, 0);
    d.featuredefs.resize(1);
    d.columns.assign(1, 0);
    for (std::size_t line = 0; line < section.featurelines.size(); ++line) {
        if (line >= section.checked.size() || !section.checked[line]) continue;
        const auto column = static_cast<std::int32_t>(line + 1);
        d.columns.push_back(column);
        Tfeaturedef def;
        def.kind = featuretype(textafterlast(section.featurelines[line], '='));
        d.featuredefs.push_back(std::move(def));
        ++d.featurecount;
    }
    // Must follow the loop, as the tally needs the feature kinds set there.
    d.tallyfeatures();
    return d;
}

Tsaved savedataset(TIniFile& catalogue, TDatareader& reader, const std::string& name,
                   const Tcataloguesection& section, const std::filesystem::path& datadir) {
    // The changes go into a copy, so a section that is refused or cannot be saved leaves the
    // caller's catalogue as it was.
    TIniFile updated = catalogue;
    Status written = writesection(updated, name, section);
    if (written) written = updated.save();
    if (!written) {
        prompter().message(written.message());
        return Tsaved::sectionrefused;
    }
    catalogue = std::move(updated);

    const TData d = pagedefinition(name, section, datadir);
    Pnode set;
    if (!reader.loaddatafile(set, d.datafile, d)) return Tsaved::definitionkept;
    if (Status s = writedefinition(datasetfolder(datadir, section.directory) / kDefinitionname, *set, d); !s) {
        prompter().message(s.message());
        return Tsaved::definitionkept;
    }
    return Tsaved::saved;
}

}  // namespace varno
