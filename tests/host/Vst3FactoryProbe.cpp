/*
 * Loads a VST3 bundle's Linux shared object with dlopen, runs ModuleEntry, and reads class info
 * from GetPluginFactory through the VST3 SDK interfaces alone. Every path that opened the library
 * closes it again. ModuleExit runs only after ModuleEntry succeeded and the factory interfaces are
 * released.
 */
#include "host/Vst3FactoryProbe.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <cstring>
#include <dlfcn.h>

namespace
{
// The bundle name must end in ".vst3", whose five characters are dropped: "/x/Varnex.vst3" gives
// "/x/Varnex.vst3/Contents/x86_64-linux/Varnex.so".
std::string moduleBinaryPath(const std::string& bundlePath)
{
    const auto slash = bundlePath.find_last_of('/');
    auto name = bundlePath.substr(slash == std::string::npos ? 0 : slash + 1);
    name = name.substr(0, name.size() - std::strlen(".vst3"));
    return bundlePath + "/Contents/x86_64-linux/" + name + ".so";
}
} // namespace

Vst3FactoryProbe probeVst3Factory(const std::string& bundlePath)
{
    Vst3FactoryProbe probe;
    // RTLD_NOW resolves all symbols at load time, so an unresolved symbol fails here and dlerror
    // reports it.
    void* handle = ::dlopen(moduleBinaryPath(bundlePath).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        probe.error = ::dlerror();
        return probe;
    }

    using EntryFunction = bool (*)(void*);
    using FactoryFunction = Steinberg::IPluginFactory* (*)();
    auto moduleEntry = reinterpret_cast<EntryFunction>(::dlsym(handle, "ModuleEntry"));
    auto moduleExit = reinterpret_cast<bool (*)()>(::dlsym(handle, "ModuleExit"));
    auto getFactory = reinterpret_cast<FactoryFunction>(::dlsym(handle, "GetPluginFactory"));
    // Because of short-circuit evaluation, ModuleEntry is called only when all three symbols were
    // found.
    if (moduleEntry == nullptr || moduleExit == nullptr || getFactory == nullptr || ! moduleEntry(handle))
    {
        probe.error = "module entry points missing or failing";
        ::dlclose(handle);
        return probe;
    }

    if (auto* factory = getFactory())
    {
        Steinberg::IPluginFactory2* factory2 = nullptr;
        // factory2 starts null, so the PClassInfo2 fields are skipped when the query does not fill
        // it.
        factory->queryInterface(Steinberg::IPluginFactory2::iid, reinterpret_cast<void**>(&factory2));

        // Every class is scanned and non-audio classes are skipped; a later audio-module class
        // overwrites an earlier one's fields.
        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info {};
            if (factory->getClassInfo(i, &info) != Steinberg::kResultOk || std::strcmp(info.category, "Audio Module Class") != 0)
                continue;

            probe.loaded = true;
            probe.audioClassName = info.name;
            // The last 8 of the 16 class-ID bytes are copied by count, zero bytes included.
            probe.audioClassIdTail.assign(reinterpret_cast<const char*>(info.cid) + 8, 8);

            Steinberg::PClassInfo2 info2 {};
            // Without IPluginFactory2, sub-categories, vendor and version stay empty and the flags
            // stay 0.
            if (factory2 != nullptr && factory2->getClassInfo2(i, &info2) == Steinberg::kResultOk)
            {
                probe.audioClassSubCategories = info2.subCategories;
                probe.audioClassVendor = info2.vendor;
                probe.audioClassVersion = info2.version;
                probe.audioClassFlags = info2.classFlags;
            }
        }

        if (factory2 != nullptr)
            factory2->release();
        // Both interfaces are released before ModuleExit and dlclose, while the library code
        // behind them is still loaded.
        factory->release();
    }

    // Also covers a factory that returned null.
    if (! probe.loaded)
        probe.error = "no audio-module class in the factory";

    moduleExit();
    ::dlclose(handle);
    return probe;
}
