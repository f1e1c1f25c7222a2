/*
 * Keeps the process-wide list of ad network descriptions, one per type and in order of
 * registration. StorePref walks it to add default entries and looks networks up in it to learn
 * their id slots.
 */
#include "ads/core/NetworkRegistry.h"

#include <algorithm>

#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

namespace {

std::vector<NetworkDescription>& Networks() {
    // Built on first use, so a registration made from another file's static initialiser finds the
    // list ready.
    static std::vector<NetworkDescription> networks;
    return networks;
}

}  // namespace

std::vector<SlotKey> FormatSlotKeys(std::initializer_list<SlotKey> more) {
    std::vector<SlotKey> slots = {{InfoAdsType::BannerId, &StorePref::BANNER_ID},
                                  {InfoAdsType::InterId, &StorePref::INTER_ID},
                                  {InfoAdsType::RewardId, &StorePref::REWARD_ID}};
    // The shared slots come first and the network's own follow; a suffix is a pointer to a
    // StorePref key, not a copy.
    slots.insert(slots.end(), more);
    return slots;
}

bool NetworkRegistry::Register(NetworkDescription description) {
    // The first description of a type wins, and a later one is refused.
    if (Find(description.type)) return false;
    Networks().push_back(std::move(description));
    return true;
}

void NetworkRegistry::Unregister(AdvertiserType type) {
    std::erase_if(Networks(), [type](const NetworkDescription& d) { return d.type == type; });
}

std::span<const NetworkDescription> NetworkRegistry::All() {
    // This span, like a pointer from Find, holds only until the next Register or Unregister, which
    // may move the elements.
    return Networks();
}

const NetworkDescription* NetworkRegistry::Find(AdvertiserType type) {
    const auto& all = Networks();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [type](const NetworkDescription& d) { return d.type == type; });
    return it == all.end() ? nullptr : &*it;
}

const NetworkDescription* NetworkRegistry::Find(std::string_view name) {
    const auto& all = Networks();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [name](const NetworkDescription& d) { return d.name == name; });
    return it == all.end() ? nullptr : &*it;
}

}  // namespace MobileAdsSDK
