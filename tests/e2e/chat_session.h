#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/gbk_codec.h"
#include "core/search.h"
#include "tests/e2e/chat_server_process.h"
#include "tests/e2e/event_wait.h"
#include "tests/e2e/wired_client.h"

namespace mivvo::testing {

inline const std::string k_only_me_online = gbk("状态：目前只有自己一人在线！");
inline const std::string k_others_online = gbk("状态：服务器已正常连接，请寻找陌生人！");
inline const std::string k_stranger_left = gbk("状态：陌生人已经离开！请重新寻找陌生人！");
inline const std::string k_stranger_talking = gbk("陌生人正在跟我聊天");
inline const std::string k_searched_again = gbk("已经重新寻找到了陌生人！");

// A fresh server for each test, and chat cores that join it.
class ChatSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(server.port(), 0) << server.log(); }
    void TearDown() override {
        if (HasFailure()) std::cerr << "server log:\n" << server.log();
    }

    // Started and counted in, one after the other, so that every client has
    // seen the count of each join before the next one comes.
    std::unique_ptr<WiredClient> join(int online_after) {
        auto client = std::make_unique<WiredClient>(server.port());
        client->start();
        EXPECT_EQ(client->core.link.connected, 1);
        EXPECT_TRUE(wait_until([&] {
            return client->view.online_count == count_label(online_after) &&
                   std::all_of(clients.begin(), clients.end(), [&](WiredClient* c) {
                       return c->view.online_count == count_label(online_after);
                   });
        }));
        clients.push_back(client.get());
        return client;
    }

    // B searches after A, so the server pairs B with the waiting A.
    void pair(WiredClient& a, WiredClient& b) {
        search_for_stranger(a.core);
        search_for_stranger(b.core);
        ASSERT_TRUE(wait_until([&] { return a.paired() && b.paired(); }));
    }

    ChatServerProcess server;
    std::vector<WiredClient*> clients;
};

}  // namespace mivvo::testing
