/*
 * Drives the game without a window by stepping a stage through simulated time. Construction makes
 * the data directory, takes over the log sink, installs the recording host and builds the stage;
 * destruction undoes this. A launch helper then puts a scene on the stage, input helpers feed it
 * events, and lookup helpers walk the running scene's node tree or filter the recorded audio.
 * Waiting and input both go through frames(), so a test moves in whole frames. The log sink,
 * platform host and InfoData instance are shared by the whole process, so two harnesses should not
 * be alive together.
 */
#include "tests/support/GameHarness.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/data/Assets.h"
#include "engine/data/Store.h"
#include "game/app/SceneFlow.h"
#include "game/app/StartupData.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/platform/PlatformBridge.h"

namespace {

std::filesystem::path makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "valcrest-test-XXXXXX").string();
    // mkdtemp replaces the six X's inside the buffer itself, so afterwards pattern holds the name
    // of the directory it made.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data directory");
    return pattern;
}

// Walks depth first and adds a node before its children, so matches come out in tree order. The
// findBy... methods rely on this when they take the first of several matches.
void collect(engine::Node* node, const std::function<bool(engine::Node*)>& match,
             std::vector<engine::Node*>& out) {
    if (match(node)) out.push_back(node);
    for (const auto& child : node->getChildren()) collect(child.get(), match, out);
}

}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : _options(options), _dataDir(makeTempDir()) {
    // The sink captures this, which stays valid because the harness cannot be copied and the
    // destructor puts the previous sink back.
    _previousSink =
        engine::setLogSink([this](engine::LogLevel, std::string_view line) { _log.emplace_back(line); });
    _host = std::make_shared<RecordingPlatformHost>();
    _host->setSignedIn(options.signedIn);
    PlatformBridge::installHost(_host);
    // Comes last because it reads _options and _dataDir, and so that the sink and host are already
    // in place while the stage is built.
    makeStage();
}

GameHarness::~GameHarness() {
    // The stage goes first, while the host and log sink are still installed and its data directory
    // still exists.
    dropStage();
    PlatformBridge::installHost(nullptr);
    engine::setLogSink(_previousSink);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_dataDir, ignored);
}

std::filesystem::path GameHarness::assetDir() {
    return VALCREST_ASSET_DIR;
}

void GameHarness::makeStage() {
    // A new run of the program: nothing of the last one's shared data survives.
    InfoData::resetInstance();
    engine::Stage::Config config;
    config.screenPixels = _options.screenPixels;
    config.assetRoots = {assetDir()};
    config.dataDir = _dataDir;
    config.virtualClock = true;
    config.clockStart = _options.clockStart;
    config.language = _options.language;
    auto audio = std::make_unique<engine::RecordingAudio>();
    // The raw pointer is taken before ownership moves into the config; it is valid until
    // dropStage().
    _audio = audio.get();
    config.audio = std::move(audio);
    _stage = std::make_unique<engine::Stage>(std::move(config));
    // Recorded sounds get simulated times, the same scale as time(). The recorder belongs to the
    // stage, so the captured pointer is not used beyond the stage's life.
    _audio->setTimeSource([stage = _stage.get()] { return stage->time(); });
    _stage->assets().setMissingHook([this](const std::string& name) { _missing.push_back(name); });
}

void GameHarness::dropStage() {
    _stage.reset();
    _audio = nullptr;
}

// ---- before the launch

void GameHarness::setStore(const std::string& key, bool value) {
    store().setBool(key, value);
    // Flushed at once, so that a restartProgram() right after it finds the value in the data
    // directory.
    store().flush();
}

void GameHarness::setStore(const std::string& key, int value) {
    store().setInt(key, value);
    store().flush();
}

// String literals come here through the const char* overload in the header. Without that one they
// would select the bool overload, since pointer to bool is a standard conversion and beats the one
// to std::string.
void GameHarness::setStore(const std::string& key, const std::string& value) {
    store().setString(key, value);
    store().flush();
}

void GameHarness::setPlayedBefore() {
    StoredKeys::writeFirstRunValues();
    // Set after the first-run values so that it has the last word on this key.
    setStore(StoredKeys::kTutorial, true);
}

// ---- launch

void GameHarness::launch(AppDelegate::FirstScene scene, int character) {
    _app.setFirstScene(scene, character);
    _app.applicationDidFinishLaunching();
}

void GameHarness::startGame(int character) {
    launch(AppDelegate::FirstScene::GamePlay, character);
}

void GameHarness::startGameAfterIntro(int character) {
    // This path bypasses the app delegate, so the startup data is set here before the scene is
    // made.
    StartupData::setData();
    _stage->runScene(SceneFlow::gamePlaySceneAfterIntro(false, character));
}

void GameHarness::startPlaying(int character) {
    startGame(character);
    // The limit is 15 simulated seconds. Throwing stops the test here instead of letting later
    // checks fail for a less obvious reason.
    if (!runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kPlaying; }, 15)) {
        throw std::runtime_error("the game did not start playing");
    }
}

