/*
 * Turns the stored list into full-screen image ads and runs each from display to click. The
 * constructor parses the list once, caps it and starts one download per entry; OnIconDownloaded
 * turns each arriving texture into the sprite that makes its entry showable. ShowInter picks an
 * entry, builds the image and exit objects on a canvas and hands everything the click needs to a
 * shared Overlay, which then works without the adapter. Downloads find their entry by index, so
 * the list must keep its order after construction.
 */
#include "ads/networks/DefaultAds.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "ads/core/BriskUtils.h"
#include "ads/core/LogUtils.h"
#include "ads/core/StorePref.h"
#include "ads/networks/AdapterRules.h"
#include "ads/networks/HouseImages.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ScreenCover.h"
#include "engine/Text.h"
#include "engine/WebRequest.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace MobileAdsSDK {

namespace {

// GetAdsCanvas also recognises a reusable canvas by this value, so a canvas made with another one
// would not be found again.
constexpr int kOverlaySortingOrder = 32767;

// A looser test than IsWebLink: it tells links from package ids, for the installed check and the
// store route, and does not by itself decide whether a target may be opened. It is case-sensitive,
// so "HTTPS" in capitals is not a link here.
bool IsLink(std::string_view target) {
    return target.starts_with("http");
}

// What a target may be handed on as. The list comes from the remote configuration, so a target
// is either a web link or a package id; anything else ("mailto:" with a prefilled mail, a local
// file or program, a script) is not given to the system's opener.
bool IsWebLink(std::string_view target) {
    const std::string lower = engine::ToLowerAscii(target.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

// An empty target fails, and so does one with ':' or '/', which keeps addresses with a scheme out.
bool IsPackageId(std::string_view target) {
    return !target.empty() && std::all_of(target.begin(), target.end(), [](char ch) {
        // std::isalnum is undefined for negative values, which a plain char can have for non-ASCII
        // bytes.
        const auto c = static_cast<unsigned char>(ch);
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

// Every piece of `text` between separators, empty ones included ("a;;b;" gives four).
std::vector<std::string_view> SplitAll(std::string_view text, char separator) {
    // The pieces are views into `text` and must not outlive it.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // After a trailing separator `start` equals the length, so this adds an empty last
            // piece.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// A rectangle from `anchorMin` to `anchorMax` of its parent, exactly (no offsets), at scale 1.
void Stretch(engine::Object& object, engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    object.transform().SetLocalScale(engine::Vector3::one());
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// The first entry that has its image; null while none has.
const DefaultAdItem* FirstWithImage(const std::vector<DefaultAdItem>& entries) {
    const auto it = std::ranges::find_if(
        entries, [](const DefaultAdItem& item) { return item.iconSprite != nullptr; });
    return it == entries.end() ? nullptr : &*it;
}

// Whether `canvas` holds an object that is not on its way out.
bool HoldsLiveObjects(const engine::Object& canvas) {
    // A destroyed object can still be listed as a child for a while, so counting children would
    // not do; Close relies on this right after destroying its own two.
    const engine::Transform& t = canvas.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        if (!t.GetChild(i).gameObject().beingDestroyed()) return true;
    }
    return false;
}

}  // namespace

// What one shown overlay needs until one of its controls is clicked; shared by the two click
// handlers, so whichever comes first closes it and the other finds it closed.
struct DefaultAds::Overlay {
    engine::ObjectRef button;      // "Exit"
    engine::ObjectRef NewObj;      // "AdsSprite"
    engine::ObjectRef rootCanvas;  // the canvas's object
    // The canvas was made by the adapter: it goes with the last overlay on it. A canvas of
    // the game's own is never destroyed.
    bool canvasOfOurs = false;
    DefaultAdItem data;
    AdsEventHandler callback;
    bool debugLog = false;
    bool closed = false;

    void Close(bool openTarget) {
        if (closed) return;
        // Set before anything else, so a second click, or one caused by the callback, ends at the
        // check above.
        closed = true;
        engine::World& world = engine::Engine::Current().world();
        if (engine::Object* o = button.get()) world.Destroy(*o);
        if (engine::Object* o = NewObj.get()) world.Destroy(*o);
        // With two overlays on the adapter's canvas, closing the first leaves it standing and
        // closing the second removes it.
        if (engine::Object* canvas = rootCanvas.get(); canvas && canvasOfOurs) {
            if (!HoldsLiveObjects(*canvas)) world.Destroy(*canvas);
        }
        // Emptied before the call, so it can run only once. It hears true before the target is
        // opened, so a refused or failed opening does not change the answer.
        if (AdsEventHandler done = std::exchange(callback, nullptr)) done(true);
        if (openTarget) Open();
    }

    void Open() const {
        try {
            engine::Application& app = engine::Engine::Current().application();
            const bool toStore =
                app.platform() == engine::RuntimePlatform::Android && !IsLink(data.url);
            // Traced on Android: "com.a.b" is a package id and goes to the store; a lower-case
            // https address has toStore false and passes as a web link; "mailto:x" is neither and
            // is refused. An address starting with "HTTPS" in capitals is refused too, since
            // IsLink misses it and toStore then demands a package id. Elsewhere toStore is false,
            // so a package id or a web link is passed on as given.
            if (!IsPackageId(data.url) && (toStore || !IsWebLink(data.url))) {
                LogUtils::LogWarning("House ad: not opening ", data.url,
                                     " (neither a web link nor a package id)");
                return;
            }
            if (toStore) {
                if (debugLog) engine::Log::Error("Opend market ");
                app.OpenURL("market://details?id=" + data.url);
            } else {
                if (debugLog) engine::Log::Error("Opend url ");
                app.OpenURL(data.url);
            }
        } catch (const std::exception& e) {
            LogUtils::LogWarning("House ad: opening ", data.url, " failed: ", e.what());
        } catch (...) {
            LogUtils::LogWarning("House ad: opening ", data.url, " failed");
        }
    }
};

DefaultAds::DefaultAds(engine::Component& manager)
    : self_(std::make_shared<DefaultAds*>(this)), images_(std::make_shared<HouseImageBudget>()) {
    const engine::Application& app = engine::Engine::Current().application();
    images_->maxWidth = app.screenWidth();
    images_->maxHeight = app.screenHeight();
    const std::string list = StorePref::Text(PrefKey::ADS_LIST);
    if (list.empty()) return;
    const bool onAndroid =
        engine::Engine::Current().application().platform() == engine::RuntimePlatform::Android;
    defaultAdsList = ParseList(list, onAndroid, [](const std::string& package) {
        try {
            return BriskUtils::PackageAppIsPresent(package);
        } catch (const std::exception& e) {
            // The app counts as not installed: at worst it is promoted to someone who has it.
            LogUtils::LogWarning("House ads: cannot tell whether ", package,
                                 " is installed: ", e.what());
            return false;
        }
    });
    // Cut before the downloads start, so a skipped entry is never fetched. With a cap of 16, a
    // list of 20 logs 4 as skipped and keeps the first 16.
    if (const std::size_t cap = images_->limits.entries; defaultAdsList.size() > cap) {
        engine::Log::Warning("House ads: the list has " + std::to_string(defaultAdsList.size()) +
                             " entries; the " + std::to_string(defaultAdsList.size() - cap) +
                             " past the first " + std::to_string(cap) + " are skipped");
        defaultAdsList.resize(cap);
    }
    // A download may still be running when the adapter goes, so its callback holds a weak pointer
    // to self_ and carries the index, not a reference into the vector.
    const std::weak_ptr<DefaultAds*> alive = self_;
    for (std::size_t i = 0; i < defaultAdsList.size(); ++i) {
        manager.StartRoutine(Download(defaultAdsList[i].icon, [alive, i](engine::TexturePtr t) {
            if (auto self = alive.lock()) (*self)->OnIconDownloaded(i, t);
        }));
    }
}

// Releasing self_ is what turns the callbacks of unfinished downloads into no-ops.
DefaultAds::~DefaultAds() = default;

std::vector<DefaultAdItem> DefaultAds::ParseList(
    std::string_view list, bool onAndroid,
    const std::function<bool(const std::string& package)>& installed) {
    std::vector<DefaultAdItem> entries;
    const std::string_view trimmed = engine::Trim(list);
    if (trimmed.empty()) return entries;
    // With onAndroid false, "com.a, pic ;bad;" splits into "com.a, pic ", "bad" and an empty
    // piece; the last two have one field and are dropped, leaving url "com.a" and icon "pic"
    // without a title.
    for (std::string_view entry : SplitAll(trimmed, ';')) {
        const std::vector<std::string_view> fields = SplitAll(entry, ',');
        if (fields.size() < 2) continue;
        std::string target(engine::Trim(fields[0]));
        if (onAndroid && !IsLink(target) && installed && installed(target)) continue;
        DefaultAdItem item;
        item.url = std::move(target);
        item.icon = std::string(engine::Trim(fields[1]));
        if (fields.size() > 2) item.title = std::string(engine::Trim(fields[2]));
        entries.push_back(std::move(item));
    }
    return entries;
}

engine::Routine DefaultAds::Download(std::string url,
                                     std::function<void(engine::TexturePtr)> callback) {
    return FetchHouseImage(std::move(url), images_, std::move(callback));
}

void DefaultAds::OnIconDownloaded(std::size_t entry, const engine::TexturePtr& texture) {
    if (!texture || entry >= defaultAdsList.size()) return;
    const engine::Rect whole(0, 0, static_cast<float>(texture->width),
                             static_cast<float>(texture->height));
    defaultAdsList[entry].iconSprite = engine::Sprite::Create(texture, whole, {0.5f, 0.5f});
    // The counterpart of the "is not used" line: whoever serves the images can see each arrive.
    LogUtils::Log("House ad image ", defaultAdsList[entry].icon, " is ready (", texture->width, "x",
                  texture->height, ")");
    DebugLog("Inited sprite");
}

bool DefaultAds::InterLoaded() {
    return FirstWithImage(defaultAdsList) != nullptr;
}

bool DefaultAds::ShowInter(AdsEventHandler callback) {
    if (defaultAdsList.empty()) {
        if (callback) callback(false);
        DebugLog(" List brisk ads null ");
        return false;
    }
    // The index is wrapped here and not when it is advanced: with three entries, showing entry 2
    // leaves it at 3, and the next call starts again at 0.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(defaultAdsList.size()))
        currentIndex = 0;
    const DefaultAdItem* candidate = &defaultAdsList[static_cast<std::size_t>(currentIndex)];
    // The index advances by one even when the fallback is shown. If only entry 2 of three has an
    // image, calls at index 0, 1 and 2 all show entry 2.
    if (!candidate->iconSprite) candidate = FirstWithImage(defaultAdsList);
    if (!candidate) {
        if (callback) callback(false);
        DebugLog("Sprite is loading... please wait. ");
        return false;
    }

    // Fetched only once there is something to show, so a refusal leaves no empty canvas behind.
    engine::ui::Canvas& canvas = GetAdsCanvas();
    engine::Object& canvasObject = canvas.gameObject();
    engine::World& world = canvasObject.world();

    engine::Object& image = world.CreateObject("AdsSprite", &canvasObject.transform());
    Stretch(image, {0, 0}, {1, 1});
    image.AddComponent<engine::ui::Image>().SetSprite(candidate->iconSprite);
    // The house ad has the screen: the game's sound pauses until the image goes.
    image.AddComponent<engine::ScreenCover>();
    auto& imageButton = image.AddComponent<engine::ui::Button>();

    // Made after the image, so it lies on top of it and takes the presses in its corner.
    engine::Object& exit = world.CreateObject("Exit", &canvasObject.transform());
    // On a 1080 by 1920 canvas this is 162 by 288, since 0.15 of each side lies between the
    // anchors.
    Stretch(exit, {0.85f, 0.85f}, {1, 1});
    exit.AddComponent<engine::ui::Image>().SetColor(engine::Color(1, 1, 1, 0));
    auto& exitButton = exit.AddComponent<engine::ui::Button>();

    const engine::ScreenOrientation orientation =
        engine::Engine::Current().application().orientation();
    DebugLog(orientation == engine::ScreenOrientation::Portrait ||
                     orientation == engine::ScreenOrientation::PortraitUpsideDown
                 ? "Portrait. "
                 : "Lanscape. ");

    auto overlay = std::make_shared<Overlay>();
    overlay->button = &exit;
    overlay->NewObj = &image;
    overlay->rootCanvas = &canvasObject;
    // True as well when a later show reuses a canvas the adapter made earlier, so the last overlay
    // still removes it.
    overlay->canvasOfOurs = createdCanvas_.get() == &canvasObject;
    // Copied, so a click works even if the adapter or its list has gone by then.
    overlay->data = *candidate;
    overlay->callback = std::move(callback);
    overlay->debugLog = isDebugLog;
    exitButton.onClick.AddListener([overlay] { overlay->Close(false); });
    imageButton.onClick.AddListener([overlay] { overlay->Close(true); });

    lastShownTarget = candidate->url;
    ++currentIndex;
    return true;
}

std::optional<AdImpressionValue> DefaultAds::ImpressionValue(SupportedAdTypes format) {
    if (format != SupportedAdTypes::Interstitial || lastShownTarget.empty()) return std::nullopt;
    AdImpressionValue value;
    value.adUnit = lastShownTarget;
    value.valueMicros = 0;
    value.currency = "USD";
    value.precision = RevenuePrecision::Precise;
    return value;
}

bool DefaultAds::ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) {
    return RefuseShow(callback, rewardCallback);
}

engine::ui::Canvas& DefaultAds::GetAdsCanvas() {
    engine::World& world = engine::Engine::Current().world();
    engine::ui::Canvas* found = nullptr;
    for (engine::ui::Canvas* canvas : world.FindObjectsOfType<engine::ui::Canvas>()) {
        // A canvas that Close has just destroyed may still be found, and an overlay put on it
        // would vanish with it.
        if (canvas->sortingOrder() == kOverlaySortingOrder &&
            !canvas->gameObject().beingDestroyed())
            found = canvas;
    }
    if (found) return *found;

    isCanvasCreated = true;
    engine::Object& object = world.CreateObject("CanvasAds");
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    rect.SetSizeDelta({3, 3});
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(kOverlaySortingOrder);
    auto& scaler = object.AddComponent<engine::ui::CanvasScaler>();
    scaler.uiScaleMode = engine::ui::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 1.0f;
    scaler.dynamicPixelsPerUnit = 100.0f;
    object.AddComponent<engine::ui::GraphicRaycaster>();
    // Remembered so that ShowInter can tell this canvas from one of the game's own, which must not
    // be destroyed.
    createdCanvas_ = &object;
    return canvas;
}

void DefaultAds::DebugLog(std::string_view message) const {
    if (isDebugLog) engine::Log::Error(message);
}

}  // namespace MobileAdsSDK
