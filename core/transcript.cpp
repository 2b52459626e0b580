#include "core/transcript.h"

#include "core/chat_core.h"
#include "core/chat_view.h"
#include "core/gbk_codec.h"
#include "core/whole_file.h"

namespace mivvo {

std::filesystem::path transcript_path(const ChatCore& core) { return core.program_folder / "message.htm"; }

const std::string& welcome_block() {
    static const std::string text =
        gbk("<div  style='word-break:break-all;width:610px;color:rgb(128,0,128);font-size:12pt;"
            "font-family:黑体;'>Mivvo：有时我们会伤心或者郁闷，身边又没有朋友可以倾诉，"
            "或者不方便跟他/她讲，这时候不妨找个陌生人Mivvo聊心事！</div>");
    return text;
}

void reset_transcript(ChatCore& core) {
    // A failed write still points the view at the file: it shows whatever is there.
    write_whole_file(transcript_path(core), welcome_block());
    core.view.show_transcript(transcript_path(core));
}

int prepend_to_transcript(ChatCore& core, std::string_view line) {
    const auto old = read_whole_file(transcript_path(core));
    // A transcript that exists but cannot be read is not rewritten: writing
    // the line alone would throw the conversation away.
    if (!old) return 0;
    const int written = write_whole_file(transcript_path(core), {line, *old});
    if (written != 0) core.view.show_transcript(transcript_path(core));
    return written;
}

void remove_transcript_leftovers(const ChatCore& core) { remove_unfinished_writes(transcript_path(core)); }

}  // namespace mivvo
