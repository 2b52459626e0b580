#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mivvo {

// Chat server protocol. Every message is GBK text made of fields separated by
// "#$"; field 0 names the kind. Nothing is escaped: a "#$" inside a field
// moves the boundaries the receiver sees.
//
//   client -> server (each one encrypt_data envelope, nothing around it)
//     search             ">寻找： #$"
//     re-search          ">寻找： #$" <stranger_id> "#$重新寻找陌生人"
//     private message    ">私聊： #$" <stranger_id> "#$" <chat line>
//   server -> client (plain GBK, each reply ended by one zero byte; one data
//                     event is one reply, and its text stops at a zero byte)
//     search reply       ">寻找： #$" <partner id | alone marker | left marker> ...
//     private message    ">私聊： #$" <sender id> "#$" <chat line> ...
//     online count       ">人数：#$" <decimal count> ...
//
// The search and private-message tags end in an ASCII blank; the count tag
// does not. Fields after those a kind reads are ignored.

const std::string& field_separator();      // "#$"
const std::string& search_tag();           // ">寻找： "
const std::string& private_message_tag();  // ">私聊： "
const std::string& online_count_tag();     // ">人数："
const std::string& alone_marker();         // "目前只有自己在线！", stored like an identifier
const std::string& left_marker();          // "陌生人已经离开！", never stored

std::string search_request();
std::string re_search_request(std::string_view stranger_id);
std::string private_message_request(std::string_view stranger_id, std::string_view chat_line);

enum class ReplyKind { search, private_message, online_count, none };

// Decided on field 0 alone, whole and byte for byte.
ReplyKind reply_kind(const std::vector<std::string>& fields);

}  // namespace mivvo
