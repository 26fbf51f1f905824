#include "DeviceTestSupport.h"
#include "device/AtomicFileReplacement.h"
#include "device/FileLockAnswers.h"
#include "device/VarnexAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/ImmutableFlag.h"
#include "support/RawNamedFile.h"

#include <gmock/gmock.h>

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
using AtomicFileReplacementTest = SettingsFolderTest;

juce::MemoryBlock blockOf(const char* text)
{
    return juce::MemoryBlock(text, std::strlen(text));
}

// A temporary as a killed write leaves it, last touched `secondsAgo`.
juce::File leftover(const juce::File& file, const char* suffix, int secondsAgo)
{
    const auto temporary = file.getSiblingFile("." + file.getFileName() + ".varnex-tmp-" + suffix);
    writeFileBytes(temporary, ascii("half a file"));
    temporary.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::seconds(secondsAgo));
    return temporary;
}

// Holds an exclusive lock on a file through a descriptor of its own, as a writer in another
// process does (flock locks of two descriptors conflict, also within one process).
class ForeignWriterLock
{
public:
    explicit ForeignWriterLock(const juce::File& file)
        : fd(::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC))
    {
        locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~ForeignWriterLock()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool locked = false;

private:
    int fd;
};

// While alive, the file is immutable: no process may write it, root included. `holds()` tells
// whether it worked (it needs a file system and a right that a machine may not give).
class ImmutableFile
{
public:
    explicit ImmutableFile(const juce::File& fileToProtect) : file(fileToProtect) { working = setImmutableFlag(file, true); }
    ~ImmutableFile()
    {
        if (working)
            setImmutableFlag(file, false);
    }
    bool holds() const noexcept { return working; }

private:
    juce::File file;
    bool working = false;
};

mode_t permissionsOf(const juce::File& file)
{
    struct stat status {};
    ::stat(file.getFullPathName().toRawUTF8(), &status);
    return status.st_mode & 07777;
}
} // namespace

TEST_F(AtomicFileReplacementTest, ALinkedFileIsReplacedWhereItLivesAndTheLinkStays)
{
    const auto elsewhere = settingsFolder().getChildFile("real/bank.dat");
    writeFileBytes(elsewhere, ascii("old"));
    const auto link = settingsFolder().getChildFile("bank.dat");
    const auto hop = settingsFolder().getChildFile("hop.dat");
    ASSERT_TRUE(elsewhere.createSymbolicLink(hop, true));
    ASSERT_TRUE(hop.createSymbolicLink(link, true)); // link -> hop -> real/bank.dat

    ASSERT_TRUE(writeBlockToFile(blockOf("new content"), link));

    EXPECT_TRUE(link.isSymbolicLink());
    EXPECT_TRUE(hop.isSymbolicLink());
    EXPECT_EQ(AtomicFileReplacement::followLinks(link), elsewhere);
    EXPECT_EQ(fileBytes(elsewhere), ascii("new content"));
    EXPECT_EQ(filesIn(elsewhere.getParentDirectory()), juce::StringArray({ "bank.dat" })) << "no temporary left";

    // A link that points at nothing yet creates the file it names.
    const auto dangling = settingsFolder().getChildFile("dangling.dat");
    const auto missing = settingsFolder().getChildFile("real/missing.dat");
    ASSERT_TRUE(missing.createSymbolicLink(dangling, true));
    ASSERT_TRUE(writeBlockToFile(blockOf("first"), dangling));
    EXPECT_TRUE(dangling.isSymbolicLink());
    EXPECT_EQ(fileBytes(missing), ascii("first"));
}

TEST_F(AtomicFileReplacementTest, AReadOnlyFileIsNotReplaced)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";

    const auto file = settingsFilePath();
    writeFileBytes(file, ascii("locked by the user"));
    ASSERT_TRUE(file.setReadOnly(true));

    EXPECT_FALSE(writeBlockToFile(blockOf("replacement"), file));
    EXPECT_EQ(fileBytes(file), ascii("locked by the user"));
    EXPECT_FALSE(file.hasWriteAccess());
    EXPECT_EQ(filesIn(settingsFolder()), juce::StringArray({ "v5erarav.dat" }));
    file.setReadOnly(false);
}

