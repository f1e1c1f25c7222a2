// The house ads against a loopback server serving real PNG files: the list, the downloads and
// what a bad image leaves, the rotation, the overlay and its two controls tapped through the
// engine's pointer events, the URL a tap opens, and the interleave with network interstitials.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "ads/networks/DefaultAds.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/WebRequest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/LoopbackServer.h"
#include "support/ScriptedAdSource.h"
#include "support/TempDir.h"

using engine::InputEvent;
using engine::PlayerPrefs;
using engine::Vector2;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::DefaultAdItem;
using MobileAdsSDK::DefaultAds;
using MobileAdsSDK::StorePref;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::LoopbackServer;
using testing_support::OnDevice;
using testing_support::Reply;
using testing_support::ScriptedAdSource;
using testing_support::TestEngine;

namespace {

class DefaultAdsTest : public kit_testing::KitTest {};

// A real PNG file of that size.
std::string Png(int width, int height) {
    engine::Texture2D picture;
    picture.width = width;
    picture.height = height;
    // Four bytes a pixel, all 200. The content does not matter to the tests, which tell the
    // pictures apart by their width.
    picture.pixels.assign(static_cast<std::size_t>(width * height * 4), 200);
    auto png = engine::EncodePng(picture);
    EXPECT_TRUE(png.ok()) << png.error();
    return std::string(png->begin(), png->end());
}

// Serves "/1.png", "/2.png" and "/3.png" (2, 3 and 4 pixels wide) and the bad images:
// "/missing.png" (404), "/cut.png" (a PNG cut off), "/page.png" (an HTML page) and
// "/huge.png" (a real PNG 9000 pixels wide).
struct ImageServer {
    ImageServer() {
        for (int i = 1; i <= 3; ++i)
            server.Route("/" + std::to_string(i) + ".png",
                         Reply::Bytes(Png(i + 1, 1), "image/png"));
        const std::string whole = Png(16, 16);
        // The first half still begins like a real PNG and is served with the right content type,
        // so only decoding it can show that it is broken.
        server.Route("/cut.png", Reply::Bytes(whole.substr(0, whole.size() / 2), "image/png"));
        server.Route("/page.png", Reply::Bytes("<html>moved</html>", "text/html"));
        // One pixel of height keeps this picture small, about 36,000 bytes of pixels, while its
        // width of 9000 passes the limit of 8192 a side.
        server.Route("/huge.png", Reply::Bytes(Png(9000, 1), "image/png"));
    }
    [[nodiscard]] std::string Url(const std::string& path) const { return server.Url(path); }
    LoopbackServer server;
};

// A house-ads adapter made on `device` from the list `list`, on the kit's manager.
struct Rig {
    // The list has to be stored before the adapter is made, because the constructor reads it and
    // starts the downloads. The engine comes first of all, in the initialiser list, since the
    // preferences and the requests belong to a running engine.
    explicit Rig(const std::string& list, const std::string& device = "android-phone")
        : t(OnDevice(device)), kit(BaseMobileAdsSDKManager::Instance()) {
        BaseMobileAdsSDKManager::loggerEnabled = true;
        PlayerPrefs::SetString(StorePref::ADS_LIST, list);
        house = std::make_unique<DefaultAds>(kit);
    }
    // Frames until every download has ended and its routine has run.
    void LoadAll() {
        // When no request is active the routines that wait on them may still have to run, so one
        // more frame lets them build the sprites. A failed ASSERT here leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(t.StepUntilNetwork([&] { return t.engine.web().active() == 0; }));
        t.Step();
    }
    // A finger down and up at a screen point (pixels, origin bottom left), in one frame.
    void Tap(Vector2 point) {
        // Both events carry touch id 1, which makes them one press and release of the same finger.
        // The step then delivers them, so the effects of the tap can be checked as soon as this
        // returns.
        t.engine.input().Push(InputEvent::TouchDown(1, point));
        t.engine.input().Push(InputEvent::TouchUp(1, point));
        t.Step();
    }
    // Turns fractions of the screen into pixels so that the same points work on every device
    // profile. On a screen of 1080 by 2340, for instance, (0.5, 0.5) becomes (540, 1170).
    [[nodiscard]] Vector2 Screen(float x, float y) {
        engine::Application& app = t.engine.application();
        return {x * static_cast<float>(app.screenWidth()),
                y * static_cast<float>(app.screenHeight())};
    }
    // The entry whose image the overlay shows, or -1 without an overlay.
    [[nodiscard]] int Displayed() {
        // The image is matched to its entry by sprite pointer, so two entries with equal pictures
        // would still be told apart. The result is -2 when an overlay is up but its sprite belongs
        // to no entry. This reads the adapter's list, so house must not be null.
        engine::Object* sprite = t.engine.world().Find("AdsSprite");
        if (!sprite) return -1;
        const engine::SpritePtr& shown = sprite->GetComponent<engine::ui::Image>()->sprite();
        for (std::size_t i = 0; i < house->defaultAdsList.size(); ++i)
            if (shown && shown == house->defaultAdsList[i].iconSprite) return static_cast<int>(i);
        return -2;
    }
    [[nodiscard]] const std::vector<std::string>& opened() {
        return t.engine.application().openedUrls();
    }

