/*
 * Keeps a tree of nodes in which parents own their children and children point back with a bare
 * pointer, cleared when the two part. Adding and removing update the parent, the draw order, the
 * displayed colour and the running state together. Displayed opacity and colour are pushed down
 * the tree when they change, while transforms are worked out anew at each request. Actions, timers
 * and listeners are kept by the current Stage under the node's address, so the node has to take
 * them back before it dies. visit() then draws the tree in z order.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Stage.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/time/Scheduler.h"

namespace engine {

namespace {

// For calls that start something, where a missing stage is worth a message. Calls that stop or ask
// use currentOrNull() and quietly do nothing.
Stage* stageFor(const char* what) {
    Stage* stage = Stage::currentOrNull();
    if (!stage) logOnce(LogLevel::Error, std::string("No stage: cannot ") + what);
    return stage;
}

// Rounds to the nearest: 128 with 128 gives (16384 + 127) / 255 = 64. 255 leaves the other value
// as it is, so it stands for "no parent influence".
uint8_t mulOpacity(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((unsigned(a) * b + 127) / 255);
}

Color3B mulColor(Color3B a, Color3B b) {
    return {mulOpacity(a.r, b.r), mulOpacity(a.g, b.g), mulOpacity(a.b, b.b)};
}

}  // namespace

Ref<Node> Node::create() {
    return make<Node>();
}

Node::Node() = default;

Node::~Node() {
    // No cleanup of derived state here (it is gone): only forget this node everywhere.
    if (Stage* stage = Stage::currentOrNull()) {
        stage->actions().removeAllActionsFromTarget(this);
        stage->actions().resumeTarget(this);
        stage->scheduler().unscheduleAll(this);
        stage->scheduler().resumeTarget(this);
        stage->events().removeListenersForTarget(this);
    }
    // Children held elsewhere outlive this node and must not point back at it.
    for (const auto& child : _children) child->_parent = nullptr;
}

// ---- hierarchy

void Node::addChild(const Ref<Node>& child) {
    if (child) addChild(child, child->getLocalZOrder());
}

void Node::addChild(const Ref<Node>& child, int localZOrder) {
    attach(child, localZOrder);
}

void Node::addChild(const Ref<Node>& child, int localZOrder, int tag) {
    if (!child) return;
    child->setTag(tag);
    attach(child, localZOrder);
}

void Node::addChild(const Ref<Node>& child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    attach(child, localZOrder);
}

// The addChild() overloads end here. A null child or the node itself is ignored.
void Node::attach(const Ref<Node>& child, int z) {
    if (!child || child.get() == this) return;
    if (child->_parent) {
        logWarning("addChild: the node already has a parent; moving it");
        // Without cleanup, so the child's actions and timers survive the move.
        child->_parent->removeChild(child.get(), false);
    }
    child->_parent = this;
    child->_z = z;
    // Settles the order among children of equal z, the latest on top.
    child->_arrival = _nextArrival++;
    _children.push_back(child);
    _sortDirty = true;
    // Done before onEnter(), so that it sees the final displayed values. A parent that does not
    // cascade passes the neutral 255 and white.
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::white());
    if (_running) child->onEnter();
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    const auto it =
        std::find_if(_children.begin(), _children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == _children.end()) return;
    const Ref<Node> keep = *it;  // the last owner may be this list
    // onExit() and cleanup() run while the child still has its parent and its place in the list,
    // so overrides can use both.
    if (keep->_running) keep->onExit();
    if (cleanup) keep->cleanup();
    // onExit or cleanup may have moved the child already.
    const auto again = std::find(_children.begin(), _children.end(), keep);
    if (again == _children.end()) return;
    _children.erase(again);
    _sortDirty = true;
    keep->_parent = nullptr;
    keep->updateDisplayedOpacity(255);
    keep->updateDisplayedColor(Color3B::white());
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // The list is emptied before any callback runs, so an onExit() that removes a sibling finds
    // nothing to remove, and a child it adds is not lost.
    const std::vector<Ref<Node>> children = std::move(_children);
    _children.clear();
    _sorted.clear();
    _sortDirty = false;
    for (const auto& child : children) {
        if (child->_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::white());
    }
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children in the order they were added, not the drawing order, and the first
    // match wins.
    for (const auto& c : _children) {
        if (c->_tag == tag) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : _children) {
        if (c->_name == name) return c.get();
    }
    return nullptr;
}

// Sorted when next asked for, so many changes cost one sort. _children keeps its own order. The
// sorted copy holds references too, so a removed child may live on until the next sort.
const std::vector<Ref<Node>>& Node::sortedChildren() const {
    if (_sortDirty) {
        _sorted = _children;
        std::sort(_sorted.begin(), _sorted.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
            // std::sort may reorder equals, so arrival decides between them: z 0 added first, z 0
            // added second, then z 1.
            return a->_z != b->_z ? a->_z < b->_z : a->_arrival < b->_arrival;
        });
        _sortDirty = false;
    }
    return _sorted;
}

// ---- properties

void Node::setPosition(Vec2 p) {
    _position = p;
}

void Node::setAnchorPoint(Vec2 a) {
    _anchor = a;
}

void Node::setContentSize(Size s) {
    _contentSize = s;
}

void Node::setScale(float s) {
    _scaleX = _scaleY = s;
}

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
}

void Node::setScaleX(float sx) {
    _scaleX = sx;
}

void Node::setScaleY(float sy) {
    _scaleY = sy;
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
}

void Node::setLocalZOrder(int z) {
    if (z == _z) return;
    _z = z;
    // The order belongs to the parent's list, so it is the parent that must sort again.
    if (_parent) _parent->_sortDirty = true;
}

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
    // Starts from the parent's displayed value, which already includes its ancestors, so there is
    // no need to climb the tree.
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacity ? _parent->_displayedOpacity : 255);
}

void Node::setColor(Color3B color) {
    _color = color;
    updateDisplayedColor(_parent && _parent->_cascadeColor ? _parent->_displayedColor : Color3B::white());
}

void Node::setCascadeOpacityEnabled(bool on) {
    _cascadeOpacity = on;
    // Switching off gives the children back their own opacity; 200 under a parent shown at 128
    // goes from 100 to 200.
    for (const auto& c : _children) c->updateDisplayedOpacity(on ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    _cascadeColor = on;
    for (const auto& c : _children) c->updateDisplayedColor(on ? _displayedColor : Color3B::white());
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = mulOpacity(_opacity, parentOpacity);
    // Children of a node that does not cascade were computed against 255, so a change here does
    // not concern them.
    if (!_cascadeOpacity) return;
    for (const auto& c : _children) c->updateDisplayedOpacity(_displayedOpacity);
}

void Node::updateDisplayedColor(Color3B parentColor) {
    _displayedColor = mulColor(_color, parentColor);
    if (!_cascadeColor) return;
    for (const auto& c : _children) c->updateDisplayedColor(_displayedColor);
}

// ---- geometry

AffineTransform Node::nodeToParentTransform() const {
    // Rotation is clockwise on screen with y up: x' = x cos + y sin, y' = -x sin + y cos.
    const float radians = _rotation * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    // At 90 degrees c is 0 and s is 1, so (1, 0) goes to (0, -1), a clockwise turn with y up.
    // Scale applies before the rotation.
    AffineTransform t{c * _scaleX, -s * _scaleX, s * _scaleY, c * _scaleY, 0, 0};
    const Vec2 anchorPoints{_anchor.x * _contentSize.width, _anchor.y * _contentSize.height};
    const Vec2 moved = t.apply(anchorPoints);
    // Puts the anchor point on the position. Size 100 x 50, anchor (0.5, 0.5), scale 2 and
    // position (200, 100) give moved (100, 50) and a shift of (100, 50), so the centre (50, 25)
    // lands on (200, 100).
    t.tx = _position.x - moved.x;
    t.ty = _position.y - moved.y;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent goes on the left, so a point passes through the node's own transform first and
    // the root's last.
    for (const Node* p = _parent; p; p = p->_parent) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

// In the parent's space: the content rectangle goes through this node's transform alone.
Rect Node::getBoundingBox() const {
    return nodeToParentTransform().apply(Rect{0, 0, _contentSize.width, _contentSize.height});
}

// ---- actions

Action* Node::runAction(const Ref<Action>& action) {
    if (!action) return nullptr;
    Stage* stage = stageFor("run an action");
    if (!stage) return nullptr;
    // The pause flag goes along, as the action may be started on a node paused earlier.
    stage->actions().addAction(action, this, _paused);
    return action.get();
}

void Node::stopAllActions() {
    if (Stage* stage = Stage::currentOrNull()) stage->actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action running on another node is left alone.
    if (!action || action->getTarget() != this) return;
    if (Stage* stage = Stage::currentOrNull()) stage->actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Stage* stage = Stage::currentOrNull()) stage->actions().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (Stage* stage = Stage::currentOrNull()) stage->actions().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Stage* stage = Stage::currentOrNull();
    return stage ? stage->actions().getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    Stage* stage = Stage::currentOrNull();
    return stage ? stage->actions().getNumberOfRunningActionsInTarget(this) : 0;
}

// ---- schedules

void Node::scheduleUpdate() {
    if (Stage* stage = stageFor("schedule an update"))
        stage->scheduler().scheduleUpdate(this, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (Stage* stage = Stage::currentOrNull()) stage->scheduler().unscheduleUpdate(this);
}

void Node::schedule(const std::string& key, float interval, unsigned repeats, float delay,
                    std::function<void(float)> fn) {
    if (Stage* stage = stageFor("schedule a timer"))
        stage->scheduler().schedule(this, key, interval, repeats, delay, std::move(fn));
}

void Node::unschedule(const std::string& key) {
    if (Stage* stage = Stage::currentOrNull()) stage->scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    Stage* stage = Stage::currentOrNull();
    return stage && stage->scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (Stage* stage = Stage::currentOrNull()) stage->scheduler().unscheduleAll(this);
}

// Affects this node and not its children. The flag is kept even without a stage, for runAction()
// to pass on.
void Node::pause() {
    _paused = true;
    if (Stage* stage = Stage::currentOrNull()) {
        stage->actions().pauseTarget(this);
        stage->scheduler().pauseTarget(this);
    }
}

void Node::resume() {
    _paused = false;
    if (Stage* stage = Stage::currentOrNull()) {
        stage->actions().resumeTarget(this);
        stage->scheduler().resumeTarget(this);
    }
}

// Reaches the whole subtree but leaves parents, child lists and _running as they are.
void Node::cleanup() {
    if (Stage* stage = Stage::currentOrNull()) {
        stage->actions().removeAllActionsFromTarget(this);
        stage->scheduler().unscheduleAll(this);
        stage->events().removeListenersForTarget(this);
    }
    const std::vector<Ref<Node>> children = _children;  // cleanup code may change the tree
    for (const auto& child : children) child->cleanup();
}

// ---- life cycle

void Node::onEnter() {
    setRunningRecursive(true);
}

void Node::onExit() {
    setRunningRecursive(false);
}

void Node::setRunningRecursive(bool running) {
    // Overrides of onEnter/onExit may add or remove children on the way.
    const std::vector<Ref<Node>> children = _children;
    if (running) {
        // Set before the children enter, so a child added by one of their onEnter() calls is
        // entered by attach(), as it is not in the copy.
        _running = true;
        for (const auto& child : children) {
            if (child->_parent == this && !child->_running) child->onEnter();
        }
    } else {
        for (const auto& child : children) {
            // An earlier callback may have moved this child or stopped it already; the test keeps
            // onExit() from running twice.
            if (child->_parent == this && child->_running) child->onExit();
        }
        _running = false;
    }
}

// ---- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // An invisible node hides its whole subtree, since the children are reached from here.
    if (!_visible) return;
    const AffineTransform world = parentToWorld * nodeToParentTransform();
    const auto& kids = sortedChildren();
    size_t i = 0;
    // Children of negative z go beneath the node's own picture, the rest on top: with z of -1, 0
    // and 2 the order is -1, the node, 0, 2. The list is sorted, so one index serves both loops.
    for (; i < kids.size() && kids[i]->_z < 0; ++i) kids[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, world);
}

}  // namespace engine
