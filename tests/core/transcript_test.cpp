/*
 * Tests the transcript file operations against a temporary program folder and a recording view
 * supplied by CoreTest. prepend_to_transcript puts the newest line before the older content and
 * returns non-zero on success. A successful write or a reset ends with show_transcript on the
 * view. Write failures are forced by removing the folder or by lowering the file-size limit. The
 * tests then check that the old transcript, the folder contents and the view calls are left as
 * they were. The leftovers test covers temporary files named after the transcript, which a write
 * uses before its rename.
 */
#include "core/transcript.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "core/gbk_codec.h"
#include "tests/core/core_fixture.h"

namespace mivvo {
namespace {

namespace fs = std::filesystem;
using testing::CoreTest;

// Makes every write past the given size fail with EFBIG, as a full disk
// would. Unlike file permissions this holds for root too.
class FileSizeLimit {
public:
    // The current limit is saved so the destructor can restore it. SIGXFSZ is ignored before the
    // limit is lowered: by default, a write past RLIMIT_FSIZE kills the process with that signal.
    // With the signal ignored, the write fails with EFBIG instead. Only the soft limit changes, so
    // raising it back stays within the hard limit.
    explicit FileSizeLimit(rlim_t bytes) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    // The limit is restored while SIGXFSZ is still ignored. No write between the two steps can
    // then raise the signal with its default action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // Copying is deleted so that only one object restores the saved limit and handler.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*old_handler_)(int) = SIG_DFL;
};

class TranscriptTest : public CoreTest {
protected:
    // Only the top level of the folder is listed. This is enough to catch a temporary file left
    // beside message.htm.
    std::set<std::string> folder_entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(TranscriptTest, LiesInTheProgramFolder) {
    EXPECT_EQ(transcript_path(core), folder.path() / "message.htm");
}

TEST_F(TranscriptTest, WelcomeBlockIsExactlyItsBytes) {
    const std::string& welcome = welcome_block();
    EXPECT_EQ(welcome,
              gbk("<div  style='word-break:break-all;width:610px;color:rgb(128,0,128);"
                  "font-size:12pt;font-family:黑体;'>Mivvo：有时我们会伤心或者郁闷，"
                  "身边又没有朋友可以倾诉，或者不方便跟他/她讲，这时候不妨找个陌生人Mivvo聊心事！</div>"));
    EXPECT_EQ(welcome.substr(0, 12), "<div  style=");
    EXPECT_NE(welcome.find("font-family:\xBA\xDA\xCC\xE5;"), std::string::npos);  // 黑体
    // The set is built with an explicit length of 3 so the zero byte is one of the searched
    // characters. The block holds no line break and no zero byte.
    EXPECT_EQ(welcome.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
    EXPECT_EQ(welcome.substr(welcome.size() - 6), "</div>");
}

TEST_F(TranscriptTest, ResetWritesTheWelcomeBlockAndShowsIt) {
    // The earlier content is replaced, not kept below the welcome block.
    write_transcript("an earlier run's lines");
    reset_transcript(core);
    EXPECT_EQ(transcript(), welcome_block());
    EXPECT_EQ(view.calls, std::vector<std::string>{"show_transcript"});
    EXPECT_EQ(view.shown_transcripts, std::vector<fs::path>{transcript_file()});
}

TEST_F(TranscriptTest, NewestLineComesFirst) {
    reset_transcript(core);
    // A non-zero return means the line was written.
    EXPECT_NE(prepend_to_transcript(core, "A"), 0);
    EXPECT_NE(prepend_to_transcript(core, "B"), 0);
    EXPECT_EQ(transcript(), "BA" + welcome_block());
    // There is one show per operation: the reset and the two prepends.
    EXPECT_EQ(view.calls.size(), 3u);
    EXPECT_EQ(view.shown_transcripts.back(), transcript_file());
}

// When no file exists yet, the line is written alone, without a welcome block.
TEST_F(TranscriptTest, PrependToMissingFileWritesTheLineAlone) {
    EXPECT_NE(prepend_to_transcript(core, gbk("<p>我</p>")), 0);
    EXPECT_EQ(transcript(), gbk("<p>我</p>"));
    EXPECT_EQ(view.calls, std::vector<std::string>{"show_transcript"});
}

TEST_F(TranscriptTest, EmptyLineToEmptyOrMissingFileMakesAnEmptyFile) {
    for (const bool file_there : {false, true}) {
        SCOPED_TRACE(file_there ? "empty file" : "missing file");
        // The missing-file case runs first and itself leaves an empty file. Writing "" here makes
        // the second case independent of that.
        if (file_there) write_transcript("");
        view.calls.clear();
        EXPECT_NE(prepend_to_transcript(core, ""), 0);
        EXPECT_EQ(transcript(), "");
        EXPECT_EQ(view.calls, std::vector<std::string>{"show_transcript"});
    }
}

TEST_F(TranscriptTest, LineWithZeroBytesIsKeptWhole) {
    // The length 3 keeps the zero byte, and the file must hold all three bytes.
    const std::string line("a\0b", 3);
    EXPECT_NE(prepend_to_transcript(core, line), 0);
    EXPECT_EQ(transcript(), line);
}

TEST_F(TranscriptTest, ResetDiscardsEveryLine) {
    reset_transcript(core);
    std::string expected;
    // Each line goes to the front of expected, mirroring newest-first order: after two lines it
    // reads "<p>1</p><p>0</p>".
    for (int i = 0; i < 200; ++i) {
        const std::string line = "<p>" + std::to_string(i) + "</p>";
        ASSERT_NE(prepend_to_transcript(core, line), 0);
        expected.insert(0, line);
    }
    // A long conversation is kept whole; nothing is cut off.
    EXPECT_EQ(transcript(), expected + welcome_block());
    // A second reset in a row must give the same single welcome block.
    reset_transcript(core);
    reset_transcript(core);
    EXPECT_EQ(transcript(), welcome_block());
    // No temporary file is left after any of the 200 writes or the resets.
    EXPECT_EQ(folder_entries(), std::set<std::string>{"message.htm"});
}

// Each way makes the write fail as it would for root too.
enum class Failure { folder_missing, disk_full };

struct FailureCase {
    const char* name;
    Failure failure;
};

// Each failure test loops over both ways, so every operation is checked under each.
constexpr FailureCase failures[] = {
    {"program folder does not exist", Failure::folder_missing},
    {"disk full with a transcript in place", Failure::disk_full},
};

// Smaller than anything the operations write.
constexpr rlim_t k_full_disk_bytes = 16;

class FailedWriteTest : public TranscriptTest {
protected:
    // Sets the failure up, runs the operation under it and gives back the
    // transcript that was in place before, which must survive.
    std::string run_failing(Failure failure, const std::function<void()>& operation) {
        // With the folder removed there is nothing to keep, so old stays empty. For a full disk,
        // the old transcript is written before the limit is set. It is longer than
        // k_full_disk_bytes, so any rewrite of it fails.
        std::string old;
        if (failure == Failure::folder_missing) {
            fs::remove_all(folder.path());
        } else {
            old = gbk("<p>旧的</p>") + welcome_block();
            write_transcript(old);
        }
        // Calls made while the failure was being set up are cleared, so the checks see only what
        // the operation itself did.
        forget_calls();
        view.shown_transcripts.clear();
        {
            // The optional holds a limit only in the disk-full case. Its destructor runs at the
            // end of this block, so the later checks read and write files without the limit.
            std::optional<FileSizeLimit> limit;
            if (failure == Failure::disk_full) limit.emplace(k_full_disk_bytes);
            operation();
        }
        return old;
    }

    void expect_old_transcript_intact(Failure failure, const std::string& old) {
        // The folder must still be absent: a failed write did not create it. It is made again so
        // the next case in the loop has a folder to work in.
        if (failure == Failure::folder_missing) {
            EXPECT_FALSE(fs::exists(folder.path()));
            fs::create_directory(folder.path());
            return;
        }
        EXPECT_EQ(transcript(), old);
        // The half-written temporary file is gone too.
        EXPECT_EQ(folder_entries(), std::set<std::string>{"message.htm"});
    }
};

TEST_F(FailedWriteTest, PrependGivesZeroAndShowsNothing) {
    for (const FailureCase& c : failures) {
        SCOPED_TRACE(c.name);
        // The value starts at -1, so a 0 afterwards shows that the operation ran and returned 0.
        int written = -1;
        const std::string old =
            run_failing(c.failure, [&] { written = prepend_to_transcript(core, "<p>new</p>"); });
        EXPECT_EQ(written, 0);
        EXPECT_TRUE(view.calls.empty());
        expect_old_transcript_intact(c.failure, old);
    }
}

TEST_F(FailedWriteTest, ResetStillShowsTheFile) {
    for (const FailureCase& c : failures) {
        SCOPED_TRACE(c.name);
        const std::string old = run_failing(c.failure, [&] { reset_transcript(core); });
        // Even when the write fails, reset shows the transcript path once.
        EXPECT_EQ(view.shown_transcripts, std::vector<fs::path>{transcript_file()});
        expect_old_transcript_intact(c.failure, old);
    }
}

// Something at the transcript's path that cannot be read, even by root.
struct Unreadable {
    const char* name;
    // make creates the obstacle at the transcript path. type is what symlink_status must still
    // report afterwards.
    std::function<void(const fs::path& transcript)> make;
    fs::file_type type;
};

// Binding a Unix-domain socket creates a socket file at the path. That file stays after close.
void make_socket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // The address is zero-initialised and the name is strictly shorter than sun_path. The copy,
    // which adds no terminator, is then still followed by a zero byte.
    ASSERT_LT(name.size(), sizeof address.sun_path);
    name.copy(address.sun_path, name.size());
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// A transcript that exists but cannot be read must not be replaced by the
// new line alone: that would throw the conversation away.
TEST_F(TranscriptTest, UnreadableTranscriptIsLeftAlone) {
    const Unreadable cases[] = {
        {"directory",
         [](const fs::path& p) {
             fs::create_directory(p);
             std::ofstream(p / "kept") << "x";
         },
         fs::file_type::directory},
        {"link to a directory",
         [](const fs::path& p) {
             fs::create_directory(p.parent_path() / "elsewhere");
             // The relative target "elsewhere" is resolved from the link's own folder, so the link
             // points at the directory made just above.
             fs::create_directory_symlink("elsewhere", p);
         },
         fs::file_type::symlink},
        {"socket", make_socket, fs::file_type::socket},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied so each case starts with only its own obstacle.
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        c.make(transcript_file());
        // The entries are taken after make, so the check below proves that the failed prepend
        // added and removed nothing, including temporary files.
        const std::set<std::string> entries = folder_entries();
        view.calls.clear();
        EXPECT_EQ(prepend_to_transcript(core, "<p>new</p>"), 0);
        EXPECT_TRUE(view.calls.empty());
        // symlink_status does not follow links, so the link case checks that the link itself is
        // still there and was not replaced.
        EXPECT_EQ(fs::symlink_status(transcript_file()).type(), c.type);
        EXPECT_EQ(folder_entries(), entries);
    }
}

TEST_F(TranscriptTest, ResetOverADirectoryStillShowsTheFile) {
    // The directory cannot be replaced by the welcome block. Reset still shows the path and leaves
    // no temporary file behind.
    fs::create_directory(transcript_file());
    reset_transcript(core);
    EXPECT_EQ(view.calls, std::vector<std::string>{"show_transcript"});
    EXPECT_TRUE(fs::is_directory(transcript_file()));
    EXPECT_EQ(folder_entries(), std::set<std::string>{"message.htm"});
}

// A write killed before its rename leaves its temporary file beside the
// transcript; start-up removes those, and only those.
TEST_F(TranscriptTest, LeftoversOfUnfinishedWritesAreRemoved) {
    // As the table shows, only names of the form "message.htm.tmp-" followed by two non-empty
    // digit runs joined by a single hyphen are removed. Examples kept are "tmp-12" (one run),
    // "tmp-1-" (an empty second run), "tmp-1-2-3" (a third part), "tmp-a-1" (a letter) and any
    // other prefix.
    const struct {
        std::string name;
        bool removed;
    } files[] = {
        {"message.htm.tmp-2894561823-0", true},
        {"message.htm.tmp-1-17", true},
        {"message.htm.tmp-", false},
        {"message.htm.tmp-12", false},
        {"message.htm.tmp-1-", false},
        {"message.htm.tmp--1", false},
        {"message.htm.tmp-1-2-3", false},
        {"message.htm.tmp-1-2.bak", false},
        {"message.htm.tmp-a-1", false},
        {"other.htm.tmp-1-2", false},
        {"xmessage.htm.tmp-1-2", false},
        {"message.htm", false},
    };
    for (const auto& f : files) std::ofstream(transcript_file().parent_path() / f.name) << "x";
    // A directory and a symlink with matching names are kept, so only regular files are removed.
    // The file inside img is kept because only the program folder itself is scanned.
    fs::create_directory(folder.path() / "message.htm.tmp-3-3");
    fs::create_directory(folder.path() / "img");
    std::ofstream(folder.path() / "img" / "message.htm.tmp-4-4") << "x";
    fs::create_symlink("message.htm", folder.path() / "message.htm.tmp-5-5");

    remove_transcript_leftovers(core);
    std::set<std::string> kept = {"message.htm.tmp-3-3", "img", "message.htm.tmp-5-5"};
    for (const auto& f : files)
        if (!f.removed) kept.insert(f.name);
    EXPECT_EQ(folder_entries(), kept);
    EXPECT_TRUE(fs::exists(folder.path() / "img" / "message.htm.tmp-4-4"));
    // Removing leftovers shows nothing on the view.
    EXPECT_TRUE(view.calls.empty());
}

}  // namespace
}  // namespace mivvo