TEST_F(AtomicFileReplacementTest, TheReplacedFileKeepsItsPermissions)
{
    const auto file = banksFilePath();
    writeFileBytes(file, ascii("old"));
    ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0640), 0);

    ASSERT_TRUE(writeBlockToFile(blockOf("new"), file));
    EXPECT_EQ(permissionsOf(file), (mode_t) 0640);
}

TEST_F(AtomicFileReplacementTest, AnUnfinishedReplacementLeavesTheFileAndNoTemporary)
{
    const auto file = portsFilePath();
    writeFileBytes(file, ascii("before"));
    {
        AtomicFileReplacement replacement(file);
        ASSERT_TRUE(replacement.temporaryFile().existsAsFile());
        EXPECT_TRUE(AtomicFileReplacement::isTemporaryName(replacement.temporaryFile().getFileName().toRawUTF8(), file.getFileName()));
        EXPECT_TRUE(replacement.write("after", 5));
        EXPECT_EQ(fileBytes(file), ascii("before")) << "nothing shows before the commit";
    }
    EXPECT_EQ(fileBytes(file), ascii("before"));
    EXPECT_EQ(filesIn(settingsFolder()), juce::StringArray({ "vuzadoz5plports.dat" }));

    AtomicFileReplacement replacement(file);
    ASSERT_TRUE(replacement.write("after", 5));
    ASSERT_TRUE(replacement.commit());
    EXPECT_FALSE(replacement.commit()) << "once only";
    EXPECT_EQ(fileBytes(file), ascii("after"));
}

TEST_F(AtomicFileReplacementTest, OnlyOurOwnTemporaryNamesAreTakenForTemporaries)
{
    const struct
    {
        const char* name;
        bool ours;
    } cases[] = {
        { ".v5erarav.dat.varnex-tmp-a1B2c3", true },
        { ".v5erarav.dat.varnex-tmp-ABCDEF", true },
        { "v5erarav.dat.varnex-tmp-ABCDEF", false },   // not hidden
        { ".v5erarav.dat.varnex-tmp-ABCDE", false },   // five characters
        { ".v5erarav.dat.varnex-tmp-ABCDEFG", false }, // seven
        { ".v5erarav.dat.varnex-tmp-ABC.EF", false },
        { ".v5erarav.dat.varnex-tmp-", false },
        { ".other.dat.varnex-tmp-ABCDEF", false },     // another file's
        { ".v5erarav.dat.tmp-ABCDEF", false },
        { "v5erarav.dat", false },
        { ".v5erarav.dat", false },
        { ".v5erarav.dat.varnex-tmp-ABCDE\xe9", false },           // a Latin-1 letter
        { ".v5erarav\xc0\xae" "dat.varnex-tmp-ABCDEF", false },     // an overlong dot: decodes to ours
        { ".\x80" "AAAAAAAAA", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtomicFileReplacement::isTemporaryName(c.name, "v5erarav.dat"), c.ours) << c.name;
}

TEST_F(AtomicFileReplacementTest, RemovingLeftoversTakesStaleTemporariesAndKeepsThoseBeingWritten)
{
    const auto file = banksFilePath();
    writeFileBytes(file, ascii("the groups"));
    const auto stale = leftover(file, "Stale1", 3600);
    const auto young = leftover(file, "Young1", 0);            // another process may just have made it
    const auto lockedByOther = leftover(file, "Other1", 3600); // another process is writing it
    const auto othersFile = leftover(settingsFilePath(), "Stale2", 3600);
    const auto usersFile = settingsFolder().getChildFile(".De5_data.dat.varnex-tmp-notours");
    writeFileBytes(usersFile, ascii("the user's"));
    usersFile.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::hours(1));

    // One of ours in flight, written by another instance of this process.
    AtomicFileReplacement inFlight(file);
    ASSERT_TRUE(inFlight.write("new groups", 10));
    inFlight.temporaryFile().setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::hours(1));

    {
        const ForeignWriterLock otherWriter(lockedByOther);
        ASSERT_TRUE(otherWriter.locked);
        EXPECT_EQ(AtomicFileReplacement::removeLeftovers(file), 1);
    }

    EXPECT_FALSE(stale.exists());
    EXPECT_TRUE(young.existsAsFile());
    EXPECT_TRUE(lockedByOther.existsAsFile());
    EXPECT_TRUE(othersFile.existsAsFile()) << "only the loaded file's temporaries";
    EXPECT_TRUE(usersFile.existsAsFile());
    EXPECT_TRUE(inFlight.temporaryFile().existsAsFile());

    ASSERT_TRUE(inFlight.commit());

    // Once the other writer has gone, its temporary is a leftover like any other.
    EXPECT_EQ(AtomicFileReplacement::removeLeftovers(file), 1);
    EXPECT_FALSE(lockedByOther.exists());
    EXPECT_EQ(fileBytes(file), ascii("new groups"));
}