    // The order of these members matters. The engine is built first and destroyed last, so the
    // adapter, declared after it, is gone before the engine and its world are. The kit is only a
    // reference to the shared manager.
    TestEngine t;
    BaseMobileAdsSDKManager& kit;
    std::unique_ptr<DefaultAds> house;
};

// The corner of the exit area, the middle of the image, and a point of the image just below
// the exit area.
constexpr Vector2 kCorner{0.95f, 0.95f};
constexpr Vector2 kMiddle{0.5f, 0.5f};
// It has the same x as the corner but lies lower, because y grows upwards from the bottom. A tap
// here must count as the image, which keeps the exit area from reaching down to 0.8 of the height.
constexpr Vector2 kBelowCorner{0.95f, 0.8f};

// Records the outcome of each close callback, so the size of the list shows how often one ran. The
// handler holds a pointer to this object, which therefore has to outlive any tap that can still
// close the ad.
struct Callbacks {
    MobileAdsSDK::AdsEventHandler Close() {
        return [this](bool success) { results.push_back(success); };
    }
    std::vector<bool> results;
};

TEST_F(DefaultAdsTest, TheListKeepsEntriesOfTwoOrMoreFieldsAndOnAndroidDropsInstalledApps) {
    struct Case {
        const char* list;
        bool onAndroid;
        std::vector<std::string> entries;  // "url|icon|title", title "-" when absent
    };
    // Entries are split at semicolons and fields at commas, with blanks trimmed. In the first row
    // "com.b" has a single field and is dropped, while "com.a," has a second field that is empty
    // and is kept. In the third row the fourth field, "more", is ignored and the empty entry
    // between the two semicolons vanishes.
    const Case cases[] = {
        {"com.a,http://i/a.png;com.b", false, {"com.a|http://i/a.png|-"}},
        {"com.a,http://i/a.png;", false, {"com.a|http://i/a.png|-"}},
        {"  com.a , http://i/a.png , Game A , more ;;http://site.example/x,http://i/x.png\n",
         false,
         {"com.a|http://i/a.png|Game A", "http://site.example/x|http://i/x.png|-"}},
        {"com.a,", false, {"com.a||-"}},
        {"", false, {}},
        {" ; ; ", false, {}},
        // "installed" below answers true for every package: only links stay on Android.
        {"com.a,i1;https://com.a,i2;httpx.pkg,i3", true, {"https://com.a|i2|-", "httpx.pkg|i3|-"}},
        {"com.a,i1;https://com.a,i2;httpx.pkg,i3",
         false,
         {"com.a|i1|-", "https://com.a|i2|-", "httpx.pkg|i3|-"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        // The stub claims that every package is installed and notes each question. Off Android the
        // note must stay empty: there the parser keeps all entries without asking about any of
        // them.
        const auto items = DefaultAds::ParseList(c.list, c.onAndroid, [&](const std::string& p) {
            asked.push_back(p);
            return true;
        });
        std::vector<std::string> got;
        for (const DefaultAdItem& item : items)
            got.push_back(item.url + "|" + item.icon + "|" + item.title.value_or("-"));
        EXPECT_EQ(got, c.entries) << c.list;
        if (!c.onAndroid) {
            EXPECT_THAT(asked, IsEmpty()) << "asked off Android: " << c.list;
        }
    }
}

TEST_F(DefaultAdsTest, OnAndroidAnInstalledPackageOfTheDeviceIsDroppedAndOnIosKept) {
    // The android-phone profile has "com.whatsapp" installed.
    const std::string list =
        "com.whatsapp,http://127.0.0.1:1/w.png;com.other,http://127.0.0.1:1/o.png";
    // Only the parsed list is checked, so the image addresses need not answer. On Android the
    // first entry goes and one is left; on iOS both stay. The last entry is com.other either way.
    for (const auto& [device, kept] :
         {std::pair{"android-phone", 1u}, std::pair{"ios-phone", 2u}}) {
        Rig rig(list, device);
        EXPECT_EQ(rig.house->defaultAdsList.size(), kept) << device;
        EXPECT_EQ(rig.house->defaultAdsList.back().url, "com.other") << device;
    }
}

TEST_F(DefaultAdsTest, NothingIsLoadedUntilTheFirstDownloadCompletesAndAllDownloadAtOnce) {
    ImageServer images;
    Rig rig("com.a," + images.Url("/1.png") + ";com.b," + images.Url("/2.png"));
    // No frame has been stepped yet, so the constructor itself must have started both requests.
    // One download after the other would give a count of 1 here.
    EXPECT_EQ(rig.t.engine.web().active(), 2u) << "both requests are in flight together";
    EXPECT_FALSE(rig.house->InterLoaded());
    Callbacks cb;
    EXPECT_FALSE(rig.house->ShowInter(cb.Close()));
    // The refusal reaches the callback inside ShowInter, without a frame in between, and no canvas
    // is made for it.
    EXPECT_THAT(cb.results, ElementsAre(false)) << "at once";
    EXPECT_EQ(rig.t.engine.world().Find("CanvasAds"), nullptr);

    // One finished image is enough for the adapter to report an interstitial. The second may still
    // be on its way, so LoadAll waits for the rest before both sprites are examined.
    ASSERT_TRUE(rig.t.StepUntilNetwork([&] { return rig.house->InterLoaded(); }));
    rig.LoadAll();
    for (int i = 0; i < 2; ++i) {
        const engine::SpritePtr& sprite = rig.house->defaultAdsList[i].iconSprite;
        ASSERT_TRUE(sprite);
        // The width proves that each entry got its own picture: entry 0 loads /1.png, 2 pixels
        // wide, and entry 1 loads /2.png, 3 pixels wide.
        EXPECT_EQ(sprite->texture->width, i + 2);
        EXPECT_EQ(sprite->rect.width, static_cast<float>(i + 2));
        EXPECT_EQ(sprite->rect.height, 1.0f);
        EXPECT_EQ(sprite->pivot.x, 0.5f);
        EXPECT_EQ(sprite->pivot.y, 0.5f);
    }
    EXPECT_EQ(images.server.requests().size(), 2u) << "one request per entry, no retries";
}

TEST_F(DefaultAdsTest, AListOfMoreThanSixteenEntriesKeepsTheFirstSixteenAndSaysSo) {
    ImageServer images;
    // Closed after each answer, so sixteen downloads at once do not wait for server threads.
    images.server.Route("/close.png",
                        Reply::Bytes(Png(2, 1), "image/png").WithHeader("Connection", "close"));
    std::string list;
    for (int i = 0; i < 18; ++i)
        list += "com.app" + std::to_string(i) + "," + images.Url("/close.png") + ";";
    // The recorder has to exist before the rig, because the message about the skipped entries is
    // written while the adapter is being constructed.
    kit_testing::LogRecorder log;
    Rig rig(list);
    ASSERT_EQ(rig.house->defaultAdsList.size(), 16u);
    // The entries are numbered from 0, so the sixteenth is com.app15; com.app16 and com.app17 are
    // the two left out. The semicolon after the last entry does not add a nineteenth to the logged
    // count.
    EXPECT_EQ(rig.house->defaultAdsList.back().url, "com.app15");
    EXPECT_TRUE(log.HasSubstring("House ads: the list has 18 entries; the 2 past the first 16"));
    rig.LoadAll();
    EXPECT_EQ(images.server.requests().size(), 16u) << "no download for a skipped entry";
}

TEST_F(DefaultAdsTest, EmptyListFailsEveryShowAtOnce) {
    Rig rig("");
    EXPECT_FALSE(rig.house->InterLoaded());
    Callbacks cb;
    EXPECT_FALSE(rig.house->ShowInter(cb.Close()));
    // A null callback is allowed: the show still fails and there is simply nobody to tell.
    EXPECT_FALSE(rig.house->ShowInter(nullptr));
    EXPECT_THAT(cb.results, ElementsAre(false));
}

TEST_F(DefaultAdsTest, BadImagesLeaveTheirEntriesWithoutAnImageAndAreLogged) {
    ImageServer images;
    // A real PNG on this machine: a house ad never reads a local file.
    testing_support::TempDir dir;
    dir.Write("local.png", Png(2, 2));
    kit_testing::LogRecorder log;
    Rig rig("a," + images.Url("/missing.png") + ";b," + images.Url("/cut.png") + ";c," +
            images.Url("/page.png") + ";d," + images.Url("/huge.png") + ";e," +
            images.Url("/3.png") +
            ";f,http://127.0.0.1:" + std::to_string(testing_support::RefusingPort()) +
            "/x.png;g,file://" + (dir.path() / "local.png").string());
    rig.LoadAll();
    std::vector<bool> ready;
    for (const DefaultAdItem& item : rig.house->defaultAdsList)
        ready.push_back(item.iconSprite != nullptr);
    // In list order: a 404 reply, a cut PNG, an HTML page, a picture that is too wide, the one
    // good image, a refused connection and a local file. Failed entries stay in the list without a
    // sprite, so the positions of the others do not shift.
    EXPECT_THAT(ready, ElementsAre(false, false, false, false, true, false, false));
    for (const char* path : {"/missing.png", "/cut.png", "/page.png", "/huge.png"})
        EXPECT_TRUE(log.HasSubstring("House ad image " + images.Url(path) + " is not used"))
            << path;
    EXPECT_TRUE(log.HasSubstring("(ProtocolError)"));
    EXPECT_TRUE(log.HasSubstring("beyond 8192 pixels a side"));
    EXPECT_TRUE(log.HasSubstring("(ConnectionError)"));
    EXPECT_TRUE(log.HasSubstring("House ad image file://"));
    // Only the image that arrived says so, with its size.
    EXPECT_TRUE(
        log.Has("[Info] Google: House ad image " + images.Url("/3.png") + " is ready (4x1)"));
    EXPECT_FALSE(log.HasSubstring(images.Url("/missing.png") + " is ready"));
    EXPECT_FALSE(log.HasSubstring("Inited sprite")) << "debug messages stay silent";
    EXPECT_TRUE(rig.house->InterLoaded());
}

TEST_F(DefaultAdsTest, FourShowsOverThreeReadyEntriesDisplayTheFirstThreeThenTheFirstAgain) {
    ImageServer images;
    Rig rig("com.a," + images.Url("/1.png") + ";com.b," + images.Url("/2.png") + ";com.c," +
            images.Url("/3.png"));
    rig.LoadAll();
    std::vector<int> displayed;
    Callbacks cb;
    for (int show = 0; show < 4; ++show) {
        ASSERT_TRUE(rig.house->ShowInter(cb.Close()));
        // Before the tap only the earlier shows have answered, so the list holds exactly as many
        // results as there were shows before this one.
        EXPECT_THAT(cb.results, testing::SizeIs(show)) << "no callback before a tap";
        displayed.push_back(rig.Displayed());
        rig.Tap(rig.Screen(kCorner.x, kCorner.y));
        rig.t.Step();
    }
    EXPECT_THAT(displayed, ElementsAre(0, 1, 2, 0));
    EXPECT_THAT(cb.results, ElementsAre(true, true, true, true));
    EXPECT_THAT(rig.opened(), IsEmpty());
}

TEST_F(DefaultAdsTest, AnEntryWithoutImageAtTheIndexGivesWayToTheFirstReadyOneWhoseTargetOpens) {
    ImageServer images;
    Rig rig("com.a," + images.Url("/missing.png") + ";com.b," + images.Url("/2.png") + ";com.c," +
            images.Url("/3.png"));
    rig.LoadAll();
    std::vector<int> displayed;
    Callbacks cb;
    // The index goes 0, 1, 2 and back to 0. Entry 0 has no image, so index 0 falls to the first
    // ready entry, 1; index 1 shows 1 and index 2 shows 2; then index 0 gives 1 again. This makes
    // 1, 1, 2, 1.
    for (int show = 0; show < 4; ++show) {
        ASSERT_TRUE(rig.house->ShowInter(cb.Close()));
        displayed.push_back(rig.Displayed());
        rig.Tap(rig.Screen(kMiddle.x, kMiddle.y));
        rig.t.Step();
    }
    // The rotation moves one entry per show whichever entry was displayed.
    EXPECT_THAT(displayed, ElementsAre(1, 1, 2, 1));
    EXPECT_THAT(rig.opened(),
                ElementsAre("market://details?id=com.b", "market://details?id=com.b",
                            "market://details?id=com.c", "market://details?id=com.b"));
    EXPECT_THAT(cb.results, ElementsAre(true, true, true, true));
}

TEST_F(DefaultAdsTest, TheCornerClosesAndTheRestOfTheImageClosesAndOpensEachWithOneCallback) {
    ImageServer images;
    struct Case {
        Vector2 at;
        bool opens;
    };
    // The last point is the top left corner of the screen. It opens the target like the middle
    // does, so the exit area is confined to the right side.
    for (const Case& c : {Case{kCorner, false}, Case{kMiddle, true}, Case{kBelowCorner, true},
                          Case{{0.02f, 0.98f}, true}}) {
        Rig rig("com.a," + images.Url("/1.png"));
        rig.LoadAll();
        Callbacks cb;
        ASSERT_TRUE(rig.house->ShowInter(cb.Close()));
        engine::Object* canvas = rig.t.engine.world().Find("CanvasAds");
        ASSERT_NE(canvas, nullptr);
        // The order 32767 is the largest signed 16-bit value, which puts the overlay level with or
        // above any canvas that the game can have. The raycaster checked next is what lets taps
        // reach the two controls.
        EXPECT_EQ(canvas->GetComponent<engine::ui::Canvas>()->sortingOrder(), 32767);
        ASSERT_NE(canvas->GetComponent<engine::ui::GraphicRaycaster>(), nullptr);
        EXPECT_TRUE(rig.house->isCanvasCreated);

        rig.Tap(rig.Screen(c.at.x, c.at.y));
        EXPECT_THAT(cb.results, ElementsAre(true)) << c.at.x << "," << c.at.y;
        EXPECT_EQ(rig.opened().size(), c.opens ? 1u : 0u) << c.at.x << "," << c.at.y;
        // Gone at the end of that frame, canvas and all; a second tap reaches nothing.
        for (const char* name : {"AdsSprite", "Exit", "CanvasAds"})
            EXPECT_EQ(rig.t.engine.world().Find(name), nullptr) << name;
        // The overlay is gone, so this tap at the same point must add neither a second callback
        // nor, in effect, a second close of the ad.
        rig.Tap(rig.Screen(c.at.x, c.at.y));
        EXPECT_THAT(cb.results, ElementsAre(true));
        EXPECT_TRUE(rig.house->isCanvasCreated) << "never cleared";
    }
}

TEST_F(DefaultAdsTest, TapsOnBothControlsInOneFrameCloseOnceWithTheFirst) {
    ImageServer images;
    Rig rig("com.a," + images.Url("/1.png"));
    rig.LoadAll();
    Callbacks cb;
    ASSERT_TRUE(rig.house->ShowInter(cb.Close()));
    engine::InputSystem& input = rig.t.engine.input();
    // Two fingers press before either is released, so both controls are pressed in the same frame.
    // The corner's release is queued first and decides the outcome: the ad closes without opening
    // its target. The overlay is removed only at the end of the frame, so the second release must
    // be ignored by the adapter.
    input.Push(InputEvent::TouchDown(1, rig.Screen(kCorner.x, kCorner.y)));
    input.Push(InputEvent::TouchDown(2, rig.Screen(kMiddle.x, kMiddle.y)));
    input.Push(InputEvent::TouchUp(1, rig.Screen(kCorner.x, kCorner.y)));
    input.Push(InputEvent::TouchUp(2, rig.Screen(kMiddle.x, kMiddle.y)));
    rig.t.Step();
    EXPECT_THAT(cb.results, ElementsAre(true));
    EXPECT_THAT(rig.opened(), IsEmpty());
}

// The overlay has the screen while it shows (the game's sound pauses), and gives it back when it
// closes.
TEST_F(DefaultAdsTest, AShownHouseAdCoversTheGameUntilItCloses) {
    ImageServer images;
    Rig rig("com.a," + images.Url("/1.png"));
    rig.LoadAll();
    const engine::Application& app = rig.t.engine.application();
    EXPECT_FALSE(app.covered());
    // No callback is passed, so the cover has to be lifted by the close itself and not by anything
    // that the caller does.
    ASSERT_TRUE(rig.house->ShowInter(nullptr));
    EXPECT_TRUE(app.covered());
    rig.Tap(rig.Screen(kCorner.x, kCorner.y));
    EXPECT_FALSE(app.covered());
}

TEST_F(DefaultAdsTest, TheTargetOpensAsAStorePageOnAndroidAndAsGivenElsewhere) {
    ImageServer images;
    struct Case {
        const char* device;
        const char* target;
        const char* opened;
    };
    const Case cases[] = {
        {"android-phone", "com.brisk.other", "market://details?id=com.brisk.other"},
        {"android-phone", "https://brisk.example/app", "https://brisk.example/app"},
        {"ios-phone", "com.brisk.other", "com.brisk.other"},
        {"tvos", "https://brisk.example/app", "https://brisk.example/app"},
    };
    // Only a package id on Android is rewritten, into a market address. A web link stays as it is
    // on Android too, and on the other devices the target is passed on unchanged.
    for (const Case& c : cases) {
        Rig rig(std::string(c.target) + "," + images.Url("/1.png"), c.device);
        rig.LoadAll();
        ASSERT_TRUE(rig.house->ShowInter(nullptr)) << c.device;
        rig.Tap(rig.Screen(kMiddle.x, kMiddle.y));
        EXPECT_THAT(rig.opened(), ElementsAre(c.opened)) << c.device << " " << c.target;
    }
}

// The list comes from the remote configuration: a target that is neither a web link nor a
// package id (a mail to compose, a local file or program) is not opened, while the tap still
// closes the ad with its one callback.
TEST_F(DefaultAdsTest, ATargetThatIsNeitherALinkNorAPackageIdIsNotOpened) {
    ImageServer images;
    struct Case {
        const char* device;
        const char* target;
    };
    // The last row starts like a package id but carries extra characters. It has to be refused as
    // a whole, because an accepted id is put straight into the market address and the rest would
    // become part of that address.
    const Case cases[] = {
        {"ios-phone", "mailto:someone@brisk.example?attach=/home/user/.ssh/id_rsa"},
        {"macos-player", "file:///etc/passwd"},
        {"tvos", "/usr/bin/xterm"},
        {"ios-phone", "javascript:alert(1)"},
        {"android-phone", "mailto:someone@brisk.example"},
        {"android-phone", "com.brisk.other&referrer=x y"},
    };
    for (const Case& c : cases) {
        kit_testing::LogRecorder log;
        Rig rig(std::string(c.target) + "," + images.Url("/1.png"), c.device);
        rig.LoadAll();
        Callbacks cb;
        ASSERT_TRUE(rig.house->ShowInter(cb.Close())) << c.target;
        rig.Tap(rig.Screen(kMiddle.x, kMiddle.y));
        EXPECT_THAT(cb.results, ElementsAre(true)) << c.target;
        EXPECT_THAT(rig.opened(), IsEmpty()) << c.device << " " << c.target;
        EXPECT_TRUE(log.HasSubstring(std::string("House ad: not opening ") + c.target)) << c.target;
    }
}

// A canvas of the game's at sorting order 32767.
engine::Object& GameCanvas(engine::World& world, const std::string& name) {
    engine::Object& o = world.CreateObject(name);
    o.AddComponent<engine::ui::RectTransform>();
    o.AddComponent<engine::ui::Canvas>().SetSortingOrder(32767);
    o.AddComponent<engine::ui::CanvasScaler>();
    o.AddComponent<engine::ui::GraphicRaycaster>();
    return o;
}

TEST_F(DefaultAdsTest, AnExistingTopCanvasIsUsedAndOutlivesTheOverlay) {
    ImageServer images;
    Rig rig("com.a," + images.Url("/1.png"));
    rig.LoadAll();
    engine::World& world = rig.t.engine.world();

    // A first show makes its own canvas, which goes with it.
    ASSERT_TRUE(rig.house->ShowInter(nullptr));
    rig.Tap(rig.Screen(kCorner.x, kCorner.y));
    // The flag stays true after the adapter's own canvas is gone. When the next overlay closes on
    // the game's canvas, the flag alone therefore cannot decide whether the canvas is destroyed
    // too.
    ASSERT_TRUE(rig.house->isCanvasCreated);

    // The game has its own top canvas now (the last such canvas found is taken): the overlay
    // goes on it, none is made, and closing leaves the game's canvas in place.
    GameCanvas(world, "Earlier");
    engine::Object& top = GameCanvas(world, "Top");
    Callbacks cb;
    ASSERT_TRUE(rig.house->ShowInter(cb.Close()));
    EXPECT_EQ(world.Find("CanvasAds"), nullptr);
    engine::Object* sprite = world.Find("AdsSprite");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->transform().parent(), &top.transform());
    EXPECT_EQ(world.Find("Exit")->transform().parent(), &top.transform());
    // Anchors from 0 to 1 with a size delta of 0 stretch the image over its whole parent, whatever
    // size the game's canvas has.
    const auto* rect = sprite->GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(rect->anchorMin().x, 0.0f);
    EXPECT_EQ(rect->anchorMax().y, 1.0f);
    EXPECT_EQ(rect->sizeDelta().x, 0.0f);

    rig.Tap(rig.Screen(kMiddle.x, kMiddle.y));
    EXPECT_THAT(cb.results, ElementsAre(true));
    EXPECT_EQ(world.Find("Top"), &top);
    EXPECT_EQ(world.Find("AdsSprite"), nullptr);
}

TEST_F(DefaultAdsTest, TwoOverlaysOnTheCanvasMadeForThemCloseEachWithItsOwnCallback) {
    ImageServer images;
    Rig rig("com.a," + images.Url("/1.png") + ";com.b," + images.Url("/2.png"));
    rig.LoadAll();
    Callbacks first, second;
    ASSERT_TRUE(rig.house->ShowInter(first.Close()));
    ASSERT_TRUE(rig.house->ShowInter(second.Close()));
    // Find returns the overlay made first even though the second one covers it, so this does not
    // tell which ad the player sees.
    EXPECT_EQ(rig.Displayed(), 0) << "the first made stays found first";
    // The second lies on top: its exit closes it; the first's canvas stays for the first.
    rig.Tap(rig.Screen(kCorner.x, kCorner.y));
    EXPECT_THAT(first.results, IsEmpty());
    EXPECT_THAT(second.results, ElementsAre(true));
    ASSERT_NE(rig.t.engine.world().Find("CanvasAds"), nullptr);
    // The first overlay is uncovered now and takes the tap. Its own target, com.a, opens, and the
    // shared canvas goes only with this last overlay.
    rig.Tap(rig.Screen(kMiddle.x, kMiddle.y));
    EXPECT_THAT(first.results, ElementsAre(true));
    EXPECT_THAT(rig.opened(), ElementsAre("market://details?id=com.a"));
    EXPECT_EQ(rig.t.engine.world().Find("CanvasAds"), nullptr);
}

TEST_F(DefaultAdsTest, BannersAndRewardedVideosAlwaysFail) {
    ImageServer images;
    Rig rig("com.a," + images.Url("/1.png"));
    rig.LoadAll();
    std::vector<std::string> calls;
    // Both callbacks run inside the call, the close before the reward, each with false. The reward
    // has an empty type and an amount of 0. Null callbacks are accepted as well.
    EXPECT_FALSE(rig.house->ShowReward(
        [&](bool success) { calls.push_back(std::string("close ") + (success ? "T" : "F")); },
        [&](bool success, const std::string& type, float amount) {
            calls.push_back(std::string("reward ") + (success ? "T" : "F") + " '" + type + "' " +
                            std::to_string(amount));
        }));
    EXPECT_THAT(calls, ElementsAre("close F", "reward F '' 0.000000"));
    EXPECT_FALSE(rig.house->ShowReward(nullptr, nullptr));
    EXPECT_FALSE(rig.house->ShowBanner());
    rig.house->HideBanner();
    EXPECT_EQ(rig.t.engine.world().Find("CanvasAds"), nullptr);
    EXPECT_FALSE(rig.house->BannerLoaded());
    EXPECT_FALSE(rig.house->RewardLoaded());
    EXPECT_TRUE(rig.house->InterLoaded());
    EXPECT_EQ(rig.house->IsAdsType(), AdvertiserType::Unknow);
    EXPECT_EQ(rig.house->Weight(), 0);
}

TEST_F(DefaultAdsTest, ADownloadEndingAfterTheAdapterIsGoneIsHarmless) {
    ImageServer images;
    Rig rig("com.a," + images.Url("/1.png"));
    // The request was started by the constructor and is still in flight here. LoadAll then lets it
    // finish and runs its routine with the adapter destroyed, so the routine must not touch the
    // adapter's members without first finding out that it still exists.
    rig.house.reset();
    rig.LoadAll();
    EXPECT_EQ(images.server.requests().size(), 1u);
}

// The kit's interstitial policy with this adapter as its house ads, end to end: one house ad
// after every two network interstitials, once its image has arrived.
TEST_F(DefaultAdsTest, TheKitInterleavesTheHouseAdWithNetworkInterstitials) {
    ImageServer images;
    TestEngine t;
    // The factory and both preferences are put in place before InitSDK, so that the kit makes its
    // house ads from this adapter, with this list and with the interval of two. The cast below
    // confirms that it did.
    BaseMobileAdsSDKManager::SetDefaultAdsFactory(
        [](BaseMobileAdsSDKManager& manager) { return std::make_shared<DefaultAds>(manager); });
    PlayerPrefs::SetString(StorePref::ADS_LIST, "com.brisk.other," + images.Url("/1.png"));
    PlayerPrefs::SetString(StorePref::DFT_ADS_CFG, "2");
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, true);
    StorePref::SetTimeShowAds(0);
    auto* house = dynamic_cast<DefaultAds*>(kit.defaultAds.get());
    ASSERT_NE(house, nullptr);
    auto network = std::make_shared<ScriptedAdSource>(AdvertiserType::Admob, 1);
    network->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
    kit.adsManagers.push_back(network);

    // Holds one letter for each request: N when the network served, H when the house ad was put up
    // and - when nothing was shown.
    std::string served;
    Callbacks cb;
    const Vector2 middle{540, 1170};
    auto request = [&] {
        // The network is made ready again before every request. An H therefore comes from the
        // interleave policy and not from a network with nothing to show.
        network->interLoaded = true;
        const int before = network->Count(ScriptedAdSource::Call::ShowInter);
        const std::size_t answered = cb.results.size();
        kit.ActionInter("win", cb.Close());
        // The source is told by the network's call count. If it did not rise, an overlay in the
        // world means a house ad, which is tapped in the middle so that it closes, answers the
        // request and opens its target.
        if (network->Count(ScriptedAdSource::Call::ShowInter) > before) {
            served += 'N';
        } else if (t.engine.world().Find("AdsSprite")) {
            served += 'H';
            EXPECT_EQ(cb.results.size(), answered) << "the house ad answers when tapped";
            t.engine.input().Push(InputEvent::TouchDown(1, middle));
            t.engine.input().Push(InputEvent::TouchUp(1, middle));
            t.Step();
        } else {
            served += '-';
        }
        EXPECT_EQ(cb.results.size(), answered + 1) << "one callback per request";
    };
    // Due at the third request, but its image has not arrived: a network serves.
    for (int i = 0; i < 3; ++i)
        request();
    ASSERT_TRUE(t.StepUntilNetwork([&] { return house->InterLoaded(); }));
    for (int i = 0; i < 6; ++i)
        request();
    // The first three are N because the image is missing when the house ad falls due at the third.
    // It stays due, so the fourth request is H; then two N, another H and two N. The two H match
    // the two opened addresses below.
    EXPECT_EQ(served, "NNNHNNHNN");
    EXPECT_THAT(cb.results, testing::Each(true));
    EXPECT_THAT(
        t.engine.application().openedUrls(),
        ElementsAre("market://details?id=com.brisk.other", "market://details?id=com.brisk.other"));
}

}  // namespace

