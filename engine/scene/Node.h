#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;

// The scene-graph node. Position is where the anchor point sits in the parent's space;
// rotation is in degrees, positive clockwise on screen. A parent owns its children.
class Node : public std::enable_shared_from_this<Node> {
public:
    static Ref<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Class name for dumps and lookups ("Node", "Sprite", or a game class name).
    virtual std::string typeName() const { return "Node"; }
    // Picture file or frame name shown by this node, for dumps and tap-on; empty if none.
    virtual std::string pictureName() const { return {}; }

    // ---- hierarchy
    void addChild(const Ref<Node>& child);
    void addChild(const Ref<Node>& child, int localZOrder);
    void addChild(const Ref<Node>& child, int localZOrder, int tag);
    void addChild(const Ref<Node>& child, int localZOrder, const std::string& name);
    // Stops actions and schedules of the node and its subtree (cleanup) and detaches it.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getParent() const { return _parent; }
    const std::vector<Ref<Node>>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Ref<Node> self() { return shared_from_this(); }
    // True when this node is in the running scene's tree.
    bool isRunning() const { return _running; }

    // ---- properties
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition({x, _position.y}); }
    void setPositionY(float y) { setPosition({_position.x, y}); }
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return _anchor; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return _contentSize; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return _scaleX; }  // x scale; equal to y unless set apart
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    void setVisible(bool v) { _visible = v; }
    bool isVisible() const { return _visible; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _z; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Opacity 0-255 and colour belong to the node; only cascading nodes (menus, buttons,
    // labels) pass them on to their children.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(Color3B color);
    Color3B getColor() const { return _color; }
    Color3B getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // ---- geometry
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Axis-aligned box of the content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // ---- actions (run by the stage's action manager)
    Action* runAction(const Ref<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- schedules (run by the stage's scheduler)
    // Per-frame update: calls update(dt) every frame after the actions.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // Keyed interval timer. interval 0 = every frame; repeats = extra runs after the first
    // (kRepeatForever for no end); the first run comes after `delay` (or `interval` if delay < 0).
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(const std::string& key, float interval, unsigned repeats, float delay,
                  std::function<void(float)> fn);
    void schedule(const std::string& key, float interval, std::function<void(float)> fn) {
        schedule(key, interval, kRepeatForever, -1, std::move(fn));
    }
    void scheduleOnce(const std::string& key, float delay, std::function<void(float)> fn) {
        schedule(key, 0, 0, delay, std::move(fn));
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();  // timers and the per-frame update

    // Pauses or resumes this node's actions, schedules and touch listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    // Stops actions and schedules of the node and its whole subtree, and removes its listeners.
    virtual void cleanup();

    // ---- life cycle hooks
    virtual void onEnter();  // the node joined the running scene
    virtual void onExit();   // the node left the running scene

    // ---- drawing
    // Draws the subtree: children with z < 0, the node, children with z >= 0; invisible
    // subtrees are skipped.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws only this node, with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
        (void)renderer;
        (void)nodeToWorld;
    }

    // Children sorted by z, then by arrival (stable); used by drawing and touch order.
    const std::vector<Ref<Node>>& sortedChildren() const;

protected:
    // Recomputes displayed opacity and colour and passes them down to cascading children.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColor);

private:
    void attach(const Ref<Node>& child, int z);
    void setRunningRecursive(bool running);

    Node* _parent = nullptr;
    std::vector<Ref<Node>> _children;
    mutable std::vector<Ref<Node>> _sorted;
    mutable bool _sortDirty = false;
    unsigned _arrival = 0;
    unsigned _nextArrival = 0;

    Vec2 _position;
    Vec2 _anchor;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _visible = true;
    int _z = 0;
    int _tag = -1;
    std::string _name;
    uint8_t _opacity = 255, _displayedOpacity = 255;
    Color3B _color, _displayedColor;
    bool _cascadeOpacity = false, _cascadeColor = false;
    bool _running = false;
    bool _paused = false;
};

}  // namespace engine