TEST_F(AtomicFileReplacementTest, AnEngineRemovesTheLeftoversOfItsFilesOnTheMessageThreadOnceBuilt)
{
    auto engine = makeEngine();
    engine.reset(); // writes the settings, bank and port files

    juce::Array<juce::File> leftovers;
    for (const auto& file : { settingsFilePath(), banksFilePath(), portsFilePath() })
        leftovers.add(leftover(file, "Killed", 600));
    const auto young = leftover(banksFilePath(), "Young1", 0);

    engine = makeEngine();
    for (const auto& temporary : leftovers)
        EXPECT_TRUE(temporary.existsAsFile()) << "not while the engine is built: " << temporary.getFileName();

    MessagePump::dispatchPending();
    for (const auto& temporary : leftovers)
        EXPECT_FALSE(temporary.exists()) << temporary.getFileName();
    EXPECT_TRUE(young.existsAsFile());
    EXPECT_EQ(fileBytes(settingsFilePath()).size(), (size_t) SettingsBlock::standardSize) << "the files themselves stay";
}

TEST_F(AtomicFileReplacementTest, OneCleanupCoversSeveralFilesAndTheirFolders)
{
    const auto elsewhere = settingsFolder().getChildFile("elsewhere").getChildFile("bank.fxb");
    const juce::Array<juce::File> stale { leftover(settingsFilePath(), "Stale1", 600), leftover(portsFilePath(), "Stale2", 600),
                                          leftover(elsewhere, "Stale3", 600) };
    const auto notAsked = leftover(banksFilePath(), "Stale4", 600);

    EXPECT_EQ(AtomicFileReplacement::removeLeftovers({ settingsFilePath(), portsFilePath(), elsewhere }), 3);
    for (const auto& temporary : stale)
        EXPECT_FALSE(temporary.exists()) << temporary.getFileName();
    EXPECT_TRUE(notAsked.existsAsFile());
}

// The clean-up lists folders that hold anything: hidden names that are not UTF-8 (a stray byte, a
// lead byte before ASCII as in Latin-1 names) are passed over without becoming text, and a name
// whose overlong dot decodes to one of our temporaries is not ours and stays.
TEST_F(AtomicFileReplacementTest, TheCleanupMatchesNamesAsBytesAndLeavesNamesThatAreNotUtf8Alone)
{
    const auto file = settingsFolder().getChildFile("MyLib.p5_l");
    writeFileBytes(file, ascii("the library"));
    const auto stale = leftover(file, "Abc123", 3600);
    {
        const RawNamedFile strayByte(settingsFolder(), ".\x80" "AAAAAAAAA", 3600);
        const RawNamedFile latin1Lead(settingsFolder(), ".\xe0" "AAAAAAAAAA", 3600);
        const RawNamedFile nearMiss(settingsFolder(), ".MyLib\xc0\xaep5_l.varnex-tmp-Abc123", 3600);
        ASSERT_TRUE(strayByte.made && latin1Lead.made && nearMiss.made);

        EXPECT_EQ(AtomicFileReplacement::removeLeftovers(file), 1);
        EXPECT_FALSE(stale.exists());
        EXPECT_TRUE(strayByte.exists());
        EXPECT_TRUE(latin1Lead.exists());
        EXPECT_TRUE(nearMiss.exists());
        EXPECT_EQ(fileBytes(file), ascii("the library"));
    }
}