namespace {

TEST_F(DefaultAdsTest, AShownHouseAdRaisesOnePaidEventWorthNothingAndAFailedShowNone) {
    ImageServer images;
    Rig rig("com.a," + images.Url("/1.png"));
    struct Paid : MobileAdsSDK::IAdPaidListener {
        void OnAdPaid(const MobileAdsSDK::AdPaidEvent& paid) override { events.push_back(paid); }
        std::vector<MobileAdsSDK::AdPaidEvent> events;
    };
    auto paid = std::make_shared<Paid>();
    BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, true);
    rig.kit.addPaidEventListener(paid);
    // The adapter moves from the rig to the kit, which needs shared ownership. The rig's own
    // pointer is null from here on, so helpers that read it, such as Displayed, must not be called
    // any more.
    std::shared_ptr<DefaultAds> house = std::move(rig.house);
    rig.kit.defaultAds = house;
    PlayerPrefs::SetString(StorePref::DFT_ADS_HIGHLV_CFG, "true");
    StorePref::SetTimeShowAds(0);

    Callbacks cb;
    rig.kit.ActionInter("win", cb.Close());  // nothing downloaded yet: no house ad, no network
    EXPECT_THAT(cb.results, ElementsAre(false));
    rig.LoadAll();
    rig.kit.ActionInter("win", cb.Close());
    rig.Tap(rig.Screen(kCorner.x, kCorner.y));
    EXPECT_THAT(cb.results, ElementsAre(false, true));
    // Two requests were made but only the second showed an ad, so one event is expected. It
    // carries the placement of the request and, as its ad unit, the target of the entry.
    ASSERT_EQ(paid->events.size(), 1u);
    EXPECT_EQ(paid->events[0].network, MobileAdsSDK::AdvertiserType::Unknow);
    EXPECT_EQ(paid->events[0].placement, "win");
    EXPECT_EQ(paid->events[0].adUnit, "com.a");
    EXPECT_EQ(paid->events[0].valueMicros, 0);
    EXPECT_EQ(paid->events[0].precision, MobileAdsSDK::RevenuePrecision::Precise);
}

}  // namespace