// Node pointers and audio references from before are invalid afterwards. The host's calls, the log
// and the missing asset names carry on from the earlier run, while the wall clock starts again at
// _options.clockStart.
void GameHarness::restartProgram() {
    dropStage();
    _app = AppDelegate();
    makeStage();
}

// ---- time

void GameHarness::frames(int n) {
    for (int i = 0; i < n; ++i) _stage->step(kFrame);
}

void GameHarness::run(double seconds) {
    // For example 0.5 s gives 30 frames, 0.01 s gives 0.6 and so 1 frame, and 0.005 s gives 0.3
    // and so none.
    frames(static_cast<int>(std::lround(seconds * 60)));
}

bool GameHarness::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = time() + maxSeconds;
    // The condition is tested before the first frame and after each one, ahead of the time limit.
    // One that already holds costs no time, and one that comes true on the last frame still
    // counts.
    while (!done()) {
        if (time() >= end) return false;
        frames(1);
    }
    return true;
}

double GameHarness::time() const {
    return _stage->time();
}

void GameHarness::setClock(int64_t unixSeconds) {
    _stage->clock().set(unixSeconds);
}

void GameHarness::advanceClock(double seconds) {
    _stage->clock().advance(seconds);
}

// ---- input

void GameHarness::tap(float x, float y) {
    // Both events are queued before the single frame, so press and release arrive in the same
    // step. Use touchDown() and touchUp() when frames must pass in between.
    _stage->touchBegan({x, y});
    _stage->touchEnded({x, y});
    frames(1);
}

void GameHarness::touchDown(float x, float y) {
    _stage->touchBegan({x, y});
    frames(1);
}

void GameHarness::touchUp(float x, float y) {
    _stage->touchEnded({x, y});
    frames(1);
}

void GameHarness::back() {
    key(engine::KeyCode::Back);
}

void GameHarness::key(engine::KeyCode code) {
    _stage->keyPressed(code);
    _stage->keyReleased(code);
    frames(1);
}

void GameHarness::background() {
    // Calls the delegate directly and steps no frame; effects that need a step appear with the
    // next frames().
    _app.applicationDidEnterBackground();
}

void GameHarness::foreground() {
    _app.applicationWillEnterForeground();
}

// ---- looking

engine::Store& GameHarness::store() {
    return _stage->store();
}

GamePlayScene* GameHarness::game() const {
    return GamePlayScene::_gp_Self;
}

std::vector<GameHarness::Sound> GameHarness::sounds() const {
    std::vector<Sound> out;
    // The recorder is replaced with the stage, so only effects of the current run are found, in
    // the order they were played.
    for (const auto& call : _audio->calls()) {
        if (call.op == "playEffect") out.push_back({call.time, call.file});
    }
    return out;
}

std::vector<GameHarness::Sound> GameHarness::sounds(const std::string& file) const {
    std::vector<Sound> out;
    for (const Sound& s : sounds()) {
        if (s.file == file) out.push_back(s);
    }
    return out;
}

std::vector<std::string> GameHarness::effectNames() const {
    std::vector<std::string> out;
    for (const Sound& s : sounds()) out.push_back(s.file);
    return out;
}

engine::Node* GameHarness::root() const {
    return _stage->getRunningScene();
}

std::vector<engine::Node*> GameHarness::findAll(const std::function<bool(engine::Node*)>& match) const {
    std::vector<engine::Node*> out;
    // Without a running scene the result is empty, which the findBy... methods turn into null.
    if (engine::Node* r = root()) collect(r, match, out);
    return out;
}

engine::Node* GameHarness::findByName(const std::string& name) const {
    const auto all = findAll([&](engine::Node* n) { return n->getName() == name; });
    return all.empty() ? nullptr : all.front();
}

engine::Node* GameHarness::findByType(const std::string& type) const {
    const auto all = findAllByType(type);
    return all.empty() ? nullptr : all.front();
}

engine::Node* GameHarness::findByPicture(const std::string& picture) const {
    const auto all = findAllByPicture(picture);
    return all.empty() ? nullptr : all.front();
}

std::vector<engine::Node*> GameHarness::findAllByType(const std::string& type) const {
    return findAll([&](engine::Node* n) { return n->typeName() == type; });
}

std::vector<engine::Node*> GameHarness::findAllByPicture(const std::string& picture) const {
    return findAll([&](engine::Node* n) { return n->pictureName() == picture; });
}

bool GameHarness::isShown(const engine::Node* node) {
    // Climbs from the node to its topmost ancestor. Only visibility flags count, not opacity or
    // position, and a null node gives true, so check a lookup's result first.
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

engine::Vec2 GameHarness::worldCenter(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // The box starts at (0, 0) in the node's own space, so a 64 x 32 node has its centre at (32,
    // 16) before conversion to world space.
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool GameHarness::logContains(const std::string& text) const {
    // The text has to lie within one logged line; matches across two lines are not found.
    for (const std::string& line : _log) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}
