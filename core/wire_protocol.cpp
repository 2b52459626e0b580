/*
 * Builds the client's request texts and classifies server replies. Each tag and marker is a
 * function-local static converted to GBK on first use, so the requests built here and the
 * comparisons in reply_kind use the same bytes. Each request builder starts from a tag and one
 * separator and then appends its fields in order. reply_kind reads only field 0 of a reply the
 * caller has already split.
 */
#include "core/wire_protocol.h"

#include "core/gbk_codec.h"

namespace mivvo {

const std::string& field_separator() {
    static const std::string text = "#$";
    return text;
}
const std::string& search_tag() {
    static const std::string text = gbk(">寻找： ");
    return text;
}
const std::string& private_message_tag() {
    static const std::string text = gbk(">私聊： ");
    return text;
}
const std::string& online_count_tag() {
    static const std::string text = gbk(">人数：");
    return text;
}
const std::string& alone_marker() {
    static const std::string text = gbk("目前只有自己在线！");
    return text;
}
const std::string& left_marker() {
    static const std::string text = gbk("陌生人已经离开！");
    return text;
}

std::string search_request() { return search_tag() + field_separator(); }

std::string re_search_request(std::string_view stranger_id) {
    static const std::string again = gbk("重新寻找陌生人");
    std::string request = search_request();
    // The identifier goes in between two separators exactly as given, so an empty identifier
    // yields ">寻找： #$#$重新寻找陌生人".
    request.append(stranger_id).append(field_separator()).append(again);
    return request;
}

std::string private_message_request(std::string_view stranger_id, std::string_view chat_line) {
    std::string request = private_message_tag() + field_separator();
    request.append(stranger_id).append(field_separator()).append(chat_line);
    return request;
}

// An empty field list yields none. A tag that differs only by a missing or extra trailing blank
// also yields none, because the comparison is whole and exact.
ReplyKind reply_kind(const std::vector<std::string>& fields) {
    if (fields.empty()) return ReplyKind::none;
    const std::string& tag = fields.front();
    if (tag == search_tag()) return ReplyKind::search;
    if (tag == private_message_tag()) return ReplyKind::private_message;
    if (tag == online_count_tag()) return ReplyKind::online_count;
    return ReplyKind::none;
}

}  // namespace mivvo
