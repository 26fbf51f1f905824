/*
 * Counts listings of one folder by replacing opendir: each call strips trailing slashes from the
 * path, compares it with the path set by watch, and passes on to the next opendir. watchedMutex
 * guards the shared path; listings is atomic so count needs no lock.
 */
#include "FolderListings.h"

#include <atomic>
#include <dirent.h>
#include <dlfcn.h>
#include <mutex>
#include <string>

namespace
{
std::mutex watchedMutex;
std::string watchedPath;
std::atomic<int> listings { 0 };
} // namespace

void FolderListings::watch(const juce::File& folder)
{
    const std::lock_guard<std::mutex> guard(watchedMutex);
    watchedPath = folder.getFullPathName().toStdString();
    listings = 0;
}

int FolderListings::count()
{
    return listings.load();
}

extern "C" DIR* opendir(const char* name)
{
    using Opendir = DIR* (*)(const char*);
    // Looked up once; RTLD_NEXT finds the opendir behind this one.
    static const auto next = reinterpret_cast<Opendir>(::dlsym(RTLD_NEXT, "opendir"));
    {
        const std::lock_guard<std::mutex> guard(watchedMutex);
        std::string path(name);
        // Makes "dir/" match "dir" but keeps a lone "/".
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        if (! watchedPath.empty() && path == watchedPath)
            ++listings;
    }
    return next(name);
}
