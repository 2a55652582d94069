#include "formrun/step_vocabulary.h"

namespace zk::formrun {

const std::vector<StepSpec>& StepVocabulary()
{
    static const std::vector<StepSpec> vocabulary = [] {
        std::vector<StepSpec> all;
        for (std::vector<StepSpec> (*family)() : {InputSteps, GridSteps, FlowSteps, ExpectSteps}) {
            std::vector<StepSpec> steps = family();
            all.insert(all.end(), steps.begin(), steps.end());
        }
        return all;
    }();
    return vocabulary;
}

const StepSpec* FindStep(const QString& name)
{
    for (const StepSpec& spec : StepVocabulary())
        if (spec.name == name)
            return &spec;
    return nullptr;
}

} // namespace zk::formrun
