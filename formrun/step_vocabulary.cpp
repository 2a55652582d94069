/*
 * Builds the combined step table once from the four family tables and looks entries up in it by
 * name. Because the table is a function-local static, FindStep's pointers into it stay valid for
 * the life of the program.
 */
#include "formrun/step_vocabulary.h"

namespace zk::formrun {

const std::vector<StepEntry>& StepVocabulary()
{
    static const std::vector<StepEntry> vocabulary = [] {
        std::vector<StepEntry> all;
        // Family order fixes entry order; FindStep returns the first match, so a name repeated in
        // a later family is never found.
        for (std::vector<StepEntry> (*family)() : {InputSteps, GridSteps, FlowSteps, ExpectSteps}) {
            std::vector<StepEntry> steps = family();
            all.insert(all.end(), steps.begin(), steps.end());
        }
        return all;
    }();
    return vocabulary;
}

const StepEntry* FindStep(const QString& name)
{
    for (const StepEntry& entry : StepVocabulary())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

} // namespace zk::formrun
