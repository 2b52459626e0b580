#include "core/request_key.h"

#include <sodium.h>

#include <future>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

#include "core/settings.h"

namespace mivvo {

const RequestKey k_built_in_request_key = {
    0x74, 0x15, 0xED, 0x7E, 0x81, 0x2B, 0x11, 0xBC, 0x3C, 0xEF, 0x87, 0x54, 0x86, 0xA9, 0x19, 0xF6,
    0x17, 0xDA, 0x65, 0x27, 0x36, 0x5F, 0x67, 0x0C, 0x9A, 0x89, 0x2B, 0xC3, 0xB4, 0x2E, 0xEB, 0x11,
};

namespace {

constexpr std::string_view k_salt = "mivvo-request-v1";
static_assert(k_salt.size() == crypto_pwhash_SALTBYTES);

using KeyFuture = std::shared_future<std::optional<RequestKey>>;

// Every password's key, ready or on its way. A key on its way is a future:
// one of std::launch::async runs on its own thread, which the future's end
// joins, so none outlives the process's static objects; one of
// std::launch::deferred runs on the first thread that asks for it, while
// others asking at the same moment wait for that one.
struct KeyStore {
    std::mutex mutex;
    std::map<std::string, KeyFuture, std::less<>> keys;
};

KeyStore& key_store() {
    static KeyStore store;
    return store;
}

KeyFuture start_deriving(std::string_view password, std::launch policy) {
    auto derive = [p = std::string(password)] { return derive_request_key(p); };
    try {
        return std::async(policy, derive).share();
    } catch (const std::system_error&) {
        // No thread to be had: the key is derived when it is asked for.
        return std::async(std::launch::deferred, derive).share();
    }
}

KeyFuture key_future(std::string_view password, std::launch policy) {
    KeyStore& store = key_store();
    const std::lock_guard lock(store.mutex);
    auto found = store.keys.find(password);
    if (found == store.keys.end())
        found = store.keys.emplace(std::string(password), start_deriving(password, policy)).first;
    return found->second;
}

void forget_failed_key(std::string_view password) {
    KeyStore& store = key_store();
    const std::lock_guard lock(store.mutex);
    if (auto found = store.keys.find(password);
        found != store.keys.end() &&
        found->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready && !found->second.get())
        store.keys.erase(found);
}

}  // namespace

std::optional<RequestKey> derive_request_key(std::string_view password) {
    if (sodium_init() < 0) return std::nullopt;
    RequestKey key;
    if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(),
                      reinterpret_cast<const unsigned char*>(k_salt.data()),
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return key;
}

void prepare_request_key(std::string_view password) {
    if (password == k_default_request_password) return;
    key_future(password, std::launch::async);
}

std::optional<RequestKey> request_key(std::string_view password) {
    if (password == k_default_request_password) return k_built_in_request_key;
    // Waited for without the lock, so that other passwords are not held up.
    std::optional<RequestKey> key = key_future(password, std::launch::deferred).get();
    if (!key) forget_failed_key(password);
    return key;
}

}  // namespace mivvo
