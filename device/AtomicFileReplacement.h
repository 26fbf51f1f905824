#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's content so that nobody ever finds it half written: not a reader, not the next
// start after a crash or a killed host, not a full disk. The new content goes into a temporary file
// beside the file, is flushed to the disk, and is then renamed over the file in one step, after
// which the folder is flushed as well.
//
// - A symbolic link is followed: the file it leads to is replaced and the link stays a link. A link
//   that cannot be followed (its target's name is not UTF-8, see followLinks) is not replaced, and
//   one that leads where the system reaches no file (a "/" after a file's name, a ".." after a
//   step that does not resolve) fails with the system's answer, touching nothing.
// - A file this process may not write (read-only) is not replaced.
// - The temporary file is hidden and unmistakably ours: ".<file name>.varnex-tmp-" followed by six
//   letters or digits. While it is being written this process keeps it in a list of temporaries in
//   flight and holds an exclusive lock (flock) on it, where the file system can lock at all (a
//   temporary it cannot lock is never taken for a leftover); removeLeftovers deletes only temporaries that
//   are in no such list, that no process holds locked, and that have not been touched for
//   leftoverAgeSeconds (the last rule covers the instant between another process creating its
//   temporary and locking it).
//
// Typical use: construct, write, commit. An object destroyed without a successful commit removes
// its temporary file and leaves the file as it was. Any thread; one object is used by one thread.
class AtomicFileReplacement
{
public:
    static constexpr int leftoverAgeSeconds = 30;

    // Creates the temporary file for `file` (the folder too, when it is missing). Nothing is created
    // when the file (after its links) is a folder or cannot be written; write and commit then fail.
    explicit AtomicFileReplacement(const juce::File& file);
    ~AtomicFileReplacement();

    // Appends bytes to the temporary file; false when it could not (a full disk, a size limit).
    bool write(const void* data, size_t size);

    // Flushes the temporary file, gives it the permissions of the file it replaces and renames it
    // over that file. False when anything failed: the file then keeps its previous content.
    bool commit();

    // Why the replacement failed: the system's words for the call that failed ("No space left on
    // device"), or for a link that is not followed, that its target's name cannot be used; empty
    // while nothing failed.
    juce::String failureReason() const;

    // The file that is replaced: the given file with its symbolic links followed.
    const juce::File& target() const noexcept { return targetFile; }
    // The temporary file while it exists.
    const juce::File& temporaryFile() const noexcept { return temporary; }

    // The file a chain of symbolic links leads to (the file itself when it is no link), also when the
    // last link points at nothing yet: the file the system reaches through the given path. A
    // relative target is taken from the folder the link lies in as the system reached it (below a
    // linked folder, ".." is the folder above the one it leads to), and a file reached through a
    // link is named by the real path of its folder and its own name. A link whose target is not
    // UTF-8 (or too long to read), or leads to no name that is, is followed no further: that link
    // is the file. So is a link that leads where the system reaches no file (a "/" after a file's
    // name, a ".." after a step that does not resolve), rather than the file its text seems to name.
    static juce::File followLinks(const juce::File& file);

    // Whether a file of that name (its bytes as the folder lists them, in any encoding) is one of
    // our temporaries for a file of the given name.
    static bool isTemporaryName(const char* candidate, const juce::String& fileName);

    // Deletes the temporaries that killed replacements of `file` left behind in its folder (see the
    // rules above); to be called before the file is loaded or saved. Returns the number deleted.
    // Lists the folder: not for a path taken again and again (a background writer's).
    static int removeLeftovers(const juce::File& file);
    // The same for several files, listing each of their folders once.
    static int removeLeftovers(const juce::Array<juce::File>& files);

    AtomicFileReplacement(const AtomicFileReplacement&) = delete;
    AtomicFileReplacement& operator=(const AtomicFileReplacement&) = delete;

private:
    void failWith(int error);
    void failBecause(const juce::String& why);
    void discard();

    juce::File targetFile;
    juce::File temporary;
    int descriptor = -1;
    bool failed = false;
    juce::String reason;
};