// An instance cleans its settings folder once it is built, whatever else the folder holds.
TEST_F(AtomicFileReplacementTest, AnInstanceCleansASettingsFolderHoldingNamesThatAreNotUtf8)
{
    makeEngine().reset(); // a former instance wrote the settings, bank and port files
    const auto stale = leftover(banksFilePath(), "Kil1ed", 600);
    {
        const RawNamedFile strayByte(settingsFolder(), ".\x80" "AAAAAAAAA", 600);
        const RawNamedFile latin1Lead(settingsFolder(), ".\xe0" "AAAAAAAAAA", 600);
        const RawNamedFile nearMiss(settingsFolder(), ".De5_data\xc0\xae" "dat.varnex-tmp-Kil1ed", 600);
        ASSERT_TRUE(strayByte.made && latin1Lead.made && nearMiss.made);

        auto processor = std::make_unique<VarnexAudioProcessor>(device, 0);
        MessagePump::dispatchPending();
        EXPECT_FALSE(stale.exists());
        EXPECT_TRUE(strayByte.exists());
        EXPECT_TRUE(latin1Lead.exists());
        EXPECT_TRUE(nearMiss.exists());
        processor.reset();
    }
}

// A link is followed as the system follows it: a relative target from the link's folder, even one
// starting with "~" (which JUCE would take for a home folder). A target whose name is not UTF-8
// cannot be named here: the link is followed no further, and neither it nor the file it leads to
// is replaced.
TEST_F(AtomicFileReplacementTest, ALinkIsFollowedAsTheSystemFollowsItAndOnlyToNamesInUtf8)
{
    const auto folder = settingsFolder();
    ASSERT_TRUE(folder.createDirectory());
    const auto path = folder.getFullPathName().toStdString();

    const juce::File tildeTarget(folder.getFullPathName() + "/~bank.dat");
    writeFileBytes(tildeTarget, ascii("old"));
    const auto tildeLink = folder.getChildFile("tilde.dat");
    ASSERT_EQ(::symlink("~bank.dat", tildeLink.getFullPathName().toRawUTF8()), 0);
    const auto upLink = folder.getChildFile("sub/up.dat");
    ASSERT_TRUE(upLink.getParentDirectory().createDirectory());
    ASSERT_EQ(::symlink("../~bank.dat", upLink.getFullPathName().toRawUTF8()), 0);

    EXPECT_EQ(AtomicFileReplacement::followLinks(tildeLink), tildeTarget);
    EXPECT_EQ(AtomicFileReplacement::followLinks(upLink), tildeTarget);
    ASSERT_TRUE(writeBlockToFile(blockOf("new"), tildeLink));
    EXPECT_EQ(fileBytes(tildeTarget), ascii("new"));
    EXPECT_TRUE(tildeLink.isSymbolicLink());

    {
        const RawNamedFile latin1(folder, "caf\xe9.dat");
        ASSERT_TRUE(latin1.made);
        const auto link = folder.getChildFile("latin1.dat");
        ASSERT_EQ(::symlink((path + "/caf\xe9.dat").c_str(), link.getFullPathName().toRawUTF8()), 0);

        EXPECT_EQ(AtomicFileReplacement::followLinks(link), link);
        AtomicFileReplacement replacement(link);
        EXPECT_FALSE(replacement.write("new", 3));
        EXPECT_FALSE(replacement.commit());
        EXPECT_EQ(replacement.failureReason(), juce::String("it is a symbolic link whose target's name cannot be used"));
        struct stat status {};
        EXPECT_TRUE(::lstat(link.getFullPathName().toRawUTF8(), &status) == 0 && S_ISLNK(status.st_mode)) << "the user's link stays";
        ::unlink(link.getFullPathName().toRawUTF8()); // JUCE's clean-up would make text of its target

        char content[32] {};
        const int fd = ::open((path + "/caf\xe9.dat").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::read(fd, content, sizeof(content) - 1), 11);
        ::close(fd);
        EXPECT_STREQ(content, "half a file");
    }

    // Below a linked folder whose real name is not UTF-8, a path with no ".." names the file as it
    // is; one with ".." after the link names nothing here, and that link is kept as it is.
    {
        const auto raw = path + "/caf\xe9";
        ASSERT_EQ(::mkdir(raw.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((raw + "/sub").c_str(), 0755), 0);
        const auto straight = folder.getChildFile("straight.dat"), back = folder.getChildFile("back.dat");
        for (const auto& [target, link] : { std::pair { "caf\xe9", "/latin" },
                                            { "latin/bank.dat", "/straight.dat" },
                                            { "latin/sub/../bank.dat", "/back.dat" } })
            ASSERT_EQ(::symlink(target, (path + link).c_str()), 0) << link;

        EXPECT_EQ(AtomicFileReplacement::followLinks(straight).getFullPathName(), folder.getChildFile("latin/bank.dat").getFullPathName());
        EXPECT_TRUE(writeBlockToFile(blockOf("straight"), straight));
        EXPECT_EQ(AtomicFileReplacement::followLinks(back).getFullPathName(), back.getFullPathName());
        EXPECT_FALSE(writeBlockToFile(blockOf("back"), back));
        EXPECT_EQ(fileBytes(back), ascii("straight"));

        for (const auto* name : { "/latin", "/straight.dat", "/back.dat", "/caf\xe9/bank.dat" })
            ::unlink((path + name).c_str());
        ::rmdir((raw + "/sub").c_str());
        ::rmdir(raw.c_str());
    }
}

// A relative target is taken from the folder the link really lies in, which need not be the
// folder its path names by text: "alias/.." is the folder above the one alias leads to. The file
// replaced is the one the system reads through the path, and nothing is made beside the alias.
TEST_F(AtomicFileReplacementTest, ALinkReachedThroughALinkedFolderLeadsWhereTheSystemLeads)
{
    const struct
    {
        const char* what;
        const char* link; // the path written, from the settings folder
        const char* real; // the file the system reaches through it
    } cases[] = {
        { "a relative link up from the linked folder", "alias/lib.p5_l", "real/shared.p5_l" },
        { "a chain whose first link goes through the linked folder", "hop.p5_l", "real/shared.p5_l" },
        { "a link to nothing yet", "alias/new.p5_l", "real/made.p5_l" },
        { "a link to nothing in a folder not made yet", "alias/deep.p5_l", "real/new/deep.p5_l" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto folder = settingsFolder();
        folder.deleteRecursively();
        ASSERT_TRUE(folder.getChildFile("real/sub").createDirectory());
        writeFileBytes(folder.getChildFile("real/shared.p5_l"), ascii("old"));
        const auto path = folder.getFullPathName().toStdString();
        for (const auto& [target, link] : { std::pair { "real/sub", "alias" },
                                            { "../shared.p5_l", "real/sub/lib.p5_l" },
                                            { "../made.p5_l", "real/sub/new.p5_l" },
                                            { "../new/deep.p5_l", "real/sub/deep.p5_l" },
                                            { "alias/lib.p5_l", "hop.p5_l" } })
            ASSERT_EQ(::symlink(target, (path + "/" + link).c_str()), 0) << link;
        const auto link = folder.getChildFile(c.link);
        const auto real = folder.getChildFile(c.real);

        EXPECT_EQ(AtomicFileReplacement::followLinks(link).getFullPathName(), real.getFullPathName());
        ASSERT_TRUE(writeBlockToFile(blockOf("new"), link));
        EXPECT_EQ(fileBytes(link), ascii("new")) << "what the system reads through the path";
        EXPECT_EQ(fileBytes(real), ascii("new"));
        EXPECT_TRUE(link.isSymbolicLink());
        EXPECT_EQ(filesIn(folder).joinIntoString(" "), "alias hop.p5_l real") << "nothing made beside the alias";
    }
}

// A link whose target the system cannot follow to a file (a "/" after the file's name, a ".."
// after a step that does not resolve, such as a missing folder or an unplugged drive's link) is
// no way to the file its text seems to name: the replacement fails with the system's answer, and
// that file, the link and the folders are left as they are.
TEST_F(AtomicFileReplacementTest, ALinkTheSystemCannotFollowReplacesNothingItsTextSeemsToName)
{
    const struct
    {
        const char* what;
        const char* target; // of links/lib.p5_l
        int error;
    } cases[] = {
        { "a \"/\" after the file's name", "../data/lib.p5_l/", ENOTDIR },
        { "\"..\" after a folder that is not there", "../missing/../data/lib.p5_l", ENOENT },
        { "\"..\" after a link to a drive that is not there", "usb/../../data/lib.p5_l", ENOENT },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto folder = settingsFolder();
        folder.deleteRecursively();
        const auto named = folder.getChildFile("data/lib.p5_l");
        writeFileBytes(named, ascii("five programs"));
        ASSERT_TRUE(folder.getChildFile("links").createDirectory());
        const auto path = folder.getFullPathName().toStdString();
        ASSERT_EQ(::symlink("/nonexistent-varnex-drive/folder", (path + "/links/usb").c_str()), 0);
        const auto link = folder.getChildFile("links/lib.p5_l");
        ASSERT_EQ(::symlink(c.target, link.getFullPathName().toRawUTF8()), 0);

        EXPECT_EQ(AtomicFileReplacement::followLinks(link), link) << "followed no further";
        {
            AtomicFileReplacement replacement(link);
            EXPECT_EQ(replacement.temporaryFile(), juce::File());
            EXPECT_FALSE(replacement.write("new", 3));
            EXPECT_FALSE(replacement.commit());
            EXPECT_EQ(replacement.failureReason(), juce::String(std::strerror(c.error)));
        }
        EXPECT_FALSE(writeBlockToFile(blockOf("new"), link));
        EXPECT_EQ(fileBytes(named), ascii("five programs"));
        EXPECT_TRUE(link.isSymbolicLink());
        EXPECT_EQ(filesIn(folder).joinIntoString(" "), "data links");
        EXPECT_EQ(filesIn(folder.getChildFile("data")).joinIntoString(" "), "lib.p5_l");
        EXPECT_EQ(filesIn(folder.getChildFile("links")).joinIntoString(" "), "lib.p5_l usb");
    }
}

// Where every lock is refused (EACCES from a security policy without the lock permission, EIO or
// EINVAL from some FUSE file systems), nobody can hold the temporary's lock: the replacement
// goes on without it. Only a lock held by another open file (the clean-up's) stops it.
TEST_F(AtomicFileReplacementTest, WhereEveryLockIsRefusedTheFileIsStillReplaced)
{
    const auto file = settingsFilePath();
    for (const int error : { EACCES, EIO, EINVAL })
    {
        SCOPED_TRACE(std::strerror(error));
        writeFileBytes(file, ascii("old"));
        const EveryLockFailing refused(error);
        AtomicFileReplacement replacement(file);
        EXPECT_TRUE(replacement.write("new", 3));
        EXPECT_TRUE(replacement.commit()) << replacement.failureReason();
        EXPECT_EQ(fileBytes(file), ascii("new"));
        EXPECT_TRUE(writeBlockToFile(blockOf("groups"), banksFilePath())) << "as the settings files are written";
        EXPECT_EQ(fileBytes(banksFilePath()), ascii("groups"));
        EXPECT_EQ(filesIn(settingsFolder()), juce::StringArray(banksFilePath().getFileName(), file.getFileName()))
            << "no temporary, no other file left";
    }

    writeFileBytes(file, ascii("old"));
    const EveryLockFailing held(EWOULDBLOCK);
    AtomicFileReplacement replacement(file);
    EXPECT_FALSE(replacement.commit());
    EXPECT_EQ(replacement.failureReason(), juce::String(std::strerror(EBUSY))) << "a temporary somebody holds";
    EXPECT_EQ(fileBytes(file), ascii("old"));
}

// Why a replacement was refused is what the system answered, not a guess from what is found.
TEST_F(AtomicFileReplacementTest, ARefusalGivesTheSystemsReason)
{
    const auto folder = settingsFolder();
    const auto path = folder.getFullPathName().toStdString();
    writeFileBytes(folder.getChildFile("plain"), ascii("a file, not a folder"));
    const RawNamedFile latin1(folder, "caf\xe9.dat");
    ASSERT_TRUE(latin1.made);
    for (const auto& [target, link] : { std::pair { path + "/caf\xe9.dat", "latin1.dat" },
                                        { "ring-b.dat", "ring-a.dat" },
                                        { "ring-a.dat", "ring-b.dat" },
                                        { "looped", "looped" },
                                        { "gone", "nowhere" } })
        ASSERT_EQ(::symlink(target.c_str(), (path + "/" + link).c_str()), 0) << link;

    const struct
    {
        const char* what;
        const char* file; // from the settings folder
        juce::String reason;
    } cases[] = {
        { "a folder that is a regular file", "plain/bank.dat", std::strerror(ENOTDIR) },
        { "a missing folder inside a regular file", "plain/missing/bank.dat", std::strerror(ENOTDIR) },
        { "a missing folder below a link to nothing", "nowhere/new/bank.dat", std::strerror(ENOENT) },
        { "a link to a name that is not UTF-8", "latin1.dat", "it is a symbolic link whose target's name cannot be used" },
        { "two links that lead to each other", "ring-a.dat", std::strerror(ELOOP) },
        { "a folder that is a link to itself", "looped/bank.dat", std::strerror(ELOOP) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        AtomicFileReplacement replacement(folder.getChildFile(c.file));
        EXPECT_EQ(replacement.temporaryFile(), juce::File());
        EXPECT_FALSE(replacement.write("new", 3));
        EXPECT_FALSE(replacement.commit());
        EXPECT_EQ(replacement.failureReason(), c.reason);
    }
    EXPECT_EQ(fileBytes(folder.getChildFile("plain")), ascii("a file, not a folder"));
    EXPECT_FALSE(folder.getChildFile("gone").exists());
    ::unlink((path + "/latin1.dat").c_str()); // JUCE's clean-up would make text of its target
}

// A file that may not be written is refused with the system's answer for it: permission denied
// for a read-only file, and for an immutable one (which root may not write either) its own answer.
TEST_F(AtomicFileReplacementTest, AFileThatMayNotBeWrittenIsRefusedInTheSystemsWords)
{
    const auto file = settingsFilePath();
    writeFileBytes(file, ascii("kept"));
    const bool root = ::geteuid() == 0;
    std::optional<ImmutableFile> immutable;
    if (root)
    {
        immutable.emplace(file);
        if (! immutable->holds())
            GTEST_SKIP() << "root writes read-only files, and this machine cannot make a file immutable";
    }
    else
    {
        ASSERT_TRUE(file.setReadOnly(true));
    }

    {
        AtomicFileReplacement replacement(file);
        EXPECT_FALSE(replacement.write("new", 3));
        EXPECT_EQ(replacement.failureReason(), juce::String(std::strerror(root ? EPERM : EACCES)));
    }
    immutable.reset();
    file.setReadOnly(false);
    EXPECT_EQ(fileBytes(file), ascii("kept"));
    EXPECT_EQ(filesIn(settingsFolder()), juce::StringArray({ "v5erarav.dat" }));
}
