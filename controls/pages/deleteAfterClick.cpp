#include "controls/pages/deleteAfterClick.h"

#include <algorithm>
#include <vector>

namespace
{
// The components waiting for their deletion. Owning them here rather than in the queued call
// means that one still waiting when the framework shuts down (a plug-in unloaded right after a
// click) is deleted with the other shutdown objects, while the desktop and the fonts still exist,
// and not later with the message queue.
class PendingDeletions : public juce::DeletedAtShutdown
{
public:
    ~PendingDeletions() override
    {
        // Deleting one may close another (a dialog that closes its rename panel).
        while (!components.empty())
        {
            auto last = std::move(components.back());
            components.pop_back();
            last.reset();
        }
        clearSingletonInstance();
    }

    void add(std::unique_ptr<juce::Component> component) { components.push_back(std::move(component)); }

    void remove(juce::Component* component)
    {
        const auto found = std::find_if(components.begin(), components.end(),
                                        [component](const auto& pending) { return pending.get() == component; });
        if (found == components.end())
            return;
        auto owned = std::move(*found);
        components.erase(found);
        owned.reset();
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(PendingDeletions)

private:
    std::vector<std::unique_ptr<juce::Component>> components;
};

JUCE_IMPLEMENT_SINGLETON(PendingDeletions)
} // namespace

void deleteAfterClick(std::unique_ptr<juce::Component> component)
{
    if (component == nullptr)
        return;

    if (component->isCurrentlyModal(false))
        component->exitModalState(0);
    component->setVisible(false);
    if (auto* parent = component->getParentComponent())
        parent->removeChildComponent(component.get());

    auto* pending = component.get();
    PendingDeletions::getInstance()->add(std::move(component));
    juce::MessageManager::callAsync([pending] {
        if (auto* deletions = PendingDeletions::getInstanceWithoutCreating())
            deletions->remove(pending);
    });
}
